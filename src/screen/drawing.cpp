// Direct writes, fills, frames and lines. They change cells of the selected
// screen only; the cursor never moves and nothing scrolls.
#include <algorithm>
#include <iterator>

#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {
namespace {

using toolkit::Rect;
using toolkit::Target;

// The rows of kFrameStyles fill these fields by position, so the order here must match the table.
struct FrameChars {
  uint8_t TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};

constexpr FrameChars kFrameStyles[] = {
    {' ', ' ', ' ', ' ', ' ', ' '},  // 0 blanks
    {218, 191, 192, 217, 196, 179},  // 1 single
    {201, 187, 200, 188, 205, 186},  // 2 double
    {214, 183, 211, 189, 196, 186},  // 3 double sides, single top and bottom
    {213, 184, 212, 190, 205, 179},  // 4 single sides, double top and bottom
};

// A style past the table becomes the character for all six parts: 35 draws the frame in '#'. Only
// the low byte counts, so 256 is style 0 and -1 is character 255.
FrameChars FrameCharsOf(int style) {
  auto s = static_cast<uint8_t>(style);
  if (s < std::size(kFrameStyles)) return kFrameStyles[s];
  return {s, s, s, s, s, s};
}

// Line styles 0 to 9; from 10 on, as for 5, the style is the character.
constexpr uint8_t kHLineChars[] = {' ', 196, 205, 196, 205, 5, 196, 205, 196, 205};
constexpr uint8_t kVLineChars[] = {' ', 179, 186, 186, 179, 5, 179, 186, 179, 186};

// The table is taken as a reference to an array of ten; as a plain pointer it would lose the size
// that the range check needs.
uint8_t LineChar(const uint8_t (&table)[10], int style) {
  auto s = static_cast<uint8_t>(style);
  return s < std::size(table) ? table[s] : s;
}

void Row(int64_t x1, int64_t x2, int64_t y, Cell cell) {
  toolkit::FillRect(Target(), Rect{x1, y, x2, y}, cell);
}

void Column(int64_t x, int64_t y1, int64_t y2, Cell cell) {
  toolkit::FillRect(Target(), Rect{x, y1, x, y2}, cell);
}

// Growth runs one step per cell of distance; coordinates far off the screen
// are pulled in so that no rectangle makes it run for ages.
int64_t GrowLimit(int v) { return std::clamp<int64_t>(v, -2 * kScreenCols, 3 * kScreenCols); }

}  // namespace

// The column is counted in 64 bits, so a start near the int limit cannot overflow. A start left of
// the screen does not shift the text: "ABCDE" at x = -1 shows "CDE" from column 1.
void PutText(int x, int y, int fg, int bg, std::string_view text) {
  Cell cell{' ', MakeAttr(fg, bg)};
  int64_t col = x;
  for (char c : text) {
    if (col > kScreenCols) break;
    cell.Ch = static_cast<uint8_t>(c);
    toolkit::SetCell(Target(), col++, y, cell);
  }
}

// Works like PutText but passes on no colours, only the characters.
void WritePlain(int x, int y, std::string_view text) {
  int64_t col = x;
  for (char c : text) {
    if (col > kScreenCols) break;
    toolkit::SetChar(Target(), col++, y, static_cast<uint8_t>(c));
  }
}

// An odd spare column goes to the right: four characters between columns 10 and 20 start at 13,
// with three free cells before them and four after. A text as wide as the span or wider starts at
// x1.
void WriteCentered(int x1, int x2, int y, int fg, int bg, std::string_view text) {
  int64_t width = int64_t{x2} - x1 + 1;
  auto length = static_cast<int64_t>(text.size());
  int64_t start = length < width ? x1 + (width - length) / 2 : x1;
  if (start > kScreenCols) return;
  // Characters left of column 1 are dropped; skip them without walking the text.
  size_t skip = start < 1 ? static_cast<size_t>(std::min<int64_t>(1 - start, length)) : 0;
  // skip is at most the text's length, so substr cannot throw. A start of -2 drops three
  // characters and writes the rest from column 1.
  PutText(static_cast<int>(std::max<int64_t>(start, 1)), y, fg, bg, text.substr(skip));
}

void WriteDown(int x, int y, int fg, int bg, std::string_view text) {
  Cell cell{' ', MakeAttr(fg, bg)};
  int64_t row = y;
  for (char c : text) {
    if (row > kScreenRows) break;
    cell.Ch = static_cast<uint8_t>(c);
    toolkit::SetCell(Target(), x, row++, cell);
  }
}

void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch) {
  toolkit::FillRect(Target(), Rect{x1, y1, x2, y2}, Cell{ch, MakeAttr(fg, bg)});
}

void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  FillArea(x1, y1, std::min(x2, kScreenCols), y2, fg, bg, ' ');
}

