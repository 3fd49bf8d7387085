/*
 * Turns parsed GIFT questions into lesson source text one by one, so that a question that cannot
 * be written does not stop the next. ImportGift makes a Converter per question, turns away
 * misplaced kinds, media and surplus test questions, and hands the rest to TestQuestion or
 * TypedQuestion, which return finished lines. On the way the Converter gathers notes (written with
 * a change) or a refusal (dropped). Report must come last for a question: it passes these to the
 * Reporter and decides whether the text joins the body. The header is put in front at the end,
 * once something has converted.
 */
#include "lessons/gift_import.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "lessons/gift.h"
#include "lessons/script_check.h"
#include "platform/cp437.h"
#include "script/content_format.h"

namespace tess::lessons {
namespace {

using gift::Kind;
using gift::Question;

// The messages in CheckChoices and TypedQuestion spell these limits out ("six", "five", "30",
// "12"), so a number changed here needs its message changed too.
constexpr int kMaxAnswers = 6;       // an answer list shows six
constexpr size_t kAnswerWidth = 70;  // an answer line
constexpr size_t kTextWidth = 70;    // a text line of a test question
constexpr size_t kTypedWidth = 60;   // a question line of the typed question's window
constexpr int kTypedLines = 12;
// Holds the prefix "The answer: " as well: its 12 characters leave 26 for the answer, so an
// accepted answer of 27 to 30 plain letters is cut where it is shown and still accepted whole.
constexpr size_t kShownWidth = 38;
constexpr size_t kAcceptedWidth = 30;
constexpr int kAccepted = 5;

bool IsTest(ImportAs as) { return as != ImportAs::Page; }

const char* DirectiveFor(ImportAs as) {
  switch (as) {
    case ImportAs::PreTest:
      return "@pretest-question";
    case ImportAs::PostTest:
      return "@posttest-question";
    case ImportAs::SampleTest:
      return "@question";
    case ImportAs::Page:
      break;
  }
  return "@page";
}

const char* NameOf(ImportAs as) {
  switch (as) {
    case ImportAs::PreTest:
      return "pretest";
    case ImportAs::PostTest:
      return "posttest";
    case ImportAs::SampleTest:
      return "sample";
    case ImportAs::Page:
      break;
  }
  return "page";
}

// One question on its way to the source: what is written, and what had to
// change on the way.
class Converter {
 public:
  Converter(const Question& q, int number, const std::string& path, Reporter& r)
      : q_(q), number_(number), path_(path), r_(r) {}

  // Text the screen can show: every character with a code-page-437 form
  // (the others, and the line-end character, become "?"); line breaks are
  // kept only when asked for.
  std::string Screenable(const std::string& utf8, bool breaks = false) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
      size_t start = i;
      // DecodeUtf8 has to move i on, for malformed bytes too, since nothing else in the loop does.
      // The code page 437 value serves as a test of what can be shown; what is kept is the
      // original UTF-8.
      auto cp = DecodeUtf8(utf8, i);
      auto ch = cp ? UnicodeToCp437(*cp) : std::nullopt;
      if (!cp) {
        out += '?';
        Note("bytes that are not UTF-8: written as ?");
      } else if (*cp == U'\n' || *cp == U'\t') {
        // A tab becomes a space even when breaks are kept. Without breaks a line end does too, so
        // an answer stays on one line.
        out += *cp == U'\n' && breaks ? '\n' : ' ';
      } else if (!ch || *ch == kLineEnd || *ch < 0x20) {
        out += '?';
        Note("the character \"" + utf8.substr(start, i - start) +
             "\" has no form on the screen: written as ?");
      } else {
        out += utf8.substr(start, i - start);
      }
    }
    return out;
  }

