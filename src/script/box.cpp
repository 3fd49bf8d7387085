// #BN and #BO: a box, or a message window, with the lines that follow in it.
#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"

namespace tess {
namespace {

struct BoxArgs {
  int X1, Y1, X2, Y2, Style, Shape, Centre, Count;
};

BoxArgs TakeBoxArgs() {
  BoxArgs b{};
  TakePair();
  b.X1 = DisplayState.ArgA;
  b.Y1 = DisplayState.ArgB;
  TakePair();
  b.X2 = DisplayState.ArgA;
  b.Y2 = DisplayState.ArgB;
  b.Style = TakeNumber();
  b.Shape = TakeNumber();
  b.Centre = TakeNumber();
  b.Count = TakeNumber();
  TakeColours(DisplayState.Fg, DisplayState.Bg);
  return b;
}

void PrintBoxLines(const BoxArgs& b) {
  DisplayState.LeftCol = static_cast<uint8_t>(b.X1 + 2);
  DisplayState.Row = static_cast<uint8_t>(b.Y1 + 1);
  MoveCursor(DisplayState.LeftCol, DisplayState.Row);
  for (int i = 0; i < b.Count; ++i) {
    ReadScriptLine();
    if (b.Centre == 1) CentreLine(b.X2 - b.X1 - 2);
    WriteTextLine();
  }
}

}  // namespace

void BoxCommand() {
  uint8_t letter = TakeLetterField();
  if (letter != 'N' && letter != 'O') return;
  int fg = DisplayState.Fg, bg = DisplayState.Bg;
  BoxArgs b = TakeBoxArgs();
  const DisplayStateRecord& d = DisplayState;
  // Only a window this command opened is closed again: with a shape that opens
  // none, or a full window stack, the caller's own window must stay.
  bool opened = false;
  if (letter == 'N') {
    if (b.Shape == 0) DrawFilledFrame(b.X1, b.Y1, b.X2, b.Y2, d.Fg, d.Bg, b.Style);
    if (b.Shape == 1) GrowFrame(b.X1, b.Y1, b.X2, b.Y2, d.Fg, d.Bg, b.Style);
  } else {
    FlushKeyboard();
    MoveCursor(5, 4);
    int before = OpenWindowCount();
    if (b.Shape == 0) OpenWindow(b.X1, b.Y1, b.X2, b.Y2, d.Fg, d.Bg, b.Style);
    if (b.Shape == 1) OpenGrowingWindow(b.X1, b.Y1, b.X2, b.Y2, d.Fg, d.Bg, b.Style);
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
