#include "shell/title_screens.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/screen.h"
#include "script/layout.h"

namespace tess {
namespace {

constexpr char kSolid = '\xDB';  // 219
constexpr char kShade = '\xB0';  // 176, the end of every stroke
constexpr char kDoubleH = '\xCD', kDoubleV = '\xBA';
constexpr char kDoubleTL = '\xC9', kDoubleTR = '\xBB', kDoubleBL = '\xC8', kDoubleBR = '\xBC';

// A block letter as rows of '#' (stroke) and ' ', all rows of one width.
struct Glyph {
  char Letter;
  std::vector<std::string_view> Rows;
};

const std::vector<Glyph>& EmblemFont() {
  static const std::vector<Glyph> font = {
      {'T', {"######", "  ##  ", "  ##  ", "  ##  ", "  ##  "}},
      {'E', {"######", "##    ", "####  ", "##    ", "######"}},
      {'S', {" #####", "##    ", " #### ", "    ##", "##### "}},
      {'A', {" #### ", "##  ##", "######", "##  ##", "##  ##"}},
      {'R', {"##### ", "##  ##", "##### ", "## ## ", "##  ##"}},
      {'I', {"######", "  ##  ", "  ##  ", "  ##  ", "######"}},
      {'N', {"##  ##", "### ##", "######", "## ###", "##  ##"}},
  };
  return font;
}

const std::vector<Glyph>& TitleFont() {
  static const std::vector<Glyph> font = {
      {'T', {"#######", "#######", "  ##   ", "  ##   ", "  ##   ", "  ##   ", "  ##   "}},
      {'E', {"#######", "##     ", "##     ", "#####  ", "##     ", "##     ", "#######"}},
      {'S', {" ######", "##     ", "##     ", " ##### ", "     ##", "     ##", "###### "}},
      {'A', {"  ###  ", " ## ## ", "##   ##", "##   ##", "#######", "##   ##", "##   ##"}},
      {'R', {"###### ", "##   ##", "##   ##", "###### ", "## ##  ", "##  ## ", "##   ##"}},
      {'I', {"######", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "######"}},
      {'N', {"##   ##", "###  ##", "#### ##", "## ####", "##  ###", "##   ##", "##   ##"}},
  };
  return font;
}

const std::vector<Glyph>& SubtitleFont() {
  static const std::vector<Glyph> font = {
      {'A',
       {"   ##   ", "  ####  ", " ##  ## ", "##    ##", "########", "##    ##", "##    ##",
        "##    ##"}},
      {'L',
       {"##      ", "##      ", "##      ", "##      ", "##      ", "##      ", "##      ",
        "########"}},
      {'G',
       {" ###### ", "##    ##", "##      ", "##      ", "##  ####", "##    ##", "##    ##",
        " ###### "}},
      {'E',
       {"########", "##      ", "##      ", "######  ", "##      ", "##      ", "##      ",
        "########"}},
      {'B',
       {"####### ", "##    ##", "##    ##", "####### ", "##    ##", "##    ##", "##    ##",
        "####### "}},
      {'R',
       {"####### ", "##    ##", "##    ##", "####### ", "## ##   ", "##  ##  ", "##   ## ",
        "##    ##"}},
  };
  return font;
}

const Glyph* FindGlyph(const std::vector<Glyph>& font, char letter) {
  for (const Glyph& g : font) {
    if (g.Letter == letter) return &g;
  }
  return nullptr;
}

// One row of a glyph: strokes solid, the cell after each stroke shaded.
std::string StrokeRow(std::string_view bitmap) {
  std::string out;
  char previous = ' ';
  for (char c : std::string(bitmap) + " ") {
    out += c == '#' ? kSolid : (previous == '#' ? kShade : ' ');
    previous = c;
  }
  return out;
}

std::vector<std::string> BlockWord(const std::vector<Glyph>& font, std::string_view word, int gap) {
  size_t height = font.front().Rows.size();
  std::vector<std::string> lines(height);
  for (size_t i = 0; i < word.size(); ++i) {
    const Glyph* g = FindGlyph(font, word[i]);
    for (size_t r = 0; r < height; ++r) {
      if (i > 0) lines[r] += std::string(static_cast<size_t>(gap), ' ');
      lines[r] += g ? StrokeRow(g->Rows[r]) : std::string(height, ' ');
    }
  }
  return lines;
}

std::string Centred(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  size_t left = (width - s.size()) / 2;
  return std::string(left, ' ') + s + std::string(width - s.size() - left, ' ');
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

constexpr std::array<uint8_t, kBottomLineLength> kBottomLineA = {
    0x8D, 0x8A, 0x16, 0x03, 0x39, 0xE2, 0xEA, 0x9A, 0x07, 0x39, 0xF0, 0xDA, 0x06, 0x9A, 0x03, 0xED,
    0x97, 0x7A, 0xE2, 0xD7, 0x66, 0x2A, 0xF2, 0x67, 0x3F, 0x71, 0xB6, 0xA5, 0xE5, 0x25, 0x06, 0x8F,
    0x57, 0xDD, 0xC5, 0x1B, 0xC7, 0x69, 0x06, 0xE6, 0xD8, 0x4D, 0x38, 0x6D, 0xA3, 0xAF, 0x74, 0x99,
    0x76, 0xE7, 0x54, 0xEC, 0x5F, 0xB8, 0xED, 0x1A, 0xDA, 0x74, 0x93, 0xCB, 0x00, 0xAF, 0xEC, 0xDC,
    0x5C, 0x9D, 0xEA, 0x24, 0xD1, 0xB7, 0x67, 0x82, 0x36, 0x24, 0x47, 0xCA, 0x71,
};
constexpr std::array<uint8_t, kBottomLineLength> kBottomLineB = {
    0x93, 0x96, 0x3E, 0x42, 0x1A, 0x71, 0x57, 0xB8, 0x42, 0x15, 0x30, 0x58, 0x28, 0x96, 0x1D, 0x33,
    0x89, 0x39, 0x3E, 0x49, 0xBA, 0x4A, 0x76, 0xFE, 0xE1, 0xD0, 0xB6, 0xC2, 0x80, 0x3D, 0x6C, 0xD2,
    0xC9, 0x77, 0xB0, 0x59, 0xA8, 0x09, 0x1A, 0x3A, 0x48, 0x66, 0xE8, 0xB3, 0x7D, 0x9F, 0x01, 0xD4,
    0xEC, 0x7E, 0x1E, 0x87, 0xC1, 0x42, 0x33, 0x2C, 0x98, 0xED, 0xD0, 0xA9, 0x69, 0xC0, 0x82, 0x97,
    0xC4, 0x5D, 0x36, 0x21, 0xA0, 0xBE, 0xFA, 0xF2, 0x33, 0x4B, 0x27, 0xA9, 0xAF,
};

constexpr int kEmblemCol = 5, kEmblemTop = 4;
constexpr int kInfoCol = 25, kInfoTop = 17;
constexpr int kTitleTop = 6;
constexpr int kTitleSlot = 1;
constexpr int kTitleWaitMs = 10000;

void DrawLogoShadows() {
  // The emblem's shadow: two columns right of it and a row below.
  FillArea(76, 5, 77, 15, 0, 0, 219);
  FillArea(6, 15, 76, 15, 0, 0, 219);
  // The information box's shadow, in half blocks.
  FillArea(26, 24, 54, 24, 0, 0, 223);
  FillArea(54, 19, 54, 23, 0, 0, 221);
}

}  // namespace

std::vector<std::string> EmblemLines() {
  constexpr size_t inner = 68;
  std::vector<std::string> body = {""};
  for (const std::string& row : BlockWord(EmblemFont(), "TESSARIN", 1)) body.push_back(row);
  body.push_back("");
  body.push_back("A N   I N T E R A C T I V E   A L G E B R A   T U T O R");
  body.push_back("");
  std::vector<std::string> lines;
  lines.push_back(kDoubleTL + Repeat(kDoubleH, inner) + kDoubleTR + " ");
  for (const std::string& b : body) lines.push_back(kDoubleV + Centred(b, inner) + kDoubleV + " ");
  lines.push_back(kDoubleBL + Repeat(kDoubleH, inner) + kDoubleBR + " ");
  return lines;
}

std::vector<std::string> InfoBoxLines() {
  constexpr size_t inner = 27;
  const std::array<std::string_view, 5> text = {
      "TESSARIN - Algebra Tutor",    "Version 2.0",
      "Numbers Fractions Equations", "companion course KESTRALE",
      "Press any key to go on",
  };
  std::vector<std::string> lines;
  lines.push_back(kDoubleTL + Repeat(kDoubleH, inner) + kDoubleTR);
  for (std::string_view t : text) lines.push_back(kDoubleV + Centred(t, inner) + kDoubleV);
  lines.push_back(kDoubleBL + Repeat(kDoubleH, inner) + kDoubleBR);
  return lines;
}

std::vector<std::string> TitleLines() {
  std::vector<std::string> lines;
  for (const std::string& row : BlockWord(TitleFont(), "TESSARIN", 1)) {
    lines.push_back(Centred(row, kScreenCols));
  }
  lines.push_back("");
  lines.push_back("");
  for (const std::string& row : BlockWord(SubtitleFont(), "ALGEBRA", 1)) {
    lines.push_back(Centred(row, kScreenCols));
  }
  return lines;
}

std::string BottomLineText() {
  std::string text(kBottomLineLength, ' ');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char>(static_cast<uint8_t>(kBottomLineA[i] + kBottomLineB[i]));
  }
  return text;
}

void ShowLogoScreen() {
  SetTextColor(15);
  SetBackground(1);
  ClearScreen();
  FillArea(1, 1, 80, 25, 1, 0, 178);
  std::vector<std::string> emblem = EmblemLines();
  for (size_t i = 0; i < emblem.size(); ++i) {
    PutText(kEmblemCol, kEmblemTop + static_cast<int>(i), 15, 4, emblem[i]);
  }
  std::vector<std::string> info = InfoBoxLines();
  for (size_t i = 0; i < info.size(); ++i) {
    PutText(kInfoCol, kInfoTop + static_cast<int>(i), 0, 3, info[i]);
  }
  DrawLogoShadows();
  FlushKeyboard();
}

void ShowTitleScreen() {
  CreateScreen(kTitleSlot, kScreenRows);
  SelectScreen(kTitleSlot);
  ClearArea(1, 1, 80, 25, 15, 1);
  std::vector<std::string> title = TitleLines();
  for (size_t i = 0; i < title.size(); ++i) {
    PutText(1, kTitleTop + static_cast<int>(i), 15, 1, title[i]);
  }
  SlideInScreen(kTitleSlot, 2);
  SelectScreen(0);
  TimedWait(kTitleWaitMs);
  DisposeScreen(kTitleSlot);
  FlushKeyboard();
}

void ShowBottomLine() { PutText(1, 25, 7, 0, " " + BottomLineText() + "  "); }

}  // namespace tess
