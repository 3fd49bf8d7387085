// No argument makes the toolkit read or write outside its buffers: random
// calls with coordinates near and far off the screen, run under the
// sanitizers by the sanitizer build.
#include <climits>
#include <random>

#include "screen_fixture.h"

namespace tess {
namespace {

// Feeds the screen toolkit long runs of random calls and then a few fixed extreme ones. Arguments
// turns a seed into numbers and texts, RandomCall spends them on one toolkit operation, and the
// first test checks the cursor and the window count after each call. Calls build on the state left
// by earlier ones, such as open windows and the selected screen, so operations are tried in
// combination and not just on a fresh screen. The second test looks at huge rectangles, where
// looping over or adding up the raw coordinates would take too long or overflow.
class Arguments {
 public:
  explicit Arguments(uint32_t seed) : rng_(seed) {}

  // Mostly near the screen, sometimes at the ends of the range.
  int Next() {
    // Five draws in eight fall to the default, -5 to 84, which crosses the screen's edges. The
    // others give -300 to 299 or one of the three values at either end of int; those offsets point
    // inwards, so the sum itself cannot overflow.
    switch (Pick(8)) {
      case 0:
        return INT_MIN + Pick(3);
      case 1:
        return INT_MAX - Pick(3);
      case 2:
        return Pick(600) - 300;
      default:
        return Pick(90) - 5;
    }
  }
  // Gives 0 to n - 1. n must be above zero, and the unsigned remainder keeps the result from going
  // negative.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  // Up to 99 characters, so a text can be empty or longer than a row, with any byte value, zero
  // included.
  std::string Text() {
    std::string s(static_cast<size_t>(Pick(100)), ' ');
    for (char& c : s) c = static_cast<char>(Pick(256));
    return s;
  }

