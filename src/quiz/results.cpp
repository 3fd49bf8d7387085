/*
 * Draws two result screens: a topic's chart from its stored record, and one exercise's bar with a
 * robot and two comment lines. Both build their bars row by row from a front and a side strip in a
 * second colour. The topic chart takes stored scores as heights, while an exercise is first
 * converted to tenths, which set its height, colour and comment.
 */
#include "quiz/results.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "progress/progress_file.h"
#include "quiz/matching.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/pictures.h"
#include "script/script_file.h"
#include "script/sounds.h"

namespace tess {
namespace {

constexpr uint8_t kBlock = 219;
constexpr int kWhite = 15, kBlack = 0;

void ShowTitle(std::string_view title) {
  SetScriptLine(title);
  ShowTitleBar();
}

// The scale 100 down to 10, right-aligned in three characters, from row top.
void DrawScale(int col, int top) {
  // The first row reads 100 and the tenth 10; from row 8 the scale ends at row 17, level with the
  // lowest bar row.
  for (int i = 1; i <= 10; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", 110 - 10 * i);
    PutText(col, top + i - 1, kWhite, kBlack, number);
  }
}

void BarRow(int row, int front1, int front2, int frontFg, int side1, int side2, int sideFg) {
  FillArea(front1, row, front2, row, frontFg, kBlack, kBlock);
  FillArea(side1, row, side2, row, sideFg, kBlack, kBlock);
}

// A bar of height v stands on the base line of row 18 and fills rows 17 up.
// Scores are at most 10; a larger value stops at the top of the scale.
void TopicBar(int height, int front1, int frontFg, int side1, int sideFg, int frontWidth,
              int sideWidth) {
  height = std::min(height, 10);
  // Height 3 fills rows 17, 16 and 15; height 10 reaches row 8, beside the 100, and 0 draws
  // nothing.
  for (int row = 17; row > 17 - height; --row) {
    BarRow(row, front1, front1 + frontWidth - 1, frontFg, side1, side1 + sideWidth - 1, sideFg);
  }
}

int CommentBand(int s) {
  if (s <= 0) return 1;
  if (s <= 2) return 3;
  if (s <= 4) return 5;
  if (s <= 6) return 7;
  if (s <= 9) return 9;
  return 11;
}

}  // namespace

int ExerciseTenths(int count, int wrong) {
  if (count <= 0) return 0;
  int right = std::clamp(count - wrong, 0, count);
  // Rounds to the nearest tenth in whole numbers, halves upward: 2 right of 8 is 2.5 and gives (40
  // + 8) / 16 = 3.
  return (20 * right + count) / (2 * count);
}

void ShowTopicResults() {
  SetColours(14, 0);
  ClearScreen();
  ShowTitle("* * *  TEST  RESULTS  FOR  THIS  TOPIC * * *");
  DrawHLine(17, 74, 18, kWhite, kBlack, 1);
  DrawVLine(17, 8, 18, kWhite, kBlack, 1);
  WriteDown(10, 8, kWhite, kBlack, "PERCENTAGE");
  DrawScale(14, 8);
  PutText(20, 20, kWhite, kBlack, "Pre-Test");
  PutText(30, 20, kWhite, kBlack, "Post-Test");
  PutText(45, 20, kWhite, kBlack, "Quizzes and Tests");
  int topic = DisplayState.CurrentTopic;
  // Outside a topic there is no record to chart: the empty chart is shown.
  if (topic < 1 || topic > kTopicCount) return;
  const TopicRecord& record = ProgressTable[topic];
  PutText(28, 22, kWhite, kBlack, record.Name());
  TopicBar(record.PreTestScore, 21, 12, 27, 4, 6, 2);
  TopicBar(record.PostTestScore, 31, 10, 37, 2, 6, 2);
  int quizzes = std::min<int>(record.QuizCount, kMaxQuizzes);
  // Quiz 1 takes columns 41 to 44 and quiz 6 columns 71 to 74, where the base line ends.
  for (int k = 1; k <= quizzes; ++k) {
    TopicBar(record.QuizScore[static_cast<size_t>(k)], 6 * k + 35, 11, 6 * k + 37, 3, 2, 2);
  }
}

void ShowExerciseResults(int count, int wrong) {
  int s = ExerciseTenths(count, wrong);
  bool green = s >= 5;
  int frontFg = green ? 2 : 4;
  int sideFg = green ? 10 : 12;
  SetColours(14, 0);
  ClearScreen();
  ShowTitle("* * *  TEST  RESULTS  * * *");
  DrawLargeRobot();
  DrawFrame(40, 9, 62, 20, kWhite, kBlack, 2);
  DrawScale(41, 10);
  // The bar grows up from row 19; a score of 10 reaches row 10, the top of this scale.
  for (int i = 1; i <= s; ++i) BarRow(20 - i, 45, 56, frontFg, 57, 60, sideFg);
  int band = CommentBand(s);
  PutText(40, 7, 14, 0, ResultComments[static_cast<size_t>(band)]);
  PutText(40, 22, 14, 0, ResultComments[static_cast<size_t>(band + 1)]);
  if (s == 10) RightAnswerTune();
  TimedWait(50000);
}

}  // namespace tess
