// The terminal host's input: keys and mouse reports as the terminal library
// and the key decoder give them, the polled mouse and the real pointer's
// events, and the wait for input.
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/terminal/signals.h"
#include "platform/terminal/terminal.h"

namespace tess {
namespace {

// How long a fragment of a sequence the terminal library did not know waits
// for its rest before it is dropped.
constexpr int64_t kFragmentMs = 100;
constexpr int kEscDelayMs = 25;

KeyDecoder::CodeTable KeyCodesOfTerminal() {
  KeyDecoder::CodeTable table;
  // The standard key codes and those the library gives to the terminal's
  // extended key names (kUP5 and the like), by the strings bound to them.
  for (int code = KEY_MIN; code < KEY_MAX + 1024; ++code) {
    for (int n = 0;; ++n) {
      char* bound = keybound(code, n);
      if (!bound) break;
      auto key = KeyForSequence(bound);
      std::free(bound);
      if (key) {
        table[code] = key;
        break;
      }
    }
  }
  return table;
}

}  // namespace

void TerminalPlatform::SetUpInput() {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);
  set_escdelay(kEscDelayMs);
  // Mouse reports are decoded here, whatever form the terminal sends.
  keyok(KEY_MOUSE, FALSE);
  // Ctrl-S and Ctrl-Q are keys, not flow control.
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) == 0) {
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
  }
  decoder_ = KeyDecoder(KeyCodesOfTerminal());
}

bool TerminalPlatform::Drain() {
  if (!Held()) return false;
  bool any = false;
  int units = 0;
  wint_t wc = 0;
  int rc = 0;
  while ((rc = wget_wch(stdscr, &wc)) != ERR) {
    decoder_.Feed(InputUnit{static_cast<int>(wc), rc == KEY_CODE_YES});
    ++units;
  }
  if (units > 0) decoder_.EndOfBurst();
  if (!decoder_.HoldsPartial()) {
    partialSince_ = -1;
  } else if (partialSince_ < 0) {
    partialSince_ = NowMs();
  }
  InputEvent e;
  while (decoder_.Next(e)) {
    Apply(e);
    any = true;
  }
  lastDrainUnits_ = units;
  return any;
}

void TerminalPlatform::Apply(const InputEvent& e) {
  if (e.Type == InputEvent::Kind::Key) {
    keys_.push_back(e.Key);
  } else if (mouse_) {
    ApplyMouse(e.Mouse);
  }
}

void TerminalPlatform::ApplyMouse(const MouseReport& r) {
  realCol_ = std::clamp(r.Col, 0, kScreenCols - 1);
  realRow_ = std::clamp(r.Row, 0, kScreenRows - 1);
  if (!pointerKnown_) {
    // The program placed its pointer before the terminal said where the real
    // one is: from here on, motion counts from this report.
    pointerKnown_ = true;
    offsetCol_ = pointerCol_ - realCol_;
    offsetRow_ = pointerRow_ - realRow_;
  }
  PointerEvent pointer{PointerEvent::Kind::Move, 0, realCol_, realRow_};
  if (r.Wheel || r.Motion) {
    QueuePointer(pointer);
    return;
  }
  int bit = r.Button == 0 ? kMouseLeft : r.Button == 2 ? kMouseRight : 0;
  if (r.Release) {
    // The X10 form does not say which button came up: all of them did.
    int released = r.Button == 3 ? buttons_.Down() : buttons_.Down() & bit;
    buttons_.Release(released);
    pointer.What = PointerEvent::Kind::Release;
    for (int b : {kMouseLeft, kMouseRight}) {
      if ((released & b) == 0) continue;
      pointer.Button = b;
      QueuePointer(pointer);
    }
    return;
  }
  if (bit == 0) {
    QueuePointer(pointer);  // the middle button: only where the pointer is
    return;
  }
  buttons_.Press(bit);
  pointer.What = PointerEvent::Kind::Press;
  pointer.Button = bit;
  QueuePointer(pointer);
}

