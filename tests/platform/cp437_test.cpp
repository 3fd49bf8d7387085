/*
 * Checks the conversions between code page 437 bytes and Unicode, for single characters and whole
 * strings, and the reduction of bytes to printable ASCII. Loops over the byte values prove general
 * properties such as reversibility, while short tables pin individual glyphs, which a consistent
 * but wrong mapping would get past the loops.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace tess {
namespace {

TEST(Cp437, EveryCharacterHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> glyphs;
  for (int b = 0; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    glyphs.insert(cp);
    ASSERT_EQ(UnicodeToCp437(cp), static_cast<uint8_t>(b)) << "character " << b;
  }
  EXPECT_EQ(glyphs.size(), 256u);
}

TEST(Cp437, KnownGlyphs) {
  struct Row {
    uint8_t ch;
    char32_t glyph;
  };
  const Row rows[] = {{0x01, U'☺'}, {0x10, U'►'}, {0x1F, U'▼'}, {0x7F, U'⌂'}, {0x41, U'A'},
                      {0x80, U'Ç'}, {0xAB, U'½'}, {0xB0, U'░'}, {0xC9, U'╔'}, {0xDB, U'█'},
                      {0xE3, U'π'}, {0xEA, U'Ω'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'}};
  for (const auto& r : rows) EXPECT_EQ(Cp437ToUnicode(r.ch), r.glyph) << int(r.ch);
}

TEST(Cp437, Utf8RoundTripAndErrors) {
  std::string all;
  // Byte 0 is left out of the string round trip.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp437ToUtf8(all);
  EXPECT_EQ(Utf8ToCp437(utf8), all);

  // 99 matches neither expected offset, so both checks prove that bad was written. It counts bytes
  // up to the failing character.
  size_t bad = 99;
  EXPECT_FALSE(Utf8ToCp437("ab€c", &bad));   // the euro sign has no code-page-437 form
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(Utf8ToCp437("a\xC3", &bad));  // cut-off sequence
  EXPECT_EQ(bad, 1u);
  EXPECT_EQ(Utf8ToCp437(" "), std::string(" "));   // a space is 0x20, never 0x00
}

TEST(Cp437, AsciiFallbackIsPrintable) {
  for (int b = 0; b < 256; ++b) {
    char a = Cp437ToAscii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 32 && a < 127) << b;
    if (b >= 32 && b < 127) {
      EXPECT_EQ(a, static_cast<char>(b));
    }
  }
  EXPECT_EQ(Cp437ToAscii(0xC4), '-');   // ─
  EXPECT_EQ(Cp437ToAscii(0xBA), '|');   // ║
}

}  // namespace
}  // namespace tess
