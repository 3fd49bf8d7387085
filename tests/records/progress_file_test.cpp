// The progress file: byte-exact load and save, the record operations, the
// file failures, and a save that never leaves tessarin.dat missing, short or
// mixed, wherever it is interrupted.
#include "records/progress_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "support/error_of.h"
#include "support/scratch_directory.h"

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

using testing::ErrorOf;
using testing::ScratchDirectory;

class ProgressFileTest : public ::testing::Test {
 protected:
  // The records alone: no toolkit, so only the table is reset.
  ProgressFileTest() { ProgressTable = ProgressTableRecord{}; }
  ~ProgressFileTest() override { SetSaveFaultHook(nullptr); }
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

  ScratchDirectory scratch_;
  std::filesystem::path dir_{scratch_.Path()};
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

// Each step refused in turn. A refused step of the rename fails the save with
// 101 and leaves tessarin.dat as it was; no new file possible means a save in
// place; a directory that cannot be synced after the rename is no failure,
// the data is saved. Nothing is left beside tessarin.dat either way.
TEST_F(ProgressFileTest, RefusedStepFailsTheSaveAndKeepsTheOldFile) {
  struct Case {
    SaveStep Refused;
    int Error;  // 0: saved
  };
  const Case cases[] = {
      {SaveStep::OpenExisting, kErrorWriteFailed},
      {SaveStep::CreateTemporary, 0},
      {SaveStep::WriteFirstHalf, kErrorWriteFailed},
      {SaveStep::WriteSecondHalf, kErrorWriteFailed},
      {SaveStep::SyncTemporary, kErrorWriteFailed},
      {SaveStep::CloseTemporary, kErrorWriteFailed},
      {SaveStep::RenameOver, kErrorWriteFailed},
      {SaveStep::SyncDirectory, 0},
      {SaveStep::WriteInPlace, 0},
      {SaveStep::SyncInPlace, 0},
  };
  static_assert(std::size(cases) == kSaveStepCount);
  const std::string old = Names();
  for (const Case& c : cases) {
    const int k = static_cast<int>(c.Refused);
    WriteAll("tessarin.dat", old);
    LoadProgress();
    ProgressTable[1].PreTestScore = 7;
    SetSaveFaultHook([&c](SaveStep step) { return step != c.Refused; });
    EXPECT_EQ(ErrorOf(SaveProgress), c.Error) << k;
    SetSaveFaultHook(nullptr);
    std::string now = ReadAll("tessarin.dat");
    if (c.Error == 0) {
      ASSERT_EQ(now.size(), old.size()) << k;
      EXPECT_EQ(DecodeTopicRecord(now).PreTestScore, 7) << k;
    } else {
      EXPECT_EQ(now, old) << k;
    }
    EXPECT_TRUE(OnlyFileIs("tessarin.dat")) << k;
  }
}

// The process killed before each step of the rename: tessarin.dat is the whole
// old file or the whole new one, never missing, short or mixed; the next save
// succeeds and clears away what the killed one left.
TEST_F(ProgressFileTest, KilledAtEachStepLeavesOldOrNewFile) {
  const std::string old = Names();
  for (int k = 0; k <= static_cast<int>(SaveStep::SyncDirectory); ++k) {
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

std::string Fresh() {
  std::string bytes;
  for (int t = 1; t <= kTopicCount; ++t) bytes += EncodeTopicRecord(ProgressTable[t]);
  return bytes;
}

// A link planted where older saves put their new file, and a regular file of
// the new files' kind left by a killed save: neither is written through or
// mistaken for the save's own file, and both are cleared away.
TEST_F(ProgressFileTest, PlantedOrStaleTemporaryFilesAreNeverWrittenThrough) {
  WriteAll("victim", "someone else's file");
  WriteAll("tessarin.dat", Names());
  std::filesystem::create_symlink("victim", "tessarin.dat.new");
  WriteAll("tessarin.dat.new-killedsave", "half");
  LoadProgress();
  ProgressTable[2].PreTestScore = 8;
  SaveProgress();
  EXPECT_EQ(ReadAll("victim"), "someone else's file");
  EXPECT_FALSE(std::filesystem::is_symlink("tessarin.dat"));
  EXPECT_EQ(ReadAll("tessarin.dat"), Fresh());
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("tessarin.dat.new")));
  EXPECT_FALSE(std::filesystem::exists("tessarin.dat.new-killedsave"));
}

// While the save writes, its new file is a fresh regular file of its own
// name in the same folder, not a fixed name someone could prepare.
TEST_F(ProgressFileTest, NewFileHasAUniqueNameBesideTheOld) {
  WriteAll("tessarin.dat", Names());
  LoadProgress();
  std::vector<std::string> seen;
  SetSaveFaultHook([&seen](SaveStep step) {
    if (step == SaveStep::WriteFirstHalf) {
      for (const auto& e : std::filesystem::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        if (name != "tessarin.dat") seen.push_back(name);
        EXPECT_TRUE(e.is_regular_file()) << name;
      }
    }
    return true;
  });
  SaveProgress();
  SaveProgress();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]);
  for (const auto& name : seen) EXPECT_EQ(name.rfind("tessarin.dat.new-", 0), 0u) << name;
}

