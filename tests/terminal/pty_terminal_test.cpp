// The terminal build on a pseudo-terminal, a terminal emulator (libvterm)
// showing what it writes: the screen must be the headless model's, keys must
// arrive as the program's key codes, and the terminal must be given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "probe_run.h"
#include "probe_screens.h"

namespace tess::pty {
namespace {

using namespace std::chrono_literals;

Model TestScreen() { return ModelOf(probe::DrawTestScreen); }

struct TerminalKind {
  const char* Name;
  std::vector<std::string> Env;
  Palette Shows;
  const char* MonoReport;
};

class ScreenOnTerminal : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(ScreenOnTerminal, ShowsTheHeadlessModel) {
  const TerminalKind& kind = GetParam();
  PtySession::Options options;
  options.Env = kind.Env;
  ProbeRun run("screen", options);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  EXPECT_EQ(run.LastReport("ready"), std::string("ready mono=") + kind.MonoReport + " mouse=1");
  EXPECT_EQ(Differences(TestScreen(), run.Pty.Screen(), kind.Shows), "");
  EXPECT_TRUE(run.Pty.AltScreen());
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScreenOnTerminal,
                         ::testing::Values(TerminalKind{"SixteenColours",
                                                        {"TERM=xterm-256color", "LC_ALL=C.UTF-8"},
                                                        {ColourDepth::Sixteen, 1},
                                                        "0"},
                                           // xterm: 8 colours in 64 pairs, the bright ones bold.
                                           TerminalKind{"EightColours",
                                                        {"TERM=xterm", "LC_ALL=C.UTF-8"},
                                                        {ColourDepth::Eight, 0},
                                                        "0"},
                                           TerminalKind{"NoColorAsked",
                                                        {"TERM=xterm-256color", "LC_ALL=C.UTF-8",
                                                         "NO_COLOR=1"},
                                                        {ColourDepth::Mono, 1},
                                                        "1"}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(TerminalScreen, WithoutUtf8ShowsAsciiStandIns) {
  PtySession::Options options;
  options.Env = {"TERM=xterm-256color", "LC_ALL=C"};
  ProbeRun run("screen", options);
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  // Row 10 holds characters 0-31, row 15 the box characters 160-191.
  std::string row10 = run.Pty.RowText(9).substr(0, 32);
  std::string row15 = run.Pty.RowText(14).substr(0, 32);
  for (char c : row10 + row15) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
  EXPECT_EQ(run.Pty.RowText(10).substr(0, 32), " !\"#$%&'()*+,-./0123456789:;<=>?");
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

// Sends bytes and returns the key code the probe's GetKey reported for them.
int KeyFor(ProbeRun& run, const std::string& bytes) {
  size_t before = run.ReportCount("key ");
  run.Pty.Send(bytes);
  bool got = run.Pty.PumpUntil([&] { return run.ReportCount("key ") > before; }, 3000);
  if (!got) return -1;
  return std::stoi(run.LastReport("key ").substr(4));
}

TEST(TerminalKeys, ArriveAsKeyCodes) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  EXPECT_EQ(KeyFor(run, "\x1bOP"), 187);                      // F1
  EXPECT_EQ(KeyFor(run, "\x1b[1;2P"), 212);                   // Shift-F1
  EXPECT_EQ(KeyFor(run, "\x1bOB"), 208);                      // Down
  EXPECT_EQ(KeyFor(run, "\x1b"), 27);                         // Esc
  EXPECT_EQ(KeyFor(run, "\x1b[<0;10;5M\x1b[<0;10;5m"), 133);  // a left click
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

TEST(TerminalKeys, EveryKindOfKeyAndMouseAction) {
  struct Row {
    const char* Name;
    std::string Bytes;
    int Code;
  };
  const Row rows[] = {
      {"Ctrl-F1", "\x1b[1;5P", 222},
      {"Alt-F1", "\x1b[1;3P", 232},
      {"F10", "\x1b[21~", 196},
      {"Shift-F10", "\x1b[21;2~", 221},
      {"Ctrl-F10", "\x1b[21;5~", 231},
      {"Alt-F10", "\x1b[21;3~", 241},
      {"Up", "\x1bOA", 200},
      {"Left (normal mode)", "\x1b[D", 203},
      {"Right", "\x1bOC", 205},
      {"Home", "\x1bOH", 199},
      {"End", "\x1b[F", 207},
      {"PgUp", "\x1b[5~", 201},
      {"PgDn", "\x1b[6~", 209},
      {"Ins", "\x1b[2~", 210},
      {"Del", "\x1b[3~", 211},
      {"Shift-Tab", "\x1b[Z", 143},
      {"Alt-X", "\x1bx", 128 + 45},
      {"Enter", "\r", 13},
      {"Backspace", "\x7f", 8},
      {"Tab", "\t", 9},
      {"e acute in UTF-8", "\xc3\xa9", 130},
      {"a box line in UTF-8", "\xe2\x94\x80", 196},
      {"right click", "\x1b[<2;30;10M\x1b[<2;30;10m", 132},
  };
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  for (const Row& r : rows) EXPECT_EQ(KeyFor(run, r.Bytes), r.Code) << r.Name;

  // A sequence split in two writes still makes one key.
  size_t before = run.ReportCount("key ");
  run.Pty.Send("\x1b[1;");
  run.Pty.Pump(10);
  EXPECT_EQ(KeyFor(run, "2P"), 212);
  EXPECT_EQ(run.ReportCount("key "), before + 1);

  // The terminal knows where the pointer is: its moves point at what a
  // selector shows and are no keys of their own, however far they go.
  size_t keysBefore = run.ReportCount("key ");
  run.Pty.Send("\x1b[<35;5;5M\x1b[<35;5;8M\x1b[<35;1;8M\x1b[<35;70;20M");
  run.Pty.Pump(200);
  EXPECT_EQ(run.ReportCount("key "), keysBefore);

  // Esc comes within a few tens of milliseconds.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(KeyFor(run, "\x1b"), 27);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 150ms);
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

// The report lines that the probe writes after bytes are sent, once count of
// them have come and nothing more follows.
std::vector<std::string> ReportsAfter(ProbeRun& run, const std::string& bytes, size_t count) {
  size_t before = run.ReportLines().size();
  run.Pty.Send(bytes);
  run.Pty.PumpUntil([&] { return run.ReportLines().size() >= before + count; }, 3000);
  run.Pty.Pump(50);
  std::vector<std::string> lines = run.ReportLines();
  return std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end());
}

std::string X10(int code, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(33 + col) +
         static_cast<char>(33 + row);
}

TEST(TerminalPointer, QueuesTheRealPointersCellAndButtonsInOrder) {
  struct Row {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Events;
  };
  const Row rows[] = {
      {"motion", "\x1b[<35;5;5M", {"move 4 4"}},
      {"a left click", "\x1b[<0;10;5M\x1b[<0;10;5m", {"press 1 9 4", "release 1 9 4"}},
      {"a right click", "\x1b[<2;80;25M\x1b[<2;80;25m", {"press 2 79 24", "release 2 79 24"}},
      {"a drag with the left button",
       "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<0;3;1m",
       {"press 1 0 0", "move 1 0", "release 1 2 0"}},
      {"beyond the screen: the nearest cell", "\x1b[<35;120;40M", {"move 79 24"}},
      {"the wheel: only where the pointer is", "\x1b[<64;7;3M", {"move 6 2"}},
      {"a run of moves: the last", "\x1b[<35;1;2M\x1b[<35;1;3M\x1b[<35;1;4M", {"move 0 3"}},
      {"a move between clicks stays between them",
       "\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<35;4;4M\x1b[<2;4;4M\x1b[<2;4;4m",
       {"press 1 0 0", "release 1 0 0", "move 3 3", "press 2 3 3", "release 2 3 3"}},
      // The X10 form: a release names no button, so every button down comes up.
      {"X10 click", X10(0, 20, 10) + X10(3, 20, 10), {"press 1 20 10", "release 1 20 10"}},
      {"X10 both buttons, one release",
       X10(0, 2, 2) + X10(2, 2, 2) + X10(3, 2, 2),
       {"press 1 2 2", "press 2 2 2", "release 1 2 2", "release 2 2 2"}},
      {"a release of a button not down", "\x1b[<0;6;6m", {}},
  };
  ProbeRun run("pointer");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  EXPECT_EQ(run.LastReport("ready"), "ready absolute=1");
  for (const Row& r : rows) {
    EXPECT_EQ(ReportsAfter(run, r.Bytes, r.Events.size()), r.Events) << r.Name;
  }
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

TEST(TerminalPointer, ThePolledMouseStillCountsTheSameClicks) {
  ProbeRun run("pointer");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  ReportsAfter(run, "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;10;5M", 5);
  // The left button was down since the last poll, the right one still is.
  EXPECT_EQ(ReportsAfter(run, "m", 1), std::vector<std::string>{"mouse buttons=3 presses=2,1"});
  // Taken: nothing pending any more, the right button still down.
  EXPECT_EQ(ReportsAfter(run, "m", 1), std::vector<std::string>{"mouse buttons=2 presses=0,0"});
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

TEST(TerminalPointer, ResettingTheMouseForgetsPressesNotWhereThePointerIs) {
  ProbeRun run("pointer");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  EXPECT_EQ(ReportsAfter(run, "\x1b[<35;9;9M\x1b[<0;3;3M\x1b[<2;3;3mr", 2),
            (std::vector<std::string>{"reset", "move 8 8"}));
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

void ExpectGivenBack(ProbeRun& run) {
  EXPECT_EQ(run.Pty.SttyG(), run.SttyBefore);
  EXPECT_EQ(ModesLeftOn(run.Pty.Output()), "");
  EXPECT_FALSE(run.Pty.AltScreen());
  EXPECT_TRUE(run.Pty.CursorVisible());
}

TEST(TerminalRestore, AfterQuit) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  ASSERT_NE(run.Pty.SttyG(), run.SttyBefore);  // it did take the terminal
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
  ExpectGivenBack(run);
  EXPECT_EQ(run.Stderr(), "");
}

TEST(TerminalRestore, AfterQuitWithTheCursorHidden) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  run.Pty.Send("h");
  ASSERT_TRUE(run.WaitReport("hidden"));
  ASSERT_FALSE(run.Pty.CursorVisible());
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
  ExpectGivenBack(run);
}

TEST(TerminalRestore, AfterARunTimeError) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  run.Pty.Send("e");
  EXPECT_EQ(run.Pty.Wait(5000), 2);
  ExpectGivenBack(run);
  EXPECT_EQ(run.Stderr(), "Runtime error 2\n");
}

class TerminalRestoreOnSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminalRestoreOnSignal, ExitsWith128PlusTheSignal) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  run.Pty.Signal(GetParam());
  int status = run.Pty.Wait(5000);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer takes the crash after the terminal is given back; it exits
  // in its own way.
  if (GetParam() == SIGSEGV) {
    EXPECT_GT(status, 0);
  } else {
    EXPECT_EQ(status, 128 + GetParam());
  }
#else
  EXPECT_EQ(status, 128 + GetParam());
#endif
  ExpectGivenBack(run);
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program with 128 + the signal;
// a crash (SIGSEGV, SIGABRT) gives the terminal back and still dies of it.
INSTANTIATE_TEST_SUITE_P(Signals, TerminalRestoreOnSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT),
                         [](const auto& param) { return std::string(sigabbrev_np(param.param)); });

TEST(TerminalRestore, CtrlCIsSigint) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  run.Pty.Send("\x03");
  EXPECT_EQ(run.Pty.Wait(5000), 128 + SIGINT);
  ExpectGivenBack(run);
}

TEST(TerminalRestore, StopAndContinueGiveBackAndRetake) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  const Palette palette{ColourDepth::Sixteen, 1};
  Model model = TestScreen();
  auto shown = [&] { return Differences(model, run.Pty.Screen(), palette).empty(); };
  size_t mark = run.Pty.BytesSoFar();
  // No job control here (the probe leads its own session), so SIGTSTP
  // does not really stop it: it gives the terminal back and takes it again.
  run.Pty.Signal(SIGTSTP);
  run.Pty.ForgetScreen();
  EXPECT_TRUE(run.Pty.PumpUntil(shown, 3000));
  EXPECT_EQ(Differences(model, run.Pty.Screen(), palette), "");
  std::string during = run.Pty.Output().substr(mark);
  EXPECT_NE(during.find("\x1b[?1049l"), std::string::npos) << "main screen not restored";
  EXPECT_LT(during.find("\x1b[?1049l"), during.rfind("\x1b[?1049h")) << "not retaken";

