// The terminal host's life: taking the terminal, giving it back (also to
// another program for a while, and around a stop), the clock and the speaker.
#include "platform/terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/run_program.h"
#include "platform/terminal/alsa_sink.h"
#include "platform/terminal/display.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_internal.h"

// term.h defines these as macros over the current terminal's capabilities.
#undef lines
#undef columns

namespace tess {

namespace terminal {

std::string Cap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return WithoutDelays(s);
}

std::string CursorStyle(int style) {
  std::string ss = Cap("Ss");
  if (ss.empty()) return {};
  char* s = tiparm(ss.c_str(), style);
  return s ? std::string(s) : std::string();
}

void WriteAll(const std::string& bytes) {
  const char* at = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, at, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    at += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace terminal

using terminal::Cap;
using terminal::CursorStyle;
using terminal::WriteAll;

namespace {

// The terminal as the program holds it: one at a time.
struct Session {
  SCREEN* Screen = nullptr;
  TerminalPlatform* Host = nullptr;
  termios Original{};  // the settings as found
  bool SettingsRead = false;
};

Session session;

bool Utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Without an alternate screen the program's last screen would stay in the
// terminal after it: it is cleared, in the terminal's own colours.
std::string ClearWithoutAlternateScreen() {
  if (!Cap("rmcup").empty()) return {};
  return Cap("sgr0") + Cap("clear");
}

// The one way back, from wherever taking the terminal got to.
void Release() {
  if (session.Screen) {
    endwin();
    WriteAll(ClearWithoutAlternateScreen());
    delscreen(session.Screen);
    session.Screen = nullptr;
  }
  terminal_signals::Close();
  if (session.SettingsRead) tcsetattr(STDIN_FILENO, TCSADRAIN, &session.Original);
  session.SettingsRead = false;
  session.Host = nullptr;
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

// --- The steps of taking the terminal ---------------------------------------------

bool KnowTerminalType(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term && *term) return true;
  error = "TERM is not set, so the type of terminal is unknown";
  return false;
}

bool ReadSettings(std::string& error) {
  if (tcgetattr(STDIN_FILENO, &session.Original) == 0) {
    session.SettingsRead = true;
    return true;
  }
  error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
  return false;
}

bool OpenScreen(std::string& error) {
  session.Screen = newterm(nullptr, stdout, stdin);
  if (!session.Screen) {
    error = std::string("cannot use the terminal type '") + std::getenv("TERM") + "'";
    return false;
  }
  set_term(session.Screen);
  return true;
}

bool CanPlaceCursor(std::string& error) {
  if (!Cap("cup").empty()) return true;
  error = std::string("the terminal type '") + std::getenv("TERM") + "' cannot place the cursor";
  return false;
}

// From here on a signal gives the terminal back: what to write for it.
void ArmRestore(bool mouse) {
  std::string restore = mouse ? terminal::kMouseOff : "";
  restore += CursorStyle(0) + Cap("rmkx") + Cap("sgr0") + Cap("cnorm") + Cap("rmcup");
  restore += ClearWithoutAlternateScreen();
  terminal_signals::Arm(restore, session.Original);
}

}  // namespace

std::unique_ptr<TerminalPlatform> OpenTerminal(std::string& error) {
  return OpenTerminal(error, TerminalPlatform::Options{});
}

std::unique_ptr<TerminalPlatform> OpenTerminal(std::string& error,
                                               TerminalPlatform::Options options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  if (session.Host) {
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
  bool taken = KnowTerminalType(error) && ReadSettings(error) && terminal_signals::Open(error) &&
               OpenScreen(error) && CanPlaceCursor(error);
  if (!taken) {
    Release();
    return false;
  }
  mouse_ = options.Mouse && !Cap("kmous").empty();
  ArmRestore(mouse_);
  SetUpInput();
  def_prog_mode();
  SetUpScreen(options.Mono);
  session.Host = this;
  WriteModes(true);
  AskForFullSize();
  if (!LargeEnough()) ShowTooSmall();
  OpenSpeaker(options);
  return true;
}

void TerminalPlatform::OpenSpeaker(const Options& options) {
  if (options.AudioDevice.empty()) {
    speaker_ = std::make_unique<SilentSink>();
  } else {
    speaker_ = OpenAlsaSink(options.AudioDevice);
  }
}

TerminalPlatform::~TerminalPlatform() {
  if (session.Host == this) RestoreTerminal();
  speaker_.reset();
}

void RestoreTerminal() {
  TerminalPlatform* host = session.Host;
  if (!host || !session.Screen) return;
  host->Tone(0, host->NowMs());
  if (terminal_signals::Armed()) host->WriteModes(false);
  terminal_signals::Disarm();
  Release();
}

bool TerminalPlatform::Held() const { return session.Host == this && session.Screen != nullptr; }

void TerminalPlatform::WriteModes(bool on) {
  std::fflush(stdout);
  if (on) {
    if (mouse_) WriteAll(terminal::kMouseOn);
    cursorStyle_ = -1;
    cursorVisibility_ = -1;
  } else {
    // The display shows and hides the cursor itself, so the terminal
    // library does not know to show it again.
    if (mouse_) WriteAll(terminal::kMouseOff);
    WriteAll(CursorStyle(0) + Cap("cnorm"));
  }
}

// --- Signals: stops, continuing, resizing --------------------------------------------

void TerminalPlatform::HandleSignals() {
  if (!Held()) return;
  terminal_signals::Noted noted = terminal_signals::TakeNoted();
  if (noted.Stop) Suspend();
  if (noted.Continued && !noted.Stop) {
    // Continued after a stop that was not ours (SIGSTOP): the shell may have
    // changed the terminal's settings and drawn over the screen meanwhile.
    reset_prog_mode();
    WriteAll(Cap("smcup") + Cap("smkx"));
    WriteModes(true);
    Resize();
  }
  if (noted.Resized) Resize();
}

// Gives the terminal back as Ctrl-Z asks, stops until continued, takes it again.
void TerminalPlatform::Suspend() {
  GiveBack();
  terminal_signals::StopUntilContinued();
  Retake();
}

void TerminalPlatform::GiveBack() {
  if (toneHz_ != 0) speaker_->Tone(0, NowMs());
  WriteModes(false);
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &session.Original);
}

void TerminalPlatform::Retake() {
  terminal_signals::ForgetStops();
  // The first update after endwin puts the terminal back in the program's
  // modes and on the alternate screen.
  wnoutrefresh(stdscr);
  doupdate();
  WriteModes(true);
  Resize();
  if (toneHz_ != 0) speaker_->Tone(toneHz_, NowMs());
}

// --- Time ---------------------------------------------------------------------------

int64_t TerminalPlatform::NowMs() { return MonotonicMs(); }

void TerminalPlatform::SleepUntil(int64_t deadlineMs) {
  if (deadlineMs == kNoDeadline) return;
  timespec ts = ToTimespec(deadlineMs);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    HandleSignals();
  }
}

// --- Speaker and other programs ------------------------------------------------------

void TerminalPlatform::Tone(int hz, int64_t atMs) {
  toneHz_ = hz > 0 ? hz : 0;
  if (speaker_) speaker_->Tone(toneHz_, atMs);
}

void TerminalPlatform::RunProgram(const std::string& path, const std::vector<std::string>& args) {
  if (access(path.c_str(), X_OK) != 0) return;
  bool held = Held() && terminal_signals::Armed();
  if (held) {
    GiveBack();
  } else if (toneHz_ != 0) {
    speaker_->Tone(0, NowMs());
  }
  {
    terminal_signals::ForeignProgram foreign;
    RunAndWait(path, args, RunOptions{false, terminal_signals::HandledSignals()});
  }
  if (held) {
    Retake();
  } else if (toneHz_ != 0) {
    speaker_->Tone(toneHz_, NowMs());
  }
}

}  // namespace tess
