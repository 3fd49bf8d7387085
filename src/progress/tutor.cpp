// The Electronic Tutor and Choose a Topic.
#include "progress/tutor.h"

#include <string>
#include <string_view>

#include "widgets/key_sets.h"
#include "widgets/text_window.h"
#include "records/progress_file.h"
#include "progress/menu_page.h"
#include "progress/report_card.h"
#include "progress/topic_flow.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/pictures.h"
#include "script/script_file.h"

namespace tess {

namespace {

constexpr std::string_view kTutorTitle = "* * *  ELECTRONIC  TUTOR  * * *";
constexpr std::string_view kChooseTitle = "* * *  CHOOSE  A  NEW  TOPIC  * * *";
// Stands directly after the topic items 1 to 3; ChooseTopic tests it before it looks for a topic
// number.
constexpr int kBackTopicsItem = 4;

int FirstUncompletedTopic() {
  for (int t = 1; t <= kTopicCount; ++t) {
    if (IsUncompleted(t)) return t;
  }
  return 0;
}

// The checks follow the order of the stages, so the first one missing names the next step. The
// last message is left for a Post-Test below 80 %: Pre-Test 6, tutorial finished and Post-Test 5
// gets it.
std::string_view NextStepMessage(const TopicRecord& r) {
  if (r.PreTestScore == 0) return "We'll start with the Pre Test for";
  if (r.TutorialDone == 0) return "Now we'll take the Tutorial for ";
  if (r.PostTestScore == 0) return "Now we'll take the Post Test for ";
  return "OK, back we go to the Tutorial for";
}

void ShowNextStep(int t) {
  const TopicRecord& r = ProgressTable[t];
  ClearScreen();
  ShowTitle(kTutorTitle);
  DrawLargeRobot();
  OpenWindow(42, 16, 78, 22, 0, 3, 2);
  PutText(44, 18, 0, 3, NextStepMessage(r));
  // A name of the full 35 characters would run over the frame at column 78.
  PutText(48, 20, 0, 3, r.Name().substr(0, 77 - 48 + 1));
  TimedWait(60000);
  CloseWindow();
}

// EnterTopic finds its topic in DisplayState and the stages play the file named in ScriptFile, so
// both are set first. t must be a topic number.
void VisitTopic(int t) {
  DisplayState.CurrentTopic = static_cast<uint8_t>(t);
  ScriptFile.Name = MakeTopicFileName(t);
  EnterTopic();
}

// The earliest topic below c whose tutorial is unfinished, or 0.
int EarliestUnfinishedBefore(int c) {
  for (int j = 1; j < c; ++j) {
    if (ProgressTable[j].TutorialDone == 0) return j;
  }
  return 0;
}

// The warning window, left open; true when the student takes the earlier topic.
bool WarnAboutEarlierTopic(int e) {
  SetBackground(1);
  ClearScreen();
  ShowTitle(kChooseTitle);
  OpenWindow(12, 8, 68, 22, 0, 3, 2);
  PutText(14, 10, 0, 3, "I do not recommend taking this Tutorial until you");
  PutText(14, 12, 0, 3, "have completed the earlier ones, which provide the");
  PutText(14, 14, 0, 3, "background information you may need.");
  PutText(14, 16, 0, 3, "Please consider starting with the Tutorial ");
  PutText(25, 18, 1, 3, ProgressTable[e].Name());
  PutText(14, 20, 0, 3, "Do you want to take the earlier Tutorial ( Y/N ).");
  MoveCursor(66, 20);
  return IsYesKey(WaitForKeyOf(YesNoKeys));
}

}  // namespace

// t must be 1 to 3, as the table is read without a check. With the other two stages done, a
// Post-Test of 7 still leaves the topic uncompleted and 8 completes it.
bool IsUncompleted(int t) {
  const TopicRecord& r = ProgressTable[t];
  return r.PreTestScore == 0 || r.TutorialDone == 0 || r.PostTestScore < kCompletedScore;
}

void ShowTutorRules() {
  MenuPageBackground(kTutorTitle);
  OpenTextWindow(5, 6, 75, 18, 0, 3, 7,
                 {{8, "The ELECTRONIC TUTOR is an Artificial Intelligence unit which "},
                  {9, "selects the Topics to be studied, based on a set of Rules."},
                  {11, "It will always select the earliest uncompleted Topic.  A Topic"},
                  {12, "is uncompleted if the Pre-test score is 0 OR the Tutorial has"},
                  {13, "not been fully taken OR the Post Test score is less than 80%."},
                  {15, "The ELECTRONIC TUTOR will not allow you to move to the next Topic"},
                  {16, "until the preceding one has been fully completed."}});
  TimedWait(30000);
  CloseWindow();
}

// One call makes at most one visit. The topic is worked out from ProgressTable each time, so the
// next call moves on only once this topic is completed.
void RunElectronicTutor() {
  ShowTutorRules();
  ShowReportCard();
  int t = FirstUncompletedTopic();
  if (t == 0) {
    PlayCourseSection(kAllTopicsCompletedSection);
    return;
  }
  DisplayState.CurrentTopic = static_cast<uint8_t>(t);
  ShowNextStep(t);
  VisitTopic(t);
}

void ChooseTopic(const MenuDef& topicsMenu) {
  int choice = 1;
  for (;;) {
    MenuPageBackground(kChooseTitle);
    int result = 0;
    ShowMenu(topicsMenu, false, choice, result);
    ClearScreen();
    // The topics menu takes no Esc; a menu that ends without a choice all the
    // same (or has no items) leaves, rather than being shown again for ever.
    if (result != 0 || choice == kBackTopicsItem) return;
    if (IsTopicNumber(choice)) {
      DisplayState.CurrentTopic = static_cast<uint8_t>(choice);
      // This makes the visit as well as the check, and may visit an earlier topic than the one set
      // here. choice keeps the student's own pick, so the menu reopens on it.
      CheckEarlierTopics();
    }
  }
}

void CheckEarlierTopics() {
  int c = DisplayState.CurrentTopic;
  if (!IsTopicNumber(c)) return;
  int e = EarliestUnfinishedBefore(c);
  // A Pre-Test of 8 or more in the earlier topic spares the warning even though its tutorial is
  // unfinished. Choosing topic 3 with topic 1 done and topic 2 at Pre-Test 9 gives e = 2 and no
  // window; at 5 the window opens.
  bool warned = e != 0 && ProgressTable[e].PreTestScore < kCompletedScore;
  if (warned && WarnAboutEarlierTopic(e)) c = e;
  VisitTopic(c);
  // The warning window stays open during the visit and is closed here whether the answer was yes
  // or no. Without a warning none was opened, so none may be closed.
  if (warned) CloseWindow();
}

}  // namespace tess
