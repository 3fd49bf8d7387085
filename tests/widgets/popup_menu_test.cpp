/*
 * Checks the pop-up menu at two levels: the geometry and labels LayOutMenu computes, and what
 * ShowMenu leaves behind in choice, result and the screen cells. The builders start from
 * ResetMenuDef and then set the fields a test cares about. A test queues its keys on the host
 * first, because ShowMenu reads them until the menu ends. The start item goes in through choice
 * and the final one comes back there; result is 0 for a chosen item, 1 for leaving without one, or
 * a code set by the key hook. Item numbers, columns and rows count from 1.
 */
#include "widgets/popup_menu.h"

#include <gtest/gtest.h>

#include "../shell/shell_fixture.h"

namespace tess::testing {
namespace {

// A narrow-gap menu that Esc cannot leave. MenuOf differs here: it keeps the Gap of 5 and the
// AllowEsc of true that ResetMenuDef gives.
MenuDef MakeMenu(std::initializer_list<const char*> items, int columns = 1, int style = 4) {
  MenuDef m;
  // The reset must come first, since it empties the items and headings and puts the display's
  // defaults in the other fields.
  ResetMenuDef(m);
  int i = 0;
  // Items are numbered from 1, so the index is raised before use and slot 0 is left alone.
  for (const char* item : items) m.Items[size_t(++i)] = item;
  m.ItemCount = static_cast<int16_t>(i);
  m.Columns = static_cast<uint8_t>(columns);
  m.HotKeyStyle = static_cast<uint8_t>(style);
  m.FrameStyle = 7;
  m.Gap = 3;
  m.AllowEsc = false;
  return m;
}

// Four items, the longest of 25 characters, one heading.
MenuDef WorkedExample() {
  MenuDef m = MakeMenu({"Numbers", "Fractions and their rules", "Equations", "Quit"});
  m.Heading1 = "TOPICS";
  // The colours are set here rather than left to the display's defaults, so that the attribute
  // checks have fixed values. HighlightFg also colours the heading and the hot letters.
  m.NormalFg = 0;
  m.NormalBg = 3;
  m.HighlightFg = 15;
  m.HighlightBg = 4;
  m.FrameFg = 1;
  return m;
}

// The number makes the last texts longest, so it decides the item width: "Item 1" has 6 characters
// but "Item 10" has 7, and the shorter ones are padded.
std::vector<std::string> Items(int n, const std::string& stem) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back(stem + std::to_string(i));
  return items;
}

// Gap, AllowEsc and the colours stay as ResetMenuDef left them, so geometry worked out for these
// menus uses a gap of 5.
MenuDef MenuOf(const std::vector<std::string>& items, int columns, int style, int frame) {
  MenuDef m;
  ResetMenuDef(m);
  for (size_t i = 0; i < items.size(); ++i) m.Items[i + 1] = items[i];
  m.ItemCount = static_cast<int16_t>(items.size());
  m.Columns = static_cast<uint8_t>(columns);
  m.HotKeyStyle = static_cast<uint8_t>(style);
  m.FrameStyle = static_cast<uint8_t>(frame);
  return m;
}

class MenuTest : public ShellTest {};

// Each row lays out one menu and compares the whole box. Without a given Top the box is centred: Y
// = (25 - h) div 2 + 1, so h = 10 gives row 8 and h = 7 gives row 10.
TEST_F(MenuTest, GeometryTable) {
  struct Row {
    const char* name;
    MenuDef menu;
    // Here hd is the number of rows the headings take, and h the height including the shadow's row
    // where there is one: rows 8 to 16 are nine, but h is 10 for frame styles 5 and 7.
    int w, x, x2, y, y2, hd, h;
    int firstCol, firstRow;
  };
  // A second heading adds one row to hd and h. The top stays on row 8, as (25 - 11) div 2 is still
  // 7, so only the bottom moves down.
  MenuDef twoHeadings = WorkedExample();
  twoHeadings.Heading2 = "choose one";
  MenuDef bars = WorkedExample();
  bars.FrameStyle = 5;
  bars.Gap = 5;
  // With neither frame nor heading, the box is just the four item rows, 11 to 14, and no shadow
  // row is counted.
  MenuDef bare = WorkedExample();
  bare.FrameStyle = 0;
  bare.Heading1.clear();
  MenuDef placed = WorkedExample();
  placed.Left = 60;  // the right edge would pass column 80
  placed.Top = 3;
  MenuDef tall = MenuOf(Items(30, "Item "), 1, 0, 7);
  MenuDef wide = MenuOf({std::string(40, 'x'), "b", "c"}, 3, 0, 1);
  MenuDef narrowed = MenuOf({std::string(35, 'x'), std::string(35, 'y')}, 2, 0, 1);
  // The heading stays, so hd is 2 although the frame, and the shadow row with it, are gone.
  MenuDef odd = WorkedExample();
  odd.FrameStyle = 12;  // not a menu frame style: none
  const Row rows[] = {
      // The worked example: the heading on row 9, items from column 27 on rows 11 to 14.
      {"worked example", WorkedExample(), 25, 22, 57, 8, 16, 2, 10, 27, 11},
      {"two headings", twoHeadings, 25, 22, 57, 8, 17, 3, 11, 27, 12},
      // Style 5: one column for the frame, a heading row more for the bar under it.
      {"bars", bars, 25, 21, 58, 8, 16, 3, 10, 28, 12},
      {"no frame, no heading", bare, 25, 24, 56, 11, 14, 0, 4, 28, 11},
      {"pushed left from the right edge", placed, 25, 46, 80, 3, 11, 2, 10, 51, 6},
      // 30 rows do not fit: the items are cut to 25 - 3 - 0 = 22.
      {"cut to the screen", tall, 7, 29, 50, 1, 24, 0, 25, 36, 2},
      // Three columns of 41 do not fit in 67, nor two: one column is left.
      {"columns given up", wide, 40, 13, 66, 11, 15, 0, 5, 20, 12},
      // Two columns of 36 do not fit in 67 but of 33 would: W = 67 div 2 - 1.
      {"items shortened", narrowed, 32, 1, 79, 12, 14, 0, 3, 8, 13},
      {"other frame styles count as none", odd, 25, 24, 56, 10, 16, 2, 7, 28, 12},
  };
  for (const Row& r : rows) {
    MenuLayout l = LayOutMenu(r.menu);
    EXPECT_EQ(l.W, r.w) << r.name;
    EXPECT_EQ(l.X, r.x) << r.name;
    EXPECT_EQ(l.X2, r.x2) << r.name;
    EXPECT_EQ(l.Y, r.y) << r.name;
    EXPECT_EQ(l.Y2, r.y2) << r.name;
    EXPECT_EQ(l.Hd, r.hd) << r.name;
    EXPECT_EQ(l.H, r.h) << r.name;
    EXPECT_EQ(l.ItemColumn(1), r.firstCol) << r.name;
    EXPECT_EQ(l.ItemRow(1), r.firstRow) << r.name;
  }
  // The cut is made in the layout's own copy of the menu. Item 22 lands on row 23, the frame
  // closes on row 24 and the shadow takes row 25.
  MenuLayout tallLayout = LayOutMenu(tall);
  EXPECT_EQ(tallLayout.Menu.ItemCount, 22);
  EXPECT_EQ(tallLayout.ItemRow(22), 23);
  // Both texts of 35 lose three characters. The second column then starts at 8 + 32 + 1 = 41, one
  // blank column after the first, on the same row.
  MenuLayout narrowedLayout = LayOutMenu(narrowed);
  EXPECT_EQ(narrowedLayout.Menu.Items[1], std::string(32, 'x'));
  EXPECT_EQ(narrowedLayout.ItemColumn(2), 41);
  EXPECT_EQ(narrowedLayout.ItemRow(2), 13);
}

// Items fill a row from left to right before the next row starts, so with three columns item 4 is
// below item 1 and item 7 stands alone on the third row.
TEST_F(MenuTest, ColumnsRunAlongTheRows) {
  MenuLayout l = LayOutMenu(MenuOf(Items(7, "Choice "), 3, 0, 7));
  // W = 8, Gap 5, Wt = 10 + 27 + 3 = 40: X = 20.
  const int cols[] = {0, 27, 36, 45, 27, 36, 45, 27};
  // Index 0 is a filler so that i is the item number. The rows are offsets from the top edge:
  // without a heading the first items come directly under the frame.
  const int rowsOf[] = {0, 1, 1, 1, 2, 2, 2, 3};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(l.ItemColumn(i), cols[i]) << i;
    EXPECT_EQ(l.ItemRow(i), l.Y + rowsOf[i]) << i;
  }
}