void ClearRow(int y, int fg, int bg) { FillArea(1, y, kScreenCols, y, fg, bg, ' '); }

// Changes colours and leaves the characters alone. The cells are indexed directly here, so the
// rectangle must be clipped first; one with no cell on the screen ends the call.
void ColorArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  auto c = toolkit::Clip(Rect{x1, y1, x2, y2});
  if (!c) return;
  uint8_t attr = MakeAttr(fg, bg);
  ScreenCells& cells = Target();
  for (int64_t row = c->Y1; row <= c->Y2; ++row) {
    for (int64_t col = c->X1; col <= c->X2; ++col) {
      cells[CellIndex(static_cast<int>(col), static_cast<int>(row))].Attr = attr;
    }
  }
}

// The sides leave out the corners, which are set last. In a frame one column wide the right
// corners replace the left ones, and in one a single row high the bottom corners replace the top
// ones. The 64-bit copies keep l + 1 and r - 1 from overflowing at the int limits.
void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  if (x1 > x2 || y1 > y2) return;
  FrameChars f = FrameCharsOf(style);
  uint8_t attr = MakeAttr(fg, bg);
  int64_t l = x1, t = y1, r = x2, b = y2;
  Row(l + 1, r - 1, t, Cell{f.Horizontal, attr});
  Row(l + 1, r - 1, b, Cell{f.Horizontal, attr});
  Column(l, t + 1, b - 1, Cell{f.Vertical, attr});
  Column(r, t + 1, b - 1, Cell{f.Vertical, attr});
  ScreenCells& cells = Target();
  toolkit::SetCell(cells, l, t, Cell{f.TopLeft, attr});
  toolkit::SetCell(cells, r, t, Cell{f.TopRight, attr});
  toolkit::SetCell(cells, l, b, Cell{f.BottomLeft, attr});
  toolkit::SetCell(cells, r, b, Cell{f.BottomRight, attr});
}

void DrawFilledFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  if (x1 > x2 || y1 > y2) return;
  DrawFrame(x1, y1, x2, y2, fg, bg, style);
  toolkit::FillRect(Target(),
                    Rect{int64_t{x1} + 1, int64_t{y1} + 1, int64_t{x2} - 1, int64_t{y2} - 1},
                    Cell{' ', MakeAttr(fg, bg)});
}

// Draws ever larger filled frames from the middle outwards, each covering the one before, until
// the full size is reached.
void GrowFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  if (x1 > x2 || y1 > y2) return;
  int64_t l = GrowLimit(x1), t = GrowLimit(y1), r = GrowLimit(x2), b = GrowLimit(y2);
  int64_t cx = l + (r - l) / 2, cy = t + (b - t) / 2;
  // The first frame is four cells each way around the centre. A side shorter than that starts at
  // its full length instead, since the seed would stick out of the rectangle.
  int64_t a1 = cx - 1, a2 = cx + 2, b1 = cy - 1, b2 = cy + 2;
  if (r - l < 3) a1 = l, a2 = r;
  if (b - t < 3) b1 = t, b2 = b;
  int64_t step = (r - l + 1) < 2 * (b - t + 1) ? 2 : 1;
  for (;;) {
    DrawFilledFrame(static_cast<int>(a1), static_cast<int>(b1), static_cast<int>(a2),
                    static_cast<int>(b2), fg, bg, style);
    // Drawing only changes the buffer; this pause is what puts the step on the screen.
    Pause(kGrowFrameStepMs);
    // Tested after drawing, so the full size is drawn even when it is also the first step. The
    // exit needs exact equality, which the max and min below guarantee by stopping each edge at
    // its limit: for columns 10 to 20 and rows 5 to 12 the left edge goes 14, 12, 10 and the right
    // 17, 19, 20.
    if (a1 == l && a2 == r && b1 == t && b2 == b) break;
    a1 = std::max(l, a1 - step);
    a2 = std::min(r, a2 + step);
    b1 = std::max(t, b1 - 1);
    b2 = std::min(b, b2 + 1);
  }
  // The rectangle may have been pulled in; the last frame stands where it was asked for.
  if (l != x1 || t != y1 || r != x2 || b != y2) DrawFilledFrame(x1, y1, x2, y2, fg, bg, style);
}

// The two ends may come in either order; they are sorted before the row is filled.
void DrawHLine(int x1, int x2, int y, int fg, int bg, int style) {
  Row(std::min(x1, x2), std::max(x1, x2), y, Cell{LineChar(kHLineChars, style), MakeAttr(fg, bg)});
}

void DrawVLine(int x, int y1, int y2, int fg, int bg, int style) {
  Column(x, std::min(y1, y2), std::max(y1, y2),
         Cell{LineChar(kVLineChars, style), MakeAttr(fg, bg)});
}

}  // namespace tess
