/*
 * Turns the binary lesson files back into source text. UnpackByName picks a reader by file name.
 * The readers for courses, topics, help and sample tests run inside Guard, read the header, split
 * the rest with SplitText and use LineIndex to turn the header's byte positions into line numbers,
 * in front of which the directives are written. Topics and sample tests also go through FindHints,
 * which tells the lines the compiler wrote from the others. A position that names no line start is
 * reported and the result is nullopt, not partial text.
 */
#include "lessons/unpack.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "lessons/script_check.h"
#include "lessons/source_file.h"
#include "platform/runtime_error.h"
#include "records/topic_record.h"
#include "script/content_format.h"

namespace tess::lessons {
namespace {

// Offset counts from the start of the whole file, header included, because the header's positions
// are compared with it. Text is already unshifted and lacks its line end.
struct TextLine {
  int32_t Offset = 0;
  std::string Text;
};

std::string Num(long v) { return std::to_string(v); }

// The script text from start to the end of the file, a line at a time.
std::optional<std::vector<TextLine>> SplitText(std::string_view bytes, size_t start,
                                               const std::string& path, Reporter& r) {
  std::vector<TextLine> lines;
  TextLine current;
  current.Offset = static_cast<int32_t>(start);
  for (size_t i = start; i < bytes.size(); ++i) {
    uint8_t b = UnshiftByte(static_cast<uint8_t>(bytes[i]));
    if (b == kLineEnd) {
      lines.push_back(std::move(current));
      current = TextLine{static_cast<int32_t>(i + 1), {}};
    } else {
      current.Text += static_cast<char>(b);
    }
  }
  // Text that closes with a line end leaves an empty current here, which is dropped and not stored
  // as an extra line.
  if (!current.Text.empty()) {
    r.Error(
        path, kWholeFile,
        "the script text ends inside a line (no line end after byte " + Num(current.Offset) + ")");
    return std::nullopt;
  }
  return lines;
}

// Line index of each line start, and the end of the text as lines.size().
class LineIndex {
 public:
  // The entry for the file size lets a position just after the last line be found. If the text
  // starts at byte 100 and holds "AB" and an empty line, the lines start at 100 and 103, the file
  // size is 104 and Find(104) gives 2. Callers must therefore expect an index equal to
  // lines.size(), which has no line behind it.
  LineIndex(const std::vector<TextLine>& lines, size_t fileSize) {
    for (size_t i = 0; i < lines.size(); ++i) index_[lines[i].Offset] = i;
    index_[static_cast<int32_t>(fileSize)] = lines.size();
  }
  // Matches exact line starts; a position in the header or inside a line gives nullopt.
  std::optional<size_t> Find(int32_t position) const {
    auto it = index_.find(position);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<int32_t, size_t> index_;
};

// The "@--" makes ParseSource skip this line when the source is read again.
std::string Header(const std::string& path) {
  return "@-- Unpacked from " + path + " by tessarin-lessons.\n";
}

// A leading "@" in the argument is not doubled, since ParseSource undoes the doubling just at the
// start of a line.
std::string Directive(const std::string& name, std::string_view argument) {
  return "@" + name + " " + TextToSource(argument) + "\n";
}

// The lines the compiler wrote for @hint lines, and the "#X" it wrote to
// close a guided question's section, in the question sections [begin, end)
// given. Lines that name a position (anchored) are never among them: the
// source could not say where such a line starts.
enum class HintRole { Hint, End };
std::map<size_t, HintRole> FindHints(const std::vector<TextLine>& lines,
                                     const std::vector<std::pair<size_t, size_t>>& questions,
                                     const std::set<size_t>& anchored) {
  std::map<size_t, HintRole> roles;
  for (const auto& [begin, end] : questions) {
    for (size_t i = begin; i < end; ++i) {
      auto count = GuidedAnswerCount(lines[i].Text);
      if (!count) continue;
      size_t first = i + 1 + static_cast<size_t>(*count);
      // A directive among its answers ends the compiler's count of them.
      bool cut = anchored.lower_bound(i + 1) != anchored.lower_bound(first);
      // The two lower bounds differ exactly when an anchored line lies in [i + 1, first). An
      // anchor at first itself is no cut, but it stops the search below at once.
      if (cut || first > end) continue;
      size_t j = first;
      while (j < end && !anchored.count(j) && !ReaderEndsSection(lines[j].Text)) ++j;
      // The line must be "#X" and nothing else. Other lines can end the section too, but they
      // carry text of their own that would be lost if they were dropped as End.
      if (j >= end || anchored.count(j) || lines[j].Text != "#X") {
        i = first - 1;  // the compiler would add a "#X": no source gives these lines
        continue;
      }
      for (size_t k = first; k < j; ++k) roles[k] = HintRole::Hint;
      roles[j] = HintRole::End;
      i = j;
    }
  }
  return roles;
}

// The lines of a source for one stored line: a @hint for a hint line, nothing
// for the "#X" the compiler adds, else the line itself.
std::string SourceLine(const std::map<size_t, HintRole>& roles, size_t i, const std::string& text) {
  auto it = roles.find(i);
  if (it == roles.end()) return ScriptLineToSource(text) + "\n";
  if (it->second == HintRole::End) return {};
  return text.empty() ? "@hint\n" : "@hint " + TextToSource(text) + "\n";
}

// Runs body and turns a RuntimeError into one report and nullopt. Any number but kErrorReadPastEnd
// is reported as a count over its limit, so a body should raise no other kind.
template <typename F>
std::optional<std::string> Guard(const std::string& path, Reporter& r, F body) {
  try {
    return body();
  } catch (const RuntimeError& e) {
    r.Error(path, kWholeFile,
            e.Number == kErrorReadPastEnd ? "the header is cut short (the file ends inside it)"
                                          : "a header count is over its limit");
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> UnpackCourse(std::string_view bytes, const std::string& path,
                                        Reporter& r) {
  return Guard(path, r, [&]() -> std::optional<std::string> {
    size_t pos = 0;
    // The reader moves pos on as it reads, so afterwards pos is the first byte of the script text.
    // SplitText has to come after this.
    CourseIndex index = ReadCourseIndex(MemoryReader(bytes, pos));
    auto lines = SplitText(bytes, pos, path, r);
    if (!lines) return std::nullopt;
    LineIndex at(*lines, bytes.size());
    std::map<size_t, std::vector<int>> starts;
    bool ok = true;
    for (size_t n = 0; n < index.SectionPos.size(); ++n) {
      auto i = at.Find(index.SectionPos[n]);
      if (!i) {
        r.Error(path, kWholeFile,
                "section " + Num(static_cast<long>(n)) + " starts at byte " +
                    Num(index.SectionPos[n]) + ", which is not the start of a script line");
        // The loop goes on, so that each bad section position is reported in one run.
        ok = false;
        continue;
      }
      starts[*i].push_back(static_cast<int>(n));
    }
    if (!ok) return std::nullopt;
    std::string out = Header(path);
    auto sectionAt = [&](size_t i) {
      auto it = starts.find(i);
      if (it == starts.end()) return;
      out += "@section";
      for (int n : it->second) out += " " + Num(n);
      out += "\n";
    };
    for (size_t i = 0; i < lines->size(); ++i) {
      sectionAt(i);
      out += ScriptLineToSource((*lines)[i].Text) + "\n";
    }
    // A section may start at the very end of the text, which the loop above does not reach.
    sectionAt(lines->size());
    return out;
  });
}

namespace {

// The positions of a topic's header as the lines they name, and the source
// lines they become: directives before a line, a @page in place of a page mark.
struct TopicUnpacker {
  // Header, lines, path and reporter are kept by reference and must outlive this object.
  TopicUnpacker(const TopicFileHeader& header, const std::vector<TextLine>& lines, size_t size,
                const std::string& path, Reporter& r)
      : H(header), Lines(lines), At(lines, size), Path(path), R(r) {}

  const TopicFileHeader& H;
  const std::vector<TextLine>& Lines;
  LineIndex At;
  const std::string& Path;
  Reporter& R;
  bool Ok = true;
  std::map<size_t, std::vector<std::string>> Before;  // directives before line i
  std::map<size_t, std::string> Pages;                // line i is the page mark of a @page
  std::map<size_t, std::string> Labels;               // one label a position
  std::string BranchLines;
  std::map<size_t, HintRole> Roles;

  void Fail(const std::string& message) {
    R.Error(Path, kWholeFile, message);
    Ok = false;
  }
  // The 0 returned on failure is also a real line index, so callers have to rely on Ok. Returning
  // a value at all lets them go on and report further faults.
  size_t Find(int32_t position, const std::string& what) {
    auto i = At.Find(position);
    if (!i) {
      Fail(what + " is at byte " + Num(position) + ", which is not the start of a script line");
      return 0;
    }
    return *i;
  }
  void InOrder(const std::vector<int32_t>& positions, const std::string& what);
  void Sections();
  void PageMarks();
  std::string Label(int32_t position, const std::string& name, const std::string& what);
  void Branches();
  void Hints();
  std::string HeaderLines() const;
  std::string Body();
};

// Equal positions pass, so two questions may share a line and get a directive each. The bound is
// written k + 1 < size() because size() - 1 would wrap on an empty list.
void TopicUnpacker::InOrder(const std::vector<int32_t>& positions, const std::string& what) {
  for (size_t k = 0; k + 1 < positions.size(); ++k) {
    if (positions[k + 1] < positions[k]) {
      Fail(what + " " + Num(static_cast<long>(k + 2)) + " comes before " + what + " " +
           Num(static_cast<long>(k + 1)) +
           " in the file; the source gives them "
           "in file order");
      return;
    }
  }
}

// The test questions and the tutorial.
void TopicUnpacker::Sections() {
  // The question directives carry no number, so their order in the source is what tells question 1
  // from question 2. Positions that run backwards could not be expressed.
  InOrder(H.PreTestPos, "pre-test question");
  InOrder(H.PostTestPos, "post-test question");
  for (size_t k = 0; k < H.PreTestPos.size(); ++k) {
    Before[Find(H.PreTestPos[k], "pre-test question " + Num(static_cast<long>(k + 1)))].push_back(
        "@pretest-question\n");
  }
  for (size_t k = 0; k < H.PostTestPos.size(); ++k) {
    Before[Find(H.PostTestPos[k], "post-test question " + Num(static_cast<long>(k + 1)))].push_back(
        "@posttest-question\n");
  }
  // Directives on the same line keep the order in which they were pushed: pre-test, post-test,
  // tutorial.
  Before[Find(H.TutorialStart, "the tutorial")].push_back("@tutorial\n");
}

void TopicUnpacker::PageMarks() {
  for (size_t p = 0; p < H.PagePos.size(); ++p) {
    std::string what = "page " + Num(static_cast<long>(p + 1));
    size_t i = Find(H.PagePos[p], what);
    if (!Ok) break;
    // A position at the end of the text has no line and an empty line has no first byte, so both
    // are ruled out before Text[0] is read.
    if (i >= Lines.size() || Lines[i].Text.empty() ||
        static_cast<uint8_t>(Lines[i].Text[0]) != kPageMark) {
      Fail(what + " does not start with a page-mark line");
    } else if (Pages.count(i) || (p > 0 && H.PagePos[p] < H.PagePos[p - 1])) {
      // p counts from 0, so it is also the 1-based number of the page before this one.
      Fail(what + " is not after page " + Num(static_cast<long>(p)) + " in the file");
    } else {
      Pages[i] = Lines[i].Text.substr(1);
    }
  }
}

// The label of a position, named after its first use.
std::string TopicUnpacker::Label(int32_t position, const std::string& name,
                                 const std::string& what) {
  // If branch point 1 continues on the line where branch point 2 starts, the line is already named
  // "b1-continue" and branch point 2 is written with start=b1-continue. The order of the calls in
  // Branches thus decides the names.
  size_t i = Find(position, what);
  auto it = Labels.find(i);
  if (it != Labels.end()) return it->second;
  Labels[i] = name;
  return name;
}

void TopicUnpacker::Branches() {
  for (size_t n = 1; n <= H.BranchPoints.size(); ++n) {
    const BranchPoint& bp = H.BranchPoints[n - 1];
    std::string b = "b" + Num(static_cast<long>(n));
    std::string point = "branch point " + Num(static_cast<long>(n));
    // Skipping leaves the numbers of later branch points alone, because n is written into each
    // @branch line.
    if (bp == BranchPoint{}) continue;  // the compiler leaves an undefined one empty
    if (bp.ChoiceCount < 1 || bp.ChoiceCount > kMaxBranchChoices) {
      Fail(point + " has " + Num(bp.ChoiceCount) + " choices; @branch takes 1 to 10 targets");
      continue;
    }
    // TargetPos is used from index 1. The @branch line lists just the first ChoiceCount targets,
    // so a nonzero one beyond them would vanish from the source; it is an error instead.
    for (int k = bp.ChoiceCount + 1; k <= kMaxBranchChoices; ++k) {
      if (bp.TargetPos[k] != 0) {
        Fail(point + " has a target " + Num(k) + " beyond its " + Num(bp.ChoiceCount) + " choices");
      }
    }
    // Branch point 3 with two choices and no shared positions gives "@branch 3 start=b3-start
    // targets=b3-choice1,b3-choice2 continue=b3-continue".
    std::string line = "@branch " + Num(static_cast<long>(n)) +
                       " start=" + Label(bp.StartPos, b + "-start", "the start of " + point);
    line += " targets=";
    for (int k = 1; k <= bp.ChoiceCount; ++k) {
      line += (k > 1 ? "," : "") +
              Label(bp.TargetPos[k], b + "-choice" + Num(k), "target " + Num(k) + " of " + point);
    }
    line += " continue=" + Label(bp.ContinuePos, b + "-continue", "the continuation of " + point);
    BranchLines += line + "\n";
  }
}

// The hints of the guided questions in the test questions' sections.
void TopicUnpacker::Hints() {
  // starts bounds the question regions; anchored also holds labels and pages, which FindHints must
  // leave alone. This has to run before Body, whose lookups add an entry to Before for each line
  // and would make every line look like a start.
  std::set<size_t> starts, anchored;
  for (const auto& [i, directives] : Before) starts.insert(i), anchored.insert(i);
  for (const auto& [i, name] : Labels) anchored.insert(i);
  for (const auto& [i, name] : Pages) anchored.insert(i);
  std::vector<std::pair<size_t, size_t>> questions;
  for (const auto* positions : {&H.PreTestPos, &H.PostTestPos}) {
    for (int32_t p : *positions) {
      // Has a value here: Sections looked up the same positions, and UnpackTopic stops before this
      // step if one of them failed.
      size_t begin = *At.Find(p);
      // Takes the next start strictly after begin, so questions that share a line get the same
      // region and not an empty one. The tutorial's start also ends a region.
      auto next = starts.upper_bound(begin);
      questions.push_back({begin, next == starts.end() ? Lines.size() : *next});
    }
  }
  Roles = FindHints(Lines, questions, anchored);
}

std::string TopicUnpacker::HeaderLines() const {
  std::string out;
  auto test = [&](const char* name, const std::string& title, const std::vector<std::string>& intro,
                  bool flag, uint8_t marker) {
    std::string n = name;
    if (!title.empty()) out += Directive(n + "-title", title);
    for (const auto& l : intro) out += Directive(n + "-intro", l);
    // A set flag together with intro lines needs no mark line. Without intro lines the flag would
    // leave no trace, so the mark is written out. With the flag clear, a nonzero marker is written
    // as its number.
    if (flag && intro.empty()) out += "@" + n + "-intro-mark 89\n";
    if (!flag && marker != 0) out += "@" + n + "-intro-mark " + Num(marker) + "\n";
  };
  test("pretest", H.PreTestTitle, H.PreTestIntro, H.PreTestIntroFlag, H.PreTestIntroMarker);
  test("posttest", H.PostTestTitle, H.PostTestIntro, H.PostTestIntroFlag, H.PostTestIntroMarker);
  return out + BranchLines;
}

std::string TopicUnpacker::Body() {
  // Added last, so a label follows the question directives of its line. Since this changes Before,
  // a second call of Body would write each label twice.
  for (const auto& [i, name] : Labels) Before[i].push_back("@label " + name + "\n");
  std::string out;
  // Goes one past the last line to write directives that name the end of the text.
  for (size_t i = 0; i <= Lines.size(); ++i) {
    for (const auto& d : Before[i]) out += d;
    if (i == Lines.size()) break;
    auto page = Pages.find(i);
    if (page != Pages.end()) {
      out += page->second.empty() ? "@page\n" : Directive("page", page->second);
    } else {
      out += SourceLine(Roles, i, Lines[i].Text);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> UnpackTopic(std::string_view bytes, const std::string& path,
                                       Reporter& r) {
  return Guard(path, r, [&]() -> std::optional<std::string> {
    size_t pos = 0;
    TopicFileHeader h = ReadTopicFileHeader(MemoryReader(bytes, pos));
    auto lines = SplitText(bytes, pos, path, r);
    if (!lines) return std::nullopt;
    TopicUnpacker u(h, *lines, bytes.size(), path, r);
    // These three fill the maps and collect errors, so Ok is tested after them. Hints needs the
    // labels and pages they found, and Body needs the roles from Hints.
    u.Sections();
    u.PageMarks();
    u.Branches();
    if (!u.Ok) return std::nullopt;
    u.Hints();
    return Header(path) + u.HeaderLines() + u.Body();
  });
}

std::optional<std::string> UnpackHelp(std::string_view bytes, const std::string& path,
                                      Reporter& r) {
  return Guard(path, r, [&]() -> std::optional<std::string> {
    size_t pos = 0;
    HelpIndex index = ReadHelpIndex(MemoryReader(bytes, pos));
    auto lines = SplitText(bytes, pos, path, r);
    if (!lines) return std::nullopt;
    LineIndex at(*lines, bytes.size());
    std::vector<size_t> first;
    for (size_t t = 0; t < index.Topics.size(); ++t) {
      auto i = at.Find(index.Topics[t].TextPos);
      std::string what = "help topic " + Num(static_cast<long>(t + 1));
      if (!i) {
        r.Error(path, kWholeFile,
                what + "'s page is at byte " + Num(index.Topics[t].TextPos) +
                    ", which is not the start of a line");
        return std::nullopt;
      }
      // Pages must strictly ascend, since each one is taken to run up to the start of the next.
      if (!first.empty() && *i <= first.back()) {
        r.Error(path, kWholeFile,
                what + "'s page is not after the page of topic " + Num(static_cast<long>(t)));
        return std::nullopt;
      }
      first.push_back(*i);
    }
    auto closes = [](const std::string& text) {
      return !text.empty() && static_cast<uint8_t>(text[0]) == kHelpPageEnd;
    };
    std::string out = Header(path);
    for (size_t i = 0; i < first.front(); ++i) out += ScriptLineToSource((*lines)[i].Text) + "\n";
    for (size_t t = 0; t < first.size(); ++t) {
      size_t next = t + 1 < first.size() ? first[t + 1] : lines->size();
      size_t close = first[t];
      while (close < next && !closes((*lines)[close].Text)) ++close;
      // Also catches a page that starts at the end of the text, where there is no line to close
      // it.
      if (close == next) {
        r.Error(path, kWholeFile,
                "the page of help topic " + Num(static_cast<long>(t + 1)) +
                    " has no closing ] line before the next page");
        return std::nullopt;
      }
      out += Directive("topic", index.Topics[t].TopicName);
      for (size_t i = first[t]; i < close; ++i) out += ScriptLineToSource((*lines)[i].Text) + "\n";
      // The compiler adds a plain "]" itself when the page has none.
      bool implicit = (*lines)[close].Text == "]" && close + 1 == next;
      for (size_t i = implicit ? next : close; i < next; ++i) {
        out += ScriptLineToSource((*lines)[i].Text) + "\n";
      }
    }
    return out;
  });
}

std::optional<std::string> UnpackSampleTest(std::string_view bytes, const std::string& path,
                                            Reporter& r) {
  return Guard(path, r, [&]() -> std::optional<std::string> {
    size_t pos = 0;
    auto read = MemoryReader(bytes, pos);
    // Read just to move past it; the value is not used.
    ReadInt32(read);
    int32_t blockPos = ReadInt32(read);
    constexpr int32_t kBlockPos = 8;
    // Two 4-byte numbers have been read, so the reader now stands at byte 8 and reads the block
    // from there without seeking. A block at another position would be misread.
    if (blockPos != kBlockPos) {
      r.Error(path, kWholeFile,
              "the sample test block is at byte " + Num(blockPos) +
                  "; the compiler writes it at byte 8, before the questions");
      return std::nullopt;
    }
    SampleTestBlock block = ReadSampleTestBlock(read);
    auto lines = SplitText(bytes, pos, path, r);
    if (!lines) return std::nullopt;
    LineIndex at(*lines, bytes.size());
    // Counts the questions that start on each line; questions sharing a line each get their own
    // "@question".
    std::map<size_t, int> questions;
    size_t last = 0;
    for (int k = 1; k <= block.QuestionCount; ++k) {
      auto i = at.Find(block.QuestionPos[k]);
      if (!i || *i < last) {
        r.Error(path, kWholeFile,
                "question " + Num(k) +
                    (i ? " comes before the question ahead of it"
                       : " is not at the start of a script line"));
        return std::nullopt;
      }
      last = *i;
      questions[*i]++;
    }
    std::set<size_t> anchored;
    std::vector<std::pair<size_t, size_t>> regions;
    // The regions must be built before the output loop, where questions[i] adds a zero count for
    // each line and would make every line a region.
    for (auto it = questions.begin(); it != questions.end(); ++it) {
      anchored.insert(it->first);
      auto next = std::next(it);
      regions.push_back({it->first, next == questions.end() ? lines->size() : next->first});
    }
    auto roles = FindHints(*lines, regions, anchored);
    std::string out = Header(path);
    if (!block.Title.empty()) out += Directive("title", block.Title);
    // Intro, like QuestionPos, is used from index 1.
    for (int k = 1; k <= block.IntroCount; ++k) out += Directive("intro", block.Intro[k]);
    for (size_t i = 0; i <= lines->size(); ++i) {
      for (int q = 0; q < questions[i]; ++q) out += "@question\n";
      if (i < lines->size()) out += SourceLine(roles, i, (*lines)[i].Text);
    }
    return out;
  });
}

std::optional<std::string> UnpackTopicNames(std::string_view bytes, const std::string& path,
                                            Reporter& r) {
  // The record offsets below are computed without further checks, so the size is settled first.
  if (bytes.size() != static_cast<size_t>(kProgressFileSize)) {
    r.Error(path, kWholeFile,
            "a progress file is 234 bytes; this one is " + Num(static_cast<long>(bytes.size())));
    return std::nullopt;
  }
  std::string out = Header(path) +
                    "@-- Only the names: the scores and pages of a progress file are not "
                    "part of the sources.\n";
  // The directives carry no topic number, so the order of the records is what ties a name to its
  // topic.
  for (int t = 0; t < kTopicCount; ++t) {
    TopicRecord record = DecodeTopicRecord(bytes.substr(static_cast<size_t>(t * kTopicRecordSize)));
    out += Directive("topic-name", record.Name());
  }
  return out;
}

std::optional<std::string> UnpackByName(const std::string& binaryName, std::string_view bytes,
                                        const std::string& path, Reporter& r) {
  // The names are compared exactly, case included, and any other name is read as a topic file.
  // path serves for messages and the header line, not for this choice.
  if (binaryName == "tessarin.bin") return UnpackCourse(bytes, path, r);
  if (binaryName == "help.bin") return UnpackHelp(bytes, path, r);
  if (binaryName == "kvreview.tst") return UnpackSampleTest(bytes, path, r);
  if (binaryName == "tessarin.dat") return UnpackTopicNames(bytes, path, r);
  return UnpackTopic(bytes, path, r);
}

}  // namespace tess::lessons
