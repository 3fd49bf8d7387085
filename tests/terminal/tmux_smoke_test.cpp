// The terminal build inside tmux, a terminal multiplexer between it and the
// user's terminal: the screen, the keys (mouse bytes typed with send-keys -l)
// and the terminal given back. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "probe_run.h"
#include "probe_screens.h"

namespace tess::pty {
namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes one shell word of s. A single quote inside closes the quoted part, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Tmux {
 public:
  // The process id in the socket name gives each test process a tmux server of its own, so
  // kill-server in the destructor ends no other session.
  Tmux() : socket_("tess-test-" + std::to_string(getpid())) {}
  ~Tmux() { Run({"kill-server"}); }

  std::string Run(const std::vector<std::string>& args) const {
    std::string command = "LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f /dev/null";
    for (const auto& a : args) command += " " + Quote(a);
    command += " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
      pclose(p);
    }
    return out;
  }

 private:
  std::string socket_;
};

// Tests pred before looking at the clock, so a condition that already holds returns true at once,
// without a sleep.
bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(TmuxSmoke, ScreenKeysAndRestore) {
  if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  ReportFile report;
  std::string before = TempPath("stty-before"), after = TempPath("stty-after");
  std::string status = TempPath("status");
  // The steps run in order, so text in the second stty file means the exit status is already
  // written. The final sleep keeps the pane alive for the mode query at the end.
  std::string script = "stty -g > " + before + "; env TERM=tmux-256color LC_ALL=C.UTF-8 " +
                       TESS_TERMINAL_PROBE + " screen " + report.Path() + "; echo $? > " + status +
                       "; stty -g > " + after + "; exec sleep 60";
  Tmux tmux;
  tmux.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "t", script});
  ASSERT_TRUE(WaitFor([&] { return report.Has("ready mono=0 mouse=1"); }, 5s))
      << "the probe did not start in tmux";
  // The report comes straight from the probe, while its screen output still has to pass through
  // tmux.
  std::this_thread::sleep_for(100ms);

  // What tmux shows, with its colours, read back into an emulator.
  std::string captured = tmux.Run({"capture-pane", "-p", "-e", "-N", "-t", "t"});
  std::string bytes;
  for (size_t i = 0; i < captured.size(); ++i) {
    // A bare line feed would keep the column, so each one gets a carriage return before it. The
    // last one is dropped, as it would scroll the full 25-row screen up by a row.
    if (captured[i] == '\n' && i + 1 < captured.size()) bytes += '\r';
    if (captured[i] != '\n' || i + 1 < captured.size()) bytes += captured[i];
  }
  Emulator shown(25, 80);
  shown.Feed(bytes);
  int col = 0, row = 0, visible = 0;
  std::sscanf(
      tmux.Run({"display", "-p", "-t", "t", "#{cursor_x} #{cursor_y} #{cursor_flag}"}).c_str(),
      "%d %d %d", &col, &row, &visible);
  // The captured text carries no cursor state, so tmux is asked for it separately.
  shown.SetCursor(row, col, visible != 0);
  EXPECT_EQ(Differences(ModelOf(probe::DrawTestScreen), shown, {ColourDepth::Sixteen, 1}), "");

  for (const char* key : {"F1", "S-F1", "Down", "Escape"}) {
    tmux.Run({"send-keys", "-t", "t", key});
    // The gap after Escape keeps it from joining the mouse bytes, which begin with the same byte.
    std::this_thread::sleep_for(100ms);
  }
  tmux.Run({"send-keys", "-t", "t", "-l", "\x1b[<0;10;5M\x1b[<0;10;5m"});
  // Six lines are the ready line and five keys; the press and release together make one key, 133.
  ASSERT_TRUE(WaitFor([&] { return report.Lines().size() >= 6; }, 3s));
  std::vector<std::string> lines = report.Lines();
  std::vector<std::string> keys(lines.begin() + 1, lines.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"key 187", "key 212", "key 208", "key 27", "key 133"}));

  tmux.Run({"send-keys", "-t", "t", "q"});
  // The shell creates this file empty before stty writes to it, so wait for content, not for
  // existence.
  ASSERT_TRUE(WaitFor([&] { return !ReadAll(after).empty(); }, 5s));
  EXPECT_EQ(ReadAll(status), "0\n");
  EXPECT_EQ(ReadAll(after), ReadAll(before));
  EXPECT_EQ(
      tmux.Run({"display", "-p", "-t", "t",
                "alt=#{alternate_on} cursor=#{cursor_flag} keypad=#{keypad_flag} "
                "cursorkeys=#{keypad_cursor_flag} mouse=#{mouse_any_flag}"
                "#{mouse_button_flag}#{mouse_standard_flag}#{mouse_all_flag}#{mouse_sgr_flag}"}),
      "alt=0 cursor=1 keypad=0 cursorkeys=0 mouse=00000\n");
  for (const auto& path : {before, after, status}) std::remove(path.c_str());
}

