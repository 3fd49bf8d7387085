// The whole program with a pointer that knows its cell, as a terminal's is:
// in every kind of selector the item under the pointer is highlighted, a click
// chooses the item clicked, and a click elsewhere is the left button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "records/topic_record.h"
#include "run_support.h"

namespace tess::testing {
namespace {

constexpr int kHighlight = 0x4F;  // white on red

struct Cell1 {
  int Col = 0;
  int Row = 0;
};

// Where a text stands on a printed screen, in cells from 1 (rows are UTF-8).
Cell1 Find(const PrintedScreen& s, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    const std::string& line = s.Row(row);
    size_t at = line.find(text);
    if (at == std::string::npos) continue;
    int col = 1;
    for (size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
    }
    return {col, row};
  }
  ADD_FAILURE() << "not on the screen: " << text;
  return {};
}

std::string At(Cell1 c, int dcol = 0) {
  return std::to_string(c.Col + dcol) + " " + std::to_string(c.Row);
}

bool Shows(const PrintedScreen& s, const std::string& text) {
  for (const auto& row : s.Rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// The tones of a --tones run at one frequency.
int TonesAt(const std::string& out, int hz) {
  std::istringstream in(out);
  std::string word;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    int64_t t = 0;
    int f = 0;
    if (l >> word >> t >> f && word == "tone" && f == hz) ++n;
  }
  return n;
}

class PointingTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = BuildFixture("pointing"); }
  RunResult PlaySection(int n, const std::string& keys, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--play-section", std::to_string(n), "--final"};
    args.insert(args.end(), more.begin(), more.end());
    return RunHeadless(dir_, keys, args);
  }
  std::filesystem::path dir_;
};

// Section 1: a test question with A. Three, B. Four, C. Five on rows 16, 18
// and 20. The run ends (status 0) only when an answer is chosen; the chosen
// answer keeps the highlight.
TEST_F(PointingTest, TestQuestionAnswersAreTargets) {
  struct Row {
    const char* What;
    const char* Keys;
    int Status;
    int HighlightedRow;
  };
  const Row rows[] = {
      {"over B's text: B is highlighted", "mouse at 9 18\n", 3, 18},
      {"over B's label", "mouse at 3 18\n", 3, 18},
      {"the last letter of B's text", "mouse at 11 18\n", 3, 18},
      {"past B's text, within the widest answer: B", "mouse at 12 18\n", 3, 18},
      {"past the widest answer: nothing moves", "mouse at 13 18\n", 3, 16},
      {"between the answers: nothing moves", "mouse at 8 17\n", 3, 16},
      {"a click on C chooses C", "click 8 20\n", 0, 20},
      {"a hover, then a click on A chooses A", "mouse at 8 20\nclick 4 16\n", 0, 16},
      {"a click beside the answers chooses nothing", "mouse at 8 18\nclick 60 5\n", 3, 18},
      {"a click just beside C chooses nothing", "click 14 20\n", 3, 16},
      {"a right click chooses nothing", "mouse at 8 18\nmouse right\n", 3, 18},
  };
  for (const Row& r : rows) {
    RunResult run = PlaySection(1, r.Keys);
    auto screens = Screens(run.Out);
    ASSERT_FALSE(screens.empty()) << r.What << run.Err;
    const PrintedScreen& last = screens.back();
    EXPECT_EQ(run.Status, r.Status) << r.What;
    for (int row : {16, 18, 20}) {
      EXPECT_EQ(last.Attr(3, row) == kHighlight, row == r.HighlightedRow)
          << r.What << " row " << row;
    }
  }
}

// Section 3: a guided question (mode 1, B right) with HINT on row 23 and
// END TEST on row 24.
TEST_F(PointingTest, GuidedQuestionAnswersAndButtonsAreTargets) {
  RunResult hover = PlaySection(3, "mouse at 6 23\nsnap\nmouse at 12 24\nsnap\n");
  auto screens = Screens(hover.Out);
  ASSERT_GE(screens.size(), 2u) << hover.Err;
  EXPECT_EQ(screens[0].Attr(3, 23), kHighlight);  // HINT
  EXPECT_EQ(screens[0].Attr(3, 16), 0x70);
  EXPECT_EQ(screens[1].Attr(3, 24), kHighlight);  // END TEST
  EXPECT_EQ(screens[1].Attr(3, 23), 0x70);

  // A click on the wrong answer buzzes and waits on; one on the right ends it.
  RunResult answered = PlaySection(3, "click 8 16\nclick 8 18\n", {"--tones"});
  EXPECT_EQ(answered.Status, 0) << answered.Out;
  EXPECT_EQ(TonesAt(answered.Out, 200), 40);  // one buzz
  EXPECT_EQ(TonesAt(answered.Out, 800), 1);   // one beep

  RunResult ended = PlaySection(3, "click 5 24\n", {"--tones"});
  EXPECT_EQ(ended.Status, 0);
  EXPECT_EQ(TonesAt(ended.Out, 200) + TonesAt(ended.Out, 800), 0);
}

// Section 4: two pairs to match, left texts at column 9, right at 44.
TEST_F(PointingTest, MatchingItemsInBothColumnsAreTargets) {
  RunResult shown = PlaySection(4, "snap\nmouse at 12 12\nsnap\n");
  auto screens = Screens(shown.Out);
  ASSERT_GE(screens.size(), 2u) << shown.Err;
  Cell1 four = Find(screens[0], "four");
  Cell1 nine = Find(screens[0], "nine");
  EXPECT_EQ(screens[1].Attr(5, 12), kHighlight);  // B's text under the pointer: B
  EXPECT_NE(screens[1].Attr(5, 10), kHighlight);

  // Each question clicked, then the wrong answer once, then the right one.
  // The right answer blinks for a second (a wait a click would cut short).
  RunResult run =
      PlaySection(4,
                  "click 10 10\nclick " + At(nine, 1) + "\nclick " + At(four, 2) +
                      "\nwait 1500\nclick 20 12\nclick " + At(four) + "\nclick " + At(nine) + "\n",
                  {"--tones"});
  EXPECT_EQ(run.Status, 0) << run.Out;
  EXPECT_EQ(TonesAt(run.Out, 200), 80);  // two buzzes
  EXPECT_EQ(TonesAt(run.Out, 800), 2);   // two beeps
}

