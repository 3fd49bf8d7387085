// Measures the terminal build on a pseudo-terminal (80 x 25, xterm-256color,
// C.UTF-8) through the probe program; prints one figure a line with its goal.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "probe_run.h"
#include "screen/screen.h"
#include "shell/title_screens.h"

namespace {

using tess::pty::ProbeRun;

// CPU time of all the process's threads, in nanoseconds.
int64_t CpuNs(pid_t pid) {
  // Adds up the first number of each thread's schedstat, the time that thread has spent on a CPU.
  // Threads that have ended are no longer listed, so their time is left out. The result is 0 when
  // the directory cannot be opened.
  int64_t total = 0;
  std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(dir + "/" + e->d_name + "/schedstat");
      int64_t ns = 0;
      if (in >> ns) total += ns;
    }
    closedir(d);
  }
  return total;
}

long Wakeups(pid_t pid, const std::string& task = "") {
  std::string path = "/proc/" + std::to_string(pid) + (task.empty() ? "" : "/task/" + task);
  std::ifstream in(path + "/status");
  long n = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n += std::stol(line.substr(24));
  }
  return n;
}

bool Fail(const char* what) {
  std::printf("%-48s could not be measured\n", what);
  return false;
}

// --- The tutor itself -------------------------------------------------------------

// The emulated screen at one moment.
struct Snapshot {
  std::vector<tess::pty::ShownCell> Cells;  // row by row, 80 x 25
  int CursorRow = 0, CursorCol = 0;
  bool CursorVisible = false;
};

Snapshot Take(const tess::pty::PtySession& pty) {
  Snapshot s;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) s.Cells.push_back(pty.CellAt(row, col));
  }
  s.CursorRow = pty.CursorRow();
  s.CursorCol = pty.CursorCol();
  s.CursorVisible = pty.CursorVisible();
  return s;
}

bool SameStyle(const tess::pty::ShownCell& a, const tess::pty::ShownCell& b) {
  return a.FgDefault == b.FgDefault && a.BgDefault == b.BgDefault && a.Fg == b.Fg && a.Bg == b.Bg &&
         a.Bold == b.Bold && a.Blink == b.Blink && a.Reverse == b.Reverse;
}

bool SameCell(const tess::pty::ShownCell& a, const tess::pty::ShownCell& b) {
  return a.Ch == b.Ch && SameStyle(a, b);
}

long Digits(int n) { return static_cast<long>(std::to_string(n).size()); }

// The shortest of the usual cursor moves from (row, col) to (toRow, toCol),
// all from 0; a row of -1 is an unknown position.
long MoveLength(int row, int col, int toRow, int toCol) {
  long best = 4 + Digits(toRow + 1) + Digits(toCol + 1);  // CSI r ; c H
  if (row == toRow && row >= 0) {
    int n = std::abs(toCol - col);
    best = std::min(best, n == 1 ? 3 : 3 + Digits(n));  // CSI n C / CSI n D
    best = std::min(best, 3 + Digits(toCol + 1));       // CSI c G
  }
  return best;
}

long ColourParamLength(bool isDefault, int colour, int base) {
  if (isDefault) return 2;                     // 39 / 49
  if (colour < 8) return 2;                    // 30-37 / 40-47
  if (colour < 16) return base == 30 ? 2 : 3;  // 90-97 / 100-107
  return 5 + Digits(colour);                   // 38;5;n
}

// One SGR setting what changed from pen (everything after a reset when the
// pen is unknown).
long SgrLength(const tess::pty::ShownCell* pen, const tess::pty::ShownCell& c) {
  std::vector<long> params;
  if (!pen) params.push_back(1);  // 0
  if (!pen ? !c.FgDefault : (pen->FgDefault != c.FgDefault || pen->Fg != c.Fg))
    params.push_back(ColourParamLength(c.FgDefault, c.Fg, 30));
  if (!pen ? !c.BgDefault : (pen->BgDefault != c.BgDefault || pen->Bg != c.Bg))
    params.push_back(ColourParamLength(c.BgDefault, c.Bg, 40));
  if (!pen ? c.Bold : pen->Bold != c.Bold) params.push_back(c.Bold ? 1 : 2);
  if (!pen ? c.Blink : pen->Blink != c.Blink) params.push_back(c.Blink ? 1 : 2);
  if (!pen ? c.Reverse : pen->Reverse != c.Reverse) params.push_back(c.Reverse ? 1 : 2);
  long n = 3 + static_cast<long>(params.size()) - 1;
  for (long p : params) n += p;
  return n;
}

long Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The least a terminal must be sent to go from one screen to the other: a
// cursor move to each run of changed cells, one SGR where the attributes
// change (the first a full one), the glyphs, a row's changed blank end
// erased (CSI K) where that is shorter; then the cursor, when shown, to its
// place, and its visibility when that changes.
long MinimalBytes(const Snapshot& before, const Snapshot& after) {
  long total = 0;
  const tess::pty::ShownCell* pen = nullptr;
  int row = -1, col = -1;
  auto at = [](const Snapshot& s, int r, int c) -> const tess::pty::ShownCell& {
    return s.Cells[static_cast<size_t>(r * 80 + c)];
  };
  for (int r = 0; r < 25; ++r) {
    // The blank end of the row, in one look.
    int tail = 80;
    while (tail > 0 && at(after, r, tail - 1).Ch == U' ' && !at(after, r, tail - 1).Reverse &&
           SameStyle(at(after, r, tail - 1), at(after, r, 79)))
      --tail;
    int tailChanges = 0;
    for (int c = tail; c < 80; ++c)
      tailChanges += SameCell(at(before, r, c), at(after, r, c)) ? 0 : 1;
    if (tailChanges <= 3) tail = 80;
    for (int c = 0; c < 80; ++c) {
      const auto& cell = at(after, r, c);
      if (c < tail && SameCell(at(before, r, c), cell)) continue;
      if (r != row || c != col) total += MoveLength(row, col, r, c);
      if (!pen || !SameStyle(*pen, cell)) total += SgrLength(pen, cell);
      pen = &cell;
      if (c >= tail) {
        total += 3;  // CSI K
        break;
      }
      total += Utf8Length(cell.Ch);
      row = r;
      col = c + 1 < 80 ? c + 1 : -1;  // no column is sure after the last one
      if (col < 0) row = -1;
    }
  }
  if (after.CursorVisible != before.CursorVisible) total += 6;  // CSI ? 25 h / l
  if (after.CursorVisible && (after.CursorRow != row || after.CursorCol != col))
    total += MoveLength(row, col, after.CursorRow, after.CursorCol);
  return total;
}

// The headless host, keeping every screen it is shown.
class FrameHost : public tess::HeadlessPlatform {
 public:
  void Present(const tess::ScreenCells& cells, const tess::CursorState& cursor) override {
    if (Frames.empty() || Frames.back() != cells) Frames.push_back(cells);
    HeadlessPlatform::Present(cells, cursor);
  }
  std::vector<tess::ScreenCells> Frames;
};

Snapshot SnapshotOf(const tess::ScreenCells& cells) {
  Snapshot s;
  for (const tess::Cell& c : cells)
    s.Cells.push_back(tess::pty::ShownAs(c, {tess::ColourDepth::Sixteen, 1}));
  return s;
}

// The title slides in a column a step, each step shown: the least for it is
// the sum of the least for each step, from the logo on.
long MinimalSlideIn() {
  FrameHost host;
  tess::InitToolkit(host);
  tess::ShowLogoScreen();
  tess::PresentScreen();
  size_t logo = host.Frames.size() - 1;
  tess::ShowTitleScreen();
  long total = 0;
  for (size_t i = logo + 1; i < host.Frames.size(); ++i)
    total += MinimalBytes(SnapshotOf(host.Frames[i - 1]), SnapshotOf(host.Frames[i]));
  return total;
}

void IdleCpu() {
  ProbeRun run("screen");
  if (!run.WaitReport("ready")) {
    Fail("CPU while waiting 10 s for a key");
    return;
  }
  // Half a second passes between the ready report and the first reading, so that work just after
  // start-up stays out of the figure.
  run.Pty.Pump(500);
  int64_t cpu0 = CpuNs(run.Pty.Pid());
  long wake0 = Wakeups(run.Pty.Pid());
  auto t0 = std::chrono::steady_clock::now();
  run.Pty.Pump(10000);
  int64_t cpu1 = CpuNs(run.Pty.Pid());
  long wake1 = Wakeups(run.Pty.Pid());
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Divides by the measured wall time, as Pump may not last exactly 10 s. For example, 50,000,000
  // ns over 10 s is 0.05 / 10 * 100 = 0.5 %.
  double percent = (static_cast<double>(cpu1 - cpu0) / 1e9) / wall * 100;
  std::printf("%-48s %.3f %% of a core, %ld wake-ups  (goal: under 1 %%)\n",
              "CPU while waiting 10 s for a key", percent, wake1 - wake0);
  run.Pty.Send("q");
  run.Pty.Wait(5000);
}

