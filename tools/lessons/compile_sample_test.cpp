// sample-test.lesson: a title, an introduction and up to ten question
// sections behind a block of their positions.
#include "lessons/compile_common.h"
#include "script/content_format.h"

namespace tess::lessons {

// Title and introduction go straight into the Block, while the questions are kept as line indexes
// until EncodeSampleTest can turn them into byte positions.
struct SampleTestReader : FileReader {
  using FileReader::FileReader;
  struct Question {
    size_t Index;
    int Line;
  };
  SampleTestBlock Block;
  // Kept apart from the title's text, so that a @title with no text still counts as given.
  std::optional<int> TitleLine;
  std::vector<Question> Questions;
};

namespace {

constexpr int kBlockPos = 8;  // the block follows the file's two leading numbers

void ReadTitle(SampleTestReader& s, const SourceEntry& e) {
  // The first title stands; a second one is an error and changes nothing.
  if (s.TitleLine) {
    s.Error(e.Line, "@title is already given at line " + Num(*s.TitleLine));
    return;
  }
  s.TitleLine = e.Line;
  s.Block.Title = e.Argument;
  CheckTitle(s.Source, e.Line, e.Argument, kSampleTitleFieldSize - 1, s.R);
}

void ReadIntro(SampleTestReader& s, const SourceEntry& e) {
  if (s.Block.IntroCount == kMaxIntroLines) {
    s.Error(e.Line, "an introduction holds at most 16 lines");
    return;
  }
  CheckIntroLine(s.Source, e.Line, e.Argument, s.R);
  // The count goes up first, so the lines fill Intro[1] to Intro[16] and Intro[0] stays unused. An
  // empty @intro takes up a line too.
  s.Block.Intro[++s.Block.IntroCount] = e.Argument;
}

void ReadQuestion(SampleTestReader& s, const SourceEntry& e) {
  // After the refusal, the lines of an eleventh question are stored behind the tenth's, but the
  // error keeps the file from being encoded.
  if (s.Questions.size() == static_cast<size_t>(kMaxTestQuestions)) {
    s.Error(e.Line, "the sample test holds at most 10 questions");
    return;
  }
  // Stays set to the end of the file. Script lines before the first @question are therefore never
  // taken for guided questions, and a @hint there is an error.
  s.InQuestion = true;
  s.Questions.push_back({s.Text.Size(), e.Line});
}

// Each question runs to the start of the next, the last to the end of the text. Lines before the
// first @question are stored but belong to no region.
ScriptUnit SampleTestUnit(const SampleTestReader& s) {
  ScriptUnit unit;
  unit.Path = s.Source.Path;
  unit.Kind = LessonFile::SampleTest;
  std::vector<RegionStart> starts;
  for (size_t k = 0; k < s.Questions.size(); ++k) {
    RegionStart start;
    start.Region.Name = RegionName("sample question", static_cast<int>(k + 1));
    start.Region.Begin = s.Questions[k].Index;
    start.Region.DirectiveLine = s.Questions[k].Line;
    start.Region.Question = true;
    start.Region.QuestionNumber = static_cast<int>(k + 1);
    start.Anchor = "@question";
    starts.push_back(start);
  }
  AddRegions(unit, starts, s.Text.Size());
  unit.Lines = s.Text.Lines;
  return unit;
}

std::string EncodeSampleTest(SampleTestReader& s) {
  // Text begins behind the two leading numbers and the block, so its first line is at 8 +
  // kSampleTestBlockSize.
  auto positions = s.Text.Positions(kBlockPos + kSampleTestBlockSize);
  // ReadQuestion admits at most 10 questions, so the count fits the byte. Their positions go into
  // QuestionPos from index 1, like the introduction lines.
  s.Block.QuestionCount = static_cast<uint8_t>(s.Questions.size());
  for (size_t k = 0; k < s.Questions.size(); ++k)
    s.Block.QuestionPos[k + 1] = positions[s.Questions[k].Index];
  std::string out;
  // Two 32-bit numbers fill bytes 0 to 7, so the block starts at 8, the value the second one
  // holds.
  AppendInt32(out, 0);
  AppendInt32(out, kBlockPos);
  return out + EncodeSampleTestBlock(s.Block) + s.Text.Encode();
}

}  // namespace

const std::vector<DirectiveEntry<SampleTestReader>>& SampleTestDirectives() {
  static const std::vector<DirectiveEntry<SampleTestReader>> table = {
      {{"title", "@title TEXT", "sample-test.lesson", "the sample test's title"}, ReadTitle},
      {{"intro", "@intro TEXT", "sample-test.lesson", "one line of its introduction (at most 16)"},
       ReadIntro},
      {{"question", "@question", "sample-test.lesson",
        "starts the next question section (at most 10)"},
       ReadQuestion},
      {kHintDirective, ReadHint<SampleTestReader>},
  };
  return table;
}

std::string CompileSampleTest(const SourceFile& source, const CommandSyntax& syntax, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  SampleTestReader s(source, r);
  ReadEntries(s, SampleTestDirectives(), AddScriptLine<SampleTestReader>);
  // A missing title or question is only a warning: the file is still built, with an empty title or
  // a QuestionCount of 0.
  if (!s.TitleLine) s.Warning(kWholeFile, "no @title: the title bar repeats the last title");
  if (s.Questions.empty()) s.Warning(kWholeFile, "no @question: the sample test always scores 0");
  CheckScript(SampleTestUnit(s), syntax, r);
  // The count is compared with its value at the start because the reporter may already hold errors
  // from before this call.
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  return EncodeSampleTest(s);
}

}  // namespace tess::lessons
