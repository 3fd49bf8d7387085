/*
 * Asks a question whose answer is typed, marks it and then shows the script's own answer line, in
 * one of two screen layouts. TypedQuestion picks the layout, which reads its question lines, waits
 * for a non-empty answer and calls CheckTypedAnswer for two further script lines. That order must
 * hold, because each read replaces the shared ScriptLine and moves the script on. Marking splits
 * the accepted line into entries and looks for one that stands alone in the student's text.
 */
#include "quiz/typed_question.h"

#include <algorithm>
#include <initializer_list>

#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"
#include "script/sounds.h"

namespace tess {
namespace {

// Takes int values because a braced list of char would reject codes above 127 where char is
// signed.
std::string Codes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

constexpr size_t kWindowLineMax = 70;
constexpr int kMaxWindowLines = 12;

// The console's line input, asked again until the student types something.
std::string ReadTypedAnswer(const auto& showPrompt) {
  std::string answer;
  while (answer.empty()) {
    showPrompt();
    answer = ConsoleReadLine(kStudentAnswerMax);
  }
  return answer;
}

void RobotLayout(int lines) {
  ClearArea(1, 4, 80, 25, 11, 0);
  SetColours(14, 0);
  for (int i = 1; i <= 12; ++i) PutText(16, 10 + i, 14, 0, RobotPortrait[i - 1]);
  DrawFrame(31, 12, 75, 21, 15, 0, 1);
  PutText(32, 13, 15, 0, "Question :");
  SetColours(14, 0);
  // More than three lines run into the rules and the answer row, which are
  // drawn over them below; the count is the script's to keep to three.
  for (int i = 1; i <= lines; ++i) {
    MoveCursor(33, 13 + i);
    ReadScriptLine();
    CentreLine(40);
    ConsoleWrite(ScriptLine);
  }
  const std::string rule(43, static_cast<char>(196));
  MoveCursor(32, 17);
  SetColours(15, 0);
  ConsoleWrite(rule);
  MoveCursor(32, 19);
  ConsoleWrite(rule);
  std::string answer = ReadTypedAnswer([] {
    MoveCursor(33, 18);
    ConsoleWrite("A> ");
  });
  std::string shown;
  bool right = CheckTypedAnswer(answer, shown);
  if (right) {
    PutText(36, 20, 3, 0, "Yes - you're right ! ");
    RightAnswerTune();
  } else {
    PutText(36, 20, 3, 0, "Sorry - you got that wrong !");
    WrongAnswerBuzz();
  }
  // The wrong-answer message has 28 characters and a shown answer may be shorter, so the row is
  // blanked first; 38 is also the longest shown answer.
  PutText(36, 20, 14, 0, std::string(38, ' '));
  PutText(36, 20, 15, 0, shown);
}

struct OutsideCell {
  int Col, Row;
  Cell Saved;
};
using OutsideCells = std::vector<OutsideCell>;

// Copies the cells of the given rows left and right of the window. Rows off the screen are
// skipped, so CellAt is asked for screen positions only.
OutsideCells SaveOutside(int left, int right, std::initializer_list<int> rows) {
  OutsideCells cells;
  for (int row : rows) {
    if (row < 1 || row > kScreenRows) continue;
    for (int col = 1; col <= kScreenCols; ++col) {
      if (col < left || col > right) cells.push_back({col, row, CellAt(col, row)});
    }
  }
  return cells;
}

void RestoreOutside(const OutsideCells& cells) {
  for (const OutsideCell& c : cells) {
    // Cells that still hold their saved content are not drawn again.
    if (CellAt(c.Col, c.Row) == c.Saved) continue;
    // Splits the attribute into PutText's colours, the high bit becoming 16 on the foreground:
    // 0x9E gives foreground 14 + 16 = 30 and background 1.
    int fg = (c.Saved.Attr & 0x0F) + ((c.Saved.Attr & 0x80) ? 16 : 0);
    int bg = (c.Saved.Attr >> 4) & 7;
    PutText(c.Col, c.Row, fg, bg, std::string(1, static_cast<char>(c.Saved.Ch)));
  }
}

void WindowLayout(int lines) {
  int n = std::min(lines, kMaxWindowLines);
  std::vector<std::string> text;
  int width = 0;
  for (int i = 0; i < n; ++i) {
    ReadScriptLine();
    width = std::max(width, static_cast<int>(ScriptLine.size()));
    text.push_back(ScriptLine.substr(0, kWindowLineMax));
  }
  // Three lines, the widest of 20 characters, give rows 11 to 20 and columns 28 to 51, with the
  // answer on row 17 and the feedback on row 19. The text then fills columns 30 to 49, one blank
  // column inside the frame.
  int top = (17 - n) / 2 + 4;
  // Lines wider than the screen allows still leave the window on it.
  int left = std::max(1, (77 - width) / 2);
  int bottom = top + n + 6;
  int right = left + width + 3;
  int answerRow = top + n + 3;
  int feedbackRow = top + n + 5;
  // A narrow question's window is narrower than its prompt, the typed answer
  // and the feedback: what they write past its frame is wiped again when the
  // window closes.
  OutsideCells outside = SaveOutside(left, right, {answerRow, answerRow + 1, feedbackRow});
  int windowsBefore = OpenWindowCount();
  OpenWindow(left, top, right, bottom, 15, 3, 2);
  // Comparing the counts tells whether this call added a window; without it, CloseWindow below
  // could close one that was open before.
  bool opened = OpenWindowCount() > windowsBefore;
  for (int i = 1; i <= n; ++i) PutText(left + 2, top + 1 + i, 1, 3, text[i - 1]);
  std::string answer = ReadTypedAnswer([&] {
    PutText(left + 2, answerRow, 15, 3, "ANSWER : ");
    MoveCursor(left + 11, answerRow);
    SetColours(1, 3);
  });
  std::string shown;
  bool isRight = CheckTypedAnswer(answer, shown);
  if (isRight) {
    PutText(left + 2, feedbackRow, 1, 3, "Yes - you're right ! ");
    RightAnswerTune();
  } else {
    PutText(left + 2, feedbackRow, 1, 3, "Sorry - that's wrong !");
    WrongAnswerBuzz();
  }
  // Limited to the columns between the frame's sides, so blanking leaves the frame whole: columns
  // 28 and 51 give 22 blanks.
  auto blank = static_cast<size_t>(std::clamp(right - left - 1, 0, 38));
  PutText(left + 1, feedbackRow, 15, 3, std::string(blank, ' '));
  PutText(left + 2, feedbackRow, 15, 3, shown);
  TimedWait(10000);
  if (opened) CloseWindow();
  // Comes after the window is closed, so the outside cells are compared with the screen as it
  // finally stands.
  RestoreOutside(outside);
}

}  // namespace

const std::array<std::string, 12> RobotPortrait = {
    Codes({32, 32, 214, 193, 196, 209, 196, 193, 183, 32, 32}),
    Codes({32, 32, 186, 32, 248, 95, 248, 32, 186, 32, 32}),
    Codes({32, 32, 211, 196, 194, 196, 194, 196, 189, 32, 32}),
    Codes({214, 205, 194, 205, 193, 196, 193, 205, 194, 205, 183}),
    Codes({179, 58, 179, 192, 196, 249, 196, 217, 179, 58, 179}),
    Codes({199, 196, 179, 249, 32, 249, 32, 249, 179, 196, 182}),
    Codes({179, 58, 179, 46, 32, 46, 32, 46, 179, 58, 179}),
    Codes({198, 194, 216, 205, 205, 203, 205, 205, 216, 194, 181}),
    Codes({212, 217, 179, 32, 32, 186, 32, 32, 179, 192, 190}),
    Codes({32, 32, 179, 32, 32, 186, 32, 32, 179}),
    Codes({32, 32, 195, 196, 196, 215, 196, 196, 180}),
    Codes({32, 32, 212, 205, 205, 202, 205, 205, 190}),
};

void TypedQuestion() {
  // The letter must be taken first, as the number is read from what ScriptLine then holds. A
  // letter other than R or B asks nothing.
  uint8_t layout = TakeLetterField();
  int lines = NumberFieldValue(ScriptLine);
  ScriptLine.clear();
  if (layout == 'R') {
    RobotLayout(lines);
  } else if (layout == 'B') {
    WindowLayout(lines);
  }
}

// Spaces are kept, so "4, four" yields "4" and " four". Two commas together yield an empty entry,
// which matches any answer; entries after the fifth are dropped.
std::vector<std::string> SplitAcceptedAnswers(std::string_view line) {
  std::vector<std::string> entries;
  auto add = [&](std::string_view entry) {
    if (static_cast<int>(entries.size()) < kMaxAcceptedAnswers)
      entries.emplace_back(entry.substr(0, kAcceptedAnswerMax));
  };
  if (line.empty()) {
    add(line);
    return entries;
  }
  while (!line.empty()) {
    size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
      add(line);
      line = {};
    } else {
      add(line.substr(0, comma));
      line.remove_prefix(comma + 1);
    }
  }
  return entries;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters of code page 437 too: the accented ones a student may type.
bool IsWordChar(char c) {
  // Where char is signed, codes from 128 up would be negative and fail the range tests, hence the
  // unsigned copy.
  auto b = static_cast<unsigned char>(c);
  return IsDigit(c) || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= 128 && b <= 154) ||
         (b >= 160 && b <= 165);
}