// Bytes the terminal receives for what the key makes the probe draw.
long BytesFor(ProbeRun& run, const std::string& key, const std::string& report) {
  // Counted before the key is sent, so that an earlier report of the same name cannot end the wait
  // below.
  size_t reports = run.ReportCount(report);
  run.Pty.Pump(50);
  // Taken after a short pump, so that output still arriving from the previous drawing is not
  // charged to this key.
  size_t mark = run.Pty.BytesSoFar();
  run.Pty.Send(key);
  // Without a new report within 3 s the result is -1, which no byte count can be.
  if (!run.Pty.PumpUntil([&] { return run.ReportCount(report) > reports; }, 3000)) return -1;
  // The report may come before the last bytes of the drawing have been read.
  run.Pty.Pump(50);
  return static_cast<long>(run.Pty.BytesSoFar() - mark);
}

void Bytes() {
  ProbeRun run("screen");
  if (!run.WaitReport("ready")) {
    Fail("bytes for a label changing colour");
    return;
  }
  std::printf("%-48s %zu bytes\n", "bytes to start and draw the test screen", run.Pty.BytesSoFar());
  std::vector<long> label;
  for (int i = 0; i < 5; ++i) label.push_back(BytesFor(run, "c", "changed"));
  std::sort(label.begin(), label.end());
  std::printf("%-48s %ld bytes (of 5: %ld to %ld)  (goal: under 100)\n",
              "bytes for a 10-character label changing colour", label[2], label.front(),
              label.back());
  for (auto [key, what] : {std::pair{"f", "full redraw: the test screen to a page of text"},
                           std::pair{"t", "full redraw: a page of text to the test screen"}}) {
    Snapshot before = Take(run.Pty);
    long bytes = BytesFor(run, key, "drawn");
    long least = MinimalBytes(before, Take(run.Pty));
    std::printf("%-48s %ld bytes, minimum %ld: %.2fx  (goal: at most 1.05x)\n", what, bytes, least,
                static_cast<double>(bytes) / static_cast<double>(least));
  }
  run.Pty.Send("q");
  run.Pty.Wait(5000);
}

void EscLatency() {
  ProbeRun run("screen");
  if (!run.WaitReport("ready")) {
    Fail("Esc, from the terminal to GetKey");
    return;
  }
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    size_t before = run.ReportCount("key 27");
    auto t0 = std::chrono::steady_clock::now();
    run.Pty.Send("\x1b");
    // A timeout ends the series early; the size check after the loop then reports a failure
    // instead of a median of fewer than five.
    if (!run.Pty.PumpUntil([&] { return run.ReportCount("key 27") > before; }, 2000)) break;
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    run.Pty.Pump(50);
  }
  if (ms.size() < 5) {
    Fail("Esc, from the terminal to GetKey");
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-48s %.1f ms (of 5: %.1f to %.1f)\n", "Esc, from the terminal to GetKey", ms[2],
              ms.front(), ms.back());
  run.Pty.Send("q");
  run.Pty.Wait(5000);
}

// Returns the milliseconds the probe itself reports, so the pseudo-terminal's delay in passing on
// the report is not added. The result is -1 when either report fails to come.
long Elapsed(const char* mode, int timeoutMs) {
  ProbeRun run(mode);
  if (!run.WaitReport("ready")) return -1;
  // Long enough for the pauses to start from the key, not from start-up.
  run.Pty.Pump(300);
  run.Pty.Send(" ");
  if (!run.WaitReport("elapsed", timeoutMs)) return -1;
  run.Pty.Wait(5000);
  // "elapsed " is 8 characters long, so a report "elapsed 7012" gives 7012.
  return std::stol(run.LastReport("elapsed").substr(8));
}

void Pauses() {
  long ms = Elapsed("pause", 15000);
  if (ms < 0) {
    Fail("70 x Pause(100) after a few ms of drawing");
    return;
  }
  // The nominal time is 7000 ms, so one percent is 70 ms: 7035 ms prints as a drift of +0.50 %.
  std::printf("%-48s %ld ms, drift %+.2f %%  (goal: under 0.5 %%)\n",
              "70 x Pause(100) after a few ms of drawing", ms,
              static_cast<double>(ms - 7000) / 70.0);
}

void Typing(const char* mode, const char* what, double perChar) {
  long ms = Elapsed(mode, 15000);
  if (ms < 0) {
    Fail(what);
    return;
  }
  double each = static_cast<double>(ms) / 70.0;
  // With perChar 31, a run of 2184 ms gives 31.20 ms a character and +0.65 %.
  std::printf("%-48s %.2f ms a character (%ld ms for 70), %+.2f %%  (goal: within 2 %%)\n", what,
              each, ms, (each - perChar) / perChar * 100);
}

