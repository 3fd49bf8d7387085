// Code page 437: the character set of the screen and of every content file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tess {

// The Unicode glyph of each of the 256 characters. 0x01-0x1F and 0x7F are the
// graphic forms (smiley ... triangle, house) that direct writes show; 0x00 is
// a blank of its own (U+2000) so that the table stays one to one.
char32_t Cp437ToUnicode(uint8_t ch);

// The character whose glyph is cp, if code page 437 has one. U+0020 is the
// space (0x20), never 0x00.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// A plain-ASCII stand-in for each character, for terminals without UTF-8.
char Cp437ToAscii(uint8_t ch);

// UTF-8 encoding of one code point, appended to out.
void AppendUtf8(std::string& out, char32_t cp);

// A code-page-437 string as UTF-8 (0x00 shown as a plain blank).
std::string Cp437ToUtf8(std::string_view text);

// The code point of the UTF-8 character at utf8[i] (i < size), i moved past
// it; nullopt for bytes that are not the character's shortest form, a
// surrogate or beyond U+10FFFF (i then past the bytes read).
std::optional<char32_t> DecodeUtf8(std::string_view utf8, size_t& i);

// Decodes UTF-8 into code page 437. On a character that has no code-page-437
// form, or malformed UTF-8, returns nullopt and sets badOffset (the byte offset
// in utf8 where the character starts).
std::optional<std::string> Utf8ToCp437(std::string_view utf8, size_t* badOffset = nullptr);

}  // namespace tess
