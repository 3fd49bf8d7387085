// A toolkit bound to a fresh headless host for each test, and small ways of
// reading the screen back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/screen.h"

namespace tess::testing {

// A headless host that keeps every screen it is shown, with the time it was shown.
class RecordingHost : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  struct Shown {
    ScreenCells Cells;
    CursorState Cursor;
    int64_t AtMs;
  };
  void Present(const ScreenCells& cells, const CursorState& cursor) override {
    Frames.push_back({cells, cursor, NowMs()});
    HeadlessPlatform::Present(cells, cursor);
  }
  std::vector<Shown> Frames;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { InitToolkit(host); }
  RecordingHost host;
};

// The characters of a row of the visible screen from x1 to x2.
inline std::string Chars(int row, int x1 = 1, int x2 = kScreenCols) {
  std::string s;
  for (int col = x1; col <= x2; ++col) s += static_cast<char>(CellAt(col, row).Ch);
  return s;
}

inline std::string Chars(const ScreenCells& cells, int row, int x1 = 1, int x2 = kScreenCols) {
  std::string s;
  for (int col = x1; col <= x2; ++col) s += static_cast<char>(cells[CellIndex(col, row)].Ch);
  return s;
}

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
