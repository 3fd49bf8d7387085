// Stored screens, selecting a slot, sliding in, and the block operations.
#include "screen_fixture.h"

namespace tess {
namespace {

using testing::Chars;
using testing::FillWithPattern;
using testing::ScreenTest;

// Checks the stored screens and the block operations, largely against copies of the visible cells
// taken beforehand. Writes go to the selected target, 0 being the visible screen, while CellAt,
// Chars and VisibleCells read the visible one whatever is selected; that split is how the tests
// tell a hidden write from a shown one. A slot has its own cells and cursor, filled by SaveScreen
// or CreateScreen, brought back by the restore and slide calls, and freed by DisposeScreen. Slides
// are checked frame by frame through RecordingHost, the block operations on patterns that reveal a
// misplaced cell.
TEST_F(ScreenTest, SaveAndRestoreGiveBackScreenAndCursor) {
  FillWithPattern();
  MoveCursor(33, 18);
  SetCursorShape(CursorShape{2, 9, true});
  const ScreenCells saved = VisibleCells();
  const CursorState cursor = VisibleCursor();
  SaveScreen(12);
  EXPECT_TRUE(SlotInUse(12));
  ClearArea(1, 1, 80, 25, 7, 0);
  MoveCursor(1, 1);
  CursorOff();
  RestoreScreen(12);
  EXPECT_EQ(VisibleCells(), saved);
  EXPECT_EQ(VisibleCursor(), cursor);
  RestoreScreen(12);  // a slot keeps its screen until stored again or freed
  EXPECT_EQ(VisibleCells(), saved);
  DisposeScreen(12);
  EXPECT_FALSE(SlotInUse(12));
  ClearArea(1, 1, 80, 25, 7, 0);
  RestoreScreen(12);  // freed: nothing
  EXPECT_EQ(CellAt(1, 1), (Cell{' ', 0x07}));
}

TEST_F(ScreenTest, BadOrEmptySlotsDoNothing) {
  FillWithPattern();
  const ScreenCells before = VisibleCells();
  // Slots run from 1 to 12, so -1, 0, 13 and 255 are out of range. 5 is valid but empty, and is
  // neither saved nor created here because that would fill it.
  for (int slot : {-1, 0, 13, 255, 5}) {
    if (slot != 5) SaveScreen(slot);
    if (slot != 5) CreateScreen(slot, 25);
    RestoreScreen(slot);
    RestoreScreenPart(slot, 1, 1, 80, 25, 1, 1);
    SlideInScreen(slot, 0);
    SlideInScreenPart(slot, 2, 1, 1, 80, 25);
    DisposeScreen(slot);
    SelectScreen(slot);
    EXPECT_FALSE(SlotInUse(slot)) << slot;
  }
  PutText(1, 1, 7, 0, "still visible");
  EXPECT_EQ(Chars(1, 1, 13), "still visible");
  EXPECT_EQ(host.NowMs(), 0);
  for (int slot = 1; slot <= kScreenSlots; ++slot) EXPECT_FALSE(SlotInUse(slot));
  EXPECT_EQ(Chars(2), Chars(before, 2));
}

TEST_F(ScreenTest, CreatedScreenIsBuiltOutOfSight) {
  FillWithPattern();
  const ScreenCells visible = VisibleCells();
  MoveCursor(40, 20);
  CreateScreen(1, 25);
  SelectScreen(1);
  PutText(5, 5, 15, 1, "hidden");
  ConsoleWrite("console");  // console output goes there too
  EXPECT_EQ(VisibleCells(), visible);
  SelectScreen(0);
  RestoreScreen(1);
  EXPECT_EQ(Chars(5, 5, 10), "hidden");
  // The console wrote into slot 1 at 40, 20, the position the visible cursor had, yet the slot's
  // own cursor stayed at 1, 1 and is what the restore brings back.
  EXPECT_EQ(Chars(20, 40, 46), "console");
  EXPECT_EQ(CellAt(1, 1), (Cell{' ', 0x0E}));  // blank yellow on black
  EXPECT_EQ(CellAt(80, 25), (Cell{' ', 0x0E}));
  EXPECT_EQ(VisibleCursor().Col, 1);  // the created screen's cursor
  EXPECT_EQ(VisibleCursor().Row, 1);
}

TEST_F(ScreenTest, FreeingTheSelectedSlotSendsWritesToTheScreen) {
  CreateScreen(3, 25);
  SelectScreen(3);
  DisposeScreen(3);
  PutText(1, 1, 7, 0, "seen");
  EXPECT_EQ(Chars(1, 1, 4), "seen");
}

TEST_F(ScreenTest, SelectingAFreeSlotKeepsTheSelection) {
  CreateScreen(3, 25);
  SelectScreen(3);
  SelectScreen(4);  // free: writes still go to slot 3
  PutText(1, 1, 7, 0, "slot 3");
  EXPECT_EQ(CellAt(1, 1).Ch, ' ');
  SelectScreen(0);
  RestoreScreen(3);
  EXPECT_EQ(Chars(1, 1, 6), "slot 3");
}

TEST_F(ScreenTest, RestoreScreenPartCopiesTheRectangleToItsPlace) {
  FillWithPattern();
  SaveScreen(7);
  const ScreenCells pattern = VisibleCells();
  FillArea(1, 1, 80, 25, 7, 0, '.');
  MoveCursor(3, 3);
  RestoreScreenPart(7, 5, 5, 10, 6, 20, 10);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      bool inside = col >= 20 && col <= 25 && row >= 10 && row <= 11;
      Cell expected = inside ? pattern[CellIndex(col - 15, row - 5)] : Cell{'.', 0x07};
      ASSERT_EQ(CellAt(col, row), expected) << col << "," << row;
    }
  }
  EXPECT_EQ(VisibleCursor().Col, 3);             // the cursor stays
  RestoreScreenPart(7, 70, 20, 80, 25, 75, 22);  // cut at the screen's edges
  // The block is shifted by 5 columns and 2 rows, so 80,25 shows 75,23; source columns 76-80 and
  // rows 24-25 would land off the screen.
  EXPECT_EQ(CellAt(80, 25), pattern[CellIndex(75, 23)]);
}

