// Direct writes, fills, frames, lines and the growing frame.
#include "screen_fixture.h"

namespace tess {
namespace {

using testing::Chars;
using testing::RecordingHost;
using testing::ScreenTest;

// Calls the direct drawing functions and reads the visible screen back through CellAt and Chars,
// so tests compare characters and attribute bytes. ScreenTest binds the toolkit to a fresh host
// before a test starts, and the blank 0x07 screen checked first is what later tests count on for
// cells they leave alone. Several tests fill the screen with dots so that a stray write shows.
// GrowFrame is judged by the frames RecordingHost keeps, since its steps overwrite one another on
// the screen.
TEST_F(ScreenTest, StartsBlankLightGreyOnBlackWithTheCursorHome) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      ASSERT_EQ(CellAt(col, row), (Cell{' ', 0x07})) << col << "," << row;
    }
  }
  EXPECT_EQ(VisibleCursor(), (CursorState{1, 1, CursorShape{6, 7, true}}));
  EXPECT_EQ(ConsoleAttr(), 0x07);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(ScreenTest, PutTextWritesAndClipsAtTheEdges) {
  PutText(77, 2, 15, 4, "abcdef");
  EXPECT_EQ(Chars(2, 75, 80), "  abcd");
  EXPECT_EQ(Chars(3, 1, 2), "  ");  // nothing wraps onto the next row
  EXPECT_EQ(CellAt(77, 2).Attr, 0x4F);
  // Clipping on the left drops characters, it does not shift the text: x, y and z fall on columns
  // -2, -1 and 0, so A lands in column 1.
  PutText(-2, 5, 7, 0, "xyzABC");
  EXPECT_EQ(Chars(5, 1, 4), "ABC ");
  PutText(1, 0, 7, 0, "row 0");
  PutText(1, 26, 7, 0, "row 26");
  EXPECT_EQ(VisibleCursor().Col, 1);  // direct writes never move the cursor
}

TEST_F(ScreenTest, WritePlainKeepsEachCellsColours) {
  ColorArea(1, 1, 3, 1, 14, 1);
  ColorArea(4, 1, 6, 1, 2, 5);
  WritePlain(2, 1, "abcd");
  EXPECT_EQ(Chars(1, 1, 6), " abcd ");
  EXPECT_EQ(CellAt(2, 1).Attr, 0x1E);
  EXPECT_EQ(CellAt(5, 1).Attr, 0x52);
}

TEST_F(ScreenTest, WriteCenteredTable) {
  struct Row {
    int x1, x2;
    const char* text;
    int start;
  };
  // The start is x1 plus half the spare width, rounded down: abcde in 10-19 leaves 5 spare
  // columns, so it starts at 10 + 2 = 12. Text wider than the range, or a range with x1 above x2,
  // starts at x1 and is not cut at x2.
  const Row rows[] = {{1, 80, "ab", 40},     {1, 80, "abc", 39},   {10, 19, "abcd", 13},
                      {10, 19, "abcde", 12}, {10, 13, "abcd", 10}, {10, 12, "abcdef", 10},
                      {30, 20, "ab", 30}};
  int y = 1;
  for (const auto& r : rows) {
    WriteCentered(r.x1, r.x2, y, 7, 0, r.text);
    std::string text = r.text;
    EXPECT_EQ(Chars(y, r.start, r.start + static_cast<int>(text.size()) - 1), text) << r.text;
    EXPECT_EQ(CellAt(r.start - 1, y).Ch, ' ') << r.text;
    ++y;
  }
}

TEST_F(ScreenTest, WriteDownIsCutAtTheLastRow) {
  WriteDown(10, 20, 15, 0, "PERCENTAGE");
  std::string column;
  for (int row = 20; row <= 25; ++row) column += static_cast<char>(CellAt(10, row).Ch);
  EXPECT_EQ(column, "PERCEN");
  EXPECT_EQ(CellAt(10, 19).Ch, ' ');
  EXPECT_EQ(CellAt(11, 20).Ch, ' ');
}

