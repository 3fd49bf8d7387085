/*
 * Sets topic records, queues keys, calls ShowReportCard or ShowSummary and then inspects the
 * screens that the host recorded. The keys must be queued before the call, because a screen that
 * is shown waits for input before it returns. The tests pick a recorded screen by its heading, by
 * its place in host.Frames or as the last one, and compare single cells of it. Columns and rows
 * count from 1.
 */
#include "progress/report_card.h"

#include <gtest/gtest.h>

#include <string>

#include "progress_fixture.h"

namespace tess::testing {
namespace {

using ReportCardTest = ProgressTest;

TEST_F(ReportCardTest, NothingWithoutAPreTest) {
  SetRecord(1, {0, 9, 1, 1, {7, 7}});  // other fields do not make it appear
  ShowReportCard();
  EXPECT_TRUE(host.Frames.empty());
  EXPECT_EQ(host.NowMs(), 0);
  // The test below finds 178 in this cell when the card is up, so its absence means that nothing
  // was painted here.
  EXPECT_NE(CellAt(2, 5).Ch, 178);
}

TEST_F(ReportCardTest, ShowsEachTopicsScoresInTheirColumns) {
  // Fields run Pre-Test, Post-Test, tutorial done, resume page, quiz scores. Topic 1 has no
  // Post-Test and a second quiz of 0: the first leaves a blank cell, the second prints 0. Topic 3
  // has a Pre-Test of 0 and still gets a row.
  SetRecord(1, {5, 0, 0, 1, {7, 0}});
  SetRecord(2, {3, 8, 1, 1, {}});
  SetRecord(3, {0, 10, 1, 1, {6, 4}});
  ProgressTable[3].QuizScore[3] = 9;  // older than QuizCount: not shown
  Keys("key Space");
  ShowReportCard();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_EQ(OpenWindowCount(), 0);
  const FrameHost::Shown* f = host.FirstShowing("Q1  Q2  Q3  Q4  Q5  Q6");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->Chars(2).find("* * *  REPORT  CARD  * * *"), std::string::npos);
  EXPECT_EQ(f->Cells[CellIndex(1, 9)].Ch, 201);
  EXPECT_EQ(f->Cells[CellIndex(80, 16)].Ch, 188);
  EXPECT_EQ(f->Cells[CellIndex(2, 5)].Ch, 178);
  const auto at = [&](int col, int row, const std::string& text) {
    return f->Chars(row, col, col + int(text.size()) - 1) == text;
  };
  EXPECT_TRUE(at(3, 10, "DONE"));
  EXPECT_TRUE(at(14, 10, "TOPIC"));
  EXPECT_TRUE(at(46, 10, "PRE "));
  EXPECT_TRUE(at(52, 10, "POST"));
  EXPECT_TRUE(at(58, 10, "Q1  Q2  Q3  Q4  Q5  Q6"));
  EXPECT_EQ(f->Cells[CellIndex(3, 10)].Attr, MakeAttr(0, 3));
  struct Cell {
    int Col, Row;
    std::string Text;  // " " for an empty cell
  };
  // Topic t stands in row 11 + t and quiz q starts at column 54 + 4 * q, so the 0 of topic 1's
  // second quiz is looked for at column 62, row 12.
  const Cell cells[] = {
      {10, 12, "Numbers"},   {4, 12, " "},          {47, 12, "5"}, {53, 12, " "},
      {58, 12, "7"},         {62, 12, "0"},         {66, 12, " "},  // a score of 0 shows
      {10, 13, "Fractions"}, {4, 13, "*"},          {47, 13, "3"}, {53, 13, "8"},
      {58, 13, " "},         {10, 14, "Equations"}, {4, 14, "*"},  {47, 14, " "},
      {53, 14, "10"},        {58, 14, "6"},         {62, 14, "4"}, {66, 14, " "},
  };
  for (const Cell& c : cells) EXPECT_TRUE(at(c.Col, c.Row, c.Text)) << c.Col << "," << c.Row;
  EXPECT_EQ(f->Cells[CellIndex(4, 13)].Attr, MakeAttr(14, 4));
  EXPECT_EQ(f->Cells[CellIndex(47, 12)].Attr, MakeAttr(0, 3));
}

// Every byte of the progress file 0xFF: scores of 255 in every column.
TEST_F(ReportCardTest, ScoresBeyondTenStayInTheirColumns) {
  const TopicRecord damaged = DecodeTopicRecord(std::string(kTopicRecordSize, '\xFF'));
  for (int t = 1; t <= kTopicCount; ++t) ProgressTable[t] = damaged;
  Keys("key Space");
  ShowReportCard();
  const FrameHost::Shown* f = host.FirstShowing("Q1  Q2  Q3  Q4  Q5  Q6");
  ASSERT_NE(f, nullptr);
  for (int row = 12; row <= 14; ++row) {
    // Whole strips are compared so that a third digit would show: 10 fills columns 47 and 48, then
    // 53 and 54, and the cells around them stay blank.
    EXPECT_EQ(f->Chars(row, 45, 55), "  10    10 ") << row;  // PRE and POST
    EXPECT_EQ(f->Chars(row, 56, 79), "  10  10  10  10  10  10") << row;  // Q1 to Q6
    EXPECT_EQ(f->Cells[CellIndex(80, row)].Ch, 186) << row;               // the frame
  }
  EXPECT_EQ(ProgressTable[1], damaged);  // what is shown, not what is kept
}

TEST_F(ReportCardTest, StarOnlyForAPostTestOfEightOrMore) {
  const int posts[] = {0, 1, 7, 8, 9, 10};
  for (int post : posts) {
    // Scores of 1 and 7 come with the done flag set and still earn no star, so the score decides
    // and not the flag.
    SetRecord(1, {5, post, post ? 1 : 0, 1, {9, 9}});
    host.Frames.clear();
    Keys("key Space");
    ShowReportCard();
    ASSERT_FALSE(host.Frames.empty());
    EXPECT_EQ(host.Frames.back().Cells[CellIndex(4, 12)].Ch == '*', post >= 8) << post;
  }
}

// Adds bar checks to the progress fixture. One row of a bar is three cells: two full blocks in the
// dark colour, then a left half block in the light one.
class SummaryTest : public ProgressTest {
 protected:
  static bool BarRow(const FrameHost::Shown& f, int x, int row, int dark, int light) {
    for (int col = x; col <= x + 1; ++col) {
      if (f.Cells[CellIndex(col, row)].Ch != 219) return false;
      if (f.Cells[CellIndex(col, row)].Attr != MakeAttr(dark, 0)) return false;
    }
    return f.Cells[CellIndex(x + 2, row)].Ch == 221 &&
           f.Cells[CellIndex(x + 2, row)].Attr == MakeAttr(light, 0);
  }
  // Rows 17 up to 18 - h hold the bar; the rows above it from 8 do not.
  static void ExpectBar(const FrameHost::Shown& f, int x, int h, int dark, int light) {
    for (int row = 8; row <= 17; ++row) {
      // Height 3 fills rows 15 to 17, as 18 - 3 is 15; height 0 would start at row 18, past the
      // loop, so no row counts as filled.
      bool filled = row >= 18 - h;
      EXPECT_EQ(BarRow(f, x, row, dark, light), filled) << "column " << x << " row " << row;
      // BarRow is also false for a partly drawn or wrongly coloured row, so an empty row needs
      // this second check.
      if (!filled) {
        EXPECT_NE(f.Cells[CellIndex(x, row)].Ch, 219);
      }
    }
  }
};

TEST_F(SummaryTest, BarsOneRowPerRightAnswer) {
  SetRecord(1, {3, 10, 1, 1, {}});
  SetRecord(2, {0, 0, 0, 1, {}});
  SetRecord(3, {7, 1, 1, 1, {}});
  Keys("key Enter");
  ShowSummary();
  EXPECT_FALSE(host.InputLeft());
  ASSERT_FALSE(host.Frames.empty());
  const FrameHost::Shown& f = host.Frames.back();
  // Topic t has its Pre-Test bar at column 14 * t + 9 and its Post-Test bar four columns further,
  // so topic 3 uses 51 and 55.
  ExpectBar(f, 23, 3, 4, 12);
  ExpectBar(f, 27, 10, 2, 10);  // up to row 8, level with 100
  ExpectBar(f, 37, 0, 4, 12);
  ExpectBar(f, 41, 0, 2, 10);
  ExpectBar(f, 51, 7, 4, 12);
  ExpectBar(f, 55, 1, 2, 10);
  EXPECT_NE(f.Chars(2).find("* * *  SUMMARY  OF  RESULTS  * * *"), std::string::npos);
}

TEST_F(SummaryTest, AxesScaleAndLegend) {
  Keys("key Enter");
  ShowSummary();
  const FrameHost::Shown& f = host.Frames.back();
  const auto at = [&](int col, int row, const std::string& text) {
    return f.Chars(row, col, col + int(text.size()) - 1) == text;
  };
  for (int i = 0; i < 10; ++i) {
    // Labels line up with the bars: seven right answers reach row 11, where the label is 70.
    EXPECT_TRUE(at(7, 8 + i, std::to_string(100 - 10 * i))) << i;
    EXPECT_EQ(f.Cells[CellIndex(2, 8 + i)].Ch, uint8_t("PERCENTAGE"[i]));
  }
  EXPECT_TRUE(at(26, 19, "A"));
  EXPECT_TRUE(at(40, 19, "B"));
  EXPECT_TRUE(at(54, 19, "C"));
  EXPECT_TRUE(at(38, 21, "TOPICS"));
  EXPECT_TRUE(at(13, 23, "Pre-Test -> "));
  EXPECT_TRUE(at(52, 23, "Post-Test -> "));
  const struct {
    int Col, Ch, Fg;
  } legend[] = {{25, 219, 4}, {26, 221, 12}, {65, 219, 2}, {66, 221, 10}};
  for (const auto& l : legend) {
    EXPECT_EQ(f.Cells[CellIndex(l.Col, 23)].Ch, l.Ch);
    EXPECT_EQ(f.Cells[CellIndex(l.Col, 23)].Attr, MakeAttr(l.Fg, 0));
  }
  EXPECT_EQ(f.Cells[CellIndex(40, 18)].Attr, MakeAttr(15, 0));  // the axis
  EXPECT_NE(f.Cells[CellIndex(40, 18)].Ch, ' ');
  EXPECT_NE(f.Cells[CellIndex(10, 12)].Ch, ' ');
  EXPECT_TRUE(at(5, 25, "Enter Identification Letter or ( any other key to continue ) : "));
  EXPECT_EQ(f.Cursor.Col, 68);
  EXPECT_EQ(f.Cursor.Row, 25);
}

TEST_F(SummaryTest, LetterShowsTheTopicsName) {
  struct Row {
    const char* Key;
    const char* Name;  // null: the summary ends
  };
  const Row rows[] = {{"b", "Fractions"}, {"A", "Numbers"},   {"c", "Equations"},
                      {"D", nullptr},     {"Enter", nullptr}, {"d", nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Key);
    host.Frames.clear();
    // A topic's letter needs two more keys, x to bring the question back and Esc to end; that
    // makes three waits and three screens. The other keys end the summary at the first wait.
    Keys(std::string("key ") + row.Key + (row.Name ? "\nkey x\nkey Esc" : ""));
    ShowSummary();
    EXPECT_FALSE(host.InputLeft());
    if (!row.Name) {
      EXPECT_EQ(host.Frames.size(), 1u);
      continue;
    }
    ASSERT_EQ(host.Frames.size(), 3u);
    const FrameHost::Shown& f = host.Frames[1];
    std::string name = row.Name;
    EXPECT_EQ(f.Chars(25, 28, 28 + int(name.size()) - 1), name);
    EXPECT_EQ(f.Cells[CellIndex(28, 25)].Attr, MakeAttr(15, 0));
    // Columns 5 to 27 held the start of the question; they must be blank, or its words would stand
    // before the name.
    EXPECT_EQ(f.Chars(25, 5, 27), std::string(23, ' '));
    EXPECT_EQ(f.Cells[CellIndex(5, 25)].Attr, MakeAttr(0, 0));
    // Any key brings the question back.
    EXPECT_EQ(host.Frames[2].Chars(25, 5, 9), "Enter");
  }
}

}  // namespace
}  // namespace tess::testing