// A picture whose cells say where they came from: row r holds 'A' + r - 1,
// and each cell's attribute is its column.
void FillWithRowLetters() {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      // The colours repeat every 16 columns: column 17 gets foreground 1 on background 1, as
      // column 1 does.
      FillArea(col, row, col, row, col % 16, col % 8, static_cast<uint8_t>('A' + row - 1));
    }
  }
}

TEST(SlideIn, EachEffectStepByStep) {
  struct Case {
    int effect;
    int steps;
    int64_t pauseMs;
  };
  // A step brings in one row for effects 0 and 1 and one column for 2 and 3, hence 25 or 80 steps;
  // the row effects pause 50 ms after a step, the column effects not at all.
  const Case cases[] = {{0, 25, 50}, {1, 25, 50}, {2, 80, 0}, {3, 80, 0}};
  for (const auto& c : cases) {
    testing::RecordingHost host;
    InitToolkit(host);
    FillWithRowLetters();
    // The cursor is stored at 17, 9 and hidden, then shown at 2, 2 before the slide, so the final
    // check can tell whose cursor won.
    MoveCursor(17, 9);
    CursorOff();
    SaveScreen(1);
    const ScreenCells picture = VisibleCells();
    FillArea(1, 1, 80, 25, 7, 0, '.');
    MoveCursor(2, 2);
    CursorOn();
    SlideInScreen(1, c.effect);
    ASSERT_EQ(static_cast<int>(host.Frames.size()), c.steps) << "effect " << c.effect;
    for (int k = 1; k <= c.steps; ++k) {
      const auto& f = host.Frames[static_cast<size_t>(k - 1)];
      EXPECT_EQ(f.AtMs, (k - 1) * c.pauseMs) << "effect " << c.effect << " step " << k;
      for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
          // Which cell of the picture stands here after k steps, if any yet.
          int pc = col, pr = row;
          bool in = false;
          switch (c.effect) {
            // Rises from the bottom, top rows first: after 2 steps rows 24 and 25 show picture
            // rows 1 and 2.
            case 0:
              in = row > 25 - k, pr = row - (25 - k);
              break;
            // Drops from the top, bottom rows first: after 2 steps rows 1 and 2 show picture rows
            // 24 and 25.
            case 1:
              in = row <= k, pr = row + (25 - k);
              break;
            // Enters from the right, left columns first: after 1 step column 80 shows picture
            // column 1.
            case 2:
              in = col > 80 - k, pc = col - (80 - k);
              break;
            // Enters from the left, right columns first: after 1 step column 1 shows picture
            // column 80.
            case 3:
              in = col <= k, pc = col + (80 - k);
              break;
          }
          // pc and pr can lie outside the picture until the cell is covered: effect 0, step 1, row
          // 1 gives pr = -23. The picture is therefore indexed when in is true and not before.
          Cell expected = in ? picture[CellIndex(pc, pr)] : Cell{'.', 0x07};
          ASSERT_EQ(f.Cells[CellIndex(col, row)], expected)
              << "effect " << c.effect << " step " << k << " at " << col << "," << row;
        }
      }
    }
    EXPECT_EQ(host.NowMs(), c.steps * c.pauseMs);
    EXPECT_EQ(VisibleCells(), picture);
    EXPECT_EQ(VisibleCursor(), (CursorState{17, 9, CursorShape{6, 7, false}}));
  }
}

