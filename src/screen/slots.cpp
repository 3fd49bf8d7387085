// Stored screens (slots 1 to 12), showing them again at once, in part or
// sliding in, and the block operations on the selected screen.
#include <algorithm>

#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {
namespace {

using toolkit::Rect;
using toolkit::State;

constexpr int kSlideRowPauseMs = 50;
constexpr uint8_t kCreatedAttr = 0x0E;  // yellow on black

Cell& At(ScreenCells& cells, int64_t col, int64_t row) {
  return cells[CellIndex(static_cast<int>(col), static_cast<int>(row))];
}

// Copies the on-screen part of r in from to the rectangle of to whose top-left
// is (x, y); what would land off the screen is dropped. from must not be to.
void CopyCells(const ScreenCells& from, ScreenCells& to, const Rect& r, int64_t x, int64_t y) {
  auto c = toolkit::Clip(r);
  if (!c) return;
  for (int64_t row = c->Y1; row <= c->Y2; ++row) {
    for (int64_t col = c->X1; col <= c->X2; ++col) {
      toolkit::SetCell(to, x + (col - r.X1), y + (row - r.Y1),
                       from[CellIndex(static_cast<int>(col), static_cast<int>(row))]);
    }
  }
}

// One step of a slide into the on-screen rectangle r: the part of the picture
// that has come in so far, `shown` rows or columns, stands at the edge it
// enters by.
void SlideStep(const ScreenCells& picture, const Rect& r, int effect, int64_t shown) {
  ScreenCells& screen = State.Visible;
  switch (effect) {
    case 0:  // rising from the bottom edge: the picture's top rows first
      CopyCells(picture, screen, Rect{r.X1, r.Y1, r.X2, r.Y1 + shown - 1}, r.X1, r.Y2 - shown + 1);
      break;
    case 1:  // descending from the top edge: its bottom rows first
      CopyCells(picture, screen, Rect{r.X1, r.Y2 - shown + 1, r.X2, r.Y2}, r.X1, r.Y1);
      break;
    case 2:  // from the right edge: its left columns first
      CopyCells(picture, screen, Rect{r.X1, r.Y1, r.X1 + shown - 1, r.Y2}, r.X2 - shown + 1, r.Y1);
      break;
    default:  // from the left edge: its right columns first
      CopyCells(picture, screen, Rect{r.X2 - shown + 1, r.Y1, r.X2, r.Y2}, r.X1, r.Y1);
      break;
  }
}

// Rows come in with a pause each; columns, being many more, come in as fast
// as the screen shows them, each step still shown.
void Slide(const ScreenCells& picture, int effect, const Rect& area) {
  auto r = toolkit::Clip(area);
  if (!r || effect < 0 || effect > 3) return;
  bool rows = effect <= 1;
  int64_t steps = rows ? r->Y2 - r->Y1 + 1 : r->X2 - r->X1 + 1;
  for (int64_t shown = 1; shown <= steps; ++shown) {
    SlideStep(picture, *r, effect, shown);
    if (rows) {
      Pause(kSlideRowPauseMs);
    } else {
      PresentScreen();
    }
  }
}

}  // namespace

void SaveScreen(int slot) {
  if (slot < 1 || slot > kScreenSlots) return;
  State.Slots[static_cast<size_t>(slot - 1)] =
      toolkit::StoredScreen{State.Visible, toolkit::CurrentCursor()};
}

void RestoreScreen(int slot) {
  toolkit::StoredScreen* s = toolkit::SlotScreen(slot);
  if (!s) return;
  State.Visible = s->Cells;
  toolkit::SetCurrentCursor(s->Cursor);
}

void DisposeScreen(int slot) {
  if (!toolkit::SlotScreen(slot)) return;
  State.Slots[static_cast<size_t>(slot - 1)].reset();
  if (State.Selected == slot) State.Selected = 0;
}

