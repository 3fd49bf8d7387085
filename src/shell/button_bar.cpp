/*
 * Turns a script's letters into a row of buttons, lets the student pick one and acts on the pick.
 * ButtonBar adds the letters up to a sum, the sum selects a fixed layout, and ChooseButton runs
 * the key and pointer loop on that layout. HELP comes back to the same bar, while the other
 * buttons end it. QUIT reports back through ScriptFile.SectionEnded and, on a topic page, through
 * the topic's saved record.
 */
#include "shell/button_bar.h"

#include <string_view>
#include <vector>

#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/script_file.h"
#include "script/topic_progress.h"
#include "shell/help_viewer.h"

namespace tess {
namespace {

constexpr int kBarRow = 25;

enum class ButtonKind { Continue, Quit, Help, PageBack };

struct BarButton {
  ButtonKind Kind;
  int Col;
};

// FirstCurrent is an index from 0 into Buttons; in each layout below it points at CONTINUE, so
// Enter alone goes on.
struct Bar {
  std::vector<BarButton> Buttons;
  size_t FirstCurrent = 0;
};

const char* Label(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::Continue:
      return " CONTINUE ";
    case ButtonKind::Quit:
      return "   QUIT   ";
    case ButtonKind::Help:
      return "   HELP   ";
    case ButtonKind::PageBack:
      return " PAGEBACK ";
  }
  return "";
}

// The sum starts at 1, so "HP" gives 1 + 1 + 4 = 6 and "N" gives 3. A repeated letter counts
// again; other characters, lower case included, add nothing.
int LetterSum(std::string_view args) {
  int sum = 1;
  for (char c : args) {
    if (c == 'H') sum += 1;
    if (c == 'N') sum += 2;
    if (c == 'P') sum += 4;
  }
  return sum;
}

// The bars of sums 1, 2 and 4 to 8; sum 3 is the lone CONTINUE.
Bar BarFor(int sum) {
  using K = ButtonKind;
  switch (sum) {
    case 1:
      return {{{K::Continue, 20}, {K::Quit, 45}}, 0};
    case 2:
      return {{{K::Help, 10}, {K::Continue, 35}, {K::Quit, 60}}, 1};
    case 4:
      return {{{K::Help, 20}, {K::Continue, 45}}, 1};
    case 5:
      return {{{K::PageBack, 10}, {K::Continue, 35}, {K::Quit, 60}}, 1};
    case 6:
      return {{{K::Help, 5}, {K::PageBack, 25}, {K::Continue, 45}, {K::Quit, 65}}, 2};
    case 7:
      return {{{K::PageBack, 20}, {K::Continue, 45}}, 1};
    case 8:
      return {{{K::Help, 10}, {K::Continue, 35}, {K::PageBack, 60}}, 1};
    // No layout: ButtonBar sees an empty Buttons and returns without drawing or waiting.
    default:
      return {};
  }
}

void DrawButton(const BarButton& b, bool current) {
  if (current) {
    PutText(b.Col, kBarRow, 15, 4, Label(b.Kind));
  } else {
    PutText(b.Col, kBarRow, 0, 7, Label(b.Kind));
  }
}

bool IsEndKey(uint8_t k) { return k == Key::Enter || k == Key::LeftButton; }

bool IsNextKey(uint8_t k) {
  return k == Key::Space || k == Key::MouseDown || k == Key::MouseRight || k == Key::Right ||
         k == Key::Down;
}

bool IsPreviousKey(uint8_t k) {
  return k == Key::MouseUp || k == Key::MouseLeft || k == Key::Up || k == Key::Left;
}

// Both columns are inclusive: a ten-character caption at column 20 covers 20 to 29.
PointTarget CaptionTarget(int col, ButtonKind kind) {
  return {col, col + static_cast<int>(std::string_view(Label(kind)).size()) - 1, kBarRow};
}

void LoneContinue() {
  constexpr int kLoneCol = 35;
  PutText(kLoneCol, kBarRow, 15, 4, Label(ButtonKind::Continue));
  PointTargets targets({CaptionTarget(kLoneCol, ButtonKind::Continue)}, nullptr);
  while (!IsEndKey(GetKey())) {
  }
}

// Moves the red button until Enter or the left button; returns the chosen one.
size_t ChooseButton(const Bar& bar, size_t current) {
  for (const BarButton& b : bar.Buttons) DrawButton(b, false);
  DrawButton(bar.Buttons[current], true);
  const size_t n = bar.Buttons.size();
  // current is captured by reference, so a move by key and one by pointer change the same
  // variable, and just two buttons are redrawn.
  auto moveTo = [&](size_t next) {
    if (next == current) return;
    DrawButton(bar.Buttons[current], false);
    current = next;
    DrawButton(bar.Buttons[current], true);
  };
  std::vector<PointTarget> captions;
  for (const BarButton& b : bar.Buttons) captions.push_back(CaptionTarget(b.Col, b.Kind));
  // Targets are numbered from 1 in the order of captions, the buttons from 0.
  PointTargets targets(captions, [&](int target) { moveTo(static_cast<size_t>(target - 1)); });
  for (;;) {
    FlushKeyboard();
    uint8_t k = GetChoiceKey();
    if (IsEndKey(k)) return current;
    if (IsNextKey(k)) moveTo((current + 1) % n);
    // Adding n - 1 steps back without going below zero in an unsigned type: from 0 of 3 buttons,
    // (0 + 3 - 1) % 3 = 2.
    if (IsPreviousKey(k)) moveTo((current + n - 1) % n);
  }
}

// QUIT on a topic's tutorial page remembers the page to resume from; a
// course-file section has no progress to keep.
void QuitSection() {
  if (TopicRecord* record = CurrentTopicRecord()) {
    record->ResumePage = static_cast<uint8_t>(ScriptFile.PageCounter & 0xFF);
    ScriptFile.SectionEnded = true;
    SaveProgress();
  }
  ScriptFile.SectionEnded = true;
}

}  // namespace

void ButtonBar(std::string_view args) {
  int sum = LetterSum(args);
  if (sum == 3) {
    LoneContinue();
    return;
  }
  Bar bar = BarFor(sum);
  if (bar.Buttons.empty()) return;
  size_t current = bar.FirstCurrent;
  for (;;) {
    // current is kept across HELP, so the bar comes back with HELP still red.
    current = ChooseButton(bar, current);
    switch (bar.Buttons[current].Kind) {
      case ButtonKind::Continue:
        return;
      case ButtonKind::Quit:
        QuitSection();
        return;
      case ButtonKind::PageBack:
        PageBack();
        return;
      case ButtonKind::Help:
        ShowHelp();
        break;
    }
  }
}

void ButtonBarCommand() { ButtonBar(ScriptLine); }

}  // namespace tess
