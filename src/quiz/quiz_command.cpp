/*
 * Routes a #Q script line to one of five question types by its first letter, once BindQuizCommand
 * has registered the handler.
 */
#include "quiz/quiz_command.h"

#include "quiz/choice_questions.h"
#include "quiz/matching.h"
#include "quiz/typed_question.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess {

void RunQuizCommand() {
  if (ScriptLine.empty()) return;
  // Read before TakeLetterField takes the letter off, so the question finds its own fields next.
  char kind = ScriptLine[0];
  TakeLetterField();
  switch (kind) {
    case 'Q':
      TypedQuestion();
      break;
    case 'E':
      TestQuestion();
      break;
    case 'M':
      BranchMenu();
      break;
    case 'P':
      MatchingExercise();
      break;
    case 'T':
      GuidedQuestion();
      break;
    default:
      // An unknown letter drops the rest of the line.
      ScriptLine.clear();
      break;
  }
}

void BindQuizCommand() { SetCommandHandler('Q', RunQuizCommand); }

}  // namespace tess
