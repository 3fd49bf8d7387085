/*
 * Shows a framed list and acts on keys until one ends it. PickFromList cuts the entries, MakeBox
 * works out the geometry once, and HandleKey sends each key to a function that moves the bar,
 * toggles a mark or ends the run. The position is held in the globals PickTop and PickCurrent, and
 * each move must leave PickCurrent between PickTop and PickTop + R - 1. MoveBar serves moves
 * within the page or one entry past it; JumpTo sets both values and redraws the page.
 */
#include "widgets/pick_list.h"

#include <algorithm>
#include <string_view>

#include "screen/screen.h"

namespace tess {

PickSettingsRecord PickSettings;
std::vector<uint8_t> PickEndKeys = {Key::Enter, Key::LeftButton};
std::vector<uint8_t> PickMarkKeys = {Key::Space};
int PickTop = 1;
int PickCurrent = 1;
uint8_t PickLastKey = 0;
std::array<bool, kMaxPickEntries + 1> PickMarks{};

namespace {

constexpr uint8_t kArrowUp = 24;
constexpr uint8_t kArrowDown = 25;

// One run of the list: the box and the entries it shows.
struct PickBox {
  // The box does not own the entries; the vector has to outlive it, as the local one in
  // PickFromList does.
  const std::vector<std::string>* Entries = nullptr;
  int Count = 0;
  int W = 0;  // width of the text field
  int R = 0;  // entries visible at once
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool Scrolls() const { return R < Count; }
  const std::string& Entry(int a) const { return (*Entries)[static_cast<size_t>(a - 1)]; }
};

bool Contains(const std::vector<uint8_t>& keys, uint8_t k) {
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Cuts or pads to exactly width characters, so that a short entry wipes out the longer one that
// stood on its row before scrolling.
std::string Fitted(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  s.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return s;
}

PickBox MakeBox(const std::vector<std::string>& entries, int count) {
  const PickSettingsRecord& s = PickSettings;
  PickBox box;
  box.Entries = &entries;
  box.Count = count;
  box.W = s.Width;
  if (box.W <= 0) {
    size_t longest = 0;
    for (int a = 1; a <= count; ++a) longest = std::max(longest, box.Entry(a).size());
    box.W = static_cast<int>(longest) + 1;
  }
  box.R = s.Rows > 0 ? s.Rows : 10;
  box.R = std::min(box.R, count);
  if (s.Column == 0) {
    // W + 6 is the full width: the text, two frame columns, the two bar characters, the mark and a
    // space. With W 14 on 80 columns, Left is 30 and Right is 49.
    box.Left = (kScreenCols - (box.W + 6)) / 2;
  } else if (s.LeftEdge == 1) {
    box.Left = s.Column;
  } else {
    // This makes Right, worked out below, equal to Column.
    box.Left = s.Column - box.W - 5;
  }
  box.Right = box.Left + box.W + 5;
  // A top row so low that no entry fits would leave an empty box; the lowest
  // top that still shows one entry is row 23.
  box.Top = s.TopRow > 0 ? std::min(s.TopRow, kScreenRows - 2) : 7;
  box.Bottom = box.Top + box.R + 1;
  if (box.Bottom > kScreenRows) {
    box.Bottom = kScreenRows;
    // A box too tall for the screen keeps its top and shows fewer entries. With Top 20 and 10
    // entries on 25 rows, Bottom becomes 25 and R becomes 4, and the list scrolls.
    box.R = kScreenRows - box.Top - 1;
  }
  return box;
}

void DrawRow(const PickBox& box, int a, bool highlighted) {
  const PickSettingsRecord& s = PickSettings;
  int row = box.Top + 1 + (a - PickTop);
  char mark = static_cast<char>(PickMarks[static_cast<size_t>(a)] ? s.MarkChar : ' ');
  std::string text = Fitted(box.Entry(a), box.W);
  if (highlighted) {
    std::string line;
    line += static_cast<char>(s.BarLeftChar);
    line += mark;
    line += ' ';
    line += text;
    line += static_cast<char>(s.BarRightChar);
    PutText(box.Left + 1, row, s.BarFg, s.BarBg, line);
    return;
  }
  std::string line = std::string(" ") + mark + " " + text + " ";
  PutText(box.Left + 1, row, s.NormalFg, s.NormalBg, line);
  int hot = FirstCapital(text);
  if (hot > 0) {
    // The text begins at Left + 4, after the blank, the mark and the space, and hot counts from 1,
    // hence Left + 3 + hot. The highlighted row has returned above and shows no hot letter.
    PutText(box.Left + 3 + hot, row, s.HotFg, s.NormalBg,
            std::string(1, text[static_cast<size_t>(hot - 1)]));
  }
}

void DrawScrollArrows(const PickBox& box) {
  if (!box.Scrolls()) return;
  const PickSettingsRecord& s = PickSettings;
  if (PickTop > 1) {
    PutText(box.Right, box.Top + 1, s.FrameFg, s.FrameBg, std::string(1, char(kArrowUp)));
  } else {
    // With nothing further above, the piece of frame is drawn again to remove an arrow left from
    // an earlier page.
    DrawVLine(box.Right, box.Top + 1, box.Top + 1, s.FrameFg, s.FrameBg, s.FrameStyle);
  }
  if (PickTop + box.R - 1 < box.Count) {
    PutText(box.Right, box.Bottom - 1, s.FrameFg, s.FrameBg, std::string(1, char(kArrowDown)));
  } else {
    DrawVLine(box.Right, box.Bottom - 1, box.Bottom - 1, s.FrameFg, s.FrameBg, s.FrameStyle);
  }
}

void DrawPage(const PickBox& box) {
  for (int a = PickTop; a <= PickTop + box.R - 1 && a <= box.Count; ++a) DrawRow(box, a, false);
  DrawRow(box, PickCurrent, true);
  DrawScrollArrows(box);
}

bool OnPage(const PickBox& box, int a) { return a >= PickTop && a <= PickTop + box.R - 1; }

// The bar moves within the page, or the page follows it by one entry.
void MoveBar(const PickBox& box, int to) {
  // The old row is redrawn plain while PickCurrent and PickTop still describe it. The page shifts
  // by one entry at most, so the target must be on the page or next to it.
  DrawRow(box, PickCurrent, false);
  PickCurrent = to;
  if (PickCurrent > PickTop + box.R - 1) {
    ++PickTop;
    DrawPage(box);
  } else if (PickCurrent < PickTop) {
    --PickTop;
    DrawPage(box);
  } else {
    DrawRow(box, PickCurrent, true);
  }
}

void StepDown(const PickBox& box, bool wraps) {
  int to = PickCurrent;
  if (PickCurrent < box.Count) {
    to = PickCurrent + 1;
  } else if (wraps && !box.Scrolls()) {
    to = 1;
  }
  MoveBar(box, to);
}

void StepUp(const PickBox& box, bool wraps) {
  int to = PickCurrent;
  if (PickCurrent > 1) {
    to = PickCurrent - 1;
  } else if (wraps && !box.Scrolls()) {
    to = box.Count;
  }
  MoveBar(box, to);
}

void JumpTo(const PickBox& box, int current, int top) {
  PickCurrent = current;
  PickTop = top;
  DrawPage(box);
}

void PageUp(const PickBox& box) {
  if (box.Scrolls()) {
    if (PickCurrent > box.R) {
      // With R 10, PickTop 8 and PickCurrent 15, the bar goes to entry 5 and the top to 1, not
      // below it.
      JumpTo(box, PickCurrent - box.R, PickTop > box.R ? PickTop - box.R : 1);
    } else {
      JumpTo(box, 1, 1);
    }
  } else if (PickCurrent > 1) {
    MoveBar(box, 1);
  }
}

void PageDown(const PickBox& box) {
  int lastTop = box.Count - box.R + 1;
  if (box.Scrolls()) {
    if (PickCurrent + box.R <= box.Count) {
      // PickTop + 2 * R - 1 is the last entry the next page would show. With 25 entries, R 10 and
      // PickTop 8 that is 27, so the top becomes 16 and the page stays full.
      int top = PickTop + 2 * box.R - 1 > box.Count ? lastTop : PickTop + box.R;
      JumpTo(box, PickCurrent + box.R, top);
    } else {
      JumpTo(box, box.Count, lastTop);
    }
  } else if (PickCurrent < box.Count) {
    MoveBar(box, box.Count);
  }
}

void LetterJump(const PickBox& box, uint8_t letter) {
  for (int step = 1; step < box.Count; ++step) {
    // The search starts after the current entry and wraps, so pressing a letter again steps
    // through the entries that share it. With 5 entries and the bar on 4, it tries 5, 1, 2 and 3.
    int i = (PickCurrent - 1 + step) % box.Count + 1;
    if (HotLetter(box.Entry(i)) != letter) continue;
    if (OnPage(box, i)) {
      MoveBar(box, i);
    } else {
      // An entry off the page becomes its top row, unless that would leave empty rows at the end;
      // then the last full page is shown.
      JumpTo(box, i, i + box.R - 1 > box.Count ? box.Count - box.R + 1 : i);
    }
    return;
  }
}

void ToggleMark(const PickBox& box) {
  bool& mark = PickMarks[static_cast<size_t>(PickCurrent)];
  mark = !mark;
  DrawRow(box, PickCurrent, true);
}

// The rows of the box, whichever entries the page shows on them.
std::vector<PointTarget> RowTargets(const PickBox& box) {
  std::vector<PointTarget> targets;
  for (int r = 1; r <= box.R; ++r) targets.push_back({box.Left + 1, box.Right - 1, box.Top + r});
  return targets;
}

void PointAtRow(const PickBox& box, int r) {
  // The targets are fixed screen rows, so the entry depends on PickTop at the moment of pointing:
  // with PickTop 4, row 3 is entry 6.
  int a = PickTop + r - 1;
  if (a <= box.Count && a != PickCurrent) MoveBar(box, a);
}

uint8_t UpperCase(uint8_t k) { return k >= 'a' && k <= 'z' ? static_cast<uint8_t>(k - 32) : k; }

// Acts on one key; true when it ends the list.
bool HandleKey(const PickBox& box, uint8_t k) {
  const PickSettingsRecord& s = PickSettings;
  // End keys are tested first and exactly as read, so they win over marking and movement, and a
  // letter set as an end key matches in that case only.
  if (Contains(PickEndKeys, k)) return true;
  if (k == 0) return false;
  if (s.MarkingOn == 1 && Contains(PickMarkKeys, k)) {
    ToggleMark(box);
    return false;
  }
  uint8_t key = UpperCase(k);
  switch (key) {
    case Key::Esc:
    case Key::RightButton:
      return s.EscAllowed == 1;
    case Key::Down:
      StepDown(box, true);
      break;
    case Key::MouseDown:
      // MouseDown stops at the last entry, where Down may wrap to the first.
      StepDown(box, false);
      break;
    case Key::Up:
      StepUp(box, true);
      break;
    case Key::MouseUp:
      StepUp(box, false);
      break;
    case Key::Home:
      if (PickCurrent != 1) JumpTo(box, 1, 1);
      break;
    case Key::End:
      if (PickCurrent != box.Count) JumpTo(box, box.Count, box.Count - box.R + 1);
      break;
    case Key::PgUp:
      PageUp(box);
      break;
    case Key::PgDn:
      PageDown(box);
      break;
    default:
      if (key >= 'A' && key <= 'Z') LetterJump(box, key);
      break;
  }
  return false;
}

}  // namespace

void InitPickList() {
  PickSettings = PickSettingsRecord{};
  if (Monochrome()) {
    PickSettings.FrameFg = 15;
    PickSettings.FrameBg = 0;
    PickSettings.NormalBg = 0;
    PickSettings.BarBg = 0;
  }
  PickEndKeys = {Key::Enter, Key::LeftButton};
  PickMarkKeys = {Key::Space};
  PickTop = 1;
  PickCurrent = 1;
  PickLastKey = 0;
  PickMarks.fill(false);
}

void PickFromList(const std::vector<std::string>& entries, int width, int count) {
  PickTop = 1;
  PickCurrent = 1;
  PickMarks.fill(false);
  // The cap also keeps entry numbers within PickMarks.
  count = std::min({count, kMaxPickEntries, static_cast<int>(entries.size())});
  if (count < 1) {
    PickLastKey = Key::Esc;
    return;
  }
  std::vector<std::string> fitted;
  fitted.reserve(static_cast<size_t>(count));
  for (int a = 0; a < count; ++a) {
    fitted.push_back(
        entries[static_cast<size_t>(a)].substr(0, static_cast<size_t>(std::max(width, 0))));
  }
  PickBox box = MakeBox(fitted, count);
  const PickSettingsRecord& s = PickSettings;
  DrawFrame(box.Left, box.Top, box.Right, box.Bottom, s.FrameFg, s.FrameBg, s.FrameStyle);
  ClearArea(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1, s.NormalFg, s.NormalBg);
  DrawPage(box);
  // The callback holds box by reference; targets is declared after box and so is destroyed before
  // it.
  PointTargets targets(RowTargets(box), [&box](int r) { PointAtRow(box, r); });
  uint8_t k = 0;
  do {
    k = GetChoiceKey();
  } while (!HandleKey(box, k));
  PickLastKey = k;
}

}  // namespace tess
