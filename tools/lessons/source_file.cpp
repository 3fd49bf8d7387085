/*
 * Turns UTF-8 lesson text into entries in code page 437, and stored text back into UTF-8.
 * ReadSource loads a file and hands its bytes to ParseSource, which cuts them into lines, sorts
 * each line by its leading "@" and sends its text through Decode. A bad character goes to the
 * Reporter and sets Faulty, but parsing carries on, so a caller has to look at Faulty before it
 * builds anything from the result.
 */
#include "lessons/source_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"

namespace tess::lessons {
namespace {

// Column (1-based, in characters) of the byte at offset in a UTF-8 line.
int ColumnOf(std::string_view line, size_t offset) {
  int column = 1;
  for (size_t i = 0; i < offset && i < line.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "é" moves
    // the column on by one.
    if ((static_cast<uint8_t>(line[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

// Decodes the character at offset for the message.
char32_t CodePointAt(std::string_view s, size_t offset, bool& malformed) {
  auto cp = DecodeUtf8(s, offset);
  malformed = !cp;
  return cp.value_or(0xFFFD);
}

std::string DescribeBadCharacter(std::string_view s, size_t offset) {
  bool malformed = false;
  char32_t cp = CodePointAt(s, offset, malformed);
  if (malformed) return "bytes that are not valid UTF-8 (save the file as UTF-8)";
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  const std::string noForm = " has no code-page-437 form";
  // The tab is tested ahead of the control range, which would otherwise take it (0x09 is below
  // 0x20) and lose the advice.
  if (cp == U'\t') return std::string("a tab (") + hex + ")" + noForm + ": use blanks instead";
  if (cp < 0x20 || cp == 0x7F) return std::string("the control character ") + hex + noForm;
  std::string glyph;
  AppendUtf8(glyph, cp);
  return "the character \"" + glyph + "\" (" + hex + ")" + noForm;
}

// Code page 437 of line[start..]; reports every character without a form.
std::string Decode(std::string_view line, size_t start, const std::string& path, int lineNumber,
                   Reporter& reporter, bool& faulty) {
  std::string out;
  size_t at = start;
  while (true) {
    std::string_view rest = line.substr(at);
    size_t bad = 0;
    auto decoded = Utf8ToCp437(rest, &bad);
    if (decoded) return out + *decoded;
    // The bytes before bad did convert, so this second call on just that prefix has a value to
    // dereference.
    out += *Utf8ToCp437(rest.substr(0, bad));
    size_t offset = at + bad;
    reporter.Error(path, lineNumber,
                   "column " + std::to_string(ColumnOf(line, offset)) + ": " +
                       DescribeBadCharacter(line, offset));
    out += '?';
    faulty = true;
    // Passes the bad character's first byte, then its continuation bytes, so one character gives
    // one "?" and one error. For "a€b" the offset is 1, at becomes 4 and the result is "a?b".
    at = offset + 1;
    while (at < line.size() && (static_cast<uint8_t>(line[at]) & 0xC0) == 0x80) ++at;
  }
}

}  // namespace

SourceFile ParseSource(std::string_view utf8, const std::string& path, Reporter& reporter) {
  SourceFile file;
  file.Path = path;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int number = 0;
  size_t pos = 0;
  // A final line end adds no entry, while an empty line between two others becomes an empty script
  // entry.
  while (pos < utf8.size()) {
    size_t end = utf8.find('\n', pos);
    bool last = end == std::string_view::npos;
    std::string_view line = utf8.substr(pos, last ? std::string_view::npos : end - pos);
    pos = last ? utf8.size() : end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Tested before "@@" and the plain "@". The number has already gone up, so entries after a
    // comment keep their true line numbers.
    if (line.substr(0, 3) == "@--") continue;
    SourceEntry entry;
    entry.Line = number;
    if (line.substr(0, 2) == "@@") {
      entry.Text = Decode(line, 1, path, number, reporter, file.Faulty);
    } else if (!line.empty() && line[0] == '@') {
      entry.Type = SourceEntry::Kind::Directive;
      size_t blank = line.find(' ');
      entry.Name =
          std::string(line.substr(1, blank == std::string_view::npos ? line.npos : blank - 1));
      if (blank != std::string_view::npos)
        entry.Argument = Decode(line, blank + 1, path, number, reporter, file.Faulty);
    } else {
      entry.Text = Decode(line, 0, path, number, reporter, file.Faulty);
    }
    file.Entries.push_back(std::move(entry));
  }
  return file;
}

std::optional<SourceFile> ReadSource(const std::filesystem::path& file, const std::string& path,
                                     Reporter& reporter) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    reporter.Error(path, kWholeFile, "cannot be read: not a file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reporter.Error(path, kWholeFile, std::string("cannot be read (") + std::strerror(errno) + ")");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    reporter.Error(path, kWholeFile, "cannot be read");
    return std::nullopt;
  }
  return ParseSource(text.str(), path, reporter);
}

std::string TextToSource(std::string_view cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string ScriptLineToSource(std::string_view cp437) {
  std::string out = TextToSource(cp437);
  // Without the second "@", ParseSource would read such a line as a directive, or drop it as a
  // comment if it began with "@--".
  if (!cp437.empty() && cp437[0] == '@') out.insert(out.begin(), '@');
  return out;
}

}  // namespace tess::lessons
