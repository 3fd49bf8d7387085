// #BN and #BO: a box, or a message window, with the lines that follow in it.
#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"

namespace tess {
namespace {

struct BoxArgs {
  ArgRect Area;
  int Style, Shape, Centre, Count;
};

BoxArgs TakeBoxArgs() {
  BoxArgs b{};
  b.Area = TakeRect();
  b.Style = TakeNumber();
  b.Shape = TakeNumber();
  b.Centre = TakeNumber();
  b.Count = TakeNumber();
  TakeColours(DisplayState.Fg, DisplayState.Bg);
  return b;
}

void PrintBoxLines(const BoxArgs& b) {
  DisplayState.LeftCol = static_cast<uint8_t>(b.Area.X1 + 2);
  DisplayState.Row = static_cast<uint8_t>(b.Area.Y1 + 1);
  MoveCursor(DisplayState.LeftCol, DisplayState.Row);
  for (int i = 0; i < b.Count; ++i) {
    ReadScriptLine();
    if (b.Centre == 1) CentreLine(b.Area.X2 - b.Area.X1 - 2);
    WriteTextLine();
  }
}

}  // namespace

void BoxCommand() {
  uint8_t letter = TakeLetterField();
  if (letter != 'N' && letter != 'O') return;
  int fg = DisplayState.Fg, bg = DisplayState.Bg;
  BoxArgs b = TakeBoxArgs();
  const ArgRect& a = b.Area;
  const DisplayStateRecord& d = DisplayState;
  // Only a window this command opened is closed again: with a shape that opens
  // none, or a full window stack, the caller's own window must stay.
  bool opened = false;
  if (letter == 'N') {
    if (b.Shape == 0) DrawFilledFrame(a.X1, a.Y1, a.X2, a.Y2, d.Fg, d.Bg, b.Style);
    if (b.Shape == 1) GrowFrame(a.X1, a.Y1, a.X2, a.Y2, d.Fg, d.Bg, b.Style);
  } else {
    FlushKeyboard();
    MoveCursor(5, 4);
    int before = OpenWindowCount();
    if (b.Shape == 0) OpenWindow(a.X1, a.Y1, a.X2, a.Y2, d.Fg, d.Bg, b.Style);
    if (b.Shape == 1) OpenGrowingWindow(a.X1, a.Y1, a.X2, a.Y2, d.Fg, d.Bg, b.Style);
    opened = OpenWindowCount() > before;
  }
  PrintBoxLines(b);
  SetColours(fg, bg);
  if (letter == 'O') {
    TimedWait(60000);
    if (opened) CloseWindow();
  }
}

}  // namespace tess
