// The answer list, the selector, and the three multiple-choice questions.
#include "quiz/selector.h"

#include <gtest/gtest.h>

#include "records/answer_marks.h"
#include "quiz_fixture.h"

namespace tess::testing {
namespace {

class SelectorTest : public QuizTest {};

std::vector<std::string> Answers(int n) {
  std::vector<std::string> a;
  for (int i = 1; i <= n; ++i) a.push_back("answer " + std::to_string(i));
  return a;
}

TEST_F(SelectorTest, AnswerListRows) {
  const std::vector<int> rows[] = {
      {},
      {16},
      {16, 18},
      {16, 18, 20},
      {17, 18, 19, 20},
      {17, 18, 19, 20, 21},
      {16, 17, 18, 19, 20, 21},
      {16, 17, 18, 19, 20, 21},  // a seventh answer is not placed
  };
  for (int n = 0; n <= 7; ++n) {
    ClearScreen();
    std::vector<SelectorItem> items = PlaceAnswerList(Answers(n));
    ASSERT_EQ(items.size(), rows[n].size()) << n << " answers";
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].Column, 3);
      EXPECT_EQ(items[i].Row, rows[n][i]) << n << " answers, item " << i + 1;
      EXPECT_EQ(items[i].Label, std::string(" ") + static_cast<char>('A' + i) + ".");
      EXPECT_EQ(Chars(items[i].Row, 7, 14), "answer " + std::to_string(i + 1));
      EXPECT_EQ(CellAt(7, items[i].Row).Attr, MakeAttr(14, 0));
      EXPECT_EQ(Chars(items[i].Row, 3, 5), "   ");  // no label drawn
    }
    EXPECT_FALSE(OnScreen("answer 7"));
  }
}

struct SelectCase {
  int Current;
  const char* Keys;
  int Chosen;
};

TEST_F(SelectorTest, KeysAndMouseMoveTheHighlightAndWrap) {
  const SelectCase cases[] = {
      {1, "key Enter", 1},
      {1, "key Up\nkey Enter", 4},
      {1, "key Left\nkey Enter", 4},
      {4, "key Space\nkey Enter", 1},
      {4, "key Right\nkey Enter", 1},
      {1, "key Down\nkey Down\nkey Enter", 3},
      {3, "key Enter", 3},
      {9, "key Enter", 1},  // a start outside the list starts at item 1
      {1, "mouse move 0 3\nmouse left", 2},
      {1, "mouse move 0 -3\nkey Enter", 4},
      {1, "mouse move 3 0\nkey Enter", 2},
      {1, "mouse move -3 0\nkey Enter", 4},
      {1, "mouse right\nkey Esc\nkey Tab\nkey a\nkey Enter", 1},  // ignored keys
  };
  std::vector<SelectorItem> items = {{3, 5, " A."}, {3, 6, " B."}, {3, 7, " C."}, {3, 8, " D."}};
  for (const SelectCase& c : cases) {
    Keys(c.Keys);
    EXPECT_EQ(RunSelector(items, 4, c.Current), c.Chosen) << c.Keys;
    EXPECT_FALSE(host_.InputLeft()) << c.Keys;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(CellAt(3, 4 + i).Attr, i == c.Chosen ? MakeAttr(15, 4) : MakeAttr(0, 7))
          << c.Keys << ", item " << i;
    }
  }
}

TEST_F(SelectorTest, NormalColoursAreTheCallers) {
  std::vector<SelectorItem> items = {{10, 5, "A."}, {10, 7, "B."}};
  Keys("key Space\nkey Enter");
  EXPECT_EQ(RunSelector(items, 2, 1, 15, 0), 2);
  EXPECT_EQ(Chars(5, 10, 11), "A.");
  EXPECT_EQ(CellAt(10, 5).Attr, MakeAttr(15, 0));
  EXPECT_EQ(CellAt(11, 7).Attr, MakeAttr(15, 4));
}

TEST_F(SelectorTest, NoItemsChoosesNothing) {
  EXPECT_EQ(RunSelector({}, 0, 1), 0);
  EXPECT_TRUE(host_.Frames.empty());
}

// --- Test question ------------------------------------------------------------------

