// The whole program through the tutoring choices: a topic visit from the
// Electronic Tutor with its tests, tutorial pages and the progress it saves;
// leaving a tutorial and coming back to it; restart; the sample test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "records/topic_record.h"
#include "run_support.h"

namespace tess::testing {
namespace {

// From start-up to the tutorial menu's Electronic Tutor, past its rules and
// its message window.
const std::string kToTheTutor =
    "key Esc\nkey Esc\n"   // logo and title
    "key A\nkey E\n"       // Algebra Tutorial, Electronic Tutor
    "key Esc\nkey Esc\n";  // the rules, the tutor's message

bool Shows(const PrintedScreen& s, const std::string& text) {
  for (const auto& row : s.Rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TopicRecord Topic(const std::filesystem::path& dir, int t) {
  std::string bytes = ReadFile(dir / "tessarin.dat");
  EXPECT_EQ(bytes.size(), static_cast<size_t>(kProgressFileSize));
  return DecodeTopicRecord(std::string_view(bytes).substr((t - 1) * kTopicRecordSize));
}

class TutoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = BuildFixture("basic");
    initial_ = ReadFile(dir_ / "tessarin.dat");
  }
  std::filesystem::path dir_;
  std::string initial_;
};

TEST_F(TutoringTest, TheTutorTakesANewTopicThroughItsStages) {
  RunResult r = RunHeadless(dir_, kToTheTutor +
                                      "snap\nkey Enter\n"          // Pre-Test: the right answer
                                      "snap\nkey Enter\n"          // its results
                                      "snap\nkey y\n"              // the tutorial offer
                                      "key Enter\nkey Enter\n"     // pages 1 and 2: CONTINUE
                                      "snap\nkey Enter\n"          // page 3 (#F), CONTINUE
                                      "snap\nkey y\n"              // the Post-Test offer
                                      "key Down\nkey Enter\n"      // Post-Test: a wrong answer
                                      "snap\nkey y\n"              // try it again?
                                      "key Enter\n"                // the right answer this time
                                      "snap\nkey Enter\n"          // the results
                                      "snap\n");                   // back at the tutorial menu
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 9u) << r.Out << r.Err;
  EXPECT_TRUE(Shows(screens[0], "Pre-Test 1"));
  EXPECT_TRUE(Shows(screens[0], "A.  Right"));
  EXPECT_TRUE(Shows(screens[1], "TEST  RESULTS  FOR  THIS  TOPIC"));
  EXPECT_EQ(screens[1].Attr(21, 17), 0x0C);   // one row of the light red Pre-Test bar
  EXPECT_EQ(screens[1].Attr(21, 16), 0x0E);
  EXPECT_TRUE(Shows(screens[2], "Do you want to continue with the Tutorial ( Y/N ) ?"));
  EXPECT_TRUE(Shows(screens[3], "Topic 1 page 3"));
  EXPECT_TRUE(Shows(screens[4], "Do you want to take the Post-Test now ( Y/N ) ?"));
  EXPECT_TRUE(Shows(screens[5], "You got some answers wrong!!"));
  EXPECT_TRUE(Shows(screens[6], "TEST  RESULTS  FOR  THIS  TOPIC"));
  EXPECT_EQ(screens[6].Attr(31, 17), 0x0A);   // the Post-Test counts the retried answer
  EXPECT_TRUE(Shows(screens[7], "* * *  TESSARIN  TUTORIAL  * * *"));

