/*
 * Walks a script unit line by line, following the lines each command would take, and reports what
 * would fail, be cut or never be played. Checker::Run takes the lines before the first section and
 * then the sections in turn; Interpret looks at one line and returns the index of the next, and a
 * command that reads lines after its own moves that index past them by way of Take. While a
 * section is walked, walk_ gathers the lines at which it ends, and Finish judges the section from
 * them afterwards. The functions at the end offer the text rules and tables to callers outside.
 */
#include "lessons/script_check.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "lessons/source_file.h"
#include "quiz/typed_question.h"
#include "script/content_format.h"
#include "script/interpreter.h"

namespace tess::lessons {
namespace {

// The largest size_t, which no line index reaches. Take returns it when the script has run out,
// and FirstTest holds it until a test question is met.
constexpr size_t kNone = static_cast<size_t>(-1);

const std::vector<EscapeInfo> kEscapes = {
    {'K', "key click on: every printed character clicks (about 31 ms each)"},
    {'k', "key click off"},
    {'S', "slow typing on: a 100 ms pause after every printed character"},
    {'s', "slow typing off"},
    {'~', "prints one ~"},
    {'U', "nothing"},
    {'Z', "foreground black (0)"},
    {'B', "foreground blue (1)"},
    {'G', "foreground green (2)"},
    {'C', "foreground cyan (3)"},
    {'R', "foreground red (4)"},
    {'M', "foreground magenta (5)"},
    {'Y', "foreground brown (6); ~Y~I is yellow"},
    {'W', "foreground light grey (7); ~W~I is white"},
    {'z', "background black (0)"},
    {'b', "background blue (1)"},
    {'g', "background green (2)"},
    {'c', "background cyan (3)"},
    {'r', "background red (4)"},
    {'m', "background magenta (5)"},
    {'y', "background brown (6)"},
    {'w', "background light grey (7)"},
    {'I', "the foreground becomes bright (adds 8)"},
    {'F', "the foreground blinks (adds 16)"},
    {'N', "the normal colours, yellow on black"},
    {'H', "the highlight colours, white on black"},
};

bool IsEscape(char e) {
  return std::any_of(kEscapes.begin(), kEscapes.end(),
                     [e](const EscapeInfo& x) { return x.Letter == e; });
}

// Script text is stored as CP437, so it is turned back into its source form before it is quoted in
// a message.
std::string Show(std::string_view cp437) { return TextToSource(cp437); }
std::string Num(long v) { return std::to_string(v); }

// These are the first characters Interpret does not treat as plain text, so the two must agree.
// The byte is compared unsigned because char may be signed, and a byte above 127 would then be
// negative.
bool StartsAsCommandOrMark(std::string_view text) {
  return !text.empty() &&
         (text[0] == '#' || text[0] == '{' || static_cast<uint8_t>(text[0]) == kPageMark);
}

// Keeps references to the unit, the syntax and the reporter, so all three must outlive it. Nothing
// but walk_ changes during a run.
class Checker {
 public:
  Checker(const ScriptUnit& unit, const CommandSyntax& syntax, Reporter& reporter)
      : u_(unit), syntax_(syntax), r_(reporter) {}

  void Run();

 private:
  // What the walk of one section leaves for Finish. The numbers are indexes into u_.Lines, not
  // source line numbers; LineOf turns them into those for a message.
  struct Walk {
    const ScriptRegion* Region = nullptr;
    // One line can stand here twice: a plain #X line is noted by NoteRead and again when Dispatch
    // sees key X. Use the smallest or largest entry, never the size.
    std::vector<size_t> Ends;      // lines after which the section has ended
    std::vector<size_t> TestEnds;  // of those, the ends after a test question (#QE)
    size_t FirstTest = kNone;      // the first #QE line
    bool SawFinish = false;
  };

  // The lines a command reads after its own line.
  struct Following {
    size_t Command = 0;
    std::string Name;  // "#BN"
    // Index of the next line to take. When the command is done, this is also where the walk goes
    // on.
    size_t Next = 0;
    bool Quiet = false;  // no message about directives among the lines
    // Set by the first message from Take, so a command that runs over its lines is reported once
    // and not once a line.
    bool Warned = false;
  };

  const std::string& Text(size_t i) const { return u_.Lines[i].Text; }
  // An index past the end, such as the End of the last section, gives the last line's number, and
  // an empty unit gives 1, so a message always has a line to name.
  int LineOf(size_t i) const {
    return i < u_.Lines.size() ? u_.Lines[i].SourceLine
                               : (u_.Lines.empty() ? 1 : u_.Lines.back().SourceLine);
  }
  void Warn(size_t i, const std::string& message) { r_.Warning(u_.Path, LineOf(i), message); }
  void Fail(size_t i, const std::string& message) { r_.Error(u_.Path, LineOf(i), message); }

  // An anchor's Index is that of the script line after its directive, not of the directive itself.
  // Where several share an index, the first in the list is returned.
  const ScriptAnchor* AnchorAt(size_t index) const {
    for (const auto& a : u_.Anchors) {
      if (a.Index == index) return &a;
    }
    return nullptr;
  }
  bool LabelIn(size_t from, size_t to) const {  // a label at an index in (from, to]
    return std::any_of(u_.Anchors.begin(), u_.Anchors.end(), [&](const ScriptAnchor& a) {
      return a.Label && a.Index > from && a.Index <= to;
    });
  }

  void WalkRegion(const ScriptRegion& region);
  void Finish(const ScriptRegion& region, const Walk& walk);
  std::string WhatFollows(const ScriptRegion& region) const;

  void NoteRead(size_t i);
  void EndAt(size_t i, bool test);
  size_t Take(Following& f);
  size_t Interpret(size_t i);
  size_t Command(size_t i);
  size_t Dispatch(size_t i, const CommandMatch& m, bool loose);
  std::optional<CommandMatch> LooseMatch(const SyntaxForm& form, std::string_view arguments) const;

  void CheckFields(size_t i, const CommandMatch& m);
  void CheckEscapes(size_t i, std::string_view text);
  void CheckLiteralTilde(size_t i, std::string_view text, const std::string& what);
  void CheckCut(size_t i, std::string_view text, size_t limit, const std::string& what);
  void CheckAnswerForms(size_t i, std::string_view line);

  size_t Picture(size_t i, const CommandMatch& m, const std::string& name, int limit, int width);

