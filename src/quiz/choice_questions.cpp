#include "quiz/choice_questions.h"

#include <string>
#include <vector>

#include "records/answer_marks.h"
#include "quiz/hint.h"
#include "quiz/selector.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script/sounds.h"

namespace tess {
namespace {

// A slot outside 1 to 10 has no mark to write; the question still runs.
void Mark(int slot, bool right) {
  if (slot >= 1 && slot <= kAnswerSlots) AnswerMarks[static_cast<size_t>(slot)] = right ? 'T' : 'F';
}

int ShownCount(const std::vector<std::string>& answers) { return static_cast<int>(answers.size()); }

const BranchPoint* BranchPointAt(int point) {
  if (point < 1 || point > kMaxBranchPoints) return nullptr;
  return &TopicHeader.BranchPoints[static_cast<size_t>(point)];
}

}  // namespace

// A question with no answers has nothing to choose: it is marked wrong and
// the section ends, so that a test moves on instead of waiting for ever.
void TestQuestion() {
  auto [count, right] = TakePair();
  int slot = TakeNumber();
  std::vector<std::string> answers = ReadAnswerLines(count);
  std::vector<SelectorItem> items = PlaceAnswerList(answers);
  int chosen = 0;
  if (!items.empty()) {
    PutText(2, 25, 14, 4, kSelectPrompt);
    chosen = RunSelector(items, ShownCount(answers), 1);
  }
  Mark(slot, chosen != 0 && chosen == right);
  ScriptFile.SectionEnded = true;
}

// A branch point outside the header's table, or one with no choices, is
// ignored (its answer lines, if any, are then played as script text); L and C
// before any branch point has been chosen do nothing. A branch point with more
// than six choices shows the first six.
void BranchMenu() {
  uint8_t sub = TakeLetterField();
  if (sub == 'A') {
    int point = TakeNumber();
    DisplayState.CurrentBranch = static_cast<uint8_t>(point);
    const BranchPoint* branch = BranchPointAt(point);
    if (!branch || branch->ChoiceCount == 0) return;
    std::vector<std::string> answers = ReadAnswerLines(branch->ChoiceCount);
    std::vector<SelectorItem> items = PlaceAnswerList(answers);
    PutText(1, 25, 14, 4, " " + std::string(kSelectPrompt) + " ");
    int chosen = RunSelector(items, ShownCount(answers), 1);
    OpenAt(branch->TargetPos[static_cast<size_t>(chosen)]);
  } else if (sub == 'L' || sub == 'C') {
    const BranchPoint* branch = BranchPointAt(DisplayState.CurrentBranch);
    if (!branch) return;
    OpenAt(sub == 'L' ? branch->StartPos : branch->ContinuePos);
  }
}

// The checking mode is the value of the second ("extra") field: 1, 2 or 3.
// With any other value no answer settles the question and only END TEST
// ends it.
void GuidedQuestion() {
  uint8_t hintField = static_cast<uint8_t>(ScriptLine.empty() ? 0 : ScriptLine[0]);
  TakeLetterField();
  std::string extra = ScriptLine.substr(0, ScriptLine.find(','));
  int mode = NumberFieldValue(extra);
  bool hint = hintField != 'N';
  TakeLetterField();
  auto [slot, count] = TakePair();
  int right = TakeNumber();
  std::vector<std::string> answers = ReadAnswerLines(count);
  std::vector<SelectorItem> items = PlaceAnswerList(answers);
  int shown = ShownCount(answers);
  int endTest = shown + 1;
  if (hint) {
    items.push_back({3, 23, " HINT "});
    items.push_back({3, 24, " END TEST "});
    endTest = shown + 2;
  } else {
    items.push_back({3, 23, " END TEST "});
  }
  int hintItem = hint ? shown + 1 : 0;
  PutText(2, 25, 15, 0, kSelectPrompt);
  int tries = 0;
  int current = 1;
  bool finished = false;
  QuestionHint questionHint;
  while (!finished) {
    current = RunSelector(items, static_cast<int>(items.size()), current);
    if (current == endTest) {
      finished = true;
    } else if (current == hintItem) {
      questionHint.Show();  // then the choice is asked again, from HINT
    } else if (current == right) {
      if (mode == 2 || mode == 3) Mark(slot, true);
      if (mode >= 1 && mode <= 3) {
        Beep();
        finished = true;
      }
    } else if (mode == 1) {
      WrongAnswerBuzz();
    } else if (mode == 2) {
      WrongAnswerBuzz();
      if (++tries >= 2) {
        Mark(slot, false);
        finished = true;
      }
    } else if (mode == 3) {
      Mark(slot, false);
      WrongAnswerBuzz();
      finished = true;
    }
  }
  ScriptFile.SectionEnded = true;
}

}  // namespace tess
