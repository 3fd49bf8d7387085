// The pop-up menu: a framed, centred list of items with a highlight that keys
// and the mouse move; every menu of the program goes through ShowMenu.
//
// It needs nothing but the screen toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tess {

constexpr int kMaxMenuItems = 30;
constexpr size_t kMenuTextMax = 40;

// Called with every key before the menu acts on it. Setting the key to 0 ends
// the menu with whatever result code the hook leaves.
using MenuKeyHook = void (*)(uint8_t& key, int currentItem, int& resultCode);
void NoMenuKeyHook(uint8_t& key, int currentItem, int& resultCode);

namespace MenuHotKeys {
constexpr uint8_t None = 0, Numbers = 1, Letters = 2, FunctionKeys = 3, FirstCapital = 4;
}

struct MenuDef {
  std::string Heading1;  // empty: none
  std::string Heading2;
  std::array<std::string, kMaxMenuItems + 1> Items;  // 1..30
  int16_t ItemCount = 0;
  uint8_t Columns = 1;  // 0 counts as 1
  uint8_t HotKeyStyle = MenuHotKeys::Numbers;
  uint8_t Left = 0;        // 0: centred
  uint8_t Top = 0;         // 0: centred
  uint8_t FrameStyle = 5;  // 0 none, 1-4 frames, 5 bars, 6-9 frames with a shadow
  uint8_t HighlightFg = 15, HighlightBg = 4;
  uint8_t NormalFg = 7, NormalBg = 1;
  uint8_t FrameFg = 12;
  uint8_t Gap = 5;
  bool AllowEsc = true;
  MenuKeyHook KeyHook = NoMenuKeyHook;
};

// Empties the headings and the first item and sets the defaults (colours by
// display type).
void ResetMenuDef(MenuDef& menu);

// Where a menu lands on the screen after the preparation: the prepared items
// (labels in front, cut or filled to W) and the frame's edges.
struct MenuLayout {
  MenuDef Menu;  // the prepared copy
  int W = 0;     // characters of every item
  int Wt = 0;    // width as computed (X2 - X, but for the right-edge push)
  int X = 0, X2 = 0, Y = 0, Y2 = 0;
  int Hd = 0;                      // heading rows
  int H = 0;                       // height
  int ItemColumn(int item) const;  // screen column of the item's first character
  int ItemRow(int item) const;
};
MenuLayout LayOutMenu(const MenuDef& menu);

// Draws the menu and runs it. choice: the item highlighted first, and on
// return the highlighted item. resultCode: 0 for a chosen item, 1 for Esc or
// the right button, or what the key hook left. With openWindow the menu is a
// window removed on return; otherwise it stays on the screen. The caller's
// record never changes. A menu without items returns at once with result 1.
void ShowMenu(const MenuDef& menu, bool openWindow, int& choice, int& resultCode);

}  // namespace tess
