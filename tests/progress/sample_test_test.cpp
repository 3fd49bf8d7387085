/*
 * Writes small sample test files, plays them through RunSampleTest and checks the introduction,
 * the order of the questions, and the closing chart with its comment. The answers go through the
 * same AnswerMarks slots as a topic's tests, but the score is only shown, so the progress table
 * and its file must come out unchanged. ScriptFile.Name has to be set before the call, as Run
 * does.
 */
#include "progress/sample_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "progress_fixture.h"
#include "script/content_format.h"

namespace tess::testing {
namespace {

class SampleTestTest : public ProgressTest {
 protected:
  // kvreview.tst: the unused number, the block's position, the block, then
  // question k as "s<k>" followed by the stand-in question of slot k. Every
  // question also tries #F, which must not reach a topic record.
  static void WriteSampleTest(int n, std::vector<std::string> intro = {}) {
    SampleTestBlock block;
    block.Title = "KESTRALE SAMPLE";
    block.IntroCount = uint8_t(intro.size());
    // The block numbers its introduction lines from 1, hence the shift by one.
    for (size_t i = 0; i < intro.size(); ++i) block.Intro[i + 1] = intro[i];
    block.QuestionCount = uint8_t(n);
    std::string head;
    AppendInt32(head, 0);
    // The block follows the two four-byte numbers of the head, so it starts at byte 8.
    AppendInt32(head, 8);
    std::string text;
    // The first question starts right behind the head and the block; positions count from the
    // start of the file.
    auto at = int32_t(8 + kSampleTestBlockSize);
    for (int k = 1; k <= n; ++k) {
      // Must be taken before the question is appended, while the length of text is still the
      // offset at which question k begins.
      block.QuestionPos[size_t(k)] = at + int32_t(text.size());
      std::string s = std::to_string(k);
      text += EncodeScriptLines({"#Us" + s, "#F", "#Q" + s});
    }
    WriteFile(std::string(SampleTestFileName), head + EncodeSampleTestBlock(block) + text);
  }
  void Run() {
    ScriptFile.Name = std::string(SampleTestFileName);
    RunSampleTest();
  }
  // Puts the right answers first: Answers(2, 3) gives t, t, x. Each key ends its line, so a caller
  // can append more keys directly.
  static std::string Answers(int right, int n) {
    std::string keys;
    for (int k = 1; k <= n; ++k) keys += k <= right ? "key t\n" : "key x\n";
    return keys;
  }
};

TEST(SampleScoreCommentTest, Bands) {
  const char* lots = "Looks like you need LOTS of help with this.";
  const char* bit = "You know a bit about it, but need some help.";
  const char* good = "Looks like you're pretty good at this stuff.";
  const char* awesome = "Awesome! Looks like you know this stuff well.";
  // The index is the score: 0 to 4 get the first comment, 5 to 7 the second, 8 and 9 the third,
  // and 10 the last.
  const char* expected[] = {lots, lots, lots, lots, lots, bit, bit, bit, good, good, awesome};
  for (int s = 0; s <= 10; ++s) EXPECT_EQ(SampleScoreComment(s), expected[s]) << s;
}

TEST_F(SampleTestTest, ScoreIsOneBarWithTheBandsColours) {
  struct Row {
    int Score, Dark, Light;
  };
  // The colours change only once, between 4 and 5, although the comment changes again at 8 and at
  // 10. The scores sit on both sides of each change.
  const Row rows[] = {{0, 4, 12}, {4, 4, 12}, {5, 2, 10}, {7, 2, 10},
                      {8, 2, 10}, {9, 2, 10}, {10, 2, 10}};
  WriteSampleTest(10);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Score);
    host.Frames.clear();
    Keys(Answers(row.Score, 10) + "key y\nkey Enter");  // "y" does not dismiss
    Run();
    EXPECT_FALSE(host.InputLeft());
    ASSERT_FALSE(host.Frames.empty());
    const FrameHost::Shown& f = host.Frames.back();
    for (int row_ = 10; row_ <= 19; ++row_) {
      // The bar stands on row 19, one row for each right answer: a score of 4 fills rows 16 to 19
      // and a score of 0 fills none.
      bool filled = row_ >= 20 - row.Score;
      for (int col = 35; col <= 50; ++col) {
        const Cell& c = f.Cells[CellIndex(col, row_)];
        ASSERT_EQ(c.Ch == 219, filled) << col << "," << row_;
        if (filled) {
          // Of the bar's 16 columns the first twelve are dark and the last four light.
          EXPECT_EQ(c.Attr, MakeAttr(col <= 46 ? row.Dark : row.Light, 0));
        }
      }
      // Row 10 is labelled 100 and row 19 is labelled 10, so only the top label needs three
      // columns.
      EXPECT_EQ(f.Chars(row_, 31, 31 + (row_ == 10 ? 2 : 1)), std::to_string(200 - 10 * row_));
    }
    std::string comment(SampleScoreComment(row.Score));
    EXPECT_EQ(f.Chars(22, 20, 20 + int(comment.size()) - 1), comment);
    EXPECT_EQ(f.Cells[CellIndex(20, 22)].Attr, MakeAttr(15, 0));
    EXPECT_EQ(f.Cells[CellIndex(30, 9)].Ch, 201);
    EXPECT_EQ(f.Cells[CellIndex(52, 20)].Ch, 188);
    EXPECT_NE(f.Chars(2).find("KESTRALE SAMPLE"), std::string::npos);
    // This reads the live screen after the call, not the recorded frame, which still holds the
    // bar.
    EXPECT_EQ(CellAt(40, 19).Ch, ' ');  // cleared when dismissed
  }
}