 public:
  // The commands that read lines after their own (see Readers).
  size_t RobotPicture(size_t i, const CommandMatch& m, const std::string& name) {
    return Picture(i, m, name, 14, 38);
  }
  size_t ReminderPicture(size_t i, const CommandMatch& m, const std::string& name) {
    return Picture(i, m, name, 9, 36);
  }
  size_t HandPicture(size_t i, const CommandMatch& m, const std::string& name) {
    return Picture(i, m, name, 13, 48);
  }
  size_t Banner(size_t i, const CommandMatch& m, const std::string& name);
  size_t Box(size_t i, const CommandMatch& m, const std::string& name);
  size_t TypedQuestion(size_t i, const CommandMatch& m, const std::string& name);
  size_t ChoiceQuestion(size_t i, const CommandMatch& m, const std::string& name);
  size_t BranchMenu(size_t i, const CommandMatch& m, const std::string& name);
  size_t Matching(size_t i, const CommandMatch& m, const std::string& name);

 private:
  void Effect(size_t i, const CommandMatch& m, const std::string& name);
  void Title(size_t i, const CommandMatch& m, const std::string& name);
  void Buttons(size_t i, const CommandMatch& m, const std::string& name);

  // The low byte of a number field, as the message in CheckFields describes: 300 gives 44 and -1
  // gives 255. A missing field or one that is no number gives 0, so callers that must tell these
  // from a real 0 ask m.Has or NumberValue first.
  int Value(const CommandMatch& m, const std::string& field) const {
    auto v = NumberValue(m.Get(field));
    return v ? static_cast<int>(static_cast<unsigned long>(*v) & 0xFF) : 0;
  }

