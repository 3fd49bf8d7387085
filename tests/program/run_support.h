// Running the real programs from whole-program tests: the lesson compiler on a
// fixture source folder, and tessarin-headless in the folder it built.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tess::testing {

struct RunResult {
  int Status = -1;
  std::string Out;   // standard output
  std::string Err;   // standard error
};

// Runs program with args in dir, standard input closed.
RunResult RunProgramIn(const std::filesystem::path& dir, const std::string& program,
                       const std::vector<std::string>& args);

// How RunProgramWith starts the program: its environment (NAME=VALUE each;
// empty keeps the test's own) and, for a test run as root, another user.
struct RunOptions {
  std::vector<std::string> Environment;
  int Uid = -1;  // -1: the test's own user
};
RunResult RunProgramWith(const std::filesystem::path& dir, const std::string& program,
                         const std::vector<std::string>& args, const RunOptions& options);

// A new empty folder under the test's temporary directory.
std::filesystem::path FreshDirectory(const std::string& name);

// Builds the fixture sources in tests/program/fixtures/NAME into a fresh folder
// and returns it; fails the test when the compiler reports an error.
std::filesystem::path BuildFixture(const std::string& name);

// Runs tessarin-headless in dir with the key script and extra arguments.
RunResult RunHeadless(const std::filesystem::path& dir, const std::string& keys,
                      std::vector<std::string> args = {});

// The screens printed in a run's output: each is 25 rows of text.
struct PrintedScreen {
  std::string Header;
  std::vector<std::string> Rows;    // 25 lines of UTF-8
  std::vector<std::string> Attrs;   // 25 lines of 160 hex digits
  std::string Row(int row) const { return Rows.at(static_cast<size_t>(row - 1)); }
  // The attribute byte of a cell, 1-based.
  int Attr(int col, int row) const;
};
std::vector<PrintedScreen> Screens(const std::string& out);

}  // namespace tess::testing
