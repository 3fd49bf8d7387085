#include "lessons/compile.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "records/topic_record.h"
#include "script/content_format.h"

namespace tess::lessons {
namespace {

const std::vector<LessonFileInfo> kFiles = {
    {"course.lesson", "tessarin.bin"}, {"topic1.lesson", "tessarin.001"},
    {"topic2.lesson", "tessarin.002"}, {"topic3.lesson", "tessarin.003"},
    {"help.lesson", "help.bin"},       {"sample-test.lesson", "kvreview.tst"},
    {"topics.lesson", "tessarin.dat"},
};

const std::vector<DirectiveInfo> kDirectives = {
    {"--", "@-- TEXT", "every file", "a comment; it never reaches a binary"},
    {"@", "@@TEXT", "every file", "a script line that starts with one @ (@TEXT)"},
    {"section", "@section N [N ...]", "course.lesson",
     "starts course section N (0 to 50); several numbers share the lines that follow"},
    {"pretest-title", "@pretest-title TEXT", "topicN.lesson",
     "the Pre-Test's title (at most 79 characters)"},
    {"posttest-title", "@posttest-title TEXT", "topicN.lesson", "the Post-Test's title"},
    {"pretest-intro", "@pretest-intro TEXT", "topicN.lesson",
     "one line of the Pre-Test's introduction window (at most 16 lines of 70 characters)"},
    {"posttest-intro", "@posttest-intro TEXT", "topicN.lesson",
     "one line of the Post-Test's introduction"},
    {"pretest-intro-mark", "@pretest-intro-mark BYTE", "topicN.lesson",
     "the header byte before the Pre-Test introduction when it has no lines: 89 (\"Y\") writes an "
     "empty introduction, any other value none (written by unpack; rarely needed)"},
    {"posttest-intro-mark", "@posttest-intro-mark BYTE", "topicN.lesson",
     "likewise for the Post-Test"},
    {"pretest-question", "@pretest-question", "topicN.lesson",
     "starts the next Pre-Test question section (at most 10); it ends with a #QE test question"},
    {"posttest-question", "@posttest-question", "topicN.lesson",
     "starts the next Post-Test question section"},
    {"tutorial", "@tutorial", "topicN.lesson", "the tutorial begins at the next line"},
    {"page", "@page [TEXT]", "topicN.lesson",
     "a tutorial page begins: writes the page-mark line and records the page's position (at most "
     "150)"},
    {"label", "@label NAME", "topicN.lesson", "names the position of the next script line"},
    {"branch", "@branch N start=NAME targets=NAME,... continue=NAME", "topicN.lesson",
     "branch point N (1 to 18): where #QM,L goes back to, where each choice goes, where #QM,C goes "
     "on"},
    {"topic", "@topic NAME", "help.lesson",
     "a help topic (at most 10, name at most 30 characters); its page lines follow"},
    {"title", "@title TEXT", "sample-test.lesson", "the sample test's title"},
    {"intro", "@intro TEXT", "sample-test.lesson", "one line of its introduction (at most 16)"},
    {"question", "@question", "sample-test.lesson",
     "starts the next question section (at most 10)"},
    {"topic-name", "@topic-name TEXT", "topics.lesson",
     "a topic's name in the initial progress file, three times, topic 1 first (at most 35 "
     "characters)"},
};

constexpr int kLastRequestedSection = 23;  // the highest section the menus and the tutor play

std::string Show(std::string_view cp437) { return TextToSource(cp437); }
std::string Num(long v) { return std::to_string(v); }

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::optional<int> Integer(std::string_view s) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "1, 3, 5 to 9"
std::string NumberList(const std::vector<int>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += Num(numbers[i]);
    if (j > i) out += (j == i + 1 ? ", " : " to ") + Num(numbers[j]);
    i = j + 1;
  }
  return out;
}

void UnknownDirective(const SourceFile& source, const SourceEntry& e, Reporter& r) {
  for (const auto& d : kDirectives) {
    if (e.Name == d.Name) {
      r.Error(source.Path, e.Line, "@" + e.Name + " belongs in " + d.Files);
      return;
    }
  }
  r.Error(source.Path, e.Line,
          "unknown directive @" + e.Name +
              " (a script line that starts with @ is "
              "written @@)");
}

void WarnIndentedDirective(const SourceFile& source, const SourceEntry& e, Reporter& r) {
  if (e.Type != SourceEntry::Kind::Script) return;
  size_t b = e.Text.find_first_not_of(' ');
  if (b == 0 || b == std::string::npos || e.Text[b] != '@') return;
  std::string name = e.Text.substr(b + 1, e.Text.find(' ', b) - b - 1);
  for (const auto& d : kDirectives) {
    if (name == d.Name) {
      r.Warning(source.Path, e.Line, "a directive starts in column 1: this line is a script line");
      return;
    }
  }
}

// Script text as it will be stored; every line added through Add is checked
// for what the line reader makes of it.
class TextBuilder {
 public:
  TextBuilder(const SourceFile& source, Reporter& r) : source_(source), r_(r) {}