// Every slot holds a whole screen; rows only says how much of it a caller
// means to use, so it changes nothing here.
void CreateScreen(int slot, int /*rows*/) {
  if (slot < 1 || slot > kScreenSlots) return;
  toolkit::StoredScreen s;
  s.Cells.fill(Cell{' ', kCreatedAttr});
  // The cursor keeps its current look: a screen built out of sight with the
  // cursor hidden must not show it when it slides in.
  s.Cursor = CursorState{1, 1, State.Shape};
  State.Slots[static_cast<size_t>(slot - 1)] = s;
}

void SelectScreen(int slot) {
  if (slot == 0 || toolkit::SlotScreen(slot)) State.Selected = slot;
}

bool SlotInUse(int slot) { return toolkit::SlotScreen(slot) != nullptr; }

void RestoreScreenPart(int slot, int x1, int y1, int x2, int y2, int x, int y) {
  toolkit::StoredScreen* s = toolkit::SlotScreen(slot);
  if (!s) return;
  CopyCells(s->Cells, State.Visible, Rect{x1, y1, x2, y2}, x, y);
}

void SlideInScreen(int slot, int effect) {
  toolkit::StoredScreen* s = toolkit::SlotScreen(slot);
  if (!s || effect < 0 || effect > 3) return;
  Slide(s->Cells, effect, Rect{});
  toolkit::SetCurrentCursor(s->Cursor);
}

void SlideInScreenPart(int slot, int effect, int x1, int y1, int x2, int y2) {
  toolkit::StoredScreen* s = toolkit::SlotScreen(slot);
  if (!s) return;
  Slide(s->Cells, effect, Rect{x1, y1, x2, y2});
}

void CopyArea(int x1, int y1, int x2, int y2, int x, int y) {
  ScreenCells& cells = toolkit::Target();
  const ScreenCells before = cells;  // source and destination may overlap
  CopyCells(before, cells, Rect{x1, y1, x2, y2}, x, y);
}

void MoveArea(int x1, int y1, int x2, int y2, int x, int y) {
  ScreenCells& cells = toolkit::Target();
  const ScreenCells before = cells;
  Rect r{x1, y1, x2, y2};
  if (auto c = toolkit::Clip(r)) {
    for (int64_t row = c->Y1; row <= c->Y2; ++row) {
      for (int64_t col = c->X1; col <= c->X2; ++col) At(cells, col, row).Ch = ' ';
    }
  }
  CopyCells(before, cells, r, x, y);
}

void ScrollArea(int direction, int x1, int y1, int x2, int y2) {
  auto c = toolkit::Clip(Rect{x1, y1, x2, y2});
  if (!c) return;
  ScreenCells& cells = toolkit::Target();
  switch (direction) {
    case 0:
      for (int64_t row = c->Y1; row < c->Y2; ++row) {
        for (int64_t col = c->X1; col <= c->X2; ++col)
          At(cells, col, row) = At(cells, col, row + 1);
      }
      for (int64_t col = c->X1; col <= c->X2; ++col) At(cells, col, c->Y2).Ch = ' ';
      break;
    case 1:
      for (int64_t row = c->Y2; row > c->Y1; --row) {
        for (int64_t col = c->X1; col <= c->X2; ++col)
          At(cells, col, row) = At(cells, col, row - 1);
      }
      for (int64_t col = c->X1; col <= c->X2; ++col) At(cells, col, c->Y1).Ch = ' ';
      break;
    case 2:
      for (int64_t row = c->Y1; row <= c->Y2; ++row) {
        for (int64_t col = c->X1; col < c->X2; ++col) At(cells, col, row) = At(cells, col + 1, row);
        At(cells, c->X2, row).Ch = ' ';
      }
      break;
    case 3:
      for (int64_t row = c->Y1; row <= c->Y2; ++row) {
        for (int64_t col = c->X2; col > c->X1; --col) At(cells, col, row) = At(cells, col - 1, row);
        At(cells, c->X1, row).Ch = ' ';
      }
      break;
    default:
      break;
  }
}

}  // namespace tess
