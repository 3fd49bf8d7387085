// Each file layout compiled from a small source and compared with the bytes
// written out here by hand from the layout tables.
#include <gtest/gtest.h>

#include "lessons_test_support.h"

namespace tess::lessons::testing {
namespace {

std::string Zeros(size_t n) { return std::string(n, '\0'); }

TEST(CourseLayout, IndexCoversEveryRequestedSectionAndPointsMissingOnesAtASharedEnd) {
  Compiled c = CompileText("course.lesson",
                           "@-- a comment\n"
                           "@section 0\n"
                           "#X\n"
                           "@section 1\n"
                           "Hi\n"
                           "#X\n");
  // Sections 0 to 23 (the highest the program plays): 5 + 4 * 23 header bytes.
  const int32_t text = 5 + 4 * 23;
  // Each line takes its characters plus one byte for the line end, so "#X" takes 3. The header is
  // 97 bytes long, which puts section 0 at 97, section 1 at 100 and the shared end at 106.
  const int32_t s0 = text, s1 = s0 + Size("#X"), shared = s1 + Size("Hi") + Size("#X");
  std::string expected = Le32(s0) + Byte(23) + Le32(s1);
  for (int n = 2; n <= 23; ++n) expected += Le32(shared);
  // The last "#X" is not in the source. It is added after the defined sections so that sections 2
  // to 23 have a line to start at.
  expected += Stored({"#X", "Hi", "#X", "#X"});
  EXPECT_EQ(c.Bytes, expected);
  // ASSERT ends the test when the count is wrong, because the next line reads element 0.
  ASSERT_EQ(c.Diagnostics.size(), 1u) << c.Messages();
  EXPECT_NE(c.Diagnostics[0].Message.find("sections 2 to 23 are not defined"), std::string::npos);
}

// Naming section 24 raises the highest number, so the header grows to 5 + 4 * 24 = 101 bytes. Text
// is stored in source order, not by section number: section 24 starts at 101 and the others at
// 105, after the 4 bytes of "A#X".
TEST(CourseLayout, SectionsInAnyOrderAndSharedStarts) {
  std::string all = "@section 24\nA#X\n@section 0";
  for (int n = 1; n <= 23; ++n) all += " " + std::to_string(n);
  all += "\n#X\n";
  Compiled c = CompileText("course.lesson", all);
  const int32_t text = 5 + 4 * 24;
  const int32_t s24 = text, rest = text + Size("A#X");
  std::string expected = Le32(rest) + Byte(24);
  for (int n = 1; n <= 23; ++n) expected += Le32(rest);
  expected += Le32(s24) + Stored({"A#X", "#X"});
  EXPECT_EQ(c.Bytes, expected);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

TEST(ScriptText, LinesAreStoredAsTheyStandInCodePage437) {
  std::string all = "\xEF\xBB\xBF@section 0";  // a byte-order mark is skipped
  // One @section line may name several numbers. Naming 0 to 23 here leaves no section undefined,
  // which would add a diagnostic and a shared end line.
  for (int n = 1; n <= 23; ++n) all += " " + std::to_string(n);
  all +=
      "\r\n"              // CR LF line ends
      "╔═╗ ½ ° ☺▼  \r\n"  // trailing blanks kept
      "@@ at the start\n"
      "@-- never stored\n"
      "\n"
      "#X";  // no line end after the last line
  Compiled c = CompileText("course.lesson", all);
  // Each character becomes a single byte, so ½ is stored as AB and ☺ as 01, although both take
  // several bytes in the UTF-8 source.
  std::string box = "\xC9\xCD\xBB \xAB \xF8 \x01\x1F  ";
  const int32_t text = 5 + 4 * 23;
  std::string expected = Le32(text) + Byte(23);
  for (int n = 1; n <= 23; ++n) expected += Le32(text);
  // "@@" leaves one "@", and the empty source line is stored as a line of its own rather than
  // dropped.
  expected += Stored({box, "@ at the start", "", "#X"});
  EXPECT_EQ(c.Bytes, expected);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

// The questions and the tutorial every topic source below shares.
const char* const kTopicBody =
    "@pretest-question\n"
    "#QE,2,1,1\n"
    "a\n"
    "b\n"
    "@posttest-question\n"
    "#QE,2,2,1\n"
    "a\n"
    "b\n"
    "@tutorial\n"
    "@page One\n"
    "#F\n"
    "#WN\n"
    "@page\n"
    "#X\n";
// What kTopicBody must turn into: "@page One" becomes byte 88 followed by the title, a bare
// "@page" becomes byte 88 alone, and the other @ lines store nothing. Keep the two in step when
// editing either.
const std::vector<std::string> kTopicLines = {"#QE,2,1,1", "a",  "b",   "#QE,2,2,1", "a", "b",
                                              "\x88One",   "#F", "#WN", "\x88",      "#X"};

TEST(TopicLayout, HeaderWithoutIntroductions) {
  Compiled c = CompileText("topic1.lesson",
                           std::string("@pretest-title Pre\n@posttest-title Post\n") + kTopicBody);
  // Adds up to 190: a leading number, two titles each with a mark byte, one position per question
  // list, two page positions, the branch count and the tutorial start. Each list has a count byte
  // before its 4-byte positions.
  const int32_t header = 4 + 80 + 1 + 80 + 1 + (1 + 4) + (1 + 4) + (1 + 2 * 4) + 1 + 4;
  // Size("a") is doubled because "b" has the same length. The pretest question thus takes 10 + 4
  // bytes: pre is 190, post 204, page1 218 and page2 230.
  const int32_t pre = header, post = pre + Size("#QE,2,1,1") + 2 * Size("a");
  const int32_t page1 = post + Size("#QE,2,2,1") + 2 * Size("a");
  const int32_t page2 = page1 + Size("\x88One") + Size("#F") + Size("#WN");
  std::string expected = Le32(0) + Field("Pre", 80) + Byte(0) + Field("Post", 80) + Byte(0) +
                         Byte(1) + Le32(pre) + Byte(1) + Le32(post) + Byte(2) + Le32(page1) +
                         Le32(page2) + Byte(0) + Le32(page1) + Stored(kTopicLines);
  EXPECT_EQ(c.Bytes, expected);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

TEST(TopicLayout, HeaderWithYIntroductionsAndBranchPoints) {
  Compiled c = CompileText("topic2.lesson",
                           "@pretest-title T1\n"
                           "@pretest-intro Line one\n"
                           "@pretest-intro\n"
                           "@posttest-title T2\n"
                           "@posttest-intro Only\n"
                           "@branch 2 start=menu targets=left,right continue=after\n"
                           "@branch 1 start=menu targets=after continue=after\n"
                           "@pretest-question\n#QE,2,1,1\na\nb\n"
                           "@posttest-question\n#QE,2,2,1\na\nb\n"
                           "@tutorial\n"
                           "@page Choose\n"
                           "@label menu\n"
                           "#QM,A,2\nLeft\nRight\n"
                           "@label left\nL\n#QM,C\n"
                           "@label right\nR\n#QM,C\n"
                           "@label after\n#F\n#X\n");
  // An introduction takes "Y", a count byte and 71 bytes per line. A branch point takes 4 + 1 + 10
  // * 4 + 4 = 49 bytes whatever its number of targets. The header comes to 499 bytes.
  const int32_t header =
      4 + 80 + 1 + 1 + 2 * 71 + 80 + 1 + 1 + 71 + (1 + 4) + (1 + 4) + (1 + 4) + (1 + 2 * 49) + 4;
  const int32_t pre = header, post = pre + Size("#QE,2,1,1") + 2 * Size("a");
  const int32_t page = post + Size("#QE,2,2,1") + 2 * Size("a");
  // The literal is split because C is a hex digit and would otherwise be read as part of the \x88
  // escape.
  const int32_t menu = page + Size(
                                  "\x88"
                                  "Choose");
  // Labels store no line, so each one is the position of the next stored line: menu is 535, left
  // 554, right 562 and after 570.
  const int32_t left = menu + Size("#QM,A,2") + Size("Left") + Size("Right");
  const int32_t right = left + Size("L") + Size("#QM,C");
  const int32_t after = right + Size("R") + Size("#QM,C");
  // Builds one branch record. There are ten target slots whatever the count, and the unused ones
  // are filled with zero.
  auto branch = [](int32_t start, std::vector<int32_t> targets, int32_t cont) {
    std::string b = Le32(start) + Byte(static_cast<int>(targets.size()));
    for (int k = 0; k < 10; ++k) b += Le32(k < static_cast<int>(targets.size()) ? targets[k] : 0);
    return b + Le32(cont);
  };
  // The source gives branch 2 before branch 1, but the records are stored by number, so the one
  // with the single target comes first. The bare @pretest-intro counts as an empty second line.
  std::string expected =
      Le32(0) + Field("T1", 80) + "Y" + Byte(2) + Field("Line one", 71) + Field("", 71) +
      Field("T2", 80) + "Y" + Byte(1) + Field("Only", 71) + Byte(1) + Le32(pre) + Byte(1) +
      Le32(post) + Byte(1) + Le32(page) + Byte(2) + branch(menu, {after}, after) +
      branch(menu, {left, right}, after) + Le32(page) +
      Stored({"#QE,2,1,1", "a", "b", "#QE,2,2,1", "a", "b",
              "\x88"
              "Choose",
              "#QM,A,2", "Left", "Right", "L", "#QM,C", "R", "#QM,C", "#F", "#X"});
  EXPECT_EQ(c.Bytes, expected);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

// The mark is given as a character code: 89 is Y and 78 is N. Y is still followed by its line
// count, here 0. The comparison covers the first 167 bytes, up to and including the N.
TEST(TopicLayout, IntroductionMarkWritesYWithoutLinesOrAnotherByte) {
  Compiled c =
      CompileText("topic3.lesson", std::string("@pretest-title A\n@pretest-intro-mark 89\n"
                                               "@posttest-title B\n@posttest-intro-mark 78\n") +
                                       kTopicBody);
  std::string prefix = Le32(0) + Field("A", 80) + "Y" + Byte(0) + Field("B", 80) + "N";
  EXPECT_EQ(c.Bytes.substr(0, prefix.size()), prefix);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

TEST(HelpLayout, IndexWithRowsWidthAndPositions) {
  Compiled c = CompileText("help.lesson",
                           "@topic First\n"
                           "Line 1\n"
                           "Longer line 2\n"
                           "@topic Second\n"
                           "X\n"
                           "]\n");
  // An index entry is 31 bytes of title, a row count, a width and a 4-byte position, 37 in all.
  // The text therefore starts at 79 and the second topic at 79 + 7 + 14 + 2 = 102.
  const int32_t text = 5 + 2 * 37;
  const int32_t first = text, second = first + Size("Line 1") + Size("Longer line 2") + Size("]");
  // The "]" that ends a topic is stored but not counted as a row, and the width is that of the
  // longest line, here 13. The first topic has no "]" in the source and gets one; the second
  // writes its own and gets no further one.
  std::string expected = Le32(0) + Byte(2) + Field("First", 31) + Byte(2) + Byte(13) + Le32(first) +
                         Field("Second", 31) + Byte(1) + Byte(1) + Le32(second) +
                         Stored({"Line 1", "Longer line 2", "]", "X", "]"});
  EXPECT_EQ(c.Bytes, expected);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

TEST(SampleTestLayout, BlockAfterItsPositionThenTheQuestions) {
  Compiled c = CompileText("sample-test.lesson",
                           "@title Sample\n"
                           "@intro Hello\n"
                           "@intro World\n"
                           "@question\n#QE,2,1,1\na\nb\n"
                           "@question\n#QE,2,2,2\na\nb\n");
  // The block starts at 8, after two 4-byte numbers, and takes 256 + 2 + 16 * 71 + 10 * 4 = 1434
  // bytes. That puts q1 at 1442 and q2 at 1456.
  const int32_t q1 = 8 + 1434, q2 = q1 + Size("#QE,2,1,1") + 2 * Size("a");
  std::string expected = Le32(0) + Le32(8) + Field("Sample", 256) + Byte(2) + Byte(2) +
                         Field("Hello", 71) + Field("World", 71);
  // The block has room for 16 introduction lines and 10 question positions; unused places are zero
  // bytes.
  for (int k = 3; k <= 16; ++k) expected += Field("", 71);
  expected += Le32(q1) + Le32(q2) + Zeros(8 * 4);
  expected += Stored({"#QE,2,1,1", "a", "b", "#QE,2,2,2", "a", "b"});
  EXPECT_EQ(c.Bytes, expected);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

TEST(ProgressLayout, ThreeRecordsInTheInitialState) {
  Compiled c = CompileText("topics.lesson",
                           "@topic-name introduction to Numbers\n"
                           "\n"
                           "@topic-name Brüche\n"
                           "@topic-name C\n");
  // One record is 78 bytes: a name field of 36 with its length byte, then 42 bytes of initial
  // state, zero except for the 1 just before the end.
  auto record = [](std::string_view name) {
    std::string r = Byte(static_cast<int>(name.size())) + std::string(name);
    r.resize(36, '\0');
    r += Byte(0) + Byte(0) + Byte(0) + Zeros(6) + Zeros(31) + Byte(1) + Byte(0);
    return r;
  };
  // The ü is stored as the single byte 81, so the length byte of that name is 6. The literal is
  // split because c is a hex digit.
  std::string expected = record("introduction to Numbers") +
                         record(
                             "Br\x81"
                             "che") +
                         record("C");
  // Checks the hand-built bytes themselves, 3 * 78, before they are compared with the result. The
  // blank source line adds no record.
  ASSERT_EQ(expected.size(), 234u);
  EXPECT_EQ(c.Bytes, expected);
  EXPECT_TRUE(c.Diagnostics.empty()) << c.Messages();
}

}  // namespace
}  // namespace tess::lessons::testing