  // Cuts text to width characters (not bytes), saying so.
  std::string Cut(const std::string& text, size_t width, const std::string& what) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls on the
      // first byte of the character that is too many, so none is split: at width 3 "añob" becomes
      // "año", which is four bytes.
      if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
      if (++chars > width) {
        Note(what + " is longer than " + std::to_string(width) + " characters: cut");
        return text.substr(0, i);
      }
    }
    return text;
  }

  void Note(const std::string& message) {
    for (const auto& n : notes_) {
      if (n == message) return;
    }
    notes_.push_back(message);
  }
  // The first reason is the one given.
  void Refuse(const std::string& message) {
    if (refusal_.empty()) refusal_ = message;
  }
  bool Refused() const { return !refusal_.empty(); }

  // Reports what happened to the question; true when it is written.
  bool Report() {
    std::string name =
        "question " + std::to_string(number_) + (q_.Title.empty() ? "" : " (\"" + q_.Title + "\")");
    if (!q_.Error.empty()) {
      r_.Error(path_, q_.ErrorLine, name + " cannot be read: " + q_.Error);
      return false;
    }
    if (Refused()) {
      // Notes of a refused question are not reported, since they speak of text that is not
      // written.
      r_.Warning(path_, q_.Line, name + " is not converted: " + refusal_);
      return false;
    }
    for (const auto& note : notes_) r_.Warning(path_, q_.Line, name + ": " + note);
    return true;
  }

 private:
  const Question& q_;
  int number_;
  const std::string& path_;
  Reporter& r_;
  std::vector<std::string> notes_;
  std::string refusal_;
};

