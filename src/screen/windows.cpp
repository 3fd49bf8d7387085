// The window stack: each window keeps exactly the cells it covers (its shadow
// included) and the cursor, and gives them back when it closes.
#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {
namespace {

using toolkit::Rect;
using toolkit::State;

constexpr uint8_t kShadowChar = 219;
constexpr uint8_t kShadowAttr = 0x08;  // dark grey on black

// Styles 5 to 9 are the frames 0 to 4 with a shadow; there is no room for the
// shadow against the left edge, so there the frame stands alone.
bool HasShadowStyle(int style) { return style >= 5 && style <= 9; }

void SaveRect(toolkit::SavedWindow& w, const ScreenCells& cells, const Rect& r) {
  auto c = toolkit::Clip(r);
  if (!c) return;
  for (int64_t row = c->Y1; row <= c->Y2; ++row) {
    for (int64_t col = c->X1; col <= c->X2; ++col) {
      int i = CellIndex(static_cast<int>(col), static_cast<int>(row));
      w.Cells.emplace_back(i, cells[static_cast<size_t>(i)]);
    }
  }
}

// The shadow: down the column left of the window, one row lower than it, and
// along the row below it, stopping two columns short of its right edge.
Rect ShadowColumn(int x1, int y1, int y2) {
  return Rect{int64_t{x1} - 1, int64_t{y1} + 1, int64_t{x1} - 1, int64_t{y2} + 1};
}
Rect ShadowRow(int x1, int x2, int y2) {
  return Rect{x1, int64_t{y2} + 1, int64_t{x2} - 2, int64_t{y2} + 1};
}

void Open(int x1, int y1, int x2, int y2, int fg, int bg, int style, bool growing) {
  if (static_cast<int>(State.Windows.size()) >= kMaxWindows) return;
  bool shadowStyle = HasShadowStyle(style);
  bool shadow = shadowStyle && x1 > 1 && x1 <= x2 && y1 <= y2;
  int frameStyle = shadowStyle ? style - 5 : style;

  toolkit::SavedWindow w;
  w.Screen = State.Selected;
  w.Cursor = toolkit::CurrentCursor();
  ScreenCells& cells = toolkit::Target();
  SaveRect(w, cells, Rect{x1, y1, x2, y2});
  if (shadow) {
    SaveRect(w, cells, ShadowColumn(x1, y1, y2));
    SaveRect(w, cells, ShadowRow(x1, x2, y2));
  }
  State.Windows.push_back(std::move(w));

  if (growing) {
    GrowFrame(x1, y1, x2, y2, fg, bg, frameStyle);
  } else {
    DrawFilledFrame(x1, y1, x2, y2, fg, bg, frameStyle);
  }
  if (shadow) {
    toolkit::FillRect(cells, ShadowColumn(x1, y1, y2), Cell{kShadowChar, kShadowAttr});
    toolkit::FillRect(cells, ShadowRow(x1, x2, y2), Cell{kShadowChar, kShadowAttr});
  }
}

}  // namespace

void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  Open(x1, y1, x2, y2, fg, bg, style, false);
}

void OpenGrowingWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  Open(x1, y1, x2, y2, fg, bg, style, true);
}

void CloseWindow() {
  if (State.Windows.empty()) return;
  toolkit::SavedWindow w = std::move(State.Windows.back());
  State.Windows.pop_back();
  // A window drawn on a slot that has since been freed has nowhere to go back to.
  ScreenCells* cells = &State.Visible;
  if (w.Screen != 0) {
    toolkit::StoredScreen* s = toolkit::SlotScreen(w.Screen);
    cells = s ? &s->Cells : nullptr;
  }
  if (cells) {
    for (auto it = w.Cells.rbegin(); it != w.Cells.rend(); ++it) {
      (*cells)[static_cast<size_t>(it->first)] = it->second;
    }
  }
  toolkit::SetCurrentCursor(w.Cursor);
}

int OpenWindowCount() { return static_cast<int>(State.Windows.size()); }

}  // namespace tess
