// The lesson compiler: sources in, the bytes of the content files out, every
// position, count, page mark, Rows and Width computed here. Checking is part
// of compiling: check is a build that writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lessons/command_syntax.h"
#include "lessons/diagnostics.h"
#include "lessons/script_check.h"
#include "lessons/source_file.h"

namespace tess::lessons {

// The source files of a course and the files they build.
struct LessonFileInfo {
  const char* Source;
  const char* Binary;
};
const std::vector<LessonFileInfo>& LessonFiles();  // course, topic1-3, help, sample test, topics
constexpr const char* kProgressFile = "tessarin.dat";

// The directives of the source format, for messages and the reference.
struct DirectiveInfo {
  const char* Name;
  const char* Syntax;
  const char* Files;  // the source files it belongs in
  const char* Summary;
};
const std::vector<DirectiveInfo>& DirectiveTable();

// One source file compiled; Bytes is empty when the source has errors.
struct CompiledFile {
  std::string Binary;  // tessarin.bin ...
  std::string Bytes;
};

std::string CompileCourse(const SourceFile& source, const CommandSyntax& syntax,
                          Reporter& reporter);
std::string CompileTopic(const SourceFile& source, const CommandSyntax& syntax, Reporter& reporter);
std::string CompileHelp(const SourceFile& source, Reporter& reporter);
std::string CompileSampleTest(const SourceFile& source, const CommandSyntax& syntax,
                              Reporter& reporter);
// The 234 bytes of tessarin.dat in the initial state with the three names.
std::string CompileTopicNames(const SourceFile& source, Reporter& reporter);

// Compiles one source by its file name (course.lesson ... topics.lesson).
std::string CompileByName(const std::string& sourceName, const SourceFile& source,
                          const CommandSyntax& syntax, Reporter& reporter);

}  // namespace tess::lessons
