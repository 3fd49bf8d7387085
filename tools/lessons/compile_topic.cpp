// topicN.lesson: the two tests (titles, introductions, question sections),
// the tutorial with its pages, and the branch points with their labels.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <tuple>

#include "lessons/compile_common.h"
#include "script/content_format.h"

namespace tess::lessons {

// Gathers what the directive handlers read from one file. Places in the script are kept as line
// indexes into Text, since byte positions can be worked out only after TopicHeader has settled the
// header's size.
struct TopicReader : FileReader {
  using FileReader::FileReader;
  // An argument kept with its line, so that a second use of the directive can point back at the
  // first.
  struct Given {
    std::string Value;
    int Line = 0;
  };
  // Number counts from 1 within its own test and is 0 for the tutorial. Index is the size of Text
  // when the directive was read, which makes it the index of the next script line added.
  struct Start {
    enum Kind { PreTest, PostTest, Tutorial } Type;
    int Number;
    size_t Index;
    int Line;
  };
  struct Position {
    size_t Index;
    int Line;
  };
  struct Branch {
    int Line = 0;
    std::string Start, Continue;
    std::vector<std::string> Targets;
  };
  std::optional<Given> PreTitle, PostTitle;
  std::vector<std::string> PreIntro, PostIntro;
  std::optional<Given> PreMark, PostMark;
  std::vector<Start> Starts;
  std::vector<Position> Pages;
  std::map<std::string, Position> Labels;
  // Keyed by branch number. BranchCount relies on the map's ascending order.
  std::map<int, Branch> Branches;
  int PreCount = 0, PostCount = 0;
  bool HasTutorial = false;