TEST_F(SampleTestTest, PlaysIntroductionAndQuestionsInOrder) {
  WriteSampleTest(3, {"Ten questions on algebra.", "Good luck!"});
  // Esc closes the introduction, three keys answer the questions, and the click dismisses the
  // score.
  Keys("key Esc\n" + Answers(2, 3) + "mouse left");
  Run();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_EQ(ProgramsRun(), (std::vector<std::string>{"s1", "s2", "s3"}));
  const FrameHost::Shown* intro = host.FirstShowing("Ten questions on algebra.");
  ASSERT_NE(intro, nullptr);
  EXPECT_NE(intro->Chars(2).find("KESTRALE SAMPLE"), std::string::npos);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_FALSE(ScriptFile.Handle.IsOpen());
}

TEST_F(SampleTestTest, StoresNothingAndCountsOnlyItsOwnSlots) {
  WriteSampleTest(3);
  SetRecord(1, {5, 0, 0, 4, {6}});
  SaveProgress();
  std::string before = ReadFileBytes(std::string(ProgressFileName));
  ProgressTableRecord table = ProgressTable;
  // Right marks left in the slots past the third question would raise the score if they were
  // counted. The test answers everything wrong, so any such count would show.
  for (int k = 4; k <= kAnswerSlots; ++k) AnswerMarks[size_t(k)] = 'T';
  DisplayState.CurrentTopic = 1;  // left from a topic visit
  Keys(Answers(0, 3) + "key Enter");
  Run();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_EQ(host.Frames.back().Chars(22, 20, 62), "Looks like you need LOTS of help with this.");
  // The lowest cell of the bar is blank, which confirms a score of 0 and not merely one below 5.
  EXPECT_EQ(host.Frames.back().Cells[CellIndex(35, 19)].Ch, ' ');
  EXPECT_EQ(ReadFileBytes(std::string(ProgressFileName)), before);
  EXPECT_EQ(ProgressTable.Topics, table.Topics);
}

TEST_F(SampleTestTest, MissingFileIsARuntimeError) {
  ScriptFile.Name = std::string(SampleTestFileName);
  try {
    RunSampleTest();
    // Reached only when nothing was thrown; without it a silent return would pass the test.
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number, kErrorFileNotFound);
  }
}

}  // namespace
}  // namespace tess::testing
