/*
 * Renders a screen of character cells as ANSI text or as an SVG picture. Both formatters walk the
 * cells row by row, take the character through Glyph and split the attribute byte into foreground,
 * background and, for ANSI, blink. They keep no state between calls and return the whole result as
 * one string.
 */
#include "platform/headless/screen_formats.h"

#include "platform/cp437.h"

namespace tess {
namespace {

// Text-mode colour numbers (blue is 1, red 4) in the ANSI order (red 1, blue 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Indexed directly by the colour number of an attribute, without kAnsiColour, which serves only
// the escapes.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};
constexpr int kCellW = 9, kCellH = 18;

// Bits 0-3 are the foreground, 4-6 the background, 7 blink. For 0x1e the foreground 14 gives 90 +
// 3 and the background 1 gives 40 + 4, so the codes are 0;93;44. The leading 0 clears a blink left
// by the run before.
std::string Sgr(uint8_t attr) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  std::string s = "\x1b[0;";
  s += std::to_string(fg >= 8 ? 90 + kAnsiColour[fg - 8] : 30 + kAnsiColour[fg]);
  s += ';';
  s += std::to_string(40 + kAnsiColour[bg]);
  if (attr & 0x80) s += ";5";
  return s + 'm';
}

// Character 0 becomes a plain blank instead of the U+2000 that Cp437ToUnicode gives.
char32_t Glyph(uint8_t ch) { return ch == 0 ? U' ' : Cp437ToUnicode(ch); }

void AppendXmlEscaped(std::string& out, char32_t cp) {
  switch (cp) {
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    case U'"': out += "&quot;"; break;
    case U'\'': out += "&#x27;"; break;
    default: AppendUtf8(out, cp);
  }
}

}  // namespace

std::string FormatAnsiScreen(const ScreenCells& cells, const CursorState& cursor, int64_t timeMs) {
  std::string out = "=== screen t=" + std::to_string(timeMs) + " cursor=" +
                    std::to_string(cursor.Col) + "," + std::to_string(cursor.Row) +
                    (cursor.Shape.Visible ? " on" : " off") + " ===\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    // No attribute equals -1, so each row opens with an escape; it must, because the row before
    // ended with a reset.
    int last = -1;
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = cells[CellIndex(col, row)];
      if (cell.Attr != last) {
        out += Sgr(cell.Attr);
        last = cell.Attr;
      }
      AppendUtf8(out, Glyph(cell.Ch));
    }
    out += "\x1b[0m\n";
  }
  return out;
}

std::string FormatSvgScreen(const ScreenCells& cells) {
  const int width = kScreenCols * kCellW, height = kScreenRows * kCellH;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                    std::to_string(width) + " " + std::to_string(height) + "\">\n" +
                    "<style>text{font-family:\"DejaVu Sans Mono\",Consolas,monospace;"
                    "font-size:15px;white-space:pre}</style>\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    const int y = (row - 1) * kCellH;
    // One rectangle a run of one background, then the glyphs over it.
    for (int col = 1; col <= kScreenCols;) {
      int bg = (cells[CellIndex(col, row)].Attr >> 4) & 7;
      // Last column of the run that shares bg. Columns 1 to 10 give x 0 and width 90.5; the extra
      // half pixel overlaps the neighbour so that no seam shows, and rectangles drawn later cover
      // it.
      int end = col;
      while (end < kScreenCols && ((cells[CellIndex(end + 1, row)].Attr >> 4) & 7) == bg) ++end;
      out += "<rect x=\"" + std::to_string((col - 1) * kCellW) + "\" y=\"" + std::to_string(y) +
             "\" width=\"" + std::to_string((end - col + 1) * kCellW) + ".5\" height=\"" +
             std::to_string(kCellH) + ".5\" fill=\"" + kPalette[bg] + "\"/>\n";
      col = end + 1;
    }
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = cells[CellIndex(col, row)];
      char32_t glyph = Glyph(cell.Ch);
      // Blank glyphs need no element, as the rectangle already shows their background.
      if (glyph == U' ' || glyph == U'\u00a0' || glyph == U'\u2000') continue;
      // Each glyph is placed on its own and textLength fixes its advance at 9 pixels, so the
      // columns line up whatever font is used.
      out += "<text x=\"" + std::to_string((col - 1) * kCellW) + "\" y=\"" +
             std::to_string(y + 14) + "\" fill=\"" + kPalette[cell.Attr & 15] +
             "\" textLength=\"" + std::to_string(kCellW) + "\">";
      AppendXmlEscaped(out, glyph);
      out += "</text>\n";
    }
  }
  return out + "</svg>\n";
}

}  // namespace tess