  TopicRecord t1 = Topic(dir_, 1);
  EXPECT_EQ(t1.PreTestScore, 1);
  EXPECT_EQ(t1.PostTestScore, 1);
  EXPECT_EQ(t1.TutorialDone, 1);
  EXPECT_EQ(t1.ResumePage, 1);
  EXPECT_EQ(t1.Name(), "introduction to Numbers");
  std::string now = ReadFile(dir_ / "tessarin.dat");
  EXPECT_EQ(now.substr(kTopicRecordSize), initial_.substr(kTopicRecordSize));   // 2 and 3 untouched
}

TEST_F(TutoringTest, QuitOnATutorialPageAndComeBackToIt) {
  RunResult first = RunHeadless(dir_, kToTheTutor +
                                          "key Enter\nkey Enter\nkey y\n"   // Pre-Test, results, yes
                                          "key Enter\n"                     // page 1: CONTINUE
                                          "key Right\nkey Enter\n"          // page 2: QUIT
                                          "snap\n");
  auto screens = Screens(first.Out);
  ASSERT_GE(screens.size(), 1u) << first.Out;
  EXPECT_TRUE(Shows(screens[0], "* * *  TESSARIN  TUTORIAL  * * *"));   // the visit ended
  TopicRecord t1 = Topic(dir_, 1);
  EXPECT_EQ(t1.ResumePage, 2);
  EXPECT_EQ(t1.TutorialDone, 0);

  // The tutor now says the tutorial comes next; the topic asks where to go on.
  RunResult second = RunHeadless(dir_,
                                 "key Esc\nkey Esc\nkey A\nkey E\n"
                                 "key Esc\nkey Esc\n"   // the rules, the report card
                                 "snap\nkey Esc\n"      // the tutor's message
                                 "key Esc\n"            // the results so far
                                 "snap\nkey 2\n"        // already started: 2 goes on
                                 "snap\n");
  screens = Screens(second.Out);
  ASSERT_GE(screens.size(), 3u) << second.Out;
  EXPECT_TRUE(Shows(screens[0], "Now we'll take the Tutorial for "));
  EXPECT_TRUE(Shows(screens[0], "introduction to Numbers"));
  EXPECT_TRUE(Shows(screens[1], "You have already started this Topic."));
  EXPECT_TRUE(Shows(screens[2], "Topic 1 page 2"));
}

TEST_F(TutoringTest, RestartWipesTheTopic) {
  // Take the Pre-Test once and leave, then restart the topic.
  RunHeadless(dir_, kToTheTutor + "key Enter\nkey Enter\nkey n\n");
  ASSERT_EQ(Topic(dir_, 1).PreTestScore, 1);
  RunResult r = RunHeadless(dir_,
                            "key Esc\nkey Esc\nkey A\nkey R\n"
                            "snap\nkey Enter\n"     // the list of started topics
                            "key Enter\n"           // their results
                            "snap\nkey y\n"         // are you sure?
                            "snap\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 3u) << r.Out;
  EXPECT_TRUE(Shows(screens[0], "introduction to Numbers"));
  EXPECT_FALSE(Shows(screens[0], "introduction to Fractions"));
  EXPECT_TRUE(Shows(screens[1], "Are you sure you want to restart?  If you do"));
  EXPECT_TRUE(Shows(screens[2], "All previous results have been erased!"));
  EXPECT_EQ(ReadFile(dir_ / "tessarin.dat"), initial_);
}

TEST_F(TutoringTest, RestartRefusesWhenNothingIsStarted) {
  RunResult r = RunHeadless(dir_, "key Esc\nkey Esc\nkey A\nkey R\nsnap\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 1u) << r.Out;
  EXPECT_TRUE(Shows(screens[0], "You cannot RESTART a Topic since you haven't"));
}

TEST_F(TutoringTest, TheSampleTestScoresAndLeavesTheProgressAlone) {
  RunResult r = RunHeadless(dir_,
                            "key Esc\nkey Esc\nkey K\nkey S\n"
                            "key Enter\n"          // section 22: CONTINUE
                            "snap\nkey Enter\n"    // the introduction window
                            "key Enter\n"          // the question: the right answer
                            "snap\nkey Enter\n"    // the score
                            "snap\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 3u) << r.Out << r.Err;
  EXPECT_TRUE(Shows(screens[0], "One question."));
  // The score counts right answers: one of one question is one row of the bar.
  EXPECT_TRUE(Shows(screens[1], "Looks like you need LOTS of help with this."));
  EXPECT_EQ(screens[1].Attr(35, 19), 0x04);
  EXPECT_EQ(screens[1].Attr(35, 18), 0x0E);
  EXPECT_TRUE(Shows(screens[2], "* * *  ABOUT  KESTRALE  * * *"));
  EXPECT_EQ(ReadFile(dir_ / "tessarin.dat"), initial_);
}

TEST_F(TutoringTest, SummaryShowsTheBarsAndTheNames) {
  RunHeadless(dir_, kToTheTutor + "key Enter\nkey Enter\nkey n\n");   // Pre-Test 1 right
  RunResult r = RunHeadless(dir_, "key Esc\nkey Esc\nkey A\nkey S\nsnap\nkey a\nsnap\nkey x\n");
  auto screens = Screens(r.Out);
  ASSERT_GE(screens.size(), 2u) << r.Out;
  EXPECT_TRUE(Shows(screens[0], "SUMMARY  OF  RESULTS"));
  EXPECT_EQ(screens[0].Attr(23, 17), 0x04);   // topic A's Pre-Test bar, one row
  EXPECT_EQ(screens[0].Attr(23, 16), 0x0E);
  EXPECT_TRUE(Shows(screens[1], "introduction to Numbers"));
}

}  // namespace
}  // namespace tess::testing
