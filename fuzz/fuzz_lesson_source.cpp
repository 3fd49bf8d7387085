// Fuzz target: the lesson compiler on arbitrary source text. Input: one part
// a source, in the compiler's order of the course's files (course.lesson,
// the topics, help, the sample test, topics.lesson); an empty part is a
// missing file. The set is compiled as build and check do; when it compiles
// without errors, every file it built must unpack into a source that
// compiles to the same bytes.
#include <iostream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "lessons/compile.h"
#include "lessons/lesson_files.h"
#include "lessons/unpack.h"
#include "script/command_table.h"

namespace {

using namespace tess;
using namespace tess::lessons;

const CommandSyntax& Syntax() {
  static const CommandSyntax syntax(CommandTable());
  return syntax;
}

const char* SourceOf(const std::string& binary) {
  for (const auto& f : LessonFiles()) {
    if (binary == f.Binary) return f.Source;
  }
  return nullptr;
}

// A file built from sources unpacks into a source that builds the same bytes.
void CheckRoundTrip(const CompiledFile& file) {
  if (file.Binary == kProgressFile) return;  // the scores are not part of a source
  Reporter r;
  auto text = UnpackByName(file.Binary, file.Bytes, file.Binary, r);
  if (!text) return;  // an error naming what the source format cannot say
  Reporter again;
  SourceFile source = ParseSource(*text, SourceOf(file.Binary), again);
  std::string rebuilt = CompileByName(SourceOf(file.Binary), source, Syntax(), again);
  if (rebuilt != file.Bytes) {
    std::fprintf(stderr, "%s: unpacked and rebuilt, the bytes differ\n", file.Binary.c_str());
    again.Print(std::cerr);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& files = LessonFiles();
  auto parts = tess::fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size),
                                      files.size());
  Reporter r;
  LessonSet set;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!parts[i].empty()) set.Sources.emplace_back(files[i].Source, ParseSource(parts[i], files[i].Source, r));
  }
  BuildOutput built = CompileSet(set, Syntax(), r);
  std::ostringstream messages;  // formatted as check prints them, to no one
  r.Print(messages);
  if (!r.HasErrors()) {
    for (const auto& file : built.Files) CheckRoundTrip(file);
  }
  return 0;
}
