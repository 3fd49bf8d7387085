/*
 * Checks the conversions between code page 437 bytes, Unicode code points, UTF-8 text and plain
 * ASCII. The byte table is tested in both directions and against known glyphs, then whole strings
 * are sent through UTF-8 and back. The malformed and boundary cases pin down the decoder, whose
 * errors are reported as the byte offset where the bad sequence starts.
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
  // Fewer than 256 would mean that two bytes share a glyph.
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
  // Byte 0x00 is left out, so the string holds 255 characters.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp437ToUtf8(all);
  EXPECT_EQ(Utf8ToCp437(utf8), all);

  // No case expects 99, so a failing call that leaves the offset unset is noticed.
  size_t bad = 99;
  EXPECT_FALSE(Utf8ToCp437("ab€c", &bad));  // the euro sign has no code-page-437 form
  // The offset counts bytes from 0 and points at the first byte of the character, here after "a"
  // and "b".
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(Utf8ToCp437("a\xC3", &bad));  // cut-off sequence
  EXPECT_EQ(bad, 1u);
  EXPECT_EQ(Utf8ToCp437(" "), std::string(" "));  // a space is 0x20, never 0x00
}

// Only the shortest form of a code point is UTF-8: a longer spelling of "A"
// or "/" must not slip through as that character, nor may a surrogate.
TEST(Cp437, MalformedUtf8IsRejectedWhereItStarts) {
  struct Row {
    const char* Bytes;
    size_t Bad;
    const char* What;
  };
  const Row rows[] = {
      {"x\xC1\x81", 1, "overlong A in two bytes"},
      {"x\xC0\xAF", 1, "overlong / in two bytes"},
      {"\xE0\x81\x81", 0, "overlong A in three bytes"},
      {"ab\xE0\x9F\xBF", 2, "overlong U+07FF in three bytes"},
      {"\xF0\x8F\xBF\xBF", 0, "overlong U+FFFF in four bytes"},
      {"\xED\xA0\x80", 0, "surrogate U+D800"},
      {"a\xED\xBF\xBF", 1, "surrogate U+DFFF"},
      {"\xF4\x90\x80\x80", 0, "U+110000, beyond Unicode"},
      {"\xF8\x88\x80\x80\x80", 0, "a five-byte lead"},
      {"A\x80", 1, "a lone continuation byte"},
      {"\xE2\x96", 0, "a sequence cut short"},
  };
  for (const auto& r : rows) {
    size_t bad = 99;
    EXPECT_FALSE(Utf8ToCp437(r.Bytes, &bad)) << r.What;
    EXPECT_EQ(bad, r.Bad) << r.What;
  }
}

// The rows hold the largest one-byte code point, the smallest and largest of the longer forms, and
// U+E000, the first after the surrogates.
TEST(Cp437, DecodesEachLengthUpToItsBounds) {
  struct Row {
    const char* Bytes;
    char32_t Cp;
  };
  const Row rows[] = {{"\x7F", 0x7F},
                      {"\xC2\x80", 0x80},
                      {"\xDF\xBF", 0x7FF},
                      {"\xE0\xA0\x80", 0x800},
                      {"\xEF\xBF\xBF", 0xFFFF},
                      {"\xF0\x90\x80\x80", 0x10000},
                      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
                      {"\xEE\x80\x80", 0xE000}};
  for (const auto& r : rows) {
    std::string_view bytes(r.Bytes);
    size_t i = 0;
    auto cp = DecodeUtf8(bytes, i);
    ASSERT_TRUE(cp) << std::hex << static_cast<uint32_t>(r.Cp);
    EXPECT_EQ(static_cast<uint32_t>(*cp), static_cast<uint32_t>(r.Cp));
    // The decoder moves the index past the sequence it read: from 0 to 2 for C2 80.
    EXPECT_EQ(i, bytes.size());
  }
}

TEST(Cp437, AsciiFallbackIsPrintable) {
  for (int b = 0; b < 256; ++b) {
    char a = Cp437ToAscii(static_cast<uint8_t>(b));
    // Printable means 32 to 126; bytes already in that range must come back unchanged.
    EXPECT_TRUE(a >= 32 && a < 127) << b;
    if (b >= 32 && b < 127) {
      EXPECT_EQ(a, static_cast<char>(b));
    }
  }
  EXPECT_EQ(Cp437ToAscii(0xC4), '-');  // ─
  EXPECT_EQ(Cp437ToAscii(0xBA), '|');  // ║
}

}  // namespace
}  // namespace tess
