// The console: viewport, colours, wrap and scroll, control characters, and
// line input.
#include "screen_fixture.h"

namespace tess {
namespace {

using testing::Chars;
using testing::ScreenTest;

// A 5 x 3 viewport at columns 10-14, rows 5-7, on a screen of dots.
class ConsoleTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FillArea(1, 1, 80, 25, 7, 0, '.');
    SetViewport(10, 5, 14, 7);
    SetTextColor(14);
    SetBackground(1);
    ClearScreen();
  }
  static std::vector<std::string> Viewport() {
    return {Chars(5, 10, 14), Chars(6, 10, 14), Chars(7, 10, 14)};
  }
  static void ExpectOutsideUntouched() {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        if (col >= 10 && col <= 14 && row >= 5 && row <= 7) continue;
        ASSERT_EQ(CellAt(col, row), (Cell{'.', 0x07})) << col << "," << row;
      }
    }
  }
};

using Lines = std::vector<std::string>;

TEST_F(ConsoleTest, ClearScreenBlanksTheViewportInTheTextColours) {
  EXPECT_EQ(Viewport(), (Lines{"     ", "     ", "     "}));
  EXPECT_EQ(CellAt(10, 5).Attr, 0x1E);
  EXPECT_EQ(CellAt(14, 7).Attr, 0x1E);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(VisibleCursor().Col, 10);
  EXPECT_EQ(VisibleCursor().Row, 5);
  ExpectOutsideUntouched();
}

TEST_F(ConsoleTest, OutputWrapsAndScrollsInsideTheViewport) {
  ConsoleWrite("abcdefgh");
  EXPECT_EQ(Viewport(), (Lines{"abcde", "fgh  ", "     "}));
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(CursorRow(), 2);
  ConsoleLineEnd();
  ConsoleWrite("12");
  ConsoleLineEnd();
  EXPECT_EQ(Viewport(), (Lines{"fgh  ", "12   ", "     "}));  // scrolled once
  EXPECT_EQ(CursorRow(), 3);
  ConsoleWrite("wxyz!");  // a wrap past the bottom scrolls too
  EXPECT_EQ(Viewport(), (Lines{"12   ", "wxyz!", "     "}));
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CellAt(10, 7).Attr, 0x1E);  // the new line is in the text colours
  ExpectOutsideUntouched();
}

TEST_F(ConsoleTest, ControlCharacters) {
  ConsoleWrite("abc\x08\x08X");
  EXPECT_EQ(Viewport()[0], "aXc  ");  // backspace moves, it does not erase
  ConsoleWrite("\r\x08\x08Y");
  EXPECT_EQ(Viewport()[0], "YXc  ");  // not past the left edge
  ConsoleWrite("\nZ");
  EXPECT_EQ(Viewport()[1], " Z   ");  // line feed keeps the column
  ConsoleWrite("\n\nQ");
  EXPECT_EQ(Viewport(), (Lines{" Z   ", "     ", "  Q  "}));  // the second one scrolled
  EXPECT_TRUE(host.Tones().empty());
  ConsoleWrite("\a");
  ASSERT_EQ(host.Tones().size(), 1u);
  EXPECT_EQ(host.Tones()[0], (ToneRecord{0, 800, 100}));
  EXPECT_EQ(Viewport()[2], "  Q  ");  // the bell prints nothing
  ExpectOutsideUntouched();
}

TEST_F(ConsoleTest, ColoursOfTheText) {
  struct Row {
    int fg, bg;
    uint8_t attr;
  };
  const Row rows[] = {{14, 1, 0x1E}, {15, 0, 0x0F}, {20, 3, 0xB4}, {7, 9, 0x17}, {31, 7, 0xFF}};
  for (const auto& r : rows) {
    SetTextColor(r.fg);
    SetBackground(r.bg);
    EXPECT_EQ(ConsoleAttr(), r.attr) << r.fg << "/" << r.bg;
  }
  SetTextColor(2);  // the blink goes with a colour below 16
  EXPECT_EQ(ConsoleAttr(), 0x72);
  ConsoleWriteChar('c');
  EXPECT_EQ(CellAt(10, 5), (Cell{'c', 0x72}));
}

TEST_F(ConsoleTest, MoveCursorIsRelativeToTheViewport) {
  MoveCursor(3, 2);
  EXPECT_EQ(VisibleCursor().Col, 12);
  EXPECT_EQ(VisibleCursor().Row, 6);
  ConsoleWriteChar('m');
  EXPECT_EQ(CellAt(12, 6).Ch, 'm');
  const std::pair<int, int> outside[] = {{0, 1}, {6, 1}, {1, 4}, {1, 0}, {-100, 99999}};
  for (auto [x, y] : outside) {
    MoveCursor(x, y);  // outside: the cursor stays
    EXPECT_EQ(CursorColumn(), 4);
    EXPECT_EQ(CursorRow(), 2);
  }
}