  const ScriptUnit& u_;
  const CommandSyntax& syntax_;
  Reporter& r_;
  // Points to a local of Run or WalkRegion while that one interprets lines, and is set back to
  // null before the local goes out of scope.
  Walk* walk_ = nullptr;
};

// The lines before the first section are interpreted too, so mistakes in them are reported, but
// Finish is not called for them: they form no section that could lack an end. With no sections at
// all, this covers the whole unit.
void Checker::Run() {
  size_t firstBegin = u_.Regions.empty() ? u_.Lines.size() : u_.Regions.front().Begin;
  if (firstBegin > 0) {
    ScriptRegion leading;
    leading.Name = "the lines before the first section";
    leading.Begin = 0;
    leading.End = firstBegin;
    // An anchor among the leading lines means that a directive refers to them, and then the
    // message about lines that are never played is held back.
    bool labelled = std::any_of(u_.Anchors.begin(), u_.Anchors.end(),
                                [&](const ScriptAnchor& a) { return a.Index < firstBegin; });
    for (size_t i = 0; i < firstBegin && !labelled; ++i) {
      if (!Text(i).empty()) {
        Warn(i,
             "this line stands before the first section directive: it belongs to no section "
             "and is never played");
        // One message stands for the whole block, at its first line that is not empty.
        break;
      }
    }
    Walk walk;
    walk.Region = &leading;
    walk_ = &walk;
    // Interpret returns an index greater than i, which is what makes this loop end. It may step
    // beyond firstBegin when a command there takes lines of the first section; Take reports that.
    for (size_t i = 0; i < firstBegin;) i = Interpret(i);
    walk_ = nullptr;
  }
  for (const auto& region : u_.Regions) WalkRegion(region);
}

// A command near the end can take lines of the next section and carry i beyond region.End, which
// just ends the loop. The next section is still walked from its own Begin, so its lines are
// checked in their own right.
void Checker::WalkRegion(const ScriptRegion& region) {
  Walk walk;
  walk.Region = &region;
  walk_ = &walk;
  for (size_t i = region.Begin; i < region.End;) i = Interpret(i);
  walk_ = nullptr;
  Finish(region, walk);
}

// Returns the tail of a sentence that begins with "it runs". A section that starts exactly where
// this one stops is named; otherwise the source line is given.
std::string Checker::WhatFollows(const ScriptRegion& region) const {
  if (region.End >= u_.Lines.size()) return "to the end of the file (Runtime error 100)";
  for (const auto& other : u_.Regions) {
    if (other.Begin == region.End) {
      return "on into " + other.Name + " (line " + std::to_string(other.DirectiveLine) + ")";
    }
  }
  return "on into line " + std::to_string(LineOf(region.End));
}

// Needs a finished walk. A tutorial is judged by its last end, since it may have one for each
// page; other sections are judged by their first end, because what stands after it is not reached
// without a label.
void Checker::Finish(const ScriptRegion& region, const Walk& walk) {
  auto firstEnd = std::min_element(walk.Ends.begin(), walk.Ends.end());
  if (region.Tutorial) {
    if (walk.Ends.empty()) {
      r_.Warning(u_.Path, region.DirectiveLine,
                 "the tutorial has no end marker (#X): it runs " + WhatFollows(region));
    } else {
      size_t lastEnd = *std::max_element(walk.Ends.begin(), walk.Ends.end());
      for (const auto& a : u_.Anchors) {
        // A page that starts after the last end has nothing to stop it. With ends at 20 and 40 and
        // pages starting at 10, 25 and 45, only the page at 45 is reported.
        if (a.Page > 0 && a.Index > lastEnd && a.Index < region.End) {
          r_.Warning(u_.Path, a.SourceLine,
                     "page " + std::to_string(a.Page) +
                         " has no end marker (#X) after it: it runs " + WhatFollows(region));
        }
      }
    }
    if (!walk.SawFinish) {
      r_.Warning(u_.Path, region.DirectiveLine,
                 "the tutorial never marks itself finished (#F): the Post-Test is never offered");
    }
    // A tutorial skips the check for unplayed lines below, which rests on the first end being the
    // only one that counts.
    return;
  }
  if (region.Question) {
    // The end reached first must itself come from a marking question. With a #X at index 6 and a
    // test question whose answers end at 12, the first end is 6, which is not in TestEnds, so the
    // section is reported.
    bool endsWithTest =
        firstEnd != walk.Ends.end() &&
        std::find(walk.TestEnds.begin(), walk.TestEnds.end(), *firstEnd) != walk.TestEnds.end();
    if (firstEnd == walk.Ends.end()) {
      r_.Warning(
          u_.Path, region.DirectiveLine,
          region.Name + " has no test question (#QE) and no end: it runs " + WhatFollows(region));
      return;
    }
    if (!endsWithTest) {
      r_.Warning(
          u_.Path, region.DirectiveLine,
          region.Name + " does not end with a test question (#QE): " +
              (walk.FirstTest == kNone ? std::string("it marks no answer")
                                       : "it ends at line " + std::to_string(LineOf(*firstEnd)) +
                                             ", before its test question"));
    }
  } else if (firstEnd == walk.Ends.end()) {
    r_.Warning(u_.Path, region.DirectiveLine,
               region.Name + " has no end marker (#X): it runs " + WhatFollows(region));
    return;
  }
  // Looks for the first line with content after the end. Empty lines, hint lines and a generated
  // #X are passed over, as they are no lost work of the author.
  for (size_t j = *firstEnd + 1; j < region.End; ++j) {
    const StoredLine& line = u_.Lines[j];
    if (line.Text.empty() || line.Hint || (line.Generated && line.Text == "#X")) continue;
    // A label between the end and this line gives a way to reach it, so nothing is said. Either
    // way the search stops here, so a section gets at most one such message.
    if (!LabelIn(*firstEnd, j)) {
      Warn(j, "this line is never played: " + region.Name + " ends at line " +
                  std::to_string(LineOf(*firstEnd)));
    }
    break;
  }
}

// Called for lines that are interpreted and for lines a command takes as its own. So a #X inside
// an answer or a box line also counts as an end, although no command is carried out there.
void Checker::NoteRead(size_t i) {
  if (walk_ && ReaderEndsSection(Text(i))) EndAt(i, false);
}

// Index i is the last line read before the section ends. With test set, the end goes into both
// lists, and Finish relies on TestEnds being a part of Ends.
void Checker::EndAt(size_t i, bool test) {
  if (!walk_) return;
  walk_->Ends.push_back(i);
  if (test) walk_->TestEnds.push_back(i);
}

// Hands out the next line for a command and moves f on. It does not stop at the end of the
// section, because the command would read on regardless; crossing a directive just gives a
// message. At the end of the unit it returns kNone and leaves f.Next there, so a caller that
// returns f.Next ends the walk.
size_t Checker::Take(Following& f) {
  if (f.Next >= u_.Lines.size()) {
    if (!f.Warned) {
      Warn(f.Command, f.Name + " reads lines past the end of the file (Runtime error 100)");
      f.Warned = true;
    }
    return kNone;
  }
  // Quiet silences only this message. Running past the end of the file is reported for a quiet
  // command as well.
  if (!f.Quiet && !f.Warned) {
    if (const ScriptAnchor* a = AnchorAt(f.Next)) {
      Warn(f.Command, f.Name + " reads the line after " + a->What + " (line " +
                          std::to_string(a->SourceLine) + ") as one of its own lines");
      f.Warned = true;
    }
  }
  NoteRead(f.Next);
  return f.Next++;
}

// Returns the index at which the walk goes on: i + 1 for text, notes and marks, and more for a
// command that takes lines. Picture calls it too, for lines inside a picture that may be commands.
size_t Checker::Interpret(size_t i) {
  NoteRead(i);
  const std::string& text = Text(i);
  if (text.empty()) return i + 1;
  auto first = static_cast<uint8_t>(text[0]);
  if (first == '#') return Command(i);
  if (first == '{') return i + 1;
  if (first == kPageMark) {
    // Page marks that come from the compiler are flagged Generated; one typed into the sources is
    // not, and it moves the page count without a directive.
    if (!u_.Lines[i].Generated) {
      Warn(i, "this line starts with the page mark " + Show(text.substr(0, 1)) +
                  ": the page count goes up here (start a page with @page)");
    }
    return i + 1;
  }
  CheckEscapes(i, text);
  return i + 1;
}

// Tries a strict match first. Failing that, the line is reported, and a loose match is used so
// that the lines belonging to a misspelt command are not checked as script lines of their own,
// which would bury the real mistake under follow-on messages.
size_t Checker::Command(size_t i) {
  const std::string& text = Text(i);
  if (text.size() < 2) return i + 1;  // a lone "#" does nothing
  char letter = text[1];
  std::string_view arguments = std::string_view(text).substr(2);
  if (!syntax_.Command(letter)) {
    std::string message =
        "#" + Show(std::string(1, letter)) + " is not a command: the line does nothing";
    if (letter >= 'a' && letter <= 'z') message += " (command letters are capitals)";
    Warn(i, message);
    return i + 1;
  }
  if (auto m = syntax_.Match(letter, arguments)) return Dispatch(i, *m, false);
  auto candidates = syntax_.Candidates(letter, arguments);
  if (candidates.empty()) {
    std::string subs;
    for (const auto* f : syntax_.FormsOf(letter)) {
      // Several forms can share one key, so a second letter already collected is not added again.
      if (f->Key.size() > 1 && subs.find(f->Key[1]) == std::string::npos) subs += f->Key[1];
    }
    std::string list;
    // Joins the choices as a sentence: with letter A and second letters C, L and R the list reads
    // "#AC, #AL or #AR".
    for (size_t k = 0; k < subs.size(); ++k) {
      list += (k == 0                 ? ""
               : k + 1 == subs.size() ? " or "
                                      : ", ") +
              std::string("#") + letter + subs[k];
    }
    Warn(i, Show(text) + " is not a form of #" + std::string(1, letter) + " (" + list +
                "): the line does nothing");
    return i + 1;
  }
  std::string forms;
  for (size_t k = 0; k < candidates.size(); ++k) {
    forms += (k == 0 ? "" : " or ") + std::string("#") + candidates[k]->Form;
  }
  // A blank beside a comma is a likely reason for the mismatch, so the message then says what to
  // remove.
  bool blank = arguments.find(", ") != std::string_view::npos ||
               arguments.find(" ,") != std::string_view::npos;
  Warn(i, Show(text) + " does not match " + forms +
              (blank ? " (a blank inside the field list: remove the blank after the comma)" : ""));
  // The first candidate that fits loosely wins. The flag makes Dispatch leave out CheckFields,
  // since the fields are guesses and the line has been reported already. If none fits, the lines
  // that follow are interpreted as ordinary script.
  for (const auto* form : candidates) {
    if (auto m = LooseMatch(*form, arguments)) return Dispatch(i, *m, true);
  }
  return i + 1;
}

// A best guess at the fields of a line that matches no form, so that the lines
// the command reads are still taken as its own: the form's leading letters
// must be there, then the fields in order, one a comma-separated field.
std::optional<CommandMatch> Checker::LooseMatch(const SyntaxForm& form,
                                                std::string_view arguments) const {
  // Optional groups are opened up in place, so their fields count as if they were required and are
  // filled for as long as there is text left.
  std::vector<const FormPart*> flat;
  auto flatten = [&](const auto& self, const std::vector<FormPart>& parts) -> void {
    for (const auto& p : parts) {
      if (p.Type == FormPart::Kind::Optional)
        self(self, p.Parts);
      else
        flat.push_back(&p);
    }
  };
  flatten(flatten, form.Parts);
  size_t k = 0;
  if (!flat.empty() && flat[0]->Type == FormPart::Kind::Literal) {
    if (arguments.substr(0, flat[0]->Text.size()) != flat[0]->Text) return std::nullopt;
    arguments.remove_prefix(flat[0]->Text.size());
    k = 1;
  }
  CommandMatch m;
  m.Form = &form;
  // Later literals are passed over without using up any text. With the parts "N,", x1, "," and y1,
  // the arguments "N,5, 7" lose the "N,", then give x1 "5" and y1 " 7". Fields for which no text
  // is left stay out of the match.
  for (; k < flat.size() && !arguments.empty(); ++k) {
    if (flat[k]->Type != FormPart::Kind::Field) continue;
    size_t comma = arguments.find(',');
    m.Fields[flat[k]->Text] = std::string(arguments.substr(0, comma));
    arguments = comma == std::string_view::npos ? std::string_view() : arguments.substr(comma + 1);
  }
  return m;
}

// Looks at the text of each field first, then at positions and colours. The second half uses
// Value, so it judges the low byte: an x of 266 is reported as kept as 10, and 10 is then within
// the screen.
void Checker::CheckFields(size_t i, const CommandMatch& m) {
  const std::string name = "#" + m.Form->Key;
  for (const auto& [field, text] : m.Fields) {
    const FieldInfo* info = FindField(field);
    // A field that takes the rest of the line is free text, in which blanks and commas are
    // allowed.
    if (info && info->Kind == FieldKind::Rest) continue;
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) {
      // A blank in front is reported first, even if there is one behind too. "before it" is left
      // for a field with no comma ahead of it, such as one that follows the command letters
      // directly.
      bool leading = text.front() == ' ';
      std::string where = !leading                                        ? "before the comma"
                          : Text(i).find("," + text) != std::string::npos ? "after the comma"
                                                                          : "before it";
      Warn(i, name + ": " + field + " \"" + Show(text) + "\" holds a blank: remove the blank " +
                  where + " (fields are separated by commas alone)");
      continue;
    }
    // A field that FindField does not know is checked as a number.
    if (info && info->Kind != FieldKind::Number) continue;
    auto v = NumberValue(text);
    if (!v) {
      Warn(i, text.empty() ? name + ": " + field + " is empty and counts as 0"
                           : name + ": " + field + " \"" + Show(text) +
                                 "\" is not a number and counts as 0");
      continue;
    }
    if (*v < 0 || *v > 255) {
      Warn(i, name + ": " + field + " " + Num(*v) + " is kept as its low byte, " +
                  Num(static_cast<long>(static_cast<unsigned long>(*v) & 0xFF)));
    }
  }
  // Only fields that hold a real number go on to the range checks. Value turns a bad one into 0,
  // which would bring a second message about a place off the screen.
  auto has = [&](const char* f) { return m.Has(f) && NumberValue(m.Get(f)); };
  const std::string& key = m.Form->Key;
  for (const char* f : {"x1", "x2", "col", "x", "leftcol", "rightcol"}) {
    if (has(f) && (Value(m, f) < 1 || Value(m, f) > 80)) {
      Warn(i, name + ": " + f + " " + Num(Value(m, f)) + " is off the screen (columns 1 to 80)");
    }
  }
  for (const char* f : {"y1", "y2", "row", "y"}) {
    // Dispatch checks this row against 2 to 20, which is narrower than the screen.
    if (key == "AC" && std::string_view(f) == "row") continue;  // a rule of its own
    if (has(f) && (Value(m, f) < 1 || Value(m, f) > 25)) {
      Warn(i, name + ": " + f + " " + Num(Value(m, f)) + " is off the screen (rows 1 to 25)");
    }
  }
  if (key != "HH" && has("x1") && has("x2") && Value(m, "x2") < Value(m, "x1")) {
    Warn(i, name + ": x2 " + Num(Value(m, "x2")) + " is left of x1 " + Num(Value(m, "x1")));
  }
  if (key != "HV" && has("y1") && has("y2") && Value(m, "y2") < Value(m, "y1")) {
    Warn(i, name + ": y2 " + Num(Value(m, "y2")) + " is above y1 " + Num(Value(m, "y1")));
  }
  // The colour shown is the remainder by 8, so a background of 12 shows as 4.
  if (has("bg") && Value(m, "bg") > 7) {
    Warn(i, name + ": background " + Num(Value(m, "bg")) + " is not 0 to 7 (it shows as " +
                Num(Value(m, "bg") % 8) + ")");
  }
}

// Escapes are read in pairs from the left, and the character after a ~ is used up with it. In
// "~~K" the first two print a ~ and the K is plain text, not the escape ~K. A ~ at the very end
// has no partner and gets no message.
void Checker::CheckEscapes(size_t i, std::string_view text) {
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '~' || k + 1 == text.size()) continue;
    char e = text[++k];
    if (!IsEscape(e)) {
      Warn(i, "~" + Show(std::string(1, e)) +
                  " is not an escape: it prints nothing and hides the " + Show(std::string(1, e)) +
                  " (write ~~ for a ~)");
    }
  }
}

