// The topic results chart: frame, scale, labels and one bar a score.
#include "progress/topic_results.h"

#include <gtest/gtest.h>

#include "../quiz/quiz_fixture.h"

namespace tess::testing {
namespace {

using TopicResultsTest = ChartTest;

TEST_F(TopicResultsTest, TopicChartFrameScaleAndLabels) {
  Topic().SetName("Fractions");
  ShowTopicResults();
  EXPECT_NE(Chars(2).find("* * *  TEST  RESULTS  FOR  THIS  TOPIC * * *"), std::string::npos);
  // The base line has 57 characters from column 18 on, so it ends at 74 and column 75 must be
  // blank.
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
  // BlocksAbove takes the first and last row, then the first and last column. Without scores it
  // finds no bar at all.
  EXPECT_EQ(BlocksAbove(4, 17, 18, 80), 0);
  EXPECT_TRUE(host_.Tones().empty());
  EXPECT_EQ(host_.NowMs(), 0);  // no wait
}

TEST_F(TopicResultsTest, TopicChartPreTestOnly) {
  TopicRecord& t = Topic();
  t.PreTestScore = 6;
  ShowTopicResults();
  // A score of 6 fills rows 18 - 6 = 12 to 17, in six light columns and two dark ones; the two
  // counts after the loops show nothing above it or to its right.
  for (int row = 12; row <= 17; ++row) {
    for (int col = 21; col <= 26; ++col) EXPECT_TRUE(Block(col, row, 12)) << col << "," << row;
    for (int col = 27; col <= 28; ++col) EXPECT_TRUE(Block(col, row, 4)) << col << "," << row;
  }
  EXPECT_EQ(BlocksAbove(4, 11, 18, 80), 0);
  EXPECT_EQ(BlocksAbove(4, 17, 29, 80), 0);
}

TEST_F(TopicResultsTest, TopicChartPostTestAndQuizBars) {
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
    // Each quiz bar is four cells wide, so a score of 5 gives 20 blocks.
    EXPECT_EQ(BlocksAbove(4, 17, front, front + 3), 4 * heights[k]);
    EXPECT_TRUE(Block(front, 17, 11) && Block(front + 1, 17, 11));
    EXPECT_TRUE(Block(front + 2, 17, 3) && Block(front + 3, 17, 3));
    // The top row of a bar is 18 minus the score, so 10 reaches row 8, and the cell above it must
    // not be a block.
    EXPECT_TRUE(Block(front, 18 - heights[k], 11));
    EXPECT_NE(CellAt(front, 17 - heights[k]).Ch, kBlock);
  }
  EXPECT_EQ(BlocksAbove(4, 17, 57, 80), 0);
  EXPECT_EQ(BlocksAbove(4, 17, 21, 28), 0);
}

TEST_F(TopicResultsTest, TopicChartSixQuizzesEndAtTheBaseLine) {
  TopicRecord& t = Topic();
  t.QuizCount = 9;  // outside the record's range: six bars at most
  t.QuizScore = {0, 2, 2, 2, 2, 2, 2};
  ShowTopicResults();
  EXPECT_TRUE(Block(73, 17, 3) && Block(74, 17, 3));
  // Six bars, four cells wide and two rows high, make 48 blocks. The sixth starts at 6 * 6 + 35 =
  // 71 and so ends at 74, the end of the base line.
  EXPECT_EQ(BlocksAbove(4, 17, 41, 74), 6 * 4 * 2);
  EXPECT_EQ(BlocksAbove(4, 17, 75, 80), 0);
}

TEST_F(TopicResultsTest, TopicChartOutsideATopicDrawsNoBars) {
  DisplayState.CurrentTopic = 7;
  // Topic 7 is beyond the three topics: the labels need no record and still appear, while the bars
  // need one and are left out.
  ShowTopicResults();
  EXPECT_EQ(Chars(20, 20, 27), "Pre-Test");
  EXPECT_EQ(BlocksAbove(4, 17, 18, 80), 0);
}

}  // namespace
}  // namespace tess::testing
