// The screen effects: each shift's result and pauses, stored screens and
// block copies.
#include <gtest/gtest.h>

#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script_test_support.h"

namespace tess::testing {
namespace {

// Every cell gets a character of its own: column letter, row colour.
char Mark(int col, int row) { return static_cast<char>('!' + (col * 7 + row * 3) % 90); }

// The mark lies between '!' and 'z', so it is never a blank. Along a row it repeats only after 90
// columns and down a column only after 30 rows, so a cell shifted straight by the wrong distance
// is noticed. For example, 1,1 gives '!' + 10, which is '+'.
void MarkScreen() {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      PutText(col, row, row % 16, 1, std::string(1, Mark(col, row)));
    }
  }
}

// The expected cells are worked out again from Mark instead of being kept in a copy, so a test
// names just the place that a cell came from.
class EffectsTest : public ScriptTest {
 protected:
  // A cell is the original one from (fromCol, fromRow), or a blank in the colours of the cell.
  static void ExpectFrom(int col, int row, int fromCol, int fromRow) {
    // The colours are those of the source row, so this also checks that attributes travel with
    // their characters.
    EXPECT_EQ(CellAt(col, row),
              (Cell{static_cast<uint8_t>(Mark(fromCol, fromRow)), Attr(fromRow % 16, 1)}))
        << col << "," << row;
  }
  // The colour row is passed separately because a blank may itself have been moved and then
  // carries the colours of another row.
  static void ExpectBlank(int col, int row, int colourRow) {
    EXPECT_EQ(CellAt(col, row), (Cell{' ', Attr(colourRow % 16, 1)})) << col << "," << row;
  }
  // Colours and cursor do not change.
  void ExpectStateKept() {
    // Fg is the script's own record and ConsoleAttr what the screen would use next; an effect has
    // to leave both as they were, and the cursor where SetUp put it.
    EXPECT_EQ(DisplayState.Fg, 14);
    EXPECT_EQ(ConsoleAttr(), Attr(14, 0));
    EXPECT_EQ(CursorColumn(), 33);
    EXPECT_EQ(CursorRow(), 22);
  }
  void SetUp() override {
    MarkScreen();
    MoveCursor(33, 22);
  }
};

TEST_F(EffectsTest, ShiftLeftGlidesAColumnAt5Ms) {
  int64_t start = host_.NowMs();
  Interpret("#SS,L,10,5,20,8,3");
  // Each of the 3 steps moves the 11 columns 10 to 20 one at a time, 5 ms apiece: 3 * 11 * 5 = 165
  // ms.
  EXPECT_EQ(host_.NowMs() - start, 33 * 5);
  for (int row = 5; row <= 8; ++row) {
    // A step also pulls in column 21, just past the block, and blanks it. After three steps column
    // 18 holds the old column 21, and 19 to 21 are blank.
    for (int col = 10; col <= 18; ++col) ExpectFrom(col, row, col + 3, row);
    for (int col = 19; col <= 21; ++col) ExpectBlank(col, row, row);
    ExpectFrom(22, row, 22, row);
    ExpectFrom(9, row, 9, row);
  }
  ExpectFrom(10, 4, 10, 4);
  ExpectFrom(10, 9, 10, 9);
  ExpectStateKept();
}

TEST_F(EffectsTest, ShiftRightLeavesTheLastColumn) {
  int64_t start = host_.NowMs();
  Interpret("#SS,R,10,5,20,8,2");
  // A step to the right moves just the 9 columns 10 to 18 into 11 to 19, so two steps take 90 ms
  // and column 20 keeps its content.
  EXPECT_EQ(host_.NowMs() - start, 2 * 9 * 5);
  for (int row = 5; row <= 8; ++row) {
    for (int col = 12; col <= 19; ++col) ExpectFrom(col, row, col - 2, row);
    ExpectBlank(10, row, row);
    ExpectBlank(11, row, row);
    ExpectFrom(20, row, 20, row);
  }
  ExpectStateKept();
}

// The whole block jumps at once, with one pause of 500 ms for each row of distance. As in the
// shift to the right, the last row, 20, stays as it was.
TEST_F(EffectsTest, ShiftDownJumpsARowEachHalfSecond) {
  int64_t start = host_.NowMs();
  Interpret("#SS,D,1,10,80,20,1");
  EXPECT_EQ(host_.NowMs() - start, 500);
  for (int col = 1; col <= 80; ++col) {
    for (int row = 11; row <= 19; ++row) ExpectFrom(col, row, col, row - 1);
    ExpectBlank(col, 10, 10);
    ExpectFrom(col, 20, col, 20);
  }
  ExpectStateKept();
}