TEST_F(SelectorTest, TestQuestionMarksSilentlyAndEndsTheSection) {
  struct Case {
    const char* Keys;
    char Mark;
  };
  const Case cases[] = {
      {"key Space\nkey Enter", 'T'}, {"key Enter", 'F'}, {"key Up\nkey Enter", 'F'}};
  for (const Case& c : cases) {
    ClearScreen();
    host_.Frames.clear();
    Keys(c.Keys);
    Play({"#QE,3,2,4", "one", "two", "three", "not played", "#X"});
    EXPECT_EQ(AnswerMarks[4], c.Mark) << c.Keys;
    EXPECT_FALSE(OnScreen("not played"));
    EXPECT_TRUE(host_.Tones().empty());
    EXPECT_EQ(Chars(16, 3, 11), " A. one  ");
    EXPECT_EQ(Chars(18, 3, 11), " B. two  ");
    EXPECT_EQ(Chars(20, 3, 13), " C. three  ");
    EXPECT_EQ(Chars(25, 2, 78), std::string(kSelectPrompt));
    EXPECT_EQ(CellAt(2, 25).Attr, MakeAttr(14, 4));
    // Apart from the highlight, the screen is what it was when the choice began.
    ASSERT_FALSE(host_.Frames.empty());
    ScreenCells before = host_.Frames.front().Cells;
    for (int row = 16; row <= 20; row += 2) {
      for (int col = 3; col <= 5; ++col) before[CellIndex(col, row)].Attr = CellAt(col, row).Attr;
    }
    EXPECT_EQ(before, VisibleCells());
  }
  for (int slot : {1, 2, 3, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(AnswerMarks[slot], ' ');
}

TEST_F(SelectorTest, TestQuestionSlotsAndCountsOutsideTheFormat) {
  Keys("key Enter");
  Play({"#QE,2,1,11", "one", "two", "#X"});  // no slot 11: nothing marked
  Keys("key Enter");
  Play({"#QE,2,1,0", "one", "two", "#X"});
  EXPECT_EQ(std::count(AnswerMarks.begin(), AnswerMarks.end(), 'T'), 0);
  // No answers: nothing to choose, marked wrong, and the section still ends.
  Play({"#QE,0,1,3", "not played", "#X"});
  EXPECT_EQ(AnswerMarks[3], 'F');
  EXPECT_FALSE(OnScreen("not played"));
  // Seven answers: all seven are read, six shown.
  ClearScreen();
  Keys("key Up\nkey Enter");
  Play({"#QE,7,6,2", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "not played", "#X"});
  EXPECT_EQ(AnswerMarks[2], 'T');
  EXPECT_FALSE(OnScreen("a7"));
  EXPECT_FALSE(OnScreen("not played"));
}

TEST(AnswerMarksTest, CountsRightMarks) {
  ResetAnswerMarks();
  EXPECT_EQ(CountRightMarks(10), 0);
  AnswerMarks[1] = 'T';
  AnswerMarks[3] = 'F';
  AnswerMarks[4] = 'T';
  AnswerMarks[10] = 'T';
  EXPECT_EQ(CountRightMarks(3), 1);
  EXPECT_EQ(CountRightMarks(4), 2);
  EXPECT_EQ(CountRightMarks(10), 3);
  EXPECT_EQ(CountRightMarks(99), 3);
  EXPECT_EQ(CountRightMarks(-1), 0);
  ResetAnswerMarks();
}

// --- Branch menu --------------------------------------------------------------------

class BranchMenuTest : public QuizTest {
 protected:
  // Branch point 2 of a topic file: its targets are pages 1 and 2, its start
  // page 3 and its continuation page 4. Page 2 goes back to the start, which
  // goes on to the continuation.
  void WriteBranchTopic() {
    spec_.Prologue = {"#QM,A,2", "Go one", "Go two", "not played"};
    spec_.Pages = {{"Target one", "#X"},
                   {"Target two", "#QM,L"},
                   {"Start of point", "#QM,C"},
                   {"Continued", "#X"}};
    spec_.BranchPoints = {BranchPoint{}, BranchPoint{}};
    TopicFileHeader h = WriteTopicFile(spec_, "tessarin.001");
    BranchPoint& bp = spec_.BranchPoints[1];
    bp.ChoiceCount = 2;
    bp.TargetPos[1] = h.PagePos[0];
    bp.TargetPos[2] = h.PagePos[1];
    bp.StartPos = h.PagePos[2];
    bp.ContinuePos = h.PagePos[3];
    WriteTopicFile(spec_, "tessarin.001");
    ScriptFile.Name = "tessarin.001";
    DisplayState.CurrentTopic = 1;
  }
  TopicFileSpec spec_;
};

TEST_F(BranchMenuTest, ChoiceGoesToItsTargetAndLAndCFollowTheBranchPoint) {
  struct Case {
    const char* Keys;
    std::vector<std::string> Played, NotPlayed;
  };
  const Case cases[] = {
      {"key Enter", {"Target one"}, {"Target two", "Start of point", "Continued", "not played"}},
      {"key Space\nkey Enter",
       {"Target two", "Start of point", "Continued"},
       {"Target one", "not played"}},
  };
  for (const Case& c : cases) {
    ClearScreen();
    DisplayState.CurrentBranch = 0;
    WriteBranchTopic();
    Keys(c.Keys);
    PlayTutorial(1);
    EXPECT_EQ(DisplayState.CurrentBranch, 2);
    for (const std::string& text : c.Played) EXPECT_TRUE(OnScreen(text)) << c.Keys << ": " << text;
    for (const std::string& text : c.NotPlayed)
      EXPECT_FALSE(OnScreen(text)) << c.Keys << ": " << text;
  }
  EXPECT_EQ(Chars(25, 1, 79), " " + std::string(kSelectPrompt) + " ");
  EXPECT_EQ(CellAt(1, 25).Attr, MakeAttr(14, 4));
  EXPECT_EQ(Chars(16, 3, 12), " A. Go one");
}

TEST_F(BranchMenuTest, BranchCommandsWithoutABranchPointDoNothing) {
  WriteBranchTopic();
  // #QM,A takes its point as the current branch even when it cannot branch
  // there, so a later #QM,L or #QM,C does nothing rather than use an older one.
  const struct {
    const char* Command;
    int Branch;
  } commands[] = {{"#QM,L", 0},    {"#QM,C", 0}, {"#QM,A,0", 0}, {"#QM,A,19", 19},
                  {"#QM,A,3", 3}, {"#QM,X", 0}, {"#QM", 0}};
  for (const auto& [command, branch] : commands) {
    DisplayState.CurrentBranch = 0;
    ClearScreen();
    spec_.Prologue = {command, "still here", "#X"};
    WriteTopicFile(spec_, "tessarin.001");
    PlayTutorial(1);
    EXPECT_TRUE(OnScreen("still here")) << command;
    EXPECT_EQ(DisplayState.CurrentBranch, branch) << command;
  }
}

// --- Guided question ------------------------------------------------------------------

struct GuidedCase {
  const char* Line;
  std::string Keys;
  char Mark;  // of slot 3
  int Buzzes, Beeps;
};

TEST_F(SelectorTest, GuidedQuestionModesAndTries) {
  const GuidedCase cases[] = {
      // mode 1: practice; nothing is marked, a wrong answer leaves it open
      {"#QT,Y,1,3,4,2", Choose(1) + Choose(1) + "key Space\nkey Enter\n", ' ', 2, 1},
      // mode 2: two tries; the cursor stays on the item last chosen
      {"#QT,Y,2,3,4,1", Choose(3) + "key Enter\n", 'F', 2, 0},
      {"#QT,Y,2,3,4,2", Choose(1) + "key Space\nkey Enter\n", 'T', 1, 1},
      {"#QT,Y,2,3,4,2", Choose(2), 'T', 0, 1},
      // mode 3: one try
      {"#QT,Y,3,3,4,2", Choose(1), 'F', 1, 0},
      {"#QT,N,3,3,4,2", Choose(2), 'T', 0, 1},
      // no valid mode: answers do nothing, only END TEST ends it
      {"#QT,Y,0,3,4,2", Choose(2) + Choose(1) + "key Up\nkey Up\nkey Enter\n", ' ', 0, 0},
      {"#QT,Y,7,3,4,2", Choose(2) + "key Up\nkey Up\nkey Enter\n", ' ', 0, 0},
      // END TEST at once, and HINT that changes nothing
      {"#QT,Y,3,3,4,2", "key Up\nkey Enter\n", ' ', 0, 0},
      {"#QT,Y,3,3,4,2", "key Up\nkey Up\nkey Enter\nkey Enter\nkey Space\nkey Enter\n", ' ', 0, 0},
      // without the HINT button END TEST is item 5
      {"#QT,N,3,3,4,2", "key Up\nkey Enter\n", ' ', 0, 0},
      // moving down from END TEST wraps to the first answer
      {"#QT,Y,3,3,4,2", "key Up\nkey Space\nkey Enter\n", 'F', 1, 0},
  };
  for (const GuidedCase& c : cases) {
    ResetAnswerMarks();
    host_.ClearTones();
    ClearScreen();
    Keys(c.Keys);
    Play({c.Line, "a1", "a2", "a3", "a4", "not played", "#X"});
    SCOPED_TRACE(std::string(c.Line) + " with " + c.Keys);
    EXPECT_FALSE(host_.InputLeft());
    EXPECT_EQ(AnswerMarks[3], c.Mark);
    EXPECT_EQ(Buzzes(), c.Buzzes);
    EXPECT_EQ(Beeps(), c.Beeps);
    EXPECT_FALSE(OnScreen("not played"));
  }
}

TEST_F(SelectorTest, GuidedQuestionButtons) {
  Keys("key Up\nkey Enter");
  Play({"#QT,Y,3,3,4,2", "a1", "a2", "a3", "a4", "#X"});
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(Chars(16 + i, 3, 5), std::string(" ") + char('A' + i - 1) + ".");
  EXPECT_EQ(Chars(23, 3, 8), " HINT ");
  EXPECT_EQ(Chars(24, 3, 12), " END TEST ");
  EXPECT_EQ(CellAt(3, 24).Attr, MakeAttr(15, 4));
  EXPECT_EQ(CellAt(3, 23).Attr, MakeAttr(0, 7));
  EXPECT_EQ(Chars(25, 2, 78), std::string(kSelectPrompt));
  EXPECT_EQ(CellAt(2, 25).Attr, MakeAttr(15, 0));

  ClearScreen();
  Keys("key Up\nkey Enter");
  Play({"#QT,N,3,3,2,2", "a1", "a2", "#X"});
  EXPECT_EQ(Chars(23, 3, 12), " END TEST ");
  EXPECT_EQ(CellAt(3, 23).Attr, MakeAttr(15, 4));
  EXPECT_EQ(Chars(24, 3, 12), std::string(10, ' '));
  EXPECT_EQ(Chars(16, 3, 5), " A.");
  EXPECT_EQ(Chars(18, 3, 5), " B.");
}

}  // namespace
}  // namespace tess::testing
