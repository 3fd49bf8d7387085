// The tutor's own options on a real terminal: --no-mouse leaves the mouse off
// (no reports asked for, the notice for a missing mouse shown), --mono draws
// without colours, and without them the terminal's mouse and colours are used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_session.h"

namespace tess::pty {
namespace {

namespace fs = std::filesystem;

// The fixture course built into a folder of the test's own.
fs::path FixtureLessons() {
  fs::path dir = TempPath("tutor-options");
  fs::create_directories(dir);
  std::string build = std::string(TESSARIN_LESSONS_TOOL) + " build " + TESSARIN_FIXTURES +
                      "/basic " + dir.string() + " >/dev/null";
  EXPECT_EQ(std::system(build.c_str()), 0);
  return dir;
}

bool ScreenShows(const PtySession& s, const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    if (s.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool AnyColour(const PtySession& s) {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      ShownCell c = s.CellAt(row, col);
      if (!c.FgDefault || !c.BgDefault) return true;
    }
  }
  return false;
}

struct Shown {
  bool MouseReports = false;
  bool MouseNotice = false;
  bool Colour = false;
};

// Starts the tutor with the options and looks at its first screens.
Shown StartWith(const fs::path& lessons, std::vector<std::string> options) {
  std::vector<std::string> argv = {TESSARIN_TERMINAL, "--silent",
                                   "--data-dir",      lessons.string(),
                                   "--progress",      (lessons / "tessarin.dat").string()};
  argv.insert(argv.end(), options.begin(), options.end());
  PtySession s;
  Shown shown;
  EXPECT_TRUE(s.Start(argv, {}));
  // The notice (no mouse) or the logo (a mouse) is the first screen.
  EXPECT_TRUE(s.PumpUntil(
      [&] {
        return ScreenShows(s, "TESSARIN offers full MOUSE support.") ||
               ScreenShows(s, "A N   I N T E R A C T I V E");
      },
      10000));
  shown.MouseNotice = ScreenShows(s, "TESSARIN offers full MOUSE support.");
  shown.Colour = AnyColour(s);
  s.Signal(SIGTERM);
  s.Wait(5000);
  ModeLog modes = ReadModes(s.Output());
  shown.MouseReports = modes.EverSet.count(1006) > 0 || modes.EverSet.count(1003) > 0 ||
                       modes.EverSet.count(1000) > 0;
  return shown;
}

TEST(TutorOptions, NoMouseAndMonoOverrideWhatTheTerminalOffers) {
  fs::path lessons = FixtureLessons();
  struct Case {
    std::vector<std::string> Options;
    bool MouseReports, MouseNotice, Colour;
  };
  const Case cases[] = {
      {{}, true, false, true},
      {{"--no-mouse"}, false, true, true},
      {{"--mono"}, true, false, false},
  };
  for (const Case& c : cases) {
    std::string name = c.Options.empty() ? "no option" : c.Options[0];
    Shown shown = StartWith(lessons, c.Options);
    EXPECT_EQ(shown.MouseReports, c.MouseReports) << name;
    EXPECT_EQ(shown.MouseNotice, c.MouseNotice) << name;
    EXPECT_EQ(shown.Colour, c.Colour) << name;
  }
  fs::remove_all(lessons);
}

}  // namespace
}  // namespace tess::pty