class Tutor {
 public:
  Tutor() {
    dir_ = tess::pty::TempPath("tutor");
    std::filesystem::create_directories(dir_);
    std::filesystem::copy(TESS_LESSONS_DIR, dir_, std::filesystem::copy_options::recursive);
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    tess::pty::PtySession::Options options;
    options.StderrPath = dir_ + "/stderr";
    started_ = Pty.Start({TESS_PROGRAM}, options);
    std::filesystem::current_path(here);
  }
  ~Tutor() {
    Pty.Signal(SIGTERM);
    Pty.Wait(3000);
    std::filesystem::remove_all(dir_);
  }
  bool Started() const { return started_; }

  bool Shows(const std::string& text) const {
    for (int row = 0; row < 25; ++row) {
      if (Pty.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Until the screen shows text and then nothing more comes for quietMs.
  bool WaitFor(const std::string& text, int quietMs = 300) {
    if (!Pty.PumpUntil([&] { return Shows(text); }, 10000)) return false;
    return Quiet(quietMs);
  }

  bool Quiet(int quietMs) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      size_t mark = Pty.BytesSoFar();
      Pty.Pump(quietMs);
      if (Pty.BytesSoFar() == mark) return true;
      if (std::chrono::steady_clock::now() > limit) return false;
    }
  }

  // Sends bytes; the milliseconds until the program's first byte in answer.
  double Reaction(const std::string& bytes) {
    size_t mark = Pty.BytesSoFar();
    auto t0 = std::chrono::steady_clock::now();
    Pty.Send(bytes);
    if (!Pty.PumpUntil([&] { return Pty.BytesSoFar() > mark; }, 5000)) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

  // Wake-ups a second of all the program's threads over ms of waiting.
  double WakeupsPerSecond(int ms) {
    long before = AllWakeups();
    Pty.Pump(ms);
    return static_cast<double>(AllWakeups() - before) * 1000.0 / ms;
  }

  // Bytes sent for what the keys make the program draw, and the least the
  // same change needs.
  std::pair<long, long> Update(const std::string& keys) {
    Snapshot before = Take(Pty);
    size_t mark = Pty.BytesSoFar();
    Pty.Send(keys);
    Pty.PumpUntil([&] { return Pty.BytesSoFar() > mark; }, 3000);
    Quiet(150);
    return {static_cast<long>(Pty.BytesSoFar() - mark), MinimalBytes(before, Take(Pty))};
  }

  tess::pty::PtySession Pty;

 private:
  long AllWakeups() {
    long total = 0;
    std::string dir = "/proc/" + std::to_string(Pty.Pid()) + "/task";
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') total += Wakeups(Pty.Pid(), e->d_name);
      }
      closedir(d);
    }
    return total;
  }

  std::string dir_;
  bool started_ = false;
};

const char kLogo[] = "A N   I N T E R A C T I V E";
const char kMainMenuItem[] = "about KESTRALE";
const std::string kDown = "\x1b[B", kUp = "\x1b[A", kRight = "\x1b[C", kLeft = "\x1b[D";
// A left click on a cell where nothing is (a blank of the bottom line).
const std::string kClick = "\x1b[<0;1;25M\x1b[<0;1;25m";

struct Figures {
  std::vector<double> Wakeups, KeyMs, ClickMs;
  std::vector<std::pair<long, long>> MainMenu, TwoColumns, Selector, SlideIn;
  std::vector<std::pair<long, long>> Page;
};

// Ends the wait in front of the program with a key or a click, as asked,
// after measuring how often it wakes meanwhile.
bool EndWait(Tutor& t, Figures& f, bool click, int idleMs) {
  f.Wakeups.push_back(t.WakeupsPerSecond(idleMs));
  double ms = t.Reaction(click ? kClick : std::string(" "));
  if (ms < 0) return false;
  (click ? f.ClickMs : f.KeyMs).push_back(ms);
  return true;
}

// The logo's and the title's waits, ended by a key or a click; the title's
// slide-in; main menu moves; the about page's #D1 pause.
bool StartAndPause(Figures& f, bool click) {
  Tutor t;
  if (!t.Started() || !t.WaitFor(kLogo)) return false;
  Snapshot logo = Take(t.Pty);
  size_t mark = t.Pty.BytesSoFar();
  if (!EndWait(t, f, click, 1000) || !t.Quiet(300)) return false;
  (void)logo;
  f.SlideIn.push_back({static_cast<long>(t.Pty.BytesSoFar() - mark), MinimalSlideIn()});
  if (!EndWait(t, f, click, 1000) || !t.WaitFor(kMainMenuItem)) return false;
  f.MainMenu.push_back(t.Update(kDown));
  f.MainMenu.push_back(t.Update(kUp));
  t.Pty.Send("\r");
  // The #D1 after "Welcome to": 0.9 s, of which 0.5 s are measured.
  if (!t.Pty.PumpUntil([&] { return t.Shows("Welcome to"); }, 5000)) return false;
  t.Pty.Pump(100);
  return EndWait(t, f, click, 500);
}