// Two steps take 1000 ms. Each one copies rows 4 to 7 onto 3 to 6 and blanks row 7, so row 5 ends
// with the old row 7.
TEST_F(EffectsTest, ShiftUpMovesTheRowsBelowUp) {
  int64_t start = host_.NowMs();
  Interpret("#SS,U,5,3,30,6,2");
  EXPECT_EQ(host_.NowMs() - start, 1000);
  for (int col = 5; col <= 30; ++col) {
    for (int row = 3; row <= 5; ++row) ExpectFrom(col, row, col, row + 2);
    ExpectBlank(col, 6, 7);  // the blanked row 7 moved up into it, its colours kept
    ExpectBlank(col, 7, 7);
    ExpectFrom(col, 9, col, 9);
  }
  ExpectFrom(4, 3, 4, 3);
  ExpectFrom(31, 3, 31, 3);
}

TEST_F(EffectsTest, UnknownShiftDirectionDoesNothing) {
  int64_t start = host_.NowMs();
  Interpret("#SS,X,1,1,80,25,3");
  EXPECT_EQ(host_.NowMs(), start);
  ExpectFrom(1, 1, 1, 1);
}

TEST_F(EffectsTest, StoredScreenComesBackRisingFromTheBottom) {
  Interpret("#SK,S,1");
  ClearArea(1, 1, 80, 25, 7, 0);
  // The cursor is moved away so that 33,22 can only come back from the stored screen.
  MoveCursor(2, 2);
  int64_t start = host_.NowMs();
  Interpret("#SK,R,U,1");
  // The screen rises by one row every 50 ms, 1250 ms for its 25 rows.
  EXPECT_EQ(host_.NowMs() - start, 25 * 50);
  for (int row = 1; row <= 25; row += 6) ExpectFrom(40, row, 40, row);
  EXPECT_EQ(CursorColumn(), 33);  // the cursor stored with the screen
  EXPECT_EQ(CursorRow(), 22);
}

TEST_F(EffectsTest, StoredScreenAtOnceAndDropped) {
  Interpret("#SK,S,3");
  ClearArea(1, 1, 80, 25, 7, 0);
  Interpret("#SK,R,N,3");
  ExpectFrom(80, 25, 80, 25);
  Interpret("#SK,D,3");
  ClearArea(1, 1, 80, 25, 7, 0);
  // Slot 3 was dropped, so showing it again leaves the cleared screen alone.
  Interpret("#SK,R,N,3");
  EXPECT_EQ(CellAt(80, 25), (Cell{' ', Attr(7, 0)}));
}

TEST_F(EffectsTest, ShowingASlotNeverStoredOrOutOfRangeDoesNothing) {
  // The lines cover slots that were not stored, the numbers 0 and 13 on either side of the valid
  // range, and an unknown operation. The marked screen has to survive all of them.
  for (const char* line : {"#SK,R,N,5", "#SK,R,L,5", "#SK,S,0", "#SK,S,13", "#SK,R,N,0",
                           "#SK,P,N,7,1,1,10,10,1,1", "#SK,Q,1", "#SK,R,Z,1"}) {
    Interpret(line);
    ExpectFrom(1, 1, 1, 1);
    ExpectFrom(50, 12, 50, 12);
  }
}

TEST_F(EffectsTest, PartOfAStoredScreen) {
  Interpret("#SK,S,2");
  ClearArea(1, 1, 80, 25, 7, 0);
  // After the slot come the corners of the block, 1,1 to 10,2, and then the place for its top-left
  // cell. Cell 10,2 therefore lands at 30 + 9, 10 + 1.
  Interpret("#SK,P,N,2,1,1,10,2,30,10");
  ExpectFrom(30, 10, 1, 1);
  ExpectFrom(39, 11, 10, 2);
  EXPECT_EQ(CellAt(40, 10).Ch, ' ');
  EXPECT_EQ(CellAt(1, 1).Ch, ' ');

  ClearArea(1, 1, 80, 25, 7, 0);
  // Without a destination the block goes back to the place it was stored from.
  Interpret("#SK,P,L,2,5,5,15,8");
  ExpectFrom(5, 5, 5, 5);
  ExpectFrom(15, 8, 15, 8);
  EXPECT_EQ(CellAt(16, 8).Ch, ' ');
}

TEST_F(EffectsTest, MoveAndCopyBlocks) {
  // D blanks the source after moving it, each row in its own colours, while C below leaves the
  // source standing.
  Interpret("#SM,D,1,1,10,2,30,10");
  for (int col = 0; col < 10; ++col) {
    ExpectFrom(30 + col, 10, 1 + col, 1);
    ExpectFrom(30 + col, 11, 1 + col, 2);
    ExpectBlank(1 + col, 1, 1);
    ExpectBlank(1 + col, 2, 2);
  }
  ExpectFrom(11, 1, 11, 1);
  Interpret("#SM,C,50,20,52,20,1,25");
  ExpectFrom(1, 25, 50, 20);
  ExpectFrom(3, 25, 52, 20);
  ExpectFrom(50, 20, 50, 20);
  Interpret("#SM,X,50,20,52,20,1,1");
  // This blank is left from the move at the top; had X copied anything, the mark of 50,20 would be
  // here.
  ExpectBlank(1, 1, 1);
  ExpectStateKept();
}

}  // namespace
}  // namespace tess::testing
