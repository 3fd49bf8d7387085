// The window stack: shadows, exact restoring, the cursor, the limit of ten.
#include "screen_fixture.h"

namespace tess {
namespace {

using testing::Chars;
using testing::FillWithPattern;
using testing::ScreenTest;

// Foreground 8 on background 0, packed as 15 on 1 is packed into 0x1F. Comparing whole cells
// checks the shadow's attribute as well as its character.
constexpr Cell kShadow{219, 0x08};

// The expected places follow from the corners. With X1 = 10, Y1 = 5, X2 = 30 and Y2 = 12, the
// shadow takes column X1 - 1 from row Y1 + 1 to Y2 + 1, and row Y2 + 1 as far as column X2 - 2.
TEST_F(ScreenTest, ShadowedWindowDrawsFrameInsideAndShadow) {
  FillArea(1, 1, 80, 25, 7, 0, '.');
  OpenWindow(10, 5, 30, 12, 15, 1, 7);  // style 7: frame 2 with a shadow
  EXPECT_EQ(CellAt(10, 5), (Cell{201, 0x1F}));
  EXPECT_EQ(CellAt(30, 12), (Cell{188, 0x1F}));
  // Columns 11 to 29 lie between the side borders, 19 cells in all. They held dots, so blanks here
  // prove that opening a window clears its inside.
  EXPECT_EQ(Chars(8, 11, 29), std::string(19, ' '));
  EXPECT_EQ(CellAt(11, 8).Attr, 0x1F);
  // Down column 9 from row 6 to row 13 ...
  EXPECT_EQ(CellAt(9, 5).Ch, '.');
  for (int row = 6; row <= 13; ++row) EXPECT_EQ(CellAt(9, row), kShadow) << row;
  EXPECT_EQ(CellAt(9, 14).Ch, '.');
  // ... and along row 13 from column 10 to column 28.
  for (int col = 10; col <= 28; ++col) EXPECT_EQ(CellAt(col, 13), kShadow) << col;
  // The bottom strip stops two columns short of the right border (30 - 2 = 28), so the dots from
  // column 29 on must survive.
  EXPECT_EQ(Chars(13, 29, 31), "...");
  EXPECT_EQ(CellAt(31, 6).Ch, '.');
  EXPECT_EQ(OpenWindowCount(), 1);
}

TEST_F(ScreenTest, WindowStylesAndTheirShadows) {
  struct Row {
    int style;
    uint8_t corner;  // top-left
    bool shadow;
  };
  // Styles 5 to 9 draw the frame of style - 5 and add a shadow: 6 has the corner of 1, and 9 that
  // of 4. The values 10 and '+' serve as the frame character themselves and cast no shadow.
  const Row rows[] = {{0, ' ', false}, {1, 218, false},  {2, 201, false}, {4, 213, false},
                      {5, ' ', true},  {6, 218, true},   {8, 214, true},  {9, 213, true},
                      {10, 10, false}, {'+', '+', false}};
  for (const auto& r : rows) {
    // Starting over drops the window of the previous row, so each style is judged on fresh dots.
    InitToolkit(host);
    FillArea(1, 1, 80, 25, 7, 0, '.');
    OpenWindow(20, 3, 40, 8, 14, 1, r.style);
    EXPECT_EQ(CellAt(20, 3).Ch, r.corner) << r.style;
    // For this window a shadow covers column 19 in rows 4 to 9 and row 9 up to column 38. The two
    // probes test one strip each.
    EXPECT_EQ(CellAt(19, 6) == kShadow, r.shadow) << r.style;
    EXPECT_EQ(CellAt(30, 9) == kShadow, r.shadow) << r.style;
  }
}

TEST_F(ScreenTest, NoShadowAgainstTheLeftEdge) {
  FillArea(1, 1, 80, 25, 7, 0, '.');
  const ScreenCells before = VisibleCells();
  OpenWindow(1, 5, 20, 10, 15, 1, 7);
  EXPECT_EQ(CellAt(1, 5).Ch, 201);  // still the frame of style 2
  // Only the shadow's column would fall off the screen, at column 0, yet the row below the window
  // stays clear too: the shadow is dropped as a whole.
  EXPECT_EQ(Chars(11, 1, 20), std::string(20, '.'));
  CloseWindow();
  EXPECT_EQ(VisibleCells(), before);
}

TEST_F(ScreenTest, ShadowPastTheBottomIsCut) {
  FillWithPattern();
  const ScreenCells before = VisibleCells();
  OpenWindow(50, 20, 79, 25, 15, 1, 7);
  // The shadow's column would run to row 26. Unlike at the left edge, the part that fits is still
  // drawn.
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(CellAt(49, row), kShadow);
  CloseWindow();
  EXPECT_EQ(VisibleCells(), before);
}

TEST_F(ScreenTest, NestedWindowsRestoreExactlyInTurn) {
  FillWithPattern();
  MoveCursor(5, 4);
  // Entry i of both lists is the state just before window i + 1 opens. Cursor changes made inside
  // a window therefore belong to the state that closing the next one must bring back.
  std::vector<ScreenCells> screens{VisibleCells()};
  std::vector<CursorState> cursors{VisibleCursor()};
  OpenWindow(10, 5, 40, 15, 15, 1, 7);
  screens.push_back(VisibleCells());
  MoveCursor(20, 10);
  CursorOff();
  cursors.push_back(VisibleCursor());
  OpenWindow(30, 10, 70, 20, 0, 3, 6);
  screens.push_back(VisibleCells());
  SetCursorShape(CursorShape{0, 13, true});
  cursors.push_back(VisibleCursor());
  OpenGrowingWindow(2, 2, 60, 24, 14, 4, 9);
  MoveCursor(1, 1);
  EXPECT_EQ(OpenWindowCount(), 3);
  // Windows close last first, so i = 2 must give the screen with two windows still open. The
  // cursor was moved after the third opened, so its return is a real restore.
  for (int i = 2; i >= 0; --i) {
    CloseWindow();
    EXPECT_EQ(VisibleCells(), screens[static_cast<size_t>(i)]) << "after closing window " << i + 1;
    EXPECT_EQ(VisibleCursor(), cursors[static_cast<size_t>(i)]) << "after closing window " << i + 1;
  }
  EXPECT_EQ(OpenWindowCount(), 0);
  CloseWindow();  // none open: nothing happens
  EXPECT_EQ(VisibleCells(), screens[0]);
  EXPECT_EQ(VisibleCursor(), cursors[0]);
}

TEST_F(ScreenTest, TheEleventhWindowOpensNothing) {
  FillWithPattern();
  const ScreenCells before = VisibleCells();
  // Each window lies one cell right of and below the one before, from (2,2)-(40,12) on. They
  // overlap, so only closing in reverse order gives back the pattern.
  for (int i = 0; i < kMaxWindows; ++i) OpenWindow(2 + i, 2 + i, 40 + i, 12 + i, i, 1, 7);
  EXPECT_EQ(OpenWindowCount(), 10);
  const ScreenCells tenOpen = VisibleCells();
  OpenWindow(1, 1, 80, 25, 15, 4, 2);
  OpenGrowingWindow(1, 1, 80, 25, 15, 4, 2);
  EXPECT_EQ(OpenWindowCount(), 10);
  EXPECT_EQ(VisibleCells(), tenOpen);
  CloseWindow();  // closes the tenth, not a window that never opened
  EXPECT_EQ(OpenWindowCount(), 9);
  EXPECT_NE(VisibleCells(), tenOpen);
  while (OpenWindowCount() > 0) CloseWindow();
  EXPECT_EQ(VisibleCells(), before);
}

TEST_F(ScreenTest, GrowingWindowEndsLikeAnOpenedOne) {
  FillWithPattern();
  const ScreenCells before = VisibleCells();
  // The plain window supplies the reference picture and is closed again, so that both kinds open
  // over the same background.
  OpenWindow(12, 4, 70, 20, 0, 3, 7);
  const ScreenCells opened = VisibleCells();
  CloseWindow();
  OpenGrowingWindow(12, 4, 70, 20, 0, 3, 7);
  EXPECT_EQ(VisibleCells(), opened);
  EXPECT_GT(host.NowMs(), 0);  // it grew step by step
  CloseWindow();
  EXPECT_EQ(VisibleCells(), before);
}

TEST_F(ScreenTest, WindowsOffTheScreenRestoreWhatTheyCovered) {
  FillWithPattern();
  const ScreenCells before = VisibleCells();
  // These two reach past the right and bottom edges and past the left and top ones. Saving and
  // restoring must keep to the cells that exist.
  OpenWindow(70, 20, 95, 30, 15, 1, 7);
  OpenWindow(-10, -10, 5, 5, 15, 1, 7);
  OpenWindow(30, 10, 20, 5, 15, 1, 7);  // inside out: covers nothing, still pairs with a close
  EXPECT_EQ(OpenWindowCount(), 3);
  while (OpenWindowCount() > 0) CloseWindow();
  EXPECT_EQ(VisibleCells(), before);
}

TEST_F(ScreenTest, WindowOnASelectedSlotStaysThere) {
  FillWithPattern();
  const ScreenCells visible = VisibleCells();
  CreateScreen(2, 25);
  SelectScreen(2);
  OpenWindow(10, 5, 30, 12, 15, 1, 7);
  EXPECT_EQ(VisibleCells(), visible);
  // Slot 0 stands for the visible screen, and the window stays open across the switch. Closing
  // must therefore go by the slot the window was opened on, not by the one selected now.
  SelectScreen(0);
  RestoreScreen(2);
  EXPECT_EQ(CellAt(10, 5).Ch, 201);
  CloseWindow();  // gives the slot's cells back to the slot, not to the screen
  EXPECT_EQ(CellAt(10, 5).Ch, 201);
  RestoreScreen(2);
  // A new slot starts out blank in 14 on 0, and that is what lay under the window's corner.
  EXPECT_EQ(CellAt(10, 5), (Cell{' ', 0x0E}));
}

// Each setting is first moved off its start value, since one still at its default would pass
// without any reset.
TEST_F(ScreenTest, InitToolkitResetsEverything) {
  FillWithPattern();
  OpenWindow(10, 5, 30, 12, 15, 1, 7);
  SaveScreen(4);
  CreateScreen(5, 25);
  SelectScreen(5);
  SetViewport(10, 10, 20, 20);
  SetTextColor(12);
  SetBackground(3);
  CursorOff();
  SetMouseHorizontalStep(2);
  SetMouseVerticalStep(3);
  InitToolkit(host);
  EXPECT_EQ(OpenWindowCount(), 0);
  for (int slot = 1; slot <= kScreenSlots; ++slot) EXPECT_FALSE(SlotInUse(slot));
  EXPECT_EQ(MouseHorizontalStep(), 1);
  EXPECT_EQ(MouseVerticalStep(), 1);
  EXPECT_EQ(ConsoleAttr(), 0x07);
  EXPECT_EQ(VisibleCursor(), (CursorState{1, 1, CursorShape{6, 7, true}}));
  EXPECT_EQ(CellAt(10, 5), (Cell{' ', 0x07}));
  PutText(1, 1, 7, 0, "x");  // to the visible screen again
  EXPECT_EQ(CellAt(1, 1).Ch, 'x');
  MoveCursor(80, 25);  // the whole screen is the viewport again
  EXPECT_EQ(VisibleCursor().Col, 80);
}

TEST(CursorShapes, ColourAndMonochrome) {
  HeadlessPlatform colour;
  InitToolkit(colour);
  EXPECT_FALSE(Monochrome());
  CursorOff();
  EXPECT_FALSE(GetCursorShape().Visible);
  CursorOn();
  EXPECT_EQ(GetCursorShape(), (CursorShape{6, 7, true}));

  HeadlessPlatform mono(HeadlessPlatform::Options{.Mono = true});
  InitToolkit(mono);
  EXPECT_TRUE(Monochrome());
  EXPECT_EQ(GetCursorShape(), (CursorShape{12, 13, true}));
  CursorOff();
  // The host knows only the cursor it was last shown, so the screen must be presented before
  // asking it.
  PresentScreen();
  EXPECT_FALSE(mono.Cursor().Shape.Visible);
  CursorOn();
  EXPECT_EQ(GetCursorShape(), (CursorShape{12, 13, true}));
}

}  // namespace
}  // namespace tess
