/*
 * Takes RestartTopic and RetakePostTest through scripted runs: the list of topics, the picked
 * topic's results, the question, and the change or the refusal. A restart asks before it erases a
 * topic, and a retake asks when an earlier Post-Test score would go. Records are set first, saved
 * where the file is to be compared, and the keys are queued before the call. The outcome is judged
 * by the recorded screens, the table in memory and the progress file.
 */
#include "progress/restart_retake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/pick_list.h"
#include "progress_fixture.h"

namespace tess::testing {
namespace {

using RestartRetakeTest = ProgressTest;

// Puts the topic number beside the name, as in "Fractions=2", so one comparison checks name,
// number and order.
std::vector<std::string> Names(const std::vector<TopicChoice>& choices) {
  std::vector<std::string> names;
  for (const TopicChoice& c : choices) names.push_back(c.Name + "=" + std::to_string(c.Topic));
  return names;
}

// A Pre-Test score above 0 puts a topic on the restart list; the retake list also wants the done
// flag.
TEST_F(RestartRetakeTest, ListsHoldTheQualifyingTopicsInOrder) {
  struct Row {
    std::vector<RecordState> Records;
    std::vector<std::string> Restart, Retake;
  };
  const Row rows[] = {
      {{{}, {}, {}}, {}, {}},
      // A tutorial left unfinished: restart only.
      {{{}, {3, 0, 0, 4, {}}, {}}, {"Fractions=2"}, {}},
      // A done tutorial with or without a Post-Test: both.
      {{{5, 0, 1, 1, {}}, {}, {2, 9, 1, 1, {}}},
       {"Numbers=1", "Equations=3"},
       {"Numbers=1", "Equations=3"}},
      // A done flag without a Pre-Test is not a started topic.
      {{{0, 0, 1, 1, {}}, {1, 0, 0, 1, {}}, {}}, {"Fractions=2"}, {}},
  };
  for (const Row& row : rows) {
    // All three records are set for every row, so nothing carries over; Records[0] belongs to
    // topic 1.
    for (int t = 1; t <= 3; ++t) SetRecord(t, row.Records[size_t(t - 1)]);
    EXPECT_EQ(Names(RestartChoices()), row.Restart);
    EXPECT_EQ(Names(RetakeChoices()), row.Retake);
  }
}

TEST_F(RestartRetakeTest, RestartRefusesWhenNothingIsStarted) {
  std::string before = ReadFileBytes(std::string(ProgressFileName));
  // All three keys must be used up: y and Space leave the message standing and Esc ends it.
  Keys("key y\nkey Space\nkey Esc");
  RestartTopic();
  EXPECT_FALSE(host.InputLeft());
  const FrameHost::Shown* f = host.FirstShowing("You cannot RESTART a Topic since you haven't");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Chars(12, 15, 58), "You cannot RESTART a Topic since you haven't");
  EXPECT_EQ(f->Chars(14, 15, 61), "started any yet!!  Make another Menu Selection.");
  EXPECT_EQ(f->Cells[CellIndex(15, 12)].Attr, MakeAttr(0, 3));
  EXPECT_EQ(f->Cells[CellIndex(10, 10)].Ch, 201);
  EXPECT_EQ(f->Cells[CellIndex(70, 16)].Ch, 188);
  // This title has two spaces after TOPIC and the list's own title has one, so the two cannot
  // share one expected text.
  EXPECT_NE(f->Chars(2).find("* * *  RESTART  WHICH  TOPIC  * * *"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(std::string(ProgressFileName)), before);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(RestartRetakeTest, RetakeRefusesWhenNoTutorialIsDone) {
  // Topic 1 is started but its done flag is 0, which would do for a restart and not for a retake.
  SetRecord(1, {5, 0, 0, 3, {}});
  RetakePostTest();  // no key: the message stays its ten seconds
  EXPECT_GE(host.NowMs(), 9900);
  const FrameHost::Shown* f = host.FirstShowing("You cannot take a post-test since you haven't");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Chars(12, 14, 58), "You cannot take a post-test since you haven't");
  EXPECT_EQ(f->Chars(14, 14, 39), "completed any Tutorials!! ");
  EXPECT_NE(f->Chars(2).find("* * *  TESSARIN  TUTORIAL  * * *"), std::string::npos);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(RestartRetakeTest, RestartWipesOnlyThePickedTopic) {
  // Both topics qualify, so the list has two entries and Down is needed to reach topic 2.
  SetRecord(1, {5, 0, 0, 3, {4}});
  SetRecord(2, {3, 9, 1, 1, {7, 8}});
  SaveProgress();
  // The second entry, the results, yes, the closing message.
  Keys("key Down\nkey Enter\nkey Enter\nkey y\nkey Space");
  RestartTopic();
  EXPECT_FALSE(host.InputLeft());
  // The wiped record equals a fresh one that keeps the topic's name.
  EXPECT_EQ(SavedRecord(2), InitialTopicRecord("Fractions"));
  EXPECT_EQ(SavedRecord(1).PreTestScore, 5);
  EXPECT_EQ(SavedRecord(1).ResumePage, 3);
  EXPECT_EQ(DisplayState.CurrentTopic, 2);
  const FrameHost::Shown* list = host.FirstShowing("Fractions");
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->Chars(2).find("* * *  RESTART  WHICH  TOPIC * * *"), std::string::npos);
  const FrameHost::Shown* ask = host.FirstShowing("Are you sure you want to restart?  If you do");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Chars(12, 16, 59), "Are you sure you want to restart?  If you do");
  EXPECT_EQ(ask->Chars(14, 16, 62), "all previous scores in this Topic will be lost!");
  EXPECT_EQ(ask->Chars(16, 16, 50), "Please enter your decision ( Y/N ) ");
  // The prompt ends at column 50, so the cursor at 60 has a place of its own and does not just
  // follow the text.
  EXPECT_EQ(ask->Cursor.Col, 60);
  EXPECT_EQ(ask->Cursor.Row, 16);
  EXPECT_TRUE(ask->Shows(kResultsTitle));  // asked over the topic's results
  const FrameHost::Shown* done = host.FirstShowing("All previous results have been erased!");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Chars(14, 16, 61), "To retake this Topic, select ELECTRONIC TUTOR ");
  EXPECT_EQ(done->Chars(16, 16, 46), "or CHOOSE A TOPIC at the  Menu.");
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(RestartRetakeTest, OnlyYesConfirms) {
  const char* answers[] = {"key n", "key N", "key Enter", "key Esc", "mouse left", "mouse right"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    // Set again for each answer, so that a wrong erasure in one round cannot cause failures in the
    // next.
    SetRecord(1, {5, 6, 1, 1, {7}});
    SaveProgress();
    std::string before = ReadFileBytes(std::string(ProgressFileName));
    // Restart: pick, results, the answer. Retake: pick, any key, the answer.
    Keys(std::string("key Enter\nkey Enter\n") + answer);
    RestartTopic();
    Keys(std::string("key Enter\nkey Space\n") + answer);
    RetakePostTest();
    EXPECT_FALSE(host.InputLeft());
    EXPECT_EQ(ReadFileBytes(std::string(ProgressFileName)), before);
    // The file alone would not show a score cleared in memory and not saved, so the table is
    // checked too.
    EXPECT_EQ(ProgressTable[1].PostTestScore, 6);
  }
}

TEST_F(RestartRetakeTest, CancelledListChangesNothing) {
  SetRecord(1, {5, 6, 1, 1, {7}});
  SaveProgress();
  std::string before = ReadFileBytes(std::string(ProgressFileName));
  for (const char* cancel : {"key Esc", "mouse right"}) {
    SCOPED_TRACE(cancel);
    host.Frames.clear();
    Keys(cancel);
    RestartTopic();
    Keys(cancel);
    RetakePostTest();
    EXPECT_FALSE(host.InputLeft());
    // No results screen means that no topic was picked.
    EXPECT_FALSE(Showed(kResultsTitle));
  }
  EXPECT_EQ(ReadFileBytes(std::string(ProgressFileName)), before);
  // The list was run with marking off: Space marked nothing.
  EXPECT_EQ(PickSettings.MarkingOn, 0);
}

TEST_F(RestartRetakeTest, RetakeWithoutAnEarlierPostTestAsksNothing) {
  WriteTopic(2, 1, 2);
  // With a Post-Test score of 0 there is nothing to lose, so after Enter picks the topic and Space
  // passes its results, the two t answers go straight to the test.
  SetRecord(2, {3, 0, 1, 1, {}});
  Keys("key Enter\nkey Space\nkey t\nkey t\nkey Enter");
  RetakePostTest();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_FALSE(Showed("Are you sure you want to retake it ?  If you do"));
  EXPECT_EQ(ProgramsRun(), (std::vector<std::string>{"post1", "post2"}));
  EXPECT_EQ(SavedRecord(2).PostTestScore, 2);
  // ScriptFile names topic 2's file, so the retake used the script of the picked topic.
  EXPECT_EQ(ScriptFile.Name, MakeTopicFileName(2));
  const FrameHost::Shown* list = host.FirstShowing("Fractions");
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->Chars(2).find("* * *  RETAKE  WHICH  POST-TEST ?  * * *"), std::string::npos);
}

