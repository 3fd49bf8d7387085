// The progress file: byte-exact load and save, the record operations, the
// file failures, and a save that never leaves tessarin.dat missing, short or
// mixed, wherever it is interrupted.
#include "records/progress_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/runtime_error.h"

namespace tess {
namespace {

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(random() & 0xFF);
  return s;
}

int ErrorOf(void (*operation)()) {
  try {
    operation();
  } catch (const RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

class ProgressFileTest : public ::testing::Test {
 protected:
  ProgressFileTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tess-progress-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ProgressTable = ProgressTableRecord{};
  }
  ~ProgressFileTest() override {
    SetSaveFaultHook(nullptr);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  static std::string Names() {
    std::string bytes;
    for (const char* name :
         {"introduction to Numbers", "introduction to Fractions", "introduction to Equations"}) {
      bytes += EncodeTopicRecord(InitialTopicRecord(name));
    }
    return bytes;
  }
  static bool OnlyFileIs(const std::string& name) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      ++count;
      if (entry.path().filename() != name) return false;
    }
    return count == 1;
  }

  std::filesystem::path dir_, previous_;
};

TEST_F(ProgressFileTest, LoadThenSaveReproducesEveryByte) {
  // Random bytes everywhere: the reserved bytes, the characters after each
  // name's length, and out-of-range values all come back as they were.
  for (unsigned seed : {1u, 2u, 3u}) {
    std::string bytes = RandomBytes(kProgressFileSize, seed);
    WriteAll("tessarin.dat", bytes);
    LoadProgress();
    SaveProgress();
    EXPECT_EQ(ReadAll("tessarin.dat"), bytes) << seed;
  }
  EXPECT_TRUE(OnlyFileIs("tessarin.dat"));
}

TEST_F(ProgressFileTest, RecordsAreLoadedInTopicOrder) {
  WriteAll("tessarin.dat", Names());
  LoadProgress();
  EXPECT_EQ(ProgressTable[1].Name(), "introduction to Numbers");
  EXPECT_EQ(ProgressTable[3].Name(), "introduction to Equations");
  EXPECT_EQ(ProgressTable[2].ResumePage, 1);
  EXPECT_THROW(ProgressTable[0], std::out_of_range);
  EXPECT_THROW(ProgressTable[4], std::out_of_range);
}

TEST_F(ProgressFileTest, FileFailuresOnLoad) {
  EXPECT_EQ(ErrorOf(LoadProgress), kErrorFileNotFound);
  WriteAll("tessarin.dat", Names().substr(0, 233));
  EXPECT_EQ(ErrorOf(LoadProgress), kErrorReadPastEnd);
  std::filesystem::remove("tessarin.dat");
  std::filesystem::create_directory("tessarin.dat");  // there, but not a readable file
  EXPECT_EQ(ErrorOf(LoadProgress), kErrorFileAccess);
}

TEST_F(ProgressFileTest, ResetTopicKeepsOnlyTheNameAndSaves) {
  WriteAll("tessarin.dat", Names());
  LoadProgress();
  TopicRecord& r = ProgressTable[2];
  r.PreTestScore = 6;
  r.PostTestScore = 9;
  r.QuizCount = 2;
  r.QuizScore[1] = 4;
  r.QuizScore[2] = 5;
  r.ResumePage = 12;
  r.TutorialDone = 1;
  r.Reserved[3] = 42;
  ResetTopic(2);
  TopicRecord expected = InitialTopicRecord("introduction to Fractions");
  expected.Reserved[3] = 42;
  EXPECT_EQ(ProgressTable[2], expected);
  EXPECT_EQ(ReadAll("tessarin.dat").substr(78, 78), EncodeTopicRecord(expected));
}

TEST_F(ProgressFileTest, ResetTutorialKeepsThePreTestAndDoesNotSave) {
  WriteAll("tessarin.dat", Names());
  LoadProgress();
  TopicRecord& r = ProgressTable[1];
  r.PreTestScore = 6;
  r.PostTestScore = 9;
  r.QuizCount = 3;
  r.QuizScore[3] = 7;
  r.ResumePage = 12;
  r.TutorialDone = 1;
  ResetTutorial(1);
  EXPECT_EQ(r.PreTestScore, 6);
  EXPECT_EQ(r.PostTestScore, 0);
  EXPECT_EQ(r.QuizCount, 0);
  EXPECT_EQ(r.QuizScore[3], 0);
  EXPECT_EQ(r.ResumePage, 1);
  EXPECT_EQ(r.TutorialDone, 0);
  EXPECT_EQ(ReadAll("tessarin.dat"), Names());
}

TEST_F(ProgressFileTest, ClearPostTestSaves) {
  WriteAll("tessarin.dat", Names());
  LoadProgress();
  ProgressTable[3].PreTestScore = 5;
  ProgressTable[3].PostTestScore = 9;
  ClearPostTest(3);
  TopicRecord saved = DecodeTopicRecord(ReadAll("tessarin.dat").substr(156));
  EXPECT_EQ(saved.PostTestScore, 0);
  EXPECT_EQ(saved.PreTestScore, 5);
}

// Each step refused in turn: the save fails with 101, tessarin.dat keeps its
// old bytes and no half-written file is left beside it.
TEST_F(ProgressFileTest, RefusedStepFailsTheSaveAndKeepsTheOldFile) {
  const std::string old = Names();
  for (int k = 0; k < kSaveStepCount; ++k) {
    WriteAll("tessarin.dat", old);
    LoadProgress();
    ProgressTable[1].PreTestScore = 7;
    auto refused = static_cast<SaveStep>(k);
    SetSaveFaultHook([refused](SaveStep step) { return step != refused; });
    EXPECT_EQ(ErrorOf(SaveProgress), kErrorWriteFailed) << k;
    SetSaveFaultHook(nullptr);
    std::string now = ReadAll("tessarin.dat");
    if (refused == SaveStep::SyncDirectory) {
      EXPECT_EQ(DecodeTopicRecord(now).PreTestScore, 7) << "renamed already";
    } else {
      EXPECT_EQ(now, old) << k;
    }
    EXPECT_TRUE(OnlyFileIs("tessarin.dat")) << k;
  }
}

// The process killed before each step: tessarin.dat is the whole old file or
// the whole new one, never missing, short or mixed; the next save succeeds.
TEST_F(ProgressFileTest, KilledAtEachStepLeavesOldOrNewFile) {
  const std::string old = Names();
  for (int k = 0; k < kSaveStepCount; ++k) {
    WriteAll("tessarin.dat", old);
    LoadProgress();
    for (int t = 1; t <= kTopicCount; ++t) {
      ProgressTable[t].PreTestScore = 9;
      ProgressTable[t].Reserved.fill(0xAB);
    }
    std::string fresh;
    for (int t = 1; t <= kTopicCount; ++t) fresh += EncodeTopicRecord(ProgressTable[t]);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto killedAt = static_cast<SaveStep>(k);
      SetSaveFaultHook([killedAt](SaveStep step) {
        if (step == killedAt) _exit(7);
        return true;
      });
      try {
        SaveProgress();
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << k;
    std::string now = ReadAll("tessarin.dat");
    bool renamed = k > static_cast<int>(SaveStep::RenameOver);
    EXPECT_EQ(now, renamed ? fresh : old) << "killed before step " << k;

    SaveProgress();
    EXPECT_EQ(ReadAll("tessarin.dat"), fresh) << k;
    EXPECT_TRUE(OnlyFileIs("tessarin.dat")) << k;
  }
}

}  // namespace
}  // namespace tess
