/*
 * Runs a program on a pseudo-terminal and shows its output on a libvterm screen, so that tests can
 * examine what a user would see. Start prepares the terminal and forks the child; after that the
 * output moves only when Pump or a method that calls it reads the master. Feed keeps the raw bytes
 * for ReadModes and passes the same bytes to the Emulator, whose answers to terminal queries go
 * back through the master. Running and Wait collect the exit status, once.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"

namespace tess::pty {
namespace {

// The steady clock keeps deadlines right when the system's time is changed.
int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int MoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
  static_cast<Emulator*>(user)->OnCursor(pos.row, pos.col, visible != 0);
  return 1;
}

int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
  int value = 0;
  // VTermValue is a union, so the boolean is read only for properties that carry one; others are
  // passed on as 0.
  if (prop == VTERM_PROP_CURSORVISIBLE || prop == VTERM_PROP_ALTSCREEN) value = val->boolean;
  static_cast<Emulator*>(user)->OnProp(static_cast<int>(prop), value);
  return 1;
}

// Filled in by position, and it must outlive each emulator, as libvterm keeps the pointer and not
// a copy.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, MoveCursor, SetTermProp, nullptr, nullptr, nullptr, nullptr,
};

// Loops because write may take only part of the bytes. A negative descriptor writes nothing, so an
// emulator with no one to answer drops its replies.
void WriteAll(int fd, const char* s, size_t len) {
  while (fd >= 0 && len > 0) {
    ssize_t n = write(fd, s, len);
    if (n <= 0) return;
    s += n;
    len -= static_cast<size_t>(n);
  }
}

void Answer(const char* s, size_t len, void* user) { WriteAll(*static_cast<int*>(user), s, len); }

}  // namespace

Emulator::Emulator(int rows, int cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  // Passes the address of the field, so a descriptor set later by AnswerTo takes effect without
  // registering again.
  vterm_output_set_callback(vt_, Answer, &answerFd_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() { vterm_free(vt_); }

void Emulator::AnswerTo(int fd) { answerFd_ = fd; }

void Emulator::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void Emulator::Resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

// Makes a name but no file. The process number and a counter shared by all stems keep names apart,
// as in /tmp/tess-report-1234-2; an empty TMPDIR counts as unset.
std::string TempPath(const std::string& stem) {
  static int counter = 0;
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/tess-" + stem + "-" +
         std::to_string(getpid()) + "-" + std::to_string(++counter);
}

PtySession::PtySession() = default;

PtySession::~PtySession() {
  // A child already reaped is left alone, since its number may by now belong to another process.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slaveKeep_ >= 0) close(slaveKeep_);
}

bool PtySession::Start(const std::vector<std::string>& argv, const Options& options) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
  slavePath_ = ptsname(master_);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(options.Rows);
  ws.ws_col = static_cast<unsigned short>(options.Cols);
  // The size is set before the fork, so the child finds it right at its first look.
  ioctl(master_, TIOCSWINSZ, &ws);
  // Holding the slave open here keeps the master from seeing a hang-up when the child exits.
  slaveKeep_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveKeep_ < 0) return false;
  // Pump reads until nothing is left, which would block for ever on a blocking descriptor.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  sttyAtStart_ = SttyG();

  emulator_ = std::make_unique<Emulator>(options.Rows, options.Cols);
  emulator_->AnswerTo(master_);

  // The child gets this list instead of the test's own environment, so its terminal settings come
  // from options.Env.
  std::vector<std::string> env = {
      "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp",
      "LSAN_OPTIONS=print_suppressions=0:suppressions=" TESS_LSAN_SUPPRESSIONS};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  for (const auto& e : options.Env) env.push_back(e);
  // These pointers lead into the strings of env, which must not grow or change from here until
  // execve.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can take the slave as its own, which
    // lets the child receive SIGWINCH.
    setsid();
    int slave = open(slavePath_.c_str(), O_RDWR);
    if (slave < 0) _exit(126);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    if (!options.StderrPath.empty()) {
      int err = open(options.StderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err >= 0 ? err : slave, 2);
    } else {
      dup2(slave, 2);
    }
    // Ignored signals and the signal mask survive execve, so both are reset to keep the test
    // runner's settings from the probe.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    rlimit noCore{0, 0};  // the crash tests leave no core files behind
    setrlimit(RLIMIT_CORE, &noCore);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argp[0], argp.data(), envp.data());
    // Reached only if execve fails. Start has returned true by then, and the failure shows as exit
    // status 127.
    _exit(127);
  }
  return true;
}

void PtySession::Feed(const char* bytes, size_t n) {
  output_.append(bytes, n);
  emulator_->Feed(std::string_view(bytes, n));
}

// Keeps reading for the whole time given, even after output has come; Pump(0) takes what is there
// and returns.
void PtySession::Pump(int ms) {
  int64_t end = SteadyMs() + ms;
  char buffer[65536];
  for (;;) {
    for (;;) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      Feed(buffer, static_cast<size_t>(n));
    }
    int64_t left = end - SteadyMs();
    if (left <= 0) return;
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

bool PtySession::PumpUntil(const std::function<bool()>& pred, int timeoutMs) {
  int64_t end = SteadyMs() + timeoutMs;
  for (;;) {
    // Reads before testing, so the condition sees the newest output and is tested at least once
    // even with a timeout of 0.
    Pump(0);
    if (pred()) return true;
    if (SteadyMs() >= end) return false;
    Pump(5);
  }
}

void PtySession::Send(std::string_view bytes) { WriteAll(master_, bytes.data(), bytes.size()); }

void PtySession::Resize(int rows, int cols) {
  // Output made for the old size must reach the emulator before it is resized; the child is told
  // last, so its redraw meets the new size.
  Pump(0);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  emulator_->Resize(rows, cols);
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

// Goes straight to the emulator: the recorded output gains no clear-screen sequence, and the child
// does not learn of it.
void PtySession::ForgetScreen() { emulator_->Feed("\x1b[m\x1b[H\x1b[2J"); }

void PtySession::Signal(int sig) {
  if (pid_ > 0 && !reaped_) kill(pid_, sig);
}

bool PtySession::Running() {
  if (reaped_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    // A death by signal is given as 128 plus its number, so SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

int PtySession::Wait(int timeoutMs) {
  int64_t end = SteadyMs() + timeoutMs;
  while (Running()) {
    if (SteadyMs() >= end) return -1;
    // Reading while waiting is needed, as a child blocked on a full terminal buffer would never
    // exit.
    Pump(5);
  }
  Pump(0);
  return status_;
}

std::string PtySession::SttyG() const {
  std::string command = "stty -g -F " + slavePath_;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void Emulator::OnCursor(int row, int col, bool visible) {
  cursorRow_ = row;
  cursorCol_ = col;
  cursorVisible_ = visible;
}

void Emulator::OnProp(int prop, int value) {
  if (prop == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = value != 0;
  if (prop == VTERM_PROP_ALTSCREEN) altScreen_ = value != 0;
}

ShownCell Emulator::CellAt(int row, int col) const {
  ShownCell out;
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  out.Ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.FgDefault = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  out.BgDefault = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  // A colour given as RGB has no index and leaves the field at its initial value.
  if (!out.FgDefault && VTERM_COLOR_IS_INDEXED(&cell.fg)) out.Fg = cell.fg.indexed.idx;
  if (!out.BgDefault && VTERM_COLOR_IS_INDEXED(&cell.bg)) out.Bg = cell.bg.indexed.idx;
  out.Bold = cell.attrs.bold != 0;
  out.Blink = cell.attrs.blink != 0;
  out.Reverse = cell.attrs.reverse != 0;
  return out;
}

std::string Emulator::RowText(int row) const {
  std::string out;
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  for (int col = 0; col < cols; ++col) AppendUtf8(out, CellAt(row, col).Ch);
  return out;
}

// Follows the modes through the output: after ESC[?25l and ESC[?25h, Final[25] is true, since the
// last change wins. EverSet records modes that were switched on at some point.
ModeLog ReadModes(std::string_view s) {
  ModeLog log;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '\x1b') continue;
    if (s[i + 1] == '=') {
      log.KeypadEverOn = log.KeypadFinalOn = true;
      continue;
    }
    if (s[i + 1] == '>') {
      log.KeypadFinalOn = false;
      continue;
    }
    if (s[i + 1] != '[') continue;
    size_t j = i + 2;
    bool priv = j < s.size() && s[j] == '?';
    if (priv) ++j;
    size_t start = j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
    // The output ends inside a sequence, so there is no final byte to judge it by.
    if (j >= s.size()) break;
    std::string params(s.substr(start, j - start));
    if (!priv && params == "2" && s[j] == 'J') log.ClearedScreen = true;
    if (!priv && s[j] == ' ' && j + 1 < s.size() && s[j + 1] == 'q') {
      log.CursorStyleChanged = true;
      log.CursorStyleFinalDefault = params.empty() || params == "0";
    }
    if (!priv || (s[j] != 'h' && s[j] != 'l')) continue;
    bool on = s[j] == 'h';
    std::stringstream in(params);
    // One sequence may name several modes: ESC[?1000;1006h sets both.
    for (std::string p; std::getline(in, p, ';');) {
      if (p.empty()) continue;
      int mode = std::atoi(p.c_str());
      log.Final[mode] = on;
      if (on) log.EverSet[mode] = true;
    }
  }
  return log;
}

// Creates the file empty, so that it can be read before the child has reported anything.
ReportFile::ReportFile() : path_(TempPath("report")) { std::ofstream(path_).close(); }

ReportFile::~ReportFile() { std::remove(path_.c_str()); }

std::vector<std::string> ReportFile::Lines() const {
  std::vector<std::string> lines;
  std::ifstream in(path_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool ReportFile::Has(const std::string& line) const {
  for (const auto& l : Lines()) {
    if (l == line) return true;
  }
  return false;
}

}  // namespace tess::pty
