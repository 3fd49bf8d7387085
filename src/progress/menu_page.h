// The page behind the tutoring menus and the shell's own menus.
#pragma once

#include <string_view>

namespace tess {

// Blue shading (character 178) over the whole screen, the bottom line, and
// the title in the title bar.
void MenuPageBackground(std::string_view title);

}  // namespace tess
