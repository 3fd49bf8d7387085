// The whole program finding its files: installed lessons from an empty
// folder with one progress file for each user, the search order, the lock
// that keeps a second program off a progress file, the line that names what
// went wrong before "Runtime error N", and every program's command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/topic_record.h"
#include "run_support.h"

namespace tess::testing {
namespace {
namespace fs = std::filesystem;

// From start-up through the first Pre-Test (its one question answered
// right), which saves a score of 1, to the tutorial offer.
const std::string kTakeThePreTest =
    "key Esc\nkey Esc\nkey A\nkey E\nkey Esc\nkey Esc\n"
    "key Enter\nkey Enter\nkey n\n";

// Users for the runs of a test started as root; a test run by anyone else
// runs every program as itself.
constexpr int kFirstUser = 54321;
constexpr int kSecondUser = 54322;

bool Root() { return geteuid() == 0; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int PreTestScore(const fs::path& progress) {
  std::string bytes = ReadFile(progress);
  if (bytes.size() != static_cast<size_t>(kProgressFileSize)) return -1;
  return DecodeTopicRecord(bytes).PreTestScore;
}

// The last two lines of a run's output.
std::string LastTwoLines(const std::string& out) {
  size_t end = out.size() >= 1 ? out.rfind('\n', out.size() - 2) : std::string::npos;
  if (end == std::string::npos || end == 0) return out;
  size_t start = out.rfind('\n', end - 1);
  return out.substr(start == std::string::npos ? 0 : start + 1);
}

class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lessons_ = BuildFixture("basic");
    template_ = ReadFile(lessons_ / "tessarin.dat");
  }

  // bin/ and share/tessarin/ as an install lays them out, writable by root only.
  fs::path InstallPrefix() {
    fs::path prefix = FreshDirectory("prefix");
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "tessarin");
    for (const auto& entry : fs::directory_iterator(lessons_)) {
      if (entry.path().filename().string()[0] != '.')
        fs::copy_file(entry.path(), prefix / "share" / "tessarin" / entry.path().filename());
    }
    fs::copy_file(TESSARIN_HEADLESS, prefix / "bin" / "tessarin-headless");
    fs::permissions(prefix, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    return prefix;
  }

  // A folder the user owns (or the test's own user when not root).
  fs::path OwnedFolder(const std::string& name, int uid) {
    fs::path dir = FreshDirectory(name);
    if (Root() && uid >= 0) {
      EXPECT_EQ(chown(dir.c_str(), uid, uid), 0);
    }
    return dir;
  }

