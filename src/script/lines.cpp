// #H: fills, lines, arrows and recolouring.
#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess {
namespace {

// The direction's place in kDirs indexes both tables: 'L' is 2, giving 27 for kind 'A' and 17 for
// kind 'T'. An unknown kind or direction gives 0, on which Arrow draws nothing.
uint8_t ArrowChar(uint8_t kind, uint8_t dir) {
  static constexpr std::string_view kDirs = "UDLR";
  static constexpr uint8_t kArrows[] = {24, 25, 27, 26};
  static constexpr uint8_t kTriangles[] = {30, 31, 17, 16};
  size_t i = kDirs.find(static_cast<char>(dir));
  if (i == std::string_view::npos || dir == 0) return 0;
  if (kind == 'A') return kArrows[i];
  if (kind == 'T') return kTriangles[i];
  return 0;
}

void Fill() {
  DisplayStateRecord& d = DisplayState;
  ArgRect r = TakeRect();
  uint8_t ch = TakeNumber();
  TakeColours(7, 0);
  FillArea(r.X1, r.Y1, r.X2, r.Y2, d.Fg, d.Bg, ch);
  // Unlike the line and arrow commands, a fill ends in the normal colours, not in those in force
  // before it.
  SetColours(d.NormalFg, d.NormalBg);
}

void HorizontalLine() {
  DisplayStateRecord& d = DisplayState;
  // Saved before TakeColours overwrites them in DisplayState, so that they can be put back after
  // drawing.
  int fg = d.Fg, bg = d.Bg;
  auto [x1, row] = TakePair();
  auto [x2, style] = TakePair();
  TakeColours(15, 0);
  DrawHLine(x1, x2, row, d.Fg, d.Bg, style);
  SetColours(fg, bg);
}

void VerticalLine() {
  DisplayStateRecord& d = DisplayState;
  int fg = d.Fg, bg = d.Bg;
  auto [col, y1] = TakePair();
  auto [y2, style] = TakePair();
  TakeColours(15, 0);
  DrawVLine(col, y1, y2, d.Fg, d.Bg, style);
  SetColours(fg, bg);
}

void Arrow() {
  DisplayStateRecord& d = DisplayState;
  int fg = d.Fg, bg = d.Bg;
  // "#HP,A,L,10,5" arrives here as "A,L,10,5" and puts character 27 at column 10, row 5.
  uint8_t kind = TakeLetterField();
  uint8_t dir = TakeLetterField();
  auto [col, row] = TakePair();
  MoveCursor(col, row);
  TakeColours(15, 12);
  if (uint8_t ch = ArrowChar(kind, dir)) ConsoleWriteChar(ch);
  SetColours(fg, bg);
}

void Recolour() {
  DisplayStateRecord& d = DisplayState;
  ArgRect r = TakeRect();
  // The colours taken here are not put back, so they stay in DisplayState for the lines that
  // follow.
  TakeColours(d.NormalFg, d.NormalBg);
  ColorArea(r.X1, r.Y1, r.X2, r.Y2, d.Fg, d.Bg);
}

}  // namespace

void LineCommand() {
  switch (TakeLetterField()) {
    case 'F':
      Fill();
      break;
    case 'H':
      HorizontalLine();
      break;
    case 'V':
      VerticalLine();
      break;
    case 'P':
      Arrow();
      break;
    case 'S':
      Recolour();
      break;
    default:
      break;
  }
}

}  // namespace tess