// Only the latest position of a run of moves matters, and a program that
// never reads the queue must not make it grow without end.
void TerminalPlatform::QueuePointer(PointerEvent event) {
  constexpr size_t kMaxPointerEvents = 64;
  if (event.What == PointerEvent::Kind::Move && !pointerEvents_.empty() &&
      pointerEvents_.back().What == PointerEvent::Kind::Move) {
    pointerEvents_.back() = event;
    return;
  }
  if (pointerEvents_.size() >= kMaxPointerEvents) pointerEvents_.pop_front();
  pointerEvents_.push_back(event);
}

bool TerminalPlatform::ReadPointer(PointerEvent& event) {
  if (pointerEvents_.empty()) {
    HandleSignals();
    Drain();
  }
  if (pointerEvents_.empty()) return false;
  event = pointerEvents_.front();
  pointerEvents_.pop_front();
  return true;
}

bool TerminalPlatform::KeyAvailable() {
  HandleSignals();
  Drain();
  return !keys_.empty();
}

bool TerminalPlatform::ReadKey(KeyEvent& key) {
  if (keys_.empty()) {
    HandleSignals();
    Drain();
  }
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

void TerminalPlatform::FlushKeys() {
  Drain();
  keys_.clear();
}

MouseState TerminalPlatform::ReadMouse() {
  Drain();
  MouseState state;
  state.Buttons = buttons_.Poll();
  int col = pointerKnown_ ? realCol_ + offsetCol_ : pointerCol_;
  int row = pointerKnown_ ? realRow_ + offsetRow_ : pointerRow_;
  state.Col = std::clamp(col, 0, kScreenCols - 1);
  state.Row = std::clamp(row, 0, kScreenRows - 1);
  return state;
}

void TerminalPlatform::MoveMouse(int col, int row) {
  // The real pointer cannot be moved: the program's pointer is put there and
  // follows the real one's motion from where it is now.
  Drain();
  pointerCol_ = std::clamp(col, 0, kScreenCols - 1);
  pointerRow_ = std::clamp(row, 0, kScreenRows - 1);
  if (pointerKnown_) {
    offsetCol_ = pointerCol_ - realCol_;
    offsetRow_ = pointerRow_ - realRow_;
  }
}

int TerminalPlatform::TakeButtonPresses(int button) {
  Drain();
  if (button != kMouseLeft && button != kMouseRight) return 0;
  return buttons_.Take(button);
}

void TerminalPlatform::ResetMouse() {
  // A click a timed wait has used up must not choose something at the next
  // key wait as well; where the pointer is still counts.
  std::erase_if(pointerEvents_,
                [](const PointerEvent& p) { return p.What != PointerEvent::Kind::Move; });
  buttons_.Reset();
  MoveMouse(40, 12);
}

void TerminalPlatform::WaitForInput(int64_t deadlineMs) {
  if (!Held()) {
    SleepUntil(deadlineMs);
    return;
  }
  HandleSignals();
  if (!keys_.empty() || Drain()) return;
  int idleWakeups = 0;
  for (;;) {
    int64_t now = NowMs();
    if (now >= deadlineMs) return;
    int64_t until = deadlineMs;
    if (partialSince_ >= 0) until = std::min(until, partialSince_ + kFragmentMs);
    int timeout = -1;  // no deadline: until input or a signal
    if (until != kNoDeadline)
      timeout = static_cast<int>(std::clamp<int64_t>(until - now, 0, INT_MAX));
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeout);
    HandleSignals();
    if (!Held()) return;
    if (!LargeEnough()) WaitUntilLargeEnough();
    if (Drain()) return;
    if (partialSince_ >= 0 && NowMs() >= partialSince_ + kFragmentMs) {
      decoder_.Expire();
      partialSince_ = -1;
    }
    bool hungUp = ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    // Readable again and again with nothing to read: the terminal is gone.
    if (ready > 0 && (fds[0].revents & POLLIN) != 0 && lastDrainUnits_ == 0) {
      hungUp = hungUp || ++idleWakeups > 100;
    } else {
      idleWakeups = 0;
    }
    if (hungUp) raise(SIGHUP);
  }
}

}  // namespace tess
