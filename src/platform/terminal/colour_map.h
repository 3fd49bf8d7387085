// Text-mode attributes as the terminal shows them. Pure: the host applies
// the result with the terminal library.
#pragma once

#include <cstdint>
#include <vector>

namespace tess {

enum class ColourDepth {
  Mono,     // no colours: light and dark, reverse, bold
  Eight,    // eight colours; the bright foregrounds 8-15 shown bold
  Sixteen,  // all sixteen foregrounds
};

struct Palette {
  ColourDepth Depth = ColourDepth::Sixteen;
  // Colour pairs are numbered from here. Pair 0 is the terminal's own default
  // colours, so pairs start at 1 when the terminal has enough of them; a
  // terminal with only 64 pairs for 64 combinations starts at 0 and gives up
  // black on black, which shows nothing anyway.
  int PairBase = 1;
  bool operator==(const Palette&) const = default;
};

// What the terminal can show: its colour and pair counts (colours 0 when it
// has none), and whether the user asked for no colour (NO_COLOR).
Palette ChoosePalette(int colours, int pairs, bool noColour);

// A text-mode colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, and 8-15 their bright forms) as a terminal colour
// number, whose order swaps red and blue.
int TerminalColour(int textModeColour);

struct CellStyle {
  int Pair = 0;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  bool Hidden = false;  // the character is not to be shown (shown as a blank)
  bool operator==(const CellStyle&) const = default;
};

CellStyle StyleFor(uint8_t attr, const Palette& palette);

struct ColourPair {
  int Number;
  int Fg;  // terminal colour numbers
  int Bg;
};

// The colour pairs a palette uses, to be defined at start.
std::vector<ColourPair> PairsOf(const Palette& palette);

}  // namespace tess
