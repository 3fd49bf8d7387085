// What the compilers of the file kinds share: the text as it will be stored,
// the reading loop that dispatches each directive to its handler, the checks
// of titles and introductions, and the building of the regions the script
// check walks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/compile.h"

namespace tess::lessons {

std::string Show(std::string_view cp437);
std::string Num(long v);
std::string Trim(std::string_view s);
std::vector<std::string> Words(std::string_view s);
// A number of at most six digits, nothing else.
std::optional<int> Integer(std::string_view s);
// "1, 3, 5 to 9"
std::string NumberList(const std::vector<int>& numbers);

// Script text as it will be stored; every line added through Add is checked
// for what the line reader makes of it.
class TextBuilder {
 public:
  TextBuilder(const SourceFile& source, Reporter& r) : source_(source), r_(r) {}

  void Add(std::string_view text, int sourceLine, bool generated = false);
  size_t Size() const { return Lines.size(); }
  // Byte position of line index (Size() for the end) when the text starts at start.
  std::vector<int32_t> Positions(int64_t start) const;
  std::string Encode() const;

  std::vector<StoredLine> Lines;

 private:
  const SourceFile& source_;
  Reporter& r_;
};

// The state every file kind's reader starts from.
struct FileReader {
  FileReader(const SourceFile& s, Reporter& reporter) : Source(s), R(reporter), Text(s, reporter) {}
  const SourceFile& Source;
  Reporter& R;
  TextBuilder Text;

  void Error(int line, std::string message) const {
    R.Error(Source.Path, line, std::move(message));
  }
  void Warning(int line, std::string message) const {
    R.Warning(Source.Path, line, std::move(message));
  }
  // The line messages about the end of the file name.
  int LastLine() const { return Source.Entries.empty() ? 1 : Source.Entries.back().Line; }

  // A guided question (#QT) in a question section ends that section when it
  // is played, so the lines after its answers are free for its hint: the
  // compiler writes the @hint lines there and closes the section with a "#X"
  // of its own, so that a hint never runs into what follows.
  bool InQuestion = false;  // the lines go into a test question's section
  struct Guided {
    bool Open = false;
    int AnswersLeft = 0;
    int LastLine = 0;  // of its last answer or hint: the line of its "#X"
  } Pending;
  // Before every entry but a @hint: the question whose answers (and hints)
  // are complete gets its "#X".
  void CloseGuided(const SourceEntry& e);
  // After a script line, for each line it stored from index from on: counts
  // an answer, or opens a guided question.
  void NoteGuided(size_t from);
  bool TakesHint() const { return Pending.Open && Pending.AnswersLeft == 0; }
};

// @hint TEXT: one line of the hint of the guided question just before.
void AddHintLine(FileReader& reader, const SourceEntry& e);
extern const DirectiveInfo kHintDirective;

// One directive of a file kind: what the reference says about it, and what
// reading it does to the reader of that kind.
template <typename Reader>
struct DirectiveEntry {
  DirectiveInfo Info;
  void (*Handle)(Reader&, const SourceEntry&);
};

// An unknown directive, or one of another file kind: an error that says which.
void UnknownDirective(const SourceFile& source, const SourceEntry& e, Reporter& r);
// A script line whose first non-blank is a directive name after an "@".
void WarnIndentedDirective(const SourceFile& source, const SourceEntry& e, Reporter& r);

// Reads every entry of the source: a directive goes to its handler in table,
// a script line to script.
template <typename Reader>
void ReadEntries(Reader& reader, const std::vector<DirectiveEntry<Reader>>& table,
                 void (*script)(Reader&, const SourceEntry&)) {
  for (const auto& e : reader.Source.Entries) {
    if (e.Type == SourceEntry::Kind::Script) {
      reader.CloseGuided(e);
      size_t from = reader.Text.Size();
      script(reader, e);
      reader.NoteGuided(from);
      continue;
    }
    if (e.Name != "hint") reader.CloseGuided(e);
    const DirectiveEntry<Reader>* found = nullptr;
    for (const auto& d : table) {
      if (e.Name == d.Info.Name) found = &d;
    }
    if (found) {
      found->Handle(reader, e);
    } else {
      UnknownDirective(reader.Source, e, reader.R);
    }
  }
  reader.CloseGuided(SourceEntry{SourceEntry::Kind::Directive, reader.LastLine(), {}, {}, {}});
}

template <typename Reader>
void ReadHint(Reader& reader, const SourceEntry& e) {
  AddHintLine(reader, e);
}

// The script line handler of the files whose script lines are stored as they stand.
template <typename Reader>
void AddScriptLine(Reader& reader, const SourceEntry& e) {
  WarnIndentedDirective(reader.Source, e, reader.R);
  reader.Text.Add(e.Text, e.Line);
}

// Checks of a text that goes into a header and is shown by the title bar.
void CheckTitle(const SourceFile& s, int line, const std::string& text, size_t field, Reporter& r);
void CheckIntroLine(const SourceFile& s, int line, const std::string& text, Reporter& r);

std::string RegionName(const char* kind, int n);

// Where a region starts: the region itself (all but its End) and the
// directive that starts it, if it names a position that unpack restores.
struct RegionStart {
  ScriptRegion Region;
  std::string Anchor;  // "@section 4", "@question"; empty for none
};
// Sorts the starts by position and makes each region run to the next start
// (the last to end); the regions and anchors are added to unit.
void AddRegions(ScriptUnit& unit, std::vector<RegionStart> starts, size_t end);
// Sorts the unit's anchors by their position, as the script check needs them.
void SortAnchors(ScriptUnit& unit);

// The directives of each file kind, in the order of the reference.
struct CourseReader;
struct TopicReader;
struct HelpReader;
struct SampleTestReader;
struct TopicNamesReader;
const std::vector<DirectiveEntry<CourseReader>>& CourseDirectives();
const std::vector<DirectiveEntry<TopicReader>>& TopicDirectives();
const std::vector<DirectiveEntry<HelpReader>>& HelpDirectives();
const std::vector<DirectiveEntry<SampleTestReader>>& SampleTestDirectives();
const std::vector<DirectiveEntry<TopicNamesReader>>& TopicNamesDirectives();

}  // namespace tess::lessons
