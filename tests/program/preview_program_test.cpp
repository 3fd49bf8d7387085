// One page or question on its own (--play TARGET), and the screens in forms
// other tools read (--ansi, --svg).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_support.h"

namespace tess::testing {
namespace {

constexpr int kUsage = 64;

// The fixture folder is built once and shared by all tests of the suite, so a test that changed
// its files would affect those after it.
class PreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = new std::filesystem::path(BuildFixture("basic")); }
  // Frees only the path object; the folder on disk is not removed here.
  static void TearDownTestSuite() { delete dir_; }
  static const std::filesystem::path& Dir() { return *dir_; }
  static std::filesystem::path* dir_;
};
std::filesystem::path* PreviewTest::dir_ = nullptr;

// Looks at one row at a time, so a text that wraps onto the next row is not found.
bool Shows(const PrintedScreen& s, const std::string& text) {
  for (const auto& row : s.Rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Each kind of target plays what it names and ends when it ends: the key
// script has a key left over, so a run that went on would not end with 0.
TEST_F(PreviewTest, EachTargetPlaysJustThatPageOrQuestion) {
  struct Case {
    const char* Target;
    const char* Keys;
    const char* Shown;
    const char* NotShown;
  } cases[] = {
      {"topic1:page:2", "snap\nkey Enter\n", "Page two.", "Page three"},
      {"topic1:page:3", "snap\nkey Enter\n", "Page three, the last.", "Page two."},
      {"topic2:pretest:1", "snap\nkey Enter\nsnap\n", "Which is right?", "Pre-Test 2"},
      {"topic3:posttest:1", "snap\nkey Enter\nsnap\n", "Which is right?", "Post-Test 3"},
      {"course:1", "snap\nkey Enter\n", "This is section 1.", "Section 2"},
      {"help:2", "snap\nkey Enter\n", "Press Enter to choose.", "Use the arrow keys"},
      {"sample:1", "snap\nkey Enter\nsnap\n", "Which is right?", "Sample Test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    // Two more Enters follow the case's own keys. A page target should end at its first Enter and
    // leave both unread; a run that went on to the next page would use them up.
    RunResult r = RunHeadless(Dir(), std::string(c.Keys) + "key Enter\nkey Enter\n",
                              {"--play", c.Target});
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    auto screens = Screens(r.Out);
    ASSERT_FALSE(screens.empty());
    EXPECT_TRUE(Shows(screens.front(), c.Shown)) << r.Out;
    // Checks every printed screen, not just the first, so a neighbouring page or a heading that
    // turns up after the Enter fails as well.
    for (const auto& s : screens) EXPECT_FALSE(Shows(s, c.NotShown)) << r.Out;
  }
}

TEST_F(PreviewTest, AWrongTargetNamesTheValidRange) {
  // The cases with a range step just outside it, such as page 0 and page 4 of 3, or well beyond
  // it. The last four can't be read as targets at all: an unknown topic, a misspelt kind, a number
  // that isn't one, and no number.
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"--play", "topic1:page:4"}, "topic1 has pages 1 to 3"},
      {{"--play", "topic1:page:0"}, "topic1 has pages 1 to 3"},
      {{"--play", "topic2:pretest:2"}, "topic2 has Pre-Test questions 1 to 1"},
      {{"--play", "topic3:posttest:9"}, "topic3 has Post-Test questions 1 to 1"},
      {{"--play", "help:3"}, "help.bin has help topics 1 to 2"},
      {{"--play", "sample:2"}, "kvreview.tst has questions 1 to 1"},
      {{"--play", "course:24"}, "tessarin.bin has sections 0 to 23"},
      {{"--play-section", "30"}, "tessarin.bin has sections 0 to 23"},
      {{"--play", "topic4:page:1"}, "is not a target"},
      {{"--play", "topic1:pages:1"}, "is not a target"},
      {{"--play", "course:x"}, "is not a target"},
      {{"--play", "page"}, "is not a target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    RunResult r = RunHeadless(Dir(), "key Enter\n", c.Args);
    EXPECT_EQ(r.Status, kUsage);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    // A wrong target must be refused before any screen is printed.
    EXPECT_TRUE(r.Out.empty()) << r.Out;
  }
}

TEST_F(PreviewTest, AnsiScreensKeepEveryCellAndItsColours) {
  RunResult r = RunHeadless(Dir(), "snap\nkey Enter\n", {"--play", "course:1", "--ansi"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::istringstream in(r.Out);
  std::string header, line;
  std::getline(in, header);
  EXPECT_EQ(header.rfind("=== screen t=", 0), 0u) << header;
  int rows = 0;
  // The row count is tested before getline, so reading stops after row 25 without taking the line
  // that follows the screen.
  while (rows < 25 && std::getline(in, line)) {
    ++rows;
    // Searching backwards from position 0 can match only there, which makes this a test of the
    // line's beginning.
    EXPECT_EQ(line.rfind("\x1b[0;", 0), 0u) << rows;  // every line opens with its colours
    // The reset is four characters long: escape, bracket, 0 and m. It keeps one row's colours from
    // running into the next.
    EXPECT_EQ(line.substr(line.size() - 4), "\x1b[0m") << rows;
    std::string plain;
    // Strips the colour codes to count cells. At an escape the index jumps to the closing m and
    // the loop steps past it; of a UTF-8 character only the first byte is kept, so a three-byte
    // line-drawing character counts as one cell.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\x1b') {
        i = line.find('m', i);
      } else if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
        plain += line[i];
      }
    }
    EXPECT_EQ(plain.size(), 80u) << rows;  // one character a cell, blanks kept
  }
  EXPECT_EQ(rows, 25);
  // The colours are already in the rows, so the separate attribute listing must be absent.
  EXPECT_EQ(r.Out.find("=== attributes ==="), std::string::npos);
  // The title bar's white on red: bright white (97) on red (41).
  EXPECT_NE(r.Out.find("\x1b[0;97;41m"), std::string::npos);
  // Found in the raw output, so no colour code may split a text of one colour.
  EXPECT_NE(r.Out.find("This is section 1."), std::string::npos);
}

TEST_F(PreviewTest, SvgWritesEachPrintedScreenInOrder) {
  // The shots folder is not made here, so the run itself has to create it.
  auto svg = FreshDirectory("svg") / "shots";
  RunResult r = RunHeadless(Dir(), "snap\nkey Enter\n",
                            {"--play", "topic1:page:1", "--svg", svg.string(), "--final"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // One screen comes from snap and one from --final, and each must have its own numbered picture
  // below.
  EXPECT_EQ(Screens(r.Out).size(), 2u);  // the text is still printed
  ASSERT_TRUE(std::filesystem::exists(svg / "screen-001.svg"));
  ASSERT_TRUE(std::filesystem::exists(svg / "screen-002.svg"));
  EXPECT_FALSE(std::filesystem::exists(svg / "screen-003.svg"));
  std::ifstream in(svg / "screen-001.svg");
  std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // For 80 by 25 cells this size gives 720 / 80 = 9 by 450 / 25 = 18 units a cell.
  EXPECT_EQ(picture.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"450\"", 0),
            0u);
  EXPECT_NE(picture.find(">P</text>"), std::string::npos);   // "Page one." glyph by glyph
  EXPECT_NE(picture.find("fill=\"#aa0000\""), std::string::npos);  // the red title bar
  // The closing tag and its newline are seven characters; finding them last shows that the picture
  // was written to its end.
  EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace tess::testing
