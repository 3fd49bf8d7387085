/*
 * Lays out a pop-up menu and runs it with keys and mouse until an item is chosen or the menu is
 * left. LayOutMenu works on a copy of the caller's MenuDef: it settles style and labels, then the
 * width, then the position, and each step relies on the one before. ShowMenu draws that layout and
 * loops: the key hook sees a key first, ActOnKey turns it into a KeyOutcome, and moveTo repaints
 * the two items concerned. Drawing and mouse targets both take their positions from ItemColumn and
 * ItemRow, so they agree.
 */
#include "widgets/popup_menu.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace tess {
namespace {

constexpr uint8_t kMarkerChar = 16;  // left of the highlighted item
constexpr uint8_t kTopBarChar = 223;
constexpr uint8_t kHeadingBarChar = 196;

bool Framed(int style) { return style != 0; }
// Style 5 counts here too: it has bars instead of a frame, but a shadow all the same.
bool Shadowed(int style) { return style >= 5 && style <= 9; }

// Columns the frame takes beside the items and gaps.
int FrameColumns(int style) {
  if (style >= 1 && style <= 4) return 2;
  if (style == 5) return 1;
  if (style >= 6 && style <= 9) return 3;
  return 0;
}

// Styles 6 to 9 need a third row for the shadow below the frame. The bars of style 5 lie in the
// rows that PlaceDown counts in Hd.
int FrameRows(int style) {
  if (style == 0) return 0;
  return style <= 5 ? 2 : 3;
}

std::string Fitted(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string Label(int style, int item, int count) {
  switch (style) {
    case MenuHotKeys::Numbers:
      return std::to_string(item) + " ";
    case MenuHotKeys::Letters:
      return std::string(1, static_cast<char>('A' + item - 1)) + " ";
    case MenuHotKeys::FunctionKeys:
      // Among ten items F1 to F9 get a second blank, which makes them as wide as "F10 " and lines
      // up the texts.
      if (count == 10) return item < 10 ? "F" + std::to_string(item) + "  " : "F10 ";
      return "F" + std::to_string(item) + " ";
    default:
      return "";
  }
}

void PrepareStyle(MenuDef& m) {
  if (m.Columns == 0) m.Columns = 1;
  // No digit key chooses a tenth item, so ten numbered items get F1 to F10, and more than ten get
  // letters.
  if (m.ItemCount == 10 && m.HotKeyStyle == MenuHotKeys::Numbers) {
    m.HotKeyStyle = MenuHotKeys::FunctionKeys;
  }
  if (m.ItemCount > 10 &&
      (m.HotKeyStyle == MenuHotKeys::Numbers || m.HotKeyStyle == MenuHotKeys::FunctionKeys)) {
    m.HotKeyStyle = MenuHotKeys::Letters;
  }
  // Comes after the rule above, which may just have set Letters: with 27 items the labels would
  // run past Z.
  if (m.HotKeyStyle > 4 || m.ItemCount > 26) m.HotKeyStyle = MenuHotKeys::None;
  if (m.FrameStyle > 9) m.FrameStyle = 0;
}

void PutLabels(MenuDef& m) {
  for (int i = 1; i <= m.ItemCount; ++i) {
    std::string& item = m.Items[static_cast<size_t>(i)];
    // The label counts toward the limit: a 40-character item behind "1 " loses its last two
    // characters.
    item = Label(m.HotKeyStyle, i, m.ItemCount) + item;
    if (item.size() > kMenuTextMax) item.resize(kMenuTextMax);
  }
}

// Fits the items across the room between the gaps: first by shortening them,
// then by giving up columns.
void FitWidth(MenuLayout& l) {
  MenuDef& m = l.Menu;
  int extra = FrameColumns(m.FrameStyle);
  // A gap so wide that not two columns of text remain is narrowed to leave them.
  int maxGap = (79 - extra - 2) / 2;
  if (m.Gap > maxGap) m.Gap = static_cast<uint8_t>(maxGap);
  // Style 5 with a gap of 5 leaves 79 - 10 - 1 = 68. Each column takes W + 1 of it, the 1 being
  // the marker's place.
  int room = 79 - 2 * m.Gap - extra;
  size_t longest = 0;
  for (int i = 1; i <= m.ItemCount; ++i) longest = std::max(longest, m.Items[size_t(i)].size());
  l.W = static_cast<int>(longest);
  int k = m.Columns;
  if (k * (l.W + 1) > room) {
    // Shortening wins if it costs at most three characters. With room 68, three columns and W 23,
    // 3 * 24 = 72 is too wide but 3 * 21 = 63 passes, so W becomes 68 / 3 - 1 = 21. Longer items
    // give up columns instead.
    if (k * (l.W - 2) <= room) {
      l.W = room / k - 1;
    } else {
      while (k > 0 && k * (l.W + 1) > room) --k;
      // Not even one column fits at full length, so the text itself is cut to the room.
      if (k == 0) {
        k = 1;
        l.W = room - 1;
      }
    }
  }
  m.Columns = static_cast<uint8_t>(k);
  for (int i = 1; i <= m.ItemCount; ++i) {
    m.Items[size_t(i)] = Fitted(m.Items[size_t(i)], static_cast<size_t>(l.W));
  }
}

void PlaceAcross(MenuLayout& l) {
  const MenuDef& m = l.Menu;
  l.Wt = 2 * m.Gap + m.Columns * (l.W + 1) + FrameColumns(m.FrameStyle);
  l.X = m.Left != 0 ? m.Left : (kScreenCols - l.Wt) / 2;
  l.X2 = l.X + l.Wt;
  // Holds the right edge at the last column. On 80 columns, Wt 30 with Left 60 gives X2 90, so the
  // menu moves to columns 51 to 80.
  if (l.X2 >= kScreenCols) {
    l.X2 = kScreenCols;
    l.X = kScreenCols + 1 - l.Wt;
  }
  // The widest menu (79 columns) would start on column 0.
  if (l.X < 1) l.X = 1;
}

void PlaceDown(MenuLayout& l) {
  MenuDef& m = l.Menu;
  int style = m.FrameStyle;
  int headings = (m.Heading1.empty() ? 0 : 1) + (m.Heading2.empty() ? 0 : 1);
  // Counts the headings, one separating row below them and, in style 5, the top bar: two headings
  // give 4 there.
  l.Hd = headings + (headings > 0 ? 1 : 0) + (style == 5 ? 1 : 0);
  int spacer = l.Hd > 0 ? 1 : 0;
  // Rounds up: 7 items in 3 columns take 3 rows.
  int rows = (m.ItemCount + m.Columns - 1) / m.Columns;
  int f = FrameRows(style);
  l.H = f + rows + l.Hd + spacer;
  if (l.H > kScreenRows) {
    // Items that do not fit are dropped from the copy, so they are neither drawn nor reachable. On
    // 25 rows, style 5 without headings leaves 25 - 2 - 1 - 1 = 21 rows of items.
    m.ItemCount = static_cast<int16_t>(
        std::min<int>(m.ItemCount, m.Columns * (kScreenRows - f - l.Hd - spacer)));
    l.H = kScreenRows;
  }
  l.Y = m.Top != 0 ? m.Top : (kScreenRows - l.H) / 2 + 1;
  l.Y2 = l.Y + l.H - 1 - (Shadowed(style) ? 1 : 0);
  // A given top row that would push the menu (and its shadow) past the last
  // row moves the menu up until it fits.
  int lowest = l.Y2 + (Shadowed(style) ? 1 : 0);
  if (lowest > kScreenRows) {
    // The second bound stops the move at row 1.
    int up = std::min(lowest - kScreenRows, l.Y - 1);
    l.Y -= up;
    l.Y2 -= up;
  }
}

void DrawShadow(const MenuLayout& l) {
  // The shadow falls to the left and below, so a menu at column 1 has no column for it and gets
  // none.
  if (!Shadowed(l.Menu.FrameStyle) || l.X <= 1) return;
  ClearArea(l.X - 1, l.Y + 1, l.X - 1, l.Y2 + 1, 0, 0);
  ClearArea(l.X, l.Y2 + 1, l.X2 - 2, l.Y2 + 1, 0, 0);
}

void DrawMenuFrame(const MenuLayout& l) {
  const MenuDef& m = l.Menu;
  int style = m.FrameStyle;
  if (style >= 1 && style <= 4) {
    DrawFrame(l.X, l.Y, l.X2, l.Y2, m.FrameFg, m.NormalBg, style);
  } else if (style >= 6) {
    // Maps styles 6 to 9 onto the frames of styles 1 to 4.
    DrawFrame(l.X, l.Y, l.X2, l.Y2, m.FrameFg, m.NormalBg, style - 5);
  } else if (style == 5) {
    FillArea(l.X, l.Y, l.X2, l.Y, m.FrameFg, m.NormalBg, kTopBarChar);
    FillArea(l.X, l.Y + l.Hd - 1, l.X2, l.Y + l.Hd - 1, m.FrameFg, m.NormalBg, kHeadingBarChar);
  }
}

// A heading wider than the menu is cut to the inside of the frame, so that it
// never overwrites the frame; a heading that fits lands where centring
// between the edges puts it.
void DrawHeading(const MenuLayout& l, int row, const std::string& text) {
  const MenuDef& m = l.Menu;
  bool sides = m.FrameStyle != 0 && m.FrameStyle != 5;
  int x1 = sides ? l.X + 1 : l.X;
  int x2 = sides ? l.X2 - 1 : l.X2;
  WriteCentered(x1, x2, row, m.HighlightFg, m.NormalBg,
                std::string_view(text).substr(0, static_cast<size_t>(std::max(x2 - x1 + 1, 0))));
}

void DrawHeadings(const MenuLayout& l) {
  const MenuDef& m = l.Menu;
  int row = l.Y + (Framed(m.FrameStyle) ? 1 : 0);
  if (!m.Heading1.empty()) {
    DrawHeading(l, row, m.Heading1);
    ++row;
  }
  if (!m.Heading2.empty()) DrawHeading(l, row, m.Heading2);
}

void DrawItem(const MenuLayout& l, int i, bool highlighted) {
  const MenuDef& m = l.Menu;
  int col = l.ItemColumn(i);
  int row = l.ItemRow(i);
  const std::string& text = m.Items[size_t(i)];
  if (highlighted) {
    PutText(col - 1, row, m.FrameFg, m.HighlightBg, std::string(1, char(kMarkerChar)));
    PutText(col, row, m.HighlightFg, m.HighlightBg, text);
    return;
  }
  // Wipes the marker that an earlier highlight may have left beside this item.
  PutText(col - 1, row, m.NormalFg, m.NormalBg, " ");
  PutText(col, row, m.NormalFg, m.NormalBg, text);
  if (m.HotKeyStyle == MenuHotKeys::FirstCapital) {
    // The position counts from 1, and 0 means that there is no capital to colour.
    if (int at = FirstCapital(text)) {
      PutText(col + at - 1, row, m.HighlightFg, m.NormalBg, std::string(1, text[size_t(at - 1)]));
    }
  }
}

void DrawMenu(const MenuLayout& l, bool openWindow, int current) {
  const MenuDef& m = l.Menu;
  if (openWindow) {
    OpenWindow(l.X, l.Y, l.X2, l.Y2, m.NormalFg, m.NormalBg, m.FrameStyle);
  } else {
    ClearArea(l.X, l.Y, l.X2, l.Y2, m.NormalFg, m.NormalBg);
    DrawShadow(l);
  }
  DrawMenuFrame(l);
  DrawHeadings(l);
  for (int i = 1; i <= m.ItemCount; ++i) DrawItem(l, i, false);
  // Painted last, over the plain version the loop has just drawn.
  DrawItem(l, current, true);
}

// The item a column walk reaches, kept within the items when there are
// more columns than items.
int DownOneColumn(int current, int k, int n) {
  int to = current + k;
  // Past the bottom the walk goes on at the top of the next column: with 3 columns and 7 items, 5
  // leads to 3, and 6 to 1.
  if (to > n) to = (current + k) % k + 1;
  return to > n ? 1 : to;
}

int UpOneColumn(int current, int k, int n) {
  int to = current - k;
  if (to < 1) {
    // From the top row the walk goes to the bottom of the column on the left. With 3 columns and 7
    // items, 2 gives 4 and then 7, while 3 gives 5 and stays there, since 8 would pass the end.
    to = k * (n / k) - k + current - 1;
    if (to + k <= n) to += k;
  }
  return to < 1 ? n : to;
}

// What one key does: the item to highlight and whether the menu ends.
struct KeyOutcome {
  int Item = 0;
  bool Ends = false;
  int Result = 0;
};

KeyOutcome ActOnKey(const MenuDef& m, uint8_t key, int current, int hookResult) {
  const int k = m.Columns;
  const int n = m.ItemCount;
  const int style = m.HotKeyStyle;
  KeyOutcome out{current, false, 0};
  auto choose = [&](int item) { out = {item, true, 0}; };
  switch (key) {
    case Key::Enter:
    case Key::LeftButton:
      out.Ends = true;
      break;
    case Key::Esc:
    case Key::RightButton:
      // Where Esc is not allowed, it moves the highlight to the last item and the menu goes on.
      if (m.AllowEsc) {
        out = {current, true, 1};
      } else {
        out.Item = n;
      }
      break;
    case Key::Space:
    case Key::Right:
      out.Item = current < n ? current + 1 : 1;
      break;
    case Key::Left:
      out.Item = current > 1 ? current - 1 : n;
      break;
    case Key::Down:
      out.Item = DownOneColumn(current, k, n);
      break;
    case Key::Up:
      out.Item = UpOneColumn(current, k, n);
      break;
    case Key::Home:
      out.Item = 1;
      break;
    case Key::End:
      out.Item = n;
      break;
    case Key::MouseUp:
      // Mouse steps up and down stop at the edge, while the arrow keys wrap.
      if (current - k >= 1) out.Item = current - k;
      break;
    case Key::MouseDown:
      if (current + k <= n) out.Item = current + k;
      break;
    case Key::MouseLeft:
      if (current > 1 && current % k != 1) out.Item = current - 1;
      break;
    case Key::MouseRight:
      if (current < n && current % k != 0) out.Item = current + 1;
      break;
    case 0:
      out = {current, true, hookResult};
      break;
    default:
      if (key >= '1' && key <= '9' &&
          (style == MenuHotKeys::Numbers || style == MenuHotKeys::FunctionKeys)) {
        // Digits also choose items labelled F1 to F9. A digit beyond the last item changes
        // nothing.
        if (key - '0' <= n) choose(key - '0');
      } else if (key >= 'A' && key <= 'Z' && style == MenuHotKeys::Letters) {
        if (key - 'A' + 1 <= n) choose(key - 'A' + 1);
      } else if (key >= 'A' && key <= 'Z' && style == MenuHotKeys::FirstCapital) {
        for (int step = 0; step < n; ++step) {
          // Starts at the highlighted item and wraps, so among items with the same letter the
          // first from there wins: from 4 of 5 the order is 4, 5, 1, 2, 3.
          int i = (current - 1 + step) % n + 1;
          if (HotLetter(m.Items[size_t(i)]) == key) {
            choose(i);
            break;
          }
        }
      } else if (key >= Key::F1 && key <= Key::F10 && style == MenuHotKeys::FunctionKeys) {
        if (key - Key::F1 + 1 <= n) choose(key - Key::F1 + 1);
      }
      break;
  }
  return out;
}

// Each item from its marker to the end of its text.
std::vector<PointTarget> ItemTargets(const MenuLayout& l) {
  std::vector<PointTarget> targets;
  for (int i = 1; i <= l.Menu.ItemCount; ++i) {
    int col = l.ItemColumn(i);
    targets.push_back({col - 1, col + l.W - 1, l.ItemRow(i)});
  }
  return targets;
}

}  // namespace

void NoMenuKeyHook(uint8_t&, int, int&) {}

void ResetMenuDef(MenuDef& menu) {
  menu.Heading1.clear();
  menu.Heading2.clear();
  menu.Items[1].clear();
  menu.ItemCount = 0;
  menu.Columns = 1;
  menu.HotKeyStyle = MenuHotKeys::Numbers;
  menu.Left = 0;
  menu.Top = 0;
  menu.FrameStyle = 5;
  menu.Gap = 5;
  menu.AllowEsc = true;
  menu.KeyHook = NoMenuKeyHook;
  if (Monochrome()) {
    menu.HighlightFg = 15;
    menu.HighlightBg = 0;
    menu.NormalFg = 7;
    menu.NormalBg = 0;
    menu.FrameFg = 15;
  } else {
    menu.HighlightFg = 15;
    menu.HighlightBg = 4;
    menu.NormalFg = 7;
    menu.NormalBg = 1;
    menu.FrameFg = 12;
  }
}

int MenuLayout::ItemColumn(int item) const {
  // Items run across before they run down: with 3 columns, item 5 is in column 2 of row 2.
  int m = (item - 1) % Menu.Columns + 1;
  return X + Menu.Gap + (m - 1) * (W + 1) + 1 + (Framed(Menu.FrameStyle) ? 1 : 0);
}

int MenuLayout::ItemRow(int item) const {
  int r = (item + Menu.Columns - 1) / Menu.Columns;
  return Y + r + Hd - (Framed(Menu.FrameStyle) ? 0 : 1);
}

MenuLayout LayOutMenu(const MenuDef& menu) {
  MenuLayout l;
  l.Menu = menu;
  // Items has places up to 30, so the count is cut before any loop uses it as an index.
  l.Menu.ItemCount = static_cast<int16_t>(std::clamp<int>(menu.ItemCount, 0, kMaxMenuItems));
  if (l.Menu.Heading1.size() > kMenuTextMax) l.Menu.Heading1.resize(kMenuTextMax);
  if (l.Menu.Heading2.size() > kMenuTextMax) l.Menu.Heading2.resize(kMenuTextMax);
  // The order matters: the style decides the labels, the labels add to the width, and the row
  // count needs the final number of columns.
  PrepareStyle(l.Menu);
  PutLabels(l.Menu);
  FitWidth(l);
  PlaceAcross(l);
  PlaceDown(l);
  return l;
}

void ShowMenu(const MenuDef& menu, bool openWindow, int& choice, int& resultCode) {
  resultCode = 0;
  if (menu.ItemCount < 1) {
    resultCode = 1;
    return;
  }
  const MenuLayout layout = LayOutMenu(menu);
  const MenuDef& m = layout.Menu;
  // Uses the layout's count, which PlaceDown may have lowered, so the first highlight is on an
  // item that is drawn.
  int current = std::clamp(choice, 1, static_cast<int>(m.ItemCount));
  DrawMenu(layout, openWindow, current);

  CursorShape savedShape = GetCursorShape();
  CursorOff();
  SetMouseHorizontalStep(2);
  MenuKeyHook hook = m.KeyHook ? m.KeyHook : NoMenuKeyHook;
  // The key loop and the mouse targets share this, so both work on the same current item.
  auto moveTo = [&](int to) {
    if (to == current) return;
    DrawItem(layout, current, false);
    current = to;
    DrawItem(layout, current, true);
  };
  PointTargets targets(ItemTargets(layout), moveTo);
  for (;;) {
    uint8_t key = GetChoiceKey();
    // Runs before letters become capitals, so the hook sees the key as it was read.
    hook(key, current, resultCode);
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 32);
    KeyOutcome out = ActOnKey(m, key, current, resultCode);
    // Comes before the end test, so that an item chosen by its hot key is highlighted and handed
    // back in choice.
    moveTo(out.Item);
    if (out.Ends) {
      // Replaces what the hook left in resultCode, unless the key was 0: then Result is the hook's
      // own code.
      resultCode = out.Result;
      break;
    }
  }
  SetCursorShape(savedShape);
  if (openWindow) CloseWindow();
  choice = current;
}

}  // namespace tess
