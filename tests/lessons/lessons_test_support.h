// Helpers of the lesson compiler's tests: compiling a source given as text,
// and bytes written out by hand from the file layouts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/command_syntax.h"
#include "lessons/diagnostics.h"

namespace tess::lessons::testing {

// The syntax of the interpreter's own command table.
const CommandSyntax& Syntax();

struct Compiled {
  std::string Bytes;
  std::vector<Diagnostic> Diagnostics;
  std::string Messages() const;  // one a line, for failure output
};
// Compiles source text as the file sourceName (course.lesson ...).
Compiled CompileText(const std::string& sourceName, std::string_view text);

// Little-endian 32-bit number, a byte, a length-prefixed text field padded
// with zeros to size, and script lines as stored (shifted, each ended).
std::string Le32(int32_t v);
std::string Byte(int v);
std::string Field(std::string_view text, size_t size);
std::string Stored(const std::vector<std::string>& lines);
// Bytes a line takes when stored: its length and its terminator.
int32_t Size(std::string_view line);

// A fresh empty folder for one test.
std::filesystem::path FreshFolder(const std::string& name);
void WriteText(const std::filesystem::path& file, std::string_view text);
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace tess::lessons::testing
