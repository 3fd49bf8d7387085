// course.lesson: numbered sections, their index, and an empty section shared
// by every number the menus play but the file does not define.
#include <map>

#include "lessons/compile_common.h"
#include "script/content_format.h"

namespace tess::lessons {

constexpr int kLastRequestedSection = 23;  // the highest section the menus and the tutor play

// Maps each section number to where its lines start. The map's order matters: its last key sets
// the length of the index, and walking it yields numbers in ascending order.
struct CourseReader : FileReader {
  using FileReader::FileReader;
  struct Section {
    // An index into Text.Lines, not a byte position; bytes are known only once the size of the
    // course index is.
    size_t Index;
    int Line;
  };
  std::map<int, Section> Sections;
};

namespace {

// "@section 4 7" gives 4 and 7 the same Index, so both play the same lines. A bad or repeated
// number is reported and the remaining numbers are still read.
void ReadSection(CourseReader& c, const SourceEntry& e) {
  auto words = Words(e.Argument);
  if (words.empty()) c.Error(e.Line, "@section needs its number (0 to 50)");
  for (const auto& w : words) {
    auto n = Integer(w);
    if (!n || *n > kMaxCourseSections) {
      c.Error(e.Line, "section \"" + Show(w) + "\" is not a number from 0 to 50");
    } else if (c.Sections.count(*n)) {
      c.Error(e.Line,
              "section " + Num(*n) + " is already defined at line " + Num(c.Sections[*n].Line));
    } else {
      c.Sections[*n] = {c.Text.Size(), e.Line};
    }
  }
}

// The numbers the program plays that no @section defines: a warning, and the
// shared empty section they all point at. Returns that section's line index.
size_t AddSharedEnd(CourseReader& c, int last) {
  std::vector<int> missing;
  // Section 0 is left out of the warning, but without a definition it still needs the shared line
  // added below.
  for (int n = 1; n <= last; ++n) {
    if (!c.Sections.count(n)) missing.push_back(n);
  }
  if (!missing.empty()) {
    c.Warning(kWholeFile, std::string(missing.size() == 1 ? "section " : "sections ") +
                              NumberList(missing) + (missing.size() == 1 ? " is" : " are") +
                              " not defined: the program plays an empty section (a shared #X line) "
                              "instead");
  }
  // Taken before the Add, so it is the index of the "#X" line. When no line is added it equals
  // Size(), which CourseUnit tests for.
  size_t shared = c.Text.Size();
  if (!missing.empty() || !c.Sections.count(0)) c.Text.Add("#X", c.LastLine(), true);
  return shared;
}

// One region a start position; sections that share it are named together.
ScriptUnit CourseUnit(CourseReader& c, size_t shared) {
  // Sections are visited in ascending order, so each list is sorted as NumberList expects and
  // front() is the smallest number.
  std::map<size_t, std::vector<int>> starts;
  for (const auto& [n, s] : c.Sections) starts[s.Index].push_back(n);
  // Creates an entry with no numbers, which marks the shared section. If a final @section without
  // lines starts at this same index, its numbers stay and the region is named after them.
  if (shared < c.Text.Size()) starts[shared];  // the shared end section
  std::vector<RegionStart> regions;
  for (const auto& [index, numbers] : starts) {
    RegionStart start;
    start.Region.Begin = index;
    if (numbers.empty()) {
      start.Region.Name = "the shared end section";
      start.Region.DirectiveLine = c.Text.Lines[shared].SourceLine;
    } else {
      start.Region.Name = (numbers.size() == 1 ? "section " : "sections ") + NumberList(numbers);
      start.Region.DirectiveLine = c.Sections[numbers.front()].Line;
      start.Anchor = "@section " + Num(numbers.front());
    }
    regions.push_back(start);
  }
  ScriptUnit unit;
  unit.Path = c.Source.Path;
  unit.Kind = LessonFile::Course;
  AddRegions(unit, regions, c.Text.Size());
  unit.Lines = c.Text.Lines;
  return unit;
}

std::string EncodeCourse(const CourseReader& c, int last, size_t shared) {
  CourseIndex index;
  // The text follows the index, which has an entry for each number from 0 to last, so its size
  // must be known before any position is.
  auto positions = c.Text.Positions(CourseIndexSize(last + 1));
  for (int n = 0; n <= last; ++n) {
    auto it = c.Sections.find(n);
    // A section with no lines at the end of the file may have Index == Size(), which is the extra
    // last entry of positions.
    index.SectionPos.push_back(positions[it == c.Sections.end() ? shared : it->second.Index]);
  }
  return EncodeCourseIndex(index) + c.Text.Encode();
}

}  // namespace

const std::vector<DirectiveEntry<CourseReader>>& CourseDirectives() {
  static const std::vector<DirectiveEntry<CourseReader>> table = {
      {{"section", "@section N [N ...]", "course.lesson",
        "starts course section N (0 to 50); several numbers share the lines that follow"},
       ReadSection},
  };
  return table;
}

std::string CompileCourse(const SourceFile& source, const CommandSyntax& syntax, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  CourseReader c(source, r);
  ReadEntries(c, CourseDirectives(), AddScriptLine<CourseReader>);
  // Must come before rbegin() below, which needs a map that is not empty.
  if (c.Sections.empty()) {
    c.Error(kWholeFile, "no section is defined (@section N)");
    return {};
  }
  // The index always reaches 23: a highest section of 5 still gives 24 entries, and one of 30
  // gives 31.
  int last = std::max(c.Sections.rbegin()->first, kLastRequestedSection);
  size_t shared = AddSharedEnd(c, last);
  // Runs even after reading errors, so that one build reports the script's problems as well. It
  // needs the shared line in place, since that forms a region too.
  CheckScript(CourseUnit(c, shared), syntax, r);
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  return EncodeCourse(c, last, shared);
}

}  // namespace tess::lessons
