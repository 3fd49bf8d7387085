// Measures the terminal build on a pseudo-terminal (80 x 25, xterm-256color,
// C.UTF-8) through the probe program; prints one figure a line with its goal.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "probe_run.h"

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

// Reads the count for the main thread alone, unlike CpuNs, which goes through the task directory.
// An unreadable status file gives 0.
long Wakeups(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  long n = 0;
  for (std::string line; std::getline(in, line);) {
    // Matching at position 0 keeps out the nonvoluntary_ctxt_switches line. The prefix is 24
    // characters long, so substr(24) starts at the blank before the number, which stol skips.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n += std::stol(line.substr(24));
  }
  return n;
}

bool Fail(const char* what) {
  std::printf("%-48s could not be measured\n", what);
  return false;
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
  // Sorting puts the median of the five at index 2 and the extremes at the ends.
  std::sort(label.begin(), label.end());
  std::printf("%-48s %ld bytes (of 5: %ld to %ld)  (goal: under 100)\n",
              "bytes for a 10-character label changing colour", label[2], label.front(),
              label.back());
  long page = BytesFor(run, "f", "drawn");
  long test = BytesFor(run, "t", "drawn");
  std::printf("%-48s %ld bytes\n", "bytes for a full redraw: page of text", page);
  std::printf("%-48s %ld bytes\n", "bytes for a full redraw: the test screen", test);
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

}  // namespace

// Each measurement starts a probe of its own, so one that fails does not stop the next. The exit
// status is 0 even then, because Fail only prints.
int main() {
  std::printf("terminal build on a pseudo-terminal, 80 x 25, TERM=xterm-256color, C.UTF-8\n");
  IdleCpu();
  Bytes();
  EscLatency();
  Pauses();
  Typing("slow", "slow typing over 70 characters (100 ms each)", 100);
  Typing("click", "key click over 70 characters (31 ms each)", 31);
  return 0;
}
