// Restart a Topic and Take a Post Test.
#include "progress/restart_retake.h"

#include <initializer_list>
#include <string_view>

#include "widgets/key_sets.h"
#include "widgets/pick_list.h"
#include "widgets/text_window.h"
#include "records/progress_file.h"
#include "progress/menu_page.h"
#include "progress/topic_flow.h"
#include "progress/topic_results.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"

namespace tess {

namespace {

constexpr std::string_view kRestartTitle = "* * *  RESTART  WHICH  TOPIC * * *";
constexpr int kListWidth = kTopicNameMax;
constexpr int kBlack = 0, kCyan = 3;  // the message windows' colours

// The confirmation window; true only for "Y" or "y".
bool Confirm(std::initializer_list<TextAt> texts) {
  OpenTextWindow(12, 10, 68, 18, kBlack, kCyan, 16, texts);
  // Both callers put their question in row 16, where the cursor waits for the answer.
  MoveCursor(60, 16);
  bool yes = IsYesKey(WaitForKeyOf(YesNoKeys));
  CloseWindow();
  return yes;
}

// The picked topic, or 0 when the list was left with Esc or the right button.
int PickTopic(const std::vector<TopicChoice>& choices) {
  std::vector<std::string> names;
  for (const TopicChoice& c : choices) names.push_back(c.Name);
  // PickFromList takes these settings from globals, so they are set before each call; values left
  // by another list would otherwise apply. Its outcome comes back the same way, in PickLastKey and
  // PickCurrent.
  PickSettings.MarkingOn = 0;
  PickSettings.EscAllowed = 1;
  PickEndKeys = {Key::Enter, Key::LeftButton};
  PickFromList(names, kListWidth, static_cast<int>(names.size()));
  if (PickLastKey == Key::Esc || PickLastKey == Key::RightButton) return 0;
  // PickCurrent counts from 1. If only topics 2 and 3 qualify, entry 2 is choices[1], which gives
  // topic 3.
  if (PickCurrent < 1 || PickCurrent > static_cast<int>(choices.size())) return 0;
  return choices[size_t(PickCurrent - 1)].Topic;
}

// Each entry carries its topic number, because skipped topics make list positions and topic
// numbers differ.
std::vector<TopicChoice> ChoicesWhere(bool (*qualifies)(const TopicRecord&)) {
  std::vector<TopicChoice> choices;
  for (int t = 1; t <= kTopicCount; ++t) {
    const TopicRecord& r = ProgressTable[t];
    if (qualifies(r)) choices.push_back({r.Name(), t});
  }
  return choices;
}

}  // namespace

std::vector<TopicChoice> RestartChoices() {
  return ChoicesWhere([](const TopicRecord& r) { return r.PreTestScore > 0; });
}

// TutorialDone has to be exactly 1; any other value keeps the topic off the list.
std::vector<TopicChoice> RetakeChoices() {
  return ChoicesWhere(
      [](const TopicRecord& r) { return r.PreTestScore > 0 && r.TutorialDone == 1; });
}

// No score changes before the confirmation: leaving the list or answering no returns with the
// progress table as it was.
void RestartTopic() {
  std::vector<TopicChoice> choices = RestartChoices();
  if (choices.empty()) {
    MenuPageBackground("* * *  RESTART  WHICH  TOPIC  * * *");
    OpenTextWindow(10, 10, 70, 16, kBlack, kCyan, 15,
                   {{12, "You cannot RESTART a Topic since you haven't"},
                    {14, "started any yet!!  Make another Menu Selection."}});
    WaitForKeyOf(DismissKeys);
    CloseWindow();
    return;
  }
  MenuPageBackground(kRestartTitle);
  int t = PickTopic(choices);
  if (t == 0) return;
  // The chosen entry's own topic, not the first topic of the same name: two
  // topics with one name must not have one shown and the other wiped.
  DisplayState.CurrentTopic = static_cast<uint8_t>(t);
  ShowTopicResults();
  // Drops keys typed ahead, so that a leftover one cannot dismiss the results before they are
  // read.
  FlushKeyboard();
  WaitForKeyOf(DismissKeys);
  if (!Confirm({{12, "Are you sure you want to restart?  If you do"},
                {14, "all previous scores in this Topic will be lost!"},
                {16, "Please enter your decision ( Y/N ) "}})) {
    return;
  }
  // ResetTopic also saves, and throws when the save fails, so the message that the results are
  // erased appears only after they are. The Pre-Test score is then 0, which takes the topic off
  // the restart list.
  ResetTopic(t);
  MenuPageBackground(kRestartTitle);
  OpenTextWindow(12, 10, 68, 18, kBlack, kCyan, 16,
                 {{12, "All previous results have been erased!"},
                  {14, "To retake this Topic, select ELECTRONIC TUTOR "},
                  {16, "or CHOOSE A TOPIC at the  Menu."}});
  TimedWait(60000);
  CloseWindow();
}

// Differs from RestartTopic in what it asks and clears: only the Post-Test score is at stake, and
// the Pre-Test, quizzes and tutorial mark stay.
void RetakePostTest() {
  std::vector<TopicChoice> choices = RetakeChoices();
  if (choices.empty()) {
    MenuPageBackground("* * *  TESSARIN  TUTORIAL  * * *");
    OpenTextWindow(10, 10, 70, 16, kBlack, kCyan, 14,
                   {{12, "You cannot take a post-test since you haven't"},
                    {14, "completed any Tutorials!! "}});
    TimedWait(10000);
    CloseWindow();
    return;
  }
  MenuPageBackground("* * *  RETAKE  WHICH  POST-TEST ?  * * *");
  int t = PickTopic(choices);
  if (t == 0) return;
  DisplayState.CurrentTopic = static_cast<uint8_t>(t);
  ShowTopicResults();
  FlushKeyboard();
  GetKey();
  // A score of 0 leaves nothing to lose, so the test starts without a question.
  if (ProgressTable[t].PostTestScore != 0) {
    if (!Confirm({{12, "Are you sure you want to retake it ?  If you do"},
                  {14, "your previous score in this test will be lost!"},
                  {16, "Please enter your decision ( y or n ) "}})) {
      return;
    }
    // The cleared score is saved before the test begins, so breaking the test off does not bring
    // the old one back.
    ClearPostTest(t);
  }
  // RunPostTest is given no topic, so the script name and CurrentTopic have to be set before it
  // runs.
  ScriptFile.Name = MakeTopicFileName(t);
  RunPostTest();
}

}  // namespace tess