// The layout puts the hot key into the item text and pads it to the common width. The style it
// keeps may differ from the one asked for, because the number of items can rule that one out.
TEST_F(MenuTest, LabelsByHotKeyStyle) {
  struct Row {
    int count, style;
    int item;
    const char* text;
    int preparedStyle;
  };
  // Function key labels share one width: with ten items "F10 " needs four characters, so item 9
  // reads "F9  Item 9 ", padded at the end as well to match the 11 characters of "F10 Item 10".
  const Row rows[] = {
      {3, 1, 2, "2 Item 2", 1},      {3, 2, 3, "C Item 3", 2},    {3, 3, 1, "F1 Item 1", 3},
      {10, 1, 9, "F9  Item 9 ", 3},  // ten items of style 1 become function keys
      {10, 3, 10, "F10 Item 10", 3}, {11, 1, 11, "K Item 11", 2},  // more than ten: letters
      {11, 3, 1, "A Item 1 ", 2},    {27, 2, 1, "Item 1 ", 0},     // more than 26 items: none
      {3, 9, 1, "Item 1", 0},                                      // a style above 4: none
      {3, 4, 1, "Item 1", 4},
  };
  for (const Row& r : rows) {
    MenuLayout l = LayOutMenu(MenuOf(Items(r.count, "Item "), 1, r.style, 1));
    EXPECT_EQ(l.Menu.Items[size_t(r.item)], r.text) << r.count << "/" << r.style;
    EXPECT_EQ(l.Menu.HotKeyStyle, r.preparedStyle) << r.count << "/" << r.style;
  }
}

