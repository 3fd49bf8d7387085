// The highlight-cursor choice shared by the multiple-choice questions and the
// matching exercise, and the fixed layout of up to six answer lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

struct SelectorItem {
  int Column = 0;
  int Row = 0;
  std::string Label;  // up to 10 characters; only the label is ever highlighted
  int TextEnd = 0;    // the last column of the item's text beside it, 0 for none
};

constexpr int kMaxAnswers = 6;
constexpr size_t kAnswerLineMax = 70;

constexpr std::string_view kSelectPrompt =
    "Use SPACEBAR or MOUSE to move Cursor.  Press ENTER or MOUSE button to select.";

// Draws answers (at most six are placed) in yellow on black from column 7 and
// returns their items, labelled " A.", " B.", ... at column 3.
std::vector<SelectorItem> PlaceAnswerList(const std::vector<std::string>& answers);

// Lets the student move the highlight over items 1 to count and returns the
// item chosen with Enter or the left button. current is where the highlight
// starts (put back into 1 to count). With no items nothing can be chosen and
// 0 is returned at once. Each item's label and text are its pointing target.
int RunSelector(const std::vector<SelectorItem>& items, int count, int current, int normalFg = 0,
                int normalBg = 7);

// Reads count script lines as answers, each cut to 70 characters. Every line
// is read, so the script stays in step; only the first six are kept.
std::vector<std::string> ReadAnswerLines(int count);

}  // namespace tess
