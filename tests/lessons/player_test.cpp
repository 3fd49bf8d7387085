// Files built by the compiler, read by the program's own line reader: every
// position the compiler computed leads the reader to the line it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lessons_test_support.h"
#include "script/script_file.h"

namespace tess::lessons::testing {
namespace {

// Runs compiled lesson files through the program's line reader, so that positions written by one
// side are tested by the other. Build compiles a text, writes the bytes under a relative name in
// the test's own folder and points ScriptFile.Name at them; a test then loads a header or opens a
// section and compares the lines read from there. ScriptFile, ScriptLine, TopicHeader and
// SampleTest are global and outlive a fixture, so Build must come before anything is opened.
class PlayerReads : public ::testing::Test {
 protected:
  PlayerReads() : dir_(FreshFolder("play")), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_);
  }
  ~PlayerReads() override {
    // The reader's state is global, so the file is closed here or it would still be open when the
    // next test starts.
    CloseScriptFile();
    std::filesystem::current_path(previous_);
  }

  void Build(const std::string& source, const std::string& binary, const std::string& text) {
    Compiled c = CompileText(source, text);
    ASSERT_FALSE(c.Bytes.empty()) << c.Messages();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(binary, std::ios::binary) << c.Bytes;
    ScriptFile.Name = binary;
  }

  // Lines from the current position until the reader ends the section.
  static std::vector<std::string> Section() {
    std::vector<std::string> lines;
    ScriptFile.SectionEnded = false;
    // The line that ends the section is kept in the result; the cap of 100 lines stops the loop
    // when a wrong position leads to text without an end.
    while (!ScriptFile.SectionEnded && lines.size() < 100) {
      ReadScriptLine();
      lines.push_back(ScriptLine);
    }
    return lines;
  }
  static std::string LineAt(int32_t position) {
    OpenAt(position);
    ReadScriptLine();
    return ScriptLine;
  }

  std::filesystem::path dir_, previous_;
};

using Lines = std::vector<std::string>;

TEST_F(PlayerReads, CourseSections) {
  // Covers sections out of number order, two numbers sharing one text, "@@" standing for a plain
  // "@", and an end mark that follows other text on its line.
  Build("course.lesson", "tessarin.bin",
        "@section 2\nTwo\nends #X\n@section 1 5\n@@One\n\n#X\n@section 0\n#X\n");
  OpenCourseSection(2);
  EXPECT_EQ(Section(), (Lines{"Two", "ends #X"}));
  OpenCourseSection(5);
  EXPECT_EQ(Section(), (Lines{"@One", "", "#X"}));
  OpenCourseSection(23);  // not defined: the shared end section
  EXPECT_EQ(Section(), (Lines{"#X"}));
}

TEST_F(PlayerReads, TopicPositions) {
  // Labels add no line of their own: "after" stands just before "@page Second", so ContinuePos
  // must lead to that page's heading line.
  Build("topic1.lesson", "tessarin.001",
        "@pretest-title Pre\n@pretest-intro one\n@pretest-intro two\n@posttest-title Post\n"
        "@branch 1 start=menu targets=a,b continue=after\n"
        "@pretest-question\nQ1\n#QE,1,1,1\nx\n@pretest-question\nQ2\n#QE,1,1,2\nx\n"
        "@posttest-question\nP1\n#QE,1,1,1\nx\n"
        "@tutorial\nintro\n@page First\n@label menu\n#QM,A,1\nA\nB\n@label a\nchose a\n#QM,C\n"
        "@label b\nchose b\n#QM,L\n@label after\n@page Second\n#F\n#X\n");
  LoadTopicHeader();
  EXPECT_EQ(TopicHeader.PreTestTitle, "Pre");
  EXPECT_EQ(TopicHeader.PreTestIntroCount, 2);
  EXPECT_EQ(TopicHeader.PreTestIntro[2], "two");
  EXPECT_EQ(TopicHeader.PostTestIntroCount, 0);
  ASSERT_EQ(TopicHeader.PreTestCount, 2);
  EXPECT_EQ(LineAt(TopicHeader.PreTestPos[2]), "Q2");
  EXPECT_EQ(LineAt(TopicHeader.PostTestPos[1]), "P1");
  const BranchPoint& bp = TopicHeader.BranchPoints[1];
  EXPECT_EQ(bp.ChoiceCount, 2);
  EXPECT_EQ(LineAt(bp.StartPos), "#QM,A,1");
  EXPECT_EQ(LineAt(bp.TargetPos[1]), "chose a");
  EXPECT_EQ(LineAt(bp.TargetPos[2]), "chose b");
  EXPECT_EQ(LineAt(bp.ContinuePos), "\x88Second");

  // Page 1 opens at "intro", ahead of the heading First, while page 2 opens at its own heading.
  OpenTutorialPage(1);  // PagePos 0: the tutorial's own first line
  ReadScriptLine();
  EXPECT_EQ(ScriptLine, "intro");
  OpenTutorialPage(2);
  EXPECT_EQ(ScriptFile.PageCounter, 1);
  ReadScriptLine();
  EXPECT_EQ(ScriptLine, "\x88Second");
  // The literal is split because F is a hex digit and would otherwise be taken into the \x88
  // escape; the S of "Second" is not.
  EXPECT_EQ(LineAt(TopicHeader.PagePos[1]),
            "\x88"
            "First");
}

TEST_F(PlayerReads, SampleTestAndHelpPages) {
  Build("sample-test.lesson", "kvreview.tst",
        "@title Sample\n@intro Hello\n@question\nS1\n#QE,1,1,1\nx\n@question\nS2\n#QE,1,1,2\nx\n");
  LoadSampleTest();
  EXPECT_EQ(SampleTest.Title, "Sample");
  EXPECT_EQ(SampleTest.IntroCount, 1);
  ASSERT_EQ(SampleTest.QuestionCount, 2);
  EXPECT_EQ(LineAt(SampleTest.QuestionPos[2]), "S2");
  CloseScriptFile();

  Build("help.lesson", "help.bin", "@topic One\nfirst\n@topic Two\nsecond\nline\n");
  std::string bytes = ReadBytes("help.bin");
  size_t at = 0;
  HelpIndex index = ReadHelpIndex(MemoryReader(bytes, at));
  ASSERT_EQ(index.Topics.size(), 2u);
  OpenAt(index.Topics[1].TextPos);
  Lines page;
  // The source has no "]" line; the compiler adds it after the page, and this loop relies on it to
  // stop.
  for (ReadScriptLine(); ScriptLine != "]"; ReadScriptLine()) page.push_back(ScriptLine);
  EXPECT_EQ(page, (Lines{"second", "line"}));
}

}  // namespace
}  // namespace tess::lessons::testing
