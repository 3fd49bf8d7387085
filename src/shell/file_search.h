// Where the tutor finds its lessons and keeps a student's progress.
//
// Lessons: the folder named on the command line, else $TESSARIN_DATA, else
// the current folder when it holds the course file, else the installed
// share/tessarin folder. Progress: the file named on the command line, else
// tessarin.dat beside the lessons when they come from the current folder,
// else the student's own $XDG_STATE_HOME/tessarin/tessarin.dat (by default
// ~/.local/state/tessarin/), made from the lessons' empty tessarin.dat on the
// first start.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tess {

struct SearchRequest {
  std::optional<std::string> DataDir;       // --data-dir
  std::optional<std::string> ProgressFile;  // --progress
  std::string ProgramFile;                  // the running program's full path
  // The environment; tests give their own.
  std::function<std::optional<std::string>(const char*)> Environment;
};

struct FilePlaces {
  std::string DataDir;             // absolute
  std::string ProgressFile;        // absolute
  bool ProgressIsOwnCopy = false;  // made from the lessons' template when missing
};

// The installed lessons folder: share/tessarin beside the program's bin/
// folder when there is one, else the folder the build was configured for.
std::string InstalledDataDir(const std::string& programFile);

FilePlaces FindFilePlaces(const SearchRequest& request);

// Creates the student's own progress file (and its folders) from the
// lessons' template when it is not there yet. Throws RuntimeError with the
// reason when that fails.
void PrepareProgressFile(const FilePlaces& places);

// Makes the lessons folder the current one (the content files are read by
// name) and points the progress file at its place. Throws RuntimeError when
// the lessons folder cannot be entered.
void EnterFilePlaces(const FilePlaces& places);

// The process environment, for SearchRequest::Environment.
std::optional<std::string> ProcessEnvironment(const char* name);

}  // namespace tess
