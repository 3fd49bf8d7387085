// The HINT button of the guided question: the lines between its answer list
// and the section's end, shown in a window that leaves the question as it was.
#include "quiz/hint.h"

#include <string>
#include <vector>

#include "quiz_fixture.h"

namespace tess::testing {
namespace {

class HintTest : public QuizTest {
 protected:
  // The index of the first shown screen with text somewhere on it, or -1.
  int FirstFrameShowing(std::string_view text) const {
    for (size_t i = 0; i < host_.Frames.size(); ++i) {
      for (int row = 1; row <= kScreenRows; ++row) {
        if (Chars(host_.Frames[i].Cells, row).find(text) != std::string::npos)
          return static_cast<int>(i);
      }
    }
    return -1;
  }
  int LastFrameShowing(std::string_view text) const {
    int last = -1;
    for (size_t i = 0; i < host_.Frames.size(); ++i) {
      for (int row = 1; row <= kScreenRows; ++row) {
        if (Chars(host_.Frames[i].Cells, row).find(text) != std::string::npos)
          last = static_cast<int>(i);
      }
    }
    return last;
  }
  const ScreenCells& Frame(int i) const { return host_.Frames.at(static_cast<size_t>(i)).Cells; }
};

// Three answers, HINT is item 4: three Spaces from A reach it.
const std::string kToHint = "key Space\nkey Space\nkey Space\nkey Enter\n";

TEST_F(HintTest, HintShowsItsLinesThenTheQuestionGoesOnAsBefore) {
  Keys(kToHint +
       "key Enter\n"       // close the hint
       "key Up\nkey Up\n"  // from HINT back to B
       "key Enter\n");
  Play({"#QT,Y,2,3,3,2", "x = 3", "x = 4", "x = 5", "Undo the + 7 first,", "then the times 2.",
        "#X"});
  EXPECT_FALSE(host_.InputLeft());
  int first = FirstFrameShowing("Undo the + 7 first,");
  int last = LastFrameShowing("Undo the + 7 first,");
  ASSERT_GT(first, 0);
  const ScreenCells& hint = Frame(first);
  bool footer = false, second = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    footer = footer || Chars(hint, row).find(kHintFooter) != std::string::npos;
    second = second || Chars(hint, row).find("then the times 2.") != std::string::npos;
  }
  EXPECT_TRUE(footer);
  EXPECT_TRUE(second);
  // The screens just before and just after the window are the same, cell for
  // cell: the answers, the buttons and the highlight on HINT.
  ASSERT_LT(last + 1, static_cast<int>(host_.Frames.size()));
  EXPECT_TRUE(Frame(first - 1) == Frame(last + 1));
  EXPECT_EQ(Frame(last + 1)[CellIndex(3, 23)].Attr, MakeAttr(15, 4));
  // Asking for the hint is not a try: the right answer afterwards counts.
  EXPECT_EQ(AnswerMarks[3], 'T');
  EXPECT_EQ(Buzzes(), 0);
  EXPECT_FALSE(OnScreen("Undo the + 7 first,"));
}

TEST_F(HintTest, HintWindowIsFramedOverTheAnswers) {
  Keys(kToHint + "snap\nkey Enter\nkey Space\nkey Enter\n");
  Play({"#QT,Y,1,3,3,1", "a", "b", "c", "Draw the number line.", "#X"});
  int i = FirstFrameShowing("Draw the number line.");
  ASSERT_GE(i, 0);
  const ScreenCells& s = Frame(i);
  // Six rows (frame, blank, one line, blank, footer, frame), rows 17 to 22:
  // the question above stays in sight.
  int footer = static_cast<int>(kHintFooter.size());
  int left = (80 - (footer + 4)) / 2 + 1, right = left + footer + 3;
  EXPECT_EQ(s[CellIndex(left, 17)].Ch, 201);   // ╔
  EXPECT_EQ(s[CellIndex(right, 22)].Ch, 188);  // ╝
  EXPECT_EQ(Chars(s, 21, left + 2, left + 1 + footer), std::string(kHintFooter));
  EXPECT_EQ(Chars(s, 19, left + 2, left + 22), "Draw the number line.");
  EXPECT_EQ(s[CellIndex(left + 2, 19)].Attr, MakeAttr(0, 3));
  EXPECT_NE(Chars(s, 17).find(" HINT "), std::string::npos);
}

TEST_F(HintTest, WithoutHintLinesAShortMessage) {
  struct Case {
    std::vector<std::string> Lines;
    const char* Why;
  } cases[] = {
      {{"#QT,Y,1,3,3,1", "a", "b", "c", "#X"}, "the section ends after the answers"},
      {{"#QT,Y,1,3,3,1", "a", "b", "c", "   ", "#X"}, "only a blank line"},
      {{"#QT,Y,1,3,3,1", "a", "b", "c", "#EW", "later", "#X"}, "a command follows the answers"},
      {{"#QT,Y,1,3,3,1", "a", "b", "c"}, "the file ends after the answers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    host_.Frames.clear();
    ClearScreen();
    Keys(kToHint + "key Enter\nkey Space\nkey Enter\n");
    Play(c.Lines);
    EXPECT_FALSE(host_.InputLeft());
    EXPECT_GE(FirstFrameShowing(kNoHint), 0);
    EXPECT_LT(FirstFrameShowing("later"), 0);
  }
}

TEST_F(HintTest, MovingTheMouseKeepsTheHintAClickClosesIt) {
  Keys(kToHint + "mouse move 0 3\nmouse move 2 0\nmouse left\nkey Space\nkey Enter\n");
  Play({"#QT,Y,1,3,3,1", "a", "b", "c", "Look at the signs.", "#X"});
  EXPECT_FALSE(host_.InputLeft());
  int first = FirstFrameShowing("Look at the signs.");
  int last = LastFrameShowing("Look at the signs.");
  ASSERT_GT(first, 0);
  // Still open after both moves; closed by the click, with HINT still current.
  EXPECT_GE(last - first, 0);
  ASSERT_LT(last + 1, static_cast<int>(host_.Frames.size()));
  EXPECT_TRUE(Frame(first - 1) == Frame(last + 1));
}

TEST_F(HintTest, TheHintIsReadOnceAndShownAgain) {
  Keys(kToHint +
       "key Enter\nkey Enter\nkey Enter\n"  // HINT, close, HINT again, close
       "key Space\nkey Enter\n");
  Play({"#QT,Y,1,3,3,1", "a", "b", "c", "First line.", "Second line.", "#X"});
  EXPECT_FALSE(host_.InputLeft());
  int shown = 0;
  bool open = false;
  for (const auto& f : host_.Frames) {
    bool now = false;
    for (int row = 1; row <= kScreenRows; ++row)
      now = now || Chars(f.Cells, row).find("Second line.") != std::string::npos;
    if (now && !open) ++shown;
    open = now;
  }
  EXPECT_EQ(shown, 2);
}

TEST_F(HintTest, ReadHintLinesKeepsTheLimits) {
  std::string longLine(100, 'h');
  std::vector<std::string> text;
  for (int i = 0; i < kMaxHintLines + 3; ++i) text.push_back(i == 0 ? longLine : "line");
  text.push_back("tail #X");
  WriteCourseFile({{"#X"}, text});
  ScriptFile.Name = std::string(CourseFileName);
  OpenCourseSection(1);
  std::vector<std::string> hint = ReadHintLines();
  ASSERT_EQ(hint.size(), static_cast<size_t>(kMaxHintLines));
  EXPECT_EQ(hint[0], std::string(kHintLineMax, 'h'));
  EXPECT_TRUE(ScriptFile.SectionEnded);
}

}  // namespace
}  // namespace tess::testing