  // A stop that was not ours, the screen lost meanwhile, then SIGCONT.
  run.Pty.Signal(SIGSTOP);
  run.Pty.Pump(50);
  run.Pty.ForgetScreen();
  run.Pty.Signal(SIGCONT);
  EXPECT_TRUE(run.Pty.PumpUntil(shown, 3000));
  EXPECT_EQ(Differences(model, run.Pty.Screen(), palette), "");
  EXPECT_EQ(KeyFor(run, "\x1bOP"), 187);  // keys still come as before
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
  ExpectGivenBack(run);
}

TEST(TerminalRunProgram, HandsTheTerminalOverAndTakesItBack) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  std::string sttyFile = run.ReportPath() + ".stty";
  size_t mark = run.Pty.BytesSoFar();
  run.Pty.Send("r");
  ASSERT_TRUE(run.WaitReport("ran"));
  std::ifstream in(sttyFile);
  std::string seen;
  std::getline(in, seen);
  std::remove(sttyFile.c_str());
  EXPECT_EQ(seen, run.SttyBefore);  // the program found the terminal as we did
  std::string during = run.Pty.Output().substr(mark);
  EXPECT_LT(during.find("\x1b[?1049l"), during.find("\x1b[?1049h"));
  EXPECT_EQ(Differences(TestScreen(), run.Pty.Screen(), {ColourDepth::Sixteen, 1}), "");
  EXPECT_EQ(KeyFor(run, "\x1b[<0;10;5M\x1b[<0;10;5m"), 133);  // the mouse is on again