// The pane's text, row by row.
std::string PaneText(const Tmux& tmux) { return tmux.Run({"capture-pane", "-p", "-t", "t"}); }

// The tutor on a Pre-Test question in tmux with its mouse on: the pointer
// over an answer highlights it, and a click on C (the right one) marks C, as
// the saved Pre-Test score shows.
TEST(TmuxPointing, AClickOnAnswerCMarksC) {
  if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  std::string dir = TempPath("pointing-lessons");
  std::string build = std::string(TESSARIN_LESSONS_TOOL) + " build " + TESSARIN_FIXTURES +
                      "/pointing " + dir + " > /dev/null";
  ASSERT_EQ(std::system(("rm -rf " + dir + " && " + build).c_str()), 0);
  std::string status = TempPath("status");
  std::string script = "cd " + dir + " && env TERM=tmux-256color LC_ALL=C.UTF-8 " +
                       TESSARIN_TERMINAL + "; echo $? > " + status + "; exec sleep 60";
  Tmux tmux;
  tmux.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "t", script});
  tmux.Run({"set", "-g", "mouse", "on"});
  auto shows = [&](const std::string& text) {
    return WaitFor([&] { return PaneText(tmux).find(text) != std::string::npos; }, 5s);
  };
  ASSERT_TRUE(shows("Version")) << PaneText(tmux);
  // The title screens, the Algebra Tutorial's Electronic Tutor, its rules and
  // its message.
  for (const char* key : {"Escape", "Escape", "A", "E", "Escape", "Escape"}) {
    std::this_thread::sleep_for(150ms);
    tmux.Run({"send-keys", "-t", "t", key});
  }
  ASSERT_TRUE(shows("Which is right?")) << PaneText(tmux);
  std::this_thread::sleep_for(100ms);

  // One row of the pane with its colours.
  auto row = [&](int n) {
    std::string at = std::to_string(n - 1);
    return tmux.Run({"capture-pane", "-p", "-e", "-t", "t", "-S", at, "-E", at});
  };
  const std::string bNormal = row(18);
  // SGR reports, cells from 1: a move with no button over B's text, then over
  // C's, then a left press and release on C.
  tmux.Run({"send-keys", "-t", "t", "-l", "\x1b[<35;9;18M"});
  EXPECT_TRUE(WaitFor([&] { return row(18) != bNormal; }, 2s)) << "B is not highlighted";
  const std::string cNormal = row(20);
  tmux.Run({"send-keys", "-t", "t", "-l", "\x1b[<35;9;20M"});
  EXPECT_TRUE(WaitFor([&] { return row(20) != cNormal; }, 2s)) << "C is not highlighted";
  EXPECT_EQ(row(18), bNormal);  // and B is not any more
  tmux.Run({"send-keys", "-t", "t", "-l", "\x1b[<0;9;20M\x1b[<0;9;20m"});
  ASSERT_TRUE(shows("TEST  RESULTS")) << PaneText(tmux);

  // The score is saved with the results.
  std::string dat = dir + "/tessarin.dat";
  auto preTestScore = [&] {
    std::ifstream in(dat, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    constexpr size_t kPreTestScoreAt = 36;  // after the name's length and 35 characters
    return bytes.size() > kPreTestScoreAt ? static_cast<unsigned char>(bytes[kPreTestScoreAt]) : -1;
  };
  EXPECT_TRUE(WaitFor([&] { return preTestScore() == 1; }, 3s)) << "score " << preTestScore();
  std::remove(status.c_str());
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
}  // namespace tess::pty
