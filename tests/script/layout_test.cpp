// The layout commands at their cells and colours, the title bar, and the
// waits on the virtual clock.
#include "script/layout.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script/topic_progress.h"
#include "script_test_support.h"

namespace tess::testing {
namespace {

// Plays short scripts or single commands on a headless host, then compares what they left behind:
// screen cells with their attributes, cursor, current colours, windows, tones and elapsed time.
// PlaySection runs whole sections, which the boxes need because their text stands in the lines
// that follow; Interpret takes one command. Commands and checks meet in shared state such as
// DisplayState, ScriptFile and ProgressTable, so a test first sets the values it wants to see kept
// or changed. Tests outside the fixture build their own host and pass it to InitToolkit before
// they wait.
class LayoutTest : public ScriptTest {
 protected:
  // Fills the screen with dots in one colour so that erasing shows.
  static void Dots(int fg = 7, int bg = 1) { FillArea(1, 1, 80, 25, fg, bg, '.'); }
};

// --- Boxes ------------------------------------------------------------------------

TEST_F(LayoutTest, BoxDrawsTheFrameAndCentresItsLines) {
  // Colours unlike the defaults show that the frame inherits the current pair and that the pair is
  // put back afterwards. The command gives the corners (10,5) and (50,10), frame style 2, shape 0,
  // centring on and two lines of text.
  SetColours(11, 5);
  PlaySection({"#BN,10,5,50,10,2,0,1,2", "Hello", "~Ytwo~N", "after", "#X"});
  EXPECT_EQ(ScreenText(10, 5, 3), "╔══");
  EXPECT_EQ(ScreenText(50, 5, 1), "╗");
  EXPECT_EQ(ScreenText(10, 10, 1), "╚");
  EXPECT_EQ(ScreenText(50, 10, 1), "╝");
  EXPECT_EQ(ScreenText(10, 7, 1), "║");
  EXPECT_EQ(AttrAt(10, 5), Attr(11, 5));
  // 38 columns from column 12: "Hello" has 33 spaces, 17 of them to the left.
  EXPECT_EQ(ScreenText(12, 6, 38), std::string(17, ' ') + "Hello" + std::string(16, ' '));
  // "~Ytwo~N" is three columns wide: 35 spaces, 18 of them to the left.
  EXPECT_EQ(ScreenText(12, 7, 38), std::string(18, ' ') + "two" + std::string(17, ' '));
  // Column 30 is the first letter, 12 + 18. "~Y" changes the foreground to 6 and keeps the box's
  // background 5, whereas "~N" goes to 14 on 0, so the padding from column 33 has another
  // background.
  EXPECT_EQ(AttrAt(30, 7), Attr(6, 5));
  EXPECT_EQ(AttrAt(33, 7), Attr(14, 0));  // after "~N"
  // The colours afterwards are those from before, and the next line follows below.
  EXPECT_EQ(DisplayState.Fg, 11);
  EXPECT_EQ(DisplayState.Bg, 5);
  EXPECT_EQ(ScreenText(12, 8, 5), "after");
  EXPECT_EQ(AttrAt(12, 8), Attr(11, 5));
}

TEST_F(LayoutTest, BoxLinesAreTextOnly) {
  // The count of 3 takes the next three lines as text for rows 2 to 4, so neither the erase
  // command nor the brace is acted on.
  PlaySection({"#BN,1,1,30,6,1,0,0,3", "#EF", "{raw", "#X", "after", "#X"});
  EXPECT_EQ(ScreenText(3, 2, 3), "#EF");
  EXPECT_EQ(ScreenText(3, 3, 4), "{raw");
  // The third line carries the end marker: the section ends after the box.
  EXPECT_EQ(ScreenText(3, 4, 2), "#X");
  EXPECT_EQ(ScreenText(3, 5, 5), "     ");
}

TEST_F(LayoutTest, BoxShapesAndColours) {
  // Shape 1 grows (with its pauses) to the same frame; shape 2 draws no frame
  // but still prints its lines; the colour pair colours frame and text.
  int64_t start = host_.NowMs();
  PlaySection({"#BN,20,5,40,12,1,1,0,1,15,4", "grown", "#X"});
  EXPECT_GT(host_.NowMs(), start);
  EXPECT_EQ(ScreenText(20, 5, 1), "┌");
  EXPECT_EQ(ScreenText(40, 12, 1), "┘");
  EXPECT_EQ(AttrAt(22, 6), Attr(15, 4));
  EXPECT_EQ(ScreenText(22, 6, 5), "grown");
  // The box's own 15 must not stay current, or text after the box would be drawn in it.
  EXPECT_EQ(DisplayState.Fg, 14);

  ClearScreen();
  PlaySection({"#BN,20,5,40,12,1,2,0,1", "plain", "#X"});
  EXPECT_EQ(ScreenText(20, 5, 1), " ");
  EXPECT_EQ(ScreenText(22, 6, 5), "plain");
}

TEST_F(LayoutTest, MessageBoxWaitsThenRestoresTheScreen) {
  Dots();
  int64_t start = host_.NowMs();
  PlaySection({"#BO,10,5,40,10,2,0,0,1", "message", "next", "#X"});
  // With no key the wait is 60000 ms less one step of 100. The dots drawn beforehand show below
  // that closing the window brings back the old cells and not blanks.
  EXPECT_EQ(host_.NowMs() - start, 59900);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(ScreenText(10, 5, 1), ".");
  EXPECT_EQ(ScreenText(12, 6, 7), ".......");
  EXPECT_EQ(ScreenText(5, 4, 4), "next");
}

TEST_F(LayoutTest, MessageBoxEndsAtAKeyButNotAtOneTypedBefore) {
  // The key typed ahead is flushed; the one that comes during the wait ends it.
  host_.AddScript("at 0 key a\nwait 1000\nkey b\n");
  int64_t start = host_.NowMs();
  PlaySection({"#BO,10,5,40,10,2,0,0,1", "message", "#X"});
  EXPECT_GE(host_.NowMs() - start, 1000);
  // The upper bound allows one step of 100 ms between the key's arrival at 1000 and the moment it
  // is noticed.
  EXPECT_LE(host_.NowMs() - start, 1100);
  EXPECT_FALSE(host_.InputLeft());
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(LayoutTest, MessageBoxThatOpensNoWindowClosesNone) {
  // A window of the caller's must survive a box whose shape opens none.
  OpenWindow(1, 1, 80, 25, 7, 0, 1);
  // Shape 5 opens no window, so the close after the wait has to depend on whether the box opened
  // one. An unconditional close would take the caller's window and bring the count to 0.
  PlaySection({"#BO,10,5,40,10,2,5,0,1", "odd shape", "#X"});
  EXPECT_EQ(OpenWindowCount(), 1);
  CloseWindow();
}

// --- Cursor -------------------------------------------------------------------------

TEST_F(LayoutTest, ColumnAndRowCommandsSetTheMargin) {
  // Expected column and row follow each command, starting from (4,7). A coordinate not named is
  // kept, a blank before the number is skipped, a semicolon separates as well as a comma, "$"
  // introduces hexadecimal ($10 is 16), and the 9 in "#R2,9" is ignored.
  const std::tuple<const char*, int, int> cases[] = {
      {"#C10", 10, 7}, {"#C10,R5", 10, 5}, {"#C 3", 3, 7},   {"#R12", 4, 12},
      {"#R2,9", 4, 2}, {"#C12;R3", 12, 3}, {"#C$10", 16, 7},
  };
  for (auto [line, col, row] : cases) {
    MoveCursor(4, 7);
    Interpret(line);
    // LeftCol has to move with the cursor because following lines start there; that is what puts
    // "two" under "one" at column 20 below.
    EXPECT_EQ(DisplayState.LeftCol, col) << line;
    EXPECT_EQ(CursorColumn(), col) << line;
    EXPECT_EQ(DisplayState.Row, row) << line;
    EXPECT_EQ(CursorRow(), row) << line;
  }
  MoveCursor(1, 1);
  PlaySection({"#C20,R10", "one", "two", "#X"});
  EXPECT_EQ(ScreenText(20, 10, 3), "one");
  EXPECT_EQ(ScreenText(20, 11, 3), "two");
}

// --- Waits ----------------------------------------------------------------------------

TEST_F(LayoutTest, TimedWaitLastsItsDurationLessOneStep) {
  // The wait is one step shorter than the whole 100 ms steps in the duration, and at least 0: 199
  // holds one step and gives 0, 200 holds two and gives 100. Negative durations end at once.
  const std::pair<int32_t, int64_t> cases[] = {{150, 0},    {199, 0},       {200, 100},
                                               {1000, 900}, {20000, 19900}, {0, 0},
                                               {-5000, 0},  {60000, 59900}};
  for (auto [duration, ms] : cases) {
    int64_t start = host_.NowMs();
    TimedWait(duration);
    EXPECT_EQ(host_.NowMs() - start, ms) << duration;
  }
}

TEST_F(LayoutTest, TimedWaitEndsAtAKeyAndConsumesIt) {
  host_.AddScript("wait 500\nkey x\n");
  int64_t start = host_.NowMs();
  TimedWait(20000);
  EXPECT_EQ(host_.NowMs() - start, 500);
  // The key that ends a wait is taken out of the input; left there, it would be read as the answer
  // to whatever comes next.
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(LayoutTest, TimedWaitEndsAtAMouseButton) {
  host_.AddScript("wait 700\nmouse left\n");
  int64_t start = host_.NowMs();
  TimedWait(20000);
  EXPECT_EQ(host_.NowMs() - start, 700);
}

// A host that sleeps through a timed wait, as the real terminal does, with
// buttons that can be held down between polls.
class SleepingHost : public HeadlessPlatform {
 public:
  bool TimedWaitsInSteps() const override { return false; }
  MouseState ReadMouse() override {
    MouseState s = HeadlessPlatform::ReadMouse();
    s.Buttons |= Held;
    return s;
  }
  int Held = 0;
};

// Both times are absolute clock readings, which works because each case gets new hosts whose
// clocks start at 0.
struct WaitCase {
  const char* Name;
  const char* Input;
  int64_t SleepingMs;  // when the wait ends on a host that sleeps through it
  int64_t SteppedMs;   // and on one that keeps to its 100 ms steps
};

// The same rules on both kinds of host; only the moment a key or a click is
// noticed differs.
TEST(TimedWaitOnEitherHost, EndsAtAKeyOrAPressAndNothingElse) {
  // Stepping rounds a moment up to the next 100 ms: 730 becomes 800 and 40 becomes 100. The key at
  // 120 + 10 = 130 is noticed at 300 and not at 200, because the motion before it uses up a step.
  // Motion alone leaves the full 19900.
  const WaitCase cases[] = {
      {"nothing", "", 19900, 19900},
      {"a key", "wait 550\nkey x\n", 550, 600},
      {"motion, then a key", "wait 120\nmouse move 3 0\nwait 10\nkey y\n", 130, 300},
      {"a left click", "wait 730\nmouse left\n", 730, 800},
      {"a right click", "wait 40\nmouse right\n", 40, 100},
      {"motion only", "wait 300\nmouse move 5 5\nwait 300\nmouse move -9 0\n", 19900, 19900},
  };
  for (bool stepped : {false, true}) {
    for (const WaitCase& c : cases) {
      HeadlessPlatform steppedHost;
      SleepingHost sleepingHost;
      HeadlessPlatform& host = stepped ? steppedHost : sleepingHost;
      InitToolkit(host);
      host.AddScript(c.Input);
      TimedWait(20000);
      EXPECT_EQ(host.NowMs(), stepped ? c.SteppedMs : c.SleepingMs) << c.Name << stepped;
      EXPECT_FALSE(KeyWaiting()) << c.Name << stepped;  // the key was used up
      // The pause clock stands where the wait ended.
      int64_t end = host.NowMs();
      // Had the wait left the pause clock behind, this pause would not come out at exactly 100 ms.
      Pause(100);
      EXPECT_EQ(host.NowMs(), end + 100) << c.Name << stepped;
    }
  }
}

TEST(TimedWaitOnEitherHost, AButtonStillHeldFromTheLastClickDoesNotEndTheNextWait) {
  SleepingHost host;
  InitToolkit(host);
  host.AddScript("wait 200\nmouse left\n");
  TimedWait(20000);
  EXPECT_EQ(host.NowMs(), 200);
  // The button now reads as down from the start, yet the full 1000 - 100 = 900 ms must pass: a
  // wait ends at a new press, not at a pressed state.
  host.Held = kMouseLeft;  // the student has not let go yet
  TimedWait(1000);
  EXPECT_EQ(host.NowMs(), 200 + 900);
  // The script's wait counts from its last event at 200, not from the clock's 1100, so the click
  // comes at 1400, inside the next wait. Held is still set, so the Buttons bits alone do not
  // change at that press.
  host.AddScript("wait 1200\nmouse left\n");  // a new press does end it
  TimedWait(1000);
  EXPECT_EQ(host.NowMs(), 200 + 1200);
}

TEST(TimedWaitOnEitherHost, ShortWaitsAskNothing) {
  SleepingHost host;
  InitToolkit(host);
  host.AddScript("key a\n");
  // Below 200 there is no step to wait, and then the input is not looked at either, so a key typed
  // ahead is neither taken nor flushed.
  for (int32_t duration : {0, 150, 199, -300}) TimedWait(duration);
  EXPECT_EQ(host.NowMs(), 0);
  EXPECT_TRUE(KeyWaiting());  // still there for whoever reads next
}

TEST_F(LayoutTest, PauseCommandWaitsSecondsLessOneStep) {
  // Seconds become milliseconds and lose one step: 3 gives 3000 - 100. The 40 s case is 40000 ms,
  // beyond the 32767 of a signed 16-bit number, so the product needs a wider type. Text that is no
  // number counts as 0.
  const std::pair<const char*, int64_t> cases[] = {{"#D3", 2900},   {"#D0", 0},      {"#D1", 900},
                                                   {"#D32", 31900}, {"#D40", 39900}, {"#Dx", 0}};
  for (auto [line, ms] : cases) {
    int64_t start = host_.NowMs();
    Interpret(line);
    EXPECT_EQ(host_.NowMs() - start, ms) << line;
  }
}

TEST_F(LayoutTest, PauseCommandDiscardsAKeyTypedBefore) {
  host_.AddScript("at 0 key a\n");
  int64_t start = host_.NowMs();
  Interpret("#D3");
  // Input is flushed before the wait starts; otherwise the key present at 0 would end it early.
  EXPECT_EQ(host_.NowMs() - start, 2900);
}

// --- Erasing ---------------------------------------------------------------------------

struct EraseCase {
  const char* Line;
  int X1, Y1, X2, Y2;  // the cleared rectangle
  uint8_t Colours;     // its attribute
  int CursorCol, CursorRow;
  int Fg, Bg;  // current colours afterwards
};

TEST_F(LayoutTest, EraseCommandsClearTheirAreaInTheirColours) {
  // Without a colour pair "#EF", "#EW" and "#ES" use 14 on 0, make it current and put the cursor
  // in the area's top left corner. "#EL" leaves the cursor alone and uses the current 11 on 2, but
  // a comma with nothing behind it gives 15 on 0. "#EW" starts at row 4, below the three rows of
  // the title bar.
  const EraseCase cases[] = {
      {"#EF", 1, 1, 80, 25, Attr(14, 0), 1, 1, 14, 0},
      {"#EF,2,3", 1, 1, 80, 25, Attr(2, 3), 1, 1, 2, 3},
      {"#EW", 1, 4, 80, 25, Attr(14, 0), 1, 4, 14, 0},
      {"#EW,15,1", 1, 4, 80, 25, Attr(15, 1), 1, 4, 15, 1},
      {"#ES,5,6,20,9", 5, 6, 20, 9, Attr(14, 0), 5, 6, 14, 0},
      {"#ES,5,6,20,9,0,7", 5, 6, 20, 9, Attr(0, 7), 5, 6, 0, 7},
      {"#EL,5", 1, 5, 80, 5, Attr(11, 2), 30, 20, 11, 2},
      {"#EL,5,", 1, 5, 80, 5, Attr(15, 0), 30, 20, 15, 0},
      {"#EL,5,4,6", 1, 5, 80, 5, Attr(4, 6), 30, 20, 4, 6},
  };
  for (const auto& c : cases) {
    Dots();
    SetColours(11, 2);
    MoveCursor(30, 20);
    Interpret(c.Line);
    // Comparing all 2000 cells catches an area that is one row or column off. The ASSERT stops at
    // the first wrong cell, which keeps one mistake from producing a flood of messages.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        bool inside = col >= c.X1 && col <= c.X2 && row >= c.Y1 && row <= c.Y2;
        Cell expected = inside ? Cell{' ', c.Colours} : Cell{'.', Attr(7, 1)};
        ASSERT_EQ(CellAt(col, row), expected) << c.Line << " at " << col << "," << row;
      }
    }
    EXPECT_EQ(CursorColumn(), c.CursorCol) << c.Line;
    EXPECT_EQ(CursorRow(), c.CursorRow) << c.Line;
    EXPECT_EQ(DisplayState.Fg, c.Fg) << c.Line;
    EXPECT_EQ(DisplayState.Bg, c.Bg) << c.Line;
  }
}

TEST_F(LayoutTest, EraseWithoutItsCommaOrLetterDoesNothing) {
  // X names no area, "#E" ends before its letter, and "#e,F" has a comma where the letter belongs.
  for (const char* line : {"#EX,1", "#E", "#e,F"}) {
    Dots();
    Interpret(line);
    EXPECT_EQ(ScreenText(1, 1, 3), "...") << line;
    EXPECT_EQ(ScreenText(78, 25, 3), "...") << line;
  }
}

// --- Lines, fills, arrows, recolouring --------------------------------------------------

TEST_F(LayoutTest, FillUsesItsCharacterAndLeavesTheNormalColours) {
  // A fill neither draws in the current colours nor puts them back: without a pair the cells are 7
  // on 0, and the foreground afterwards is 14, not this 3.
  SetColours(3, 3);
  Interpret("#HF,2,2,4,3,177");
  EXPECT_EQ(ScreenText(2, 2, 3), "▒▒▒");
  EXPECT_EQ(ScreenText(2, 3, 3), "▒▒▒");
  EXPECT_EQ(ScreenText(5, 2, 1), " ");
  EXPECT_EQ(AttrAt(2, 2), Attr(7, 0));
  EXPECT_EQ(DisplayState.Fg, 14);
  Interpret("#HF,10,10,10,10,$DB,4,1");
  EXPECT_EQ(CellAt(10, 10), (Cell{219, Attr(4, 1)}));
}

TEST_F(LayoutTest, LinesDrawInTheirColoursAndRestoreTheCurrentOnes) {
  SetColours(2, 1);
  // The ends may come in reverse order: 30 to 10 covers 21 cells, both ends included.
  Interpret("#HH,30,4,10,2");
  EXPECT_EQ(ScreenText(10, 4, 21), "═════════════════════");
  EXPECT_EQ(ScreenText(9, 4, 1), " ");
  EXPECT_EQ(AttrAt(10, 4), Attr(15, 0));
  Interpret("#HV,6,2,5,1,12,3");
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(CellAt(6, row), (Cell{179, Attr(12, 3)})) << row;
  EXPECT_EQ(CellAt(6, 6).Ch, ' ');
  EXPECT_EQ(DisplayState.Fg, 2);
  EXPECT_EQ(DisplayState.Bg, 1);
  // The console's own attribute has to return along with DisplayState, or the next text would
  // appear in the line's colours.
  EXPECT_EQ(ConsoleAttr(), Attr(2, 1));
}

TEST_F(LayoutTest, ArrowsAndTriangles) {
  // The first letter of each word decides, so "Arrow,Up" works like "A,U". An unknown kind or
  // direction draws nothing, and the cell keeps the blank from ClearArea.
  const std::tuple<const char*, uint8_t> cases[] = {
      {"#HP,A,U,5,5", 24},  {"#HP,A,D,5,5", 25},  {"#HP,A,L,5,5", 27},      {"#HP,A,R,5,5", 26},
      {"#HP,T,U,5,5", 30},  {"#HP,T,D,5,5", 31},  {"#HP,T,L,5,5", 17},      {"#HP,T,R,5,5", 16},
      {"#HP,X,U,5,5", ' '}, {"#HP,A,Q,5,5", ' '}, {"#HP,Arrow,Up,5,5", 24},
  };
  for (auto [line, ch] : cases) {
    ClearArea(1, 1, 80, 25, 7, 0);
    SetColours(6, 2);
    Interpret(line);
    EXPECT_EQ(CellAt(5, 5).Ch, ch) << line;
    if (ch != ' ') {
      EXPECT_EQ(AttrAt(5, 5), Attr(15, 4)) << line;  // background 12 shows as 4
    }
    EXPECT_EQ(DisplayState.Fg, 6) << line;
    EXPECT_EQ(DisplayState.Bg, 2) << line;
  }
  Interpret("#HP,A,R,7,8,10,1");
  EXPECT_EQ(CellAt(7, 8), (Cell{26, Attr(10, 1)}));
}

TEST_F(LayoutTest, RecolourKeepsTheCharactersAndTheColoursStayCurrent) {
  Dots();
  Interpret("#HS,3,3,5,4,0,6");
  EXPECT_EQ(CellAt(3, 3), (Cell{'.', Attr(0, 6)}));
  EXPECT_EQ(CellAt(5, 4), (Cell{'.', Attr(0, 6)}));
  EXPECT_EQ(CellAt(6, 4), (Cell{'.', Attr(7, 1)}));
  EXPECT_EQ(DisplayState.Fg, 0);
  EXPECT_EQ(DisplayState.Bg, 6);
  // Without a pair the command takes 14 on 0, not the 0 on 6 that the previous one left current.
  Interpret("#HS,1,1,1,1");
  EXPECT_EQ(AttrAt(1, 1), Attr(14, 0));
}

// --- Title bar ----------------------------------------------------------------------------

TEST_F(LayoutTest, TitleBarInItsColoursAndCentred) {
  SetColours(2, 0);
  // Away from where the bar ends up, so that the move to (1,4), the first row below the bar, can
  // be seen. The colours, in contrast, are put back.
  MoveCursor(30, 20);
  Interpret("#T14,1,Numbers");
  EXPECT_EQ(ScreenText(1, 1, 2), "╔═");
  EXPECT_EQ(ScreenText(80, 3, 1), "╝");
  EXPECT_EQ(AttrAt(1, 1), Attr(15, 0));
  // 78 columns: 71 spaces, 36 of them to the left.
  EXPECT_EQ(ScreenText(2, 2, 78), std::string(36, ' ') + "Numbers" + std::string(35, ' '));
  EXPECT_EQ(AttrAt(2, 2), Attr(14, 1));
  EXPECT_EQ(AttrAt(79, 2), Attr(14, 1));
  EXPECT_EQ(ScreenText(80, 2, 1), "║");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(DisplayState.Fg, 2);
  EXPECT_EQ(LastTitle, "Numbers");
}

TEST_F(LayoutTest, EmptyTitleShowsTheLastOneAgain) {
  Interpret("#TFractions");
  // The repeated title has to come from LastTitle, since nothing of it is left on the screen.
  ClearScreen();
  Interpret("#T");
  EXPECT_EQ(ScreenText(2, 2, 78), std::string(35, ' ') + "Fractions" + std::string(34, ' '));
  EXPECT_EQ(AttrAt(2, 2), Attr(15, 4));  // white on red without a colour pair
  EXPECT_EQ(LastTitle, "Fractions");
}

TEST_F(LayoutTest, LongTitleIsCutTo78AndEscapesPrintAsTheyStand) {
  std::string title;
  for (int i = 0; i < 100; ++i) title += static_cast<char>('a' + i % 26);
  Interpret("#T" + title);
  EXPECT_EQ(ScreenText(2, 2, 78), title.substr(0, 78));
  EXPECT_EQ(ScreenText(80, 2, 1), "║");

  // Centring counts the five visible letters, 73 spaces with 37 to the left, but the escape is
  // printed too: 78 - 37 - 7 leaves 34 to the right.
  Interpret("#T~Ytitle");
  EXPECT_EQ(ScreenText(2, 2, 78), std::string(37, ' ') + "~Ytitle" + std::string(34, ' '));
  // Many escapes shrink the visible length but never overwrite the frame.
  Interpret("#T" + std::string(100, '~'));
  EXPECT_EQ(ScreenText(80, 2, 1), "║");
}

TEST_F(LayoutTest, ShowTitleBarFromOtherScreens) {
  // The parameters are read from ScriptLine, so a caller outside the interpreter fills it first,
  // without the "#T".
  ScriptLine = "4,7,Report";
  ShowTitleBar();
  EXPECT_EQ(AttrAt(40, 2), Attr(4, 7));
  EXPECT_EQ(LastTitle, "Report");
}

// --- Sounds ---------------------------------------------------------------------------------

TEST_F(LayoutTest, RightAnswerTuneIsTenRandomTones) {
  int64_t start = host_.NowMs();
  Interpret("#NE");
  const auto& tones = host_.Tones();
  ASSERT_EQ(tones.size(), 10u);
  for (size_t i = 0; i < tones.size(); ++i) {
    // Starts are 130 ms apart and a tone lasts 80, which leaves 50 ms of silence. The gap after
    // the last tone counts as well: 10 x 130 = 1300.
    EXPECT_EQ(tones[i].StartMs, start + 130 * static_cast<int64_t>(i));
    EXPECT_EQ(tones[i].LengthMs, 80);
    EXPECT_GE(tones[i].Hz, 300);
    EXPECT_LE(tones[i].Hz, 499);
  }
  EXPECT_EQ(host_.NowMs() - start, 1300);
}

TEST_F(LayoutTest, WrongAnswerBuzzIsFortyClicks) {
  int64_t start = host_.NowMs();
  Interpret("#ND");
  const auto& tones = host_.Tones();
  ASSERT_EQ(tones.size(), 40u);
  for (size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i], (ToneRecord{start + 22 * static_cast<int64_t>(i), 200, 2}));
  }
  EXPECT_EQ(host_.NowMs() - start, 880);
}

