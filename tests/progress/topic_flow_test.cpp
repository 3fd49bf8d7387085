/*
 * Plays visits to a topic: Pre-Test, tutorial, Post-Test and the dialogues that lead from one to
 * the next. What a visit runs depends on the topic's record, so a test writes a topic file, sets
 * the record, queues keys, calls Enter and then EnterTopic, RunPreTest or RunPostTest. ProgramsRun
 * gives the pages and questions played, ScreensShown the dialogues seen, and ProgressTable or the
 * saved file the outcome. A table of visits covers the choices between stages; single tests cover
 * retries, dismissing keys, the introduction window and topic numbers out of range.
 */
#include "progress/topic_flow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "widgets/key_sets.h"
#include "progress_fixture.h"
#include "script/layout.h"

namespace tess::testing {
namespace {

// Where each dialogue of a visit stands: its window, colours, texts and, for
// those that place it, the cursor while it waits.
struct TextAt {
  // Column first, unlike Chars, which takes the row first.
  int Col, Row;
  std::string Text;
};
struct ScreenLayout {
  int X1, Y1, X2, Y2, Fg, Bg;
  std::vector<TextAt> Texts;
  // Column 0 is off the screen and means that the cursor is not checked, as for C to G.
  int CursorCol = 0, CursorRow = 0;
};

// The letters are the shorthand that VisitCase::Screens uses for the dialogues. The map is static,
// so it is built on the first call and the returned reference stays valid.
const std::map<char, ScreenLayout>& DialogueLayouts() {
  static const std::map<char, ScreenLayout> layouts = {
      {'A',
       {12,
        8,
        68,
        20,
        0,
        3,
        {{16, 10, "You have already completed this Topic. Do you"},
         {16, 12, "want to retake the Tutorial?  If you do, your"},
         {16, 14, "previous Quiz and PostTest scores will be lost!"},
         {16, 16, "(Which would be a pity. You did very well!!)"},
         {16, 18, "Please enter your decision ( y or n ). "}},
        60,
        18}},
      {'B',
       {12,
        7,
        68,
        21,
        0,
        3,
        {{16, 9, "Your quiz scores are very good. It's just the"},
         {16, 11, "Post Test score which is low. Are you sure you"},
         {16, 13, "want to retake the Tutorial?  If you do, your"},
         {16, 15, "previous Quiz and PostTest scores will be lost!"},
         {16, 17, "You could just choose Retake a Post Test at the"},
         {16, 19, "Menu. Enter Y to take the TUTORIAL over again."}},
        66,
        19}},
      {'C',
       {12,
        8,
        68,
        18,
        0,
        3,
        {{16, 10, "You have done fairly well in this Topic with  "},
         {16, 12, "the exception of one Quiz. This time use paper"},
         {16, 14, "and pencil to work out the answers before making"},
         {16, 16, "your selection."}}}},
      {'D',
       {12,
        6,
        68,
        22,
        0,
        3,
        {{16, 8, "I don't think you are taking your Algebra studies"},
         {16, 10, "seriously. Your low Quiz scores indicate that you"},
         {16, 12, "are not working out the answers to the Quiz before "},
         {16, 14, "choosing.  The Quizzes are important!   They give"},
         {16, 16, "you the practice you need to fully understand the"},
         {16, 18, "subject. So this time do it properly!! You are not"},
         {16, 20, "helping yourself if you just guess the answers!!!"}}}},
      {'E',
       {20,
        12,
        60,
        17,
        0,
        3,
        {{22, 13, "You have already started this Topic."},
         {22, 14, "Enter 1 if you want to start again  "},
         {22, 15, "from the beginning, or 2 if you want"},
         {22, 16, "to continue where you left. "}}}},
      {'F', {10, 12, 70, 16, 14, 1, {{14, 14, "Do you want to take the Post-Test now ( Y/N ) ?"}}}},
      {'G',
       {10, 12, 70, 16, 14, 1, {{14, 14, "Do you want to continue with the Tutorial ( Y/N ) ?"}}}},
      {'H',
       {18,
        10,
        62,
        16,
        14,
        1,
        {{24, 12, "You got some answers wrong!! "},
         {22, 14, "Do you want to try them again (y/n)? "}},
        60,
        12}},
  };
  return layouts;
}

// A text of each dialogue that no other screen shows.
std::string ScreensShown(const FrameHost& host) {
  std::string shown;
  // The map goes through its letters in order, so the result is alphabetical with R last, whatever
  // came first on screen: a visit that opens with the results and then shows E still gives "ER".
  for (const auto& [letter, layout] : DialogueLayouts()) {
    for (const FrameHost::Shown& f : host.Frames) {
      if (f.Chars(layout.Texts[0].Row).find(layout.Texts[0].Text) != std::string::npos) {
        shown += letter;
        // One screen is enough; without the break, a dialogue recorded at several waits would add
        // its letter several times.
        break;
      }
    }
  }
  if (host.FirstShowing(kResultsTitle)) shown += 'R';
  return shown;
}

void ExpectLayout(const FrameHost& host, char letter) {
  SCOPED_TRACE(std::string("screen ") + letter);
  const ScreenLayout& l = DialogueLayouts().at(letter);
  const FrameHost::Shown* f = host.FirstShowing(l.Texts[0].Text);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Cells[CellIndex(l.X1, l.Y1)].Ch, 201);  // the double frame
  EXPECT_EQ(f->Cells[CellIndex(l.X2, l.Y2)].Ch, 188);
  EXPECT_EQ(f->Cells[CellIndex(l.X1, l.Y1)].Attr, MakeAttr(l.Fg, l.Bg));
  for (const TextAt& t : l.Texts) {
    EXPECT_EQ(f->Chars(t.Row, t.Col, t.Col + int(t.Text.size()) - 1), t.Text);
    EXPECT_EQ(f->Cells[CellIndex(t.Col, t.Row)].Attr, MakeAttr(l.Fg, l.Bg)) << t.Text;
  }
  // H waits with its cursor in row 12, the row of its first text, though the question itself
  // stands in row 14.
  if (l.CursorCol != 0) {
    EXPECT_EQ(f->Cursor.Col, l.CursorCol);
    EXPECT_EQ(f->Cursor.Row, l.CursorRow);
  }
}

// One visit: the record it starts from, the keys typed, and the pages, dialogues and record
// expected at the end. Name becomes part of the test's name.
struct VisitCase {
  const char* Name;
  RecordState Before;
  bool Finishes;  // the tutorial's page 1 ends with #F
  const char* Keys;
  std::vector<std::string> Trace;  // pages and questions played, in order
  std::string Screens;             // dialogues shown, and R for a results chart
  RecordState After;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const VisitCase& c) { return os << c.Name; }

class EnterTopicTable : public ProgressTest, public ::testing::WithParamInterface<VisitCase> {};

// The record decides in steps. No Pre-Test score starts the Pre-Test; an unfinished tutorial
// resumes, with dialogue E if the resume page is above 1; a finished one without a Post-Test score
// goes to the Post-Test. With both, the scores pick A, B, C or D. For example {5, 5, 1, 3, {7, 3}}
// has one quiz below 6, so C appears and the tutorial restarts at page 1, while {5, 5, 1, 3, {6}}
// has none, so B asks, and a yes keeps page 3 and leads on to E.
TEST_P(EnterTopicTable, RunsTheStageTheRecordCallsFor) {
  const VisitCase& c = GetParam();
  WriteTopic(1, 2, 2, c.Finishes);
  SetRecord(1, c.Before);
  Keys(c.Keys);
  Enter(1);
  EnterTopic();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_EQ(ProgramsRun(), c.Trace);
  EXPECT_EQ(ScreensShown(host), c.Screens);
  for (char letter : c.Screens) {
    // R has no entry in DialogueLayouts, and at() would throw for it.
    if (letter != 'R') ExpectLayout(host, letter);
  }
  const TopicRecord& r = ProgressTable[1];
  EXPECT_EQ(r.PreTestScore, c.After.Pre);
  EXPECT_EQ(r.PostTestScore, c.After.Post);
  EXPECT_EQ(r.TutorialDone, c.After.Done);
  EXPECT_EQ(r.ResumePage, c.After.Resume);
  // Quizzes are compared by number and not by score, so {7, 8} in After asks for a count of 2.
  EXPECT_EQ(r.QuizCount, c.After.Quizzes.size());
  EXPECT_EQ(OpenWindowCount(), 0);
}

// Keys, in order: the questions' answers ("t" right), then one key for each
// wait. "key Space" after a record with a Pre-Test ends the 20-second results.
const VisitCase kVisits[] = {
    {"NewTopicTutorialDeclined",
     {},
     true,
     "key t\nkey x\nkey Enter\nkey n",
     {"pre1", "pre2"},
     "GR",
     {1, 0, 0, 1, {}}},
    {"NewTopicThroughToThePostTest",
     {},
     true,
     "key t\nkey t\nkey Enter\nkey y\nkey y\nkey t\nkey t\nkey Enter",
     {"pre1", "pre2", "page1", "post1", "post2"},
     "FGR",
     {2, 2, 1, 1, {}}},
    {"StartedOnPageOneGoesStraightIn",
     {5, 0, 0, 1, {}},
     false,
     "key Space",
     {"page1"},
     "R",
     {5, 0, 0, 1, {}}},
    {"LeftOnPageThreeContinues",
     {5, 0, 0, 3, {}},
     false,
     "key Space\nkey 2",
     {"page3"},
     "ER",
     {5, 0, 0, 3, {}}},
    {"LeftOnPageThreeStartsAgain",
     {5, 0, 0, 3, {7}},
     true,
     "key Space\nkey 1\nkey n",
     {"page1"},
     "EFR",
     {5, 0, 1, 1, {}}},
    {"StartedDialogueIgnoresAllButOneAndTwo",
     {5, 0, 0, 3, {}},
     false,
     "key Space\nkey Esc\nkey Enter\nmouse left\nmouse right\nkey 3\nkey 2",
     {"page3"},
     "ER",
     {5, 0, 0, 3, {}}},
    {"TutorialDoneGoesStraightToThePostTest",
     {5, 0, 1, 1, {7, 8}},
     true,
     "key Space\nkey t\nkey x\nkey n\nkey Enter",
     {"post1", "post2"},
     "HR",
     {5, 1, 1, 1, {7, 8}}},
    {"CompletedRetakeDeclined",
     {5, 9, 1, 1, {7, 8}},
     true,
     "key Space\nkey n",
     {},
     "AR",
     {5, 9, 1, 1, {7, 8}}},
    {"CompletedRetakeAccepted",
     {5, 9, 1, 1, {7, 8}},
     false,
     "key Space\nkey y",
     {"page1"},
     "AR",
     {5, 0, 0, 1, {}}},
    {"CompletedEnterCountsAsNo",
     {5, 9, 1, 1, {}},
     false,
     "key Space\nkey Enter",
     {},
     "AR",
     {5, 9, 1, 1, {}}},
    {"LowPostGoodQuizzesDeclined",
     {5, 5, 1, 1, {7, 8}},
     true,
     "key Space\nkey Esc",
     {},
     "BR",
     {5, 5, 1, 1, {7, 8}}},
    {"LowPostGoodQuizzesAccepted",
     {5, 5, 1, 1, {7, 8}},
     false,
     "key Space\nkey Y",
     {"page1"},
     "BR",
     {5, 0, 0, 1, {}}},
    {"LowPostGoodQuizzesKeepsResumePage",
     {5, 5, 1, 3, {6}},
     false,
     "key Space\nkey y\nkey 2",
     {"page3"},
     "BER",
     {5, 0, 0, 3, {}}},
    {"LowPostNoQuizRecordedCountsAsGood",
     {5, 5, 1, 1, {}},
     true,
     "key Space\nkey n",
     {},
     "BR",
     {5, 5, 1, 1, {}}},
    {"LowPostOneLowQuizRestartsAtPageOne",
     {5, 5, 1, 3, {7, 3}},
     false,
     "key Space\nkey Space",
     {"page1"},
     "CR",
     {5, 0, 0, 1, {}}},
    {"LowPostTwoLowQuizzesRestartsAtPageOne",
     {5, 5, 1, 3, {3, 2, 9}},
     false,
     "key Space\nkey Space",
     {"page1"},
     "DR",
     {5, 0, 0, 1, {}}},
};

// GoogleTest wants these names unique and made of letters, digits and underscores, so a new row
// needs a Name of that kind.
INSTANTIATE_TEST_SUITE_P(Visits, EnterTopicTable, ::testing::ValuesIn(kVisits),
                         [](const auto& row) { return std::string(row.param.Name); });

using TopicFlowTest = ProgressTest;

TEST_F(TopicFlowTest, PreTestWithNoRightAnswerLeavesTheTopicUnstarted) {
  WriteTopic(1, 3, 2);
  // Three wrong answers, Enter past the results, n to the tutorial: the Pre-Test has no retry
  // question that would take a key.
  Keys("key x\nkey x\nkey x\nkey Enter\nkey n");
  Enter(1);
  EnterTopic();
  EXPECT_EQ(SavedRecord(1).PreTestScore, 0);
  // The next visit runs the Pre-Test again, without the results so far: the
  // first thing it waits on is the first question, under the test's title.
  size_t before = host.Frames.size();
  Keys("key t\nkey x\nkey x\nkey Enter\nkey n");
  EnterTopic();
  ASSERT_GT(host.Frames.size(), before);
  EXPECT_FALSE(host.Frames[before].Shows(kResultsTitle));
  EXPECT_EQ(host.Frames[before].Chars(2).find("PRE TITLE 1") != std::string::npos, true);
  EXPECT_EQ(SavedRecord(1).PreTestScore, 1);
}

TEST_F(TopicFlowTest, TestWithoutQuestionsStoresZero) {
  WriteTopic(1, 0, 0);
  SetRecord(1, {5, 7, 1, 1, {}});
  // A retake with no questions: no question, no retry, the score 0 saved.
  Keys("key Enter");
  Enter(1);
  RunPostTest();
  // The old 7 is replaced even though no question was played, since the score is the number of
  // right answers, here none.
  EXPECT_EQ(SavedRecord(1).PostTestScore, 0);
  EXPECT_TRUE(ProgramsRun().empty());
}

TEST_F(TopicFlowTest, RetriedAnswersCount) {
  WriteTopic(1, 1, 10);
  SetRecord(1, {5, 0, 1, 1, {}});
  // Slots 2, 5 and 9 wrong; two of the three put right in the retry.
  Keys(
      "key t\nkey x\nkey t\nkey t\nkey x\nkey t\nkey t\nkey t\nkey x\nkey t\n"
      "key a\nkey y\n"  // "a" is not an answer to the retry question
      "key t\nkey x\nkey t\nkey Enter");
  // Seven are right at first; slots 2 and 9 are put right and slot 5 stays wrong, so the score is
  // 9. The last Enter has to end the results, which shows that no second retry is offered.
  Enter(1);
  RunPostTest();
  EXPECT_FALSE(host.InputLeft());
  std::vector<std::string> trace = ProgramsRun();
  // Ten first plays and three repeats make 13. The check must come before begin() + 10, which is
  // valid only with enough entries.
  ASSERT_EQ(trace.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(trace.begin() + 10, trace.end()),
            (std::vector<std::string>{"post2", "post5", "post9"}));
  EXPECT_EQ(SavedRecord(1).PostTestScore, 9);
  // The retry question shows the last title again.
  const FrameHost::Shown* h = host.FirstShowing("You got some answers wrong!!");
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h->Chars(2).find("POST TITLE 1"), std::string::npos);
}