TEST_F(MenuTest, TheWorkedExampleOnTheScreen) {
  // The pattern gives the untouched cells a look of their own, so the end of the shadow can be
  // told from the cells beside it.
  FillWithPattern();
  host.AddScript("key Down\nkey Enter\n");
  int choice = 1, result = -1;
  const MenuDef menu = WorkedExample();
  // With false the menu is not a window and stays on the screen after the return, which lets the
  // cells be read afterwards.
  ShowMenu(menu, false, choice, result);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(result, 0);
  // Frame style 2 of 7, in FrameFg on NormalBg, from column 22 to 57, rows 8 to 16.
  EXPECT_EQ(CellAt(22, 8).Ch, 201);
  EXPECT_EQ(CellAt(57, 16).Ch, 188);
  EXPECT_EQ(CellAt(22, 8).Attr, MakeAttr(1, 3));
  // The heading centred on row 9 in HighlightFg.
  EXPECT_EQ(Chars(9, 37, 42), "TOPICS");
  EXPECT_EQ(CellAt(37, 9).Attr, MakeAttr(15, 3));
  // The items from column 27 on rows 11 to 14, each padded to 25.
  EXPECT_EQ(Chars(11, 26, 51), " Numbers                  ");
  EXPECT_EQ(Chars(13, 27, 35), "Equations");
  EXPECT_EQ(Chars(14, 27, 30), "Quit");
  EXPECT_EQ(CellAt(28, 11).Attr, MakeAttr(0, 3));
  EXPECT_EQ(CellAt(27, 11).Attr, MakeAttr(15, 3));  // the hot letter
  // The highlighted item and its marker.
  EXPECT_EQ(Chars(12, 26, 51),
            "\x10"
            "Fractions and their rules");
  EXPECT_EQ(CellAt(26, 12).Attr, MakeAttr(1, 4));
  EXPECT_EQ(CellAt(30, 12).Attr, MakeAttr(15, 4));
  // A blank row 15 inside the frame, the shadow in column 21 and on row 17.
  EXPECT_EQ(Chars(15, 23, 56), std::string(34, ' '));
  // The shadow lies one column left and one row down, so it starts on row 9 and its bottom row
  // ends at column 55, two short of the frame's right edge at 57.
  for (int row = 9; row <= 17; ++row) {
    EXPECT_EQ(CellAt(21, row).Ch, ' ') << row;
    EXPECT_EQ(CellAt(21, row).Attr, MakeAttr(0, 0)) << row;
  }
  EXPECT_EQ(Chars(17, 22, 55), std::string(34, ' '));
  EXPECT_EQ(CellAt(55, 17).Attr, MakeAttr(0, 0));
  EXPECT_NE(CellAt(56, 17).Attr, MakeAttr(0, 0));  // the pattern, untouched
  EXPECT_NE(CellAt(21, 8).Attr, MakeAttr(0, 0));
  EXPECT_EQ(OpenWindowCount(), 0);
}