// Words into lines of at most width characters; "\n" breaks a line.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  // Runs of spaces shrink to one and indents vanish, since words are read with >>. Empty lines
  // inside the text stay, those at its end go, and blank text gives an empty list.
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    std::istringstream words(paragraph);
    std::string line;
    for (std::string word; words >> word;) {
      auto length = [](const std::string& s) {
        size_t n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
      };
      // The 1 is the joining space: at width 10 "alpha beta" fits exactly (5 + 1 + 4) and "gamma"
      // starts a new line. A word longer than the width is not broken; it gets a line to itself.
      if (!line.empty() && length(line) + 1 + length(word) > width) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// A line of text as a script line that prints it as it stands in the normal
// colours: escapes doubled, and a line that would be read as a command, a
// raw line or a directive (or as the end of the section) kept as text. The
// first line sets the normal colours.
std::string TextLine(std::string line, bool first) {
  size_t end = line.rfind('#');
  // A space between the two characters keeps them from being read as the end of the section: "see
  // #X9" is written "see # X9".
  if (end != std::string::npos && end + 1 < line.size() && line[end + 1] == 'X') {
    line.insert(end + 1, " ");
  }
  std::string out;
  for (char c : line) out += c == '~' ? std::string("~~") : std::string(1, c);
  // With ~N in front the line no longer begins with the mark, so "@home" is written "~N@home" and
  // stays text.
  bool risky = !out.empty() && (out[0] == '#' || out[0] == '{' || out[0] == '@');
  return (first || risky ? "~N" : "") + out;
}

// A line read as it stands (an answer, a typed question's line): only a
// leading "@" needs doubling.
std::string PlainLine(const std::string& line) {
  return !line.empty() && line[0] == '@' ? "@" + line : line;
}

// Bank text may span several lines. It is flattened, since a second line would fall outside the
// comment and be read as lesson source.
std::string Comment(const std::string& text) {
  std::string flat = text;
  for (char& c : flat) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return "@-- " + flat + "\n";
}

bool HasMedia(const std::string& text) {
  for (const char* mark : {"<img", "<IMG", "@@PLUGINFILE@@", "![", "<audio", "<video", "<object"}) {
    if (text.find(mark) != std::string::npos) return true;
  }
  return false;
}

// The comments every converted question starts with: where it came from,
// its title, the bank's comments, and the feedback the lessons cannot show.
std::string Comments(const Question& q, const std::string& path) {
  std::string out = Comment("from " + path + " line " + std::to_string(q.Line) +
                            (q.Title.empty() ? "" : ": " + q.Title));
  for (const auto& c : q.Comments) out += Comment(c);
  if (q.Type == Kind::TrueFalse) {
    const char* when[] = {"feedback for a wrong answer: ", "feedback for the right answer: "};
    for (size_t k = 0; k < q.Answers.size() && k < 2; ++k) {
      if (!q.Answers[k].Feedback.empty()) out += Comment(when[k] + q.Answers[k].Feedback);
    }
  } else {
    for (size_t k = 0; k < q.Answers.size(); ++k) {
      if (!q.Answers[k].Feedback.empty()) {
        out += Comment("feedback for \"" + q.Answers[k].Text + "\": " + q.Answers[k].Feedback);
      }
    }
  }
  if (!q.GeneralFeedback.empty()) out += Comment("general feedback: " + q.GeneralFeedback);
  return out;
}

// What a test question can say: one right answer of at most six, no weights.
void CheckChoices(const Question& q, Converter& c) {
  if (q.Type == Kind::TrueFalse) return;
  int right = 0;
  for (const auto& a : q.Answers) {
    right += a.Right || a.Weight == "100";
    if (!a.Weight.empty() && a.Weight != "100" && a.Weight != "0") {
      c.Refuse("answer weights (%" + a.Weight +
               "%) cannot be expressed: an answer is right or wrong");
    }
  }
  // These may follow a weight refusal, which then stays the one reported: two answers of 50% leave
  // right at 0, yet the weight is named.
  if (right > 1) c.Refuse("several right answers cannot be expressed: a test question has one");
  if (right == 0) c.Refuse("no answer is right");
  if (q.Answers.size() > static_cast<size_t>(kMaxAnswers)) {
    c.Refuse(std::to_string(q.Answers.size()) +
             " answers: the answer list shows six, so the others could never be chosen");
  }
}

// Writes one test question: directive, comments, heading, text, then the #QE line with its
// answers. slot is the place among the converted questions, so a refused one leaves no gap in the
// numbering. The result is empty when the question is refused.
std::string TestQuestion(const Question& q, int slot, ImportAs as, Converter& c,
                         const std::string& path) {
  CheckChoices(q, c);
  if (c.Refused()) return {};
  std::vector<std::string> answers;
  int right = 0;
  if (q.Type == Kind::TrueFalse) {
    answers = {"True", "False"};
    right = q.TrueIsRight ? 1 : 2;
  } else {
    for (size_t k = 0; k < q.Answers.size(); ++k) {
      const auto& a = q.Answers[k];
      answers.push_back(c.Cut(c.Screenable(a.Text), kAnswerWidth, "the answer \"" + a.Text + "\""));
      // Answers count from 1. CheckChoices has made sure that exactly one of them matches here.
      if (a.Right || a.Weight == "100") right = static_cast<int>(k + 1);
    }
  }
  std::string out = std::string(DirectiveFor(as)) + "\n" + Comments(q, path);
  out += "#EW\n#C3,R5\n~C~IQuestion " + std::to_string(slot) + "\n#C5,R8\n";
  std::vector<std::string> lines = Wrap(c.Screenable(q.Text, true), kTextWidth);
  if (lines.size() > 6)
    c.Note("the question takes " + std::to_string(lines.size()) +
           " lines: the answers may cover its end");
  for (size_t k = 0; k < lines.size(); ++k) out += TextLine(lines[k], k == 0) + "\n";
  // Number of answers, right answer, slot: a true/false question in slot 3 whose answer is True
  // gives "#QE,2,1,3". As many answer lines must follow as the first number says.
  out += "#QE," + std::to_string(answers.size()) + "," + std::to_string(right) + "," +
         std::to_string(slot) + "\n";
  for (const auto& a : answers) out += PlainLine(a) + "\n";
  return out;
}

// The number of a numerical answer, if it is one exact value.
std::optional<std::string> ExactNumber(const gift::Answer& a) {
  std::string text = a.Text;
  if (text.find("..") != std::string::npos) return std::nullopt;
  size_t colon = text.find(':');
  if (colon != std::string::npos) {
    std::string tolerance = text.substr(colon + 1);
    // A tolerance made up of zeros, dots and spaces is none at all: "3:0.00" gives "3", while
    // "3:0.5" gives no exact number.
    if (tolerance.find_first_not_of("0. ") != std::string::npos) return std::nullopt;
    text = text.substr(0, colon);
  }
  return text;
}

// The usual forms of an accepted number: 0.75 and .75, 3/4 and its decimal.
void AddUsualForms(std::vector<std::string>& accepted) {
  // New forms are gathered apart, because adding to accepted while looping over it would
  // invalidate the loop's iterators.
  std::vector<std::string> more;
  auto listed = [&](const std::string& s) {
    for (const auto& a : accepted) {
      if (a == s) return true;
    }
    for (const auto& a : more) {
      if (a == s) return true;
    }
    return false;
  };
  for (const auto& a : accepted) {
    if (auto decimal = ExactDecimal(a); decimal && !listed(*decimal)) more.push_back(*decimal);
  }
  for (const auto& m : more) accepted.push_back(m);
  // 0.75 is often typed .75, and .75 as 0.75: a decimal below one is
  // accepted in both forms.
  for (size_t k = 0, n = accepted.size(); k < n; ++k) {
    // A copy, since push_back may move the elements. n was fixed before the loop, so forms added
    // here are not visited again.
    std::string s = accepted[k];
    bool negative = !s.empty() && s[0] == '-';
    std::string digits = s.substr(negative ? 1 : 0);
    // 0.75 gives .75 and -.5 gives -0.5, with the sign set aside first. A lone "0." would leave
    // ".", which the length test below drops.
    std::string other = digits.rfind("0.", 0) == 0  ? digits.substr(1)
                        : digits.rfind(".", 0) == 0 ? "0" + digits
                                                    : "";
    if (other.size() < 2) continue;
    other = (negative ? "-" : "") + other;
    if (!listed(other)) accepted.push_back(other);
  }
}

// Unlike a test question this one takes several right answers, but every one must count in full: a
// weight other than 100, 0 included, refuses the whole question. An answer that cannot be written
// is left out with a note, and the question goes on as long as one remains.
std::string TypedQuestion(const Question& q, Converter& c, const std::string& path) {
  std::vector<std::string> accepted;
  for (const auto& a : q.Answers) {
    if (!a.Weight.empty() && a.Weight != "100") {
      c.Refuse("answer weights (%" + a.Weight +
               "%) cannot be expressed: an answer is right or wrong");
      return {};
    }
    std::string value = a.Text;
    if (q.Type == Kind::Numerical) {
      auto exact = ExactNumber(a);
      if (!exact) {
        c.Refuse("a numerical answer with a tolerance or a range (" + a.Text +
                 ") cannot be expressed: a typed answer is right only as written");
        return {};
      }
      value = *exact;
    }
    value = c.Screenable(value);
    // "1,000" would be read as the two answers 1 and 000.
    if (value.find(',') != std::string::npos) {
      c.Note("the answer \"" + value +
             "\" holds a comma, which separates accepted answers: left out");
    } else if (value.size() > kAcceptedWidth) {
      c.Note("the answer \"" + value + "\" is longer than 30 characters: left out");
    } else {
      accepted.push_back(value);
    }
  }
  if (accepted.empty()) {
    c.Refuse("no answer can be accepted as it is written");
    return {};
  }
  std::string shown = c.Cut("The answer: " + accepted.front(), kShownWidth, "the shown answer");
  AddUsualForms(accepted);
  // The added forms stand at the end of the list, so they are the first to go and the bank's own
  // answers keep their places.
  if (accepted.size() > static_cast<size_t>(kAccepted)) {
    c.Note("only five accepted answers count: " + accepted[kAccepted] + " and after are left out");
    accepted.resize(kAccepted);
  }
  std::vector<std::string> lines = Wrap(c.Screenable(q.Text, true), kTypedWidth);
  // The #QQ line states how many text lines follow; a question without text still gets one, empty.
  if (lines.empty()) lines.push_back("");
  if (lines.size() > static_cast<size_t>(kTypedLines)) {
    c.Note("the question takes " + std::to_string(lines.size()) + " lines; the window holds 12");
    lines.resize(kTypedLines);
  }
  std::string out = Comments(q, path) + "#QQ,B," + std::to_string(lines.size()) + "\n";
  for (const auto& l : lines) out += PlainLine(l) + "\n";
  // These two lines are told from the text by their position after the counted lines: first the
  // shown answer, then the accepted ones.
  out += PlainLine(shown) + "\n";
  std::string list;
  for (const auto& a : accepted) list += (list.empty() ? "" : ",") + a;
  return out + PlainLine(list) + "\n";
}

// Why a question of this kind does not go where it was asked to.
std::string Misplaced(Kind kind, ImportAs as) {
  switch (kind) {
    case Kind::Matching:
      return "matching questions cannot be expressed (a matching exercise needs its own layout)";
    case Kind::Essay:
      return "essay questions cannot be expressed: the tutor cannot mark free text";
    case Kind::Description:
      return "it has no answers (a description, not a question)";
    case Kind::MultipleChoice:
    case Kind::TrueFalse:
      return IsTest(as) ? ""
                        : "a choice question belongs in a test (--as pretest, posttest or sample)";
    case Kind::ShortAnswer:
    case Kind::Numerical:
      return IsTest(as) ? "a typed-answer question belongs on a page (--as page)" : "";
  }
  return "";
}

}  // namespace