// "0,75" is the continental way of writing 0.75; entries never hold a comma.
std::string CommasAsDecimalPoints(std::string s) {
  // The bounds leave out the first and last characters, so both neighbours exist. "3, 4" keeps its
  // comma because a space follows it.
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == ',' && IsDigit(s[i - 1]) && IsDigit(s[i + 1])) s[i] = '.';
  }
  return s;
}

// What stands before the occurrence at `at` must not make it part of a longer
// number or word: 9 is not in "19", "0.9", "-9" or "- 9".
bool StartsFree(std::string_view answer, size_t at, std::string_view entry) {
  if (at == 0) return true;
  char before = answer[at - 1];
  if (IsWordChar(before)) return false;
  // The number rules apply only to entries that start with a digit, so the entry "-9" is found in
  // "x = -9". front() needs a non-empty entry, which OccursAlone ensures.
  if (!IsDigit(entry.front())) return true;
  if (before == '.') return false;
  // Walks back over spaces to find a minus sign: "- 9" is refused, while in "7 9" the walk stops
  // at the 7 and the 9 counts.
  size_t i = at;
  while (i > 0 && answer[i - 1] == ' ') --i;
  return i == 0 || answer[i - 1] != '-';
}

// Nor what follows it: 2/3 is not in "2/30", "2/3.5" or "2/3x", but "2/3." at
// the end of a sentence is 2/3.
bool EndsFree(std::string_view answer, size_t end) {
  if (end >= answer.size()) return true;
  char after = answer[end];
  if (IsWordChar(after)) return false;
  bool digitFollows = end + 1 < answer.size() && IsDigit(answer[end + 1]);
  return !((after == '.' || after == '/') && digitFollows);
}