// Each row starts on one item, plays its keys and checks where the menu ended. Up and Down walk
// through columns: in the two-column menu, Down from 6, at the foot of the last column, goes to 1,
// and from 7, at the foot of the first, to 2. Mouse moves stop at the edges instead.
TEST_F(MenuTest, KeyTable) {
  struct Row {
    const char* name;
    int count, columns, style;
    bool allowEsc;
    int start;
    const char* keys;
    int choice, result;
  };
  const Row rows[] = {
      {"Esc highlights the last item", 5, 1, 4, false, 2, "key Esc\nkey Enter\n", 5, 0},
      {"right button likewise", 5, 1, 4, false, 2, "mouse right\nmouse left\n", 5, 0},
      {"Esc leaves when allowed", 5, 1, 4, true, 2, "key Esc\n", 2, 1},
      {"right button leaves when allowed", 5, 1, 4, true, 3, "mouse right\n", 3, 1},
      {"Up on item 1 wraps", 5, 1, 4, false, 1, "key Up\nkey Enter\n", 5, 0},
      {"Down on item N wraps", 5, 1, 4, false, 5, "key Down\nkey Enter\n", 1, 0},
      {"Space and Right step on", 5, 1, 4, false, 4, "key Space\nkey Right\nkey Enter\n", 1, 0},
      {"Left steps back", 5, 1, 4, false, 1, "key Left\nkey Left\nkey Enter\n", 4, 0},
      {"Home and End", 5, 1, 4, false, 3, "key End\nkey Enter\n", 5, 0},
      {"Home", 5, 1, 4, false, 3, "key Home\nkey Enter\n", 1, 0},
      {"mouse right does nothing in one column", 5, 1, 4, false, 3, "mouse move 3 0\nkey Enter\n",
       3, 0},
      {"mouse left goes back in one column", 5, 1, 4, false, 3, "mouse move -3 0\nkey Enter\n", 2,
       0},
      {"small mouse moves count for nothing", 5, 1, 4, false, 3, "mouse move 2 0\nkey Enter\n", 3,
       0},
      {"mouse up and down stay within", 5, 1, 4, false, 1,
       "mouse move 0 -2\nmouse move 0 2\nkey Enter\n", 2, 0},
      {"mouse down at the end", 5, 1, 4, false, 5, "mouse move 0 2\nkey Enter\n", 5, 0},
      {"style 4: not a hot letter", 5, 1, 4, false, 1, "key x\nkey Enter\n", 1, 0},
      {"style 4: q chooses", 5, 1, 4, false, 1, "key q\n", 5, 0},
      {"style 4: Q chooses", 5, 1, 4, false, 2, "key Q\n", 5, 0},
      {"style 4: a letter inside the text", 5, 1, 4, false, 1, "key N\n", 2, 0},
      {"style 1: a digit", 5, 1, 1, false, 1, "key 3\n", 3, 0},
      {"style 1: past the items", 5, 1, 1, false, 1, "key 7\nkey 0\nkey Enter\n", 1, 0},
      {"style 1 with ten items: F10", 10, 1, 1, false, 1, "key F10\n", 10, 0},
      {"style 1 with ten items: digits", 10, 1, 1, false, 1, "key 9\n", 9, 0},
      {"style 3: F2", 5, 1, 3, false, 1, "key F2\n", 2, 0},
      {"style 3: F9 past the items", 5, 1, 3, false, 1, "key F9\nkey Enter\n", 1, 0},
      {"style 2: letters", 5, 1, 2, false, 1, "key c\n", 3, 0},
      {"style 2: past the items", 5, 1, 2, false, 1, "key Z\nkey Enter\n", 1, 0},
      {"style 0: digits do nothing", 5, 1, 0, false, 1, "key 2\nkey Enter\n", 1, 0},
      // Two columns of seven items: 1 2 / 3 4 / 5 6 / 7.
      {"Down from the bottom of the last column", 7, 2, 4, false, 6, "key Down\nkey Enter\n", 1, 0},
      {"Down from the bottom of the first column", 7, 2, 4, false, 7, "key Down\nkey Enter\n", 2,
       0},
      {"Up from the top of the first column", 7, 2, 4, false, 1, "key Up\nkey Enter\n", 6, 0},
      {"Up from the top of the last column", 7, 2, 4, false, 2, "key Up\nkey Enter\n", 7, 0},
      {"Down within a column", 7, 2, 4, false, 3, "key Down\nkey Enter\n", 5, 0},
      {"mouse right in two columns", 7, 2, 4, false, 3, "mouse move 3 0\nkey Enter\n", 4, 0},
      {"mouse right from the last column", 7, 2, 4, false, 4, "mouse move 3 0\nkey Enter\n", 4, 0},
      {"mouse left from the first column", 7, 2, 4, false, 3, "mouse move -3 0\nkey Enter\n", 3, 0},
      {"mouse down in two columns", 7, 2, 4, false, 5, "mouse move 0 2\nkey Enter\n", 7, 0},
      {"Up in three columns", 7, 3, 4, false, 3, "key Up\nkey Enter\n", 5, 0},
      {"out-of-range start", 5, 1, 4, false, 9, "key Enter\n", 5, 0},
  };
  // The second text has its capital inside the word, so under style 4 its hot letter is N and not
  // b.
  const std::vector<std::string> texts = {"Apple", "baNana", "Cherry", "Date", "Quince",
                                          "Fig",   "Grape",  "Hazel",  "Iris", "Juniper"};
  for (const Row& r : rows) {
    MenuDef m = MenuOf(std::vector<std::string>(texts.begin(), texts.begin() + r.count), r.columns,
                       r.style, 7);
    m.AllowEsc = r.allowEsc;
    host.AddScript(r.keys);
    // The result starts at -1, a value no row expects, so a call that left it unset would be
    // noticed.
    int choice = r.start, result = -1;
    ShowMenu(m, false, choice, result);
    EXPECT_EQ(choice, r.choice) << r.name;
    EXPECT_EQ(result, r.result) << r.name;
    // No input may be left: if a key that should do nothing ended the menu, the Enter after it
    // would remain in the script.
    EXPECT_FALSE(host.InputLeft()) << r.name;
  }
}