  // A program that cannot be started changes nothing, on the screen or off it.
  mark = run.Pty.BytesSoFar();
  run.Pty.Send("R");
  ASSERT_TRUE(run.WaitReport("ran"));
  EXPECT_EQ(run.ReportCount("ran"), 2u);
  EXPECT_EQ(run.Pty.BytesSoFar(), mark);
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
  ExpectGivenBack(run);
}

// A guard against polling: the benchmark has the figure, this only catches
// a wait that spins.
TEST(TerminalWait, WaitsForAKeyWithoutSpinning) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  auto cpu = [&] {
    std::ifstream in("/proc/" + std::to_string(run.Pty.Pid()) + "/schedstat");
    int64_t ns = 0;
    in >> ns;
    return ns;
  };
  int64_t before = cpu();
  run.Pty.Pump(1000);
  EXPECT_LT(cpu() - before, 100'000'000) << "more than 10 % of a core while waiting";
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
}

long VoluntarySwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

// Sends bytes and waits for the next "waited" report; the milliseconds from
// sending to the report, or -1 when the wait did not end.
double MsToEndOfWait(ProbeRun& run, const std::string& bytes) {
  size_t before = run.ReportCount("waited ");
  auto start = std::chrono::steady_clock::now();
  run.Pty.Send(bytes);
  if (!run.Pty.PumpUntil([&] { return run.ReportCount("waited ") > before; }, 3000)) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The timed wait sleeps until input comes; generous bounds that still catch
// a wait that polls in steps (a step is 100 ms).
TEST(TerminalWait, ATimedWaitSleepsAndEndsAtOnceAtAKeyOrANewPress) {
  ProbeRun run("timedwait");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  long before = VoluntarySwitches(run.Pty.Pid());
  run.Pty.Pump(1000);
  EXPECT_LE(VoluntarySwitches(run.Pty.Pid()) - before, 2) << "woke while nothing happened";
  double key = MsToEndOfWait(run, "x");
  EXPECT_GE(key, 0);
  EXPECT_LT(key, 60);
  // Motion alone goes on waiting.
  run.Pty.Send("\x1b[<35;5;5M\x1b[<35;6;5M");
  run.Pty.Pump(300);
  EXPECT_EQ(run.ReportCount("waited "), 1u);
  double press = MsToEndOfWait(run, "\x1b[<0;6;5M");
  EXPECT_GE(press, 0);
  EXPECT_LT(press, 60);
  // The button is still down: the next wait goes on until a new press.
  run.Pty.Pump(300);
  EXPECT_EQ(run.ReportCount("waited "), 2u);
  double next = MsToEndOfWait(run, "\x1b[<0;6;5m\x1b[<0;6;5M\x1b[<0;6;5m");
  EXPECT_GE(next, 0);
  EXPECT_LT(next, 60);
  EXPECT_GE(MsToEndOfWait(run, "\x1bOP"), 0);  // an extended key too
  EXPECT_EQ(run.Pty.Wait(5000), 0);
  for (const std::string& line : run.ReportLines()) {
    if (line.rfind("waited ", 0) == 0) {
      EXPECT_LT(std::stol(line.substr(7)), 19900) << line;
    }
  }
}

TEST(TerminalResize, RedrawsWithoutClearingAndWaitsWhenTooSmall) {
  ProbeRun run("screen");
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  Model model = TestScreen();
  const Palette palette{ColourDepth::Sixteen, 1};
  auto shown = [&] { return Differences(model, run.Pty.Screen(), palette).empty(); };

  size_t mark = run.Pty.BytesSoFar();
  run.Pty.Resize(30, 100);
  run.Pty.ForgetScreen();  // as a terminal that reflows its lines on resizing
  EXPECT_TRUE(run.Pty.PumpUntil(shown, 3000));
  EXPECT_EQ(Differences(model, run.Pty.Screen(), palette), "");
  EXPECT_EQ(run.Pty.RowText(27), std::string(100, ' '));
  EXPECT_EQ(run.Pty.RowText(3).substr(80), std::string(20, ' '));
  EXPECT_FALSE(ReadModes(run.Pty.Output().substr(mark)).ClearedScreen) << "cleared: flickers";

  // The notice wraps at spaces to the window, the last column left free.
  auto padded = [](std::string s, size_t width) { return s + std::string(width - s.size(), ' '); };
  const std::string first = "Please enlarge this window to at least 80 x 25 characters (it is 70 x";
  run.Pty.Resize(20, 70);
  EXPECT_TRUE(run.Pty.PumpUntil([&] { return run.Pty.RowText(0) == padded(first, 70); }, 3000))
      << run.Pty.RowText(0);
  const std::string howTo = "Drag the window's corner, or in tmux turn the status line off.";
  EXPECT_EQ(run.Pty.RowText(1), padded("20).", 70));
  EXPECT_EQ(run.Pty.RowText(2), padded(howTo, 70));
  EXPECT_EQ(run.Pty.RowText(3), std::string(70, ' '));
  run.Pty.Resize(10, 40);
  const std::vector<std::string> narrow = {
      "Please enlarge this window to at least", "80 x 25 characters (it is 40 x 10).",
      "Drag the window's corner, or in tmux", "turn the status line off."};
  EXPECT_TRUE(run.Pty.PumpUntil([&] { return run.Pty.RowText(3) == padded(narrow[3], 40); }, 3000))
      << run.Pty.RowText(3);
  for (size_t row = 0; row < narrow.size(); ++row)
    EXPECT_EQ(run.Pty.RowText(static_cast<int>(row)), padded(narrow[row], 40));
  // Keys typed meanwhile wait until the window is large enough again.
  run.Pty.Send("\x1bOP");
  run.Pty.Pump(200);
  EXPECT_EQ(run.LastReport("key "), "");

  run.Pty.Resize(25, 80);
  EXPECT_TRUE(run.Pty.PumpUntil(shown, 3000));
  EXPECT_EQ(Differences(model, run.Pty.Screen(), palette), "");
  EXPECT_TRUE(run.WaitReport("key 187"));
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);
  ExpectGivenBack(run);
}

