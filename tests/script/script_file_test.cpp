// The content files and the line reader: the "#X" rule, positioning, the
// headers, page counting and going back a page, and every file failure.
#include "script/script_file.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "script/interpreter.h"
#include "script_test_support.h"
#include "support/error_of.h"

namespace tess::testing {
namespace {

// Writes content files byte for byte, opens them at chosen positions and checks what the reader
// and the header loaders put into the shared ScriptFile, ScriptLine, TopicHeader and SampleTest.
// The file name has to be set before a file is opened, and a topic's header has to be loaded
// before its pages are opened directly. Failures are caught with ErrorOf and compared by number: 2
// for a missing file, 100 for reading past the end, 106 for a count or index outside the format.
class LineReaderTest : public ScriptTest {
 protected:
  // Writes the stored bytes as they are and reads one line from the start.
  void ReadFrom(const std::string& stored) {
    WriteFile("lines.bin", stored);
    ScriptFile.Name = "lines.bin";
    // Cleared first so that the flag checked afterwards comes from this line and not from an
    // earlier case.
    ScriptFile.SectionEnded = false;
    OpenAt(0);
    ReadScriptLine();
  }
};

struct EndMarkerCase {
  const char* Name;
  std::string Line;
  bool Ends;
};

TEST_F(LineReaderTest, EndMarkerIsTheLastHashPairOfTheLine) {
  const std::string longText(130, 'a');
  // The last "#" and the character behind it decide. In "##X" that pair is "#X", so the section
  // ends; in "#X then #N" it is "#N", so it goes on. The two long cases show that the scan covers
  // the whole line, including the part beyond the 120 characters that are kept.
  const EndMarkerCase cases[] = {
      {"only the marker", "#X", true},
      {"text ending with the marker", "See you #X", true},
      {"marker then plain text", "#X and more", true},
      {"doubled hash before X", "##X", true},
      {"later command after the marker", "#X then #N", false},
      {"hash right before the terminator", "text #", false},
      {"lower-case x", "#x", false},
      {"X without a hash", "X", false},
      {"empty line", "", false},
      {"hash, blank, X", "# X", false},
      {"marker past the 120th character", longText + "#X", true},
      {"marker cancelled past the 120th character", "#X" + longText + "#A", false},
  };
  for (const auto& c : cases) {
    ReadFrom(EncodeScriptLines({c.Line}));
    EXPECT_EQ(ScriptFile.SectionEnded, c.Ends) << c.Name;
  }
}

TEST_F(LineReaderTest, LinesAreUnshiftedAndEndAtTheTerminatorOnly) {
  // Carriage return, line feed, a page mark and a zero byte are ordinary content here and must not
  // end the line. The values 255 and 0 lie at the two ends of the byte range, where undoing the
  // shift could wrap wrongly.
  std::string line = "a\r\nb~{";
  line += static_cast<char>(kPageMark);
  line += static_cast<char>(255);
  line += static_cast<char>(0);
  ReadFrom(EncodeScriptLines({line, "next"}));
  EXPECT_EQ(ScriptLine, line);
  ReadScriptLine();
  EXPECT_EQ(ScriptLine, "next");
}

TEST_F(LineReaderTest, EmptyLineHasLengthZero) {
  ReadFrom(EncodeScriptLines({"", "x"}));
  EXPECT_EQ(ScriptLine, "");
  EXPECT_FALSE(ScriptFile.SectionEnded);
}

TEST_F(LineReaderTest, OverlongLineKeepsItsFirst120CharactersAndTheNextLineIsIntact) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('A' + i % 26);
  ReadFrom(EncodeScriptLines({line, "after"}));
  EXPECT_EQ(ScriptLine, line.substr(0, 120));
  // The other 180 characters have to be read and dropped; otherwise this call would return the
  // rest of the long line.
  ReadScriptLine();
  EXPECT_EQ(ScriptLine, "after");
}

TEST_F(LineReaderTest, ReadsManyLinesAcrossBufferRefills) {
  std::vector<std::string> lines;
  // Lengths vary with i % 7, so that line ends fall at different places relative to the buffer's
  // edge.
  for (int i = 0; i < 3000; ++i)
    lines.push_back("line " + std::to_string(i) + std::string(i % 7, '.'));
  ReadFrom(EncodeScriptLines(lines));
  for (int i = 0; i < 3000; ++i) {
    if (i > 0) ReadScriptLine();
    ASSERT_EQ(ScriptLine, lines[static_cast<size_t>(i)]) << i;
  }
}

TEST_F(LineReaderTest, ReadPastTheEndIsError100) {
  std::string unterminated = EncodeScriptLines({"last"});
  // Drops the terminator. Text that reaches the end of the file without one is an error, not a
  // last line.
  unterminated.pop_back();
  WriteFile("lines.bin", unterminated);
  ScriptFile.Name = "lines.bin";
  OpenAt(0);
  EXPECT_EQ(ErrorOf(ReadScriptLine), kErrorReadPastEnd);
}

TEST_F(ScriptTest, SectionWithoutEndMarkerEndsWithError100) {
  WriteCourseFile({{"#X"}, {"one", "two"}});
  EXPECT_EQ(ErrorOf([] { PlayCourseSection(1); }), kErrorReadPastEnd);
}

TEST_F(ScriptTest, PositionsOutsideTheFileFailAtTheFirstRead) {
  WriteFile("lines.bin", EncodeScriptLines({"only"}));
  ScriptFile.Name = "lines.bin";
  // A successful OpenAt does not prove a position valid; a caller learns of a bad one when it
  // reads.
  for (int32_t position : {1000, -1, -100000}) {
    OpenAt(position);                                                   // accepted here ...
    EXPECT_EQ(ErrorOf(ReadScriptLine), kErrorReadPastEnd) << position;  // ... fails here
  }
}

TEST_F(ScriptTest, MissingFilesAreError2) {
  ScriptFile.Name = "absent.bin";
  EXPECT_EQ(ErrorOf([] { OpenAt(0); }), kErrorFileNotFound);
  EXPECT_EQ(ErrorOf(LoadTopicHeader), kErrorFileNotFound);
  EXPECT_EQ(ErrorOf(LoadSampleTest), kErrorFileNotFound);
  EXPECT_EQ(ErrorOf([] { OpenCourseSection(1); }), kErrorFileNotFound);
  EXPECT_EQ(ErrorOf([] { PlayCourseSection(1); }), kErrorFileNotFound);  // no tessarin.bin
}

TEST_F(ScriptTest, CourseSectionOpensAtItsPosition) {
  auto positions = WriteCourseFile({{"zero", "#X"}, {"one", "#X"}, {"two", "#X"}});
  ScriptFile.Name = "tessarin.bin";
  // Set to true so that the reset done by OpenCourseSection shows.
  ScriptFile.SectionEnded = true;
  OpenCourseSection(2);
  EXPECT_EQ(ScriptFile.SectionStart, positions[2]);
  EXPECT_FALSE(ScriptFile.SectionEnded);
  ReadScriptLine();
  EXPECT_EQ(ScriptLine, "two");
}

TEST_F(ScriptTest, PlayCourseSectionRecordsTheSectionAsCurrentTopic) {
  // Eight sections, numbered from 0, make 7 the last valid number.
  WriteCourseFile({{"#X"}, {"#X"}, {"#X"}, {"#X"}, {"#X"}, {"#X"}, {"#X"}, {"#X"}});
  PlayCourseSection(7);
  EXPECT_EQ(DisplayState.CurrentTopic, 7);
  EXPECT_EQ(ScriptFile.Name, "tessarin.bin");
  EXPECT_FALSE(ScriptFile.Handle.IsOpen());
}

TEST_F(ScriptTest, CourseIndexOutsideTheFormatIsError106) {
  std::string index;
  AppendInt32(index, 0);
  // The index holds a 32-bit value, a count byte and then the positions. All 51 positions are
  // written, so the refusal comes from the count and not from a file that is too short.
  index += static_cast<char>(51);
  for (int i = 0; i < 51; ++i) AppendInt32(index, 0);
  WriteFile("tessarin.bin", index);
  ScriptFile.Name = "tessarin.bin";
  EXPECT_EQ(ErrorOf([] { OpenCourseSection(1); }), kErrorBadFormat);

  WriteCourseFile({{"#X"}, {"#X"}});
  EXPECT_EQ(ErrorOf([] { OpenCourseSection(2); }), kErrorBadFormat);  // the index has 0 and 1
}

TEST(TopicFileNames, AreBuiltFromTheTopicNumber) {
  EXPECT_EQ(MakeTopicFileName(1), "tessarin.001");
  EXPECT_EQ(MakeTopicFileName(2), "tessarin.002");
  EXPECT_EQ(MakeTopicFileName(3), "tessarin.003");
  // 0 means that the name belongs to no topic; number 4 is refused although the name has the right
  // form.
  EXPECT_EQ(TopicOfFileName("tessarin.002"), 2);
  EXPECT_EQ(TopicOfFileName("tessarin.bin"), 0);
  EXPECT_EQ(TopicOfFileName("tessarin.004"), 0);
}

// Gives each test a file for topic 2 with two pre-tests, one post-test, a prologue and six pages.
// Each page starts with a page mark, and the last one alone carries "#X", so playing from any page
// runs on to the end of the sixth. The positions chosen by the writer are kept in header_ for
// comparison.
class TopicFileTest : public ScriptTest {
 protected:
  void SetUp() override {
    spec_.PreTestTitle = "Numbers: Pre-Test";
    spec_.PreTestIntro = {"first intro", "second intro"};
    spec_.PostTestTitle = "Numbers: Post-Test";
    spec_.PostTestIntro = {"post intro"};
    spec_.PreTests = {{"pre 1", "#X"}, {"pre 2", "#X"}};
    spec_.PostTests = {{"post 1", "#X"}};
    spec_.Prologue = {"prologue"};
    for (int p = 1; p <= 6; ++p)
      spec_.Pages.push_back({Mark() + "page " + std::to_string(p), "text " + std::to_string(p)});
    spec_.Pages.back().push_back("#X");
    BranchPoint bp;
    bp.StartPos = 11;
    bp.ChoiceCount = 3;
    // Different numbers in each field, 101 to 110 here, let a swapped or displaced field show up.
    for (int k = 1; k <= 10; ++k) bp.TargetPos[static_cast<size_t>(k)] = 100 + k;
    bp.ContinuePos = 999;
    spec_.BranchPoints = {bp, BranchPoint{}};
    header_ = WriteTopicFile(spec_, "tessarin.002");
    ScriptFile.Name = "tessarin.002";
  }
  static std::string Mark() { return std::string(1, static_cast<char>(kPageMark)); }
  // The text of the line at the channel's position.
  static std::string LineHere() {
    ReadScriptLine();
    return ScriptLine;
  }

