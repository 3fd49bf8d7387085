/*
 * Turns the pairs and the wrong matches into a score in tenths, which alone decides the bar's
 * height and colours, the pair of comment lines and whether the tune plays.
 */
#include "quiz/results.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/pictures.h"
#include "script/script_file.h"
#include "script/sounds.h"
#include "widgets/bar_chart.h"

namespace tess {
namespace {

constexpr int kWhite = 15, kBlack = 0;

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
  // Adding count before dividing rounds halves upward: 3 right of 8 gives (60 + 8) / 16 = 4.
  return (20 * right + count) / (2 * count);
}

void ShowExerciseResults(int count, int wrong, const ResultCommentLines& comments) {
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
  for (int i = 1; i <= s; ++i) BarRow(20 - i, 45, 56, frontFg, 57, 60, sideFg);
  int band = CommentBand(s);
  PutText(40, 7, 14, 0, comments[static_cast<size_t>(band)]);
  PutText(40, 22, 14, 0, comments[static_cast<size_t>(band + 1)]);
  if (s == 10) RightAnswerTune();
  TimedWait(50000);
}

}  // namespace tess