TEST_F(MenuTest, AMoveRedrawsOnlyTheTwoItems) {
  const MenuDef menu = WorkedExample();
  host.AddScript("key Down\nkey Down\nkey Enter\n");
  int choice = 1, result = 0;
  ShowMenu(menu, false, choice, result);
  EXPECT_EQ(choice, 3);
  // Two moves pass over item 2, so both items left behind must have lost their marker or
  // highlight, and the marker must be at item 3 only.
  EXPECT_EQ(Chars(11, 26, 26), " ");
  EXPECT_EQ(CellAt(27, 11).Attr, MakeAttr(15, 3));  // back to its normal look
  EXPECT_EQ(CellAt(28, 12).Attr, MakeAttr(0, 3));
  EXPECT_EQ(Chars(13, 26, 26), "\x10");
}

TEST_F(MenuTest, TheKeyHookSeesEveryKeyAndCanEndTheMenu) {
  // A static can be used in the lambda without a capture. It outlives the test, so it is cleared
  // before use.
  static std::vector<int> seen;
  seen.clear();
  MenuDef m = WorkedExample();
  m.KeyHook = [](uint8_t& key, int current, int& resultCode) {
    // Key and highlighted item are packed into one number: 'y' on item 1 gives 12101. The later
    // 'x' is recorded with item 2, which proves that the changed key had moved the highlight.
    seen.push_back(key * 100 + current);
    if (key == 'x') {
      // Key 0 with a result code of its own ends the menu. The script has no Enter, so nothing
      // else could end it, and choice stays on item 2.
      key = 0;
      resultCode = 7;
    }
    if (key == 'y') key = Key::Down;  // the hook may change the key
  };
  host.AddScript("key y\nkey x\n");
  int choice = 1, result = 0;
  ShowMenu(m, false, choice, result);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(seen, (std::vector<int>{'y' * 100 + 1, 'x' * 100 + 2}));
}

TEST_F(MenuTest, AsAWindowTheMenuIsRemovedOnReturn) {
  FillWithPattern();
  ScreenCells before = VisibleCells();
  // The cursor is made visible first, so that the check after the return proves it was put back
  // and not simply left off.
  SetCursorShape({6, 7, true});
  host.AddScript("key End\nkey Enter\n");
  int choice = 1, result = 0;
  ShowMenu(WorkedExample(), true, choice, result);
  EXPECT_EQ(choice, 4);
  EXPECT_EQ(VisibleCells(), before);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_TRUE(GetCursorShape().Visible);
  // While it ran, the cursor was hidden and the menu on the screen.
  ASSERT_FALSE(host.Frames.empty());
  EXPECT_FALSE(host.Frames.back().Cursor.Shape.Visible);
  EXPECT_EQ(host.Frames.back().Chars(9, 37, 42), "TOPICS");
}

