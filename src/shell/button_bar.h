// The button bar of the script command #W: CONTINUE, QUIT, HELP and PAGEBACK
// on row 25 at the foot of a tutorial page.
#pragma once

#include <string_view>

namespace tess {

// Runs the bar that the letters of args pick ("H" adds HELP, "P" adds
// PAGEBACK, "N" takes QUIT away) and acts on the button chosen.
void ButtonBar(std::string_view args);

// The #W handler: ButtonBar with the rest of ScriptLine.
void ButtonBarCommand();

}  // namespace tess
