// #E: erase the screen, the work area, a rectangle or a row.
#include <string>

#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess {
namespace {

// Clears part or all of the screen for #E, in colours that may follow the area on the script line.
// The row form leaves the cursor alone; the others put it at the top left of what they cleared. A
// row without a comma, such as "7", uses the colours in force, while "7," is cut off before
// TakeColours reads on.
void EraseRow() {
  DisplayStateRecord& d = DisplayState;
  size_t comma = ScriptLine.find(',');
  int row;
  if (comma == std::string::npos) {
    row = NumberFieldValue(ScriptLine);
    ScriptLine.clear();
  } else {
    row = NumberFieldValue(std::string_view(ScriptLine).substr(0, comma));
    ScriptLine.erase(0, comma + 1);
    TakeColours(15, 0);
  }
  ClearRow(row, d.Fg, d.Bg);
}

}  // namespace

void EraseCommand() {
  DisplayStateRecord& d = DisplayState;
  switch (TakeLetterField()) {
    case 'F':
      TakeColours(d.NormalFg, d.NormalBg);
      ClearArea(1, 1, 80, 25, d.Fg, d.Bg);
      MoveCursor(1, 1);
      break;
    case 'W':
      TakeColours(d.NormalFg, d.NormalBg);
      // Starts at row 4, so rows 1 to 3 stay as they are.
      ClearArea(1, 4, 80, 25, d.Fg, d.Bg);
      MoveCursor(1, 4);
      break;
    case 'S': {
      ArgRect r = TakeRect();
      TakeColours(d.NormalFg, d.NormalBg);
      ClearArea(r.X1, r.Y1, r.X2, r.Y2, d.Fg, d.Bg);
      MoveCursor(r.X1, r.Y1);
      break;
    }
    case 'L':
      EraseRow();
      break;
    default:
      break;
  }
}

}  // namespace tess
