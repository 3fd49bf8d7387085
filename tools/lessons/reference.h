// The reference section of docs/authoring.md, printed from the command table
// and the compiler's own tables so that the guide cannot drift from them.
#pragma once

#include <string>
#include <vector>

#include "script/command_table.h"

namespace tess::lessons {

constexpr const char* kReferenceBegin = "<!-- reference: begin -->";
constexpr const char* kReferenceEnd = "<!-- reference: end -->";

// Markdown, from kReferenceBegin to kReferenceEnd inclusive.
std::string ReferenceMarkdown(const std::vector<ScriptCommand>& table);

}  // namespace tess::lessons
