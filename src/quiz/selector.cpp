/*
 * Lays out answer lines and lets a highlight travel over their labels, by keys or pointer, until
 * one is chosen. ReadAnswerLines takes the texts from the script, PlaceAnswerList draws them and
 * builds the items, and RunSelector works on such a list. Callers count items from 1, while the
 * vectors are indexed from 0.
 */
#include "quiz/selector.h"

#include <algorithm>

#include "screen/screen.h"
#include "script/script_file.h"

namespace tess {
namespace {

constexpr int kHighlightFg = 15, kHighlightBg = 4;

int StepOf(uint8_t key) {
  switch (key) {
    case Key::Space:
    case Key::Right:
    case Key::Down:
    case Key::MouseDown:
    case Key::MouseRight:
      return 1;
    case Key::Up:
    case Key::Left:
    case Key::MouseUp:
    case Key::MouseLeft:
      return -1;
    default:
      return 0;
  }
}

void DrawLabel(const SelectorItem& item, int fg, int bg) {
  PutText(item.Column, item.Row, fg, bg, item.Label);
}

// Each item's label and text, widened to the widest item that starts in the
// same column: a click just past a short answer ("C. 6") still means it.
std::vector<PointTarget> TargetsOf(const std::vector<SelectorItem>& items, int count) {
  std::vector<PointTarget> targets;
  for (int i = 0; i < count; ++i) {
    const SelectorItem& item = items[static_cast<size_t>(i)];
    int labelEnd = item.Column + static_cast<int>(item.Label.size()) - 1;
    targets.push_back({item.Column, std::max(labelEnd, item.TextEnd), item.Row});
  }
  // Widening in place is independent of the order, as only maxima are taken: ends 6 and 20 in one
  // column both become 20.
  for (PointTarget& t : targets) {
    for (const PointTarget& other : targets) {
      if (other.Col1 == t.Col1) t.Col2 = std::max(t.Col2, other.Col2);
    }
  }
  return targets;
}

}  // namespace

std::vector<SelectorItem> PlaceAnswerList(const std::vector<std::string>& answers) {
  int n = std::min(static_cast<int>(answers.size()), kMaxAnswers);
  // Six answers fill rows 16 to 21, four or five start at 17, and three stand on 16, 18 and 20.
  int start = 17, gap = 0;
  if (n == 6) {
    start = 16;
  } else if (n <= 3) {
    start = 16;
    gap = 1;
  }
  std::vector<SelectorItem> items;
  for (int i = 1; i <= n; ++i) {
    int row = start + (i - 1) * (gap + 1);
    // The text starts at column 7, so five characters end at column 11; with 0 the label's end
    // decides the target.
    int textEnd = answers[i - 1].empty() ? 0 : 7 + static_cast<int>(answers[i - 1].size()) - 1;
    items.push_back({3, row, std::string(" ") + static_cast<char>('A' + i - 1) + ".", textEnd});
  }
  for (int i = 1; i <= n; ++i) PutText(7, items[i - 1].Row, 14, 0, answers[i - 1]);
  return items;
}

int RunSelector(const std::vector<SelectorItem>& items, int count, int current, int normalFg,
                int normalBg) {
  // Limiting count to the list keeps every items[current - 1] below in range.
  count = std::min(count, static_cast<int>(items.size()));
  if (count <= 0) return 0;
  if (current < 1 || current > count) current = 1;
  for (int i = 0; i < count; ++i) DrawLabel(items[i], normalFg, normalBg);
  // Shared by the key loop and the pointing targets, so both work on the same current and only two
  // labels are redrawn for a move.
  auto moveTo = [&](int to) {
    if (to == current) return;
    DrawLabel(items[current - 1], normalFg, normalBg);
    current = to;
    DrawLabel(items[current - 1], kHighlightFg, kHighlightBg);
  };
  DrawLabel(items[current - 1], kHighlightFg, kHighlightBg);
  PointTargets targets(TargetsOf(items, count), moveTo);
  for (;;) {
    FlushKeyboard();
    uint8_t key = GetChoiceKey();
    if (key == Key::Enter || key == Key::LeftButton) return current;
    int step = StepOf(key);
    if (step == 0) continue;
    // The ends wrap round: with four items, a step down from 4 gives 5 and becomes 1, a step up
    // from 1 gives 0 and becomes 4.
    int to = current + step;
    if (to < 1) to = count;
    if (to > count) to = 1;
    moveTo(to);
  }
}

std::vector<std::string> ReadAnswerLines(int count) {
  std::vector<std::string> answers;
  for (int i = 0; i < count; ++i) {
    ReadScriptLine();
    if (i < kMaxAnswers) answers.push_back(ScriptLine.substr(0, kAnswerLineMax));
  }
  return answers;
}

}  // namespace tess
