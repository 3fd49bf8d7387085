// The flow through a topic and its two test drivers.
#include "progress/topic_flow.h"

#include <algorithm>

#include "widgets/key_sets.h"
#include "widgets/text_window.h"
#include "records/progress_file.h"
#include "records/answer_marks.h"
#include "progress/topic_results.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"

namespace tess {

namespace {

constexpr std::string_view kTutorialTitle = "* * *  TUTORIAL  * * *";
constexpr int kBlack = 0, kBlue = 1, kCyan = 3, kYellow = 14;

// Screens F and G: a yellow-on-blue question answered with Y or N.
bool AskYesNoOnBlue(std::string_view question) {
  OpenTextWindow(10, 12, 70, 16, kYellow, kBlue, 14, {{14, question}});
  static constexpr std::array<uint8_t, 4> keys = {'N', 'Y', 'n', 'y'};
  bool yes = IsYesKey(GetKeyOf(keys));
  CloseWindow();
  return yes;
}

// Screen A.
bool AskRetakeCompletedTopic() {
  OpenTextWindow(12, 8, 68, 20, kBlack, kCyan, 16,
                 {{10, "You have already completed this Topic. Do you"},
                  {12, "want to retake the Tutorial?  If you do, your"},
                  {14, "previous Quiz and PostTest scores will be lost!"},
                  {16, "(Which would be a pity. You did very well!!)"},
                  {18, "Please enter your decision ( y or n ). "}});
  MoveCursor(60, 18);
  bool yes = IsYesKey(WaitForKeyOf(YesNoKeys));
  CloseWindow();
  return yes;
}

// Screen E: only "1" or "2" ends it.
uint8_t AskRestartOrContinue() {
  ClearScreen();
  ShowTitle(kTutorialTitle);
  OpenTextWindow(20, 12, 60, 17, kBlack, kCyan, 22,
                 {{13, "You have already started this Topic."},
                  {14, "Enter 1 if you want to start again  "},
                  {15, "from the beginning, or 2 if you want"},
                  {16, "to continue where you left. "}});
  static constexpr std::array<uint8_t, 2> keys = {'1', '2'};
  uint8_t key = GetKeyOf(keys);
  CloseWindow();
  return key;
}

// The tutorial stretch of step 3 of a visit, for a topic whose Pre-Test is
// taken and whose tutorial is not waiting for its Post-Test.
void PlayTutorialStretch(int t) {
  TopicRecord& r = ProgressTable[t];
  // ResumePage 1 leaves nothing to pick up, so the question of screen E is skipped. Otherwise key
  // 1 resets the topic before page 1 is played, and key 2 goes on from the stored page.
  if (r.ResumePage == 1) {
    PlayTutorial(1);
  } else if (AskRestartOrContinue() == '1') {
    ResetTutorial(t);
    PlayTutorial(1);
  } else {
    PlayTutorial(r.ResumePage);
  }
}

// Advice of step 2 of a visit; false when the visit ends there.
bool AdviseOnPostTest(int t) {
  TopicRecord& r = ProgressTable[t];
  // A score of 0 stands for a Post-Test not yet taken, so there is nothing to advise on. A test
  // without one right answer stores the same 0 and is treated alike.
  if (r.PostTestScore == 0) return true;
  if (r.PostTestScore >= kCompletedScore) {
    if (!AskRetakeCompletedTopic()) return false;
    ResetTutorial(t);
    return true;
  }
  // Reached with a Post-Test score of 1 to 7. With no low quiz the student must agree to the
  // retake; with one or more the advice is only shown, and the visit goes on.
  switch (LowQuizCount(t)) {
    case 0:
      if (!IsYesKey(AskRetakeGoodQuizzes())) return false;
      r.PostTestScore = 0;
      // This has to go back to 0 together with the Post-Test score. If it stayed 1, EnterTopic
      // would see a finished tutorial without a Post-Test and start the Post-Test instead of the
      // tutorial.
      r.TutorialDone = 0;
      r.QuizCount = 0;
      r.QuizScore.fill(0);
      return true;
    case 1:
      AdviseOneLowQuiz();
      break;
    default:
      AdviseLowQuizzes();
      break;
  }
  ResetTutorial(t);
  return true;
}

// The question sections of a test, one after another.
void PlayTestQuestions(const std::array<int32_t, kMaxTestQuestions + 1>& positions, int n) {
  for (int k = 1; k <= n; ++k) {
    OpenAt(positions[size_t(k)]);
    // TestQuestion leaves this flag true, so it is cleared before the next section runs.
    ScriptFile.SectionEnded = false;
    RunSection();
  }
  CloseScriptFile();
}

// Steps 1 to 4 of both drivers.
void PlayTest(const std::string& title, const std::array<std::string, kMaxIntroLines + 1>& intro,
              int introCount, const std::array<int32_t, kMaxTestQuestions + 1>& positions, int n) {
  ClearScreen();
  ShowTitle(title);
  // ShowTestIntro raises a count of 0 to 1 and would open a window for an unused line, so a test
  // without an introduction must not reach it.
  if (introCount != 0) ShowTestIntro(intro, introCount);
  PlayTestQuestions(positions, n);
}

// ShowTopicResults returns at once, so the wait is made here. Keys still queued from the test are
// dropped first; otherwise one of them could dismiss the chart unread.
void ShowResultsUntilDismissed() {
  ShowTopicResults();
  FlushKeyboard();
  WaitForKeyOf(DismissKeys);
}

// The position arrays end at index kMaxTestQuestions; the cap keeps loops from 1 to n inside them
// whatever count the header holds.
int QuestionCount(uint8_t count) { return std::min<int>(count, kMaxTestQuestions); }

}  // namespace

bool IsTopicNumber(int t) { return t >= 1 && t <= kTopicCount; }

// The table is read without a check, so t must be a topic number. A quiz at exactly 6 is not low:
// with QuizCount 3 and scores 9, 5 and 6 the result is 1.
int LowQuizCount(int t) {
  const TopicRecord& r = ProgressTable[t];
  int count = std::min<int>(r.QuizCount, kMaxQuizzes);
  int low = 0;
  for (int q = 1; q <= count; ++q) {
    if (r.QuizScore[size_t(q)] < kLowQuizScore) ++low;
  }
  return low;
}

void EnterTopic() {
  int t = DisplayState.CurrentTopic;
  if (!IsTopicNumber(t)) return;
  TopicRecord& r = ProgressTable[t];
  if (r.PreTestScore > 0) {
    ShowTopicResults();
    TimedWait(20000);
  }
  // The advice comes before the choice of stage, since it may clear the very fields that choice
  // rests on.
  if (!AdviseOnPostTest(t)) return;
  // The stages play the topic file; a help page played in between must not
  // leave another file's name behind.
  ScriptFile.Name = MakeTopicFileName(t);
  if (r.PreTestScore == 0) {
    RunPreTest();
  } else if (r.TutorialDone == 1 && r.PostTestScore == 0) {
    RunPostTest();
    return;
  } else {
    PlayTutorialStretch(t);
  }
  // The record is read again after the stage, because only a finished tutorial leads to the
  // Post-Test offer. The Pre-Test branch gets here too: RunPreTest can go on into the tutorial.
  if (r.TutorialDone != 1) return;
  SetBackground(0);
  ClearScreen();
  ShowTitle(kTutorialTitle);
  if (AskYesNoOnBlue("Do you want to take the Post-Test now ( Y/N ) ?")) {
    ScriptFile.Name = MakeTopicFileName(t);
    RunPostTest();
  }
}

void RunPreTest() {
  int t = DisplayState.CurrentTopic;
  if (!IsTopicNumber(t)) return;
  LoadTopicHeader();
  const TopicHeaderRecord& h = TopicHeader;
  int n = QuestionCount(h.PreTestCount);
  PlayTest(h.PreTestTitle, h.PreTestIntro, h.PreTestIntroCount, h.PreTestPos, n);
  ProgressTable[t].PreTestScore = static_cast<uint8_t>(CountRightMarks(n));
  SaveProgress();
  ShowResultsUntilDismissed();
  ClearScreen();
  ShowTitle(kTutorialTitle);
  if (AskYesNoOnBlue("Do you want to continue with the Tutorial ( Y/N ) ?")) PlayTutorial(1);
}

void RunPostTest() {
  int t = DisplayState.CurrentTopic;
  if (!IsTopicNumber(t)) return;
  LoadTopicHeader();
  const TopicHeaderRecord& h = TopicHeader;
  int n = QuestionCount(h.PostTestCount);
  PlayTest(h.PostTestTitle, h.PostTestIntro, h.PostTestIntroCount, h.PostTestPos, n);
  std::vector<int> wrong;
  // The single round of retries comes before the score is taken. A retried question writes its new
  // mark over the old one, so the count covers both rounds: 7 right of 10, then 2 of the 3 wrong
  // ones corrected, stores 9.
  if (AskRetryWrongAnswers(wrong)) RetryWrongAnswers(wrong);
  ProgressTable[t].PostTestScore = static_cast<uint8_t>(CountRightMarks(n));
  SaveProgress();
  ShowResultsUntilDismissed();
}

void ShowTestIntro(const std::array<std::string, kMaxIntroLines + 1>& lines, int n) {
  n = std::clamp(n, 1, kMaxIntroLines);
  int w = 0;
  for (int i = 1; i <= n; ++i) w = std::max(w, static_cast<int>(lines[size_t(i)].size()));
  // The frame takes n + 4 rows and w + 4 columns, centred on 80 columns. With n = 5 and w = 40 it
  // has top 10, bottom 18, left 18 and right 61; the largest n, 16, gives rows 4 to 23.
  int top = (17 - n) / 2 + 4;
  int bottom = top + n + 3;
  int left = (77 - w) / 2;
  int right = left + w + 3;
  OpenWindow(left, top, right, bottom, 15, kBlue, 2);
  // The viewport is w + 1 columns wide, 20 to 60 for the numbers above, so the widest line fits
  // with one column to spare.
  SetViewport(left + 2, top + 1, right - 1, bottom - 1);
  SetTextColor(kYellow);
  SetBackground(kBlue);
  ClearScreen();
  for (int i = 1; i <= n; ++i) {
    ConsoleWrite(lines[size_t(i)]);
    ConsoleLineEnd();
  }
  // The left button closes the window too, as it does every other dialogue;
  // without it a student with the mouse in hand could not go on by clicking.
  static constexpr std::array<uint8_t, 5> keys = {Key::Enter, Key::Esc, Key::MouseRight,
                                                  Key::RightButton, Key::LeftButton};
  GetKeyOf(keys);
  CloseWindow();
  SetViewport(1, 1, 80, 25);
}

bool AskRetryWrongAnswers(std::vector<int>& wrongSlots) {
  wrongSlots.clear();
  int n = QuestionCount(TopicHeader.PostTestCount);
  for (int k = 1; k <= n; ++k) {
    // Only an F is offered again, not a slot with any other mark. The slot number doubles as the
    // index into PostTestPos, which is how RetryWrongAnswers finds the question.
    if (AnswerMarks[size_t(k)] == 'F') wrongSlots.push_back(k);
  }
  if (wrongSlots.empty()) return false;
  ClearScreen();
  ShowTitle("");
  OpenTextWindow(18, 10, 62, 16, kYellow, kBlue, 24, {{12, "You got some answers wrong!! "}});
  PutText(22, 14, kYellow, kBlue, "Do you want to try them again (y/n)? ");
  uint8_t key = 0;
  do {
    MoveCursor(60, 12);
    key = GetKey();
  } while (!IsKeyOf(YesNoKeys, key));
  CloseWindow();
  return IsYesKey(key);
}

void RetryWrongAnswers(const std::vector<int>& slots) {
  for (int k : slots) {
    if (k < 1 || k > kMaxTestQuestions) continue;
    OpenAt(TopicHeader.PostTestPos[size_t(k)]);
    ScriptFile.SectionEnded = false;
    RunSection();
    CloseScriptFile();
  }
}

// Changes nothing in the record itself: AdviseOnPostTest tests the returned key and clears the
// scores on a yes.
uint8_t AskRetakeGoodQuizzes() {
  OpenTextWindow(12, 7, 68, 21, kBlack, kCyan, 16,
                 {{9, "Your quiz scores are very good. It's just the"},
                  {11, "Post Test score which is low. Are you sure you"},
                  {13, "want to retake the Tutorial?  If you do, your"},
                  {15, "previous Quiz and PostTest scores will be lost!"},
                  {17, "You could just choose Retake a Post Test at the"},
                  {19, "Menu. Enter Y to take the TUTORIAL over again."}});
  MoveCursor(66, 19);
  uint8_t key = WaitForKeyOf(YesNoKeys);
  CloseWindow();
  return key;
}

void AdviseOneLowQuiz() {
  OpenTextWindow(12, 8, 68, 18, kBlack, kCyan, 16,
                 {{10, "You have done fairly well in this Topic with  "},
                  {12, "the exception of one Quiz. This time use paper"},
                  {14, "and pencil to work out the answers before making"},
                  {16, "your selection."}});
  TimedWait(20000);
  CloseWindow();
}

void AdviseLowQuizzes() {
  OpenTextWindow(12, 6, 68, 22, kBlack, kCyan, 16,
                 {{8, "I don't think you are taking your Algebra studies"},
                  {10, "seriously. Your low Quiz scores indicate that you"},
                  {12, "are not working out the answers to the Quiz before "},
                  {14, "choosing.  The Quizzes are important!   They give"},
                  {16, "you the practice you need to fully understand the"},
                  {18, "subject. So this time do it properly!! You are not"},
                  {20, "helping yourself if you just guess the answers!!!"}});
  TimedWait(20000);
  CloseWindow();
}

}  // namespace tess
