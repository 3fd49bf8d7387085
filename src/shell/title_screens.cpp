/*
 * Builds the logo and title artwork as lines of code-page-437 characters and shows it. Words go
 * through BlockWord, which looks each letter up in a font, turns its '#' rows into solid and
 * shaded cells and joins the letters row by row; Centred then pads the result to the frame or
 * screen width. The functions that return lines only compose text, while ShowLogoScreen and
 * ShowTitleScreen place it at fixed positions. Those positions and the shadows depend on the size
 * of the artwork, so they have to change together.
 */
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

// Six cells wide and five rows high; it holds just the letters of TESSARIN, so another word needs
// its missing letters added here.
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
  // The added space flushes the last stroke: it gives a stroke at the right edge its shaded cell
  // and makes each row one cell longer. "##  ##" comes out as two solid, one shade, one blank, two
  // solid, one shade.
  for (char c : std::string(bitmap) + " ") {
    out += c == '#' ? kSolid : (previous == '#' ? kShade : ' ');
    previous = c;
  }
  return out;
}

std::vector<std::string> BlockWord(const std::vector<Glyph>& font, std::string_view word, int gap) {
  // The first glyph sets the height for the whole word, so every glyph of a font needs that many
  // rows.
  size_t height = font.front().Rows.size();
  std::vector<std::string> lines(height);
  for (size_t i = 0; i < word.size(); ++i) {
    const Glyph* g = FindGlyph(font, word[i]);
    for (size_t r = 0; r < height; ++r) {
      if (i > 0) lines[r] += std::string(static_cast<size_t>(gap), ' ');
      // A letter the font lacks leaves a blank as wide as the font is high, so the rows stay
      // equally long.
      lines[r] += g ? StrokeRow(g->Rows[r]) : std::string(height, ' ');
    }
  }
  return lines;
}

std::string Centred(std::string_view text, size_t width) {
  // Cutting first keeps the unsigned subtraction below from wrapping. An odd spare cell goes to
  // the right: 24 characters in 27 get 1 blank before and 2 after.
  std::string s(text.substr(0, width));
  size_t left = (width - s.size()) / 2;
  return std::string(left, ' ') + s + std::string(width - s.size() - left, ' ');
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

constexpr int kEmblemCol = 5, kEmblemTop = 4;
constexpr int kInfoCol = 25, kInfoTop = 17;
constexpr int kTitleTop = 6;
constexpr int kTitleSlot = 1;
constexpr int kTitleWaitMs = 10000;

// The figures follow from the emblem's place and size: 71 columns from 5 end at 75 and 11 rows
// from 4 end at 14, so the shadow takes columns 76 and 77 and row 15.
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
  // Eight letters of 6 + 1 cells with seven gaps make 63, which Centred sets into 68 with 2 blanks
  // before and 3 after.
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
  // The longest text, the line of three topics, is exactly 27 characters; a longer one would be
  // cut by Centred.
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
  // Seven title rows, two empty lines and eight subtitle rows give 17.
  lines.push_back("");
  lines.push_back("");
  for (const std::string& row : BlockWord(SubtitleFont(), "ALGEBRA", 1)) {
    lines.push_back(Centred(row, kScreenCols));
  }
  return lines;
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
  // A key typed before the logo was up would otherwise end the caller's wait at once.
  FlushKeyboard();
}

void ShowTitleScreen() {
  CreateScreen(kTitleSlot, kScreenRows);
  // From here the drawing goes to the slot, so that the finished title slides in whole.
  SelectScreen(kTitleSlot);
  ClearArea(1, 1, 80, 25, 15, 1);
  std::vector<std::string> title = TitleLines();
  for (size_t i = 0; i < title.size(); ++i) {
    PutText(1, kTitleTop + static_cast<int>(i), 15, 1, title[i]);
  }
  SlideInScreen(kTitleSlot, 2);
  // Output returns to screen 0 before the slot it was aimed at is disposed of.
  SelectScreen(0);
  TimedWait(kTitleWaitMs);
  DisposeScreen(kTitleSlot);
  FlushKeyboard();
}

}  // namespace tess