void Checker::CheckLiteralTilde(size_t i, std::string_view text, const std::string& what) {
  if (text.find('~') != std::string_view::npos) {
    Warn(i, what + " take no escapes: the ~ is printed as it stands");
  }
}

// Counts the stored characters, with escapes included, unlike VisibleLength. A text of exactly
// limit characters is not reported.
void Checker::CheckCut(size_t i, std::string_view text, size_t limit, const std::string& what) {
  if (text.size() > limit) {
    Warn(i, what + " is " + Num(static_cast<long>(text.size())) +
                " characters long: only the first " + Num(static_cast<long>(limit)) + " are kept");
  }
}

// Removes blanks only, not tabs. A text of nothing but blanks gives an empty string.
std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The exact decimal form of a fraction "[-]a/b", if it has one: "0.75" for
// 3/4, "2" for 4/2; nullopt for 1/3 or for anything but a fraction.
std::optional<std::string> DecimalForm(std::string_view entry) {
  std::string s = Trim(entry);
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t slash = s.find('/');
  if (slash == std::string::npos) return std::nullopt;
  std::string top = s.substr(0, slash), bottom = s.substr(slash + 1);
  // Whole numbers of one to six digits only, which std::stol can always hold. This also refuses a
  // second slash, since "1/2/3" leaves "2/3" as the bottom, and blanks around the slash.
  auto digits = [](const std::string& d) {
    return !d.empty() && d.size() <= 6 &&
           std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(top) || !digits(bottom)) return std::nullopt;
  long a = std::stol(top), b = std::stol(bottom);
  // Has to come before the reduction: a bottom of 0 would make rest 0, and halving 0 never ends;
  // for 0/0 the division itself would be by zero.
  if (b == 0) return std::nullopt;
  // Exact as a decimal when the bottom, in lowest terms, has no factor but 2 and 5.
  long rest = b / std::gcd(a, b);
  while (rest % 2 == 0) rest /= 2;
  while (rest % 5 == 0) rest /= 5;
  // For 3/6 the reduced bottom is 2, which goes down to 1, so there is a decimal form; for 1/3 it
  // stays 3.
  if (rest != 1) return std::nullopt;
  int places = 0;
  long scale = 1;
  while ((a * scale) % b != 0) scale *= 10, ++places;
  // The value as a whole number of units in the last place: 3/4 needs two places and gives 300 / 4
  // = 75.
  long scaled = a * scale / b;
  std::string out = std::to_string(scaled / scale);
  if (places > 0) {
    std::string fraction = std::to_string(scaled % scale);
    // The zeros lost in the conversion are put back: 1/20 gives 5 with two places, so one zero is
    // added and the result is "0.05".
    out += "." + std::string(static_cast<size_t>(places) - fraction.size(), '0') + fraction;
  }
  // Zero loses its sign, so "-0/5" gives "0".
  return (negative && a != 0 ? "-" : "") + out;
}

