// The exercise score chart: bars, scale, comments, the tune and the wait.
#include "quiz/results.h"

#include <gtest/gtest.h>

#include "quiz_fixture.h"

namespace tess::testing {
namespace {

// The score is the right share in tenths, rounded to nearest: 4 pairs with 1 wrong give 7.5 and so
// 8, while 8 with 3 wrong give 6.25 and so 6. No pairs, or more wrong than pairs, give 0.
TEST(ExerciseTenths, RoundsHalvesUp) {
  struct Case {
    int Count, Wrong, Tenths;
  };
  const Case cases[] = {{10, 3, 7}, {4, 1, 8},  {3, 2, 3}, {3, 1, 7}, {10, 0, 10}, {5, 3, 4},
                        {3, 3, 0},  {2, 1, 5},  {8, 1, 9}, {8, 3, 6}, {6, 5, 2},   {7, 2, 7},
                        {9, 4, 6},  {1, 0, 10}, {1, 1, 0}, {0, 0, 0}, {4, 9, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExerciseTenths(c.Count, c.Wrong), c.Tenths)
        << c.Count << " pairs, " << c.Wrong << " wrong";
  }
}

// Band is the index of the comment expected above the chart; the one after it goes below. Green
// selects the bar's colour pair, red otherwise.
struct ExerciseCase {
  int Count, Wrong, Tenths, Band;
  bool Green;
};

TEST_F(ChartTest, ExerciseChartBarsCommentsAndTune) {
  const ExerciseCase cases[] = {
      {10, 0, 10, 11, true}, {4, 1, 8, 9, true},  {5, 3, 4, 5, false},
      {3, 3, 0, 1, false},   {2, 1, 5, 7, true},  {10, 8, 2, 3, false},
      {10, 4, 6, 7, true},   {10, 1, 9, 9, true}, {10, 9, 1, 3, false},
  };
  ResultCommentLines comments;
  for (int i = 1; i <= kResultComments; ++i) comments[i] = "comment " + std::to_string(i);
  for (const ExerciseCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + " pairs, " + std::to_string(c.Wrong) + " wrong");
    // TuneNotes counts every tone recorded so far, so a tune from an earlier case would be counted
    // again without this.
    host_.ClearTones();
    int64_t start = host_.NowMs();
    ShowExerciseResults(c.Count, c.Wrong, comments);
    EXPECT_NE(Chars(2).find("* * *  TEST  RESULTS  * * *"), std::string::npos);
    EXPECT_EQ(CellAt(40, 9).Ch, 0xC9);
    EXPECT_EQ(CellAt(62, 20).Ch, 0xBC);
    EXPECT_EQ(CellAt(62, 20).Attr, MakeAttr(15, 0));
    EXPECT_EQ(Chars(10, 41, 43), "100");
    EXPECT_EQ(Chars(19, 41, 43), " 10");
    for (int row = 10; row <= 19; ++row) {
      // Row 19 is the lowest tenth: 8 tenths fill rows 12 to 19, and 0 tenths fill none.
      bool filled = row >= 20 - c.Tenths;
      // The bar has a darker part, columns 45 to 56, and a brighter one, 57 to 60; only the edge
      // columns of each are sampled.
      for (int col : {45, 56}) {
        EXPECT_EQ(Block(col, row, c.Green ? 2 : 4), filled) << col << "," << row;
      }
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
    // A full score takes 1300 + 49900 = 51200 ms.
    EXPECT_EQ(host_.NowMs() - start, tune + 49900);
  }
}

TEST_F(ChartTest, ExerciseChartWaitEndsAtAKey) {
  // All four wrong means no tune, so the clock measures the wait alone; the limit leaves 100 ms
  // after the key.
  Keys("wait 3000\nkey x\n");
  ShowExerciseResults(4, 4, ResultCommentLines{});
  EXPECT_FALSE(host_.InputLeft());
  EXPECT_LE(host_.NowMs(), 3100);
  // The large robot stands on the left.
  int drawn = 0;
  // Counts the rows, out of 19, with anything but spaces left of the chart.
  for (int row = 4; row <= 22; ++row) drawn += Chars(row, 1, 38) != std::string(38, ' ');
  EXPECT_GT(drawn, 10);
}

}  // namespace
}  // namespace tess::testing
