// The logo and title screens of start-up (the bottom line of the menu pages
// is in progress/bottom_line.h: the tutoring screens show it too).
#pragma once

#include <string>
#include <vector>

#include "widgets/bottom_line.h"

namespace tess {

// The emblem on a blue field with the information box below it; typed-ahead
// keys are discarded. The caller waits afterwards.
void ShowLogoScreen();
// The block-letter title, built in slot 1 and slid in from the right; waits
// up to about ten seconds (a key ends the wait and is used up).
void ShowTitleScreen();
// The artwork, line by line as written (code-page-437 bytes).
std::vector<std::string> EmblemLines();   // 11 lines of 71 characters
std::vector<std::string> InfoBoxLines();  // 7 lines of 29 characters
std::vector<std::string> TitleLines();    // 17 lines for rows 6 to 22

}  // namespace tess