// The commands that read script lines after their own, by form key; the
// reference's "Lines it reads" column of the command table must name exactly
// these (a test holds them together).
using Reader = size_t (Checker::*)(size_t, const CommandMatch&, const std::string&);
// Box and ChoiceQuestion each serve two keys and tell them apart by the name Dispatch passes in. A
// command that takes lines has to be listed here, or Dispatch returns i + 1 and its lines are
// interpreted as script.
const std::vector<std::pair<std::string, Reader>>& Readers() {
  static const std::vector<std::pair<std::string, Reader>> readers = {
      {"AH", &Checker::RobotPicture},
      {"AR", &Checker::ReminderPicture},
      {"AP", &Checker::HandPicture},
      {"AL", &Checker::Banner},
      {"BN", &Checker::Box},
      {"BO", &Checker::Box},
      {"QQ", &Checker::TypedQuestion},
      {"QE", &Checker::ChoiceQuestion},
      {"QT", &Checker::ChoiceQuestion},
      {"QM", &Checker::BranchMenu},
      {"QP", &Checker::Matching},
  };
  return readers;
}

// Commands in the Readers table return from inside the loop, so the checks below it are for
// commands that take no further lines; these end in i + 1.
size_t Checker::Dispatch(size_t i, const CommandMatch& m, bool loose) {
  if (!loose) CheckFields(i, m);
  const std::string& key = m.Form->Key;
  const std::string name = "#" + key;
  for (const auto& [k, reader] : Readers()) {
    if (k == key) return (this->*reader)(i, m, name);
  }
  if (key == "AC") {
    // Row 2 leaves row 1 for the caption, and a figure at row 20 covers rows 20 to 24.
    if (m.Has("row") && (Value(m, "row") < 2 || Value(m, "row") > 20)) {
      Warn(i, name + ": row " + Num(Value(m, "row")) +
                  " is not 2 to 20 (the caption goes on the row above, the figure takes 5 rows)");
    }
    // The figure takes columns col to col + 4: col 76 ends at 80 and fits, 77 ends at 81 and does
    // not.
    if (m.Has("col") && Value(m, "col") + 4 > 80) {
      Warn(i, name + ": the figure (5 columns from col " + Num(Value(m, "col")) +
                  ") runs off the screen");
    }
    if (m.Has("caption")) CheckEscapes(i, m.Get("caption"));
    return i + 1;
  }
  if (key == "D" && m.Has("seconds") && Value(m, "seconds") > 32) {
    Warn(i, name + ": " + Num(Value(m, "seconds")) +
                " seconds is more than 32 (the wait is counted in 16 bits and goes wrong)");
  }
  // Counts only within a tutorial section; Finish asks for it there alone.
  if (key == "F" && walk_ && walk_->Region && walk_->Region->Tutorial) walk_->SawFinish = true;
  if (key == "HP") {
    std::string kind = m.Get("kind"), dir = m.Get("dir");
    if (m.Has("kind") && (kind.empty() || (kind[0] != 'A' && kind[0] != 'T'))) {
      Warn(i, name + ": kind \"" + Show(kind) +
                  "\" is not A (arrow) or T (triangle): nothing is printed");
    }
    if (m.Has("dir") && (dir.empty() || std::string("UDLR").find(dir[0]) == std::string::npos)) {
      Warn(i, name + ": dir \"" + Show(dir) + "\" is not U, D, L or R: nothing is printed");
    }
  }
  if (key[0] == 'S') Effect(i, m, name);
  if (key == "T") Title(i, m, name);
  if (key == "U") {
    CheckCut(i, m.Get("path"), 40, name + ": the path");
    CheckCut(i, m.Get("parameters"), 40, name + ": the parameters");
  }
  if (key == "W") Buttons(i, m, name);
  if (key == "X") EndAt(i, false);
  return i + 1;
}

// Takes count lines, even when that is more than limit. With centre 1 they are all text; otherwise
// each goes through Interpret, so a command among them is carried out.
size_t Checker::Picture(size_t i, const CommandMatch& m, const std::string& name, int limit,
                        int width) {
  int centre = Value(m, "centre");
  int count = Value(m, "count");
  if (count > limit) {
    Warn(i, name + ": " + Num(count) + " lines; the picture has room for " + Num(limit));
  }
  Following f{i, name, i + 1};
  for (int k = 0; k < count; ++k) {
    size_t j = Take(f);
    if (j == kNone) break;
    const std::string& text = Text(j);
    if (centre == 1) {
      if (StartsAsCommandOrMark(text) && VisibleLength(text) < width) {
        Warn(j, "centred (centre 1), this line of " + name + " is printed as text, not acted on");
      }
      if (VisibleLength(text) > width) {
        Warn(j, "this centred line of " + name + " is longer than " + Num(width) +
                    " characters and is cut");
      }
      CheckEscapes(j, text);
      continue;
    }
    if (!StartsAsCommandOrMark(text) && VisibleLength(text) > width) {
      Warn(j,
           "this line of " + name + " is longer than the " + Num(width) + " columns of its frame");
    }
    // A command inside the picture takes its own lines, and these do not count towards count. With
    // count 3, where the second line is a box of two lines, the picture covers five lines: one
    // text line, the box command, its two lines and the third picture line.
    f.Next = Interpret(j);
  }
  return f.Next;
}

