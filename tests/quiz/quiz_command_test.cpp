// Question lines outside the format: whatever the fields hold, a question
// reads and writes nothing outside its tables and leaves no window open.
#include "quiz/quiz_command.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "quiz_fixture.h"

namespace tess::testing {
namespace {

class QuizCommandTest : public QuizTest {};

TEST_F(QuizCommandTest, FieldsOutsideTheFormatAreHarmless) {
  const std::string wide(120, 'w');
  const std::vector<std::vector<std::string>> sections = {
      {"#QQ,B,1", wide, "shown " + wide, "x"},
      {"#QQ,R,20", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",     "10", "11",
       "12",       "13", "14", "15", "16", "17", "18", "19", "20", "shown", "x"},
      {"#QE,,,", "x"},
      {"#QE,2,-1,-1", "a", "b"},
      {"#QE,2,9", "a", "b"},
      {"#QT,,,,,", "x"},
      {"#QT", "x"},
      {"#QT,Y,2,255,2,0", "a", "b"},
      {"#QP,3,3,0,0,9", "q1", "q2", "q3", "a1", "a2", "a3", "1", "2", "3", "4", "5", "6", "7", "8",
       "9", "10", "11", "12"},
      {"#QP,2,3,200,250,255", "q1 " + wide, "q2", "a1", "a2 " + wide, "1", "2", "3", "4", "5", "6",
       "7", "8", "9", "10", "11", "12"},
      {"#QM,A,255", "x"},
      {"#QM,A", "x"},
  };
  for (const auto& lines : sections) {
    SCOPED_TRACE(lines.front());
    ResetAnswerMarks();
    std::string keys;
    if (lines.front().rfind("#QP", 0) == 0) {
      // One try per question in mode 3, each held back past a reward's wait.
      for (int q = 1; q <= 3; ++q) keys += Choose(q) + Choose(1) + "wait 1200\n";
      keys += "key Enter\n";
    } else {
      // A second Space: the first closes a hint window when Enter chose HINT.
      for (int i = 0; i < 60; ++i) keys += "text x\nkey Enter\nkey Space\nkey Space\n";
    }
    Keys(keys);
    auto played = lines;
    played.push_back("the end");
    played.push_back("#X");
    try {
      Play(played);
    } catch (const InputExhausted&) {
      ADD_FAILURE() << "the question did not end";
    } catch (const RuntimeError& e) {
      ADD_FAILURE() << "read past its lines: " << e.what();
    }
    EXPECT_EQ(OpenWindowCount(), 0);
    for (int slot = 1; slot <= kAnswerSlots; ++slot) {
      EXPECT_TRUE(AnswerMarks[slot] == ' ' || AnswerMarks[slot] == 'T' || AnswerMarks[slot] == 'F');
    }
    host_ = RecordingHost();
    InitToolkit(host_);
  }
}

}  // namespace
}  // namespace tess::testing
