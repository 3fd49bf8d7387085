/*
 * Plays script text a line at a time: ReadScriptLine fills ScriptLine, and InterpretLine picks by
 * its first byte whether to run a command, echo the line, count a page or print text. A command
 * handler cuts its arguments from the front of that same ScriptLine, so fields must be taken in
 * the order they stand, and what is left is the handler's text. Margin, row, colours and typing
 * effects live in DisplayState and carry over from line to line. Playing stops once SectionEnded
 * is set, by the reader or by EndSectionCommand.
 */
#include "script/interpreter.h"

#include <algorithm>
#include <string>

#include "screen/screen.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "script/layout.h"
#include "script/script_file.h"

namespace tess {

DisplayStateRecord DisplayState;

void ResetScriptState() {
  DisplayState = DisplayStateRecord{};
  ScriptLine.clear();
  LastTitle.clear();
  ScriptFile.Handle.Close();
  ScriptFile.Name.clear();
  ScriptFile.SectionStart = 0;
  ScriptFile.SectionEnded = false;
  ScriptFile.PageCounter = 0;
  TopicHeader = TopicHeaderRecord{};
  SampleTest = SampleTestBlock{};
  // DisplayState was replaced above, so its colours have to be sent to the console again or the
  // two would disagree.
  SetColours(DisplayState.Fg, DisplayState.Bg);
}

// --- Section players -----------------------------------------------------------

void RunSection() {
  // The flag is tested only before a read, so the line whose "#X" sets it in ReadScriptLine is
  // still interpreted.
  while (!ScriptFile.SectionEnded) {
    ReadScriptLine();
    InterpretLine();
  }
}

void PlayCourseSection(int n) {
  DisplayState.CurrentTopic = static_cast<uint8_t>(n);
  ScriptFile.Name = std::string(CourseFileName);
  OpenCourseSection(n);
  RunSection();
  CloseScriptFile();
}

void PlayTutorial(int p) {
  // The header must be loaded first: OpenTutorialPage looks up the page count and the page's
  // position in TopicHeader.
  LoadTopicHeader();
  OpenTutorialPage(p);
  RunSection();
  CloseScriptFile();
}

// --- Lines ------------------------------------------------------------------------

namespace {

void NextRow() {
  DisplayState.Row = static_cast<uint8_t>(DisplayState.Row + 1);
  MoveCursor(DisplayState.LeftCol, DisplayState.Row);
}

void WriteConsoleLine() {
  // Only the "{" is dropped. The rest skips WriteTextLine, so a "~" in it is not acted on as an
  // escape.
  ConsoleWrite(std::string_view(ScriptLine).substr(1));
  ConsoleLineEnd();
  ScriptLine.clear();
}

}  // namespace

void InterpretLine() {
  // Margin and row are taken from the console for each line, so a command that moves the cursor
  // also decides where the next text starts and which column NextRow returns to.
  DisplayState.LeftCol = static_cast<uint8_t>(CursorColumn());
  DisplayState.Row = static_cast<uint8_t>(CursorRow());
  if (ScriptLine.empty()) {
    NextRow();
    return;
  }
  switch (static_cast<uint8_t>(ScriptLine[0])) {
    case '#':
      DispatchCommand();
      break;
    case '{':
      WriteConsoleLine();
      break;
    case kPageMark:
      // A page p is opened with the counter at p - 1, so a mark read at its start brings the
      // counter to p.
      ScriptFile.PageCounter = static_cast<int16_t>(ScriptFile.PageCounter + 1);
      break;
    default:
      WriteTextLine();
      break;
  }
}

void DispatchCommand() {
  if (ScriptLine.size() < 2) {
    ScriptLine.clear();
    return;
  }
  char letter = ScriptLine[1];
  // The handler must find its own fields in front: "#HF,1,2" is dispatched on 'H' and leaves
  // "F,1,2".
  ScriptLine.erase(0, 2);
  const ScriptCommand* command = FindCommand(letter);
  // An unknown letter, or a table entry without a handler, drops the whole line instead of
  // printing it.
  if (command && command->Handler) {
    command->Handler();
  } else {
    ScriptLine.clear();
  }
}

void EndSectionCommand() { ScriptFile.SectionEnded = true; }

// --- Text and escapes -----------------------------------------------------------------

namespace {

// Cases that return leave the colours alone; those that break fall through to the SetColours at
// the end, which sends the changed values to the console.
void ApplyEscapeLetter(uint8_t e) {
  DisplayStateRecord& d = DisplayState;
  switch (e) {
    case 'K':
      d.KeyClick = true;
      return;
    case 'k':
      d.KeyClick = false;
      return;
    case 'S':
      d.SlowType = true;
      return;
    case 's':
      d.SlowType = false;
      return;
    case '~':
      PutScriptChar('~');
      return;
    case 'U':
      return;
    case 'I':
      // This is an addition, not a bit set: Fg 6 becomes 14, but 14 becomes 22, which lies in the
      // blinking range.
      d.Fg = static_cast<uint8_t>(d.Fg + 8);
      break;
    case 'F':
      d.Fg = static_cast<uint8_t>(d.Fg + 16);
      break;
    case 'N':
      d.Fg = d.NormalFg;
      d.Bg = d.NormalBg;
      break;
    case 'H':
      d.Fg = d.HighlightFg;
      d.Bg = d.HighlightBg;
      break;
    default: {
      static constexpr std::string_view kColourLetters = "ZBGCRMYW";
      static constexpr std::string_view kBackLetters = "zbgcrmyw";
      // The place in the string is the colour number: "~R" sets Fg to 4 and "~r" sets Bg to 4. A
      // letter in neither string changes nothing.
      if (auto i = kColourLetters.find(static_cast<char>(e)); i != std::string_view::npos) {
        d.Fg = static_cast<uint8_t>(i);
      } else if (auto j = kBackLetters.find(static_cast<char>(e)); j != std::string_view::npos) {
        d.Bg = static_cast<uint8_t>(j);
      }
      break;
    }
  }
  SetColours(d.Fg, d.Bg);
}

}  // namespace

void ApplyEscape() {
  // With nothing after the removed "~", the letter stays '~', and that prints a tilde.
  uint8_t e = '~';
  if (!ScriptLine.empty()) {
    e = static_cast<uint8_t>(ScriptLine[0]);
    ScriptLine.erase(0, 1);
  }
  ApplyEscapeLetter(e);
}

void WriteTextLine() {
  // The line is consumed from the front; taking it whole and walking it once
  // keeps a long section from shifting every line character by character.
  std::string text = std::move(ScriptLine);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  ScriptLine.clear();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '~') {
      // A "~" at the very end of the line is its own escape letter: it prints.
      uint8_t e = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : '~';
      i += i + 1 < text.size() ? 2 : 1;
      ApplyEscapeLetter(e);
      continue;
    }
    // Without typing effects, the run up to the next "~" goes out in one write. The flags are
    // tested again on each round because an escape inside the line can switch them.
    if (!DisplayState.KeyClick && !DisplayState.SlowType) {
      size_t end = text.find('~', i);
      if (end == std::string::npos) end = text.size();
      ConsoleWrite(std::string_view(text).substr(i, end - i));
      i = end;
      continue;
    }
    PutScriptChar(static_cast<uint8_t>(text[i]));
    ++i;
  }
  NextRow();
}

