/*
 * Starts programs as child processes and turns what they print into data a test can check. A test
 * builds a fixture folder first, then runs the headless program in it with a key script, and last
 * splits the captured output into screens. Both kinds of run end in RunProgramWith, which blocks
 * until the child is done and collects its two output streams through temporary files.
 */
#include "run_support.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tess::testing {
namespace {

std::string ReadAll(int fd) {
  std::string out;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any data arrives, so that case is retried; end of
    // file or another error ends the loop with what was read so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace

RunResult RunProgramIn(const std::filesystem::path& dir, const std::string& program,
                       const std::vector<std::string>& args) {
  return RunProgramWith(dir, program, args, RunOptions{});
}

RunResult RunProgramWith(const std::filesystem::path& dir, const std::string& program,
                         const std::vector<std::string>& args, const RunOptions& options) {
  // The output goes beside the folder, so that a run leaves the folder as the
  // program left it.
  static int runs = 0;
  // The process id keeps test processes running side by side apart, and the counter keeps apart
  // the runs within one process.
  std::string tag = std::to_string(getpid()) + "-" + std::to_string(++runs);
  std::filesystem::path outFile = std::filesystem::temp_directory_path() / (".run-stdout-" + tag);
  std::filesystem::path errFile = std::filesystem::temp_directory_path() / (".run-stderr-" + tag);
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The output files are already open here, so the new user needs no right to create them.
    // Groups must go before the user id, since a process that has given up root can no longer
    // change them.
    if (options.Uid >= 0) {
      gid_t none[1] = {};
      if (setgroups(0, none) != 0 || setgid(static_cast<gid_t>(options.Uid)) != 0 ||
          setuid(static_cast<uid_t>(options.Uid)) != 0) {
        _exit(125);
      }
    }
    // From here a relative program path counts from dir, not from the test's own folder.
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (options.Environment.empty()) {
      execv(program.c_str(), argv.data());
    } else {
      std::vector<char*> env;
      for (const auto& e : options.Environment) env.push_back(const_cast<char*>(e.c_str()));
      env.push_back(nullptr);
      execve(program.c_str(), argv.data(), env.data());
    }
    // Reached only when exec fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  RunResult result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal maps to 128 plus its number, as in a shell: signal 9 gives 137.
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int fd = open(outFile.c_str(), O_RDONLY);
  if (fd >= 0) {
    result.Out = ReadAll(fd);
    close(fd);
  }
  fd = open(errFile.c_str(), O_RDONLY);
  if (fd >= 0) {
    result.Err = ReadAll(fd);
    close(fd);
  }
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return result;
}

std::filesystem::path FreshDirectory(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "run";
  for (char& c : test) {
    // Parameterized test names contain slashes, which would otherwise create nested folders.
    if (c == '/') c = '_';
  }
  auto dir = std::filesystem::temp_directory_path() /
             ("tessarin-" + std::to_string(getpid()) + "-" + test + "-" + name);
  // A second call with the same name in one test empties the earlier folder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path BuildFixture(const std::string& name) {
  auto out = FreshDirectory(name);
  auto source = std::filesystem::path(TESSARIN_FIXTURES) / name;
  RunResult r = RunProgramIn(out, TESSARIN_LESSONS_TOOL, {"build", source.string(), out.string()});
  EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  return out;
}

RunResult RunHeadless(const std::filesystem::path& dir, const std::string& keys,
                      std::vector<std::string> args) {
  auto keysFile = dir / ".keys";
  {
    // The inner block closes the stream, so the keys are on disk before the program starts.
    std::ofstream k(keysFile);
    k << keys;
  }
  args.insert(args.begin(), {"--keys", keysFile.string()});
  return RunProgramIn(dir, TESSARIN_HEADLESS, args);
}

int PrintedScreen::Attr(int col, int row) const {
  const std::string& line = Attrs.at(static_cast<size_t>(row - 1));
  // Each cell takes two hex digits: column 5 reads offsets 8 and 9, and "4F" gives 79.
  return std::stoi(line.substr(static_cast<size_t>(2 * (col - 1)), 2), nullptr, 16);
}

std::vector<PrintedScreen> Screens(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<PrintedScreen> screens;
  // A screen takes 52 lines, header included; one cut short at the end of the output is left out.
  for (size_t i = 0; i + 51 < lines.size() + 0; ++i) {
    if (lines[i].rfind("=== screen ", 0) != 0) continue;
    PrintedScreen s;
    s.Header = lines[i];
    s.Rows.assign(lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 26);
    // Line i + 26, between the text and the attributes, is skipped.
    s.Attrs.assign(lines.begin() + static_cast<long>(i) + 27, lines.begin() + static_cast<long>(i) + 52);
    screens.push_back(std::move(s));
    // Together with the loop's own increment this moves 52 lines on, past the whole screen.
    i += 51;
  }
  return screens;
}

}  // namespace tess::testing