TEST_F(LayoutTest, BeepBellAndUnknownSounds) {
  Interpret("#NC");
  ASSERT_EQ(host_.Tones().size(), 2u);
  EXPECT_EQ(host_.Tones()[0].Hz, 800);
  EXPECT_EQ(host_.Tones()[1].Hz, 600);
  host_.ClearTones();
  MoveCursor(3, 3);
  Interpret("#NB");
  EXPECT_EQ(host_.Tones().size(), 1u);  // the console's bell
  EXPECT_EQ(CellAt(3, 3).Ch, ' ');
  host_.ClearTones();
  Interpret("#NZ");
  Interpret("#N");
  EXPECT_TRUE(host_.Tones().empty());
}

// --- Running a program ------------------------------------------------------------------------

TEST_F(LayoutTest, RunProgramHandsOverPathAndWords) {
  // A comma ends the path, and the text behind it is split at blanks. A run of blanks counts as
  // one, so "-a  level 2" gives three words and no empty one.
  const std::tuple<const char*, std::string, std::vector<std::string>> cases[] = {
      {"#U/usr/bin/calc", "/usr/bin/calc", {}},
      {"#U./game,-a  level 2", "./game", {"-a", "level", "2"}},
      {"#Utool,", "tool", {}},
      {"#U", "", {}},
  };
  size_t runs = 0;
  for (const auto& [line, path, args] : cases) {
    Interpret(line);
    if (path.empty()) continue;
    ++runs;
    // The count comes first because back() would otherwise show the previous program when a
    // command ran nothing.
    ASSERT_EQ(host_.ProgramsRun().size(), runs) << line;
    EXPECT_EQ(host_.ProgramsRun().back().Path, path) << line;
    EXPECT_EQ(host_.ProgramsRun().back().Args, args) << line;
  }
  EXPECT_EQ(host_.ProgramsRun().size(), runs);  // an empty path runs nothing
  // Path and argument text are each cut to 40 characters; the ten letters dropped from the path do
  // not spill into the arguments.
  Interpret("#U" + std::string(50, 'p') + "," + std::string(45, 'q'));
  EXPECT_EQ(host_.ProgramsRun().back().Path, std::string(40, 'p'));
  EXPECT_EQ(host_.ProgramsRun().back().Args, std::vector<std::string>{std::string(40, 'q')});
}

