// #A: the five character pictures and the text placed beside or inside them.
#include "script/pictures.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess {
namespace {

// The pictures as they look, converted once to code page 437.
// clang-format off
constexpr const char* kLargeRobot[] = {
    "       .     .             ",
    "     .─╨─╥──═╩══──═══─┐    ",
    "     │° °║° ⌐--    -¬°│    ",
    "     │ . ║  ≤O  ═╖ O≥ │    ",
    "     │:::║       ║    │    ",
    "     │   ║     ╘═╨╛   │    ",
    "     │. .║  ╙╫╫╫╫╫╫╫╜ │    ",
    "     │.¡.║    ╙╨╨╨╜   │    ",
    "     └───╨─┬────╥─────┘    ",
    "       ┌─╥─│ΘΘΘε║╖         ",
    "╓════╥─╪═╩═╧._^_╨╩════┐╖   ",
    "║ () ║ │ °  .∙=≡=∙. ° │║   ",
    "║    ║ │   (╗║▒▓▒║╔)  │║   ",
    "║    ║ │ °  ║║ ║┌╨╨─╥┐│║   ",
    "║╒═══╧═╧═════╩═╩╛. ─╨╧════╦╗ ",
    "║│()              (O)════╦╬╝ ",
    "╙╘══════════════╗ (O)═══╦╬╝  ",
    " ║ °°  │       │╚═══════╩╝   ",
    " ║     │ °───(═╩═)──  │║     ",
};
constexpr const char* kReminderFigure[] = {
    "V  ╒╤─╤╕     ",
    "║  │ ┴ │     ",
    "╚══╡ ≡ ╞════C",
    "   │°.°│     ",
    "  ╒┴───┴╕    ",
    "   ╘╛\"╘╛     ",
};
constexpr const char* kPointingHand[] = {
    "─────┐    .────┐",
    "({({(├──/  ───═───────┬─╖",
    "})})}│        ───┬────══╝",
    "({({(│        ──┬'",
    ")})})│       ──┬'",
    "{({({╞─────────'",
    "╨╨╨╨╨╛",
};
// clang-format on

constexpr const char* kSmallFigure[] = {" ┌╪┐ ", "╒╪═╪╕", "╘│:│╛", " ╞╤╡ ", " ╧┴╧ "};

constexpr const char* kBannerTop[] = {"╔╦╦═╤═╤═╤═╤═╤═╤", "═", "╤═╤═╤═╤═╤═╤═╦╦╗"};
constexpr const char* kBannerEven[] = {"╟╫╫─▓─┼─▓─┼─▓─┼", " ", "┼─▓─┼─▓─┼─▓─╫╫╢"};
constexpr const char* kBannerOdd[] = {"╟╫╫─┼─▓─┼─▓─┼─▓", " ", "▓─┼─▓─┼─▓─┼─╫╫╢"};
constexpr const char* kBannerBottom[] = {"╚╩╩═╧═╧═╧═╧═╧═╧", "═", "╧═╧═╧═╧═╧═╧═╩╩╝"};
// Between two ends of 15 characters this makes a row 77 wide, from column 2 to 78 as Banner places
// it, with columns 17 to 63 inside.
constexpr int kBannerMiddle = 47;

// A string that cannot be converted becomes empty. Convert still keeps its place in the list, so
// the rows below it do not move up.
std::string Cp437(const char* utf8) { return Utf8ToCp437(utf8).value_or(std::string()); }

template <size_t N>
std::vector<std::string> Convert(const char* const (&rows)[N]) {
  std::vector<std::string> out;
  for (const char* row : rows) out.push_back(Cp437(row));
  return out;
}

std::string BannerRow(const char* const (&parts)[3]) {
  std::string middle;
  for (int i = 0; i < kBannerMiddle; ++i) middle += Cp437(parts[1]);
  return Cp437(parts[0]) + middle + Cp437(parts[2]);
}

// The rows are converted on the first call and kept for the whole run, so the returned reference
// stays valid. The getters below work the same way.
const std::vector<std::string>& LargeRobot() {
  static const auto rows = Convert(kLargeRobot);
  return rows;
}
const std::vector<std::string>& ReminderFigure() {
  static const auto rows = Convert(kReminderFigure);
  return rows;
}
const std::vector<std::string>& PointingHand() {
  static const auto rows = Convert(kPointingHand);
  return rows;
}
const std::vector<std::string>& SmallFigure() {
  static const auto rows = Convert(kSmallFigure);
  return rows;
}
const std::vector<std::string>& BannerFrame() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> r;
    r.push_back(BannerRow(kBannerTop));
    // Seven inner rows between the two borders make nine in all. Drawn from row 9, they leave rows
    // 10 to 16 for text, the field that Banner passes to BlockRow.
    for (int i = 0; i < 7; ++i) r.push_back(BannerRow(i % 2 == 0 ? kBannerEven : kBannerOdd));
    r.push_back(BannerRow(kBannerBottom));
    return r;
  }();
  return rows;
}

void WritePicture(const std::vector<std::string>& rows, int col, int firstRow) {
  for (size_t i = 0; i < rows.size(); ++i) WritePlain(col, firstRow + static_cast<int>(i), rows[i]);
}

// The first row of a block of count lines centred in a field of rows; a count
// over the field starts the block at the field's top.
uint8_t BlockRow(int fieldRows, int count, int top) {
  // Five lines in a field of 14 from row 7 start at 9 / 2 + 7 = 11, the odd row being left below.
  // Twenty lines start at row 7.
  return static_cast<uint8_t>(std::max(0, fieldRows - count) / 2 + top);
}