void PutScriptChar(uint8_t ch) {
  ConsoleWriteChar(ch);
  // KeyClick wins when both effects are on; the SlowType pause applies only without it.
  if (DisplayState.KeyClick) {
    StartTone(100);
    Pause(1);
    StopTone();
    Pause(30);
  } else if (DisplayState.SlowType) {
    Pause(100);
  }
}

// --- Colours --------------------------------------------------------------------------

void SetColours(int fg, int bg) {
  DisplayState.Fg = static_cast<uint8_t>(fg);
  DisplayState.Bg = static_cast<uint8_t>(bg);
  SetTextColor(DisplayState.Fg);
  // Only the console gets the reduced value. DisplayState.Bg keeps what was asked for, so a Bg of
  // 12 is shown as 4.
  SetBackground(DisplayState.Bg % 8);
}

void TakeColours(int defaultFg, int defaultBg) {
  DisplayState.Fg = static_cast<uint8_t>(defaultFg);
  DisplayState.Bg = static_cast<uint8_t>(defaultBg);
  // The defaults hold only for an empty line. Otherwise both fields are taken, and a bad or absent
  // one counts as 0: "7" alone gives foreground 0 and background 7.
  if (!ScriptLine.empty()) {
    auto [fg, bg] = TakePair();
    DisplayState.Fg = fg;
    DisplayState.Bg = bg;
  }
  SetColours(DisplayState.Fg, DisplayState.Bg);
}

