// The start-up check of the program's own file: the build stamps a check
// value into the file (tools/selfcheck), and the program compares it with the
// file it was started from. A damaged file is reported; the program goes on.
#pragma once

#include <string>

namespace tess {

// The file the running program was loaded from, the one place the program
// asks the system for it: /proc/self/exe where the system offers it (it names
// the loaded file even when that file has since been renamed), otherwise the
// path given (the program's own argv[0]) made absolute.
std::string ProgramFilePath(const std::string& givenPath);

// True when the file at path can be read and carries its own check value.
bool ProgramFileIntact(const std::string& path);

// The warning window; it waits for a key or a few seconds, then closes.
void ShowDamagedProgramWarning();

// Checks the file at path and warns when the check fails; an intact program
// shows nothing.
void RunSelfCheck(const std::string& path);

}  // namespace tess
