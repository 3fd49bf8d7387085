// The report card and the summary of results.
#include "progress/report_card.h"

#include <algorithm>
#include <string>

#include "records/progress_file.h"
#include "progress/menu_page.h"
#include "progress/topic_flow.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"

namespace tess {

namespace {

constexpr int kMaxBarHeight = 10;  // one row per right answer, ten answers at most
constexpr uint8_t kFullBlock = 219, kLeftHalfBlock = 221;

constexpr int kMaxScore = 10;  // ten questions a test, ten pairs an exercise

void PutNumber(int x, int y, int fg, int bg, int value) {
  PutText(x, y, fg, bg, std::to_string(value));
}

// A score column has room for two digits: a damaged progress file's larger
// value is shown as the highest score, never over the next column or the frame.
void PutScore(int x, int y, int value) { PutNumber(x, y, 0, 3, std::min(value, kMaxScore)); }

void ShowReportCardRow(int t) {
  const TopicRecord& r = ProgressTable[t];
  int row = 11 + t;
  PutText(10, row, 0, 3, r.Name());
  if (r.PostTestScore >= kCompletedScore) PutText(4, row, 14, 4, "*");
  if (r.PreTestScore != 0) PutScore(47, row, r.PreTestScore);
  int quizzes = std::min<int>(r.QuizCount, kMaxQuizzes);
  for (int q = 1; q <= quizzes; ++q) PutScore(54 + 4 * q, row, r.QuizScore[size_t(q)]);
  if (r.PostTestScore != 0) PutScore(53, row, r.PostTestScore);
}

void DrawSummaryAxes() {
  DrawHLine(10, 73, 18, 15, 0, 1);
  DrawVLine(10, 8, 18, 15, 0, 1);
  WriteDown(2, 8, 15, 0, "PERCENTAGE");
  // The label 100 stands on row 8 and 10 on row 17, directly above the axis on row 18;
  // DrawSummaryBar depends on this scale.
  for (int i = 0; i < 10; ++i) PutNumber(7, 8 + i, 15, 0, 100 - 10 * i);
  PutText(26, 19, 15, 0, "A");
  PutText(40, 19, 15, 0, "B");
  PutText(54, 19, 15, 0, "C");
  PutText(38, 21, 15, 0, "TOPICS");
}

void DrawSummaryLegend() {
  PutText(13, 23, 15, 0, "Pre-Test -> ");
  PutText(25, 23, 4, 0, std::string(1, char(kFullBlock)));
  PutText(26, 23, 12, 0, std::string(1, char(kLeftHalfBlock)));
  PutText(52, 23, 15, 0, "Post-Test -> ");
  PutText(65, 23, 2, 0, std::string(1, char(kFullBlock)));
  PutText(66, 23, 10, 0, std::string(1, char(kLeftHalfBlock)));
}

// Heights over ten are outside the format; they stop at the scale's 100
// rather than climb into the title bar.
void DrawSummaryBar(int x, int height, int dark, int light) {
  // A score of 7 fills rows 17 up to 11, and row 11 carries the label 70.
  height = std::min(height, kMaxBarHeight);
  for (int i = 1; i <= height; ++i) {
    int row = 18 - i;
    // Two full columns in the dark colour and a half block in the light one give the bar a lit
    // right edge.
    FillArea(x, row, x + 1, row, dark, 0, kFullBlock);
    FillArea(x + 2, row, x + 2, row, light, 0, kLeftHalfBlock);
  }
}

int TopicOfLetter(uint8_t key) {
  if (key >= 'A' && key <= 'C') return key - 'A' + 1;
  if (key >= 'a' && key <= 'c') return key - 'a' + 1;
  return 0;
}

}  // namespace

void ShowReportCard() {
  bool anyPreTest = false;
  for (int t = 1; t <= kTopicCount; ++t) anyPreTest |= ProgressTable[t].PreTestScore != 0;
  if (!anyPreTest) return;
  MenuPageBackground("* * *  REPORT  CARD  * * *");
  OpenWindow(1, 9, 80, 16, 0, 3, 2);
  PutText(3, 10, 0, 3, "DONE");
  PutText(14, 10, 0, 3, "TOPIC");
  PutText(46, 10, 0, 3, "PRE ");
  PutText(52, 10, 0, 3, "POST");
  PutText(58, 10, 0, 3, "Q1  Q2  Q3  Q4  Q5  Q6");
  for (int t = 1; t <= kTopicCount; ++t) ShowReportCardRow(t);
  TimedWait(60000);
  CloseWindow();
}

void ShowSummary() {
  SetColours(14, 0);
  ClearScreen();
  ShowTitle("* * *  SUMMARY  OF  RESULTS  * * *");
  DrawSummaryAxes();
  DrawSummaryLegend();
  for (int t = 1; t <= kTopicCount; ++t) {
    // Topic 1 gets its Pre-Test bar at columns 23 to 25 and its Post-Test bar at 27 to 29, so the
    // letter A at column 26 stands between them. Each further topic is 14 columns to the right, as
    // are the letters.
    DrawSummaryBar(9 + 14 * t, ProgressTable[t].PreTestScore, 4, 12);
    DrawSummaryBar(13 + 14 * t, ProgressTable[t].PostTestScore, 2, 10);
  }
  for (;;) {
    PutText(5, 25, 14, 0, "Enter Identification Letter or ( any other key to continue ) : ");
    MoveCursor(68, 25);
    int t = TopicOfLetter(GetKey());
    if (t == 0) return;
    // The prompt takes columns 5 to 67, so this removes all of it before the name appears. On the
    // next pass the prompt overwrites the name in turn.
    ClearArea(5, 25, 67, 25, 0, 0);
    PutText(28, 25, 15, 0, ProgressTable[t].Name());
    GetKey();
  }
}

}  // namespace tess
