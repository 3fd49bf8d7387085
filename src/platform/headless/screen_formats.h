// Screens in forms that other tools read: ANSI text for a terminal or a pager
// (`less -R`), and SVG pictures for documents and web pages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tess {

// The header line the runner prints, then 25 lines of 80 cells: each run of
// one attribute opens with an SGR escape (16 colours, blink), glyphs in UTF-8,
// every cell kept (coloured blanks too), and each line ends with a reset.
std::string FormatAnsiScreen(const ScreenCells& cells, const CursorState& cursor, int64_t timeMs);

// The 80 x 25 cells in the text-mode palette, 9 x 18 pixels a cell; blinking
// cells are drawn steady.
std::string FormatSvgScreen(const ScreenCells& cells);

}  // namespace tess
