// A headless host that keeps every screen it is shown, and small ways of
// reading the screen back.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/screen.h"

namespace tess::testing {

// The characters of a row of cells from x1 to x2, code page 437.
inline std::string Chars(const ScreenCells& cells, int row, int x1 = 1, int x2 = kScreenCols) {
  std::string s;
  for (int col = x1; col <= x2; ++col) s += static_cast<char>(cells[CellIndex(col, row)].Ch);
  return s;
}

// The same for the visible screen; cells off the screen read as blanks.
inline std::string Chars(int row, int x1 = 1, int x2 = kScreenCols) {
  std::string s;
  for (int col = x1; col <= x2; ++col) s += static_cast<char>(CellAt(col, row).Ch);
  return s;
}

// A headless host that keeps every screen it is shown, with the time it was shown.
class RecordingHost : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  struct Shown {
    ScreenCells Cells;
    CursorState Cursor;
    int64_t AtMs;
    std::string Chars(int row, int x1 = 1, int x2 = kScreenCols) const {
      return testing::Chars(Cells, row, x1, x2);
    }
    bool Shows(const std::string& text) const {
      for (int row = 1; row <= kScreenRows; ++row) {
        if (Chars(row).find(text) != std::string::npos) return true;
      }
      return false;
    }
  };
  void Present(const ScreenCells& cells, const CursorState& cursor) override {
    Frames.push_back({cells, cursor, NowMs()});
    HeadlessPlatform::Present(cells, cursor);
  }
  // The first frame that shows text, or null.
  const Shown* FirstShowing(const std::string& text) const {
    for (const Shown& f : Frames) {
      if (f.Shows(text)) return &f;
    }
    return nullptr;
  }
  std::vector<Shown> Frames;
};

// Every cell different from its neighbours, in character and colour, so that
// any cell put back in the wrong place or left changed shows.
inline void FillWithPattern() {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      char ch = static_cast<char>('!' + (col * 7 + row * 3) % 90);
      PutText(col, row, (col + row) % 16, row % 8, std::string(1, ch));
    }
  }
}

}  // namespace tess::testing
