/*
 * Fills the whole screen first, because the bottom line and title are drawn over it.
 */
#include "progress/menu_page.h"

#include "screen/screen.h"
#include "script/layout.h"
#include "widgets/bottom_line.h"

namespace tess {

void MenuPageBackground(std::string_view title) {
  SetBackground(1);
  FillArea(1, 1, 80, 25, 1, 0, 178);
  ShowBottomLine();
  ShowTitle(title);
}

}  // namespace tess