TEST_F(TopicFlowTest, RetryDeclinedKeepsTheFirstAnswers) {
  WriteTopic(1, 1, 3);
  SetRecord(1, {5, 0, 1, 1, {}});
  // The first Enter answers the retry question and counts as no; the second ends the results.
  Keys("key x\nkey t\nkey x\nkey Enter\nkey Enter");
  Enter(1);
  RunPostTest();
  EXPECT_EQ(ProgramsRun(), (std::vector<std::string>{"post1", "post2", "post3"}));
  EXPECT_EQ(SavedRecord(1).PostTestScore, 1);
}

TEST_F(TopicFlowTest, SlotsAboveTheQuestionCountPlayNoPart) {
  struct Row {
    char Leftover;
    const char* Keys;
    int Score;
    bool Retry;
  };
  const Row rows[] = {
      {'F', "key t\nkey t\nkey t\nkey Enter", 3, false},        // leftover wrongs: no retry
      {'T', "key x\nkey x\nkey x\nkey n\nkey Enter", 0, true},  // leftover rights: not counted
  };
  WriteTopic(1, 1, 3);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Leftover);
    SetRecord(1, {5, 0, 1, 1, {}});
    // Set before the run, in the slots that its three questions do not use. A scan of all slots
    // would offer a retry in the F row and give a score above 0 in the T row.
    for (int k = 4; k <= kAnswerSlots; ++k) AnswerMarks[size_t(k)] = row.Leftover;
    host.Frames.clear();
    Keys(row.Keys);
    Enter(1);
    RunPostTest();
    EXPECT_FALSE(host.InputLeft());
    EXPECT_EQ(SavedRecord(1).PostTestScore, row.Score);
    EXPECT_EQ(Showed("You got some answers wrong!!"), row.Retry);
  }
}

