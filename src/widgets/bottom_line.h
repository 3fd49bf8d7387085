// The fixed line on row 25 of the menu pages and the tutoring screens.
#pragma once

#include <string>

namespace tess {

constexpr int kBottomLineLength = 77;

// Row 25 across all 80 columns, light grey on black.
void ShowBottomLine();

// The 77 characters of the bottom line. The text is not stored as such: it is
// formed afresh at every call from two tables of bytes that add up to it.
std::string BottomLineText();

}  // namespace tess