TEST_F(ScreenTest, FillClearAndColourAreas) {
  FillArea(5, 5, 8, 6, 10, 2, 177);
  EXPECT_EQ(CellAt(5, 5), (Cell{177, 0x2A}));
  EXPECT_EQ(CellAt(8, 6), (Cell{177, 0x2A}));
  EXPECT_EQ(CellAt(9, 6), (Cell{' ', 0x07}));
  EXPECT_EQ(CellAt(5, 7), (Cell{' ', 0x07}));

  // Recolouring leaves the character alone: 177 stays while 0x2A becomes 0x4F, that is 4 * 16 +
  // 15.
  ColorArea(6, 5, 6, 6, 15, 4);
  EXPECT_EQ(CellAt(6, 6), (Cell{177, 0x4F}));

  FillArea(70, 10, 80, 10, 7, 0, 'x');
  ClearArea(75, 10, 200, 10, 0, 3);  // a right edge past the screen counts as 80
  EXPECT_EQ(Chars(10, 70, 80), "xxxxx      ");
  EXPECT_EQ(CellAt(80, 10).Attr, 0x30);

  PutText(1, 12, 7, 0, std::string(80, 'q'));
  ClearRow(12, 14, 1);
  EXPECT_EQ(Chars(12), std::string(80, ' '));
  EXPECT_EQ(CellAt(1, 12).Attr, 0x1E);
  EXPECT_EQ(CellAt(80, 12).Attr, 0x1E);
}

TEST_F(ScreenTest, FrameStyles) {
  struct Row {
    int style;
    const char* corners;  // top-left, top-right, bottom-left, bottom-right
    uint8_t horizontal, vertical;
  };
  const Row rows[] = {
      {0, "    ", ' ', ' '},
      {1, "\xDA\xBF\xC0\xD9", 196, 179},
      {2, "\xC9\xBB\xC8\xBC", 205, 186},
      {3, "\xD6\xB7\xD3\xBD", 196, 186},
      {4, "\xD5\xB8\xD4\xBE", 205, 179},
      {'*', "****", '*', '*'},
      {7, "\x07\x07\x07\x07", 7, 7},  // the shadow styles are windows' own
      {177, "\xB1\xB1\xB1\xB1", 177, 177},
  };
  for (const auto& r : rows) {
    // The dots are laid again for each style, so the checks inside and just outside the outline do
    // not depend on the previous frame.
    FillArea(1, 1, 80, 25, 7, 0, '.');
    DrawFrame(10, 5, 20, 9, 14, 1, r.style);
    // The corner strings hold bytes above 127, which are negative where char is signed; the cast
    // makes them comparable with Ch.
    auto c = [](const char* s, int i) { return static_cast<uint8_t>(s[i]); };
    EXPECT_EQ(CellAt(10, 5).Ch, c(r.corners, 0)) << r.style;
    EXPECT_EQ(CellAt(20, 5).Ch, c(r.corners, 1)) << r.style;
    EXPECT_EQ(CellAt(10, 9).Ch, c(r.corners, 2)) << r.style;
    EXPECT_EQ(CellAt(20, 9).Ch, c(r.corners, 3)) << r.style;
    for (int col = 11; col <= 19; ++col) {
      EXPECT_EQ(CellAt(col, 5).Ch, r.horizontal) << r.style << " top " << col;
      EXPECT_EQ(CellAt(col, 9).Ch, r.horizontal) << r.style << " bottom " << col;
    }
    for (int row = 6; row <= 8; ++row) {
      EXPECT_EQ(CellAt(10, row).Ch, r.vertical) << r.style << " left " << row;
      EXPECT_EQ(CellAt(20, row).Ch, r.vertical) << r.style << " right " << row;
      EXPECT_EQ(Chars(row, 11, 19), std::string(9, '.')) << "outline only, style " << r.style;
    }
    EXPECT_EQ(CellAt(10, 5).Attr, 0x1E);
    EXPECT_EQ(CellAt(9, 5).Ch, '.');
    EXPECT_EQ(CellAt(21, 9).Ch, '.');
    EXPECT_EQ(CellAt(15, 10).Ch, '.');
  }
}