 private:
  std::mt19937 rng_;
};

// One case for each toolkit call that takes cells, rows or text, with random
// arguments: a long switch, since each case is one call and splitting it would
// only hide which calls the test reaches.
void RandomCall(Arguments& a) {
  // C++ leaves the order in which call arguments are evaluated open, so a seed can lead to
  // different calls under another compiler.
  auto n = [&] { return a.Next(); };
  // Pick(33) gives 0 to 32, and 32 lands in the default. A new operation needs its own case and a
  // higher count here, or it is not reached.
  switch (a.Pick(33)) {
    case 0:
      PutText(n(), n(), n(), n(), a.Text());
      break;
    case 1:
      WritePlain(n(), n(), a.Text());
      break;
    case 2:
      WriteCentered(n(), n(), n(), n(), n(), a.Text());
      break;
    case 3:
      WriteDown(n(), n(), n(), n(), a.Text());
      break;
    case 4:
      FillArea(n(), n(), n(), n(), n(), n(), static_cast<uint8_t>(n()));
      break;
    case 5:
      ClearArea(n(), n(), n(), n(), n(), n());
      break;
    case 6:
      ClearRow(n(), n(), n());
      break;
    case 7:
      ColorArea(n(), n(), n(), n(), n(), n());
      break;
    case 8:
      DrawFrame(n(), n(), n(), n(), n(), n(), n());
      break;
    case 9:
      DrawFilledFrame(n(), n(), n(), n(), n(), n(), n());
      break;
    case 10:
      GrowFrame(n(), n(), n(), n(), n(), n(), n());
      break;
    case 11:
      DrawHLine(n(), n(), n(), n(), n(), n());
      break;
    case 12:
      DrawVLine(n(), n(), n(), n(), n(), n());
      break;
    case 13:
      OpenWindow(n(), n(), n(), n(), n(), n(), n());
      break;
    case 14:
      OpenGrowingWindow(n(), n(), n(), n(), n(), n(), a.Pick(12));
      break;
    case 15:
      CloseWindow();
      break;
    case 16:
      // Screen numbers are drawn from -2 to 13, so negative ones are tried as well.
      SaveScreen(a.Pick(16) - 2);
      break;
    case 17:
      RestoreScreen(a.Pick(16) - 2);
      break;
    case 18:
      DisposeScreen(a.Pick(16) - 2);
      break;
    case 19:
      CreateScreen(a.Pick(16) - 2, n());
      break;
    case 20:
      SelectScreen(a.Pick(16) - 2);
      break;
    case 21:
      RestoreScreenPart(a.Pick(16) - 2, n(), n(), n(), n(), n(), n());
      break;
    case 22:
      SlideInScreen(a.Pick(16) - 2, a.Pick(6) - 1);
      break;
    case 23:
      SlideInScreenPart(a.Pick(16) - 2, a.Pick(6) - 1, n(), n(), n(), n());
      break;
    case 24:
      CopyArea(n(), n(), n(), n(), n(), n());
      break;
    case 25:
      MoveArea(n(), n(), n(), n(), n(), n());
      break;
    case 26:
      ScrollArea(a.Pick(6) - 1, n(), n(), n(), n());
      break;
    case 27:
      MoveCursor(n(), n());
      break;
    case 28:
      SetViewport(n(), n(), n(), n());
      break;
    case 29:
      ConsoleWrite(a.Text());
      break;
    case 30:
      SetTextColor(n());
      SetBackground(n());
      break;
    case 31:
      ClearScreen();
      break;
    default:
      (void)CellAt(n(), n());
      break;
  }
}

TEST(Bounds, RandomArgumentsStayInsideTheBuffers) {
  HeadlessPlatform host;
  InitToolkit(host);
  // The table of near-the-screen values also hits the exact edges often.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // Each seed restarts the generator but not the toolkit, so repeating a failure may need the
    // earlier seeds too.
    Arguments a(seed);
    for (int i = 0; i < 2000; ++i) {
      RandomCall(a);
      CursorState c = VisibleCursor();
      ASSERT_TRUE(c.Col >= 1 && c.Col <= kScreenCols && c.Row >= 1 && c.Row <= kScreenRows)
          << "seed " << seed << " call " << i;
      ASSERT_LE(OpenWindowCount(), kMaxWindows);
      // Unlike the visible cursor, this column may lie left of 1, by less than a screen width.
      ASSERT_TRUE(CursorColumn() >= 1 - kScreenCols && CursorColumn() <= kScreenCols);
    }
    while (OpenWindowCount() > 0) CloseWindow();
    SelectScreen(0);
  }
}

TEST(Bounds, ExtremeRectanglesFinishQuickly) {
  HeadlessPlatform host;
  InitToolkit(host);
  GrowFrame(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 15, 1, 2);
  // Growing one step per column over the full int range would exceed this limit by far.
  EXPECT_LT(host.NowMs(), 1000 * kGrowFrameStepMs);
  EXPECT_EQ(CellAt(1, 1).Ch, ' ');  // all inside the frame
  OpenGrowingWindow(INT_MIN, 1, INT_MAX, 25, 15, 1, 7);
  CloseWindow();
  // Saved first so that the slide below has a screen to bring in.
  SaveScreen(1);
  SlideInScreenPart(1, 2, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  MoveArea(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN);
  CopyArea(1, 1, 80, 25, INT_MIN, INT_MAX);
  WriteCentered(INT_MIN, INT_MAX, 1, 7, 0, "centre");  // starts at column -3
  // The six letters take columns -3 to 2, so "cent" is cut off and "r" lands in column 1.
  EXPECT_EQ(testing::Chars(1, 1, 3), "re ");
  WriteCentered(-100000, 100081, 2, 7, 0, "ab");  // the middle of a huge span is column 40
  // The ends add up to 81, and half of that, rounded down, is 40.
  EXPECT_EQ(testing::Chars(2, 40, 41), "ab");
}

}  // namespace
}  // namespace tess
