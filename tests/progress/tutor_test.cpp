/*
 * Plays the tutor, the earlier-topic warning and the topic menu from scripted input, then checks
 * what the recording host saw. A test sets progress records and writes topic files first, queues
 * its input with Keys, and only then makes the call, which runs through to the end of the topic's
 * visit. Results are read from the shared progress and display state and from the first recorded
 * frame that shows a given text. Input left over, or a window still open, means the run took
 * another path than the one scripted.
 */
#include "progress/tutor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress_fixture.h"
#include "script/layout.h"
#include "shell/menu_tree.h"

namespace tess::testing {
namespace {

class TutorTest : public ProgressTest {
 protected:
  TutorTest() {
    // Section 21 runs the program "s21" so that a test sees it played.
    std::vector<std::vector<std::string>> sections(22, std::vector<std::string>{"#X"});
    // The index is the section number, so 22 entries are needed to reach section 21; the others
    // hold only their end mark.
    sections[21] = {"#Us21", "#X"};
    WriteCourseFile(sections);
  }
};

// One failing condition is enough: {0, 9, 1} is uncompleted through its Pre-Test alone, and {5, 7,
// 1} through a Post Test one below the limit of 8. A low but nonzero Pre-Test does not matter, as
// {1, 10, 1} shows.
TEST(IsUncompletedTest, TheTutorsRule) {
  struct Row {
    int Pre, Post, Done;
    bool Uncompleted;
  };
  const Row rows[] = {
      {0, 0, 0, true}, {0, 9, 1, true}, {5, 0, 0, true},  {5, 9, 0, true},
      {5, 0, 1, true}, {5, 7, 1, true}, {5, 8, 1, false}, {1, 10, 1, false},
  };
  for (const Row& row : rows) {
    TopicRecord& r = ProgressTable[1];
    r.PreTestScore = uint8_t(row.Pre);
    r.PostTestScore = uint8_t(row.Post);
    r.TutorialDone = uint8_t(row.Done);
    EXPECT_EQ(IsUncompleted(1), row.Uncompleted) << row.Pre << " " << row.Post << " " << row.Done;
  }
}

struct TutorCase {
  const char* Name;
  // Indexed from 0, so topic t is at t - 1.
  std::vector<RecordState> Records;  // topics 1 to 3
  int Chosen;                        // 0: none, section 21
  const char* Message;
  const char* VisitKeys;  // what the chosen topic's visit then asks for
};

std::ostream& operator<<(std::ostream& os, const TutorCase& c) { return os << c.Name; }

// Declared ahead of its definition because the test body below loops over all cases. The size must
// equal the number of cases in the definition, or the two declarations conflict and the build
// fails.
extern const TutorCase kTutorCases[6];

class TutorChoiceTable : public TutorTest, public ::testing::WithParamInterface<TutorCase> {};

TEST_P(TutorChoiceTable, ChoosesTheEarliestUncompletedTopic) {
  const TutorCase& c = GetParam();
  // The report card is expected as soon as one topic has a Pre-Test score above 0, and it then
  // needs a key of its own.
  bool anyPreTest = false;
  for (int t = 1; t <= 3; ++t) {
    SetRecord(t, c.Records[size_t(t - 1)]);
    anyPreTest |= c.Records[size_t(t - 1)].Pre > 0;
    WriteTopic(t, 1, 1, false);
  }
  // One key ends the rules, one the report card when there is one, one the
  // message; then the visit.
  std::string keys = "key Space\n";
  // A mouse click ends a timed wait too; the next event is held back so that
  // the same step of the wait does not take it as well.
  if (anyPreTest) keys += "mouse left\nwait 200\n";
  if (c.Chosen != 0) keys += std::string("key Space\n") + c.VisitKeys;
  Keys(keys);
  RunElectronicTutor();
  EXPECT_FALSE(host.InputLeft());
  // The clock is the host's. The rules wait 30 s and the report card 60 s, so a single wait that
  // ran its course would go far past this limit.
  EXPECT_LT(host.NowMs(), 1000) << "a timed wait did not end on its key";
  EXPECT_TRUE(Showed("The ELECTRONIC TUTOR is an Artificial Intelligence unit which "));
  EXPECT_EQ(Showed("* * *  REPORT  CARD  * * *"), anyPreTest);
  EXPECT_EQ(OpenWindowCount(), 0);
  if (c.Chosen == 0) {
    EXPECT_EQ(ProgramsRun(), std::vector<std::string>{"s21"});
    // With every topic complete, none of the messages that introduce a topic may appear.
    for (const TutorCase& other : kTutorCases) {
      if (*other.Message) {
        EXPECT_FALSE(Showed(other.Message)) << other.Message;
      }
    }
    return;
  }
  EXPECT_EQ(DisplayState.CurrentTopic, c.Chosen);
  EXPECT_EQ(ScriptFile.Name, MakeTopicFileName(c.Chosen));
  // The visit draws further screens after the message, so the recorded frame is examined, not the
  // final screen.
  const FrameHost::Shown* f = host.FirstShowing(c.Message);
  ASSERT_NE(f, nullptr);
  // Both column limits are inclusive, hence the - 1: the 33 characters of "We'll start with the
  // Pre Test for" fill columns 44 to 76.
  EXPECT_EQ(f->Chars(18, 44, 44 + int(std::string(c.Message).size()) - 1), c.Message);
  std::string name = ProgressTable[c.Chosen].Name();
  EXPECT_EQ(f->Chars(20, 48, 48 + int(name.size()) - 1), name);
  // CellIndex takes the column first, whereas Chars takes the row first.
  EXPECT_EQ(f->Cells[CellIndex(44, 18)].Attr, MakeAttr(0, 3));
  EXPECT_EQ(f->Cells[CellIndex(42, 16)].Ch, 201);
  EXPECT_NE(f->Chars(2).find("ELECTRONIC  TUTOR"), std::string::npos);
}

// Passes all three conditions of IsUncompleted: Pre-Test not 0, tutorial done, Post Test 9 of at
// least 8.
const RecordState kDone = {5, 9, 1, 1, {}};

// The message follows from what the chosen record lacks: no Pre-Test score asks for the Pre Test,
// an undone tutorial for the Tutorial, a done one with Post Test 0 for the Post Test, and a Post
// Test of 5 sends the student back to the Tutorial.
const TutorCase kTutorCases[] = {
    {"NothingTakenStartsWithTopicOnesPreTest",
     {{}, {}, {}},
     1,
     "We'll start with the Pre Test for",
     "key t\nkey Enter\nkey n"},
    {"TutorialLeftWithQuit",
     {{5, 0, 0, 4, {}}, {}, {}},
     1,
     "Now we'll take the Tutorial for ",
     "key Space\nkey 2"},
    {"TutorialDoneNoPostTest",
     {kDone, {5, 0, 1, 1, {}}, {}},
     2,
     "Now we'll take the Post Test for ",
     "key Space\nkey t\nkey Enter"},
    {"LowPostTestOnTopicThree",
     {kDone, kDone, {5, 5, 1, 1, {}}},
     3,
     "OK, back we go to the Tutorial for",
     "key Space\nkey n"},
    {"CompletedTopicsAreSkipped",
     {kDone, {}, {}},
     2,
     "We'll start with the Pre Test for",
     "key t\nkey Enter\nkey n"},
    {"AllCompletedPlaysTheClosingSection", {kDone, kDone, kDone}, 0, "", ""},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tutor, TutorChoiceTable, ::testing::ValuesIn(kTutorCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// No keys are queued, so both waits can end only by running out. The records have Pre-Test scores,
// which brings up the report card and its wait as well.
TEST_F(TutorTest, RulesScreenAndTheWaitsRunTheirCourseWithoutAKey) {
  for (int t = 1; t <= 3; ++t) SetRecord(t, kDone);
  RunElectronicTutor();
  // 30 s of rules and 60 s of report card, each a step short.
  EXPECT_GE(host.NowMs(), 29900 + 59900);
  const FrameHost::Shown* f = host.FirstShowing("selects the Topics to be studied");
  ASSERT_NE(f, nullptr);
  const std::pair<int, const char*> rules[] = {
      {8, "The ELECTRONIC TUTOR is an Artificial Intelligence unit which "},
      {9, "selects the Topics to be studied, based on a set of Rules."},
      {11, "It will always select the earliest uncompleted Topic.  A Topic"},
      {12, "is uncompleted if the Pre-test score is 0 OR the Tutorial has"},
      {13, "not been fully taken OR the Post Test score is less than 80%."},
      {15, "The ELECTRONIC TUTOR will not allow you to move to the next Topic"},
      {16, "until the preceding one has been fully completed."},
  };
  for (const auto& [row, text] : rules) {
    EXPECT_EQ(f->Chars(row, 7, 7 + int(std::string(text).size()) - 1), text);
    EXPECT_EQ(f->Cells[CellIndex(7, row)].Attr, MakeAttr(0, 3));
  }
  EXPECT_EQ(f->Cells[CellIndex(5, 6)].Ch, 201);
  EXPECT_EQ(f->Cells[CellIndex(75, 18)].Ch, 188);
  EXPECT_EQ(f->Cells[CellIndex(2, 5)].Ch, 178);  // the patterned background
  EXPECT_EQ(f->Cells[CellIndex(2, 5)].Attr, MakeAttr(1, 0));
  EXPECT_EQ(ProgramsRun(), std::vector<std::string>{"s21"});
}

struct WarningCase {
  const char* Name;
  std::vector<RecordState> Records;
  int Chosen;
  int Warned;  // the topic the warning names, 0 for none
  const char* Answer;
  // Equals Warned when the earlier topic is accepted, otherwise Chosen.
  int Entered;
};

std::ostream& operator<<(std::ostream& os, const WarningCase& c) { return os << c.Name; }

class EarlierTopicsTable : public TutorTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(EarlierTopicsTable, WarnsOnlyAboutAnUnfinishedEarliestTopic) {
  const WarningCase& c = GetParam();
  for (int t = 1; t <= 3; ++t) {
    SetRecord(t, c.Records[size_t(t - 1)]);
    WriteTopic(t, 1, 1, false);
  }
  std::string keys = c.Warned ? std::string(c.Answer) + "\n" : "";
  // The entered topic's visit: a Pre-Test of one question for a new topic,
  // otherwise the results and page 1 of the tutorial.
  keys += ProgressTable[c.Entered].PreTestScore == 0 ? "key t\nkey Enter\nkey n" : "key Space";
  Keys(keys);
  // Must be set before the call, which takes the chosen topic from here and leaves the entered one
  // in its place.
  DisplayState.CurrentTopic = uint8_t(c.Chosen);
  CheckEarlierTopics();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_EQ(DisplayState.CurrentTopic, c.Entered);
  EXPECT_EQ(ScriptFile.Name, MakeTopicFileName(c.Entered));
  EXPECT_EQ(OpenWindowCount(), 0);
  const FrameHost::Shown* f =
      host.FirstShowing("I do not recommend taking this Tutorial until you");
  // Checks both directions: a missing warning fails, and so does one that was not expected.
  ASSERT_EQ(f != nullptr, c.Warned != 0);
  if (!f) return;
  std::string name = ProgressTable[c.Warned].Name();
  EXPECT_EQ(f->Chars(18, 25, 25 + int(name.size()) - 1), name);
  EXPECT_EQ(f->Cells[CellIndex(25, 18)].Attr, MakeAttr(1, 3));
  EXPECT_EQ(f->Chars(16, 14, 56), "Please consider starting with the Tutorial ");
  EXPECT_EQ(f->Chars(20, 14, 62), "Do you want to take the earlier Tutorial ( Y/N ).");
  EXPECT_EQ(f->Cells[CellIndex(14, 20)].Attr, MakeAttr(0, 3));
  EXPECT_EQ(f->Cells[CellIndex(12, 8)].Ch, 201);
  // The cursor waits behind the question, whose last character is in column 62.
  EXPECT_EQ(f->Cursor.Col, 66);
  EXPECT_EQ(f->Cursor.Row, 20);
  EXPECT_NE(f->Chars(2).find("CHOOSE  A  NEW  TOPIC"), std::string::npos);
}

const RecordState kUnfinishedLow = {4, 0, 0, 1, {}};

// The warning has a narrower rule than IsUncompleted. A done tutorial is enough even with a Post
// Test of 3, and a Pre-Test of 8 stands in for an undone tutorial. In HighPreTestCountsAsKnown
// topic 1 passes that way, and topic 2 with its score of 2 is still not warned about.
const WarningCase kWarningCases[] = {
    {"TopicOneNeverWarns", {{}, {}, {}}, 1, 0, "", 1},
    {"YesTakesTheEarlierTopic", {kUnfinishedLow, {}, {}}, 3, 1, "key Y", 1},
    {"SmallYTakesTheEarlierTopic", {kUnfinishedLow, {}, {}}, 3, 1, "key y", 1},
    {"NoKeepsTheChosenTopic", {kUnfinishedLow, {}, {}}, 3, 1, "key n", 3},
    {"EnterKeepsTheChosenTopic", {kUnfinishedLow, {}, {}}, 3, 1, "key Enter", 3},
    {"MouseKeepsTheChosenTopic", {kUnfinishedLow, {}, {}}, 3, 1, "mouse left", 3},
    {"OtherKeysAreIgnored", {kUnfinishedLow, {}, {}}, 3, 1, "key a\nkey Space\nkey Y", 1},
    {"NothingTakenWarnsAboutTopicOne", {{}, {}, {}}, 2, 1, "key n", 2},
    {"HighPreTestCountsAsKnown", {{8, 0, 0, 1, {}}, {2, 0, 0, 1, {}}, {}}, 3, 0, "", 3},
    {"EarlierTutorialDone", {{5, 3, 1, 1, {}}, {}, {}}, 2, 0, "", 2},
    {"SecondTopicUnfinished", {{5, 3, 1, 1, {}}, {}, {}}, 3, 2, "key y", 2},
};

INSTANTIATE_TEST_SUITE_P(Choose, EarlierTopicsTable, ::testing::ValuesIn(kWarningCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// The single Down after the visit proves the position: from item 3 it reaches item 4 and leaves,
// while from item 1 it would reach item 2 and enter a topic.
TEST_F(TutorTest, ChooseTopicReopensOnTheLastChoice) {
  for (int t = 1; t <= 3; ++t) WriteTopic(t, 1, 1, false);
  SetRecord(1, {5, 0, 0, 1, {}});
  SetRecord(2, {5, 0, 0, 1, {}});
  // Topic 3 (warned about topic 1: declined), then Down once more from the
  // third item to "Return to Tutorial Menu".
  Keys(
      "key Down\nkey Down\nkey Enter\n"
      "key n\nkey t\nkey Enter\nkey n\n"
      "key Down\nkey Enter");
  ChooseTopic(TopicsMenu);
  EXPECT_FALSE(host.InputLeft());
  // The one-question Pre-Test was taken and scored, so topic 3 really was entered after the
  // warning was declined.
  EXPECT_EQ(ProgressTable[3].PreTestScore, 1);
  EXPECT_EQ(OpenWindowCount(), 0);
  const FrameHost::Shown* menu = host.FirstShowing("introduction to Fractions");
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->Chars(2).find("CHOOSE  A  NEW  TOPIC"), std::string::npos);
  EXPECT_EQ(menu->Cells[CellIndex(2, 5)].Ch, 178);
}

TEST_F(TutorTest, ChooseTopicStartsOnItemOneEachTime) {
  for (int t = 1; t <= 3; ++t) WriteTopic(t, 1, 1, false);
  // Up from item 1 reaches item 4 in a one-column menu that wraps; Enter on
  // the first item would enter topic 1 instead.
  Keys("key Down\nkey Down\nkey Down\nkey Enter");
  ChooseTopic(TopicsMenu);
  // The same keys must work again. Had the menu kept item 4 from the first call, three Downs would
  // wrap round to item 3 and enter a topic.
  Keys("key Down\nkey Down\nkey Down\nkey Enter");
  ChooseTopic(TopicsMenu);
  EXPECT_FALSE(host.InputLeft());
  EXPECT_TRUE(ProgramsRun().empty());
}

}  // namespace
}  // namespace tess::testing
