/*
 * Plays one seeded random run of the lesson program in a child process and judges how it ended.
 * PlayOnce leads: it copies the lessons to a folder named after the seed, writes the event script
 * there, runs the program under a time limit, then reads back its output and progress file. The
 * seed alone decides the way in, the events and the extra options, so a failing seed can be played
 * again. Each check adds its finding to one problem text, and an empty text means the run passed.
 * The folder is both the channel to the child and the evidence kept after a failure.
 */
#include "monkey.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace tess::monkey {
namespace {

namespace fs = std::filesystem;

// Runner exit statuses that are ordinary ends: Quit, and the input running out.
constexpr int kExitQuit = 0;
constexpr int kExitInputExhausted = 3;

// The closing nullptr only fills the eighth place; CopyLessons tests for it before using a name.
constexpr std::array<const char*, 8> kLessonFiles = {
    "tessarin.bin", "tessarin.001", "tessarin.002", "tessarin.003",
    "help.bin",     "kvreview.tst", "tessarin.dat", nullptr};

constexpr std::array<std::string_view, 14> kMovingKeys = {
    "Up",  "Down", "Left",  "Right",     "Home",     "End", "PgUp",
    "PgDn", "Tab", "Space", "Backspace", "Shift-Tab", "Del", "Ins"};
constexpr std::array<std::string_view, 16> kCharacterKeys = {
    "1", "2", "3", "4", "5", "0", "y", "n", "Y", "N", "a", "x", "/", "-", "=", "q"};
constexpr std::array<std::string_view, 9> kTypedTexts = {
    "3/4", "12", "x=5", "-2", "1/2", "yes", "0.5", "2x+1", "seven"};
constexpr std::array<int, 5> kWaits = {50, 300, 1000, 3000, 8000};

// Random keys seldom get three menus deep, so most runs start with a way in:
// past the logo and the title, into a topic or the companion course.
constexpr std::array<std::string_view, 5> kWaysIn = {
    "",
    "key Enter\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Enter\nkey Enter\n",
    "key Enter\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Enter\nkey Down\n"
    "key Enter\n",
    "key Enter\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n",
    "key Enter\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Enter\n",
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every event comes from one generator, so adding, removing or reordering a draw changes all later
// events of a seed, and old failing seeds then play something else.
class EventDrawer {
 public:
  EventDrawer(uint32_t seed, bool absoluteMouse) : random_(seed), absolute_(absoluteMouse) {}

  // The limits are running totals of a roll from 1 to 100, so a kind's share is the gap to the
  // limit before it: moving keys get 45 - 20 = 25 in 100, Esc 48 - 45 = 3, and waits the 7 left
  // above 93. Changing one limit also changes the share of the next kind.
  std::string Next() {
    int roll = Between(1, 100);
    if (roll <= 20) return "key Enter";  // what takes a lesson on
    if (roll <= 45) return "key " + std::string(Pick(kMovingKeys));
    if (roll <= 48) return "key Esc";
    if (roll <= 55) return "key " + FunctionKey();
    if (roll <= 69) return "key " + std::string(Pick(kCharacterKeys));
    if (roll <= 75) return "text " + std::string(Pick(kTypedTexts));
    if (roll <= 83) return Pointer();
    if (roll <= 91) return Click();
    if (roll <= 93) return "mouse right";
    return "wait " + std::to_string(Pick(kWaits));
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename Table>
  typename Table::value_type Pick(const Table& table) {
    // Between includes both ends, hence the size less one. A table must have at least one entry,
    // or the range would be upside down.
    return table[static_cast<size_t>(Between(0, static_cast<int>(table.size()) - 1))];
  }

  std::string FunctionKey() {
    // The empty entry stands twice so that half the picks are unshifted. Ctrl then replaces one
    // pick in ten, which leaves plain keys at 45 in 100.
    static constexpr std::array<std::string_view, 4> kShifts = {"", "", "Shift-", "Alt-"};
    std::string shift(Pick(kShifts));
    if (Between(1, 10) == 1) shift = "Ctrl-";
    return shift + "F" + std::to_string(Between(1, 10));
  }

  std::string Cell() { return std::to_string(Between(1, 80)) + " " + std::to_string(Between(1, 25)); }

  // Without absolute pointing the steps are relative and may be negative; with it, cells count
  // from 1 on a screen of 80 by 25.
  std::string Pointer() {
    if (absolute_) return "mouse at " + Cell();
    return "mouse move " + std::to_string(Between(-20, 20)) + " " + std::to_string(Between(-8, 8));
  }

  std::string Click() { return absolute_ ? "click " + Cell() : "mouse left"; }

  std::mt19937 random_;
  bool absolute_;
};

// Empties the target first, so files kept from an earlier failure of the same seed can't leak into
// this run. Lesson files that don't exist in the source are passed over.
void CopyLessons(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const char* name : kLessonFiles) {
    if (name && fs::exists(from / name)) fs::copy_file(from / name, to / name);
  }
}

// The defaults describe a run that was killed at the limit; RunWithLimit returns them unchanged in
// that case.
struct Ended {
  bool InTime = false;
  int Status = -1;
};

// Runs the runner in dir with its output in dir/output, killed at the limit.
Ended RunWithLimit(const RunSetup& setup, const fs::path& dir, const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    // From here relative names such as keys.txt and output mean files in dir, so the program's own
    // path has to be absolute.
    if (chdir(dir.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int out = open("output", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(setup.Headless.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(setup.Headless.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves without flushing stdio buffers copied from the
    // parent, and 127 then shows up as a bad exit status.
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + setup.TimeLimit;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, so that no zombie stays behind and it has stopped writing
      // before its files are read.
      waitpid(pid, &status, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A death by signal is reported as the shell does it: signal 11 becomes 128 + 11 = 139, which no
  // ordinary end uses.
  return {true, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// Needed beside the exit status, because a program can print an undefined behaviour report, carry
// on and still end with 0.
bool HasSanitizerReport(const std::string& output) {
  for (std::string_view mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer"}) {
    if (output.find(mark) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// Looks for the word click in the help text, on either output stream. If the command can't be
// started the text stays empty and the answer is false, which selects relative events.
bool RunnerHasAbsoluteMouse(const std::string& headless) {
  std::string command = "'" + headless + "' --help 2>&1";
  std::string usage;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) usage.append(buffer, n);
    pclose(p);
  }
  return usage.find("click") != std::string::npos;
}

std::string RandomEvents(uint32_t seed, int count, bool absoluteMouse) {
  EventDrawer draw(seed, absoluteMouse);
  // Seed 7 takes entry 7 % 5 = 2, so neighbouring seeds start differently.
  std::string script(kWaysIn[seed % kWaysIn.size()]);
  for (int i = 0; i < count; ++i) script += draw.Next() + "\n";
  return script;
}

std::string ProgressFileProblem(const std::string& before, const std::string& after) {
  constexpr size_t kSize = 234, kRecord = 78;
  // Has to come first: the byte reads below rely on three full records.
  if (after.size() != kSize) return "tessarin.dat has " + std::to_string(after.size()) + " bytes";
  std::ostringstream problems;
  for (size_t t = 0; t < 3; ++t) {
    std::string_view was = std::string_view(before).substr(t * kRecord, kRecord);
    std::string_view is = std::string_view(after).substr(t * kRecord, kRecord);
    // Unsigned, so that a damaged byte of 200 is reported as 200 and fails the upper limits
    // instead of turning negative.
    auto byte = [&](size_t at) { return static_cast<uint8_t>(is[at]); };
    std::string topic = "topic " + std::to_string(t + 1) + ": ";
    if (is.substr(0, 36) != was.substr(0, 36)) problems << topic << "name changed; ";
    // Bytes 45 to 75, up to the resume page at 76. In the whole file topic 2's resume page is byte
    // 78 + 76 = 154.
    if (is.substr(45, 31) != was.substr(45, 31)) problems << topic << "reserved bytes changed; ";
    for (size_t at : {36, 37, 39, 40, 41, 42, 43, 44}) {
      if (byte(at) > 10) problems << topic << "score " << int(byte(at)) << " at byte " << at << "; ";
    }
    if (byte(38) > 6) problems << topic << "quiz count " << int(byte(38)) << "; ";
    if (byte(76) < 1) problems << topic << "resume page 0; ";
    if (byte(77) > 1) problems << topic << "tutorial done " << int(byte(77)) << "; ";
  }
  return problems.str();
}

Outcome PlayOnce(const RunSetup& setup, uint32_t seed) {
  fs::path dir = setup.Scratch / ("monkey-" + std::to_string(seed));
  CopyLessons(setup.Lessons, dir);
  std::string before = ReadFile(dir / "tessarin.dat");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the child opens it.
  std::ofstream(dir / "keys.txt") << RandomEvents(seed, setup.Events, setup.AbsoluteMouse);

  std::vector<std::string> args = {"--keys", "keys.txt"};
  // The two options follow different cycles and so also meet: seed 34 gets both, as 34 % 5 is 4
  // and 34 % 7 is 6.
  if (seed % 5 == 4) args.push_back("--no-mouse");
  if (seed % 7 == 6) args.push_back("--mono");
  Ended ended = RunWithLimit(setup, dir, args);

  Outcome outcome;
  outcome.Status = ended.Status;
  outcome.Output = ReadFile(dir / "output");
  std::ostringstream problem;
  if (!ended.InTime) {
    problem << "no end within " << setup.TimeLimit.count() << " ms; ";
  } else if (ended.Status != kExitQuit && ended.Status != kExitInputExhausted) {
    problem << "exit status " << ended.Status << "; ";
  }
  if (HasSanitizerReport(outcome.Output)) problem << "sanitizer report; ";
  // Checked after a timeout or a crash too, since a broken-off run must also leave a well-formed
  // file.
  problem << ProgressFileProblem(before, ReadFile(dir / "tessarin.dat"));
  outcome.Problem = problem.str();
  if (outcome.Problem.empty()) {
    fs::remove_all(dir);
  } else {
    outcome.Problem += "(kept in " + dir.string() + ")";
  }
  return outcome;
}

}  // namespace tess::monkey
