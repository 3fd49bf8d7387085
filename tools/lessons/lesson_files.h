// The verbs of tessarin-lessons on folders: build, check, unpack.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "lessons/command_syntax.h"
#include "lessons/compile.h"
#include "lessons/diagnostics.h"

namespace tess::lessons {

// The sources found in a folder, each with its file name (course.lesson ...).
struct LessonSet {
  std::vector<std::pair<std::string, SourceFile>> Sources;
};

// Reads every source of the course that the folder holds. A folder that does
// not exist or holds none of them is an error; other *.lesson files are
// warned about; missing sources are warned about (the program needs them).
std::optional<LessonSet> LoadLessonSet(const std::filesystem::path& dir, Reporter& r);

struct BuildOutput {
  std::vector<CompiledFile> Files;  // content files, and tessarin.dat from topics.lesson
};
// Compiles every source of the set; Files is empty when there are errors.
BuildOutput CompileSet(const LessonSet& set, const CommandSyntax& syntax, Reporter& r);

struct BuildOptions {
  bool ResetProgress = false;  // write tessarin.dat even when OUT_DIR has one
};

// The verbs; each prints its diagnostics (check to out, the others to err)
// and returns the exit status: 0 done, 1 errors in the sources or files.
int RunBuild(const std::filesystem::path& src, const std::filesystem::path& out,
             const BuildOptions& options, const CommandSyntax& syntax, std::ostream& err);
struct CheckOptions {
  bool Strict = false;  // warnings make the status 1 as well
  DiagnosticFormat Format = DiagnosticFormat::Gcc;
};
// Prints the diagnostics to out and a summary line with the counts of files,
// pages and questions: after them for the gcc form, to summary for JSON
// (which keeps out one JSON object a line).
int RunCheck(const std::filesystem::path& src, const CheckOptions& options,
             const CommandSyntax& syntax, std::ostream& out, std::ostream& summary);

// What a set of sources holds, for the summary of check.
struct SetCounts {
  int Files = 0;
  int Pages = 0;
  int Questions = 0;  // test, guided, typed questions and matching exercises
};
SetCounts CountSet(const LessonSet& set);
// "7 files, 42 pages, 73 questions: no errors, no warnings"
std::string CheckSummary(const SetCounts& counts, const Reporter& r);
int RunUnpack(const std::filesystem::path& bin, const std::filesystem::path& src, bool force,
              const CommandSyntax& syntax, std::ostream& err);

// Writes bytes to dir/name through a temporary file and a rename, so that a
// reader never sees half a file. Returns an error message, empty on success.
std::string WriteWhole(const std::filesystem::path& file, const std::string& bytes);

}  // namespace tess::lessons
