/*
 * Gives the lesson tests a short path from source text to compiled bytes, and builders for the
 * bytes they expect. CompileText parses and then compiles under one Reporter, so its result
 * carries the messages of both steps beside the bytes. The expected bytes are joined from plain
 * strings by separate small functions, so a test compares the compiler with the layout and not
 * with itself. The file functions open in binary mode, so line ends are not translated.
 */
#include "lessons_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "lessons/compile.h"
#include "lessons/source_file.h"
#include "script/command_table.h"
#include "script/content_format.h"

namespace tess::lessons::testing {

const CommandSyntax& Syntax() {
  static const CommandSyntax syntax(CommandTable());
  return syntax;
}

std::string Compiled::Messages() const {
  std::string out;
  for (const auto& d : Diagnostics) out += FormatDiagnostic(d) + "\n";
  return out;
}

Compiled CompileText(const std::string& sourceName, std::string_view text) {
  Reporter r;
  SourceFile source = ParseSource(text, sourceName, r);
  Compiled c;
  c.Bytes = CompileByName(sourceName, source, Syntax(), r);
  c.Diagnostics = r.All();
  return c;
}

std::string Le32(int32_t v) {
  // The shifts work on the unsigned value, so a negative number gives its two's complement bytes:
  // -2 becomes FE FF FF FF.
  auto u = static_cast<uint32_t>(v);
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
  return out;
}

std::string Byte(int v) { return std::string(1, static_cast<char>(v)); }

std::string Field(std::string_view text, size_t size) {
  // Size counts the length byte too: Field("Hi", 5) gives 02 'H' 'i' 00 00.
  std::string out = Byte(static_cast<int>(text.size())) + std::string(text);
  out.resize(size, '\0');
  return out;
}

std::string Stored(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    for (char c : line) out += static_cast<char>(static_cast<uint8_t>(c) - kContentShift);
    out += static_cast<char>(kLineEnd - kContentShift);
  }
  return out;
}

int32_t Size(std::string_view line) { return static_cast<int32_t>(line.size()) + 1; }

std::filesystem::path FreshFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(info->test_suite_name()) + "." + info->name() + "." + name;
  for (char& c : leaf) {
    if (c == '/') c = '_';
  }
  // The process id keeps apart two runs of the suite at once (two build folders).
  auto dir = std::filesystem::temp_directory_path() /
             ("tessarin-lessons-tests-" + std::to_string(::getpid())) / leaf;
  // Files left by an earlier run under the same process id would otherwise turn up in the test.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tess::lessons::testing
