// The preview verb: a folder of lesson sources built into a scratch folder and
// one page or question of it shown by the tutor in this terminal.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "lessons/command_syntax.h"

namespace tess::lessons {

// Builds src into a new temporary folder, runs `tessarin --play target` on it
// (the tutor beside this program, else the one on PATH) and removes the folder.
// Returns 0 when the page or question ended, 1 for errors in the sources or a
// run-time error, 2 when the target is not one the lessons have (the tutor
// says why on standard error).
int RunPreview(const std::filesystem::path& src, const std::string& target,
               const CommandSyntax& syntax, std::ostream& err);

}  // namespace tess::lessons
