// The shell's tests: a headless host that keeps every screen it is shown,
// bound to the toolkit, the program at its start-up values, and a scratch
// directory as the current directory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../script/script_test_support.h"
#include "platform/headless/headless.h"
#include "screen/screen.h"
#include "script/script_file.h"
#include "shell/program_state.h"

namespace tess::testing {

class FrameHost : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  struct Shown {
    ScreenCells Cells;
    CursorState Cursor;
    int64_t AtMs;
    // The characters of a row from x1 to x2, code page 437.
    std::string Chars(int row, int x1 = 1, int x2 = kScreenCols) const {
      std::string s;
      for (int col = x1; col <= x2; ++col) s += static_cast<char>(Cells[CellIndex(col, row)].Ch);
      return s;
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

inline HeadlessPlatform::Options HostOptions(bool mouse = true, bool mono = false) {
  HeadlessPlatform::Options o;
  o.Mouse = mouse;
  o.Mono = mono;
  o.RunPrograms = false;  // #U records the program instead
  return o;
}

class ShellTest : public ::testing::Test {
 protected:
  explicit ShellTest(HeadlessPlatform::Options options = HostOptions()) : host(options) {
    InitToolkit(host);
    ResetProgramState();
  }
  ~ShellTest() override { CloseScriptFile(); }

  ScratchDirectory dir;
  FrameHost host;
};

// The characters of a row of the visible screen from x1 to x2 (code page 437).
inline std::string Chars(int row, int x1 = 1, int x2 = kScreenCols) {
  std::string s;
  for (int col = x1; col <= x2; ++col) s += static_cast<char>(CellAt(col, row).Ch);
  return s;
}

inline std::string Repeat(int ch, size_t n) { return std::string(n, static_cast<char>(ch)); }

// Every cell different from its neighbours, so that a cell put back wrongly shows.
inline void FillWithPattern() {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      char ch = static_cast<char>('!' + (col * 7 + row * 3) % 90);
      PutText(col, row, (col + row) % 16, row % 8, std::string(1, ch));
    }
  }
}

}  // namespace tess::testing