// Lines beyond the room for 7 are still taken, so the walk goes on after all count lines. None of
// them is carried out as a command.
size_t Checker::Banner(size_t i, const CommandMatch& m, const std::string& name) {
  int count = Value(m, "count");
  if (count > 7) Warn(i, name + ": " + Num(count) + " lines; the banner has room for 7");
  Following f{i, name, i + 1};
  for (int k = 0; k < count; ++k) {
    size_t j = Take(f);
    if (j == kNone) break;
    const std::string& text = Text(j);
    if (StartsAsCommandOrMark(text))
      Warn(j, "the lines of " + name + " are text only: this one is printed");
    if (VisibleLength(text) > 42) {
      Warn(j, "this line of " + name + " is longer than 42 characters and is cut");
    }
    CheckEscapes(j, text);
  }
  return f.Next;
}

size_t Checker::Box(size_t i, const CommandMatch& m, const std::string& name) {
  int x1 = Value(m, "x1"), y1 = Value(m, "y1"), x2 = Value(m, "x2"), y2 = Value(m, "y2");
  int centre = Value(m, "centre"), count = Value(m, "count"), shape = Value(m, "shape");
  if (name == "#BO" && shape != 0 && shape != 1) {
    Warn(i, name + ": shape " + Num(shape) + " is not 0 or 1: the window cannot open");
  }
  // The frame and its margin take up the rest: x1 10 and x2 50 leave 38 text columns. In the same
  // way y1 5 and y2 10 leave 4 rows.
  int width = x2 - x1 - 2;
  if (centre == 1 && width < 1) {
    Warn(i, name + ": the box is too narrow to centre in (x2 - x1 - 2 = " + Num(width) + ")");
  }
  int rows = y2 - y1 - 1;
  // With y2 at or above y1 there are no rows to compare with, and this message is left out.
  if (count > rows && rows >= 0) {
    Warn(i, name + ": " + Num(count) + " lines do not fit in the box's " + Num(rows) +
                (rows == 1 ? " row" : " rows"));
  }
  Following f{i, name, i + 1};
  for (int k = 0; k < count; ++k) {
    size_t j = Take(f);
    if (j == kNone) break;
    const std::string& text = Text(j);
    if (StartsAsCommandOrMark(text))
      Warn(j, "the lines of " + name + " are text only: this one is printed");
    // A box with no text columns at all is passed over here, so its lines do not each bring a
    // message.
    if (width >= 1 && VisibleLength(text) > width) {
      Warn(j, "this line of " + name + " is longer than the box's " + Num(width) + " text columns" +
                  (centre == 1 ? " and is cut" : ": it runs over the frame"));
    }
    CheckEscapes(j, text);
  }
  return f.Next;
}

// Reads the question lines, then one line with the shown answer, then one with the accepted
// answers. The order matters: one line too many or too few shifts both answer lines. If the script
// runs out, the checks stop at that point.
size_t Checker::TypedQuestion(size_t i, const CommandMatch& m, const std::string& name) {
  bool robot = m.Form->Form.find(",R,") != std::string::npos;
  int lines = Value(m, "lines");
  int read = lines;
  if (robot && lines > 3) {
    Warn(i, name + ",R: " + Num(lines) + " question lines; the robot layout has room for 3");
  }
  if (!robot && lines > 12) {
    Warn(i, name + ",B: " + Num(lines) +
                " question lines; only 12 are read, so line 13 becomes the "
                "shown answer");
    read = 12;
  }
  Following f{i, name, i + 1};
  for (int k = 0; k < read; ++k) {
    size_t j = Take(f);
    if (j == kNone) return f.Next;
    if (robot && VisibleLength(Text(j)) > 40) {
      Warn(j, "this question line is longer than 40 characters and is cut");
    }
    if (!robot) CheckCut(j, Text(j), 70, "this question line");
    CheckLiteralTilde(j, Text(j), "question lines");
  }
  size_t shown = Take(f);
  if (shown == kNone) return f.Next;
  CheckCut(shown, Text(shown), 38, "the shown answer");
  size_t accepted = Take(f);
  if (accepted == kNone) return f.Next;
  auto entries = SplitAcceptedAnswers(Text(accepted));
  // An empty line counts as one empty entry and is caught here too, while a comma at the end adds
  // no entry.
  if (std::any_of(entries.begin(), entries.end(), [](const std::string& e) { return e.empty(); })) {
    Warn(accepted, "this accepted-answers line has an empty entry: every answer counts as right");
  }
  if (entries.size() > 5) {
    Warn(accepted, "this accepted-answers line has " + Num(static_cast<long>(entries.size())) +
                       " entries: only the first five count");
  }
  for (const auto& e : entries)
    CheckCut(accepted, e, 30, "the accepted answer \"" + Show(e) + "\"");
  CheckAnswerForms(accepted, Text(accepted));
  return f.Next;
}

// Serves #QE and #QT. Both take count answer lines and then end the section; #QT also has a
// checking mode and may be followed by hint lines.
size_t Checker::ChoiceQuestion(size_t i, const CommandMatch& m, const std::string& name) {
  int count = Value(m, "count"), right = Value(m, "right"), slot = Value(m, "slot");
  if (count < 1) Warn(i, name + ": no answers (count 0)");
  if (count > 6) {
    Fail(i, name + ": " + Num(count) +
                " answers; the answer list has room for six, so the others can never be chosen");
  }
  // A #QE has no checking mode, and the 0 keeps it out of the tests on mode below.
  int mode = name == "#QT" ? NumberFieldValue(m.Get("extra")) : 0;
  if (name == "#QT") {
    if (mode < 1 || mode > 3) {
      Fail(i, name + ": extra " + Show(m.Get("extra")) +
                  " is not a checking mode (1, 2 or 3): no answer ends the question, only END "
                  "TEST does");
    }
  }
  // With no answers the message above has said enough, and right is not tested.
  if (count >= 1 && (right < 1 || right > count)) {
    Warn(i, name + ": the right answer " + Num(right) + " is not one of the " + Num(count) +
                " answers");
  }
  if (slot < 1 || slot > 10) {
    // In a question section the slot has to be the question's own number, because its test counts
    // and retries it by that slot. A slot out of range is reported for that alone.
    Warn(i, name + ": slot " + Num(slot) + " is not 1 to 10");
  } else if (walk_ && walk_->Region && walk_->Region->Question &&
             walk_->Region->QuestionNumber != slot) {
    Warn(i, name + ": " + walk_->Region->Name + " marks slot " + Num(slot) +
                "; its test counts and retries question " + Num(walk_->Region->QuestionNumber) +
                " by slot " + Num(walk_->Region->QuestionNumber));
  }
  Following f{i, name, i + 1};
  for (int k = 0; k < count; ++k) {
    size_t j = Take(f);
    if (j == kNone) break;
    CheckCut(j, Text(j), 70, "this answer line");
    CheckLiteralTilde(j, Text(j), "answer lines");
  }
  // The last line taken, after which the section ends. A command at index 10 with 4 answers gives
  // 14; with no answers it is the command's own line.
  size_t last = f.Next - 1;
  // A guided question in mode 2 or 3 marks its slot as a test question does.
  bool marks = name == "#QE" || mode == 2 || mode == 3;
  // Keeps the first marking question of the section, a #QT in mode 2 or 3 included.
  if (marks && walk_ && walk_->FirstTest == kNone) walk_->FirstTest = i;
  // A #QT in mode 1 ends the section as well, but not as a test, so a question section closed by
  // one is reported in Finish.
  EndAt(last, marks);
  if (name != "#QT") return f.Next;
  // Its hint lines are shown in the hint window, not played.
  size_t next = f.Next;
  while (next < u_.Lines.size() && u_.Lines[next].Hint) ++next;
  std::string hint = m.Get("hint");
  // No hint lines were found, and the hint field does not turn the button off.
  if (next == f.Next && (hint.empty() || hint[0] != 'N')) {
    Warn(i, name +
                ": the HINT button shows \"No hint for this question.\": add @hint lines after "
                "the answers, or start the hint field with N for no button");
  }
  return next;
}