// The two-column tutorial menu, the Electronic Tutor's rules window, and in
// another run a test question's answer selector.
bool TutorialMenus(Figures& f, bool click) {
  Tutor t;
  if (!t.Started() || !t.WaitFor(kLogo)) return false;
  t.Pty.Send(" ");
  if (!t.Quiet(300)) return false;
  t.Pty.Send(" ");
  if (!t.WaitFor(kMainMenuItem)) return false;
  t.Pty.Send(kDown + kDown + "\r");
  if (!t.WaitFor("Quit to Main Menu")) return false;
  f.TwoColumns.push_back(t.Update(kRight));  // to "Electronic Tutor"
  f.TwoColumns.push_back(t.Update(kDown));
  f.TwoColumns.push_back(t.Update(kUp));
  t.Pty.Send("\r");
  if (!t.WaitFor("ELECTRONIC TUTOR is an")) return false;
  return EndWait(t, f, click, 2000);
}

bool AnswerSelector(Figures& f) {
  Tutor t;
  if (!t.Started() || !t.WaitFor(kLogo)) return false;
  t.Pty.Send(" ");
  if (!t.Quiet(300)) return false;
  t.Pty.Send(" ");
  if (!t.WaitFor(kMainMenuItem)) return false;
  t.Pty.Send(kDown + kDown + "\r");
  if (!t.WaitFor("Quit to Main Menu")) return false;
  t.Pty.Send(kDown + "\r");
  if (!t.WaitFor("introduction to Equations")) return false;
  t.Pty.Send("\r");
  if (!t.WaitFor("Press ENTER to begin")) return false;
  f.Page.push_back(t.Update("\r"));  // the first question, a page of its own
  if (!t.WaitFor("Question 1 of")) return false;
  f.Selector.push_back(t.Update(" "));
  f.Selector.push_back(t.Update(" "));
  return true;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void PrintRatio(const char* what, const std::vector<std::pair<long, long>>& runs) {
  if (runs.empty()) {
    Fail(what);
    return;
  }
  double worst = 0;
  long sent = 0, least = 0;
  for (auto [bytes, minimal] : runs) {
    sent += bytes;
    least += minimal;
    worst = std::max(worst, static_cast<double>(bytes) / static_cast<double>(minimal));
  }
  std::printf("%-48s %ld bytes, minimum %ld: %.2fx (worst %.2fx)  (goal: at most 1.05x)\n", what,
              sent / static_cast<long>(runs.size()), least / static_cast<long>(runs.size()),
              static_cast<double>(sent) / static_cast<double>(least), worst);
}

void TutorFigures() {
  Figures f;
  bool ok = true;
  for (bool click : {false, true, false, true}) {
    ok = StartAndPause(f, click) && ok;
    ok = TutorialMenus(f, click) && ok;
  }
  ok = AnswerSelector(f) && ok;
  if (!ok) std::printf("(some runs of the tutor did not go as planned: fewer samples)\n");
  std::printf("%-48s %.1f a second (median of %zu; goal: at most 1)\n",
              "wake-ups in the tutor's timed waits", Median(f.Wakeups), f.Wakeups.size());
  std::printf("%-48s %.1f ms (median of %zu; goal: at most 10)\n",
              "a key ending a timed wait, to the next screen", Median(f.KeyMs), f.KeyMs.size());
  std::printf("%-48s %.1f ms (median of %zu; goal: at most 10)\n",
              "a click ending a timed wait, to the next screen", Median(f.ClickMs),
              f.ClickMs.size());
  PrintRatio("main menu move (two labels recoloured)", f.MainMenu);
  PrintRatio("two-column menu move", f.TwoColumns);
  PrintRatio("answer selector move", f.Selector);
  PrintRatio("a page: the test's first question", f.Page);
  PrintRatio("the title sliding in over the logo", f.SlideIn);
}

}  // namespace

int main() {
  std::printf("terminal build on a pseudo-terminal, 80 x 25, TERM=xterm-256color, C.UTF-8\n");
  IdleCpu();
  Bytes();
  EscLatency();
  Pauses();
  Typing("slow", "slow typing over 70 characters (100 ms each)", 100);
  Typing("click", "key click over 70 characters (31 ms each)", 31);
  TutorFigures();
  return 0;
}