  void Add(std::string_view text, int sourceLine, bool generated = false) {
    size_t at = 0;
    bool split = false;
    while (true) {
      size_t end = text.find(static_cast<char>(kLineEnd), at);
      std::string part(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
      if (part.size() > static_cast<size_t>(kMaxScriptLine)) {
        r_.Warning(source_.Path, sourceLine,
                   "the line is " + Num(static_cast<long>(part.size())) +
                       " characters long; script lines "
                       "hold at most 120 (the rest is lost)");
      }
      Lines.push_back({std::move(part), sourceLine, generated});
      if (end == std::string_view::npos) break;
      split = true;
      at = end + 1;
    }
    if (split) {
      r_.Warning(source_.Path, sourceLine,
                 "the character " + Show(std::string(1, static_cast<char>(kLineEnd))) +
                     " is the line end of the content files: the line is cut in two there");
    }
  }
  size_t Size() const { return Lines.size(); }

  // Byte position of line index (Size() for the end) when the text starts at start.
  std::vector<int32_t> Positions(int64_t start) const {
    std::vector<int32_t> out;
    int64_t at = start;
    for (const auto& l : Lines) {
      out.push_back(static_cast<int32_t>(at));
      at += static_cast<int64_t>(l.Text.size()) + 1;
    }
    out.push_back(static_cast<int32_t>(at));
    return out;
  }
  std::string Encode() const {
    std::vector<std::string> texts;
    texts.reserve(Lines.size());
    for (const auto& l : Lines) texts.push_back(l.Text);
    return EncodeScriptLines(texts);
  }

  std::vector<StoredLine> Lines;

 private:
  const SourceFile& source_;
  Reporter& r_;
};

// Checks of a text that goes into a header and is shown by the title bar.
void CheckTitle(const SourceFile& s, int line, const std::string& text, size_t field, Reporter& r) {
  if (text.size() > field) {
    r.Warning(s.Path, line,
              "the title is " + Num(static_cast<long>(text.size())) +
                  " characters long; only the first " + Num(static_cast<long>(field)) +
                  " are kept");
  } else if (text.size() > 78) {
    r.Warning(s.Path, line, "the title bar shows only the first 78 characters of the title");
  }
  if (text.find(',') != std::string::npos) {
    size_t c1 = text.find(',');
    size_t c2 = text.find(',', c1 + 1);
    bool pair = c2 != std::string::npos && NumberValue(text.substr(0, c1)) &&
                NumberValue(text.substr(c1 + 1, c2 - c1 - 1));
    if (!pair) {
      r.Warning(s.Path, line,
                "a title with a \",\" must start with a colour pair (15,4,...): otherwise "
                "the title bar takes its first two fields as the colours");
    }
  }
  if (text.find('~') != std::string::npos) {
    r.Warning(s.Path, line, "titles take no escapes: the ~ is printed as it stands");
  }
}

void CheckIntroLine(const SourceFile& s, int line, const std::string& text, Reporter& r) {
  if (text.size() > 70) {
    r.Warning(s.Path, line,
              "the introduction line is " + Num(static_cast<long>(text.size())) +
                  " characters long; only the first 70 are kept");
  }
}

std::string RegionName(const char* kind, int n) { return std::string(kind) + " " + Num(n); }

}  // namespace

const std::vector<LessonFileInfo>& LessonFiles() { return kFiles; }
const std::vector<DirectiveInfo>& DirectiveTable() { return kDirectives; }

// --- course.lesson ---------------------------------------------------------------------------

std::string CompileCourse(const SourceFile& source, const CommandSyntax& syntax, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  TextBuilder text(source, r);
  struct Section {
    size_t Index;
    int Line;
  };
  std::map<int, Section> sections;
  for (const auto& e : source.Entries) {
    if (e.Type == SourceEntry::Kind::Script) {
      WarnIndentedDirective(source, e, r);
      text.Add(e.Text, e.Line);
      continue;
    }
    if (e.Name != "section") {
      UnknownDirective(source, e, r);
      continue;
    }
    auto words = Words(e.Argument);
    if (words.empty()) r.Error(source.Path, e.Line, "@section needs its number (0 to 50)");
    for (const auto& w : words) {
      auto n = Integer(w);
      if (!n || *n > kMaxCourseSections) {
        r.Error(source.Path, e.Line, "section \"" + Show(w) + "\" is not a number from 0 to 50");
      } else if (sections.count(*n)) {
        r.Error(source.Path, e.Line,
                "section " + Num(*n) + " is already defined at line " + Num(sections[*n].Line));
      } else {
        sections[*n] = {text.Size(), e.Line};
      }
    }
  }
  if (sections.empty()) {
    r.Error(source.Path, 1, "no section is defined (@section N)");
    return {};
  }
  int last = std::max(sections.rbegin()->first, kLastRequestedSection);
  std::vector<int> missing;
  for (int n = 1; n <= last; ++n) {
    if (!sections.count(n)) missing.push_back(n);
  }
  if (!missing.empty()) {
    r.Warning(source.Path, 1,
              std::string(missing.size() == 1 ? "section " : "sections ") + NumberList(missing) +
                  (missing.size() == 1 ? " is" : " are") +
                  " not defined: the program plays an empty section (a shared #X line) instead");
  }
  size_t shared = text.Size();
  if (!missing.empty() || !sections.count(0)) {
    text.Add("#X", source.Entries.empty() ? 1 : source.Entries.back().Line, true);
  }

  ScriptUnit unit;
  unit.Path = source.Path;
  unit.Kind = LessonFile::Course;
  // One region a start position; sections that share it are named together.
  std::map<size_t, std::vector<int>> starts;
  for (const auto& [n, s] : sections) starts[s.Index].push_back(n);
  if (shared < text.Size()) starts[shared];  // the shared end section
  for (auto it = starts.begin(); it != starts.end(); ++it) {
    ScriptRegion region;
    auto next = std::next(it);
    region.Begin = it->first;
    region.End = next == starts.end() ? text.Size() : next->first;
    if (it->second.empty()) {
      region.Name = "the shared end section";
      region.DirectiveLine = text.Lines[shared].SourceLine;
    } else {
      region.Name = (it->second.size() == 1 ? "section " : "sections ") + NumberList(it->second);
      region.DirectiveLine = sections[it->second.front()].Line;
      unit.Anchors.push_back(
          {it->first, region.DirectiveLine, "@section " + Num(it->second.front())});
    }
    unit.Regions.push_back(region);
  }
  unit.Lines = text.Lines;
  CheckScript(unit, syntax, r);
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};