// A click made while a message shows between two choices (the right answer's
// blink, the refusal of a question already matched) still chooses the
// question it is on.
TEST_F(PointingTest, AClickDuringTheExercisesMessagesChoosesWhatItIsOn) {
  RunResult shown = PlaySection(4, "snap\n");
  auto screens = Screens(shown.Out);
  ASSERT_FALSE(screens.empty()) << shown.Err;
  Cell1 four = Find(screens[0], "four");
  Cell1 nine = Find(screens[0], "nine");
  const struct {
    const char* What;
    std::string Keys;
  } rows[] = {
      {"B clicked while A's answer blinks",
       "click 10 10\nclick " + At(four) + "\nclick 20 12\nclick " + At(nine) + "\n"},
      {"B clicked while A is refused",
       "click 10 10\nclick " + At(four) + "\nwait 1500\nclick 10 10\nclick 20 12\nclick " +
           At(nine) + "\n"},
  };
  for (const auto& r : rows) {
    RunResult run = PlaySection(4, r.Keys, {"--tones"});
    EXPECT_EQ(run.Status, 0) << r.What << run.Out;
    EXPECT_EQ(TonesAt(run.Out, 200), 0) << r.What;  // no buzz
    EXPECT_EQ(TonesAt(run.Out, 800), 2) << r.What;  // two beeps: both matched
  }
}

// Section 2: HELP (column 10), CONTINUE (35) and QUIT (60) on row 25, the
// help topics in a pick list, then a lone CONTINUE.
TEST_F(PointingTest, ButtonBarAndPickListEntriesAreTargets) {
  RunResult run = PlaySection(2,
                              "mouse at 14 25\nsnap\n"  // over HELP
                              "click 12 25\nsnap\n"     // HELP: the topic list
                              "mouse at 40 9\nsnap\n"   // the second topic's row
                              "click 40 9\nsnap\n"      // its page
                              "click 2 2\nsnap\n"       // a click ends the page
                              "click 40 25\nsnap\n"     // CONTINUE
                              "click 1 1\n");           // the lone CONTINUE goes on too
  auto screens = Screens(run.Out);
  ASSERT_GE(screens.size(), 6u) << run.Out << run.Err;
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(screens[0].Attr(10, 25), kHighlight);
  EXPECT_EQ(screens[0].Attr(35, 25), 0x70);
  ASSERT_TRUE(Shows(screens[1], "Answering questions"));
  Cell1 second = Find(screens[1], "Answering questions");
  EXPECT_EQ(second.Row, 9);
  EXPECT_NE(screens[1].Attr(second.Col, 9), screens[2].Attr(second.Col, 9));  // the bar moved
  EXPECT_EQ(screens[2].Attr(second.Col, 8), screens[1].Attr(second.Col, 9));
  EXPECT_TRUE(Shows(screens[3], "Press Enter to choose."));
  EXPECT_EQ(screens[4].Attr(10, 25), kHighlight);  // back on the bar, HELP still red
  EXPECT_TRUE(Shows(screens[5], "After the bar."));
}

// The main menu: items from the marker to the end of the item's width.
TEST_F(PointingTest, MenuItemsAreTargets) {
  RunResult first = RunHeadless(dir_, "key Esc\nkey Esc\nsnap\n");
  auto menu = Screens(first.Out);
  ASSERT_FALSE(menu.empty()) << first.Err;
  Cell1 instructions = Find(menu[0], "Instructions");
  Cell1 quit = Find(menu[0], "Quit");
  RunResult run = RunHeadless(dir_, "key Esc\nkey Esc\nmouse at " + At(instructions, 5) +
                                        "\nsnap\nclick " + At(quit, 10) + "\n");
  auto screens = Screens(run.Out);
  ASSERT_FALSE(screens.empty()) << run.Err;
  EXPECT_TRUE(Shows(screens[0], "►Instructions"));
  EXPECT_EQ(run.Status, 0);  // Quit chosen: the program ended
}

// Through the tutor: a click on the Pre-Test's right answer scores it, and the
// tutorial's branch menu goes the way clicked.
TEST_F(PointingTest, APreTestAndABranchMenuByClicks) {
  const std::string toTheTutor = "key Esc\nkey Esc\nkey A\nkey E\nkey Esc\nkey Esc\n";
  RunResult run = RunHeadless(dir_, toTheTutor +
                                        "mouse at 8 16\n"     // a hover elsewhere first
                                        "click 8 20\n"        // C. Right
                                        "key Enter\nkey y\n"  // the results, the tutorial
                                        "snap\nclick 12 18\nsnap\n");
  auto screens = Screens(run.Out);
  ASSERT_GE(screens.size(), 2u) << run.Out << run.Err;
  EXPECT_TRUE(Shows(screens[0], "The second way"));
  EXPECT_TRUE(Shows(screens[1], "Went the second way."));
  std::ifstream in(dir_ / "tessarin.dat", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kProgressFileSize));
  TopicRecord t1 = DecodeTopicRecord(bytes);
  EXPECT_EQ(t1.PreTestScore, 1);  // its one question right
}

}  // namespace
}  // namespace tess::testing
