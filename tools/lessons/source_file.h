// A lesson source file read into its lines: directives ("@name argument") and
// script lines in code page 437. Comments ("@--") are dropped here, so nothing
// after this point can let them reach a binary.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/diagnostics.h"

namespace tess::lessons {

struct SourceEntry {
  enum class Kind { Script, Directive };
  Kind Type = Kind::Script;
  int Line = 0;          // 1-based line of the source file
  std::string Text;      // Script: the line in code page 437, an "@@" already made "@"
  std::string Name;      // Directive: the name after "@", e.g. "section"
  std::string Argument;  // Directive: everything after the name and one blank, code page 437
};

struct SourceFile {
  std::string Path;  // how messages name the file
  std::vector<SourceEntry> Entries;
  bool Faulty = false;  // a character could not be read: nothing may be built from it
};

// Splits UTF-8 source text into entries. Line ends may be LF or CR LF; a
// byte-order mark at the start is skipped. A character without a
// code-page-437 form is an error with its line and column (the entry is kept
// with "?" in its place, so that later checks still see the line).
SourceFile ParseSource(std::string_view utf8, const std::string& path, Reporter& reporter);

// Reads and parses a file; an unreadable file is an error and gives nullopt.
std::optional<SourceFile> ReadSource(const std::filesystem::path& file, const std::string& path,
                                     Reporter& reporter);

// Script text back into source form (UTF-8), the inverse of ParseSource for one
// script line: every byte as its code-page-437 glyph, a leading "@" doubled.
std::string ScriptLineToSource(std::string_view cp437);
// A directive argument (code page 437) as UTF-8.
std::string TextToSource(std::string_view cp437);

}  // namespace tess::lessons