  // The first value wins: a repeat is reported and leaves the field unchanged. The result tells
  // the caller whether its value was stored.
  bool SetOnce(std::optional<Given>& field, const SourceEntry& e) {
    if (field) {
      Error(e.Line, "@" + e.Name + " is already given at line " + Num(field->Line));
      return false;
    }
    field = Given{e.Argument, e.Line};
    return true;
  }
  // The highest number in use, not how many are defined. With points 1 and 4 it is 4, so 2 and 3
  // still get entries in the header.
  int BranchCount() const { return Branches.empty() ? 0 : Branches.rbegin()->first; }
};

namespace {

using Topic = TopicReader;

// Lets one handler serve both tests. It looks at the name's prefix, so directives sharing a
// handler must keep the pretest/posttest naming.
bool IsPre(const SourceEntry& e) { return e.Name.rfind("pretest", 0) == 0; }

void ReadTitle(Topic& t, const SourceEntry& e) {
  if (t.SetOnce(IsPre(e) ? t.PreTitle : t.PostTitle, e)) {
    CheckTitle(t.Source, e.Line, e.Argument, kTitleFieldSize - 1, t.R);
  }
}

void ReadIntro(Topic& t, const SourceEntry& e) {
  auto& lines = IsPre(e) ? t.PreIntro : t.PostIntro;
  // Tested before the push, so the 17th line is refused and the first 16 stay.
  if (lines.size() == static_cast<size_t>(kMaxIntroLines)) {
    t.Error(e.Line, "an introduction holds at most 16 lines");
  } else {
    CheckIntroLine(t.Source, e.Line, e.Argument, t.R);
    lines.push_back(e.Argument);
  }
}

void ReadIntroMark(Topic& t, const SourceEntry& e) {
  // Stores the argument as text but only after it has parsed as a number. FillIntro parses it
  // again and dereferences the result without a test, so this check must stay ahead of SetOnce.
  auto v = Integer(Trim(e.Argument));
  if (!v || *v > 255) {
    t.Error(e.Line, "@" + e.Name + " takes a byte value, 0 to 255");
    return;
  }
  t.SetOnce(IsPre(e) ? t.PreMark : t.PostMark, e);
}

void ReadQuestion(Topic& t, const SourceEntry& e) {
  bool pre = IsPre(e);
  // A reference, so that the increment below updates the reader's own count. The new count is also
  // this question's 1-based number.
  int& count = pre ? t.PreCount : t.PostCount;
  if (count == kMaxTestQuestions) {
    t.Error(e.Line, "a test holds at most 10 questions");
    return;
  }
  ++count;
  // Remains set from one question to the next until ReadTutorial clears it.
  t.InQuestion = true;
  t.Starts.push_back(
      {pre ? Topic::Start::PreTest : Topic::Start::PostTest, count, t.Text.Size(), e.Line});
}

void ReadTutorial(Topic& t, const SourceEntry& e) {
  // Refusing a second one keeps a single tutorial entry in Starts, which TopicHeader needs because
  // it has one TutorialStart to fill.
  if (t.HasTutorial) {
    t.Error(e.Line, "@tutorial is given twice");
    return;
  }
  t.HasTutorial = true;
  t.InQuestion = false;
  t.Starts.push_back({Topic::Start::Tutorial, 0, t.Text.Size(), e.Line});
}

void ReadPage(Topic& t, const SourceEntry& e) {
  if (t.Pages.size() == static_cast<size_t>(kMaxTutorialPages)) {
    t.Error(e.Line, "a tutorial holds at most 150 pages");
    return;
  }
  // The index must be taken before the line is added: it then names the page-mark line itself and
  // not the one after it.
  t.Pages.push_back({t.Text.Size(), e.Line});
  // The mark byte and the optional title text share one script line.
  t.Text.Add(std::string(1, static_cast<char>(kPageMark)) + e.Argument, e.Line, true);
}

// Blanks and commas have to stay out of names, because a @branch is cut into words and its targets
// at commas. The cast keeps isalnum defined for bytes above 127, which are negative where char is
// signed.
bool ValidLabel(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

void ReadLabel(Topic& t, const SourceEntry& e) {
  std::string name = Trim(e.Argument);
  if (!ValidLabel(name)) {
    t.Error(e.Line, "a label name is letters, digits, \"-\", \"_\" and \".\"");
  } else if (t.Labels.count(name)) {
    t.Error(e.Line, "label " + name + " is already defined at line " + Num(t.Labels[name].Line));
  } else {
    // Labels the script line that comes next. If none follows, the index equals the size of Text,
    // which WarnMissingParts looks for.
    t.Labels[name] = {t.Text.Size(), e.Line};
  }
}

// The key=value words of a @branch after its number; false after an error.
bool ReadBranchKeys(Topic& t, const SourceEntry& e, const std::vector<std::string>& words,
                    Topic::Branch& b) {
  bool ok = true;
  // Word 0 is the branch number, already read by ReadBranch.
  for (size_t k = 1; k < words.size(); ++k) {
    // A word without "=" becomes a key with an empty value: a bare "start" passes here and is then
    // reported by ReadBranch as a missing start=.
    size_t eq = words[k].find('=');
    std::string key = words[k].substr(0, eq);
    std::string value = eq == std::string::npos ? "" : words[k].substr(eq + 1);
    if (key == "start") {
      b.Start = value;
    } else if (key == "continue") {
      b.Continue = value;
    } else if (key == "targets") {
      std::string name;
      // "a,b" gives two names and "a," just one. "a,,b" gives three, and the empty one fails later
      // as an unknown label, since ValidLabel lets no empty name be defined.
      std::istringstream in(value);
      while (std::getline(in, name, ',')) b.Targets.push_back(name);
    } else {
      t.Error(e.Line,
              "@branch takes start=, targets= and continue=, not \"" + Show(words[k]) + "\"");
      ok = false;
    }
  }
  return ok;
}

void ReadBranch(Topic& t, const SourceEntry& e) {
  auto words = Words(e.Argument);
  auto n = words.empty() ? std::nullopt : Integer(words[0]);
  // The range matters beyond the message: the number less one is used as an index into the
  // header's branch points and the choice counts.
  if (!n || *n < 1 || *n > kMaxBranchPoints) {
    t.Error(e.Line, "@branch needs its number (1 to 18) first");
    return;
  }
  if (t.Branches.count(*n)) {
    t.Error(e.Line,
            "branch point " + Num(*n) + " is already defined at line " + Num(t.Branches[*n].Line));
    return;
  }
  Topic::Branch b;
  b.Line = e.Line;
  bool ok = ReadBranchKeys(t, e, words, b);
  // Goes through the three keys without stopping, so one pass reports whatever is missing.
  for (const char* key : {"start", "targets", "continue"}) {
    bool missing = std::string_view(key) == "start"      ? b.Start.empty()
                   : std::string_view(key) == "continue" ? b.Continue.empty()
                                                         : b.Targets.empty();
    if (missing) {
      t.Error(e.Line, std::string("@branch ") + Num(*n) + " needs " + key + "=");
      ok = false;
    }
  }
  // Over the limit is an error, which drops the branch. Seven to ten targets bring a warning and
  // are still stored.
  if (b.Targets.size() > static_cast<size_t>(kMaxBranchChoices)) {
    t.Error(e.Line, "branch point " + Num(*n) + " has " + Num(static_cast<long>(b.Targets.size())) +
                        " targets; a branch point holds at most 10");
    ok = false;
  } else if (b.Targets.size() > 6) {
    t.Warning(e.Line,
              "branch point " + Num(*n) + " has " + Num(static_cast<long>(b.Targets.size())) +
                  " choices; the answer list has room for six (a branch menu on it is an error)");
  }
  // A faulty branch is not stored, so its number counts as undefined. If 2 fails and 3 is good,
  // WarnMissingParts also lists 2.
  if (ok) t.Branches[*n] = b;
}

// What a topic without one of its parts does, said before the parts are built;
// a missing tutorial becomes an empty section.
void WarnMissingParts(Topic& t) {
  // The tuples hold pointers, so the loop reads the reader's own fields without copying them.
  for (auto [mark, lines, what] : {std::tuple{&t.PreMark, &t.PreIntro, "pretest"},
                                   std::tuple{&t.PostMark, &t.PostIntro, "posttest"}}) {
    // FillIntro ignores the mark once there are introduction lines, so giving both is reported
    // here and not silently dropped.
    if (*mark && !lines->empty()) {
      t.Error((*mark)->Line, std::string("@") + what +
                                 "-intro-mark is for an introduction "
                                 "without lines; this one has @" +
                                 what + "-intro lines");
    }
  }
  if (!t.PreTitle)
    t.Warning(kWholeFile, "no @pretest-title: the Pre-Test's title bar repeats the last title");
  if (!t.PostTitle)
    t.Warning(kWholeFile, "no @posttest-title: the Post-Test's title bar repeats the last title");
  if (t.PreCount == 0) {
    t.Warning(kWholeFile,
              "no @pretest-question: the Pre-Test scores 0, so the topic never counts as "
              "started");
  }
  if (t.PostCount == 0) {
    t.Warning(kWholeFile,
              "no @posttest-question: the Post-Test scores 0, so the topic is never "
              "completed");
  }
  // Taken before "#X" is added, so that the substitute tutorial begins at that line.
  size_t shared = t.Text.Size();
  if (!t.HasTutorial) {
    t.Warning(kWholeFile, "no @tutorial: the tutorial is an empty section (a single #X line)");
    t.Text.Add("#X", t.LastLine(), true);
    t.Starts.push_back({Topic::Start::Tutorial, 0, shared, t.Text.Lines.back().SourceLine});
  }
  std::vector<int> undefined;
  // Looks for gaps below the highest number: with 1 and 4 defined it collects 2 and 3.
  for (int n = 1; n <= t.BranchCount(); ++n) {
    if (!t.Branches.count(n)) undefined.push_back(n);
  }
  if (!undefined.empty()) {
    // begin() is valid here, because a gap can exist only when at least one branch is defined.
    t.Warning(t.Branches.begin()->second.Line,
              std::string(undefined.size() == 1 ? "branch point " : "branch points ") +
                  NumberList(undefined) + (undefined.size() == 1 ? " is" : " are") +
                  " not defined: the entry is left empty");
  }
  // Must come after the substitute tutorial is added: a label at the end of a file without
  // @tutorial then names the "#X" line and brings no warning.
  for (const auto& [name, label] : t.Labels) {
    if (label.Index == t.Text.Size()) {
      t.Warning(label.Line, "label " + name + " names no line: it is at the end of the file");
    }
  }
}

// The test questions and the tutorial as regions, pages and labels as anchors.
ScriptUnit TopicUnit(Topic& t) {
  ScriptUnit unit;
  unit.Path = t.Source.Path;
  unit.Kind = LessonFile::Topic;
  std::vector<RegionStart> starts;
  // Sets where a region begins but not where it ends. The page check below reads End, so it has to
  // follow AddRegions.
  for (const auto& s : t.Starts) {
    RegionStart start;
    start.Region.Begin = s.Index;
    start.Region.DirectiveLine = s.Line;
    if (s.Type == Topic::Start::Tutorial) {
      start.Region.Name = "the tutorial";
      start.Region.Tutorial = true;
      start.Anchor = "@tutorial";
    } else {
      bool pre = s.Type == Topic::Start::PreTest;
      start.Region.Name = RegionName(pre ? "pre-test question" : "post-test question", s.Number);
      start.Region.Question = true;
      start.Region.QuestionNumber = s.Number;
      start.Anchor = pre ? "@pretest-question" : "@posttest-question";
    }
    starts.push_back(start);
  }
  AddRegions(unit, starts, t.Text.Size());
  // The tutorial as a half-open range: a page at tutorialBegin is inside, one at tutorialEnd is
  // not. Pages written before @tutorial are caught as well.
  size_t tutorialBegin = 0, tutorialEnd = 0;
  for (const auto& region : unit.Regions) {
    if (region.Tutorial) tutorialBegin = region.Begin, tutorialEnd = region.End;
  }
  for (size_t p = 0; p < t.Pages.size(); ++p) {
    const auto& page = t.Pages[p];
    unit.Anchors.push_back({page.Index, page.Line, "@page", false, static_cast<int>(p + 1)});
    if (page.Index < tutorialBegin || page.Index >= tutorialEnd) {
      t.Warning(page.Line, "@page stands outside the tutorial");
    }
  }
  for (const auto& [name, label] : t.Labels) {
    unit.Anchors.push_back({label.Index, label.Line, "@label " + name, true});
  }
  SortAnchors(unit);
  // -1 marks a number with no definition. If point 1 has three targets, 2 is missing and 3 has
  // two, the counts are 3, -1, 2.
  unit.ChoiceCounts.assign(static_cast<size_t>(t.BranchCount()), -1);
  for (const auto& [n, b] : t.Branches)
    unit.ChoiceCounts[static_cast<size_t>(n - 1)] = static_cast<int>(b.Targets.size());
  unit.Lines = t.Text.Lines;
  return unit;
}

// With lines, the flag is set and the mark plays no part. Without lines the mark decides: 89 is
// 'Y' and sets the flag with marker 0, while 78 clears the flag and puts 78 in marker. With
// neither, the flag is false and marker is left as it was.
void FillIntro(const std::optional<Topic::Given>& mark, const std::vector<std::string>& lines,
               bool& flag, uint8_t& marker, std::vector<std::string>& out) {
  flag = !lines.empty();
  out = lines;
  if (mark && lines.empty()) {
    int v = *Integer(Trim(mark->Value));
    flag = v == 'Y';
    marker = flag ? 0 : static_cast<uint8_t>(v);
  }
}

// The branch points' positions; a label that does not exist is an error.
void FillBranchPoints(Topic& t, TopicFileHeader& h, const std::vector<int32_t>& positions) {
  // Names are resolved here and not in ReadBranch, so a branch may use labels defined further down
  // the file. A failed lookup leaves its position unset, but the error keeps CompileTopic from
  // returning any output.
  auto labelIndex = [&](const std::string& name, int line, int point) -> std::optional<size_t> {
    auto it = t.Labels.find(name);
    if (it == t.Labels.end()) {
      t.Error(line, "branch point " + Num(point) + ": no @label " + Show(name));
      return std::nullopt;
    }
    return it->second.Index;
  };
  for (const auto& [n, b] : t.Branches) {
    BranchPoint& bp = h.BranchPoints[static_cast<size_t>(n - 1)];
    if (auto i = labelIndex(b.Start, b.Line, n)) bp.StartPos = positions[*i];
    if (auto i = labelIndex(b.Continue, b.Line, n)) bp.ContinuePos = positions[*i];
    bp.ChoiceCount = static_cast<uint8_t>(b.Targets.size());
    for (size_t k = 0; k < b.Targets.size(); ++k) {
      // Choices are stored from slot 1 and slot 0 is left alone: two targets fill slots 1 and 2.
      // ReadBranch's limit on targets bounds this index.
      if (auto i = labelIndex(b.Targets[k], b.Line, n)) bp.TargetPos[k + 1] = positions[*i];
    }
  }
}

// The header: its size depends only on the counts, so positions come after.
TopicFileHeader TopicHeader(Topic& t) {
  TopicFileHeader h;
  h.PreTestTitle = t.PreTitle ? t.PreTitle->Value : "";
  h.PostTestTitle = t.PostTitle ? t.PostTitle->Value : "";
  FillIntro(t.PreMark, t.PreIntro, h.PreTestIntroFlag, h.PreTestIntroMarker, h.PreTestIntro);
  FillIntro(t.PostMark, t.PostIntro, h.PostTestIntroFlag, h.PostTestIntroMarker, h.PostTestIntro);
  // The lists get their final lengths first, filled with zeros, because the header's size is
  // computed from them.
  h.PreTestPos.assign(static_cast<size_t>(t.PreCount), 0);
  h.PostTestPos.assign(static_cast<size_t>(t.PostCount), 0);
  h.PagePos.assign(t.Pages.size(), 0);
  h.BranchPoints.assign(static_cast<size_t>(t.BranchCount()), BranchPoint{});
  // Nothing that changes the header's size may come after this line, or the positions would no
  // longer match the encoded file.
  auto positions = t.Text.Positions(static_cast<int64_t>(TopicFileHeaderSize(h)));
  for (const auto& s : t.Starts) {
    // For the tutorial, Number is 0 and this wraps to a huge value, so k may be used only for the
    // two question types.
    size_t k = static_cast<size_t>(s.Number - 1);
    if (s.Type == Topic::Start::PreTest) h.PreTestPos[k] = positions[s.Index];
    if (s.Type == Topic::Start::PostTest) h.PostTestPos[k] = positions[s.Index];
    if (s.Type == Topic::Start::Tutorial) h.TutorialStart = positions[s.Index];
  }
  for (size_t p = 0; p < t.Pages.size(); ++p) h.PagePos[p] = positions[t.Pages[p].Index];
  FillBranchPoints(t, h, positions);
  return h;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<DirectiveEntry<TopicReader>>& TopicDirectives() {
  static const std::vector<DirectiveEntry<TopicReader>> table = {
      {{"pretest-title", "@pretest-title TEXT", "topicN.lesson",
        "the Pre-Test's title (at most 79 characters)"},
       ReadTitle},
      {{"posttest-title", "@posttest-title TEXT", "topicN.lesson", "the Post-Test's title"},
       ReadTitle},
      {{"pretest-intro", "@pretest-intro TEXT", "topicN.lesson",
        "one line of the Pre-Test's introduction window (at most 16 lines of 70 characters)"},
       ReadIntro},
      {{"posttest-intro", "@posttest-intro TEXT", "topicN.lesson",
        "one line of the Post-Test's introduction"},
       ReadIntro},
      {{"pretest-intro-mark", "@pretest-intro-mark BYTE", "topicN.lesson",
        "the header byte before the Pre-Test introduction when it has no lines: 89 (\"Y\") writes "
        "an empty introduction, any other value none (written by unpack; rarely needed)"},
       ReadIntroMark},
      {{"posttest-intro-mark", "@posttest-intro-mark BYTE", "topicN.lesson",
        "likewise for the Post-Test"},
       ReadIntroMark},
      {{"pretest-question", "@pretest-question", "topicN.lesson",
        "starts the next Pre-Test question section (at most 10); it ends with a #QE test "
        "question"},
       ReadQuestion},
      {{"posttest-question", "@posttest-question", "topicN.lesson",
        "starts the next Post-Test question section"},
       ReadQuestion},
      {kHintDirective, ReadHint<TopicReader>},
      {{"tutorial", "@tutorial", "topicN.lesson", "the tutorial begins at the next line"},
       ReadTutorial},
      {{"page", "@page [TEXT]", "topicN.lesson",
        "a tutorial page begins: writes the page-mark line and records the page's position (at "
        "most 150)"},
       ReadPage},
      {{"label", "@label NAME", "topicN.lesson", "names the position of the next script line"},
       ReadLabel},
      {{"branch", "@branch N start=NAME targets=NAME,... continue=NAME", "topicN.lesson",
        "branch point N (1 to 18): where #QM,L goes back to, where each choice goes, where #QM,C "
        "goes on"},
       ReadBranch},
  };
  return table;
}

std::string CompileTopic(const SourceFile& source, const CommandSyntax& syntax, Reporter& r) {
  // The reporter may already hold errors from elsewhere. Comparing with this count makes the
  // result depend on the errors added during this call.
  int errorsBefore = r.ErrorCount();
  TopicReader t(source, r);
  ReadEntries(t, TopicDirectives(), AddScriptLine<TopicReader>);
  // Has to run before TopicUnit and TopicHeader, since it may add the tutorial's line and start
  // that both of them read.
  WarnMissingParts(t);
  CheckScript(TopicUnit(t), syntax, r);
  TopicFileHeader h = TopicHeader(t);
  // Tested only now, because TopicHeader reports unknown labels too. The empty string means
  // failure, and a faulty source gives it even when this call added no error.
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  return EncodeTopicFileHeader(h) + t.Text.Encode();
}

}  // namespace tess::lessons