TEST_F(ProgressFileTest, SavedFileKeepsPermissionBitsAndGroup) {
  // Root may give any group; anyone else can only test with a group of theirs.
  gid_t group = getegid();
  if (geteuid() == 0) {
    group = 4321;
  } else {
    gid_t groups[64];
    int n = getgroups(64, groups);
    for (int i = 0; i < n; ++i) {
      if (groups[i] != getegid()) group = groups[i];
    }
  }
  for (mode_t mode : {0600, 0640, 0664, 0604}) {
    WriteAll("tessarin.dat", Names());
    ASSERT_EQ(chmod("tessarin.dat", mode), 0);
    ASSERT_EQ(chown("tessarin.dat", static_cast<uid_t>(-1), group), 0);
    LoadProgress();
    SaveProgress();
    struct stat st {};
    ASSERT_EQ(stat("tessarin.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(st.st_gid, group);
  }
}

// A link at tessarin.dat is replaced by a regular file holding the records;
// the file it pointed to is not touched, whatever the folder allows.
TEST_F(ProgressFileTest, LinkedProgressFileIsReplacedNotWrittenThrough) {
  WriteAll("elsewhere", Names());
  std::filesystem::create_symlink("elsewhere", "tessarin.dat");
  LoadProgress();
  ProgressTable[3].PostTestScore = 6;
  SaveProgress();
  EXPECT_FALSE(std::filesystem::is_symlink("tessarin.dat"));
  EXPECT_EQ(ReadAll("tessarin.dat"), Fresh());
  EXPECT_EQ(ReadAll("elsewhere"), Names());

  // With no new file possible there is nothing safe to do: 101.
  std::filesystem::remove("tessarin.dat");
  std::filesystem::create_symlink("elsewhere", "tessarin.dat");
  SetSaveFaultHook([](SaveStep step) { return step != SaveStep::CreateTemporary; });
  EXPECT_EQ(ErrorOf(SaveProgress), kErrorWriteFailed);
  EXPECT_EQ(ReadAll("elsewhere"), Names());
  EXPECT_TRUE(std::filesystem::is_symlink("tessarin.dat"));
}

ino_t InodeOf(const char* name) {
  struct stat st {};
  return stat(name, &st) == 0 ? st.st_ino : 0;
}

// A folder the student may not add files to, with a writable tessarin.dat:
// the records are written over the file itself, and a longer file is cut to
// the 234 bytes.
TEST_F(ProgressFileTest, NoNewFilePossibleSavesInPlace) {
  WriteAll("tessarin.dat", Names() + "trailing bytes");
  const ino_t before = InodeOf("tessarin.dat");
  LoadProgress();
  ProgressTable[1].QuizScore[2] = 5;
  SetSaveFaultHook([](SaveStep step) { return step != SaveStep::CreateTemporary; });
  SaveProgress();
  EXPECT_EQ(ReadAll("tessarin.dat"), Fresh());
  EXPECT_EQ(InodeOf("tessarin.dat"), before);
  EXPECT_TRUE(OnlyFileIs("tessarin.dat"));
}

TEST_F(ProgressFileTest, NoNewFilePossibleSavesInPlaceInARealReadOnlyFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  WriteAll("tessarin.dat", Names());
  LoadProgress();
  ProgressTable[1].QuizScore[1] = 4;
  ASSERT_EQ(chmod(".", 0555), 0);
  int error = ErrorOf(SaveProgress);
  chmod(".", 0755);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ReadAll("tessarin.dat"), Fresh());
}

// A read-only tessarin.dat is not replaced, even in a folder the student may
// write: 101 with the reason, the old file as it was, nothing written beside.
TEST_F(ProgressFileTest, ReadOnlyProgressFileFailsWithAReason) {
  WriteAll("tessarin.dat", Names());
  LoadProgress();
  ProgressTable[2].PreTestScore = 3;
  bool real = geteuid() != 0;  // root may write a read-only file
  if (real) {
    ASSERT_EQ(chmod("tessarin.dat", 0444), 0);
  } else {
    SetSaveFaultHook([](SaveStep step) { return step != SaveStep::OpenExisting; });
  }
  try {
    SaveProgress();
    ADD_FAILURE() << "saved over a read-only file";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number, kErrorWriteFailed);
    EXPECT_EQ(e.Reason, "cannot save " + (dir_ / "tessarin.dat").string() + ": Permission denied");
  }
  EXPECT_EQ(ReadAll("tessarin.dat"), Names());
  EXPECT_TRUE(OnlyFileIs("tessarin.dat"));
}