TEST_F(RestartRetakeTest, ConfirmedRetakeClearsTheOldScoreAndMayStoreALowerOne) {
  WriteTopic(1, 1, 2);
  SetRecord(1, {5, 9, 1, 1, {}});
  // Pick, any key after the results, yes, then one right and one wrong with
  // the retry declined.
  Keys("key Enter\nmouse left\nkey y\nkey t\nkey x\nkey n\nkey Enter");
  RetakePostTest();
  EXPECT_FALSE(host.InputLeft());
  // The new 1 replaces the old 9: the latest score is kept and not the best.
  EXPECT_EQ(SavedRecord(1).PostTestScore, 1);
  const FrameHost::Shown* ask =
      host.FirstShowing("Are you sure you want to retake it ?  If you do");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Chars(14, 16, 61), "your previous score in this test will be lost!");
  EXPECT_EQ(ask->Chars(16, 16, 53), "Please enter your decision ( y or n ) ");
  EXPECT_EQ(ask->Cursor.Col, 60);
  EXPECT_EQ(ask->Cursor.Row, 16);
}

TEST_F(RestartRetakeTest, TopicsOfTheSameNameAreKeptApart) {
  ProgressTable[2].SetName("Numbers");
  SetRecord(1, {5, 0, 0, 3, {}});
  SetRecord(2, {3, 0, 0, 2, {}});
  SaveProgress();
  // Down moves to the second of two equal names, so the topic has to be taken by its number; a
  // search by name would stop at topic 1.
  Keys("key Down\nkey Enter\nkey Enter\nkey y\nkey Space");
  RestartTopic();
  EXPECT_EQ(SavedRecord(1).PreTestScore, 5);
  EXPECT_EQ(SavedRecord(2).PreTestScore, 0);
  EXPECT_EQ(DisplayState.CurrentTopic, 2);
}

}  // namespace
}  // namespace tess::testing