// The lines of #AH, #AR and #AP are played as script lines, so one of them may
// be a picture command itself. Such nesting is never useful (each picture
// clears the work area); past this depth a picture command does nothing, so
// that no file can run the program out of stack.
constexpr int kMaxPictureNesting = 8;
int pictureNesting = 0;

// Counting down in the destructor keeps pictureNesting right even when reading a line throws out
// of a picture.
struct NestingGuard {
  NestingGuard() { ++pictureNesting; }
  ~NestingGuard() { --pictureNesting; }
};

void PlayPictureLines(int centre, int count, int width) {
  // The count alone ends the loop: a "#X" in one of these lines sets SectionEnded, but RunSection
  // acts on it only after the picture is finished.
  for (int i = 0; i < count; ++i) {
    ReadScriptLine();
    // Only the value 1 centres. Left padding puts a blank before a "#", so a command line padded
    // this way is printed as text.
    if (centre == 1) CentreLine(width);
    InterpretLine();
  }
}

// Both the record and the cursor must be set: InterpretLine takes its start from the console,
// while Banner calls WriteTextLine directly, which goes by LeftCol and Row.
void StartLines(int col, uint8_t row) {
  DisplayState.LeftCol = static_cast<uint8_t>(col);
  DisplayState.Row = row;
  MoveCursor(col, row);
}

void RobotWithSpeechBox() {
  // The arguments have to be taken before the first line is played, because ReadScriptLine
  // overwrites ScriptLine.
  auto [centre, count] = TakePair();
  ClearArea(1, 4, 80, 25, 14, 0);
  SetColours(14, 0);
  DrawLargeRobot();
  GrowFrame(36, 6, 78, 21, 0, 3, 2);
  SetColours(0, 3);
  // The box spans rows 6 to 21, so 14 rows from row 7 lie inside its border. Reminder and Hand
  // derive their fields from their frames in the same way.
  StartLines(38, BlockRow(14, count, 7));
  PlayPictureLines(centre, count, 38);
  SetColours(DisplayState.NormalFg, DisplayState.NormalBg);
}

void Reminder() {
  auto [centre, count] = TakePair();
  ClearArea(1, 4, 80, 25, 15, 0);
  SetColours(15, 0);
  WritePicture(ReminderFigure(), 12, 15);
  DrawFrame(25, 10, 65, 20, 15, 2, 2);
  PutText(7, 14, 15, 4, " REMEMBER ");
  SetColours(15, 0);
  StartLines(27, BlockRow(9, count, 11));
  PlayPictureLines(centre, count, 36);
}

void Hand() {
  auto [centre, count] = TakePair();
  ClearArea(1, 4, 80, 25, 15, 0);
  SetColours(15, 0);
  WritePicture(PointingHand(), 1, 13);
  DrawFrame(26, 8, 76, 22, 14, 1, 2);
  SetColours(15, 0);
  StartLines(28, BlockRow(13, count, 9));
  PlayPictureLines(centre, count, 48);
}

void Banner() {
  int count = TakeNumber();
  TakeColours(14, 0);
  ClearArea(1, 4, 80, 25, DisplayState.Fg, DisplayState.Bg);
  WritePicture(BannerFrame(), 2, 9);
  StartLines(18, BlockRow(7, count, 10));
  for (int i = 0; i < count; ++i) {
    ReadScriptLine();
    CentreLine(42);
    // The lines go straight to WriteTextLine, so a leading "#" is printed and not run. A banner
    // therefore cannot nest, and its letter is left out of playsLines.
    WriteTextLine();
  }
}

void FigureWithCaption() {
  DisplayStateRecord& d = DisplayState;
  auto [col, row] = TakePair();
  d.LeftCol = col;
  d.Row = row;
  TakeColours(15, 0);
  for (const std::string& text : SmallFigure()) {
    // The cursor is set for each row, so the figure keeps its left edge at LeftCol while Row moves
    // down.
    MoveCursor(d.LeftCol, d.Row);
    ConsoleWrite(text);
    ConsoleLineEnd();
    d.Row = static_cast<uint8_t>(d.Row + 1);
  }
  // The caption goes on the row above the figure, centred on column col + 3: with col 20 and eight
  // visible characters it starts at 19.
  MoveCursor(col + 3 - VisibleLength() / 2, row - 1);
  // Row was moved past the figure by the loop, so the step to the next row ends below the figure
  // and not under the caption: row 10 leads to row 16.
  WriteTextLine();
}

}  // namespace

void DrawLargeRobot() { WritePicture(LargeRobot(), 5, 4); }

void PictureCommand() {
  uint8_t letter = TakeLetterField();
  bool playsLines = letter == 'H' || letter == 'R' || letter == 'P';
  if (playsLines && pictureNesting >= kMaxPictureNesting) {
    // Only the command line is dropped. The lines meant for the refused picture stay unread and
    // are then played as ordinary lines.
    ScriptLine.clear();
    return;
  }
  NestingGuard guard;
  switch (letter) {
    case 'H':
      RobotWithSpeechBox();
      break;
    case 'R':
      Reminder();
      break;
    case 'P':
      Hand();
      break;
    case 'L':
      Banner();
      break;
    case 'C':
      FigureWithCaption();
      break;
    default:
      ScriptLine.clear();
      break;
  }
}

}  // namespace tess