std::optional<ImportAs> ImportAsNamed(std::string_view name) {
  for (ImportAs as :
       {ImportAs::PreTest, ImportAs::PostTest, ImportAs::SampleTest, ImportAs::Page}) {
    if (name == NameOf(as)) return as;
  }
  return std::nullopt;
}

ImportResult ImportGift(std::string_view text, const std::string& path, ImportAs as, Reporter& r) {
  ImportResult result;
  std::string body;
  int number = 0;
  for (const Question& q : gift::Parse(text)) {
    Converter c(q, ++number, path, r);
    std::string out;
    if (q.Error.empty()) {
      std::string misplaced = Misplaced(q.Type, as);
      if (!misplaced.empty()) {
        c.Refuse(misplaced);
      } else if (HasMedia(q.Text)) {
        c.Refuse("it shows a picture or a sound, which the screen cannot show");
      } else if (IsTest(as) && result.Converted == kMaxTestQuestions) {
        c.Refuse("a test holds ten questions; this is one more");
      } else {
        if (q.Format == "html" && q.Text.find('<') != std::string::npos) {
          c.Note("its HTML is written as it stands");
        }
        out = IsTest(as) ? TestQuestion(q, result.Converted + 1, as, c, path)
                         : TypedQuestion(q, c, path);
      }
    }
    // Report stands first in the condition so that it runs for each question, also when out is
    // empty.
    if (c.Report() && !out.empty()) {
      body += out;
      ++result.Converted;
    }
  }
  if (result.Converted == 0) return result;
  std::string head =
      "@-- Imported from " + path + " by tessarin-lessons import-gift --as " + NameOf(as) + ".\n";
  if (as == ImportAs::Page) {
    head +=
        "@page Practice\n#EF\n#T* * *  PRACTICE  * * *\n#C3,R5\n"
        "~NAnswer each question in its window.\n";
    body += "#W\n";
  }
  result.Source = head + body;
  return result;
}

int RunImportGift(const std::filesystem::path& file, ImportAs as, std::ostream& out,
                  std::ostream& err) {
  Reporter r;
  std::error_code ec;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // On POSIX systems a folder can be opened like a file and fails when read, hence the test for a
  // regular file.
  bool readable = in && std::filesystem::is_regular_file(file, ec);
  if (readable) text << in.rdbuf();
  // An empty file passes: copying nothing sets the fail bit of text, not the bad bit of in. It
  // ends below with "no question converts".
  if (!readable || in.bad()) {
    r.Error(file.string(), kWholeFile, "cannot be read");
    r.Print(err);
    return 2;
  }
  ImportResult result = ImportGift(text.str(), file.string(), as, r);
  r.Print(err);
  if (result.Converted == 0) {
    err << file.string() << ": error: no question converts\n";
    return 2;
  }
  out << result.Source;
  err << result.Converted << (result.Converted == 1 ? " question" : " questions") << " converted, "
      << r.All().size() << (r.All().size() == 1 ? " report" : " reports") << "\n";
  // A note is enough for status 1, even when every question was written.
  return r.All().empty() ? 0 : 1;
}

}  // namespace tess::lessons