TEST_F(ScreenTest, FilledFrameBlanksTheInsideInItsColours) {
  FillArea(1, 1, 80, 25, 7, 0, '.');
  DrawFilledFrame(10, 5, 20, 9, 0, 3, 2);
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(Chars(row, 11, 19), std::string(9, ' '));
    EXPECT_EQ(CellAt(11, row).Attr, 0x30);
  }
  EXPECT_EQ(CellAt(10, 5).Ch, 201);
  EXPECT_EQ(CellAt(21, 6).Ch, '.');
}

TEST_F(ScreenTest, FramesAtAndPastTheScreenEdges) {
  DrawFilledFrame(1, 1, 80, 25, 15, 1, 1);
  EXPECT_EQ(CellAt(1, 1).Ch, 218);
  EXPECT_EQ(CellAt(80, 25).Ch, 217);
  // Columns -5 to 0 and rows 26 to 30 are cut off, so the top-right corner and parts of the top
  // and right sides are what remain.
  DrawFrame(-5, 20, 5, 30, 15, 1, 2);  // only the on-screen part is drawn
  EXPECT_EQ(CellAt(5, 20).Ch, 187);
  EXPECT_EQ(CellAt(1, 20).Ch, 205);
  EXPECT_EQ(CellAt(5, 25).Ch, 186);
  FillArea(1, 1, 80, 25, 7, 0, '.');
  DrawFrame(20, 5, 10, 9, 15, 1, 2);  // inside out: nothing
  DrawFilledFrame(10, 9, 20, 5, 15, 1, 2);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(Chars(row), std::string(80, '.'));
}

TEST_F(ScreenTest, LineStyles) {
  struct Row {
    int style;
    uint8_t horizontal, vertical;
  };
  // Line styles differ from frame styles: 6 and 8 draw like 1, and 7 and 9 like 2, while DrawFrame
  // takes 7 as a character. 5, 10 and the larger values in the table stand for themselves.
  const Row rows[] = {{0, ' ', ' '}, {1, 196, 179},   {2, 205, 186},  {3, 196, 186}, {4, 205, 179},
                      {5, 5, 5},     {6, 196, 179},   {7, 205, 186},  {8, 196, 179}, {9, 205, 186},
                      {10, 10, 10},  {'#', '#', '#'}, {255, 255, 255}};
  for (const auto& r : rows) {
    FillArea(1, 1, 80, 25, 7, 0, '.');
    DrawHLine(30, 20, 4, 12, 0, r.style);  // either order
    DrawVLine(50, 12, 8, 10, 1, r.style);
    EXPECT_EQ(Chars(4, 19, 31), "." + std::string(11, static_cast<char>(r.horizontal)) + ".")
        << r.style;
    EXPECT_EQ(CellAt(25, 4).Attr, 0x0C);
    for (int row = 8; row <= 12; ++row) EXPECT_EQ(CellAt(50, row).Ch, r.vertical) << r.style;
    EXPECT_EQ(CellAt(50, 7).Ch, '.');
    EXPECT_EQ(CellAt(50, 13).Ch, '.');
    EXPECT_EQ(CellAt(50, 10).Attr, 0x1A);
  }
}

// The rectangle a growing frame shows in one presented screen: from its
// top-left corner to its bottom-right corner.
struct Box {
  // Columns and rows count from 1, so a 0 left here means that corner was not found.
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool operator==(const Box&) const = default;
};

