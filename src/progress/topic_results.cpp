#include "progress/topic_results.h"

#include <algorithm>

#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "widgets/bar_chart.h"

namespace tess {
namespace {

constexpr int kWhite = 15, kBlack = 0;

// A bar of height v stands on the base line of row 18 and fills rows 17 up.
// Scores are at most 10; a larger value stops at the top of the scale.
void TopicBar(int height, int front1, int frontFg, int side1, int sideFg, int frontWidth,
              int sideWidth) {
  height = std::min(height, 10);
  for (int row = 17; row > 17 - height; --row) {
    BarRow(row, front1, front1 + frontWidth - 1, frontFg, side1, side1 + sideWidth - 1, sideFg);
  }
}

}  // namespace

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
  for (int k = 1; k <= quizzes; ++k) {
    TopicBar(record.QuizScore[static_cast<size_t>(k)], 6 * k + 35, 11, 6 * k + 37, 3, 2, 2);
  }
}

}  // namespace tess