// The reasons of the load failures name the file with its full path.
TEST_F(ProgressFileTest, LoadFailuresNameTheFile) {
  const std::string full = (dir_ / "tessarin.dat").string();
  struct Case {
    const char* Content;  // nullptr: no file
    int Error;
    std::string Reason;
  };
  const Case cases[] = {
      {nullptr, kErrorFileNotFound, "cannot read " + full + ": No such file or directory"},
      {"short", kErrorReadPastEnd, full + " is not a progress file: 5 bytes, not 234"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("tessarin.dat");
    if (c.Content) WriteAll("tessarin.dat", c.Content);
    try {
      LoadProgress();
      ADD_FAILURE() << c.Reason;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number, c.Error);
      EXPECT_EQ(e.Reason, c.Reason);
    }
  }
}

// The progress file can live anywhere; saves go beside it, not to the
// current folder.
TEST_F(ProgressFileTest, ProgressFileElsewhere) {
  std::filesystem::create_directory("state");
  WriteAll("state/ana.dat", Names());
  SetProgressFilePath("state/ana.dat");
  LoadProgress();
  ProgressTable[1].PreTestScore = 10;
  SaveProgress();
  SetProgressFilePath(std::string(ProgressFileName));
  EXPECT_EQ(DecodeTopicRecord(ReadAll("state/ana.dat")).PreTestScore, 10);
  EXPECT_TRUE(OnlyFileIs("state"));
}

// A second program on the same progress file finds it locked, also after
// saves have replaced the file; the lock goes with the first program.
TEST_F(ProgressFileTest, SecondProgramFindsTheFileLocked) {
  WriteAll("tessarin.dat", Names());
  ASSERT_TRUE(LockProgressFile());
  LoadProgress();
  SaveProgress();
  auto lockedInChild = [] {
    pid_t child = fork();
    if (child == 0) _exit(LockProgressFile() ? 0 : 9);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
  };
  EXPECT_TRUE(lockedInChild());
  UnlockProgressFile();
  EXPECT_FALSE(lockedInChild());
}

}  // namespace
}  // namespace tess
