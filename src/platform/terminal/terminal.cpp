#include "platform/terminal/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/terminal/alsa_sink.h"

// term.h defines these as macros over the current terminal's capabilities.
#undef lines
#undef columns

namespace tess {
namespace {

constexpr int kEscDelayMs = 25;
// How long a fragment of a sequence the terminal library did not know waits
// for its rest before it is dropped.
constexpr int64_t kFragmentMs = 100;

const char kMouseOn[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
const char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kNotedSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// What the signal handlers need, kept where they can reach it without
// allocating or locking. Written only while no handler is installed.
struct Held {
  volatile sig_atomic_t Active = 0;
  termios Original{};
  char RestoreBytes[1024] = {};
  size_t RestoreLength = 0;
  int WakeRead = -1;
  int WakeWrite = -1;
  volatile sig_atomic_t Stop = 0;
  volatile sig_atomic_t Continued = 0;
  volatile sig_atomic_t Resized = 0;
  struct sigaction Previous[NSIG] = {};
  bool Installed[NSIG] = {};
  SCREEN* Screen = nullptr;
  TerminalPlatform* Host = nullptr;
};

Held g;

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void WriteAll(const std::string& s) { WriteAll(STDOUT_FILENO, s.data(), s.size()); }

// Async-signal-safe: gives the terminal back with plain writes. The leading
// CAN ends any sequence the program was half-way through writing.
void RestoreFromHandler() {
  if (!g.Active) return;
  WriteAll(STDOUT_FILENO, "\x18", 1);
  WriteAll(STDOUT_FILENO, g.RestoreBytes, g.RestoreLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &g.Original);
  g.Active = 0;
}

void OnFatalSignal(int sig) {
  RestoreFromHandler();
  _exit(128 + sig);
}

// A crash: the terminal is given back, then the signal takes its course as
// if we had not been there (a sanitizer's report, a core dump). A fault
// comes again when the handler returns; a signal someone sent is sent again.
void OnCrashSignal(int sig, siginfo_t* info, void*) {
  RestoreFromHandler();
  sigaction(sig, &g.Previous[sig], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void OnNotedSignal(int sig) {
  int saved = errno;
  if (sig == SIGTSTP) g.Stop = 1;
  if (sig == SIGCONT) g.Continued = 1;
  if (sig == SIGWINCH) g.Resized = 1;
  char c = 0;
  [[maybe_unused]] ssize_t n = write(g.WakeWrite, &c, 1);
  errno = saved;
}

void Install(int sig, struct sigaction& sa) {
  sigfillset(&sa.sa_mask);
  if (sigaction(sig, &sa, &g.Previous[sig]) == 0) g.Installed[sig] = true;
}

void Install(int sig, void (*handler)(int), bool restart) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = restart ? SA_RESTART : 0;
  Install(sig, sa);
}

void InstallHandlers() {
  for (int sig : kFatalSignals) Install(sig, OnFatalSignal, false);
  for (int sig : kCrashSignals) {
    struct sigaction sa {};
    sa.sa_sigaction = OnCrashSignal;
    sa.sa_flags = SA_SIGINFO;
    Install(sig, sa);
  }
  // Before the terminal library starts, so that it keeps its own handlers out.
  for (int sig : kNotedSignals) Install(sig, OnNotedSignal, true);
}

void RemoveHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g.Installed[sig]) sigaction(sig, &g.Previous[sig], nullptr);
    g.Installed[sig] = false;
  }
}

void ClosePipe() {
  if (g.WakeRead >= 0) close(g.WakeRead);
  if (g.WakeWrite >= 0) close(g.WakeWrite);
  g.WakeRead = g.WakeWrite = -1;
}

// A capability string of the terminal, empty when it has none.
std::string Cap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

std::string CursorStyle(int style) {
  std::string ss = Cap("Ss");
  if (ss.empty()) return {};
  char* s = tiparm(ss.c_str(), style);
  return s ? std::string(s) : std::string();
}

bool Utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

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

timespec ToTimespec(int64_t ms) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ms / 1000);
  ts.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
  return ts;
}

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