  TopicFileSpec spec_;
  TopicFileHeader header_;
};

TEST_F(TopicFileTest, HeaderIsReadFieldByField) {
  LoadTopicHeader();
  const TopicHeaderRecord& h = TopicHeader;
  EXPECT_EQ(h.PreTestTitle, "Numbers: Pre-Test");
  EXPECT_EQ(h.PreTestIntroCount, 2);
  EXPECT_EQ(h.PreTestIntro[1], "first intro");
  EXPECT_EQ(h.PreTestIntro[2], "second intro");
  EXPECT_EQ(h.PostTestTitle, "Numbers: Post-Test");
  EXPECT_EQ(h.PostTestIntroCount, 1);
  EXPECT_EQ(h.PostTestIntro[1], "post intro");
  EXPECT_EQ(h.PreTestCount, 2);
  // Loaded arrays count from 1, the writer's from 0, hence the shift by one. PagePos[0] is not a
  // page but the start of the tutorial.
  EXPECT_EQ(h.PreTestPos[1], header_.PreTestPos[0]);
  EXPECT_EQ(h.PreTestPos[2], header_.PreTestPos[1]);
  EXPECT_EQ(h.PostTestCount, 1);
  EXPECT_EQ(h.PostTestPos[1], header_.PostTestPos[0]);
  EXPECT_EQ(h.PagePos[0], header_.TutorialStart);
  for (int p = 1; p <= 6; ++p)
    EXPECT_EQ(h.PagePos[static_cast<size_t>(p)], header_.PagePos[static_cast<size_t>(p - 1)]);
  EXPECT_EQ(h.BranchPoints[1], spec_.BranchPoints[0]);
  EXPECT_EQ(h.BranchPoints[2], BranchPoint{});
  EXPECT_FALSE(ScriptFile.Handle.IsOpen());

  // LoadTopicHeader has closed the file, so reading at one of its positions takes a new open.
  OpenAt(h.PreTestPos[2]);
  EXPECT_EQ(LineHere(), "pre 2");
}

TEST_F(TopicFileTest, NoYMeansNoIntroductionAndTheNextFieldFollowsAtOnce) {
  spec_.PreTestIntroFlag = false;
  spec_.PostTestIntroFlag = false;
  WriteTopicFile(spec_, "tessarin.002");
  LoadTopicHeader();
  EXPECT_EQ(TopicHeader.PreTestIntroCount, 0);
  EXPECT_EQ(TopicHeader.PostTestIntroCount, 0);
  // A right title and count after the skipped introductions show that no bytes were read for them;
  // one byte too many would displace all that follows.
  EXPECT_EQ(TopicHeader.PostTestTitle, "Numbers: Post-Test");
  EXPECT_EQ(TopicHeader.PreTestCount, 2);
}

TEST_F(TopicFileTest, EachLoadReplacesTheWholeHeader) {
  LoadTopicHeader();
  TopicFileSpec small;
  small.Prologue = {"#X"};
  WriteTopicFile(small, "tessarin.002");
  LoadTopicHeader();
  EXPECT_EQ(TopicHeader.PreTestIntroCount, 0);
  // These entries were filled by the first load. Values left over from it would lead to positions
  // that do not belong to the new file.
  EXPECT_EQ(TopicHeader.PreTestIntro[1], "");
  EXPECT_EQ(TopicHeader.PreTestPos[1], 0);
  EXPECT_EQ(TopicHeader.PagePos[3], 0);
  EXPECT_EQ(TopicHeader.BranchPoints[1], BranchPoint{});
}

TEST_F(TopicFileTest, HeaderCountsOverTheirLimitsAreError106) {
  // The count bytes in the order of the fields, each set one over its limit.
  TopicFileSpec empty;
  TopicFileHeader h = WriteTopicFile(empty, "tessarin.002");
  std::string bytes = EncodeTopicFileHeader(h);
  // The first count stands behind 4 bytes, an 80-byte title and a flag, at 85. Behind it come the
  // second title with its flag and count, so the test counts begin at 168. These offsets hold
  // because the empty file has no introduction lines, which would push the later fields back.
  const size_t preIntroCount = 4 + 80 + 1, preCount = 4 + 80 + 2 + 80 + 2;
  const std::pair<size_t, char> overLimits[] = {{preIntroCount, 17},
                                                {preCount, 11},
                                                {preCount + 1, 11},
                                                {preCount + 2, static_cast<char>(151)},
                                                {preCount + 3, 19}};
  for (auto [offset, value] : overLimits) {
    // The zero bytes give an unchecked count enough data to go on reading, so the error has to be
    // the 106 of the check and not the 100 of a short file.
    std::string bad = bytes + std::string(8000, '\0');
    bad[offset] = value;
    WriteFile("tessarin.002", bad);
    EXPECT_EQ(ErrorOf(LoadTopicHeader), kErrorBadFormat) << offset;
  }
}

TEST_F(TopicFileTest, ShortHeaderIsError100) {
  std::string bytes = ReadFileBytes("tessarin.002");
  WriteFile("tessarin.002", bytes.substr(0, 300));
  EXPECT_EQ(ErrorOf(LoadTopicHeader), kErrorReadPastEnd);
}

struct PageCase {
  int Page;
  std::string FirstLine;
  int Counter;
};

TEST_F(TopicFileTest, TutorialPageOpensAtItsPositionWithTheCounterOneBelow) {
  LoadTopicHeader();
  // The counter starts one below the page because the page's own mark raises it when it is played.
  // Page 1 opens at the prologue, ahead of its mark. Numbers outside the file's six pages fall
  // back to that same start with counter 0.
  const PageCase cases[] = {
      {1, "prologue", 0},        {2, Mark() + "page 2", 1}, {5, Mark() + "page 5", 4},
      {6, Mark() + "page 6", 5}, {7, "prologue", 0},  // beyond the file's pages: from the beginning
      {0, "prologue", 0},        {151, "prologue", 0},
  };
  for (const auto& c : cases) {
    ScriptFile.SectionEnded = true;
    OpenTutorialPage(c.Page);
    EXPECT_EQ(ScriptFile.PageCounter, c.Counter) << c.Page;
    EXPECT_FALSE(ScriptFile.SectionEnded);
    EXPECT_EQ(LineHere(), c.FirstLine) << c.Page;
  }
}

struct PageBackCase {
  int Counter;
  std::string FirstLine;
  int CounterAfter;
};

TEST_F(TopicFileTest, PageBackGoesToThePreviousPage) {
  LoadTopicHeader();
  // From counter n the reader goes to page n - 1 and sets n - 2, which that page's mark brings up
  // again: 3 leads to page 2 with 1. Counters of 2 or less end at page 1's mark, not at the
  // prologue, and 40 is limited to the last page, 6.
  const PageBackCase cases[] = {
      {3, Mark() + "page 2", 1},  {6, Mark() + "page 5", 4}, {2, Mark() + "page 1", 0},
      {1, Mark() + "page 1", 0},  {0, Mark() + "page 1", 0}, {-5, Mark() + "page 1", 0},
      {40, Mark() + "page 6", 5},  // page marks beyond the header's pages
  };
  for (const auto& c : cases) {
    OpenTutorialPage(1);
    ScriptFile.PageCounter = static_cast<int16_t>(c.Counter);
    PageBack();
    EXPECT_EQ(ScriptFile.PageCounter, c.CounterAfter) << c.Counter;
    EXPECT_EQ(LineHere(), c.FirstLine) << c.Counter;
  }
}

TEST_F(TopicFileTest, PlayingAPageCountsItsMarkAndPageBackReturnsToIt) {
  // Page 3's mark brings the counter to 3; going back from there shows page 2,
  // whose mark raises the counter back to 2.
  LoadTopicHeader();
  OpenTutorialPage(3);
  ReadScriptLine();
  InterpretLine();
  EXPECT_EQ(ScriptFile.PageCounter, 3);
  PageBack();
  ReadScriptLine();
  InterpretLine();
  EXPECT_EQ(ScriptFile.PageCounter, 2);
}

TEST_F(TopicFileTest, PlayTutorialRunsFromThePageToTheEndMarker) {
  // Every page prints its text; the marks count up to the last page.
  PlayTutorial(4);
  EXPECT_EQ(ScriptFile.PageCounter, 6);
  EXPECT_EQ(ScreenText(1, 1, 6), "text 4");
  EXPECT_EQ(ScreenText(1, 2, 6), "text 5");
  EXPECT_EQ(ScreenText(1, 3, 6), "text 6");
  EXPECT_EQ(ScreenText(1, 4, 6), "      ");
  EXPECT_FALSE(ScriptFile.Handle.IsOpen());
}

TEST_F(ScriptTest, SampleTestBlockIsReadAtItsPosition) {
  SampleTestBlock block;
  block.Title = "Kestrale sample";
  block.IntroCount = 2;
  block.QuestionCount = 3;
  block.Intro[1] = "first";
  block.Intro[2] = "second";
  block.QuestionPos[3] = 77;
  std::string file;
  AppendInt32(file, 0);
  // Position of the block: two 4-byte numbers and 12 filler bytes come before it, 20 in all. The
  // filler shows that the loader follows this number instead of reading on behind it.
  AppendInt32(file, 20);
  file += std::string(12, 'x');
  file += EncodeSampleTestBlock(block);
  WriteFile("kvreview.tst", file);
  ScriptFile.Name = std::string(SampleTestFileName);
  LoadSampleTest();
  EXPECT_EQ(SampleTest.Title, "Kestrale sample");
  EXPECT_EQ(SampleTest.IntroCount, 2);
  EXPECT_EQ(SampleTest.QuestionCount, 3);
  EXPECT_EQ(SampleTest.Intro[2], "second");
  EXPECT_EQ(SampleTest.QuestionPos[3], 77);
  EXPECT_FALSE(ScriptFile.Handle.IsOpen());

  // Cuts the file inside the block, 480 bytes after its start, so the load has to fail instead of
  // returning a partly filled block.
  WriteFile("kvreview.tst", file.substr(0, 500));
  EXPECT_EQ(ErrorOf(LoadSampleTest), kErrorReadPastEnd);
}

}  // namespace
}  // namespace tess::testing
