/*
 * Turns GIFT text into Question records. Parse cuts the text into numbered lines, gathers them
 * into blocks ended by blank lines and hands each block to Mark, which undoes the escapes but
 * remembers which characters had one. ReadQuestion then takes off the title and format and finds
 * the braces, and ReadAnswers picks the kind from what they hold. Searches for special characters
 * skip the escaped ones, so Plain, which drops that knowledge, has to come last. A malformed
 * question carries its own error and does not stop the rest.
 */
#include "lessons/gift.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tess::lessons::gift {
namespace {

// The text of a question with, for each character, whether a backslash made
// it plain and the file line it stands on: the special characters are those
// that are not escaped.
struct Marked {
  // The three members run in parallel, one entry per character, and must keep the same length.
  std::string Chars;
  std::vector<bool> Escaped;
  std::vector<int> Lines;

  size_t Size() const { return Chars.size(); }
  // False past the end, so callers can test position 0 of an empty text.
  bool Is(size_t i, char c) const { return i < Size() && Chars[i] == c && !Escaped[i]; }
  size_t Find(char c, size_t from = 0) const {
    for (size_t i = from; i < Size(); ++i) {
      if (Is(i, c)) return i;
    }
    return std::string::npos;
  }
  // Clamps the end and gives an empty result when from reaches it. Callers rely on this when they
  // pass npos or a position just past the last character.
  Marked Sub(size_t from, size_t to = std::string::npos) const {
    Marked m;
    to = std::min(to, Size());
    if (from >= to) return m;
    m.Chars = Chars.substr(from, to - from);
    m.Escaped.assign(Escaped.begin() + static_cast<long>(from),
                     Escaped.begin() + static_cast<long>(to));
    m.Lines.assign(Lines.begin() + static_cast<long>(from), Lines.begin() + static_cast<long>(to));
    return m;
  }
  Marked Trimmed() const {
    size_t b = 0, e = Size();
    while (b < e && std::isspace(static_cast<unsigned char>(Chars[b])) && !Escaped[b]) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(Chars[e - 1])) && !Escaped[e - 1]) --e;
    return Sub(b, e);
  }
  int LineAt(size_t i, int fallback) const { return i < Size() ? Lines[i] : fallback; }
};