// The bytes that show each character: its UTF-8 form where the locale is
// UTF-8 and the glyph takes one column, else an ASCII stand-in.
std::array<std::string, 256> TerminalPlatform::GlyphBytes() const {
  std::array<std::string, 256> glyphs;
  for (int ch = 0; ch < 256; ++ch) {
    char32_t glyph = ch == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(ch));
    std::string& out = glyphs[static_cast<size_t>(ch)];
    if (utf8_ && wcwidth(static_cast<wchar_t>(glyph)) == 1) {
      AppendUtf8(out, glyph);
    } else {
      out = std::string(1, static_cast<char>(Cp437ToAscii(static_cast<uint8_t>(ch))));
    }
  }
  return glyphs;
}

std::unique_ptr<TerminalPlatform> OpenTerminal(std::string& error) {
  return OpenTerminal(error, TerminalPlatform::Options{});
}

std::unique_ptr<TerminalPlatform> OpenTerminal(std::string& error,
                                               TerminalPlatform::Options options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  if (g.Host) {
    error = "the terminal is already in use";
    return nullptr;
  }
  std::unique_ptr<TerminalPlatform> host(new TerminalPlatform());
  if (!host->Start(error, options)) return nullptr;
  return host;
}

bool TerminalPlatform::Start(std::string& error, const Options& options) {
  std::setlocale(LC_CTYPE, "");
  utf8_ = Utf8Locale();
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    error = "TERM is not set, so the type of terminal is unknown";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &g.Original) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  g.WakeRead = pipeFds[0];
  g.WakeWrite = pipeFds[1];
  g.Stop = 0;
  g.Continued = 0;
  g.Resized = 0;
  InstallHandlers();

  g.Screen = newterm(nullptr, stdout, stdin);
  if (!g.Screen) {
    RemoveHandlers();
    ClosePipe();
    tcsetattr(STDIN_FILENO, TCSANOW, &g.Original);
    error = std::string("cannot use the terminal type '") + term + "'";
    return false;
  }
  set_term(g.Screen);
  if (Cap("cup").empty()) {
    endwin();
    delscreen(g.Screen);
    g.Screen = nullptr;
    RemoveHandlers();
    ClosePipe();
    tcsetattr(STDIN_FILENO, TCSANOW, &g.Original);
    error = std::string("the terminal type '") + term + "' cannot place the cursor";
    return false;
  }
  // From here on a signal gives the terminal back: what to write for it.
  mouse_ = options.Mouse && !Cap("kmous").empty();
  std::string restore;
  if (mouse_) restore += kMouseOff;
  restore += CursorStyle(0) + Cap("rmkx") + Cap("sgr0") + Cap("cnorm") + Cap("rmcup");
  restore.resize(std::min(restore.size(), sizeof g.RestoreBytes));
  std::memcpy(g.RestoreBytes, restore.data(), restore.size());
  g.RestoreLength = restore.size();
  g.Active = 1;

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
  def_prog_mode();

  const char* noColour = std::getenv("NO_COLOR");
  bool colours = !options.Mono && has_colors() && !(noColour && *noColour);
  if (colours) start_color();
  palette_ = ChoosePalette(colours ? COLORS : 0, colours ? COLOR_PAIRS : 0, !colours);
  for (const ColourPair& p : PairsOf(palette_)) {
    init_pair(static_cast<short>(p.Number), static_cast<short>(p.Fg), static_cast<short>(p.Bg));
  }
  decoder_ = KeyDecoder(KeyCodesOfTerminal());
  display_ = DisplayEncoder(CapsOfTerminal(), palette_, GlyphBytes());

  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  g.Host = this;
  WriteModes(true);
  if (!LargeEnough()) ShowTooSmall();

  if (options.AudioDevice.empty()) {
    speaker_ = std::make_unique<SilentSink>();
  } else {
    speaker_ = OpenAlsaSink(options.AudioDevice);
  }
  return true;
}

TerminalPlatform::~TerminalPlatform() {
  if (g.Host == this) RestoreTerminal();
  speaker_.reset();
}