TEST_F(TopicFlowTest, ResultsWaitForADismissKeyOnly) {
  WriteTopic(1, 1, 1);
  struct Row {
    const char* Key;
    bool Dismisses;
  };
  const Row rows[] = {{"key Enter", true},   {"key Esc", true},    {"mouse left", true},
                      {"mouse right", true}, {"key y", false},     {"key Space", false},
                      {"key n", false},      {"key Down", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Key);
    host.Frames.clear();
    Keys(std::string("key t\n") + row.Key);
    Enter(1);
    // The run ends at the next wait for a key: the results' own wait, or the
    // tutorial offer once a key has dismissed them.
    EXPECT_THROW(RunPreTest(), InputExhausted);
    // The exception leaves RunPreTest midway, and windows may still be open. The loop after this
    // check closes them; otherwise they would carry over into the next row.
    EXPECT_EQ(Showed("Do you want to continue with the Tutorial ( Y/N ) ?"), row.Dismisses);
    while (OpenWindowCount() > 0) CloseWindow();
  }
}

TEST_F(TopicFlowTest, IntroductionWindowListsTheLines) {
  WriteTopic(1, 1, 1, true, {"First line", "Second longer line"});
  // The window ends on Enter, Esc, the mouse moved right or the right button.
  Keys("key a\nkey Space\nkey Enter\nkey t\nkey Enter\nkey n");
  // Here a and Space leave the window open, the first Enter closes it, t answers the one question,
  // the second Enter ends the results and n declines the tutorial.
  Enter(1);
  RunPreTest();
  EXPECT_FALSE(host.InputLeft());
  const FrameHost::Shown* f = host.FirstShowing("Second longer line");
  ASSERT_NE(f, nullptr);
  // Longest line 18, two lines: columns 29 to 50, rows 11 to 16.
  EXPECT_EQ(f->Cells[CellIndex(29, 11)].Ch, 201);
  // The 18 characters stand in columns 31 to 48, with a free column and the frame on each side.
  // Below the texts in rows 12 and 13, two more rows come before the frame in row 16.
  EXPECT_EQ(f->Cells[CellIndex(50, 16)].Ch, 188);
  EXPECT_EQ(f->Chars(12, 31, 40), "First line");
  EXPECT_EQ(f->Chars(13, 31, 48), "Second longer line");
  EXPECT_EQ(f->Cells[CellIndex(31, 12)].Attr, MakeAttr(14, 1));
  EXPECT_EQ(f->Cells[CellIndex(29, 11)].Attr, MakeAttr(15, 1));
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(TopicFlowTest, AClickClosesTheIntroductionWindow) {
  WriteTopic(1, 1, 1, true, {"Click to begin"});
  Keys("mouse left\nwait 300\nkey t\nkey Enter\nkey n");
  Enter(1);
  RunPreTest();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_EQ(ProgressTable[1].PreTestScore, 1);
}

TEST_F(TopicFlowTest, OutsideTheThreeTopicsNothingHappens) {
  // 0 and 4 lie right beside the valid 1 to 3, and 21 lies far outside.
  for (int t : {0, 4, 21}) {
    DisplayState.CurrentTopic = uint8_t(t);
    EnterTopic();
    RunPreTest();
    RunPostTest();
  }
  EXPECT_TRUE(host.Frames.empty());
}

TEST(LowQuizCountTest, CountsQuizzesBelowSixUpToQuizCount) {
  struct Row {
    std::vector<int> Scores;
    int Count;  // QuizCount
    int Low;
  };
  // Six itself is not low: 0, 2, 5 and 1 count in the fourth row, 9 and 6 do not. In the last row
  // QuizCount is 200 but six scores are set, and the answer stops at 6.
  const Row rows[] = {
      {{}, 0, 0},
      {{6, 7, 10}, 3, 0},
      {{5, 6}, 2, 1},
      {{0, 2, 9, 5, 1, 6}, 6, 4},
      {{7, 8, 1}, 2, 0},  // a stale third score is not judged
      {{1, 1, 1, 1, 1, 1}, 200, 6},
  };
  for (const Row& row : rows) {
    ProgressTable[2] = InitialTopicRecord("x");
    for (size_t q = 0; q < row.Scores.size(); ++q)
      ProgressTable[2].QuizScore[q + 1] = uint8_t(row.Scores[q]);
    // Set apart from the number of scores, so a row can have stale scores or a count that is too
    // large.
    ProgressTable[2].QuizCount = uint8_t(row.Count);
    EXPECT_EQ(LowQuizCount(2), row.Low) << row.Count;
  }
}

TEST_F(TopicFlowTest, WaitForKeyOfDiscardsKeysTypedAhead) {
  // "y" is typed before the question is asked; only "n" answers it.
  Keys("at 0 key y\nkey n");
  EXPECT_EQ(WaitForKeyOf(YesNoKeys), 'n');
  Keys("at 0 key y\nkey n");
  // GetKeyOf leaves the waiting keys alone, so the same script gives the y typed ahead. A question
  // that a stray key must not answer needs WaitForKeyOf.
  EXPECT_EQ(GetKeyOf(YesNoKeys), 'y');
}

TEST(KeySetsTest, OnlyCapitalAndSmallYMeanYes) {
  int yes = 0;
  // Each key that means yes adds 1, so a sum of 2 says that the rest of YesNoKeys means no.
  for (uint8_t k : YesNoKeys) yes += IsYesKey(k);
  EXPECT_EQ(yes, 2);
  EXPECT_TRUE(IsKeyOf(DismissKeys, Key::LeftButton));
  EXPECT_FALSE(IsKeyOf(DismissKeys, 'y'));
}

}  // namespace
}  // namespace tess::testing

