/*
 * Checks the artwork of the title screens as lines of code page 437 text, then draws each screen
 * and compares its cells with those lines. Comparing against the same lines that the program draws
 * tests position, colour and shadow apart from the shape of the art. The host's clock tells a wait
 * that ran its course, 9900 ms, from one that a key ended at 100.
 */
#include "shell/title_screens.h"

#include <gtest/gtest.h>

#include "script/layout.h"
#include "shell_fixture.h"

namespace tess::testing {
namespace {

class TitleScreensTest : public ShellTest {};

// Every stroke of solid blocks ends in a shaded block.
void ExpectStrokesEndShaded(const std::vector<std::string>& lines) {
  // The two checks together fix the shaded blocks exactly: each run of 219 is followed by one 176,
  // and a 176 anywhere else, including a second one in a row, fails.
  int strokes = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string& line = lines[l];
    for (size_t i = 0; i < line.size(); ++i) {
      bool solid = static_cast<uint8_t>(line[i]) == 219;
      bool nextSolid = i + 1 < line.size() && static_cast<uint8_t>(line[i + 1]) == 219;
      if (solid && !nextSolid) {
        ++strokes;
        // This must be an ASSERT, because the next line reads line[i + 1]. A stroke that reaches
        // the end of its line leaves the helper here.
        ASSERT_LT(i + 1, line.size()) << "line " << l;
        EXPECT_EQ(static_cast<uint8_t>(line[i + 1]), 176) << "line " << l << " col " << i;
      }
      if (static_cast<uint8_t>(line[i]) == 176) {
        EXPECT_TRUE(i > 0 && static_cast<uint8_t>(line[i - 1]) == 219) << "line " << l;
      }
    }
  }
  // Lines without any blocks would pass the loop, so the count makes sure there was something to
  // check.
  EXPECT_GT(strokes, 20);
}

TEST_F(TitleScreensTest, TheArtworkKeepsItsShape) {
  std::vector<std::string> emblem = EmblemLines();
  ASSERT_EQ(emblem.size(), 11u);
  // A line is two frame characters, 68 between them and one blank at the end: 71 in all.
  for (const std::string& line : emblem) EXPECT_EQ(line.size(), 71u);
  EXPECT_EQ(emblem[0], "\xC9" + Repeat(205, 68) + "\xBB ");
  EXPECT_EQ(emblem[10], "\xC8" + Repeat(205, 68) + "\xBC ");
  for (size_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(emblem[i].substr(0, 1), "\xBA") << i;
    EXPECT_EQ(emblem[i].substr(69), "\xBA ") << i;
  }
  EXPECT_EQ(emblem[1], "\xBA" + Repeat(' ', 68) + "\xBA ");
  EXPECT_EQ(emblem[9], "\xBA" + Repeat(' ', 68) + "\xBA ");
  ExpectStrokesEndShaded(emblem);

  std::vector<std::string> info = InfoBoxLines();
  ASSERT_EQ(info.size(), 7u);
  for (const std::string& line : info) EXPECT_EQ(line.size(), 29u);
  EXPECT_EQ(info[0], "\xC9" + Repeat(205, 27) + "\xBB");
  EXPECT_EQ(info[6], "\xC8" + Repeat(205, 27) + "\xBC");

  std::vector<std::string> title = TitleLines();
  ASSERT_EQ(title.size(), 17u);
  for (const std::string& line : title) EXPECT_LE(line.size(), 80u);
  EXPECT_EQ(title[7].find_first_not_of(' '), std::string::npos);  // rows 13 and 14
  EXPECT_EQ(title[8].find_first_not_of(' '), std::string::npos);
  // These are the first and last lines of the two halves of the title, on either side of the blank
  // pair.
  for (size_t i : {0u, 6u, 9u, 16u}) EXPECT_NE(title[i].find('\xDB'), std::string::npos) << i;
  ExpectStrokesEndShaded(title);
}

TEST_F(TitleScreensTest, TheLogoScreen) {
  host.AddScript("at 0 key x\n");  // typed ahead: discarded
  ShowLogoScreen();
  EXPECT_EQ(CellAt(1, 1).Ch, 178);
  EXPECT_EQ(CellAt(80, 25).Attr, MakeAttr(1, 0));
  const std::vector<std::string> emblem = EmblemLines();
  for (int row = 4; row <= 14; ++row) {
    EXPECT_EQ(Chars(row, 5, 75), emblem[size_t(row - 4)]) << row;
    EXPECT_EQ(CellAt(40, row).Attr, MakeAttr(15, 4)) << row;
  }
  // The shadow lies one row lower than the emblem: rows 5 to 15 for an emblem on rows 4 to 14, two
  // columns wide on the right.
  for (int row = 5; row <= 15; ++row) {
    EXPECT_EQ(Chars(row, 76, 77), Repeat(219, 2)) << row;
    EXPECT_EQ(CellAt(77, row).Attr, MakeAttr(0, 0)) << row;
  }
  EXPECT_EQ(Chars(15, 6, 76), Repeat(219, 71));
  // The background must show at the lower left corner and just right of the shadow, so the shadow
  // is neither too long nor too wide.
  EXPECT_EQ(CellAt(5, 15).Ch, 178);
  EXPECT_EQ(CellAt(78, 5).Ch, 178);
  const std::vector<std::string> info = InfoBoxLines();
  for (int row = 17; row <= 23; ++row) {
    EXPECT_EQ(Chars(row, 25, 53), info[size_t(row - 17)]) << row;
    EXPECT_EQ(CellAt(30, row).Attr, MakeAttr(0, 3)) << row;
  }
  // This box has a different shadow, made of the half-block characters 223 below and 221 at the
  // right.
  EXPECT_EQ(Chars(24, 26, 54), Repeat(223, 29));
  EXPECT_EQ(CellAt(54, 24).Attr, MakeAttr(0, 0));
  EXPECT_EQ(Chars(19, 54, 54) + Chars(23, 54, 54), Repeat(221, 2));
  // Row 18 is still background, so the right-hand shadow starts lower than the top of the box.
  EXPECT_EQ(CellAt(54, 18).Ch, 178);
  EXPECT_EQ(CellAt(25, 24).Ch, 178);

  // The key typed ahead is gone: the wait that follows runs its course.
  TimedWait(10000);
  // A full wait of 10000 ends at 9900 on this clock. The total also shows that ShowLogoScreen does
  // not wait by itself; the caller has to.
  EXPECT_EQ(host.NowMs(), 9900);
}

TEST_F(TitleScreensTest, TheTitleScreenSlidesInAndWaits) {
  ShowTitleScreen();
  EXPECT_EQ(host.NowMs(), 9900);
  const std::vector<std::string> title = TitleLines();
  for (int row = 6; row <= 22; ++row) {
    std::string expected = title[size_t(row - 6)];
    // Title lines may be shorter than the screen, so they are padded before the whole row is
    // compared.
    expected.resize(80, ' ');
    EXPECT_EQ(Chars(row), expected) << row;
  }
  for (int row : {1, 5, 13, 14, 23, 25}) EXPECT_EQ(Chars(row), Repeat(' ', 80)) << row;
  for (int row : {1, 12, 25}) EXPECT_EQ(CellAt(40, row).Attr, MakeAttr(15, 1)) << row;
  // Slot 1 must be free again once the screen is complete.
  EXPECT_FALSE(SlotInUse(1));
  // It came in from the right edge: an early frame shows only the right part.
  ASSERT_GT(host.Frames.size(), 2u);
  // The second frame catches the slide under way: column 1 still has the old colours while column
  // 80 already has the title's.
  const FrameHost::Shown& early = host.Frames[1];
  EXPECT_EQ(early.Chars(6, 1, 40), Repeat(' ', 40));
  EXPECT_EQ(early.Cells[CellIndex(1, 1)].Attr, MakeAttr(7, 0));
  EXPECT_EQ(early.Cells[CellIndex(80, 1)].Attr, MakeAttr(15, 1));
}

TEST_F(TitleScreensTest, AKeyEndsTheTitleWaitAndIsNotSeenAfterwards) {
  host.AddScript("at 0 key x\n");
  ShowTitleScreen();
  // Unlike the logo screen, which discards a key typed ahead, this one lets it end the wait.
  EXPECT_EQ(host.NowMs(), 100);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(host.InputLeft());
}

TEST_F(TitleScreensTest, TheBottomLineCoversRow25) {
  FillWithPattern();
  ShowBottomLine();
  std::string text = BottomLineText();
  ASSERT_EQ(text.size(), 77u);
  // The cast keeps code page characters above 127 from counting as negative; only control
  // characters fail.
  for (char c : text) EXPECT_GE(static_cast<uint8_t>(c), 32);
  EXPECT_NE(text.find("TESSARIN"), std::string::npos);
  // One blank, 77 characters and two blanks fill the 80 columns.
  EXPECT_EQ(Chars(25), " " + text + "  ");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(CellAt(col, 25).Attr, MakeAttr(7, 0)) << col;
  // The pattern gives this cell foreground (1 + 24) % 16 = 9 on background 24 % 8 = 0, so the
  // bar's 7 on 0 could only come from drawing too high.
  EXPECT_NE(CellAt(1, 24).Attr, MakeAttr(7, 0));  // nothing above it
}

}  // namespace
}  // namespace tess::testing