TEST_F(ConsoleTest, ViewportRules) {
  MoveCursor(2, 2);
  const int invalid[][4] = {{0, 1, 80, 25}, {1, 1, 81, 25},  {1, 0, 80, 25},
                            {1, 1, 80, 26}, {20, 1, 19, 25}, {1, 20, 80, 19}};
  for (const auto& v : invalid) {
    SetViewport(v[0], v[1], v[2], v[3]);  // ignored
    EXPECT_EQ(CursorColumn(), 2);
    EXPECT_EQ(VisibleCursor().Col, 11);
  }
  SetViewport(1, 1, 80, 25);  // the cursor is inside: it stays
  EXPECT_EQ(VisibleCursor().Col, 11);
  EXPECT_EQ(VisibleCursor().Row, 6);
  EXPECT_EQ(CursorColumn(), 11);
  SetViewport(40, 20, 50, 22);  // outside: to the new top-left
  EXPECT_EQ(VisibleCursor().Col, 40);
  EXPECT_EQ(VisibleCursor().Row, 20);
  SetViewport(80, 25, 80, 25);  // a single cell works as a viewport
  ConsoleWrite("ab");
  EXPECT_EQ(CellAt(80, 25).Ch, ' ');  // a scrolled away, b written, scrolled away
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ConsoleTest, ReadLineEditsWithBackspace) {
  host.AddScript("text hello\nkey Backspace\nkey Backspace\nkey Left\ntext p\nkey Enter\n");
  EXPECT_EQ(ConsoleReadLine(38), "help");
  EXPECT_EQ(Viewport(), (Lines{"help ", "     ", "     "}));
  EXPECT_EQ(CursorColumn(), 1);  // Enter goes to the start of the next line
  EXPECT_EQ(CursorRow(), 2);
  ExpectOutsideUntouched();
}

TEST_F(ConsoleTest, ReadLineKeepsAndEchoesAtMostMaxLength) {
  host.AddScript("text abcdef\nkey Backspace\ntext XY\nkey Enter\n");
  EXPECT_EQ(ConsoleReadLine(3), "abX");  // d, e, f and Y found the line full
  EXPECT_EQ(Viewport()[0], "abX  ");
}

TEST_F(ConsoleTest, ReadLineBackspaceCrossesAWrap) {
  host.AddScript("text abcdef\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter\n");
  EXPECT_EQ(ConsoleReadLine(38), "abc");
  EXPECT_EQ(Viewport(), (Lines{"abc  ", "     ", "     "}));
  EXPECT_EQ(CursorRow(), 2);

  // The same at the bottom, where the wrap scrolled the echo up a row.
  ClearScreen();
  MoveCursor(1, 3);
  host.AddScript(
      "text abcdefg\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
      "key Enter\n");
  EXPECT_EQ(ConsoleReadLine(38), "abc");
  EXPECT_EQ(Viewport(), (Lines{"     ", "abc  ", "     "}));
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ConsoleTest, ReadLineBackspaceOverEchoScrolledAway) {
  std::string keys = "text abcdefghijklmnop\n";
  for (int i = 0; i < 17; ++i) keys += "key Backspace\n";
  host.AddScript(keys + "text z\nkey Enter\n");
  EXPECT_EQ(ConsoleReadLine(38), "z");
  EXPECT_EQ(Viewport(), (Lines{"z    ", "     ", "     "}));
  ExpectOutsideUntouched();  // a-e had scrolled out: nothing is erased above the viewport
}

TEST_F(ConsoleTest, ReadLineTakesOnlyPrintableCharacters) {
  host.AddScript("key Backspace\nkey Tab\nkey Esc\nkey F1\ntext a\xC3\xA9\nkey Enter\n");
  EXPECT_EQ(ConsoleReadLine(38), "a\x82");
  EXPECT_EQ(Viewport()[0], "a\x82   ");
}

TEST_F(ConsoleTest, ReadLineShowsItsEchoWhileWaiting) {
  host.AddScript("text ab\nkey Enter\n");
  ConsoleReadLine(10);
  // The last screen shown before Enter was taken held the echo and its cursor.
  EXPECT_EQ(testing::Chars(host.Frames.back().Cells, 5, 10, 14), "ab   ");
  EXPECT_EQ(host.Frames.back().Cursor.Col, 12);
}

TEST(ConsoleAtTheScreenBottom, ScrollsTheWholeScreen) {
  HeadlessPlatform host;
  InitToolkit(host);
  PutText(1, 1, 7, 0, "first");
  PutText(1, 2, 7, 0, "second");
  MoveCursor(1, 25);
  ConsoleWrite("last");
  ConsoleLineEnd();
  EXPECT_EQ(Chars(1, 1, 6), "second");
  EXPECT_EQ(Chars(24, 1, 4), "last");
  EXPECT_EQ(CursorRow(), 25);
}

}  // namespace
}  // namespace tess