namespace tess::testing {
namespace {

// The Post-Test with the real test question: Enter keeps the first answer
// (the right one), Space then Enter takes the second.
TEST_F(TopicFlowTest, PostTestWithTheRealTestQuestion) {
  BindQuizCommand();
  TopicFileSpec file;
  for (int k = 1; k <= 3; ++k) {
    file.PostTests.push_back(
        {"Question " + std::to_string(k), "#QE,2,1," + std::to_string(k), "right", "wrong"});
  }
  WriteTopicFile(file, MakeTopicFileName(1));
  SetRecord(1, {5, 0, 1, 1, {}});
  Keys(
      "key Enter\nkey Space\nkey Enter\nkey Space\nkey Enter\n"  // right, wrong, wrong
      "key y\n"
      "key Enter\nkey Space\nkey Enter\n"  // slot 2 put right, slot 3 wrong again
      "key Enter");
  Enter(1);
  RunPostTest();
  EXPECT_FALSE(host.InputLeft());
  // The first marks are T, F, F; the retry asks slots 2 and 3 again and gives T and F, hence TTF
  // and a score of 2.
  EXPECT_EQ(SavedRecord(1).PostTestScore, 2);
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ((std::string{AnswerMarks[1], AnswerMarks[2], AnswerMarks[3]}), "TTF");
}

}  // namespace
}  // namespace tess::testing