size_t Count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

// A window smaller than 80 x 25 asks the terminal, once, to be 80 x 25; the
// notice stays for terminals that do not do it.
TEST(TerminalResize, ASmallWindowAsksOnceToBeEightyByTwentyFive) {
  const std::string ask = "\x1b[8;25;80t";
  PtySession::Options small;
  small.Rows = 24;
  ProbeRun run("screen", small);
  auto notice = [&] { return run.Pty.RowText(0).rfind("Please enlarge this window", 0) == 0; };
  ASSERT_TRUE(run.Pty.PumpUntil(notice, 3000)) << run.Pty.RowText(0) << run.Stderr();
  EXPECT_EQ(Count(run.Pty.Output(), ask), 1u);
  run.Pty.Resize(25, 80);
  ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
  run.Pty.Resize(20, 70);  // made smaller again by the user: not asked again
  run.Pty.Pump(200);
  EXPECT_EQ(Count(run.Pty.Output(), ask), 1u);
  run.Pty.Resize(25, 80);
  run.Pty.Pump(100);
  run.Pty.Send("q");
  EXPECT_EQ(run.Pty.Wait(5000), 0);

  ProbeRun large("screen");  // a window large enough is never asked
  ASSERT_TRUE(large.WaitReport("ready")) << large.Stderr();
  large.Pty.Send("q");
  EXPECT_EQ(large.Pty.Wait(5000), 0);
  EXPECT_EQ(Count(large.Pty.Output(), ask), 0u);
}

