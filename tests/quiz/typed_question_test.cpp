// The typed-answer question: the answer check, both layouts and the entry
// of the #Q family.
#include "quiz/typed_question.h"

#include <gtest/gtest.h>

#include "quiz_fixture.h"

namespace tess::testing {
namespace {

struct CheckCase {
  const char* Accepted;
  const char* Typed;
  bool Right;
};

TEST(CheckTypedAnswer, MarksTheAnswerAgainstTheAcceptedEntries) {
  const std::string longAnswer = std::string(38, 'a') + "z";
  const CheckCase cases[] = {
      {"12", "the answer is 12", true},
      {"12", "121", false},  // never part of a longer number
      {"12", "1 2", false},
      {"x=5", "X=5", true},     // capitals A to Z are ignored
      {"x=5", "x = 5", false},  // spaces count
      {"seven,7", "SEVEN", true},
      {"seven,7", "7", true},
      {"seven,7", "eight", false},
      {",7", "anything", true},  // the empty entry occurs in every answer
      {"", "anything", true},
      {"7,", "7", true},
      {"7,", "8", false},                // a trailing comma adds no empty entry
      {"z", longAnswer.c_str(), false},  // the 39th character is never checked
      {"a,b,c,d,e,f", "f", false},       // the list holds five entries
      {"a,b,c,d,e,f", "e", true},
      {" 4", "4", false},
      {"\x8e", "\x84", false},  // only A to Z change case
      // Where the entry touches other characters.
      {"9", "x = 9", true},
      {"9", "9.", true},  // the end of a sentence
      {"9", "it is 9, I think", true},
      {"9", "(9)", true},
      {"-3", "-3", true},
      {"-3", "x=-3", true},
      {"-3", "-30", false},
      {"-3", "-3.5", false},
      {"-3", "5-3", false},
      {"6", "26", false},
      {"6", "62", false},
      {"9", "-9", false},
      {"9", "- 9", false},
      {"3", "- 3", false},
      {"3", "-  3", false},
      {"3", "3 - 3", true},  // the first 3 stands alone
      {"17", "117", false},
      {"17", "-17", false},
      {"17", "117 or 17", true},  // a later occurrence counts
      {"2/3", "12/3", false},
      {"2/3", "2/30", false},
      {"2/3", "2/3/4", false},
      {"2/3", "2/3 or so", true},
      {"2/3", "2/3.", true},
      {"2/3", "2/3.5", false},
      {"5", "0.5", false},
      {"5", ".5", false},
      {"3", "3.0", false},  // unless the teacher lists it
      {"3,3.0", "3.0", true},
      {"3", "3,5", false},  // a comma between digits is a decimal point
      {"0.75", "0,75", true},
      {"0.75", "0,750", false},
      {"1", "1, 2", true},  // a comma before a space is no decimal point
      {"5", "5x", false},
      {"5", "x5", false},
      {"5", "five5", false},
      {"5", "\x82" "5", false},  // an accented letter is a letter too
      {"x=5", "2x=5", false},
      {"x=5", "so x=5 here", true},
      {"seven", "sevens", false},
      {"seven", "Seven.", true},
      {"123456789", "123456789", true},
      {"4", "123456789", false},
      {"", "-30", true},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(AnswerMatches(c.Typed, SplitAcceptedAnswers(c.Accepted)), c.Right)
        << "accepted \"" << c.Accepted << "\", typed \"" << c.Typed << "\"";
  }
}

TEST(CheckTypedAnswer, SplitsTheAcceptedLine) {
  struct SplitCase {
    const char* Line;
    std::vector<std::string> Entries;
  };
  const SplitCase cases[] = {
      {"seven,7", {"seven", "7"}}, {"7,", {"7"}},
      {",7", {"", "7"}},           {"", {""}},
      {"a,,b", {"a", "", "b"}},    {"a,b,c,d,e,f,g", {"a", "b", "c", "d", "e"}},
      {"one two", {"one two"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(SplitAcceptedAnswers(c.Line), c.Entries) << c.Line;
  EXPECT_EQ(SplitAcceptedAnswers(std::string(40, 'q') + ",x"),
            (std::vector<std::string>{std::string(30, 'q'), "x"}));
}

class TypedQuestionTest : public QuizTest {};

// "What is 3+4?" and "Type a number": n = 2, W = 13, so the window is
// columns 32 to 48 and rows 11 to 19.
const std::vector<std::string> kWindowQuestion = {
    "#QQ,B,2", "What is 3+4?", "Type a number", "It is 7.", "seven,7", "after", "#X"};

TEST_F(TypedQuestionTest, WindowLayoutPositionsAndColours) {
  FillArea(1, 1, 80, 25, 7, 1, '.');
  Keys("text 7\nkey Enter\n");
  Play(kWindowQuestion);
  EXPECT_TRUE(EverShown(32, 11, "\xC9", 15, 3));  // double frame, white on cyan
  EXPECT_TRUE(EverShown(48, 19, "\xBC", 15, 3));
  EXPECT_TRUE(EverShown(34, 13, "What is 3+4?", 1, 3));
  EXPECT_TRUE(EverShown(34, 14, "Type a number", 1, 3));
  EXPECT_TRUE(EverShown(34, 16, "ANSWER : ", 15, 3));
  EXPECT_TRUE(EverShown(43, 16, "7", 1, 3));  // the typing, in blue on cyan
  EXPECT_TRUE(EverShown(34, 18, "Yes - you're right ! ", 1, 3));
  // The feedback row is blanked across the window, then shows the answer.
  EXPECT_TRUE(EverShown(33, 18, " It is 7.      ", 15, 3));
  EXPECT_EQ(TuneNotes(), 10);
  EXPECT_EQ(Buzzes(), 0);
  // The window is gone and the next line is played as script text.
  EXPECT_EQ(CellAt(32, 11).Ch, '.');
  EXPECT_EQ(CellAt(48, 19).Attr, MakeAttr(7, 1));
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_TRUE(OnScreen("after"));
}

TEST_F(TypedQuestionTest, WindowLayoutWrongAnswerAndTheTenSecondWait) {
  Keys("text 8\nkey Enter\n");
  Play(kWindowQuestion);
  EXPECT_TRUE(EverShown(34, 18, "Sorry - that's wrong !", 1, 3));
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_EQ(TuneNotes(), 0);
  // The shown answer stays up until the wait of about ten seconds is over.
  int64_t shown = -1;
  for (const auto& f : host_.Frames) {
    if (shown < 0 && Chars(f.Cells, 18, 34, 41) == "It is 7.") shown = f.AtMs;
  }
  ASSERT_GE(shown, 0);
  EXPECT_GE(host_.NowMs() - shown, 9800);
  EXPECT_LE(host_.NowMs() - shown, 10000);
}

TEST_F(TypedQuestionTest, WindowLayoutAsksAgainAfterAnEmptyAnswer) {
  Keys("key Enter\nkey Enter\ntext seven\nkey Enter\n");
  Play(kWindowQuestion);
  EXPECT_TRUE(EverShown(34, 18, "Yes - you're right ! ", 1, 3));
  EXPECT_TRUE(EverShown(43, 16, "seven", 1, 3));
}

TEST_F(TypedQuestionTest, WindowLayoutKeepsTwelveLines) {
  std::vector<std::string> lines = {"#QQ,B,15"};
  for (int i = 1; i <= 15; ++i) lines.push_back("L" + std::to_string(i));
  lines.push_back("#X");
  Keys("text L14\nkey Enter\n");
  Play(lines);
  // The 13th line is the shown answer and the 14th the accepted answers; the
  // 15th is played as text.
  // n = 12, W = 3: columns 37 to 43, rows 6 to 24.
  EXPECT_TRUE(EverShown(37, 6, "\xC9", 15, 3));
  EXPECT_TRUE(EverShown(43, 24, "\xBC", 15, 3));
  EXPECT_TRUE(EverShown(39, 19, "L12", 1, 3));
  EXPECT_TRUE(EverShown(39, 21, "ANSWER : ", 15, 3));
  EXPECT_TRUE(EverShown(39, 23, "L13", 15, 3));
  EXPECT_EQ(TuneNotes(), 10);
  EXPECT_TRUE(OnScreen("L15"));
}

TEST_F(TypedQuestionTest, WindowLayoutWithNoLines) {
  Keys("text x\nkey Enter\n");
  Play({"#QQ,B,0", "shown", "x", "#X"});
  // W = 0: columns 38 to 41, rows 12 to 18.
  EXPECT_TRUE(EverShown(38, 12, "\xC9\xCD\xCD\xBB", 15, 3));
  EXPECT_TRUE(EverShown(38, 18, "\xC8\xCD\xCD\xBC", 15, 3));
  EXPECT_TRUE(EverShown(40, 15, "AN", 15, 3));
}

TEST_F(TypedQuestionTest, ANarrowWindowLeavesNothingBehind) {
  // "2+2?" makes a window of 7 columns; the prompt, a long answer and the
  // feedback run past its frame, and all of it goes when the window closes.
  FillArea(1, 1, 80, 25, 7, 1, '.');
  Keys("text 4 is the answer to that one, surely\nkey Enter\n");
  Play({"#QQ,B,1", "2+2?", "Four", "4", "#X"});
  EXPECT_TRUE(EverShown(38, 16, "ANSWER : ", 15, 3));   // window columns 36 to 43
  EXPECT_TRUE(EverShown(47, 16, "4 is the answer", 1, 3));
  EXPECT_EQ(TuneNotes(), 10);
  for (int row = 12; row <= 19; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(CellAt(col, row).Ch, '.') << col << "," << row;
      ASSERT_EQ(CellAt(col, row).Attr, MakeAttr(7, 1)) << col << "," << row;
    }
  }
}

TEST_F(TypedQuestionTest, WindowLayoutAnswerIsCutTo38) {
  // The 39th character typed is neither kept nor checked.
  Keys("text " + std::string(38, 'a') + "z\nkey Enter\n");
  Play({"#QQ,B,1", "Type 38 a's and a z", "shown", "az", "#X"});
  EXPECT_EQ(Buzzes(), 1);
  // W = 19: the window is columns 29 to 51 and the answer starts at column 40.
  EXPECT_TRUE(EverShown(40, 16, std::string(38, 'a'), 1, 3));
  EXPECT_FALSE(std::any_of(host_.Frames.begin(), host_.Frames.end(),
                           [](const auto& f) { return f.Cells[CellIndex(78, 16)].Ch == 'z'; }));
}

TEST_F(TypedQuestionTest, RobotLayoutPositionsColoursAndMessages) {
  FillArea(1, 1, 80, 25, 7, 1, '.');
  Keys("text 4\nkey Enter\n");
  Play({"#QQ,R,2", "What is 2+2?", "~Y5~N", "Four.", "4", "after", "#X"});
  // Rows 4 to 25 cleared; the title bar rows left alone.
  EXPECT_EQ(CellAt(1, 3).Ch, '.');
  EXPECT_EQ(CellAt(1, 4).Ch, ' ');
  EXPECT_EQ(CellAt(80, 25).Attr, MakeAttr(11, 0));
  for (int i = 1; i <= 12; ++i) {
    const std::string& row = RobotPortrait[i - 1];
    EXPECT_EQ(Chars(10 + i, 16, 15 + static_cast<int>(row.size())), row) << "portrait row " << i;
    EXPECT_EQ(CellAt(18, 10 + i).Attr, MakeAttr(14, 0));
  }
  EXPECT_EQ(CellAt(31, 12).Ch, 0xDA);  // single frame
  EXPECT_EQ(CellAt(75, 21).Ch, 0xD9);
  EXPECT_EQ(CellAt(31, 12).Attr, MakeAttr(15, 0));
  EXPECT_EQ(Chars(13, 32, 41), "Question :");
  // Centred in 40 columns from column 33: 28 spaces, 14 in front.
  EXPECT_EQ(Chars(14, 33, 72), std::string(14, ' ') + "What is 2+2?" + std::string(14, ' '));
  EXPECT_EQ(CellAt(47, 14).Attr, MakeAttr(14, 0));
  // An escape is counted as no width but written as it stands: 39 spaces, 20
  // in front, so the line runs on to column 76.
  EXPECT_EQ(Chars(15, 33, 76), std::string(20, ' ') + "~Y5~N" + std::string(19, ' '));
  EXPECT_EQ(Chars(17, 32, 74), std::string(43, '\xC4'));
  EXPECT_EQ(Chars(19, 32, 74), std::string(43, '\xC4'));
  EXPECT_EQ(CellAt(74, 19).Attr, MakeAttr(15, 0));
  EXPECT_EQ(Chars(18, 33, 36), "A> 4");
  EXPECT_TRUE(EverShown(36, 20, "Yes - you're right ! ", 3, 0));
  EXPECT_EQ(TuneNotes(), 10);
  // Left behind: the shown answer in white, the rest of the row blanked in yellow.
  EXPECT_EQ(Chars(20, 36, 40), "Four.");
  EXPECT_EQ(CellAt(36, 20).Attr, MakeAttr(15, 0));
  EXPECT_EQ(Chars(20, 41, 73), std::string(33, ' '));
  EXPECT_EQ(CellAt(73, 20).Attr, MakeAttr(14, 0));
  EXPECT_EQ(CellAt(75, 20).Ch, 0xB3);
  EXPECT_TRUE(OnScreen("after"));
}

TEST_F(TypedQuestionTest, RobotLayoutWrongAnswerReturnsWithoutWaiting) {
  Keys("key Enter\ntext five\nkey Enter\n");
  Play({"#QQ,R,1", "What is 2+2?", "Four.", "4,four", "#X"});
  EXPECT_TRUE(EverShown(36, 20, "Sorry - you got that wrong !", 3, 0));
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_EQ(Chars(18, 33, 39), "A> five");
  // Only the buzz's 40 x 22 ms pass after the answer.
  EXPECT_LE(host_.NowMs(), 40 * 22 + 50);
}

TEST_F(TypedQuestionTest, EndMarkerInAQuestionLineEndsTheSectionAfterTheQuestion) {
  Keys("text x\nkey Enter\n");
  Play({"#QQ,B,1", "Stop here #X", "shown", "x", "not played"});
  EXPECT_TRUE(EverShown(34, 14, "Stop here #X", 1, 3));
  EXPECT_FALSE(OnScreen("not played"));
}

TEST_F(TypedQuestionTest, UnknownKindOrLayoutReadsNoFurtherLine) {
  const char* commands[] = {"#QZ,R,1", "#Qq,R,1", "#QQ,X,1", "#QQ,r,1", "#Q"};
  for (const char* command : commands) {
    ClearScreen();
    Play({command, "played as text", "#X"});
    EXPECT_TRUE(OnScreen("played as text")) << command;
  }
  EXPECT_TRUE(host_.Tones().empty());
}

}  // namespace
}  // namespace tess::testing
