// The sample test of the companion course.
#include "progress/sample_test.h"

#include <algorithm>
#include <string>

#include "widgets/key_sets.h"
#include "progress/topic_flow.h"
#include "records/answer_marks.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"

namespace tess {

namespace {

constexpr uint8_t kFullBlock = 219;

struct BarColours {
  int Dark, Light;
};

// Red up to 4 and green from 5, the same limit at which SampleScoreComment leaves its first
// remark.
BarColours SampleBarColours(int s) { return s <= 4 ? BarColours{4, 12} : BarColours{2, 10}; }

}  // namespace

std::string_view SampleScoreComment(int s) {
  if (s <= 4) return "Looks like you need LOTS of help with this.";
  if (s <= 7) return "You know a bit about it, but need some help.";
  if (s <= 9) return "Looks like you're pretty good at this stuff.";
  return "Awesome! Looks like you know this stuff well.";
}

void ShowSampleScore(int s) {
  // The bar grows one row per point, so an unlimited score would run through the top of the frame.
  s = std::clamp(s, 0, kMaxTestQuestions);
  SetColours(14, 0);
  ClearScreen();
  ShowTitle(SampleTest.Title);
  DrawFrame(30, 9, 52, 20, 15, 0, 2);
  for (int i = 0; i < 10; ++i) PutText(31, 10 + i, 15, 0, std::to_string(100 - 10 * i));
  BarColours colours = SampleBarColours(s);
  // Rows fill upwards from 19: a score of 7 ends at row 13, level with the label 70.
  for (int i = 1; i <= s; ++i) {
    int row = 20 - i;
    FillArea(35, row, 46, row, colours.Dark, 0, kFullBlock);
    FillArea(47, row, 50, row, colours.Light, 0, kFullBlock);
  }
  PutText(20, 22, 15, 0, SampleScoreComment(s));
}

void RunSampleTest() {
  LoadSampleTest();
  const SampleTestBlock& test = SampleTest;
  ClearScreen();
  ShowTitle(test.Title);
  if (test.IntroCount != 0) ShowTestIntro(test.Intro, test.IntroCount);
  // Caps the count the file gives, so the loop and the marks counted later cover the same
  // questions.
  int n = std::min<int>(test.QuestionCount, kMaxTestQuestions);
  for (int k = 1; k <= n; ++k) {
    OpenAt(test.QuestionPos[size_t(k)]);
    // The flag is shared by all sections, so one left set by the last question must not carry over
    // to the next.
    ScriptFile.SectionEnded = false;
    RunSection();
  }
  CloseScriptFile();
  ShowSampleScore(CountRightMarks(n));
  // Keys left over from the last question must not dismiss the score.
  FlushKeyboard();
  WaitForKeyOf(DismissKeys);
  ClearScreen();
}

}  // namespace tess