// Without an alternate screen the last screen would stay behind the shell's
// prompt: quitting, and a fatal signal, leave the terminal cleared.
struct PlainTerminal {
  const char* Term;
  Palette Shows;
};

class WithoutAlternateScreen : public ::testing::TestWithParam<PlainTerminal> {};

TEST_P(WithoutAlternateScreen, QuitAndSignalsLeaveACleanScreen) {
  for (bool bySignal : {false, true}) {
    PtySession::Options options;
    options.Env = {std::string("TERM=") + GetParam().Term, "LC_ALL=C.UTF-8"};
    ProbeRun run("screen", options);
    ASSERT_TRUE(run.WaitReport("ready")) << run.Stderr();
    ASSERT_FALSE(run.Pty.AltScreen());
    ASSERT_EQ(Differences(TestScreen(), run.Pty.Screen(), GetParam().Shows), "");
    if (bySignal) {
      run.Pty.Signal(SIGTERM);
      EXPECT_EQ(run.Pty.Wait(5000), 128 + SIGTERM);
    } else {
      run.Pty.Send("q");
      EXPECT_EQ(run.Pty.Wait(5000), 0);
    }
    run.Pty.Pump(50);
    for (int row = 0; row < 25; ++row) {
      EXPECT_EQ(run.Pty.RowText(row), std::string(80, ' '))
          << GetParam().Term << " row " << row << (bySignal ? " (signal)" : "");
    }
    EXPECT_EQ(run.Pty.SttyG(), run.SttyBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, WithoutAlternateScreen,
                         ::testing::Values(PlainTerminal{"linux", {ColourDepth::Eight, 0}},
                                           PlainTerminal{"vt100", {ColourDepth::Mono, 1}}),
                         [](const auto& param) { return std::string(param.param.Term); });

TEST(TerminalStart, NotOnATerminalSaysSoAndFails) {
  std::string err = TempPath("stderr");
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errFd, 2);
    execl(TESS_TERMINAL_PROBE, TESS_TERMINAL_PROBE, "screen", "/dev/null", nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  FILE* f = std::fopen(err.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[256] = {};
  std::fgets(line, sizeof line, f);
  std::fclose(f);
  std::remove(err.c_str());
  EXPECT_STREQ(line, "terminal_probe: standard input and output must be a terminal\n");
}

TEST(TerminalStart, UnknownTerminalTypeSaysSoAndFails) {
  PtySession::Options options;
  options.Env = {"TERM=no-such-terminal", "LC_ALL=C.UTF-8"};
  ProbeRun run("screen", options);
  EXPECT_EQ(run.Pty.Wait(5000), 1);
  EXPECT_EQ(run.Stderr(), "terminal_probe: cannot use the terminal type 'no-such-terminal'\n");
  EXPECT_EQ(run.Pty.SttyG(), run.SttyBefore);
}

}  // namespace
}  // namespace tess::pty