// One bad occurrence does not settle it: in "19 or 9" the 9 at index 1 is refused and the one at
// index 6 accepted.
bool OccursAlone(std::string_view answer, std::string_view entry) {
  if (entry.empty()) return true;
  for (size_t at = answer.find(entry); at != std::string_view::npos;
       at = answer.find(entry, at + 1)) {
    if (StartsFree(answer, at, entry) && EndsFree(answer, at + entry.size())) return true;
  }
  return false;
}

}  // namespace

bool AnswerMatches(std::string_view studentAnswer, const std::vector<std::string>& accepted) {
  // The cut comes first, then both sides are put in lower case; only the answer has its commas
  // converted, since entries were split at theirs.
  std::string answer = CommasAsDecimalPoints(LowerCase(studentAnswer.substr(0, kStudentAnswerMax)));
  return std::any_of(accepted.begin(), accepted.end(), [&](const std::string& entry) {
    return OccursAlone(answer, LowerCase(entry));
  });
}

// The shown answer is copied before the second read replaces ScriptLine. For the same reason
// studentAnswer, a view, must not point into ScriptLine.
bool CheckTypedAnswer(std::string_view studentAnswer, std::string& shownAnswer) {
  ReadScriptLine();
  shownAnswer = ScriptLine.substr(0, kShownAnswerMax);
  ReadScriptLine();
  return AnswerMatches(studentAnswer, SplitAcceptedAnswers(ScriptLine));
}

}  // namespace tess