// --- Tutorial finished ------------------------------------------------------------------------

TEST_F(LayoutTest, FinishedMarksTheTopicOnlyWhileItsTopicFilePlays) {
  ProgressTable[2].SetName("introduction to Fractions");
  ProgressTable[2].PreTestScore = 4;
  ProgressTable[2].ResumePage = 9;
  TopicFileSpec topic;
  topic.Prologue = {"#F", "#X"};
  WriteTopicFile(topic, "tessarin.002");

  // A course section with the same number as the topic leaves the records alone.
  WriteCourseFile({{"#X"}, {"#X"}, {"#F", "#X"}});
  // Playing a section makes its number the current topic, so the file name is what tells section 2
  // from topic 2.
  PlayCourseSection(2);
  EXPECT_EQ(ProgressTable[2].TutorialDone, 0);
  EXPECT_FALSE(FileExists("tessarin.dat"));

  // Topic 2 playing another topic's file: nothing either.
  DisplayState.CurrentTopic = 2;
  ScriptFile.Name = "tessarin.001";
  WriteTopicFile(topic, "tessarin.001");
  PlayTutorial(1);
  EXPECT_EQ(ProgressTable[2].TutorialDone, 0);

  DisplayState.CurrentTopic = 2;
  ScriptFile.Name = MakeTopicFileName(2);
  PlayTutorial(1);
  EXPECT_EQ(ProgressTable[2].TutorialDone, 1);
  EXPECT_EQ(ProgressTable[2].ResumePage, 1);
  std::string saved = ReadFileBytes("tessarin.dat");
  // Three records of 78 bytes make 234, and topic 2's is the second, starting at byte 78.
  ASSERT_EQ(saved.size(), 234u);
  EXPECT_EQ(DecodeTopicRecord(std::string_view(saved).substr(78)), ProgressTable[2]);
}

TEST_F(LayoutTest, CurrentTopicRecordOnlyForTheTopicsOwnFile) {
  // The file's number must equal the current topic and lie in 1 to 3; an expected 0 stands for
  // null. In the last two rows the topic itself is 0, so comparing the two numbers is not enough
  // to decide.
  const std::tuple<const char*, int, int> cases[] = {
      {"tessarin.001", 1, 1},
      {"tessarin.003", 3, 3},
      {"tessarin.002", 3, 0},
      {"tessarin.bin", 2, 0},
      {"tessarin.004", 4, 0},
      {"kvreview.tst", 1, 0},
      {"", 0, 0},
      {"tessarin.000", 0, 0},
  };
  for (auto [name, topic, expected] : cases) {
    ScriptFile.Name = name;
    DisplayState.CurrentTopic = static_cast<uint8_t>(topic);
    TopicRecord* record = CurrentTopicRecord();
    if (expected == 0) {
      EXPECT_EQ(record, nullptr) << name << " " << topic;
    } else {
      EXPECT_EQ(record, &ProgressTable[expected]) << name << " " << topic;
    }
  }
}

}  // namespace
}  // namespace tess::testing