// --- Number fields ------------------------------------------------------------------------

namespace {

int DigitValue(char c, int base) {
  // A character that is no digit leaves -1, which passes the base test and is returned. An 'a' is
  // 10, so it is refused in base 10 and accepted in base 16.
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

// Cuts the text before the first "," and that ","; without a "," the whole
// line is the field.
std::string CutField() {
  size_t comma = ScriptLine.find(',');
  std::string field = ScriptLine.substr(0, comma);
  // Erasing npos characters empties the line. Otherwise the "," goes too, so the next field starts
  // right at the front.
  ScriptLine.erase(0, comma == std::string::npos ? comma : comma + 1);
  return field;
}

}  // namespace

uint8_t NumberFieldValue(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < field.size() && field[i] == '$') {
    base = 16;
    ++i;
  }
  // Blanks alone, a lone sign or a lone "$" have no digits and give 0.
  if (i == field.size()) return 0;
  // Only the low byte is kept, so the value is accumulated modulo 2^32 and any
  // length of digits is harmless.
  uint32_t value = 0;
  for (; i < field.size(); ++i) {
    int d = DigitValue(field[i], base);
    // One bad character voids the whole field, a trailing blank included: "12 " gives 0, not 12.
    if (d < 0) return 0;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  if (negative) value = 0u - value;
  // "300" gives 44, "$1F" gives 31 and "-1" wraps round to 255.
  return static_cast<uint8_t>(value & 0xFF);
}

uint8_t TakeNumber() {
  DisplayState.ArgN = NumberFieldValue(CutField());
  return DisplayState.ArgN;
}

// The first field exists only before a ",": a line without one is all second field.
ArgPair TakePair() {
  // "5,7,9" gives 5 and 7 and leaves "9"; "7" gives 0 and 7.
  bool hasComma = ScriptLine.find(',') != std::string::npos;
  DisplayState.ArgA = NumberFieldValue(hasComma ? CutField() : std::string());
  DisplayState.ArgB = NumberFieldValue(CutField());
  return {DisplayState.ArgA, DisplayState.ArgB};
}

ArgRect TakeRect() {
  auto [x1, y1] = TakePair();
  auto [x2, y2] = TakePair();
  return {x1, y1, x2, y2};
}

uint8_t TakeLetterField() {
  if (ScriptLine.empty()) return 0;
  // Only the first character counts, so "Fill,3" returns 'F' and leaves "3". An empty first field
  // returns the ',' itself, not 0.
  auto letter = static_cast<uint8_t>(ScriptLine[0]);
  size_t comma = ScriptLine.find(',');
  if (comma == std::string::npos) {
    ScriptLine.clear();
  } else {
    ScriptLine.erase(0, comma + 1);
  }
  return letter;
}

// --- Centring ------------------------------------------------------------------------------

int VisibleLength() {
  // Each "~" is counted as a two-character escape that takes no room: "~Rab" has length 2. A lone
  // "~" would come to -1, hence the floor at 0.
  auto tildes = static_cast<int>(std::count(ScriptLine.begin(), ScriptLine.end(), '~'));
  return std::max(0, static_cast<int>(ScriptLine.size()) - 2 * tildes);
}

void CentreLine(int width) {
  width = std::max(width, 0);
  int v = VisibleLength();
  if (v > width) {
    ScriptLine.resize(std::min(ScriptLine.size(), static_cast<size_t>(width)));
    v = width;
  }
  // For "abc" in width 10, d is 7, with 4 blanks on the left and 3 on the right.
  int d = width - v;
  int left = d - d / 2;  // the odd space goes to the left
  int right = d / 2;
  ScriptLine.insert(0, static_cast<size_t>(left), ' ');
  ScriptLine.append(static_cast<size_t>(right), ' ');
  // Escapes take up characters without counting as visible, so the padded line can outgrow the
  // ScriptLine limit and is cut back to it.
  if (ScriptLine.size() > kScriptLineMax) ScriptLine.resize(kScriptLineMax);
}

}  // namespace tess
