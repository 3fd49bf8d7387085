#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tess::terminal_signals {
namespace {

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kNotedSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// What the handlers need, kept where they can reach it without allocating
// or locking. Written only while no handler can run with it armed.
struct State {
  volatile sig_atomic_t Armed = 0;
  termios Settings{};
  char RestoreBytes[1024] = {};
  size_t RestoreLength = 0;
  int WakeRead = -1;
  int WakeWrite = -1;
  volatile sig_atomic_t Stop = 0;
  volatile sig_atomic_t Continued = 0;
  volatile sig_atomic_t Resized = 0;
  struct sigaction Previous[NSIG] = {};
  bool Installed[NSIG] = {};
};

State s;

void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: gives the terminal back with plain writes. The leading
// CAN ends any sequence the program was half-way through writing.
void RestoreFromHandler() {
  if (!s.Armed) return;
  WriteAll("\x18", 1);
  WriteAll(s.RestoreBytes, s.RestoreLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &s.Settings);
  s.Armed = 0;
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
  sigaction(sig, &s.Previous[sig], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void OnNotedSignal(int sig) {
  int saved = errno;
  if (sig == SIGTSTP) s.Stop = 1;
  if (sig == SIGCONT) s.Continued = 1;
  if (sig == SIGWINCH) s.Resized = 1;
  char c = 0;
  [[maybe_unused]] ssize_t n = write(s.WakeWrite, &c, 1);
  errno = saved;
}

void Install(int sig, struct sigaction& sa) {
  sigfillset(&sa.sa_mask);
  if (sigaction(sig, &sa, &s.Previous[sig]) == 0) s.Installed[sig] = true;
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
    if (s.Installed[sig]) sigaction(sig, &s.Previous[sig], nullptr);
    s.Installed[sig] = false;
  }
}

}  // namespace

bool Open(std::string& error) {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  s.WakeRead = fds[0];
  s.WakeWrite = fds[1];
  s.Stop = 0;
  s.Continued = 0;
  s.Resized = 0;
  InstallHandlers();
  return true;
}

void Close() {
  s.Armed = 0;
  RemoveHandlers();
  if (s.WakeRead >= 0) close(s.WakeRead);
  if (s.WakeWrite >= 0) close(s.WakeWrite);
  s.WakeRead = s.WakeWrite = -1;
}

void Arm(const std::string& restoreBytes, const termios& settings) {
  s.Armed = 0;
  size_t n = std::min(restoreBytes.size(), sizeof s.RestoreBytes);
  std::memcpy(s.RestoreBytes, restoreBytes.data(), n);
  s.RestoreLength = n;
  s.Settings = settings;
  s.Armed = 1;
}

void Disarm() { s.Armed = 0; }
bool Armed() { return s.Armed != 0; }
int WakeFd() { return s.WakeRead; }

Noted TakeNoted() {
  char buffer[64];
  while (s.WakeRead >= 0 && read(s.WakeRead, buffer, sizeof buffer) > 0) {
  }
  Noted n{s.Stop != 0, s.Continued != 0, s.Resized != 0};
  s.Stop = 0;
  s.Continued = 0;
  s.Resized = 0;
  return n;
}

void ForgetStops() {
  s.Stop = 0;
  s.Continued = 0;
}

void StopUntilContinued() {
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
  s.Continued = 0;
}

ForeignProgram::ForeignProgram() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction dfl = ignore;
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGINT, &ignore, &int_);
  sigaction(SIGQUIT, &ignore, &quit_);
  sigaction(SIGTSTP, &dfl, &tstp_);
}

ForeignProgram::~ForeignProgram() {
  sigaction(SIGINT, &int_, nullptr);
  sigaction(SIGQUIT, &quit_, nullptr);
  sigaction(SIGTSTP, &tstp_, nullptr);
}

std::vector<int> HandledSignals() {
  std::vector<int> all(std::begin(kFatalSignals), std::end(kFatalSignals));
  all.insert(all.end(), std::begin(kNotedSignals), std::end(kNotedSignals));
  return all;
}

}  // namespace tess::terminal_signals
