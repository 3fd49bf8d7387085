// What the terminal is sent to show the program's cells: only the cells that
// changed, each run reached by the shortest cursor move, one SGR where the
// attributes change, the glyphs, and a blank row end erased rather than
// written. Pure: it turns cells into bytes, given the terminal's strings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/colour_map.h"

namespace tess {

// The terminal's strings the display uses, as its terminal description gives
// them (parameterised; delays are dropped). An empty string: it has none.
struct DisplayCaps {
  std::string Cup;   // cursor to row, column
  std::string Hpa;   // cursor to column
  std::string Cuf;   // cursor n right
  std::string Cuf1;  // cursor one right
  std::string Cub;   // cursor n left
  std::string Cub1;  // cursor one left
  std::string El;    // erase to the end of the line
  std::string Ed;    // erase to the end of the screen
  std::string Sgr0;  // all attributes off
  std::string Bold, Blink, Rev;
  std::string Setaf, Setab;  // foreground, background colour
  std::string Smam, Rmam;    // automatic margins on, off
  bool Bce = false;          // erasing fills with the current background
  bool Xenl = false;         // the cursor stays on the last column after writing it
};

// A terminal description's string without its delays ($<5>), which only
// matter on a serial line.
std::string WithoutDelays(std::string s);

// The strings of the current terminal (after the terminal library has read
// its description).
DisplayCaps CapsOfTerminal();

// A cell's look as the terminal is told it: colours as terminal colour
// numbers (-1 the terminal's own) and the three attributes.
struct Pen {
  int Fg = -1;
  int Bg = -1;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  bool operator==(const Pen&) const = default;
};

class DisplayEncoder {
 public:
  DisplayEncoder() = default;
  // glyphs: the bytes that show each code-page-437 character.
  DisplayEncoder(DisplayCaps caps, const Palette& palette, std::array<std::string, 256> glyphs);

  // The bytes that make a terminal of rows x cols showing shown (null: anything)
  // show wanted in its top-left 80 x 25. A terminal shown nothing known is
  // also blanked outside that area.
  std::string Update(const ScreenCells* shown, const ScreenCells& wanted, int rows, int cols);
  // The bytes that put the cursor at row, col (from 0).
  std::string MoveTo(int row, int col);
  // Where the cursor is and which attributes are on are no longer known (the
  // terminal was given to someone else, or reset).
  void Forget();

  Pen PenOf(Cell cell) const;

 private:
  std::string MoveBytes(int row, int col) const;
  std::string GapBytes(const ScreenCells& wanted, int row, int col) const;
  std::string SgrFor(const Pen& to);
  std::string AnsiSgr(const Pen& from, const Pen& to, bool reset) const;
  std::string CapSgr(const Pen& from, const Pen& to, bool reset) const;
  std::string ColourParams(const std::string& cap, int colour, int resetParam) const;
  void Put(std::string& out, const ScreenCells& wanted, int index, int rows, int cols);
  void WriteRow(std::string& out, const ScreenCells* shown, const ScreenCells& wanted, int row,
                int rows, int cols);
  std::string GlyphOf(Cell cell) const;

  DisplayCaps caps_;
  Palette palette_;
  std::array<std::string, 256> glyphs_{};
  std::vector<std::pair<int, int>> pairColours_;  // by pair number
  bool ansi_ = false;      // every attribute is an SGR: one sequence can set them all
  bool ansiOffs_ = false;  // and SGR 22, 25, 27 turn them off one by one
  Pen pen_;
  bool penKnown_ = false;
  int row_ = -1;  // the cursor, -1 when unknown
  int col_ = -1;
};

}  // namespace tess
