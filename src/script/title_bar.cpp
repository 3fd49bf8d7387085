// The title bar on rows 1 to 3 and #T.
#include <string>

#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"

namespace tess {

std::string LastTitle;

void ShowTitleBar() {
  DisplayStateRecord& d = DisplayState;
  int fg = d.Fg, bg = d.Bg;
  if (ScriptLine.find(',') != std::string::npos) {
    TakeColours(15, 4);
  } else {
    d.Fg = 15;
    d.Bg = 4;
  }
  DrawFilledFrame(1, 1, 80, 3, 15, 0, 2);
  if (ScriptLine.empty()) {
    ScriptLine = LastTitle;
  } else {
    LastTitle = ScriptLine;
  }
  CentreLine(78);
  // "~" counts as taking no column in the centring but prints here; the band
  // stays inside the frame whatever the title holds.
  PutText(2, 2, d.Fg, d.Bg, std::string_view(ScriptLine).substr(0, 78));
  SetColours(fg, bg);
  MoveCursor(1, 4);
}

void ShowTitle(std::string_view title) {
  SetScriptLine(title);
  ShowTitleBar();
}

void TitleCommand() { ShowTitleBar(); }

}  // namespace tess
