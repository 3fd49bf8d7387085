// The monkey in the suite: a few hundred short runs of the bundled lessons
// with fixed seeds, in shards so that they run side by side.
#include "monkey.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <string>

#include "run_support.h"

namespace tess::monkey {
namespace {

constexpr int kShards = 10;
constexpr int kRunsPerShard = 24;

// In memory where the system has such a folder: every save of the progress
// file is flushed to the disk, which would cost more than the run itself.
std::filesystem::path Scratch(int shard) {
  if (access("/dev/shm", W_OK) != 0) return testing::FreshDirectory("shard");
  auto dir = std::filesystem::path("/dev/shm") /
             ("tessarin-monkey-" + std::to_string(getpid()) + "-" + std::to_string(shard));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

RunSetup SuiteSetup(int shard) {
  RunSetup setup;
  setup.Headless = TESSARIN_HEADLESS;
  setup.Lessons = TESSARIN_BUILT_LESSONS;
  setup.Scratch = Scratch(shard);
  setup.Events = 60;
  static const bool absolute = RunnerHasAbsoluteMouse(TESSARIN_HEADLESS);
  setup.AbsoluteMouse = absolute;
  return setup;
}

class Monkey : public ::testing::TestWithParam<int> {};

TEST_P(Monkey, RandomEventsOnTheBundledLessonsEndCleanly) {
  RunSetup setup = SuiteSetup(GetParam());
  for (int run = 0; run < kRunsPerShard; ++run) {
    auto seed = static_cast<uint32_t>(GetParam() * kRunsPerShard + run + 1);
    Outcome outcome = PlayOnce(setup, seed);
    EXPECT_EQ(outcome.Problem, "") << "seed " << seed << " (scripts/monkey.sh --seed " << seed
                                   << "), status " << outcome.Status << "\n"
                                   << outcome.Output.substr(0, 4000);
  }
  if (!HasFailure()) std::filesystem::remove_all(setup.Scratch);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Range(0, kShards));

TEST(MonkeyEvents, TheSameSeedGivesTheSameEventsAndOthersDiffer) {
  EXPECT_EQ(RandomEvents(7, 200, true), RandomEvents(7, 200, true));
  EXPECT_NE(RandomEvents(7, 200, true), RandomEvents(8, 200, true));
  std::string events = RandomEvents(7, 2000, false);
  for (const char* kind : {"key Enter\n", "key Esc\n", "key F", "text ", "mouse move ",
                           "mouse left\n", "mouse right\n", "wait "}) {
    EXPECT_NE(events.find(kind), std::string::npos) << kind;
  }
  EXPECT_EQ(events.find("click"), std::string::npos);
  std::string absolute = RandomEvents(7, 2000, true);
  EXPECT_NE(absolute.find("\nclick "), std::string::npos);
  EXPECT_NE(absolute.find("\nmouse at "), std::string::npos);
}

// The check that judges every run: each kind of damage is named.
TEST(MonkeyProgressCheck, NamesEveryKindOfDamage) {
  std::string good;
  for (int t = 0; t < 3; ++t) {
    std::string record(78, '\0');
    record[0] = 5;
    record.replace(1, 5, "Topic");
    record[36] = 10;  // the highest score
    record[38] = 6;   // the most quizzes
    record[50] = 'r';
    record[76] = 1;
    record[77] = 1;
    good += record;
  }
  EXPECT_EQ(ProgressFileProblem(good, good), "");
  struct Case {
    size_t At;
    int Value;
    const char* Named;
  };
  const Case cases[] = {
      {2, 'x', "name changed"},     {0, 4, "name changed"},      {50, 's', "reserved"},
      {36, 11, "score 11"},         {37, 200, "score 200"},      {44, 11, "score 11"},
      {38, 7, "quiz count 7"},      {78 + 76, 0, "resume page 0"}, {2 * 78 + 77, 2, "tutorial done 2"},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    bad[c.At] = static_cast<char>(c.Value);
    EXPECT_NE(ProgressFileProblem(good, bad).find(c.Named), std::string::npos) << c.At;
  }
  EXPECT_NE(ProgressFileProblem(good, good.substr(0, 233)).find("233 bytes"), std::string::npos);
  EXPECT_NE(ProgressFileProblem(good, good + "x").find("235 bytes"), std::string::npos);
}

}  // namespace
}  // namespace tess::monkey