  fs::path KeysFile(const std::string& keys) {
    fs::path file = FreshDirectory("keys") / "keys";
    std::ofstream(file) << keys;
    fs::permissions(fs::path(file).parent_path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return file;
  }

  fs::path lessons_;
  std::string template_;
};

TEST_F(FileSearchTest, InstalledLessonsFromAnEmptyFolderWithARecordForEachUser) {
  fs::path prefix = InstallPrefix();
  fs::path runner = prefix / "bin" / "tessarin-headless";
  struct User {
    int Uid;
    std::string Keys;
    int Score;  // the Pre-Test score kept for the user
  };
  const User users[] = {{Root() ? kFirstUser : -1, kTakeThePreTest, 1},
                        {Root() ? kSecondUser : -1, "key Esc\nkey Esc\n", 0}};
  std::vector<fs::path> records;
  for (const User& u : users) {
    fs::path home = OwnedFolder("home" + std::to_string(records.size()), u.Uid);
    fs::path empty = OwnedFolder("empty" + std::to_string(records.size()), u.Uid);
    RunOptions options;
    options.Uid = u.Uid;
    options.Environment = {"HOME=" + home.string(), "PATH=/usr/bin:/bin"};
    RunResult r = RunProgramWith(empty, runner, {"--keys", KeysFile(u.Keys).string()}, options);
    EXPECT_EQ(r.Status, 3) << r.Out << r.Err;  // the keys ran out in the tutor, no error
    fs::path record = home / ".local" / "state" / "tessarin" / "tessarin.dat";
    EXPECT_EQ(PreTestScore(record), u.Score) << record;
    EXPECT_TRUE(fs::is_empty(empty)) << "nothing is written where the program starts";
    records.push_back(record);
  }
  EXPECT_NE(records[0], records[1]);
  EXPECT_EQ(ReadFile(prefix / "share" / "tessarin" / "tessarin.dat"), template_);
}

// Where the lessons and the progress are looked for, in order.
TEST_F(FileSearchTest, SearchOrderForLessonsAndProgress) {
  fs::path empty = FreshDirectory("start");
  fs::path state = FreshDirectory("state");
  fs::path home = FreshDirectory("home");
  fs::path named = FreshDirectory("named") / "ana.dat";
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    std::vector<std::string> Environment;
    fs::path Progress;  // where the record must be made
  };
  const std::string data = lessons_.string();
  const Case cases[] = {
      {"--data-dir",
       {"--data-dir", data},
       {"XDG_STATE_HOME=" + state.string()},
       state / "tessarin" / "tessarin.dat"},
      {"$TESSARIN_DATA",
       {},
       {"TESSARIN_DATA=" + data, "XDG_STATE_HOME=" + state.string() + "/b"},
       state / "b" / "tessarin" / "tessarin.dat"},
      {"--progress",
       {"--data-dir", data, "--progress", named.string()},
       {"XDG_STATE_HOME=" + state.string()},
       named},
      {"relative XDG_STATE_HOME",
       {"--data-dir", data},
       {"XDG_STATE_HOME=relative/state", "HOME=" + home.string()},
       home / ".local" / "state" / "tessarin" / "tessarin.dat"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.Environment = c.Environment;
    options.Environment.push_back("PATH=/usr/bin:/bin");
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--keys", KeysFile(kTakeThePreTest).string()});
    RunResult r = RunProgramWith(empty, TESSARIN_HEADLESS, args, options);
    EXPECT_EQ(r.Status, 3) << c.What << r.Out << r.Err;
    EXPECT_EQ(PreTestScore(c.Progress), 1) << c.What;
    EXPECT_TRUE(fs::is_empty(empty)) << c.What;
  }
  EXPECT_EQ(ReadFile(lessons_ / "tessarin.dat"), template_) << "the template stays empty";
}

TEST_F(FileSearchTest, SecondStartOnALockedProgressFileIsRefused) {
  int lock = open((lessons_ / "tessarin.dat.lock").c_str(), O_RDONLY | O_CREAT, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  RunResult r = RunHeadless(lessons_, kTakeThePreTest);
  close(lock);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "tessarin-headless: " + (lessons_ / "tessarin.dat").string() +
                       " is in use by another TESSARIN; quit that one first\n");
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(ReadFile(lessons_ / "tessarin.dat"), template_);

  r = RunHeadless(lessons_, kTakeThePreTest);  // the lock has gone with its holder
  EXPECT_EQ(r.Status, 3);
  EXPECT_EQ(PreTestScore(lessons_ / "tessarin.dat"), 1);
}

// One case for each kind of file failure: the line before "Runtime error N"
// says which file and why.
TEST_F(FileSearchTest, EachFileFailureNamesTheFileAndTheReason) {
  const std::string dir = lessons_.string();
  struct Case {
    const char* What;
    std::function<void()> Prepare;
    std::vector<std::string> Args;
    std::string Keys;
    int Uid;
    std::string Expected;
  };
  const int user = Root() ? kFirstUser : -1;
  const Case cases[] = {
      {"no lessons folder",
       [] {},
       {"--data-dir", dir + "/missing", "--progress", dir + "/p.dat"},
       "",
       -1,
       "tessarin: cannot open the lessons folder " + dir +
           "/missing: No such file or directory\nRuntime error 2\n"},
      {"no course file",
       [&] { fs::remove(lessons_ / "tessarin.bin"); },
       {"--data-dir", dir, "--progress", dir + "/tessarin.dat", "--play-section", "1"},
       "",
       -1,
       "tessarin: cannot read " + dir +
           "/tessarin.bin: No such file or directory\nRuntime error 2\n"},
      {"course file unreadable",
       [&] {
         fs::remove(lessons_ / "tessarin.bin");
         fs::create_directory(lessons_ / "tessarin.bin");
       },
       {"--data-dir", dir, "--progress", dir + "/tessarin.dat", "--play-section", "1"},
       "",
       -1,
       "tessarin: cannot read " + dir + "/tessarin.bin: Is a directory\nRuntime error 5\n"},
      {"short progress file",
       [&] { std::ofstream(lessons_ / "tessarin.dat") << "short"; },
       {},
       "key Esc\nkey Esc\n",
       -1,
       "tessarin: " + dir +
           "/tessarin.dat is not a progress file: 5 bytes, not 234\nRuntime error 100\n"},
      {"damaged course file",
       [&] {
         std::ofstream(lessons_ / "tessarin.bin", std::ios::binary)
             << std::string("\5\0\0\0\377", 5);
       },
       {"--play-section", "1"},
       "",
       -1,
       "tessarin: " + dir +
           "/tessarin.bin is damaged: a count or position in it is out of range\nRuntime error "
           "106\n"},
      {"read-only progress file",
       [&] {
         if (Root()) {
           for (const auto& e : fs::directory_iterator(lessons_))
             chown(e.path().c_str(), user, user);
           chown(lessons_.c_str(), user, user);
         }
         fs::permissions(lessons_ / "tessarin.dat",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       {},
       kTakeThePreTest,
       user,
       "tessarin: cannot save " + dir + "/tessarin.dat: Permission denied\nRuntime error 101\n"},
  };
  for (const Case& c : cases) {
    lessons_ = BuildFixture("basic");
    ASSERT_EQ(lessons_.string(), dir);
    c.Prepare();
    RunOptions options;
    options.Uid = c.Uid;
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--keys", KeysFile(c.Keys).string()});
    RunResult r = RunProgramWith(lessons_, TESSARIN_HEADLESS, args, options);
    EXPECT_EQ(LastTwoLines(r.Out), c.Expected) << c.What << "\n" << r.Out << r.Err;
  }
}

// The tutor settles its files before it takes the terminal, so that these
// lines are read in the terminal as the student left it.
TEST_F(FileSearchTest, TheTutorReportsAFileFailureOnStandardError) {
  const std::string missing = lessons_.string() + "/missing";
  RunResult r = RunProgramIn(lessons_, TESSARIN_TUTOR, {"--data-dir", missing});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "tessarin: cannot open the lessons folder " + missing +
                       ": No such file or directory\nRuntime error 2\n");
}

// --help on standard output with status 0, --version, and an unknown option:
// the usage on standard error and the program's usage status.
TEST(CommandLineTest, EveryProgramTakesHelpVersionAndRefusesUnknownOptions) {
  struct Program {
    const char* Path;
    const char* Name;
    int UsageStatus;
  };
  const Program programs[] = {
      {TESSARIN_TUTOR, "tessarin", 2},
      {TESSARIN_HEADLESS, "tessarin-headless", 64},
      {TESSARIN_LESSONS_TOOL, "tessarin-lessons", 2},
      {TESSARIN_REPORT, "tessarin-report", 2},
      {TESSARIN_STAMP, "tessarin-stamp", 2},
  };
  fs::path dir = FreshDirectory("cli");
  for (const Program& p : programs) {
    RunResult help = RunProgramIn(dir, p.Path, {"--help"});
    EXPECT_EQ(help.Status, 0) << p.Name;
    EXPECT_NE(help.Out.find("sage: " + std::string(p.Name)), std::string::npos) << help.Out;
    EXPECT_EQ(help.Err, "") << p.Name;

    RunResult version = RunProgramIn(dir, p.Path, {"--version"});
    EXPECT_EQ(version.Status, 0) << p.Name;
    EXPECT_EQ(version.Out, std::string(p.Name) + " " + TESSARIN_VERSION + "\n");

    RunResult wrong = RunProgramIn(dir, p.Path, {"--no-such-option"});
    EXPECT_EQ(wrong.Status, p.UsageStatus) << p.Name;
    EXPECT_EQ(wrong.Out, "") << p.Name;
    EXPECT_NE(wrong.Err.find("sage: " + std::string(p.Name)), std::string::npos) << wrong.Err;
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace tess::testing
