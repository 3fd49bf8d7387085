// #C and #R: the cursor placement that sets the margin of the lines after it.
#include <string>

#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess {

void ColumnCommand() {
  DisplayStateRecord& d = DisplayState;
  size_t r = ScriptLine.find('R');
  if (r == std::string::npos) {
    d.LeftCol = NumberFieldValue(ScriptLine);
  } else {
    // The column field ends with its separator: "10,R5".
    std::string column = ScriptLine.substr(0, r == 0 ? 0 : r - 1);
    d.LeftCol = NumberFieldValue(column);
    d.Row = NumberFieldValue(std::string_view(ScriptLine).substr(r + 1));
  }
  ScriptLine.clear();
  MoveCursor(d.LeftCol, d.Row);
}

void RowCommand() {
  DisplayState.Row = TakeNumber();
  MoveCursor(DisplayState.LeftCol, DisplayState.Row);
}

}  // namespace tess
