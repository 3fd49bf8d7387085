// The two results charts: bars, scale, labels, comments, the tune and the wait.
#include "quiz/results.h"

#include <gtest/gtest.h>

#include "quiz_fixture.h"

namespace tess::testing {
namespace {

// Draws each results chart on the headless host and reads the character cells back, so the tests
// check the finished screen. The topic chart takes its input from global state: a test fills the
// record of the current topic and only then calls ShowTopicResults. The exercise chart gets a pair
// count and a wrong count as arguments, shows the right share in tenths, and also uses up host
// time, which is measured on the host's clock. Bars are made of kBlock cells, one row for each ten
// percent.
constexpr uint8_t kBlock = 219;

class ResultsTest : public QuizTest {
 protected:
  // Also makes topic 2 the current one, so the record returned is the one the chart will read.
  // Call it before drawing.
  TopicRecord& Topic() {
    DisplayState.CurrentTopic = 2;
    return ProgressTable[2];
  }
  // Whether the cell is a bar block in the colour fg on black.
  static bool Block(int col, int row, int fg) {
    return CellAt(col, row).Ch == kBlock && CellAt(col, row).Attr == MakeAttr(fg, 0);
  }
  // Counts blocks of any colour inside the rectangle, both ends included. Rows come before columns
  // here, the reverse of CellAt.
  static int BlocksAbove(int row1, int row2, int col1, int col2) {
    int n = 0;
    for (int row = row1; row <= row2; ++row) {
      for (int col = col1; col <= col2; ++col) n += CellAt(col, row).Ch == kBlock;
    }
    return n;
  }
};

TEST_F(ResultsTest, TopicChartFrameScaleAndLabels) {
  Topic().SetName("Fractions");
  ShowTopicResults();
  EXPECT_NE(Chars(2).find("* * *  TEST  RESULTS  FOR  THIS  TOPIC * * *"), std::string::npos);
  EXPECT_EQ(Chars(18, 18, 74), std::string(57, '\xC4'));
  EXPECT_EQ(CellAt(74, 18).Attr, MakeAttr(15, 0));
  EXPECT_EQ(CellAt(75, 18).Ch, ' ');
  for (int row = 8; row <= 17; ++row) EXPECT_EQ(CellAt(17, row).Ch, 0xB3) << row;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CellAt(10, 8 + i).Ch, "PERCENTAGE"[i]);
  EXPECT_EQ(Chars(8, 14, 16), "100");
  EXPECT_EQ(Chars(9, 14, 16), " 90");
  EXPECT_EQ(Chars(17, 14, 16), " 10");
  EXPECT_EQ(CellAt(14, 8).Attr, MakeAttr(15, 0));
  EXPECT_EQ(Chars(20, 20, 27), "Pre-Test");
  EXPECT_EQ(Chars(20, 30, 38), "Post-Test");
  EXPECT_EQ(Chars(20, 45, 61), "Quizzes and Tests");
  EXPECT_EQ(Chars(22, 28, 36), "Fractions");
  // The record has a name but no scores, so a block anywhere right of the axis would be a bar
  // drawn for nothing.
  EXPECT_EQ(BlocksAbove(4, 17, 18, 80), 0);
  EXPECT_TRUE(host_.Tones().empty());
  EXPECT_EQ(host_.NowMs(), 0);  // no wait
}

TEST_F(ResultsTest, TopicChartPreTestOnly) {
  TopicRecord& t = Topic();
  t.PreTestScore = 6;
  ShowTopicResults();
  // A score of 6 fills six rows up from row 17, so the top one is 18 - 6 = 12. The front is six
  // columns wide and the darker side two.
  for (int row = 12; row <= 17; ++row) {
    for (int col = 21; col <= 26; ++col) EXPECT_TRUE(Block(col, row, 12)) << col << "," << row;
    for (int col = 27; col <= 28; ++col) EXPECT_TRUE(Block(col, row, 4)) << col << "," << row;
  }
  EXPECT_EQ(BlocksAbove(4, 11, 18, 80), 0);
  EXPECT_EQ(BlocksAbove(4, 17, 29, 80), 0);
}

TEST_F(ResultsTest, TopicChartPostTestAndQuizBars) {
  TopicRecord& t = Topic();
  t.PostTestScore = 10;
  t.QuizCount = 3;
  t.QuizScore = {0, 1, 5, 10, 9, 9, 9};  // only quizzes 1 to QuizCount are shown
  ShowTopicResults();
  for (int row = 8; row <= 17; ++row) {
    EXPECT_TRUE(Block(31, row, 10) && Block(36, row, 10) && Block(37, row, 2) && Block(38, row, 2));
  }
  const int heights[] = {0, 1, 5, 10};
  for (int k = 1; k <= 3; ++k) {
    int front = 6 * k + 35;  // 41, 47, 53
    SCOPED_TRACE(k);
    // Quiz bars are four columns wide, so the score of 5 gives 4 * 5 = 20 blocks.
    EXPECT_EQ(BlocksAbove(4, 17, front, front + 3), 4 * heights[k]);
    EXPECT_TRUE(Block(front, 17, 11) && Block(front + 1, 17, 11));
    EXPECT_TRUE(Block(front + 2, 17, 3) && Block(front + 3, 17, 3));
    // The top block is in row 18 - score and the cell above it must be free: a score of 10 ends in
    // row 8, a score of 1 in row 17 itself.
    EXPECT_TRUE(Block(front, 18 - heights[k], 11));
    EXPECT_NE(CellAt(front, 17 - heights[k]).Ch, kBlock);
  }
  // Quiz 3 ends at column 56. The nines stored for later quizzes would show up from column 59 on.
  EXPECT_EQ(BlocksAbove(4, 17, 57, 80), 0);
  EXPECT_EQ(BlocksAbove(4, 17, 21, 28), 0);
}

TEST_F(ResultsTest, TopicChartSixQuizzesEndAtTheBaseLine) {
  TopicRecord& t = Topic();
  t.QuizCount = 9;  // outside the record's range: six bars at most
  t.QuizScore = {0, 2, 2, 2, 2, 2, 2};
  ShowTopicResults();
  // The sixth bar starts at 6 * 6 + 35 = 71, so its side ends at column 74, where the base line
  // ends too.
  EXPECT_TRUE(Block(73, 17, 3) && Block(74, 17, 3));
  EXPECT_EQ(BlocksAbove(4, 17, 41, 74), 6 * 4 * 2);
  EXPECT_EQ(BlocksAbove(4, 17, 75, 80), 0);
}

TEST_F(ResultsTest, TopicChartOutsideATopicDrawsNoBars) {
  DisplayState.CurrentTopic = 7;
  ShowTopicResults();
  EXPECT_EQ(Chars(20, 20, 27), "Pre-Test");
  EXPECT_EQ(BlocksAbove(4, 17, 18, 80), 0);
}

TEST(ExerciseTenths, RoundsHalvesUp) {
  struct Case {
    int Count, Wrong, Tenths;
  };
  // 4 pairs with 1 wrong give 7.5 tenths, the one exact half here, and become 8; 8 with 3 wrong
  // give 6.25 and become 6. No pairs at all, or more wrong than pairs, must give 0.
  const Case cases[] = {{10, 3, 7}, {4, 1, 8},  {3, 2, 3}, {3, 1, 7}, {10, 0, 10}, {5, 3, 4},
                        {3, 3, 0},  {2, 1, 5},  {8, 1, 9}, {8, 3, 6}, {6, 5, 2},   {7, 2, 7},
                        {9, 4, 6},  {1, 0, 10}, {1, 1, 0}, {0, 0, 0}, {4, 9, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExerciseTenths(c.Count, c.Wrong), c.Tenths)
        << c.Count << " pairs, " << c.Wrong << " wrong";
  }
}

// Tenths is the expected bar height, Band the number of the first of the two comments shown, and
// Green the bar's colour family, red otherwise.
struct ExerciseCase {
  int Count, Wrong, Tenths, Band;
  bool Green;
};

TEST_F(ResultsTest, ExerciseChartBarsCommentsAndTune) {
  const ExerciseCase cases[] = {
      {10, 0, 10, 11, true}, {4, 1, 8, 9, true},  {5, 3, 4, 5, false},
      {3, 3, 0, 1, false},   {2, 1, 5, 7, true},  {10, 8, 2, 3, false},
      {10, 4, 6, 7, true},   {10, 1, 9, 9, true}, {10, 9, 1, 3, false},
  };
  // Each comment holds its own number, so the text on the screen tells which entry was picked.
  // Entries are used from 1.
  for (int i = 1; i <= kResultComments; ++i) ResultComments[i] = "comment " + std::to_string(i);
  for (const ExerciseCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + " pairs, " + std::to_string(c.Wrong) + " wrong");
    // The host keeps its tones and its clock from case to case, so tones are cleared and time is
    // taken relative to start.
    host_.ClearTones();
    int64_t start = host_.NowMs();
    ShowExerciseResults(c.Count, c.Wrong);
    EXPECT_NE(Chars(2).find("* * *  TEST  RESULTS  * * *"), std::string::npos);
    EXPECT_EQ(CellAt(40, 9).Ch, 0xC9);
    EXPECT_EQ(CellAt(62, 20).Ch, 0xBC);
    EXPECT_EQ(CellAt(62, 20).Attr, MakeAttr(15, 0));
    EXPECT_EQ(Chars(10, 41, 43), "100");
    EXPECT_EQ(Chars(19, 41, 43), " 10");
    for (int row = 10; row <= 19; ++row) {
      // The base is row 19 here: 8 tenths fill rows 12 to 19, and 0 tenths fill none. Comparing
      // with filled also checks that the rows above the bar stay free.
      bool filled = row >= 20 - c.Tenths;
      for (int col : {45, 56}) {
        EXPECT_EQ(Block(col, row, c.Green ? 2 : 4), filled) << col << "," << row;
      }
      // The side is the brighter shade in this chart, while in the topic chart it is the darker
      // one.
      for (int col : {57, 60}) {
        EXPECT_EQ(Block(col, row, c.Green ? 10 : 12), filled) << col << "," << row;
      }
      EXPECT_NE(CellAt(44, row).Ch, kBlock);
      EXPECT_NE(CellAt(61, row).Ch, kBlock);
    }
    std::string above = "comment " + std::to_string(c.Band);
    std::string below = "comment " + std::to_string(c.Band + 1);
    EXPECT_EQ(Chars(7, 40, 39 + static_cast<int>(above.size())), above);
    EXPECT_EQ(Chars(22, 40, 39 + static_cast<int>(below.size())), below);
    EXPECT_EQ(CellAt(40, 22).Attr, MakeAttr(14, 0));
    EXPECT_EQ(TuneNotes(), c.Tenths == 10 ? 10 : 0);
    // The wait of 50 s runs out with no key: 499 steps of 100 ms after the tune.
    int64_t tune = c.Tenths == 10 ? 10 * 130 : 0;
    // A full score takes 1300 + 49900 = 51200 ms, any other case 49900 ms.
    EXPECT_EQ(host_.NowMs() - start, tune + 49900);
  }
}

TEST_F(ResultsTest, ExerciseChartWaitEndsAtAKey) {
  Keys("wait 3000\nkey x\n");
  // With all four wrong there is no tune, so the time that passes is the wait alone; the limit
  // leaves one 100 ms step after the key.
  ShowExerciseResults(4, 4);
  EXPECT_FALSE(host_.InputLeft());
  EXPECT_LE(host_.NowMs(), 3100);
  // The large robot stands on the left.
  int drawn = 0;
  for (int row = 4; row <= 22; ++row) drawn += Chars(row, 1, 38) != std::string(38, ' ');
  EXPECT_GT(drawn, 10);
}

}  // namespace
}  // namespace tess::testing
