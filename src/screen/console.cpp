// The text console: a cursor inside a viewport, a current attribute, flowing
// output with wrap and scroll, and line input with echo. Output goes to the
// selected screen, like every write.
#include <algorithm>
#include <vector>

#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {
namespace {

using toolkit::Rect;
using toolkit::State;

constexpr int kBellHz = 800;
constexpr int kBellMs = 100;

const Rect& View() { return State.Viewport; }

bool InViewport(int64_t col, int64_t row) {
  return col >= View().X1 && col <= View().X2 && row >= View().Y1 && row <= View().Y2;
}

// The cursor may stand outside the viewport when a window gave back a cursor
// saved under another one; output starts at the nearest cell inside.
void KeepCursorInViewport() {
  State.CursorCol = static_cast<int>(std::clamp<int64_t>(State.CursorCol, View().X1, View().X2));
  State.CursorRow = static_cast<int>(std::clamp<int64_t>(State.CursorRow, View().Y1, View().Y2));
}

void ScrollViewportUp() {
  ScreenCells& cells = toolkit::Target();
  const Rect& v = View();
  for (int64_t row = v.Y1; row < v.Y2; ++row) {
    for (int64_t col = v.X1; col <= v.X2; ++col) {
      cells[CellIndex(static_cast<int>(col), static_cast<int>(row))] =
          cells[CellIndex(static_cast<int>(col), static_cast<int>(row + 1))];
    }
  }
  toolkit::FillRect(cells, Rect{v.X1, v.Y2, v.X2, v.Y2}, Cell{' ', State.TextAttr});
  ++State.ConsoleScrolls;
}

void LineFeed() {
  if (State.CursorRow < View().Y2) {
    ++State.CursorRow;
  } else {
    ScrollViewportUp();
  }
}

void Bell() {
  StartTone(kBellHz);
  Pause(kBellMs);
  StopTone();
}

KeyEvent NextKeystroke() {
  for (;;) {
    PresentScreen();
    KeyEvent key;
    if (toolkit::ReadKeystroke(key)) return key;
    Host().WaitForInput(kNoDeadline);
  }
}

// Where one echoed character of line input was written, and how often the
// console had scrolled by then, so that Backspace can find it again.
struct Echo {
  int Col, Row;
  uint64_t Scrolls;
};

void EraseEcho(const Echo& e) {
  int64_t row = e.Row - static_cast<int64_t>(State.ConsoleScrolls - e.Scrolls);
  if (!InViewport(e.Col, row)) return;  // scrolled away: nothing left to erase
  toolkit::SetCell(toolkit::Target(), e.Col, row, Cell{' ', State.TextAttr});
  State.CursorCol = e.Col;
  State.CursorRow = static_cast<int>(row);
}

}  // namespace

// --- Cursor ----------------------------------------------------------------

void MoveCursor(int x, int y) {
  int64_t col = View().X1 + int64_t{x} - 1;
  int64_t row = View().Y1 + int64_t{y} - 1;
  if (!InViewport(col, row)) return;
  State.CursorCol = static_cast<int>(col);
  State.CursorRow = static_cast<int>(row);
}

int CursorColumn() { return State.CursorCol - static_cast<int>(View().X1) + 1; }
int CursorRow() { return State.CursorRow - static_cast<int>(View().Y1) + 1; }

void CursorOn() { State.Shape = toolkit::NormalCursorShape(); }
void CursorOff() { State.Shape.Visible = false; }

CursorShape GetCursorShape() { return State.Shape; }
void SetCursorShape(CursorShape shape) { State.Shape = shape; }

// --- Console -----------------------------------------------------------------

void ClearScreen() {
  toolkit::FillRect(toolkit::Target(), View(), Cell{' ', State.TextAttr});
  State.CursorCol = static_cast<int>(View().X1);
  State.CursorRow = static_cast<int>(View().Y1);
}

void SetTextColor(int colour) {
  State.TextAttr = static_cast<uint8_t>((State.TextAttr & 0x70) | (MakeAttr(colour, 0) & 0x8F));
}

void SetBackground(int colour) {
  State.TextAttr = static_cast<uint8_t>((State.TextAttr & 0x8F) | (MakeAttr(0, colour) & 0x70));
}

void SetViewport(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenCols || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  State.Viewport = Rect{x1, y1, x2, y2};
  if (!InViewport(State.CursorCol, State.CursorRow)) {
    State.CursorCol = x1;
    State.CursorRow = y1;
  }
}

uint8_t ConsoleAttr() { return State.TextAttr; }

void ConsoleWriteChar(uint8_t ch) {
  KeepCursorInViewport();
  switch (ch) {
    case 7:
      Bell();
      break;
    case 8:
      if (State.CursorCol > View().X1) --State.CursorCol;
      break;
    case 10:
      LineFeed();
      break;
    case 13:
      State.CursorCol = static_cast<int>(View().X1);
      break;
    default:
      toolkit::SetCell(toolkit::Target(), State.CursorCol, State.CursorRow,
                       Cell{ch, State.TextAttr});
      if (State.CursorCol < View().X2) {
        ++State.CursorCol;
      } else {
        State.CursorCol = static_cast<int>(View().X1);
        LineFeed();
      }
      break;
  }
}

void ConsoleWrite(std::string_view text) {
  for (char c : text) ConsoleWriteChar(static_cast<uint8_t>(c));
}

void ConsoleLineEnd() {
  ConsoleWriteChar(13);
  ConsoleWriteChar(10);
}

std::string ConsoleReadLine(size_t maxLength) {
  // The student sees where the typing goes, even where the program keeps the
  // cursor hidden; the cursor's look comes back afterwards.
  CursorShape shape = GetCursorShape();
  if (!shape.Visible) CursorOn();
  std::string line;
  std::vector<Echo> echoes;
  for (;;) {
    KeyEvent key = NextKeystroke();
    uint8_t ch = key.Char;
    if (ch == 0) continue;  // extended keys have no place in a typed line
    if (ch == Key::Enter) {
      ConsoleLineEnd();
      SetCursorShape(shape);
      return line;
    }
    if (ch == Key::Backspace || ch == 127) {
      if (!line.empty()) {
        line.pop_back();
        EraseEcho(echoes.back());
        echoes.pop_back();
      }
      continue;
    }
    if (ch < 32 || line.size() >= maxLength) continue;
    KeepCursorInViewport();
    echoes.push_back(Echo{State.CursorCol, State.CursorRow, State.ConsoleScrolls});
    ConsoleWriteChar(ch);
    line.push_back(static_cast<char>(ch));
  }
}

}  // namespace tess
