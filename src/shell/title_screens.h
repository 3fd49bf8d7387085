// The fixed screen furniture: the logo and title screens of start-up and the
// bottom line of the menu pages and tutoring screens.
#pragma once

#include <string>
#include <vector>

namespace tess {

constexpr int kBottomLineLength = 77;

// The emblem on a blue field with the information box below it; typed-ahead
// keys are discarded. The caller waits afterwards.
void ShowLogoScreen();
// The block-letter title, built in slot 1 and slid in from the right; waits
// up to about ten seconds (a key ends the wait and is used up).
void ShowTitleScreen();
// Row 25 across all 80 columns, light grey on black.
void ShowBottomLine();

// The 77 characters of the bottom line, formed afresh from its two tables.
std::string BottomLineText();

// The artwork, line by line as written (code-page-437 bytes).
std::vector<std::string> EmblemLines();   // 11 lines of 71 characters
std::vector<std::string> InfoBoxLines();  // 7 lines of 29 characters
std::vector<std::string> TitleLines();    // 17 lines for rows 6 to 22

}  // namespace tess
