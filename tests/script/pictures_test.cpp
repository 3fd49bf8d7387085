// The five pictures cell for cell, and the text placed beside or inside them.
#include "script/pictures.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script_test_support.h"

namespace tess::testing {
namespace {

// clang-format off
const std::vector<std::string> kRobot = {
    "       .     .             ",
    "     .─╨─╥──═╩══──═══─┐    ",
    "     │° °║° ⌐--    -¬°│    ",
    "     │ . ║  ≤O  ═╖ O≥ │    ",
    "     │:::║       ║    │    ",
    "     │   ║     ╘═╨╛   │    ",
    "     │. .║  ╙╫╫╫╫╫╫╫╜ │    ",
    "     │.¡.║    ╙╨╨╨╜   │    ",
    "     └───╨─┬────╥─────┘    ",
    "       ┌─╥─│ΘΘΘε║╖         ",
    "╓════╥─╪═╩═╧._^_╨╩════┐╖   ",
    "║ () ║ │ °  .∙=≡=∙. ° │║   ",
    "║    ║ │   (╗║▒▓▒║╔)  │║   ",
    "║    ║ │ °  ║║ ║┌╨╨─╥┐│║   ",
    "║╒═══╧═╧═════╩═╩╛. ─╨╧════╦╗ ",
    "║│()              (O)════╦╬╝ ",
    "╙╘══════════════╗ (O)═══╦╬╝  ",
    " ║ °°  │       │╚═══════╩╝   ",
    " ║     │ °───(═╩═)──  │║     ",
};

// Trailing blanks belong to the picture and are compared too. Drawn from column 12, its 13 columns
// end at 24, directly beside the note's frame at 25.
const std::vector<std::string> kReminder = {
    "V  ╒╤─╤╕     ",
    "║  │ ┴ │     ",
    "╚══╡ ≡ ╞════C",
    "   │°.°│     ",
    "  ╒┴───┴╕    ",
    "   ╘╛\"╘╛     ",
};

// The rows differ in length, and ExpectPicture checks each over its own width, so cells to the
// right of a short row are not compared. The widest row has 25 columns and ends just before the
// note's frame at 26.
const std::vector<std::string> kHand = {
    "─────┐    .────┐",
    "({({(├──/  ───═───────┬─╖",
    "})})}│        ───┬────══╝",
    "({({(│        ──┬'",
    ")})})│       ──┬'",
    "{({({╞─────────'",
    "╨╨╨╨╨╛",
};
// clang-format on

std::vector<std::string> Banner() {
  // Builds a row of 15 + 47 + 15 = 77 columns, which covers columns 2 to 78. The middle is
  // appended as a string because a line character takes several bytes in UTF-8 and cannot be
  // repeated as a single char.
  auto row = [](const std::string& left, const std::string& middle, const std::string& right) {
    std::string m;
    for (int i = 0; i < 47; ++i) m += middle;
    return left + m + right;
  };
  std::vector<std::string> rows{row("╔╦╦═╤═╤═╤═╤═╤═╤", "═", "╤═╤═╤═╤═╤═╤═╦╦╗")};
  // r is the screen row, with the top edge at row 9 and the bottom at 17. Even and odd rows shift
  // the pattern by half a brick, so a banner drawn one row off fails.
  for (int r = 10; r <= 16; ++r) {
    rows.push_back(r % 2 == 0 ? row("╟╫╫─▓─┼─▓─┼─▓─┼", " ", "┼─▓─┼─▓─┼─▓─╫╫╢")
                              : row("╟╫╫─┼─▓─┼─▓─┼─▓", " ", "▓─┼─▓─┼─▓─┼─╫╫╢"));
  }
  rows.push_back(row("╚╩╩═╧═╧═╧═╧═╧═╧", "═", "╧═╧═╧═╧═╧═╧═╩╩╝"));
  return rows;
}

const std::vector<std::string> kFigure = {" ┌╪┐ ", "╒╪═╪╕", "╘│:│╛", " ╞╤╡ ", " ╧┴╧ "};

// Counts characters, not bytes, since one cell of the screen holds one character however long its
// UTF-8 form is.
size_t Width(const std::string& utf8) { return Cp(utf8).size(); }

// Every row of the picture stands at its place in its colours.
void ExpectPicture(const std::vector<std::string>& rows, int col, int firstRow, uint8_t attr) {
  for (size_t i = 0; i < rows.size(); ++i) {
    int row = firstRow + static_cast<int>(i);
    auto width = static_cast<int>(Width(rows[i]));
    EXPECT_EQ(ScreenText(col, row, width), rows[i]) << "row " << row;
    // ASSERT leaves this helper at the first wrong attribute, but the calling test goes on with
    // its own checks.
    for (int c = col; c < col + width; ++c) ASSERT_EQ(AttrAt(c, row), attr) << c << "," << row;
  }
}

class PicturesTest : public ScriptTest {};

TEST_F(PicturesTest, RobotWithSpeechBoxAndCentredLines) {
  FillArea(1, 1, 80, 25, 7, 1, '.');
  PlaySection({"#AH,1,3", "one", "two", "three", "#X"});
  ExpectPicture(kRobot, 5, 4, Attr(14, 0));
  EXPECT_EQ(ScreenText(1, 1, 3), "...");  // the title bar is left alone
  EXPECT_EQ(ScreenText(36, 6, 2), "╔═");
  EXPECT_EQ(ScreenText(78, 21, 1), "╝");
  EXPECT_EQ(AttrAt(36, 6), Attr(0, 3));
  // Three lines centred in 38 columns from column 38, rows 12 to 14.
  EXPECT_EQ(ScreenText(38, 12, 38), std::string(18, ' ') + "one" + std::string(17, ' '));
  EXPECT_EQ(ScreenText(38, 13, 38), std::string(18, ' ') + "two" + std::string(17, ' '));
  EXPECT_EQ(ScreenText(38, 14, 38), std::string(17, ' ') + "three" + std::string(16, ' '));
  EXPECT_EQ(AttrAt(56, 12), Attr(0, 3));
  // The dots are gone even in the last row, so the command clears the screen below the title bar
  // before it draws.
  EXPECT_EQ(ScreenText(30, 25, 10), std::string(10, ' '));
  EXPECT_EQ(DisplayState.Fg, 14);
  EXPECT_EQ(DisplayState.Bg, 0);
}

TEST_F(PicturesTest, RobotLinesUncentredAndPlayedAsScriptLines) {
  int64_t start = host_.NowMs();
  PlaySection({"#AH,0,3", "single", "#D2", "#C40,R20", "#X"});
  EXPECT_EQ(ScreenText(38, 12, 6), "single");
  // The pause counted as one of the lines and was carried out (after the frame's growth).
  EXPECT_GE(host_.NowMs() - start, 1900);
  EXPECT_EQ(CursorColumn(), 40);
  EXPECT_EQ(CursorRow(), 20);

  PlaySection({"#AH,0,1", "alone", "#X"});
  // The block is centred in height as well: three lines began at row 12, a single one stands at
  // row 13.
  EXPECT_EQ(ScreenText(38, 13, 5), "alone");
}

TEST_F(PicturesTest, RobotAloneKeepsTheScreensColours) {
  ClearArea(1, 1, 80, 25, 2, 5);
  // Called directly, the robot takes the colours in force, here 2 on 5; the 14 on 0 of the other
  // tests comes with the #AH command.
  DrawLargeRobot();
  ExpectPicture(kRobot, 5, 4, Attr(2, 5));
}

TEST_F(PicturesTest, ReminderWithItsNote) {
  PlaySection({"#AR,1,2", "Remember", "this", "#X"});
  ExpectPicture(kReminder, 12, 15, Attr(15, 0));
  EXPECT_EQ(ScreenText(25, 10, 1), "╔");
  EXPECT_EQ(ScreenText(65, 20, 1), "╝");
  EXPECT_EQ(AttrAt(25, 10), Attr(15, 2));
  EXPECT_EQ(AttrAt(40, 15), Attr(15, 0));  // the inside stays white on black
  EXPECT_EQ(ScreenText(7, 14, 10), " REMEMBER ");
  EXPECT_EQ(AttrAt(7, 14), Attr(15, 4));
  // (9 - 2) div 2 + 11 = 14: two lines from column 27, centred in 36.
  EXPECT_EQ(ScreenText(27, 14, 36), std::string(14, ' ') + "Remember" + std::string(14, ' '));
  EXPECT_EQ(ScreenText(27, 15, 36), std::string(16, ' ') + "this" + std::string(16, ' '));
  EXPECT_EQ(DisplayState.Fg, 15);
  EXPECT_EQ(DisplayState.Bg, 0);
}

TEST_F(PicturesTest, PointingHandWithItsNote) {
  PlaySection({"#AP,0,3", "a", "b", "c", "#X"});
  ExpectPicture(kHand, 1, 13, Attr(15, 0));
  EXPECT_EQ(ScreenText(26, 8, 1), "╔");
  EXPECT_EQ(ScreenText(76, 22, 1), "╝");
  EXPECT_EQ(AttrAt(26, 8), Attr(14, 1));
  // (13 - 3) div 2 + 9 = 14.
  EXPECT_EQ(ScreenText(28, 14, 1), "a");
  EXPECT_EQ(ScreenText(28, 16, 1), "c");
  EXPECT_EQ(AttrAt(28, 14), Attr(15, 0));
}

TEST_F(PicturesTest, BannerWithCentredLines) {
  PlaySection({"#AL,2", "Fractions", "~Ronly~N", "#X"});
  const auto banner = Banner();
  // The top and bottom rows alone are compared here, because the text overwrites the middle of
  // rows 12 and 13.
  ExpectPicture({banner[0]}, 2, 9, Attr(14, 0));
  ExpectPicture({banner[8]}, 2, 17, Attr(14, 0));
  EXPECT_EQ(ScreenText(2, 12, 16), "╟╫╫─▓─┼─▓─┼─▓─┼ ");
  EXPECT_EQ(ScreenText(18, 12, 42), std::string(17, ' ') + "Fractions" + std::string(16, ' '));
  EXPECT_EQ(ScreenText(18, 13, 42), std::string(19, ' ') + "only" + std::string(19, ' '));
  // "only" has 42 - 4 = 38 spaces around it, 19 on each side, so its first letter stands at column
  // 18 + 19 = 37.
  EXPECT_EQ(AttrAt(37, 13), Attr(4, 0));
}

TEST_F(PicturesTest, BannerInItsColours) {
  PlaySection({"#AL,0,15,1", "#X"});
  ExpectPicture(Banner(), 2, 9, Attr(15, 1));
  // The pair fills the area from row 4 down, not just the banner, and stays current afterwards.
  EXPECT_EQ(AttrAt(1, 4), Attr(15, 1));
  EXPECT_EQ(DisplayState.Fg, 15);
  EXPECT_EQ(DisplayState.Bg, 1);
}

TEST_F(PicturesTest, FigureWithCaption) {
  PlaySection({"#AC,10,5,14,0,Hi", "#X"});
  ExpectPicture(kFigure, 10, 5, Attr(14, 0));
  EXPECT_EQ(ScreenText(12, 4, 2), "Hi");
  EXPECT_EQ(CursorColumn(), 10);
  // The figure takes rows 5 to 9. The cursor goes to row 11, which leaves one blank row, and back
  // to the figure's own column.
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(DisplayState.Fg, 14);
}

TEST_F(PicturesTest, FigureWithoutCaptionInWhiteOnBlack) {
  SetColours(3, 3);
  PlaySection({"#AC,30,18", "#X"});
  ExpectPicture(kFigure, 30, 18, Attr(15, 0));
  EXPECT_EQ(ScreenText(28, 17, 10), std::string(10, ' '));
}

TEST_F(PicturesTest, UnknownPictureLetterDoesNothing) {
  FillArea(1, 1, 80, 25, 7, 1, '.');
  PlaySection({"#AZ,1,1", "#A", "#X"});
  EXPECT_EQ(ScreenText(1, 10, 80), std::string(80, '.'));
}

TEST_F(PicturesTest, NestedPicturesStopAtAFixedDepth) {
  // Each reminder's one line is the next picture. Eight nest; the ninth (a
  // pointing hand) is dropped as a line of the eighth, so no file can nest the
  // pictures deep enough to exhaust the stack; the text after it then plays as
  // an ordinary line.
  std::vector<std::string> lines(8, "#AR,0,1");
  lines.push_back("#AP,0,1");
  lines.push_back("after");
  lines.push_back("#X");
  PlaySection(lines);
  // The hand's top row begins with five line characters at column 1, row 13, so blanks there show
  // that it was not drawn.
  EXPECT_EQ(ScreenText(1, 13, 5), "     ");  // no hand drawn
  EXPECT_EQ(ScreenText(7, 14, 10), " REMEMBER ");
  // One line in the note starts at (9 - 1) div 2 + 11 = 15. "after" stands in that very row, so
  // the dropped picture used up its line without moving the cursor.
  EXPECT_EQ(ScreenText(27, 15, 5), "after");
}

}  // namespace
}  // namespace tess::testing
