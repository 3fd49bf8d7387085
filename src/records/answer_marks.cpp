/*
 * Holds the shared marks and counts the right ones.
 */
#include "records/answer_marks.h"

#include <algorithm>

namespace tess {

std::array<char, kAnswerSlots + 1> AnswerMarks = [] {
  std::array<char, kAnswerSlots + 1> marks;
  marks.fill(' ');
  return marks;
}();

void ResetAnswerMarks() { AnswerMarks.fill(' '); }

int CountRightMarks(int n) {
  n = std::clamp(n, 0, kAnswerSlots);
  // Starting at begin() + 1 skips slot 0; an n of 12 counts slots 1 to 10.
  return static_cast<int>(std::count(AnswerMarks.begin() + 1, AnswerMarks.begin() + 1 + n, 'T'));
}

}  // namespace tess
