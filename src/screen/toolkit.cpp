// The toolkit's state, its binding to the host, and the cell helpers.
#include <algorithm>
#include <stdexcept>

#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {
namespace toolkit {

// Holds the one State that the toolkit's parts share, and its link to the host. InitToolkit has to
// run first: until it has set HostPtr, Host throws, and so does PresentScreen, which goes through
// it. The cell helpers change only the array they are given; PresentScreen hands State.Visible and
// the cursor to the host.
ToolkitState State;

// A selected slot that has since been freed falls through to the visible cells, so there is always
// an array to draw on.
ScreenCells& Target() {
  if (State.Selected != 0) {
    if (StoredScreen* s = SlotScreen(State.Selected)) return s->Cells;
  }
  return State.Visible;
}

StoredScreen* SlotScreen(int slot) {
  if (slot < 1 || slot > kScreenSlots) return nullptr;
  auto& s = State.Slots[static_cast<size_t>(slot - 1)];
  return s ? &*s : nullptr;
}

bool OnScreen(int64_t col, int64_t row) {
  return col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows;
}

std::optional<Rect> Clip(const Rect& r) {
  Rect c{std::max<int64_t>(r.X1, 1), std::max<int64_t>(r.Y1, 1),
         std::min<int64_t>(r.X2, kScreenCols), std::min<int64_t>(r.Y2, kScreenRows)};
  // Corners given the wrong way round end here too: X1 = 10 with X2 = 5 gives nullopt, not a
  // swapped rectangle.
  if (c.X1 > c.X2 || c.Y1 > c.Y2) return std::nullopt;
  return c;
}

void SetCell(ScreenCells& cells, int64_t col, int64_t row, Cell cell) {
  // The test runs on the 64-bit values, before the casts to int could cut a far-off coordinate
  // down to one on the screen.
  if (OnScreen(col, row)) cells[CellIndex(static_cast<int>(col), static_cast<int>(row))] = cell;
}

void SetChar(ScreenCells& cells, int64_t col, int64_t row, uint8_t ch) {
  if (OnScreen(col, row)) cells[CellIndex(static_cast<int>(col), static_cast<int>(row))].Ch = ch;
}

void FillRect(ScreenCells& cells, const Rect& r, Cell cell) {
  auto c = Clip(r);
  if (!c) return;
  for (int64_t row = c->Y1; row <= c->Y2; ++row) {
    for (int64_t col = c->X1; col <= c->X2; ++col) SetCell(cells, col, row, cell);
  }
}

CursorShape NormalCursorShape() {
  return State.Mono ? CursorShape{12, 13, true} : CursorShape{6, 7, true};
}

CursorState CurrentCursor() { return CursorState{State.CursorCol, State.CursorRow, State.Shape}; }

void SetCurrentCursor(const CursorState& cursor) {
  State.CursorCol = std::clamp(cursor.Col, 1, kScreenCols);
  State.CursorRow = std::clamp(cursor.Row, 1, kScreenRows);
  State.Shape = cursor.Shape;
}

}  // namespace toolkit

using toolkit::State;

void InitToolkit(Platform& host) {
  State = toolkit::ToolkitState{};
  State.HostPtr = &host;
  State.Mono = host.Monochrome();
  State.Mouse = host.MousePresent();
  State.Visible.fill(toolkit::kBlank);
  // Reads State.Mono, so it must follow the host's answer above.
  State.Shape = toolkit::NormalCursorShape();
  State.PauseDeadline = host.NowMs();
}

Platform& Host() {
  if (!State.HostPtr) throw std::logic_error("the screen toolkit has no host: InitToolkit first");
  return *State.HostPtr;
}

bool Monochrome() { return State.Mono; }
bool MousePresent() { return State.Mouse; }

uint8_t MakeAttr(int fg, int bg) {
  unsigned f = static_cast<unsigned>(fg) & 0xFF;
  unsigned b = static_cast<unsigned>(bg) & 0x07;
  // A foreground with any of bits 4 to 7 set turns on the top bit: fg 20 with bg 1 gives 0x04 |
  // 0x10 | 0x80 = 0x94.
  return static_cast<uint8_t>((f & 0x0F) | (b << 4) | ((f & 0xF0) != 0 ? 0x80 : 0));
}

const ScreenCells& VisibleCells() { return State.Visible; }

Cell CellAt(int col, int row) {
  if (!toolkit::OnScreen(col, row)) return toolkit::kBlank;
  return State.Visible[CellIndex(col, row)];
}

CursorState VisibleCursor() { return toolkit::CurrentCursor(); }

void PresentScreen() { Host().Present(State.Visible, VisibleCursor()); }

}  // namespace tess