void RestoreTerminal() {
  TerminalPlatform* host = g.Host;
  if (!host || !g.Screen) return;
  host->Tone(0, host->NowMs());
  if (g.Active) {
    if (host->MousePresent()) WriteAll(kMouseOff);
    WriteAll(CursorStyle(0));
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g.Original);
  }
  g.Active = 0;
  RemoveHandlers();
  delscreen(g.Screen);
  g.Screen = nullptr;
  g.Host = nullptr;
  ClosePipe();
}

bool TerminalPlatform::Held() const { return g.Host == this && g.Screen != nullptr; }

void TerminalPlatform::WriteModes(bool on) {
  std::fflush(stdout);
  if (on) {
    if (mouse_) WriteAll(kMouseOn);
    cursorStyle_ = -1;
    cursorVisibility_ = -1;
  } else {
    if (mouse_) WriteAll(kMouseOff);
    WriteAll(CursorStyle(0));
  }
}

// --- Signals, suspending and resizing ------------------------------------------

void TerminalPlatform::HandleSignals() {
  if (!Held()) return;
  char buffer[64];
  while (read(g.WakeRead, buffer, sizeof buffer) > 0) {
  }
  if (g.Stop) {
    g.Stop = 0;
    Suspend();
  }
  if (g.Continued) {
    // Continued after a stop that was not ours (SIGSTOP): the shell may have
    // changed the terminal's settings and drawn over the screen meanwhile.
    g.Continued = 0;
    reset_prog_mode();
    WriteAll(Cap("smcup") + Cap("smkx"));
    WriteModes(true);
    Resize();
  }
  if (g.Resized) {
    g.Resized = 0;
    Resize();
  }
}

void TerminalPlatform::Suspend() {
  if (toneHz_ != 0) speaker_->Tone(0, NowMs());
  WriteModes(false);
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g.Original);
  // Stops here, as the shell expects of Ctrl-Z, until SIGCONT.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  g.Continued = 0;
  Retake();
}

void TerminalPlatform::Retake() {
  // The first update after endwin puts the terminal back in the program's
  // modes and on the alternate screen.
  wnoutrefresh(stdscr);
  doupdate();
  WriteModes(true);
  Resize();
  if (toneHz_ != 0) speaker_->Tone(toneHz_, NowMs());
}

void TerminalPlatform::Resize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  tooSmallShown_ = false;
  if (!LargeEnough()) {
    ShowTooSmall();
  } else {
    RepaintAll();
  }
}

bool TerminalPlatform::LargeEnough() const {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  return rows >= kScreenRows && cols >= kScreenCols;
}

void TerminalPlatform::ShowTooSmall() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  char message[160];
  std::snprintf(message, sizeof message,
                "Please enlarge this window to at least 80 x 25 characters (it is %d x %d).", cols,
                rows);
  // Drawn by the terminal library, which does not know what the display
  // wrote: the whole window is cleared first.
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, message, std::max(0, cols - 1));
  curs_set(0);
  cursorVisibility_ = 0;
  leaveok(stdscr, TRUE);
  clearok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  display_.Forget();
  shownValid_ = false;
  tooSmallShown_ = true;
}

void TerminalPlatform::WaitUntilLargeEnough() {
  if (toneHz_ != 0) speaker_->Tone(0, NowMs());
  while (Held() && !LargeEnough()) {
    if (!tooSmallShown_) ShowTooSmall();
    pollfd p{g.WakeRead, POLLIN, 0};
    poll(&p, 1, -1);
    HandleSignals();
  }
  if (toneHz_ != 0) speaker_->Tone(toneHz_, NowMs());
}

// --- Screen ---------------------------------------------------------------------

void TerminalPlatform::Present(const ScreenCells& cells, const CursorState& cursor) {
  wanted_ = cells;
  wantedCursor_ = cursor;
  presented_ = true;
  if (!Held()) return;
  HandleSignals();
  if (!LargeEnough()) {
    WaitUntilLargeEnough();  // the repaint on enlarging shows these cells
    return;
  }
  // The toolkit presents before every poll; most of them change nothing.
  if (shownValid_ && cells == shown_ && cursor == shownCursor_) return;
  Draw();
}