TEST(SlideIn, PartStaysInsideItsRectangleAndLeavesTheCursor) {
  struct Case {
    int effect;
    int steps;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {2, 11}, {3, 11}};
  for (const auto& c : cases) {
    testing::RecordingHost host;
    InitToolkit(host);
    FillWithRowLetters();
    SaveScreen(2);
    const ScreenCells picture = VisibleCells();
    FillArea(1, 1, 80, 25, 7, 0, '.');
    MoveCursor(2, 2);
    SlideInScreenPart(2, c.effect, 10, 5, 20, 8);
    EXPECT_EQ(static_cast<int>(host.Frames.size()), c.steps) << c.effect;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        bool inside = col >= 10 && col <= 20 && row >= 5 && row <= 8;
        Cell expected = inside ? picture[CellIndex(col, row)] : Cell{'.', 0x07};
        ASSERT_EQ(CellAt(col, row), expected) << c.effect << " " << col << "," << row;
      }
    }
    // Half way, the rising part shows the picture's top rows at the bottom.
    if (c.effect == 0) {
      // Frames[1] is the screen after the second step, so rows 7 and 8 hold picture rows 5 and 6,
      // letters E and F.
      const auto& second = host.Frames[1].Cells;
      EXPECT_EQ(Chars(second, 7, 10, 20), std::string(11, 'E'));
      EXPECT_EQ(Chars(second, 8, 10, 20), std::string(11, 'F'));
      EXPECT_EQ(Chars(second, 6, 10, 20), std::string(11, '.'));
    }
    EXPECT_EQ(VisibleCursor().Col, 2);
    EXPECT_EQ(VisibleCursor().Row, 2);
  }
}

TEST_F(ScreenTest, SlideInWhileTheSlotIsSelectedStillShows) {
  CreateScreen(1, 25);
  SelectScreen(1);
  ClearArea(1, 1, 80, 25, 15, 1);
  PutText(1, 6, 15, 1, "title");
  SlideInScreen(1, 2);
  SelectScreen(0);
  EXPECT_EQ(Chars(6, 1, 5), "title");
  EXPECT_EQ(CellAt(80, 25).Attr, 0x1F);
  EXPECT_EQ(host.NowMs(), 0);
}

// A 10 x 4 grid of distinct letters at columns 11-20, rows 6-9, each row in
// its own colour, on a background of dots.
void DrawGrid() {
  FillArea(1, 1, 80, 25, 7, 0, '.');
  for (int r = 0; r < 4; ++r) {
    std::string line;
    // The letters run past z: the last row starts at 'a' + 30 = 0x7F and ends at 0x88, the bytes
    // seen in the expected strings.
    for (int c = 0; c < 10; ++c) line += static_cast<char>('a' + r * 10 + c);
    PutText(11, 6 + r, 9 + r, r, line);
  }
}

TEST_F(ScreenTest, ScrollAreaEachDirection) {
  struct Case {
    int direction;
    const char* rows[4];
  };
  // Directions 0 to 3 shift by one cell up, down, left and right; the row or column left free
  // becomes spaces.
  const Case cases[] = {
      {0, {"klmnopqrst", "uvwxyz{|}~", "\x7F\x80\x81\x82\x83\x84\x85\x86\x87\x88", "          "}},
      {1, {"          ", "abcdefghij", "klmnopqrst", "uvwxyz{|}~"}},
      {2, {"bcdefghij ", "lmnopqrst ", "vwxyz{|}~ ", "\x80\x81\x82\x83\x84\x85\x86\x87\x88 "}},
      {3, {" abcdefghi", " klmnopqrs", " uvwxyz{|}", " \x7F\x80\x81\x82\x83\x84\x85\x86\x87"}},
  };
  for (const auto& c : cases) {
    DrawGrid();
    ScrollArea(c.direction, 11, 6, 20, 9);
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(Chars(6 + r, 11, 20), c.rows[r]) << "direction " << c.direction << " row " << r;
    }
    EXPECT_EQ(Chars(5, 10, 21), std::string(12, '.'));
    EXPECT_EQ(Chars(10, 10, 21), std::string(12, '.'));
    EXPECT_EQ(CellAt(10, 7).Ch, '.');
    EXPECT_EQ(CellAt(21, 7).Ch, '.');
  }
  // The freed row keeps its colours.
  DrawGrid();
  ScrollArea(0, 11, 6, 20, 9);
  EXPECT_EQ(CellAt(11, 9).Attr, MakeAttr(12, 3));
  EXPECT_EQ(CellAt(11, 8).Attr, MakeAttr(12, 3));
  EXPECT_EQ(CellAt(11, 6).Attr, MakeAttr(10, 1));  // moved cells carry theirs
}