// Looks for the double frame's top-left (201) and bottom-right (188) characters. A later match
// replaces an earlier one, so the result is a real rectangle when the screen holds a single double
// frame.
Box DoubleFrameIn(const ScreenCells& cells) {
  Box b;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t ch = cells[CellIndex(col, row)].Ch;
      if (ch == 201) b.X1 = col, b.Y1 = row;
      if (ch == 188) b.X2 = col, b.Y2 = row;
    }
  }
  return b;
}

// GoogleTest finds this by its name and argument type and prints a Box as 36,6-78,21 when a
// comparison fails.
void PrintTo(const Box& b, std::ostream* os) {
  *os << b.X1 << "," << b.Y1 << "-" << b.X2 << "," << b.Y2;
}

TEST_F(ScreenTest, GrowFrameSteps) {
  struct Case {
    Box full;
    std::vector<Box> steps;
  };
  std::vector<Case> cases;
  {
    // Wide: one column a side per step; the rows are full after six steps,
    // the right side after nineteen, the left after twenty.
    Case c{{36, 6, 78, 21}, {}};
    for (int k = 0; k <= 20; ++k) {
      // The box starts as 56,12-59,15 and each side stops at its limit: at k = 10 it is
      // 46,6-69,21, rows already full and columns still growing.
      c.steps.push_back(
          {std::max(36, 56 - k), std::max(6, 12 - k), std::min(78, 59 + k), std::min(21, 15 + k)});
    }
    cases.push_back(c);
  }
  {
    // Narrow (6 wide, 16 high): two columns a side per step.
    Case c{{10, 5, 15, 20}, {}};
    c.steps.push_back({11, 11, 14, 14});
    // Two columns a side would take 11-14 to 9-16, so the first step already clamps to the full
    // 10-15 and the later ones grow the rows alone.
    for (int k = 1; k <= 6; ++k) c.steps.push_back({10, 11 - k, 15, 14 + k});
    cases.push_back(c);
  }
  // Too small to start from the centre: the full rectangle at once.
  cases.push_back({{1, 1, 3, 2}, {{1, 1, 3, 2}}});
  // Four rows: the full height from the start, the width grows.
  cases.push_back(
      {{20, 10, 29, 13}, {{23, 10, 26, 13}, {22, 10, 27, 13}, {21, 10, 28, 13}, {20, 10, 29, 13}}});

  for (const auto& c : cases) {
    // A fresh host per case starts with no recorded frames and its clock at 0, which the absolute
    // times below rely on.
    RecordingHost h;
    InitToolkit(h);
    GrowFrame(c.full.X1, c.full.Y1, c.full.X2, c.full.Y2, 0, 3, 2);
    std::vector<Box> shown;
    std::vector<int64_t> times;
    for (const auto& f : h.Frames) {
      shown.push_back(DoubleFrameIn(f.Cells));
      times.push_back(f.AtMs);
    }
    EXPECT_EQ(shown, c.steps);
    std::vector<int64_t> expectedTimes;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // The first frame is shown at time 0 and a pause follows each one, the last included, so the
      // clock ends one step after the final frame was shown.
      expectedTimes.push_back(static_cast<int64_t>(i) * kGrowFrameStepMs);
    }
    EXPECT_EQ(times, expectedTimes);
    EXPECT_EQ(h.NowMs(), static_cast<int64_t>(c.steps.size()) * kGrowFrameStepMs);
    // Each step is a filled frame: nothing of a smaller one shows inside.
    if (c.full.Y2 - c.full.Y1 >= 2) {
      for (int row = c.full.Y1 + 1; row < c.full.Y2; ++row) {
        EXPECT_EQ(Chars(row, c.full.X1 + 1, c.full.X2 - 1),
                  std::string(static_cast<size_t>(c.full.X2 - c.full.X1 - 1), ' '));
      }
    }
    EXPECT_EQ(CellAt(c.full.X1, c.full.Y1), (Cell{201, 0x30}));
  }
}

}  // namespace
}  // namespace tess
