#include "platform/terminal/colour_map.h"

#include <array>
#include <cstddef>

namespace tess {
namespace {

// How light each text-mode colour looks (CGA levels, ITU-R 601 weights), to
// show a colour screen in light and dark.
constexpr std::array<int, 16> kLightness = {0,  20,  100, 120, 51,  71,  100, 170,
                                            85, 104, 184, 204, 135, 155, 235, 255};

int PairNumber(int fg, int bg, const Palette& p) {
  int stride = p.Depth == ColourDepth::Sixteen ? 16 : 8;
  int f = p.Depth == ColourDepth::Sixteen ? fg : (fg & 7);
  return p.PairBase + f + stride * bg;
}

}  // namespace

Palette ChoosePalette(int colours, int pairs, bool noColour) {
  if (noColour) return {ColourDepth::Mono, 1};
  if (colours >= 16 && pairs >= 129) return {ColourDepth::Sixteen, 1};
  if (colours >= 8 && pairs >= 65) return {ColourDepth::Eight, 1};
  if (colours >= 8 && pairs >= 64) return {ColourDepth::Eight, 0};
  return {ColourDepth::Mono, 1};
}

int TerminalColour(int c) {
  static constexpr std::array<int, 8> kSwap = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[static_cast<std::size_t>(c & 7)] + (c & 8);
}

CellStyle StyleFor(uint8_t attr, const Palette& palette) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  CellStyle s;
  s.Blink = (attr & 0x80) != 0;
  if (palette.Depth == ColourDepth::Mono) {
    int fgLight = kLightness[static_cast<std::size_t>(fg)];
    int bgLight = kLightness[static_cast<std::size_t>(bg)];
    s.Hidden = fg == bg;
    // A panel in one colour shows as a light or a dark area.
    s.Reverse = s.Hidden ? bgLight >= kLightness[2] : bgLight > fgLight;
    s.Bold = !s.Reverse && fg >= 8;
    return s;
  }
  s.Bold = palette.Depth == ColourDepth::Eight && fg >= 8;
  s.Pair = PairNumber(fg, bg, palette);
  if (s.Pair == 0) {
    // Black on black without a pair of its own: a blank on black.
    s.Hidden = true;
    s.Pair = PairNumber(7, 0, palette);
  }
  return s;
}

std::vector<ColourPair> PairsOf(const Palette& palette) {
  std::vector<ColourPair> pairs;
  if (palette.Depth == ColourDepth::Mono) return pairs;
  int foregrounds = palette.Depth == ColourDepth::Sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      int n = PairNumber(fg, bg, palette);
      if (n > 0) pairs.push_back({n, TerminalColour(fg), TerminalColour(bg)});
    }
  }
  return pairs;
}

}  // namespace tess
