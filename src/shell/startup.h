// Start-up and shutdown of the tutor.
#pragma once

#include <optional>
#include <string>

namespace tess {

// Everything after binding the toolkit to its host: the self-check of the
// program file, the menus and start values, the mouse notice, the logo and
// title screens, the progress file and the main menu. Returns the exit code
// (0) when the student quits; file failures propagate as RuntimeError.
// programPath is the program's argv[0], used where the system cannot name
// the running program's file (ProgramFilePath); none (a host with no program
// file of its own, such as a web page) skips the self-check.
int RunTutor(const std::optional<std::string>& programPath);

// The notice shown at start-up when no mouse driver is present.
void ShowMouseNotice();

}  // namespace tess
