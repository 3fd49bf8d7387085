/*
 * Checks how a text-mode attribute byte becomes a colour pair and style on terminals of differing
 * ability. ChoosePalette turns the terminal's counts of colours and pairs into a Palette, which
 * then drives both PairsOf, giving the pairs to define, and StyleFor, giving the pair and flags of
 * a cell. The tests hold these two to the same numbering, since a style that named an undefined
 * pair would show the wrong colours.
 */
#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <set>

namespace tess {
namespace {

TEST(TerminalColour, SwapsRedAndBlueAgainstTextModeOrder) {
  // Bits 0 and 2 of the colour number trade places while bits 1 and 3 stay: 1 (0001) becomes 4
  // (0100), and 6 (0110) becomes 3 (0011).
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(TerminalColour(c), expected[c]) << c;
}

TEST(ChoosePalette, UsesWhatTheTerminalHas) {
  struct Row {
    int Colours, Pairs;
    bool NoColour;
    Palette Expected;
  };
  // The palette's second value is the number its pairs are counted from. Eight foregrounds on
  // eight backgrounds make 64 pairs; counted from 1 they need a terminal with 65, so one with
  // exactly 64 counts them from 0.
  const Row rows[] = {
      {256, 65536, false, {ColourDepth::Sixteen, 1}},
      {16, 256, false, {ColourDepth::Sixteen, 1}},
      {16, 128, false, {ColourDepth::Eight, 1}},  // 128 pairs and pair 0 taken: not 16 x 8
      {16, 64, false, {ColourDepth::Eight, 0}},
      {8, 64, false, {ColourDepth::Eight, 0}},  // the Linux console
      {8, 256, false, {ColourDepth::Eight, 1}},
      {8, 32, false, {ColourDepth::Mono, 1}},
      {0, 0, false, {ColourDepth::Mono, 1}},
      {256, 65536, true, {ColourDepth::Mono, 1}},  // NO_COLOR
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ChoosePalette(r.Colours, r.Pairs, r.NoColour), r.Expected)
        << r.Colours << " colours, " << r.Pairs << " pairs";
  }
}

TEST(PairsOf, EveryCombinationHasItsOwnPairWithinTheTerminalsCount) {
  struct Row {
    int Colours, Pairs;
    size_t Count;
  };
  // The last row is one short of 64: counted from 0, black on black would be pair 0, which curses
  // keeps for itself.
  const Row rows[] = {{256, 65536, 128}, {8, 256, 64}, {8, 64, 63}};
  for (const Row& r : rows) {
    Palette p = ChoosePalette(r.Colours, r.Pairs, false);
    auto pairs = PairsOf(p);
    EXPECT_EQ(pairs.size(), r.Count);
    std::set<int> numbers;
    for (const auto& pair : pairs) {
      EXPECT_GT(pair.Number, 0);
      EXPECT_LT(pair.Number, r.Pairs);
      EXPECT_LT(pair.Fg, r.Colours);
      numbers.insert(pair.Number);
    }
    EXPECT_EQ(numbers.size(), pairs.size());
    // Each attribute's style names a pair that is defined with its colours.
    for (int attr = 0; attr < 256; ++attr) {
      CellStyle s = StyleFor(static_cast<uint8_t>(attr), p);
      bool found = false;
      for (const auto& pair : pairs) {
        if (pair.Number != s.Pair) continue;
        found = true;
        // A hidden cell may borrow a pair of other colours: with 64 pairs, black on black names
        // pair 7, which is light grey on black.
        if (s.Hidden) break;
        int fg = attr & 15;
        EXPECT_EQ(pair.Fg,
                  p.Depth == ColourDepth::Sixteen ? TerminalColour(fg) : TerminalColour(fg & 7));
        EXPECT_EQ(pair.Bg, TerminalColour((attr >> 4) & 7));
      }
      EXPECT_TRUE(found) << attr;
    }
  }
}

TEST(StyleFor, ShowsEachAttribute) {
  const Palette sixteen{ColourDepth::Sixteen, 1};
  const Palette eight{ColourDepth::Eight, 1};
  const Palette linuxConsole{ColourDepth::Eight, 0};
  const Palette mono{ColourDepth::Mono, 1};
  struct Row {
    const char* Name;
    uint8_t Attr;
    Palette P;
    CellStyle Expected;  // Pair, Bold, Blink, Reverse, Hidden
  };
  // A pair is the base plus the foreground plus the background times the number of foregrounds:
  // 0x1E gives 1 + 14 + 1 * 16 = 31 in sixteen colours and 1 + 6 + 1 * 8 = 15 in eight.
  const Row rows[] = {
      {"yellow on blue", 0x1E, sixteen, {1 + 14 + 16, false, false, false, false}},
      {"blinking yellow on blue", 0x9E, sixteen, {1 + 14 + 16, false, true, false, false}},
      {"black on black has a pair", 0x00, sixteen, {1, false, false, false, false}},
      {"bright as bold in eight", 0x1E, eight, {1 + 6 + 8, true, false, false, false}},
      {"dark grey as bold black", 0x08, eight, {1, true, false, false, false}},
      {"light grey on black, 64 pairs", 0x07, linuxConsole, {7, false, false, false, false}},
      {"black on black, 64 pairs", 0x00, linuxConsole, {7, false, false, false, true}},
      {"mono: light grey on black", 0x07, mono, {0, false, false, false, false}},
      {"mono: white on black", 0x0F, mono, {0, true, false, false, false}},
      {"mono: black on light grey", 0x70, mono, {0, false, false, true, false}},
      {"mono: black on cyan", 0x30, mono, {0, false, false, true, false}},
      {"mono: white on blue", 0x1F, mono, {0, true, false, false, false}},
      {"mono: yellow on red", 0x4E, mono, {0, true, false, false, false}},
      {"mono: blinking", 0x87, mono, {0, false, true, false, false}},
      {"mono: black on black", 0x00, mono, {0, false, false, false, true}},
      {"mono: grey panel", 0x77, mono, {0, false, false, true, true}},
  };
  for (const Row& r : rows) EXPECT_EQ(StyleFor(r.Attr, r.P), r.Expected) << r.Name;
}

}  // namespace
}  // namespace tess
