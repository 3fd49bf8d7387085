// The checks on script text: every command line against the command table's
// forms and the limits of its arguments, the lines each command reads after
// it, and where each section, question and page ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/command_syntax.h"
#include "lessons/diagnostics.h"

namespace tess::lessons {

// A script line as it will be stored (code page 437, without its LineEnd).
struct StoredLine {
  std::string Text;
  int SourceLine = 0;      // the source line it came from (a directive's line for generated lines)
  bool Generated = false;  // written by the compiler: a page mark, a closing "]", a shared "#X"
  bool Hint = false;       // a hint line of the guided question before it (@hint)
};

enum class LessonFile { Course, Topic, SampleTest };

// A run of lines that the program plays from its first line until the section
// ends: a course section, a test question, the tutorial.
struct ScriptRegion {
  std::string Name;  // "section 3", "pre-test question 2", "the tutorial"
  size_t Begin = 0;  // lines [Begin, End)
  size_t End = 0;
  int DirectiveLine = 0;   // the directive that starts it
  bool Question = false;   // must end with a test question
  int QuestionNumber = 0;  // k of its test: it should mark slot k
  bool Tutorial = false;
};

// A directive that names the position of the line at Index: a section or
// question start, a @label, a @page.
struct ScriptAnchor {
  size_t Index = 0;
  int SourceLine = 0;
  std::string What;  // "@label loop", "@page", "@section 4"
  bool Label = false;
  int Page = 0;  // page number for a @page, else 0
};

struct ScriptUnit {
  std::string Path;
  LessonFile Kind = LessonFile::Course;
  std::vector<StoredLine> Lines;
  std::vector<ScriptRegion> Regions;  // in the order of their lines
  std::vector<ScriptAnchor> Anchors;  // sorted by Index
  std::vector<int> ChoiceCounts;      // branch point n at [n - 1]; -1 for one not defined
};

void CheckScript(const ScriptUnit& unit, const CommandSyntax& syntax, Reporter& reporter);

// The line reader's end-of-section rule: the last "#" and the character after
// it in the line (the terminator included) are "#X".
bool ReaderEndsSection(std::string_view line);
// Length less two for every "~", not below 0, as centring counts it.
int VisibleLength(std::string_view line);
// The number of answer lines of a guided question line (#QT,hint,extra,slot,
// count,right) as the program reads it; nullopt for any other line.
std::optional<int> GuidedAnswerCount(std::string_view line);
// The exact decimal form of a fraction "[-]a/b": "0.75" for 3/4, "2" for 4/2;
// nullopt for 1/3 or for anything but a fraction.
std::optional<std::string> ExactDecimal(std::string_view fraction);
// The entries of an accepted-answers line, as the answer check splits it.
std::vector<std::string> SplitAcceptedAnswers(std::string_view line);

// The form keys ("AH", "QE" ...) of the commands whose following lines the
// checks read as the command's own.
std::vector<std::string> LineReadingForms();

// The text escapes ("~" and a letter) and what each does.
struct EscapeInfo {
  char Letter;
  const char* Effect;
};
const std::vector<EscapeInfo>& EscapeTable();

}  // namespace tess::lessons