void TerminalPlatform::RepaintAll() {
  display_.Forget();
  shownValid_ = false;
  Draw();
}

// Every cell is sent again after a resize or a stop, over whatever the
// terminal shows then; without clearing first, so nothing flickers.
void TerminalPlatform::Draw() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  std::string out = display_.Update(shownValid_ ? &shown_ : nullptr, wanted_, rows, cols);
  shown_ = wanted_;
  shownCursor_ = wantedCursor_;
  shownValid_ = true;
  bool visible = wantedCursor_.Shape.Visible;
  int visibility = visible ? 1 : 0;
  if (visibility != cursorVisibility_) {
    out += Cap(visible ? "cnorm" : "civis");
    cursorVisibility_ = visibility;
  }
  if (visible) {
    out += display_.MoveTo(std::clamp(wantedCursor_.Row, 1, kScreenRows) - 1,
                           std::clamp(wantedCursor_.Col, 1, kScreenCols) - 1);
    // A blinking underline for the normal cursor, a block for a tall one.
    const CursorShape& s = wantedCursor_.Shape;
    int style = s.EndLine >= s.StartLine && s.EndLine - s.StartLine >= 3 ? 1 : 3;
    if (style != cursorStyle_) {
      out += CursorStyle(style);
      cursorStyle_ = style;
    }
  }
  WriteAll(out);
}

// --- Keyboard and mouse -------------------------------------------------------------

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
    int released = r.Button == 3 ? buttonsDown_ : buttonsDown_ & bit;
    buttonsDown_ &= ~released;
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
  buttonsDown_ |= bit;
  latched_ |= bit;
  ++presses_[bit];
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
  state.Buttons = buttonsDown_ | latched_;
  latched_ = 0;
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
  int n = presses_[button];
  presses_[button] = 0;
  return n;
}

void TerminalPlatform::ResetMouse() {
  // A click a timed wait has used up must not choose something at the next
  // key wait as well; where the pointer is still counts.
  std::erase_if(pointerEvents_,
                [](const PointerEvent& p) { return p.What != PointerEvent::Kind::Move; });
  latched_ = 0;
  presses_[kMouseLeft] = presses_[kMouseRight] = 0;
  MoveMouse(40, 12);
}

// --- Time -------------------------------------------------------------------------

int64_t TerminalPlatform::NowMs() { return MonotonicMs(); }

void TerminalPlatform::SleepUntil(int64_t deadlineMs) {
  if (deadlineMs == kNoDeadline) return;
  timespec ts = ToTimespec(deadlineMs);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    HandleSignals();
  }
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
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g.WakeRead, POLLIN, 0}};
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

// --- Speaker and other programs ------------------------------------------------------------

void TerminalPlatform::Tone(int hz, int64_t atMs) {
  toneHz_ = hz > 0 ? hz : 0;
  if (speaker_) speaker_->Tone(toneHz_, atMs);
}

void TerminalPlatform::RunProgram(const std::string& path, const std::vector<std::string>& args) {
  if (access(path.c_str(), X_OK) != 0) return;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  if (toneHz_ != 0) speaker_->Tone(0, NowMs());
  bool held = Held() && g.Active;
  if (held) {
    WriteModes(false);
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g.Original);
  }
  // While the program runs, Ctrl-C and Ctrl-\ are its business, and Ctrl-Z
  // stops us with it.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction dfl = ignore;
  dfl.sa_handler = SIG_DFL;
  struct sigaction oldInt {
  }, oldQuit{}, oldTstp{};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigaction(SIGTSTP, &dfl, &oldTstp);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    for (int sig : kFatalSignals) signal(sig, SIG_DFL);
    for (int sig : kNotedSignals) signal(sig, SIG_DFL);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGTSTP, &oldTstp, nullptr);
  if (held) {
    g.Continued = 0;
    g.Stop = 0;
    Retake();
  } else if (toneHz_ != 0) {
    speaker_->Tone(toneHz_, NowMs());
  }
}

}  // namespace tess