// Only the form with A takes answer lines; others go on at the next line. How many it takes comes
// from the branch point in ChoiceCounts, not from the command itself.
size_t Checker::BranchMenu(size_t i, const CommandMatch& m, const std::string& name) {
  bool choose = m.Form->Form.find(",A,") != std::string::npos;
  if (u_.Kind != LessonFile::Topic) {
    Warn(i, name + ": branch menus work only in topic files, with their @branch points");
    return i + 1;
  }
  if (!choose) return i + 1;
  int point = Value(m, "point");
  int defined = static_cast<int>(u_.ChoiceCounts.size());
  // Points count from 1, and a negative count marks a number with no branch point. The range has
  // to be tested first, as it guards the index.
  if (point < 1 || point > defined || u_.ChoiceCounts[point - 1] < 0) {
    Warn(i, name + ",A: branch point " + Num(point) + " does not exist" +
                (defined == 0 ? std::string(" (the file has no @branch)") : ""));
    return i + 1;
  }
  int choices = u_.ChoiceCounts[point - 1];
  if (choices > 6) {
    Fail(i, name + ",A," + Num(point) + ": branch point " + Num(point) + " has " + Num(choices) +
                " choices; the answer list has room for six, so the others can never be chosen");
  }
  int answers = 0;
  // Counts the lines that look like answers, up to an anchor, an empty line, or a command, note or
  // mark.
  for (size_t j = i + 1; j < u_.Lines.size() && !AnchorAt(j); ++j) {
    const std::string& text = Text(j);
    if (text.empty() || StartsAsCommandOrMark(text)) break;
    ++answers;
  }
  if (answers != choices) {
    Warn(i, name + ",A," + Num(point) + ": branch point " + Num(point) + " has " + Num(choices) +
                " choices, but " + Num(answers) + " answer lines follow");
  }
  // Quiet, because a wrong number of answer lines was reported just above. It still takes choices
  // lines: with 4 choices and 3 answers, the line after the answers is taken as the fourth.
  Following f{i, name, i + 1, true};
  for (int k = 0; k < choices; ++k) {
    size_t j = Take(f);
    if (j == kNone) break;
    CheckCut(j, Text(j), 70, "this answer line");
  }
  return f.Next;
}

// Takes count question lines, count answer lines and then 12 comment lines, so a count of 8 covers
// 28 lines. The 12 are taken even when count is 0.
size_t Checker::Matching(size_t i, const CommandMatch& m, const std::string& name) {
  int count = Value(m, "count"), mode = Value(m, "mode"), quiz = Value(m, "quiz");
  if (count < 1 || count > 10) Warn(i, name + ": count " + Num(count) + " is not 1 to 10");
  if (mode < 1 || mode > 3)
    Warn(i, name + ": mode " + Num(mode) +
                " is not 1, 2 or 3: the exercise runs as mode 1 (practice, no score)");
  if (quiz < 1 || quiz > 6)
    Warn(i, name + ": quiz " + Num(quiz) + " is not 1 to 6: the score is not kept");
  Following f{i, name, i + 1};
  size_t longest[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < count; ++k) {
      size_t j = Take(f);
      if (j == kNone) return f.Next;
      CheckCut(j, Text(j), 35, side == 0 ? "this question line" : "this answer line");
      CheckLiteralTilde(j, Text(j), "matching lines");
      // Capped at 35, because a longer line is cut to that before it is shown.
      longest[side] = std::max(longest[side], std::min<size_t>(Text(j).size(), 35));
    }
  }
  for (int k = 0; k < 12; ++k) {
    size_t j = Take(f);
    if (j == kNone) return f.Next;
    CheckCut(j, Text(j), 20, "this comment line");
  }
  const char* cols[2] = {"leftcol", "rightcol"};
  for (int side = 0; side < 2; ++side) {
    int col = Value(m, cols[side]);
    // The text starts 4 columns right of col. A line of 35 from col 42 ends at 42 + 4 + 35 - 1 =
    // 80 and fits; from col 43 it does not.
    if (longest[side] > 0 && col + 4 + static_cast<int>(longest[side]) - 1 > 80) {
      Warn(i, name + ": the " + (side == 0 ? std::string("questions") : std::string("answers")) +
                  " from column " + Num(col + 4) + " run off the screen");
    }
  }
  return f.Next;
}

// What a student is likely to type and the program would judge otherwise
// than the author meant: a fraction's decimal form that is not accepted, and
// answers so short that a slip of a key gives them.
void Checker::CheckAnswerForms(size_t i, std::string_view line) {
  std::vector<std::string> accepted = tess::SplitAcceptedAnswers(line);
  bool allShort = !accepted.empty();
  for (const auto& entry : accepted) {
    // One longer entry on the line is enough to hold back the message, and so is an empty one.
    allShort = allShort && Trim(entry).size() == 1;
    auto decimal = DecimalForm(entry);
    // The decimal is judged against the whole line, so "3/4" alone is reported, while "3/4,0.75"
    // is not.
    if (decimal && !AnswerMatches(*decimal, accepted)) {
      Warn(i, "the accepted answer " + Show(Trim(entry)) + " is " + *decimal +
                  " as a decimal, and that is marked wrong: list " + *decimal + " too");
    }
  }
  if (allShort) {
    Warn(i,
         "every accepted answer on this line is one character long, an answer easily typed by "
         "accident: ask for something longer");
  }
}