  CourseIndex index;
  auto positions = text.Positions(CourseIndexSize(last + 1));
  for (int n = 0; n <= last; ++n) {
    auto it = sections.find(n);
    index.SectionPos.push_back(positions[it == sections.end() ? shared : it->second.Index]);
  }
  return EncodeCourseIndex(index) + text.Encode();
}

// --- topicN.lesson ---------------------------------------------------------------------------

namespace {

struct TopicSource {
  struct Text {
    std::string Value;
    int Line = 0;
  };
  struct Start {
    enum Kind { PreTest, PostTest, Tutorial } Type;
    int Number;
    size_t Index;
    int Line;
  };
  struct Page {
    size_t Index;
    int Line;
  };
  struct Label {
    size_t Index;
    int Line;
  };
  struct Branch {
    int Line = 0;
    std::string Start, Continue;
    std::vector<std::string> Targets;
  };
  std::optional<Text> PreTitle, PostTitle;
  std::vector<std::string> PreIntro, PostIntro;
  std::optional<Text> PreMark, PostMark;
  std::vector<Start> Starts;
  std::vector<Page> Pages;
  std::map<std::string, Label> Labels;
  std::map<int, Branch> Branches;
  int PreCount = 0, PostCount = 0;
  bool HasTutorial = false;
};

bool ValidLabel(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

void ParseBranch(const SourceFile& s, const SourceEntry& e, TopicSource& t, Reporter& r) {
  auto words = Words(e.Argument);
  auto n = words.empty() ? std::nullopt : Integer(words[0]);
  if (!n || *n < 1 || *n > kMaxBranchPoints) {
    r.Error(s.Path, e.Line, "@branch needs its number (1 to 18) first");
    return;
  }
  if (t.Branches.count(*n)) {
    r.Error(s.Path, e.Line,
            "branch point " + Num(*n) + " is already defined at line " + Num(t.Branches[*n].Line));
    return;
  }
  TopicSource::Branch b;
  b.Line = e.Line;
  bool ok = true;
  for (size_t k = 1; k < words.size(); ++k) {
    size_t eq = words[k].find('=');
    std::string key = words[k].substr(0, eq);
    std::string value = eq == std::string::npos ? "" : words[k].substr(eq + 1);
    if (key == "start") {
      b.Start = value;
    } else if (key == "continue") {
      b.Continue = value;
    } else if (key == "targets") {
      std::string name;
      std::istringstream in(value);
      while (std::getline(in, name, ',')) b.Targets.push_back(name);
    } else {
      r.Error(s.Path, e.Line,
              "@branch takes start=, targets= and continue=, not \"" + Show(words[k]) + "\"");
      ok = false;
    }
  }
  for (const char* key : {"start", "targets", "continue"}) {
    bool missing = std::string_view(key) == "start"      ? b.Start.empty()
                   : std::string_view(key) == "continue" ? b.Continue.empty()
                                                         : b.Targets.empty();
    if (missing) {
      r.Error(s.Path, e.Line, std::string("@branch ") + Num(*n) + " needs " + key + "=");
      ok = false;
    }
  }
  if (b.Targets.size() > static_cast<size_t>(kMaxBranchChoices)) {
    r.Error(s.Path, e.Line,
            "branch point " + Num(*n) + " has " + Num(static_cast<long>(b.Targets.size())) +
                " targets; a branch point holds at most 10");
    ok = false;
  } else if (b.Targets.size() > 6) {
    r.Warning(s.Path, e.Line,
              "branch point " + Num(*n) + " has " + Num(static_cast<long>(b.Targets.size())) +
                  " choices; the answer list has room for six");
  }
  if (ok) t.Branches[*n] = b;
}

std::optional<int> MarkByte(const SourceFile& s, const SourceEntry& e, Reporter& r) {
  auto v = Integer(Trim(e.Argument));
  if (!v || *v > 255) {
    r.Error(s.Path, e.Line, "@" + e.Name + " takes a byte value, 0 to 255");
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::string CompileTopic(const SourceFile& source, const CommandSyntax& syntax, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  TextBuilder text(source, r);
  TopicSource t;
  auto setOnce = [&](std::optional<TopicSource::Text>& field, const SourceEntry& e) {
    if (field) {
      r.Error(source.Path, e.Line, "@" + e.Name + " is already given at line " + Num(field->Line));
      return false;
    }
    field = TopicSource::Text{e.Argument, e.Line};
    return true;
  };
  for (const auto& e : source.Entries) {
    if (e.Type == SourceEntry::Kind::Script) {
      WarnIndentedDirective(source, e, r);
      text.Add(e.Text, e.Line);
      continue;
    }
    const std::string& d = e.Name;
    if (d == "pretest-title" || d == "posttest-title") {
      if (setOnce(d == "pretest-title" ? t.PreTitle : t.PostTitle, e)) {
        CheckTitle(source, e.Line, e.Argument, kTitleFieldSize - 1, r);
      }
    } else if (d == "pretest-intro" || d == "posttest-intro") {
      auto& lines = d == "pretest-intro" ? t.PreIntro : t.PostIntro;
      if (lines.size() == static_cast<size_t>(kMaxIntroLines)) {
        r.Error(source.Path, e.Line, "an introduction holds at most 16 lines");
      } else {
        CheckIntroLine(source, e.Line, e.Argument, r);
        lines.push_back(e.Argument);
      }
    } else if (d == "pretest-intro-mark" || d == "posttest-intro-mark") {
      if (auto v = MarkByte(source, e, r)) {
        setOnce(d == "pretest-intro-mark" ? t.PreMark : t.PostMark, e);
      }
    } else if (d == "pretest-question" || d == "posttest-question") {
      bool pre = d == "pretest-question";
      int& count = pre ? t.PreCount : t.PostCount;
      if (count == kMaxTestQuestions) {
        r.Error(source.Path, e.Line, "a test holds at most 10 questions");
      } else {
        ++count;
        t.Starts.push_back({pre ? TopicSource::Start::PreTest : TopicSource::Start::PostTest, count,
                            text.Size(), e.Line});
      }
    } else if (d == "tutorial") {
      if (t.HasTutorial) {
        r.Error(source.Path, e.Line, "@tutorial is given twice");
      } else {
        t.HasTutorial = true;
        t.Starts.push_back({TopicSource::Start::Tutorial, 0, text.Size(), e.Line});
      }
    } else if (d == "page") {
      if (t.Pages.size() == static_cast<size_t>(kMaxTutorialPages)) {
        r.Error(source.Path, e.Line, "a tutorial holds at most 150 pages");
      } else {
        t.Pages.push_back({text.Size(), e.Line});
        text.Add(std::string(1, static_cast<char>(kPageMark)) + e.Argument, e.Line, true);
      }
    } else if (d == "label") {
      std::string name = Trim(e.Argument);
      if (!ValidLabel(name)) {
        r.Error(source.Path, e.Line, "a label name is letters, digits, \"-\", \"_\" and \".\"");
      } else if (t.Labels.count(name)) {
        r.Error(source.Path, e.Line,
                "label " + name + " is already defined at line " + Num(t.Labels[name].Line));
      } else {
        t.Labels[name] = {text.Size(), e.Line};
      }
    } else if (d == "branch") {
      ParseBranch(source, e, t, r);
    } else {
      UnknownDirective(source, e, r);
    }
  }

  for (auto [mark, lines, what] : {std::tuple{&t.PreMark, &t.PreIntro, "pretest"},
                                   std::tuple{&t.PostMark, &t.PostIntro, "posttest"}}) {
    if (*mark && !lines->empty()) {
      r.Error(source.Path, (*mark)->Line,
              std::string("@") + what +
                  "-intro-mark is for an introduction "
                  "without lines; this one has @" +
                  what + "-intro lines");
    }
  }
  if (!t.PreTitle)
    r.Warning(source.Path, 1, "no @pretest-title: the Pre-Test's title bar repeats the last title");
  if (!t.PostTitle)
    r.Warning(source.Path, 1,
              "no @posttest-title: the Post-Test's title bar repeats the last title");
  if (t.PreCount == 0) {
    r.Warning(source.Path, 1,
              "no @pretest-question: the Pre-Test scores 0, so the topic never counts as "
              "started");
  }
  if (t.PostCount == 0) {
    r.Warning(source.Path, 1,
              "no @posttest-question: the Post-Test scores 0, so the topic is never "
              "completed");
  }
  size_t shared = text.Size();
  if (!t.HasTutorial) {
    r.Warning(source.Path, 1, "no @tutorial: the tutorial is an empty section (a single #X line)");
    text.Add("#X", source.Entries.empty() ? 1 : source.Entries.back().Line, true);
    t.Starts.push_back({TopicSource::Start::Tutorial, 0, shared, text.Lines.back().SourceLine});
  }

  auto labelIndex = [&](const std::string& name, int line, int point) -> std::optional<size_t> {
    auto it = t.Labels.find(name);
    if (it == t.Labels.end()) {
      r.Error(source.Path, line, "branch point " + Num(point) + ": no @label " + Show(name));
      return std::nullopt;
    }
    return it->second.Index;
  };
  int branchCount = t.Branches.empty() ? 0 : t.Branches.rbegin()->first;
  std::vector<int> undefined;
  for (int n = 1; n <= branchCount; ++n) {
    if (!t.Branches.count(n)) undefined.push_back(n);
  }
  if (!undefined.empty()) {
    r.Warning(source.Path, t.Branches.begin()->second.Line,
              std::string(undefined.size() == 1 ? "branch point " : "branch points ") +
                  NumberList(undefined) + (undefined.size() == 1 ? " is" : " are") +
                  " not defined: the entry is left empty");
  }
  for (const auto& [name, label] : t.Labels) {
    if (label.Index == text.Size()) {
      r.Warning(source.Path, label.Line,
                "label " + name + " names no line: it is at the end of the file");
    }
  }

  // Regions in the order of their lines; each runs to the next start.
  std::vector<TopicSource::Start> starts = t.Starts;
  std::stable_sort(starts.begin(), starts.end(),
                   [](const auto& a, const auto& b) { return a.Index < b.Index; });
  ScriptUnit unit;
  unit.Path = source.Path;
  unit.Kind = LessonFile::Topic;
  size_t tutorialBegin = 0, tutorialEnd = 0;
  for (size_t k = 0; k < starts.size(); ++k) {
    const auto& s = starts[k];
    ScriptRegion region;
    region.Begin = s.Index;
    region.End = k + 1 < starts.size() ? starts[k + 1].Index : text.Size();
    region.DirectiveLine = s.Line;
    if (s.Type == TopicSource::Start::Tutorial) {
      region.Name = "the tutorial";
      region.Tutorial = true;
      tutorialBegin = region.Begin;
      tutorialEnd = region.End;
      unit.Anchors.push_back({s.Index, s.Line, "@tutorial"});
    } else {
      bool pre = s.Type == TopicSource::Start::PreTest;
      region.Name = RegionName(pre ? "pre-test question" : "post-test question", s.Number);
      region.Question = true;
      region.QuestionNumber = s.Number;
      unit.Anchors.push_back({s.Index, s.Line, pre ? "@pretest-question" : "@posttest-question"});
    }
    unit.Regions.push_back(region);
  }
  for (size_t p = 0; p < t.Pages.size(); ++p) {
    const auto& page = t.Pages[p];
    unit.Anchors.push_back({page.Index, page.Line, "@page", false, static_cast<int>(p + 1)});
    if (page.Index < tutorialBegin || page.Index >= tutorialEnd) {
      r.Warning(source.Path, page.Line, "@page stands outside the tutorial");
    }
  }
  for (const auto& [name, label] : t.Labels) {
    unit.Anchors.push_back({label.Index, label.Line, "@label " + name, true});
  }
  std::stable_sort(unit.Anchors.begin(), unit.Anchors.end(),
                   [](const ScriptAnchor& a, const ScriptAnchor& b) { return a.Index < b.Index; });
  unit.ChoiceCounts.assign(static_cast<size_t>(branchCount), -1);
  for (const auto& [n, b] : t.Branches)
    unit.ChoiceCounts[n - 1] = static_cast<int>(b.Targets.size());
  unit.Lines = text.Lines;
  CheckScript(unit, syntax, r);

  // The header: its size depends only on the counts, so positions come after.
  TopicFileHeader h;
  h.PreTestTitle = t.PreTitle ? t.PreTitle->Value : "";
  h.PostTestTitle = t.PostTitle ? t.PostTitle->Value : "";
  auto intro = [&](const std::optional<TopicSource::Text>& mark,
                   const std::vector<std::string>& lines, bool& flag, uint8_t& marker,
                   std::vector<std::string>& out) {
    flag = !lines.empty();
    out = lines;
    if (mark && lines.empty()) {
      int v = *Integer(Trim(mark->Value));
      flag = v == 'Y';
      marker = flag ? 0 : static_cast<uint8_t>(v);
    }
  };
  intro(t.PreMark, t.PreIntro, h.PreTestIntroFlag, h.PreTestIntroMarker, h.PreTestIntro);
  intro(t.PostMark, t.PostIntro, h.PostTestIntroFlag, h.PostTestIntroMarker, h.PostTestIntro);
  h.PreTestPos.assign(static_cast<size_t>(t.PreCount), 0);
  h.PostTestPos.assign(static_cast<size_t>(t.PostCount), 0);
  h.PagePos.assign(t.Pages.size(), 0);
  h.BranchPoints.assign(static_cast<size_t>(branchCount), BranchPoint{});
  auto positions = text.Positions(static_cast<int64_t>(TopicFileHeaderSize(h)));
  for (const auto& s : t.Starts) {
    if (s.Type == TopicSource::Start::PreTest) h.PreTestPos[s.Number - 1] = positions[s.Index];
    if (s.Type == TopicSource::Start::PostTest) h.PostTestPos[s.Number - 1] = positions[s.Index];
    if (s.Type == TopicSource::Start::Tutorial) h.TutorialStart = positions[s.Index];
  }
  for (size_t p = 0; p < t.Pages.size(); ++p) h.PagePos[p] = positions[t.Pages[p].Index];
  for (const auto& [n, b] : t.Branches) {
    BranchPoint& bp = h.BranchPoints[n - 1];
    if (auto i = labelIndex(b.Start, b.Line, n)) bp.StartPos = positions[*i];
    if (auto i = labelIndex(b.Continue, b.Line, n)) bp.ContinuePos = positions[*i];
    bp.ChoiceCount = static_cast<uint8_t>(b.Targets.size());
    for (size_t k = 0; k < b.Targets.size(); ++k) {
      if (auto i = labelIndex(b.Targets[k], b.Line, n)) bp.TargetPos[k + 1] = positions[*i];
    }
  }
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  return EncodeTopicFileHeader(h) + text.Encode();
}

// --- help.lesson -----------------------------------------------------------------------------

std::string CompileHelp(const SourceFile& source, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  TextBuilder text(source, r);
  struct Topic {
    std::string Name;
    int Line = 0;
    size_t First = 0;  // the page's first line
    size_t Close = 0;  // its closing "]" line
    bool Closed = false;
    bool WarnedAfterEnd = false;
    int LastLine = 0;
    int Rows = 0;
    int Width = 0;
  };
  std::vector<Topic> topics;
  bool warnedLeading = false;
  auto finish = [&](Topic& t) {
    if (!t.Closed) {
      t.Close = text.Size();
      text.Add(std::string(1, static_cast<char>(kHelpPageEnd)), t.LastLine, true);
    }
    t.Rows = static_cast<int>(t.Close - t.First);
    for (size_t i = t.First; i < t.Close; ++i) {
      const StoredLine& line = text.Lines[i];
      t.Width = std::max(t.Width, static_cast<int>(line.Text.size()));
      if (line.Text.size() > 75) {
        r.Warning(source.Path, line.SourceLine,
                  "the line is " + Num(static_cast<long>(line.Text.size())) +
                      " characters long; help lines hold at most 75");
      }
    }
    std::string name = "help topic \"" + Show(t.Name) + "\"";
    if (t.Rows == 0) r.Warning(source.Path, t.Line, name + " has no lines");
    if (t.Rows > 17) {
      r.Warning(source.Path, t.Line,
                name + " has " + Num(t.Rows) + " lines; a help page holds at most 17");
    }
    if (t.Rows > 0 && text.Lines[t.Close - 1].Text.empty()) {
      r.Warning(source.Path, text.Lines[t.Close - 1].SourceLine,
                name +
                    " ends with an empty line, shown as an empty row at the foot of its page "
                    "(use @-- to space topics)");
    }
  };
  for (const auto& e : source.Entries) {
    if (e.Type == SourceEntry::Kind::Directive) {
      if (e.Name != "topic") {
        UnknownDirective(source, e, r);
        continue;
      }
      if (!topics.empty()) finish(topics.back());
      if (topics.size() == static_cast<size_t>(kMaxHelpTopics)) {
        r.Error(source.Path, e.Line, "the help file holds at most 10 topics");
      }
      if (e.Argument.size() > static_cast<size_t>(kHelpNameFieldSize - 1)) {
        r.Warning(source.Path, e.Line,
                  "the topic name is " + Num(static_cast<long>(e.Argument.size())) +
                      " characters long; only the first 30 are kept");
      }
      Topic t;
      t.Name = e.Argument;
      t.Line = t.LastLine = e.Line;
      t.First = text.Size();
      topics.push_back(t);
      continue;
    }
    WarnIndentedDirective(source, e, r);
    if (topics.empty()) {
      text.Add(e.Text, e.Line);
      if (!e.Text.empty() && !warnedLeading) {
        r.Warning(source.Path, e.Line,
                  "this line stands before the first @topic and is never shown");
        warnedLeading = true;
      }
      continue;
    }
    Topic& t = topics.back();
    t.LastLine = e.Line;
    if (t.Closed) {
      text.Add(e.Text, e.Line);
      if (!t.WarnedAfterEnd && !e.Text.empty()) {
        r.Warning(source.Path, e.Line,
                  "this line comes after the page's closing ] and is never shown");
        t.WarnedAfterEnd = true;
      }
      continue;
    }
    size_t before = text.Size();
    text.Add(e.Text, e.Line);
    // A line that starts with "]" closes the page; the compiler then adds none.
    for (size_t i = before; i < text.Size() && !t.Closed; ++i) {
      const std::string& line = text.Lines[i].Text;
      if (!line.empty() && static_cast<uint8_t>(line[0]) == kHelpPageEnd) {
        t.Closed = true;
        t.Close = i;
      }
    }
  }
  if (topics.empty()) {
    r.Error(source.Path, 1, "no help topic is defined (@topic NAME)");
    return {};
  }
  finish(topics.back());
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  HelpIndex index;
  auto positions = text.Positions(5 + kHelpTopicSize * static_cast<int64_t>(topics.size()));
  for (const auto& t : topics) {
    index.Topics.push_back({t.Name, static_cast<uint8_t>(std::min(t.Rows, 255)),
                            static_cast<uint8_t>(std::min(t.Width, 255)), positions[t.First]});
  }
  return EncodeHelpIndex(index) + text.Encode();
}

// --- sample-test.lesson ----------------------------------------------------------------------

std::string CompileSampleTest(const SourceFile& source, const CommandSyntax& syntax, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  TextBuilder text(source, r);
  SampleTestBlock block;
  std::optional<int> titleLine;
  struct Question {
    size_t Index;
    int Line;
  };
  std::vector<Question> questions;
  for (const auto& e : source.Entries) {
    if (e.Type == SourceEntry::Kind::Script) {
      WarnIndentedDirective(source, e, r);
      text.Add(e.Text, e.Line);
    } else if (e.Name == "title") {
      if (titleLine) {
        r.Error(source.Path, e.Line, "@title is already given at line " + Num(*titleLine));
      } else {
        titleLine = e.Line;
        block.Title = e.Argument;
        CheckTitle(source, e.Line, e.Argument, kSampleTitleFieldSize - 1, r);
      }
    } else if (e.Name == "intro") {
      if (block.IntroCount == kMaxIntroLines) {
        r.Error(source.Path, e.Line, "an introduction holds at most 16 lines");
      } else {
        CheckIntroLine(source, e.Line, e.Argument, r);
        block.Intro[++block.IntroCount] = e.Argument;
      }
    } else if (e.Name == "question") {
      if (questions.size() == static_cast<size_t>(kMaxTestQuestions)) {
        r.Error(source.Path, e.Line, "the sample test holds at most 10 questions");
      } else {
        questions.push_back({text.Size(), e.Line});
      }
    } else {
      UnknownDirective(source, e, r);
    }
  }
  if (!titleLine) r.Warning(source.Path, 1, "no @title: the title bar repeats the last title");
  if (questions.empty()) r.Warning(source.Path, 1, "no @question: the sample test always scores 0");
  ScriptUnit unit;
  unit.Path = source.Path;
  unit.Kind = LessonFile::SampleTest;
  for (size_t k = 0; k < questions.size(); ++k) {
    ScriptRegion region;
    region.Name = RegionName("sample question", static_cast<int>(k + 1));
    region.Begin = questions[k].Index;
    region.End = k + 1 < questions.size() ? questions[k + 1].Index : text.Size();
    region.DirectiveLine = questions[k].Line;
    region.Question = true;
    region.QuestionNumber = static_cast<int>(k + 1);
    unit.Regions.push_back(region);
    unit.Anchors.push_back({region.Begin, region.DirectiveLine, "@question"});
  }
  unit.Lines = text.Lines;
  CheckScript(unit, syntax, r);
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  constexpr int kBlockPos = 8;
  auto positions = text.Positions(kBlockPos + kSampleTestBlockSize);
  block.QuestionCount = static_cast<uint8_t>(questions.size());
  for (size_t k = 0; k < questions.size(); ++k)
    block.QuestionPos[k + 1] = positions[questions[k].Index];
  std::string out;
  AppendInt32(out, 0);
  AppendInt32(out, kBlockPos);
  return out + EncodeSampleTestBlock(block) + text.Encode();
}

// --- topics.lesson ---------------------------------------------------------------------------

std::string CompileTopicNames(const SourceFile& source, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  std::vector<std::string> names;
  for (const auto& e : source.Entries) {
    if (e.Type == SourceEntry::Kind::Script) {
      if (!e.Text.empty()) {
        r.Error(source.Path, e.Line, "topics.lesson holds only @topic-name lines");
      }
    } else if (e.Name != "topic-name") {
      UnknownDirective(source, e, r);
    } else if (names.size() == static_cast<size_t>(kTopicCount)) {
      r.Error(source.Path, e.Line, "there are three topics; this is a fourth @topic-name");
    } else {
      if (e.Argument.size() > static_cast<size_t>(kTopicNameMax)) {
        r.Warning(source.Path, e.Line,
                  "the topic name is " + Num(static_cast<long>(e.Argument.size())) +
                      " characters long; only the first 35 are kept");
      }
      names.push_back(e.Argument);
    }
  }
  if (names.size() < static_cast<size_t>(kTopicCount)) {
    r.Error(source.Path, 1,
            "three @topic-name lines are needed, topic 1 first; found " +
                Num(static_cast<long>(names.size())));
  }
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  std::string out;
  for (const auto& name : names) out += EncodeTopicRecord(InitialTopicRecord(name));
  return out;
}

std::string CompileByName(const std::string& sourceName, const SourceFile& source,
                          const CommandSyntax& syntax, Reporter& reporter) {
  if (sourceName == "course.lesson") return CompileCourse(source, syntax, reporter);
  if (sourceName == "help.lesson") return CompileHelp(source, reporter);
  if (sourceName == "sample-test.lesson") return CompileSampleTest(source, syntax, reporter);
  if (sourceName == "topics.lesson") return CompileTopicNames(source, reporter);
  return CompileTopic(source, syntax, reporter);
}

}  // namespace tess::lessons
