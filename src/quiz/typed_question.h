// The typed-answer question (#QQ): beside the robot, or in a pop-up window.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

constexpr size_t kStudentAnswerMax = 38;
constexpr size_t kShownAnswerMax = 38;
constexpr size_t kAcceptedAnswerMax = 30;
constexpr int kMaxAcceptedAnswers = 5;

// The robot beside the question, 12 rows in code page 437.
extern const std::array<std::string, 12> RobotPortrait;

// #QQ: ScriptLine holds "layout,lines" (R or B).
void TypedQuestion();

// The accepted-answers line split at its commas: a trailing comma adds no
// entry, an empty line is one empty entry; each entry keeps 30 characters and
// the list holds five.
std::vector<std::string> SplitAcceptedAnswers(std::string_view line);

// Right when an accepted entry occurs in the answer (capitals A to Z ignored,
// a comma between two digits read as a decimal point) and the characters
// touching it do not make it part of a longer number or word. Before it: no
// letter or digit, and, when the entry starts with a digit, no decimal point
// and no minus sign, spaces between or not. After it: no letter or digit, and
// no "." or "/" followed by a digit. An empty entry matches every answer.
bool AnswerMatches(std::string_view studentAnswer, const std::vector<std::string>& accepted);

// Reads the ShownAnswer line (returned in shownAnswer, cut to 38) and the
// accepted-answers line, and marks studentAnswer against it.
bool CheckTypedAnswer(std::string_view studentAnswer, std::string& shownAnswer);

}  // namespace tess
