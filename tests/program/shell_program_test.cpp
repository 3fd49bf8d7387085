// The whole program from start-up: title screens and their waits, the menus,
// the information sections, the button bar with the help viewer, and the exits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_support.h"
#include "script/content_format.h"

namespace tess::testing {
namespace {

constexpr int kInputExhausted = 3;

// Keys that end the logo and the title screen's waits.
const std::string kSkipTitles = "key Esc\nkey Esc\n";

bool AnyScreenHas(const std::vector<PrintedScreen>& screens, const std::string& text) {
  for (const auto& s : screens) {
    for (const auto& row : s.Rows) {
      if (row.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

// What follows the highlight marker (character 16) on the screen: the
// highlighted menu item and whatever stands right of it.
std::string Highlighted(const PrintedScreen& s) {
  for (const auto& row : s.Rows) {
    auto at = row.find("►");
    if (at != std::string::npos) return row.substr(at + std::string("►").size());
  }
  return "";
}

::testing::AssertionResult HighlightIs(const PrintedScreen& s, const std::string& item) {
  std::string shown = Highlighted(s);
  if (shown.rfind(item, 0) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "highlighted: '" << shown << "', expected '" << item << "'";
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = BuildFixture("basic"); }
  std::filesystem::path dir_;
};

TEST_F(ProgramTest, TitleScreensWaitTenSecondsEachThenTheMainMenu) {
  RunResult r = RunHeadless(dir_, "snap\nwait 9700\nsnap\nwait 200\nsnap\n");
  EXPECT_EQ(r.Status, kInputExhausted) << r.Err;
  auto screens = Screens(r.Out);
  ASSERT_EQ(screens.size(), 4u) << r.Out;
  // The logo: the emblem's frame at column 5, row 4, white on red.
  EXPECT_EQ(screens[0].Row(4).substr(0, 4 * 3 + 3), "▓▓▓▓╔");
  EXPECT_EQ(screens[0].Attr(5, 4), 0x4F);
  // The logo's wait polls every 100 ms.
  EXPECT_EQ(screens[0].Header, "=== screen t=100 cursor=1,1 off ===");
  EXPECT_EQ(screens[1].Header, "=== screen t=9800 cursor=1,1 off ===");
  EXPECT_EQ(screens[1].Rows, screens[0].Rows);   // still the logo
  // At 10 s the title has slid in (white on blue) and waits again.
  EXPECT_EQ(screens[2].Attr(1, 1), 0x1F);
  EXPECT_NE(screens[2].Rows, screens[0].Rows);
  // Without keys the menu's first key wait comes after 9.9 s + 9.9 s.
  EXPECT_EQ(screens[3].Header.substr(0, 21), "=== screen t=19800 cu");
  EXPECT_NE(screens[3].Row(2).find("* * *  HALVORN  * * *"), std::string::npos);
  EXPECT_TRUE(HighlightIs(screens[3], "about Tessarin"));
}

TEST_F(ProgramTest, MouseNoticeOnlyWithoutAMouseDriver) {
  const std::string notice = "  TESSARIN offers full MOUSE support.";
  RunResult without = RunHeadless(dir_, "snap\n", {"--no-mouse"});
  auto screens = Screens(without.Out);
  ASSERT_FALSE(screens.empty()) << without.Out << without.Err;
  EXPECT_NE(screens[0].Row(10).find(notice), std::string::npos);
  EXPECT_NE(screens[0].Row(12).find("If you want to use a MOUSE, please load"), std::string::npos);
  EXPECT_NE(screens[0].Row(14).find("  the driver before running TESSARIN."), std::string::npos);
  EXPECT_EQ(screens[0].Attr(20, 10), 0x30);   // black on cyan

  RunResult with = RunHeadless(dir_, "snap\nkey Esc\nsnap\nkey Esc\nsnap\n");
  EXPECT_FALSE(AnyScreenHas(Screens(with.Out), "MOUSE support")) << with.Out;
}

TEST_F(ProgramTest, NoticeWaitsFiveSecondsBeforeTheLogo) {
  RunResult r = RunHeadless(dir_, "", {"--no-mouse"});
  auto screens = Screens(r.Out);
  ASSERT_EQ(screens.size(), 1u);
  // 4.9 s of notice, 9.9 s of logo, 9.9 s of title.
  EXPECT_EQ(screens[0].Header.substr(0, 21), "=== screen t=24700 cu");
}

TEST_F(ProgramTest, AKeyDuringATitleScreenIsNotSeenByTheMenu) {
  // "Q" would quit from the main menu; pressed during the logo and the title
  // it only ends their waits.
  RunResult r = RunHeadless(dir_, "key Q\nkey Q\n");
  EXPECT_EQ(r.Status, kInputExhausted) << r.Out;
  auto screens = Screens(r.Out);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].Header.substr(0, 19), "=== screen t=200 cu");
  EXPECT_TRUE(HighlightIs(screens[0], "about Tessarin"));
}

TEST_F(ProgramTest, QuitLeavesAClearedScreenWithTheCursorOn) {
  RunResult r = RunHeadless(dir_, kSkipTitles + "key q\n", {"--final"});
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  auto screens = Screens(r.Out);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].Header.find(" on ==="), std::string::npos) << screens[0].Header;
  EXPECT_NE(screens[0].Header.find("cursor=1,1"), std::string::npos) << screens[0].Header;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screens[0].Row(row), std::string(80, ' '));
}

TEST_F(ProgramTest, EscHighlightsTheWayBackWithoutLeaving) {
  RunResult r = RunHeadless(dir_, kSkipTitles + "key Esc\nsnap\nkey Enter\n");
  EXPECT_EQ(r.Status, 0) << r.Out;
  auto screens = Screens(r.Out);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(HighlightIs(screens[0], "Quit"));
}

// Every information entry of the menus plays its course section, and the
// menu comes back with the same item highlighted.
struct EntryCase {
  const char* Path;          // keys from the main menu to the entry
  int Section;
  const char* MenuItem;      // highlighted when the menu comes back
};

class InformationEntryTest : public ProgramTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(InformationEntryTest, PlaysItsSection) {
  const EntryCase& c = GetParam();
  RunResult r = RunHeadless(dir_, kSkipTitles + c.Path + "snap\nkey Enter\nsnap\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 2u) << r.Out << r.Err;
  std::string title = "Section " + std::to_string(c.Section);
  EXPECT_NE(screens[0].Row(2).find(title + " "), std::string::npos)
      << "expected " << title << ", row 2: " << screens[0].Row(2);
  EXPECT_TRUE(HighlightIs(screens[1], c.MenuItem));
}

const EntryCase kEntries[] = {
    {"key T\n", 1, "about Tessarin"},
    {"key I\nkey T\n", 3, "Teaching Method"},
    {"key I\nkey A\n", 4, "Artificial Intelligence"},
    {"key I\nkey I\nkey Enter\nkey O\n", 6, "Overview of Topics"},
    {"key I\nkey I\nkey Enter\nkey E\n", 7, "Electronic Tutor"},
    {"key I\nkey I\nkey Enter\nkey C\n", 8, "Choose a Topic"},
    {"key I\nkey I\nkey Enter\nkey T\n", 9, "Take a Post Test"},
    {"key I\nkey I\nkey Enter\nkey R\n", 10, "Restart a Topic"},
    {"key I\nkey I\nkey Enter\nkey S\n", 11, "Summary of Results"},
    {"key A\nkey O\nkey N\n", 12, "introduction to Numbers"},
    {"key A\nkey O\nkey F\n", 13, "introduction to Fractions"},
    {"key A\nkey O\nkey E\n", 16, "introduction to Equations"},
    {"key K\nkey K\n", 23, "KESTRALE - High School Algebra"},
    {"key K\nkey O\nkey N\n", 12, "introduction to Numbers"},
    {"key K\nkey O\nkey F\n", 13, "introduction to Fractions"},
    {"key K\nkey O\nkey E\n", 14, "Exponents and Roots"},
    {"key K\nkey O\nkey A\n", 15, "Algebraic Functions"},
    {"key K\nkey O\nkey I\n", 16, "Introduction to Equations"},
    {"key K\nkey O\nkey S\n", 17, "Simultaneous Equations"},
    {"key K\nkey O\nkey D\n", 18, "quaDratic Equations"},
    {"key K\nkey O\nkey G\n", 19, "Graphs"},
    {"key K\nkey O\nkey P\n", 20, "Polynomials"},
};
INSTANTIATE_TEST_SUITE_P(Menus, InformationEntryTest, ::testing::ValuesIn(kEntries));

TEST_F(ProgramTest, OptionInformationMenuOpensWithItsIntroduction) {
  RunResult r = RunHeadless(dir_, kSkipTitles + "key I\nkey I\nsnap\nkey Enter\nsnap\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 2u) << r.Out;
  EXPECT_NE(screens[0].Row(2).find("Section 5 "), std::string::npos);
  EXPECT_NE(screens[1].Row(2).find("CHOOSE A MENU OPTION FOR AN EXPLANATION"), std::string::npos);
  EXPECT_EQ(screens[1].Attr(40, 12) >> 4 & 7, 3);   // the menu, black on cyan over grey
}

TEST_F(ProgramTest, SampleTestEntryPlaysThePageBeforeTheTest) {
  RunResult r = RunHeadless(dir_, kSkipTitles + "key K\nkey S\nsnap\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 1u) << r.Out;
  EXPECT_NE(screens[0].Row(2).find("Section 22 "), std::string::npos);
}

TEST_F(ProgramTest, ButtonBarHelpAndContinue) {
  // Section 2 ends its first page with HELP, CONTINUE and QUIT.
  RunResult r = RunHeadless(dir_, kSkipTitles +
                                      "key I\nkey P\nsnap\n"          // the bar, CONTINUE red
                                      "key Left\nkey Enter\nsnap\n"   // HELP: the topic list
                                      "key Down\nkey Enter\nsnap\n"   // the second help page
                                      "key Esc\nsnap\n"               // back on the bar, HELP red
                                      "key Right\nkey Enter\nsnap\n");   // the page behind it
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 5u) << r.Out << r.Err;
  const auto& bar = screens[0];
  EXPECT_NE(bar.Row(25).find("   HELP   "), std::string::npos);
  EXPECT_EQ(bar.Row(25).substr(34, 10), " CONTINUE ");
  EXPECT_EQ(bar.Attr(35, 25), 0x4F);   // white on red
  EXPECT_EQ(bar.Attr(10, 25), 0x70);   // black on light grey
  EXPECT_TRUE(AnyScreenHas({screens[1]}, "Moving around"));
  EXPECT_TRUE(AnyScreenHas({screens[1]}, "Answering questions"));
  EXPECT_TRUE(AnyScreenHas({screens[2]}, "Press Enter to choose."));
  EXPECT_EQ(screens[3].Rows, bar.Rows);   // the screen under the help is back
  EXPECT_EQ(screens[3].Attr(10, 25), 0x4F);
  EXPECT_NE(screens[4].Row(10).find("After the bar."), std::string::npos);
}

TEST_F(ProgramTest, ButtonBarQuitEndsTheSection) {
  RunResult r = RunHeadless(dir_, kSkipTitles + "key I\nkey P\nkey Right\nkey Enter\nsnap\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 1u) << r.Out;
  EXPECT_FALSE(AnyScreenHas(screens, "After the bar."));
  EXPECT_TRUE(HighlightIs(screens[0], "Program Overview"));
}

TEST_F(ProgramTest, MissingProgressFileIsARuntimeError) {
  std::filesystem::remove(dir_ / "tessarin.dat");
  RunResult r = RunHeadless(dir_, kSkipTitles);
  EXPECT_EQ(r.Status, 2);
  ASSERT_FALSE(r.Out.empty());
  EXPECT_EQ(r.Out.substr(r.Out.rfind('\n', r.Out.size() - 2) + 1), "Runtime error 2\n");
}

TEST_F(ProgramTest, MissingHelpFileIsARuntimeError) {
  std::filesystem::remove(dir_ / "help.bin");
  RunResult r = RunHeadless(dir_, kSkipTitles + "key I\nkey P\nkey Left\nkey Enter\n");
  EXPECT_EQ(r.Status, 2) << r.Out;
  EXPECT_EQ(r.Out.substr(r.Out.rfind('\n', r.Out.size() - 2) + 1), "Runtime error 2\n");
}

TEST_F(ProgramTest, PlaySectionPrintsTheSectionAndEndsAtItsMarker) {
  RunResult r = RunHeadless(dir_, "snap\nkey Enter\n", {"--play-section", "1", "--final"});
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  auto screens = Screens(r.Out);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[0].Row(2).find("Section 1 "), std::string::npos);
  EXPECT_NE(screens[0].Row(4).find("This is section 1."), std::string::npos);
}

TEST_F(ProgramTest, PlaySectionErrors) {
  // A section without its end marker runs off the end of the file.
  {
    std::ofstream course(dir_ / "tessarin.bin", std::ios::binary | std::ios::trunc);
    // Section 0 at 5, no further sections, one line without "#X".
    course.write("\x05\0\0\0\0", 5);
    course << EncodeScriptLines({"hello"});
  }
  RunResult r = RunHeadless(dir_, "", {"--play-section", "0"});
  EXPECT_EQ(r.Status, 100) << r.Out;
  EXPECT_EQ(r.Out.substr(r.Out.rfind('\n', r.Out.size() - 2) + 1), "Runtime error 100\n");

  std::filesystem::remove(dir_ / "tessarin.bin");
  r = RunHeadless(dir_, "", {"--play-section", "1", "--data-dir", dir_.string(), "--progress",
                             (dir_ / "tessarin.dat").string()});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Out, "tessarin: cannot read " + (dir_ / "tessarin.bin").string() +
                       ": No such file or directory\nRuntime error 2\n");
}

}  // namespace
}  // namespace tess::testing