TEST_F(MenuTest, TheCursorStaysHiddenWhenItWasHidden) {
  CursorOff();
  host.AddScript("key Enter\n");
  int choice = 1, result = 0;
  ShowMenu(WorkedExample(), false, choice, result);
  EXPECT_FALSE(GetCursorShape().Visible);
  EXPECT_EQ(MouseHorizontalStep(), 2);
}

TEST_F(MenuTest, TheCallersRecordNeverChanges) {
  // Ten items of style 1 become function keys with labels in their texts. These changes must stay
  // in the menu's own copy: the record is compared after the call, while the screen shows the
  // prepared label.
  MenuDef m = MenuOf(Items(10, "Item "), 1, 1, 7);
  MenuDef copy = m;
  host.AddScript("key Enter\n");
  int choice = 1, result = 0;
  ShowMenu(m, false, choice, result);
  EXPECT_EQ(m.Items, copy.Items);
  EXPECT_EQ(m.HotKeyStyle, copy.HotKeyStyle);
  EXPECT_EQ(Chars(LayOutMenu(m).ItemRow(10), LayOutMenu(m).ItemColumn(10),
                  LayOutMenu(m).ItemColumn(10) + 10),
            "F10 Item 10");
}

TEST_F(MenuTest, ResetMenuDefByDisplay) {
  MenuDef m = WorkedExample();
  ResetMenuDef(m);
  EXPECT_TRUE(m.Heading1.empty());
  EXPECT_TRUE(m.Items[1].empty());
  EXPECT_EQ(m.ItemCount, 0);
  EXPECT_EQ(m.FrameStyle, 5);
  EXPECT_EQ(m.Gap, 5);
  EXPECT_TRUE(m.AllowEsc);
  EXPECT_EQ(m.HotKeyStyle, 1);
  EXPECT_EQ((std::array<int, 5>{m.HighlightFg, m.HighlightBg, m.NormalFg, m.NormalBg, m.FrameFg}),
            (std::array<int, 5>{15, 4, 7, 1, 12}));
  // The defaults depend on the display the toolkit was set up with, so the same record is reset
  // again under a monochrome host, where the backgrounds and the frame colour change.
  FrameHost mono(HostOptions(true, true));
  InitToolkit(mono);
  ResetMenuDef(m);
  EXPECT_EQ((std::array<int, 5>{m.HighlightFg, m.HighlightBg, m.NormalFg, m.NormalBg, m.FrameFg}),
            (std::array<int, 5>{15, 0, 7, 0, 15}));
  // The toolkit goes back to the fixture's host while mono still exists.
  InitToolkit(host);
}

// A heading wider than the menu is cut inside the frame; a given top row
// that would push the menu past row 25 moves it up.
TEST_F(MenuTest, WideHeadingsAndLowMenusStayInside) {
  MenuDef m = MakeMenu({"Yes", "No"});
  m.Heading1 = "A HEADING MUCH WIDER THAN THE MENU ITSELF";
  m.Top = 22;
  MenuLayout l = LayOutMenu(m);
  // Two items with one heading need seven rows and the shadow, so Top 22 cannot hold and the menu
  // moves up to rows 18 to 24.
  EXPECT_EQ(l.Y2 + 1, 25);  // the shadow on the last row
  host.AddScript("key Enter\n");
  int choice = 1, result = 0;
  ShowMenu(m, false, choice, result);
  const int headingRow = l.Y + 1;
  // The frame's sides must be intact on the heading's row, which shows that the long text was cut
  // between them and did not run over them.
  EXPECT_EQ(CellAt(l.X, headingRow).Ch, 186);
  EXPECT_EQ(CellAt(l.X2, headingRow).Ch, 186);
  EXPECT_EQ(Chars(headingRow, l.X + 1, l.X2 - 1), m.Heading1.substr(0, size_t(l.X2 - l.X - 1)));
  EXPECT_EQ(CellAt(l.X2, l.Y2).Ch, 188);
}

TEST_F(MenuTest, AMenuWithoutItemsReturnsAtOnce) {
  MenuDef m;
  ResetMenuDef(m);
  int choice = 1, result = 0;
  ShowMenu(m, false, choice, result);
  // The result is the same 1 as for leaving with Esc, and no frame is recorded, so the menu never
  // waited for a key.
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(host.Frames.empty());
}

}  // namespace
}  // namespace tess::testing