void Checker::Effect(size_t i, const CommandMatch& m, const std::string& name) {
  const std::string& form = m.Form->Form;
  std::string dir = m.Get("dir");
  // An empty dir becomes the character 0, which is in none of the letter sets below, so it is
  // reported like a wrong letter.
  char d = dir.empty() ? 0 : dir[0];
  if (name == "#SS" && m.Has("dir") && std::string_view("LRUD").find(d) == std::string_view::npos) {
    Warn(i, name + ": dir \"" + Show(dir) + "\" is not L, R, U or D: nothing moves");
  }
  if (name == "#SK") {
    if (m.Has("slot") && (Value(m, "slot") < 1 || Value(m, "slot") > 12)) {
      Warn(i, name + ": slot " + Num(Value(m, "slot")) + " is not 1 to 12: nothing happens");
    }
    if (m.Has("dir") && std::string_view("NLRDU").find(d) == std::string_view::npos) {
      Warn(i, name + ": dir \"" + Show(dir) + "\" is not N, L, R, D or U: nothing is shown");
    }
    // Tests whether the form starts with this text; the place x,y belongs to dir N only.
    if (form.rfind("SK,P,", 0) == 0 && m.Has("dir")) {
      if (d == 'N' && !m.Has("x"))
        Warn(i, name + ",P,N: the place x,y to show the part at is missing");
      if (d != 'N' && m.Has("x")) Warn(i, name + ",P: x,y are read only with dir N");
    }
  }
  if (name == "#SM" && m.Has("x") && m.Has("y")) {
    // The right and bottom edges of the block after the move: columns 10 to 30 moved to x 65 end
    // at 65 + 30 - 10 = 85, which is off the screen.
    int x = Value(m, "x") + Value(m, "x2") - Value(m, "x1");
    int y = Value(m, "y") + Value(m, "y2") - Value(m, "y1");
    if (x > 80 || y > 25) Warn(i, name + ": the block's new place runs off the screen");
  }
}

// The colour pair is optional, and a matched fg field shows that it was given. Only then is a
// comma in the title beyond doubt.
void Checker::Title(size_t i, const CommandMatch& m, const std::string& name) {
  std::string text = m.Get("text");
  if (!m.Has("fg") && text.find(',') != std::string::npos) {
    Warn(i, name + ": a title with a \",\" must start with a colour pair (#T15,4," + Show(text) +
                "): otherwise its first two fields are taken as the colours");
  }
  CheckCut(i, text, 78, name + ": the title");
  CheckLiteralTilde(i, text, "titles");
}

void Checker::Buttons(size_t i, const CommandMatch& m, const std::string& name) {
  std::string letters = m.Get("letters");
  // The sum starts at 1, so H, N and P once each give 1 + 1 + 2 + 4 = 8, the most that still shows
  // buttons. A repeated letter counts again: "PP" gives 9.
  int sum = 1;
  for (char c : letters) {
    sum += c == 'H' ? 1 : c == 'N' ? 2 : c == 'P' ? 4 : 0;
  }
  if (letters.find_first_not_of("HNP") != std::string::npos) {
    Warn(i, name + ": only the capitals H, N and P count; the other letters do nothing");
  }
  if (sum > 8) {
    Warn(i, name + Show(letters) + ": the letters add up to " + Num(sum) +
                " (more than 8): no buttons are shown and the bar ends at once");
  } else if (u_.Kind != LessonFile::Topic && letters.find('P') != std::string::npos) {
    Warn(i, name + ": PAGEBACK goes back a page of a tutorial; it works only in topic files");
  }
}

}  // namespace

// The checker lives for this one call, so nothing carries over from one unit to the next.
void CheckScript(const ScriptUnit& unit, const CommandSyntax& syntax, Reporter& reporter) {
  Checker(unit, syntax, reporter).Run();
}

// Remembers the last # and the character after it. "text #X more" ends the section, wherever the
// #X stands, but "#X #K" does not, because the later # replaces what was remembered. In "##X" the
// second # starts afresh, so that line ends the section too.
bool ReaderEndsSection(std::string_view line) {
  std::string memory;
  auto step = [&](char b) {
    if (memory == "#") memory += b;
    if (b == '#') memory = "#";
  };
  for (char b : line) step(b);
  step(static_cast<char>(kLineEnd));
  return memory == "#X";
}

// Takes off two characters for each ~, the mark and its letter: "~Y~IHi" has 6 characters and 2
// visible ones. The floor of 0 is needed for a lone "~", which would give -1.
int VisibleLength(std::string_view line) {
  auto tildes = static_cast<int>(std::count(line.begin(), line.end(), '~'));
  return std::max(0, static_cast<int>(line.size()) - 2 * tildes);
}

std::optional<std::string> ExactDecimal(std::string_view fraction) { return DecimalForm(fraction); }

std::optional<int> GuidedAnswerCount(std::string_view line) {
  if (line.size() < 3 || line.substr(0, 3) != "#QT") return std::nullopt;
  // As the question reads it: its letter, hint and extra fields are cut to
  // their commas, then slot and count come as a pair.
  std::string_view rest = line.substr(2);
  auto cut = [&rest] {
    size_t comma = rest.find(',');
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  };
  // For "#QT,H,2,3,4,1" the three cuts leave "3,4,1", the next one drops the slot, and the 4 is
  // read as the count. If there is no comma left after the three cuts, the remaining field itself
  // is read.
  for (int k = 0; k < 3; ++k) cut();
  if (rest.find(',') != std::string_view::npos) cut();
  return NumberFieldValue(rest.substr(0, rest.find(',')));
}

// Entries keep their blanks. "a,,b" gives three entries with an empty one in the middle, "a,"
// gives only "a", and an empty line gives one empty entry, so the result is never an empty list.
std::vector<std::string> SplitAcceptedAnswers(std::string_view line) {
  std::vector<std::string> entries;
  if (line.empty()) return {""};
  while (!line.empty()) {
    size_t comma = line.find(',');
    entries.emplace_back(line.substr(0, comma));
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  }
  return entries;
}

const std::vector<EscapeInfo>& EscapeTable() { return kEscapes; }

// Built from the same table Dispatch uses, so the list holds exactly the keys whose lines are
// taken, in table order.
std::vector<std::string> LineReadingForms() {
  std::vector<std::string> keys;
  for (const auto& [key, reader] : Readers()) keys.push_back(key);
  return keys;
}

}  // namespace tess::lessons