TEST_F(ScreenTest, ScrollAreaShiftsAsAScriptShiftsAPicture) {
  // Three passes of a left shift of columns 10-20, rows 5-8: what was in
  // columns 13-21 ends in columns 10-18, columns 19-21 blank, 22 on untouched.
  FillWithPattern();
  const ScreenCells before = VisibleCells();
  for (int pass = 0; pass < 3; ++pass) {
    // Each call works on a strip two columns wide, moving col + 1 into col and blanking col + 1,
    // which the next call fills. The order matters: from right to left, column 21 would be carried
    // all the way to 10 and the others lost.
    for (int col = 10; col <= 20; ++col) ScrollArea(2, col, 5, col + 1, 8);
  }
  for (int row = 5; row <= 8; ++row) {
    for (int col = 10; col <= 18; ++col) {
      EXPECT_EQ(CellAt(col, row), before[CellIndex(col + 3, row)]) << col << "," << row;
    }
    for (int col = 19; col <= 21; ++col) EXPECT_EQ(CellAt(col, row).Ch, ' ');
    EXPECT_EQ(CellAt(22, row), before[CellIndex(22, row)]);
  }
  // One pass down of rows 10-20 over the whole width: rows 10-18 to 11-19,
  // row 10 blank, row 20 unchanged.
  FillWithPattern();
  // Bottom to top, for the same reason: starting at row 10 would carry that row down to 19 and
  // lose the others.
  for (int row = 18; row >= 10; --row) ScrollArea(1, 1, row, 80, row + 1);
  for (int col = 1; col <= 80; ++col) {
    for (int row = 11; row <= 19; ++row) {
      EXPECT_EQ(CellAt(col, row).Ch, before[CellIndex(col, row - 1)].Ch);
    }
    EXPECT_EQ(CellAt(col, 10).Ch, ' ');
    EXPECT_EQ(CellAt(col, 20), before[CellIndex(col, 20)]);
  }
}

TEST_F(ScreenTest, CopyAreaIsSafeWhenTheBlocksOverlap) {
  struct Case {
    int x, y;  // destination of the grid at 11, 6
  };
  // The destinations overlap the grid to the right, left, below, above and diagonally; 40, 15 is
  // clear of it.
  const Case cases[] = {{13, 6}, {9, 6}, {11, 7}, {11, 5}, {12, 8}, {40, 15}};
  for (const auto& c : cases) {
    DrawGrid();
    const ScreenCells before = VisibleCells();
    CopyArea(11, 6, 20, 9, c.x, c.y);
    for (int r = 0; r < 4; ++r) {
      for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(CellAt(c.x + k, c.y + r), before[CellIndex(11 + k, 6 + r)])
            << c.x << "," << c.y << " cell " << k << "," << r;
      }
    }
  }
}

TEST_F(ScreenTest, MoveAreaBlanksTheSourceAndKeepsItsColours) {
  FillWithPattern();
  const ScreenCells before = VisibleCells();
  MoveArea(1, 1, 10, 2, 30, 10);
  for (int row = 1; row <= 2; ++row) {
    for (int col = 1; col <= 10; ++col) {
      EXPECT_EQ(CellAt(col, row), (Cell{' ', before[CellIndex(col, row)].Attr}));
      EXPECT_EQ(CellAt(col + 29, row + 9), before[CellIndex(col, row)]);
    }
  }
  EXPECT_EQ(CellAt(11, 1), before[CellIndex(11, 1)]);
  EXPECT_EQ(CellAt(40, 10), before[CellIndex(40, 10)]);

  // Overlapping: the part of the source the block lands on shows the block.
  DrawGrid();
  MoveArea(11, 6, 20, 9, 14, 7);
  EXPECT_EQ(Chars(6, 11, 20), "          ");
  // The block now covers 14-23 by 7-10: of row 7's source cells, columns 11-13 are blanked and the
  // rest show the block's first row. Row 10 was never part of the source, so its first three dots
  // stay.
  EXPECT_EQ(Chars(7, 11, 23), "   abcdefghij");
  EXPECT_EQ(Chars(10, 11, 23), "...\x7F\x80\x81\x82\x83\x84\x85\x86\x87\x88");
  EXPECT_EQ(CellAt(11, 6).Attr, MakeAttr(9, 0));
}

TEST_F(ScreenTest, BlocksPartlyOffTheScreen) {
  DrawGrid();
  CopyArea(11, 6, 20, 9, 75, 23);  // lands partly off the screen
  // Six of the ten columns and three of the four rows fit; the grid's fourth row is dropped.
  EXPECT_EQ(Chars(23, 75, 80), "abcdef");
  EXPECT_EQ(Chars(25, 75, 80), "uvwxyz");
  DrawGrid();
  CopyArea(-4, 6, 20, 6, 1, 12);  // a source partly off the screen: its on-screen part
  EXPECT_EQ(Chars(12, 11, 26), ".....abcdefghij.");  // column 1 lands at 6, 11 at 16
}

}  // namespace
}  // namespace tess
