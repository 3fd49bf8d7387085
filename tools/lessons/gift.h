// A reader of GIFT, the plain-text format in which question banks are
// written: questions separated by blank lines, each an optional ::title::, its
// text and its answers in braces ({~wrong =right}, {T}, {=short answer},
// {#number:tolerance}, {=item -> match}, {} for an essay). Comments are lines
// that start with //; a backslash makes ~ = # { } : plain characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tess::lessons::gift {

enum class Kind { MultipleChoice, TrueFalse, ShortAnswer, Numerical, Matching, Essay, Description };

struct Answer {
  bool Right = false;    // written with "=" (or, for true/false, the true one)
  std::string Weight;    // the n of "%n%", empty when none is given
  std::string Text;      // escapes undone; for a number "1822:5" or "1..5"
  std::string Match;     // matching: the text after "->"
  std::string Feedback;  // after "#"
};

struct Question {
  int Line = 0;                       // its first line in the file
  std::string Title;                  // ::title::
  std::vector<std::string> Comments;  // the // lines before it and in it
  std::string Format;                 // "html", "markdown" ... from [format]; empty for none
  std::string Text;                   // the question, "_____" where a missing word's answers stood
  Kind Type = Kind::Description;
  bool TrueIsRight = false;     // true/false: the statement is true
  std::vector<Answer> Answers;  // true/false: the feedbacks as Answers[0] (wrong), [1] (right)
  std::string GeneralFeedback;  // after "####"
  std::string Error;            // why it cannot be read; empty when it was
  int ErrorLine = 0;
};

// Every question of the file, in order, malformed ones with their Error.
// $CATEGORY: lines are skipped.
std::vector<Question> Parse(std::string_view text);

}  // namespace tess::lessons::gift