// The characters as written, escapes undone, runs of blanks and line breaks
// made one blank (a "\n" escape stays a line break).
std::string Plain(const Marked& m) {
  std::string out;
  for (size_t i = 0; i < m.Size(); ++i) {
    char c = m.Chars[i];
    // An escaped character is never treated as blank here, which is how a "\n" escape survives as
    // a line break.
    bool blank = !m.Escaped[i] && (c == ' ' || c == '\t' || c == '\n' || c == '\r');
    if (blank) {
      if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Reads the escapes of one block of lines.
Marked Mark(const std::vector<std::pair<int, std::string>>& lines) {
  Marked m;
  auto add = [&m](char c, bool escaped, int line) {
    m.Chars += c;
    m.Escaped.push_back(escaped);
    m.Lines.push_back(line);
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    const auto& [number, text] = lines[k];
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      // A backslash at the very end of a line has nothing to escape and is kept as an ordinary
      // character.
      if (c == '\\' && i + 1 < text.size()) {
        char next = text[++i];
        add(next == 'n' ? '\n' : next, true, number);
      } else {
        add(c, false, number);
      }
    }
    // The break belongs to the line it ends. The last line gets none.
    if (k + 1 < lines.size()) add('\n', false, number);
  }
  return m;
}

// Ignores case, and sets value only when it returns true.
bool IsTrueFalse(std::string word, bool& value) {
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (word == "T" || word == "TRUE") return value = true, true;
  if (word == "F" || word == "FALSE") return value = false, true;
  return false;
}

// Splits at each unescaped c: "a#b#c" gives a, b, c.
std::vector<Marked> SplitAt(const Marked& m, char c) {
  std::vector<Marked> parts;
  size_t from = 0;
  for (size_t at = m.Find(c); at != std::string::npos; at = m.Find(c, from)) {
    parts.push_back(m.Sub(from, at));
    from = at + 1;
  }
  // Added even when empty, so there is at least one part and parts[0] can be read without a test.
  parts.push_back(m.Sub(from));
  return parts;
}

// One answer after its "~" or "=": [%weight%]text[#feedback].
Answer ReadAnswer(const Marked& item, bool right) {
  Answer a;
  a.Right = right;
  Marked body = item.Trimmed();
  // "%50%Paris" gives the weight "50" and the text "Paris". Without a second "%" the sign stays in
  // the text.
  if (body.Is(0, '%')) {
    size_t close = body.Find('%', 1);
    if (close != std::string::npos) {
      a.Weight = Plain(body.Sub(1, close));
      body = body.Sub(close + 1).Trimmed();
    }
  }
  // Feedback is cut off before "->" is looked for, so an arrow inside the feedback does not make a
  // matching answer.
  size_t hash = body.Find('#');
  a.Feedback = hash == std::string::npos ? "" : Plain(body.Sub(hash + 1).Trimmed());
  Marked text = body.Sub(0, hash).Trimmed();
  size_t arrow = text.Chars.find("->");
  if (arrow != std::string::npos && !text.Escaped[arrow]) {
    a.Match = Plain(text.Sub(arrow + 2).Trimmed());
    text = text.Sub(0, arrow).Trimmed();
  }
  a.Text = Plain(text);
  return a;
}

// The answers of a list of "~" and "=" items; false when something else
// stands before the first.
bool ReadAnswerList(const Marked& list, Question& q) {
  size_t first = std::string::npos;
  for (size_t i = 0; i < list.Size() && first == std::string::npos; ++i) {
    if (list.Is(i, '~') || list.Is(i, '=')) first = i;
  }
  // Refuses a list with no mark, or with text before its first one.
  if (first == std::string::npos || !Plain(list.Sub(0, first)).empty()) return false;
  size_t at = first;
  // at stands on a "~" or "=" at the start of each round. "~a =b" gives a wrong "a", then a right
  // "b".
  while (at < list.Size()) {
    size_t next = at + 1;
    while (next < list.Size() && !list.Is(next, '~') && !list.Is(next, '=')) ++next;
    q.Answers.push_back(ReadAnswer(list.Sub(at + 1, next), list.Chars[at] == '='));
    at = next;
  }
  return true;
}

void Fail(Question& q, int line, std::string message) {
  // Keeps the first failure, so later checks can go on calling this without hiding the original
  // cause.
  if (!q.Error.empty()) return;
  q.Error = std::move(message);
  q.ErrorLine = line;
}

// What the braces hold decides the kind of question.
void ReadAnswers(const Marked& inside, int line, Question& q) {
  Marked body = inside.Trimmed();
  // General feedback must be removed first, or its "####" would be split as answer feedback below.
  size_t general = body.Chars.find("####");
  while (general != std::string::npos && (body.Escaped[general] || body.Escaped[general + 1] ||
                                          body.Escaped[general + 2] || body.Escaped[general + 3])) {
    general = body.Chars.find("####", general + 1);
  }
  if (general != std::string::npos) {
    q.GeneralFeedback = Plain(body.Sub(general + 4).Trimmed());
    body = body.Sub(0, general).Trimmed();
  }
  // Also reached when the braces held nothing but general feedback.
  if (body.Size() == 0) {
    q.Type = Kind::Essay;
    return;
  }
  if (body.Is(0, '#')) {
    q.Type = Kind::Numerical;
    Marked numbers = body.Sub(1).Trimmed();
    if (numbers.Is(0, '=')) {
      if (!ReadAnswerList(numbers, q)) Fail(q, line, "the numerical answers cannot be read");
    } else {
      // A single number needs no "=": {#1822:5} gives one right answer with the text "1822:5".
      q.Answers.push_back(ReadAnswer(numbers, true));
    }
    for (const auto& a : q.Answers) {
      if (a.Text.empty()) Fail(q, line, "a numerical answer has no number");
    }
    return;
  }
  // "T#no#yes" splits into "T", "no" and "yes", and the last two become Answers[0] and Answers[1].
  // Parts after the third are ignored.
  auto parts = SplitAt(body, '#');
  bool value = false;
  if (IsTrueFalse(Plain(parts[0].Trimmed()), value)) {
    q.Type = Kind::TrueFalse;
    q.TrueIsRight = value;
    for (size_t k = 1; k < parts.size() && k <= 2; ++k) {
      Answer feedback;
      feedback.Feedback = Plain(parts[k].Trimmed());
      q.Answers.push_back(feedback);
    }
    return;
  }
  if (!ReadAnswerList(body, q)) {
    Fail(q, body.LineAt(0, line),
         "the answers in braces must each start with = (right) or ~ (wrong), or be T, F or a "
         "number after #");
    return;
  }
  bool anyWrong = false, anyMatch = false;
  for (const auto& a : q.Answers) {
    anyWrong = anyWrong || !a.Right;
    anyMatch = anyMatch || !a.Match.empty();
    if (a.Text.empty() && a.Match.empty()) Fail(q, line, "an answer is empty");
  }
  // A match text outweighs the rest. Otherwise "~a =b" is multiple choice, and "=a =b", with no
  // wrong answer, is a short answer.
  q.Type = anyMatch ? Kind::Matching : anyWrong ? Kind::MultipleChoice : Kind::ShortAnswer;
}

// ::title::, [format], then the text around the braces.
void ReadQuestion(const Marked& block, Question& q) {
  Marked rest = block.Trimmed();
  if (rest.Is(0, ':') && rest.Is(1, ':')) {
    size_t close = std::string::npos;
    // Starts after the opening "::". In "::Hi::Text" the closing pair is at 4, so the text begins
    // at 6.
    for (size_t i = 2; i + 1 < rest.Size(); ++i) {
      if (rest.Is(i, ':') && rest.Is(i + 1, ':')) {
        close = i;
        break;
      }
    }
    if (close == std::string::npos) {
      Fail(q, q.Line, "the title's :: is not closed by another ::");
      return;
    }
    q.Title = Plain(rest.Sub(2, close).Trimmed());
    rest = rest.Sub(close + 2).Trimmed();
  }
  if (rest.Is(0, '[')) {
    size_t close = rest.Find(']');
    std::string format = close == std::string::npos ? "" : Plain(rest.Sub(1, close));
    // Other words in brackets are left in place as part of the question's text.
    if (format == "html" || format == "moodle" || format == "plain" || format == "markdown") {
      q.Format = format;
      rest = rest.Sub(close + 1).Trimmed();
    }
  }
  size_t open = rest.Find('{');
  if (open == std::string::npos) {
    size_t close = rest.Find('}');
    if (close != std::string::npos) {
      Fail(q, rest.LineAt(close, q.Line), "a } with no { before it");
      return;
    }
    q.Type = Kind::Description;
    q.Text = Plain(rest);
    return;
  }
  size_t close = rest.Find('}', open + 1);
  // A "{" before the first "}" means that the outer brace was left open.
  size_t nested = rest.Find('{', open + 1);
  if (close == std::string::npos || (nested != std::string::npos && nested < close)) {
    Fail(q, rest.LineAt(open, q.Line), "the { of the answers is not closed by a }");
    return;
  }
  if (rest.Find('{', close + 1) != std::string::npos ||
      rest.Find('}', close + 1) != std::string::npos) {
    Fail(q, rest.LineAt(close, q.Line), "a question has one pair of braces for its answers");
    return;
  }
  std::string before = Plain(rest.Sub(0, open).Trimmed());
  std::string after = Plain(rest.Sub(close + 1).Trimmed());
  // "Water is {=wet} today" becomes "Water is _____ today". With nothing after the braces no gap
  // is written.
  q.Text = after.empty() ? before : before + " _____ " + after;
  ReadAnswers(rest.Sub(open + 1, close), rest.LineAt(open, q.Line), q);
}

bool IsComment(const std::string& line) {
  size_t b = line.find_first_not_of(" \t");
  return b != std::string::npos && line.compare(b, 2, "//") == 0;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

std::vector<Question> Parse(std::string_view text) {
  std::vector<std::pair<int, std::string>> lines;
  size_t at = 0;
  // Runs once more when the text ends in a line break, giving a last empty line. Text without one
  // leaves through the break below.
  for (int number = 1; at <= text.size(); ++number) {
    size_t end = text.find('\n', at);
    std::string line(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark would otherwise hide a title or comment at the start of the file.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    lines.emplace_back(number, line);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  std::vector<Question> questions;
  std::vector<std::string> comments;
  std::vector<std::pair<int, std::string>> block;
  auto finish = [&] {
    // Returns before touching the comments, so those set apart by blank lines stay for the next
    // question.
    if (block.empty()) return;
    Question q;
    q.Line = block.front().first;
    q.Comments = comments;
    comments.clear();
    ReadQuestion(Mark(block), q);
    questions.push_back(std::move(q));
    block.clear();
  };
  for (const auto& [number, line] : lines) {
    if (IsBlank(line)) {
      finish();
    } else if (IsComment(line)) {
      std::string comment = line.substr(line.find("//") + 2);
      comment.erase(0, comment.find_first_not_of(' ') == std::string::npos
                           ? comment.size()
                           : comment.find_first_not_of(' '));
      comments.push_back(comment);
    } else if (block.empty() && line.rfind("$CATEGORY:", 0) == 0) {
      continue;
    } else {
      block.emplace_back(number, line);
    }
  }
  // The last question may end with the file and not with a blank line.
  finish();
  return questions;
}

}  // namespace tess::lessons::gift
