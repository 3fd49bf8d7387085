// The question commands' fixture: the program fixture on a host that keeps
// every screen it is shown (the feedback of a question lasts only while its
// sound plays), with the matching exercise's own random source.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "records/progress_file.h"
#include "records/answer_marks.h"
#include "quiz/matching.h"
#include "quiz/quiz_command.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script_test_support.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace tess::testing {

class QuizTest : public ProgramFixture<RecordingHost> {
 protected:
  QuizTest() { SetMatchingRandom({}); }
  ~QuizTest() override { SetMatchingRandom({}); }

  void Keys(std::string_view script) { host_.AddScript(script); }

  // Plays lines as course section 1.
  void Play(const std::vector<std::string>& lines) {
    WriteCourseFile({{"#X"}, lines});
    PlayCourseSection(1);
  }

  // Plays lines as the tutorial of topic 1, so that its record operations count.
  void PlayInTopic(const std::vector<std::string>& lines) {
    TopicFileSpec topic;
    topic.Prologue = lines;
    WriteTopicFile(topic, "tessarin.001");
    ScriptFile.Name = "tessarin.001";
    DisplayState.CurrentTopic = 1;
    PlayTutorial(1);
  }

  // Whether some shown screen had text at col, row in the colours fg, bg.
  bool EverShown(int col, int row, std::string_view text, int fg, int bg) const {
    return std::any_of(host_.Frames.begin(), host_.Frames.end(), [&](const auto& frame) {
      for (size_t i = 0; i < text.size(); ++i) {
        const Cell& c = frame.Cells[CellIndex(col + static_cast<int>(i), row)];
        if (c.Ch != static_cast<uint8_t>(text[i]) || c.Attr != MakeAttr(fg, bg)) return false;
      }
      return true;
    });
  }

  // Whether the screen (now) shows text anywhere.
  static bool OnScreen(std::string_view text) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (Chars(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  int TonesOf(int hz, int64_t lengthMs) const {
    return static_cast<int>(
        std::count_if(host_.Tones().begin(), host_.Tones().end(),
                      [&](const ToneRecord& t) { return t.Hz == hz && t.LengthMs == lengthMs; }));
  }
  int Buzzes() const { return TonesOf(200, 2) / 40; }
  int Beeps() const { return TonesOf(800, 150); }
  int TuneNotes() const {
    return static_cast<int>(std::count_if(
        host_.Tones().begin(), host_.Tones().end(),
        [](const ToneRecord& t) { return t.Hz >= 300 && t.Hz < 500 && t.LengthMs == 80; }));
  }
};

// n presses of Space and then Enter: choose item n + 1 from item 1.
inline std::string Choose(int item) {
  std::string s;
  for (int i = 1; i < item; ++i) s += "key Space\n";
  return s + "key Enter\n";
}

inline constexpr uint8_t kBlock = 219;

// A results chart on the screen: its bar blocks by colour and by area.
class ChartTest : public QuizTest {
 protected:
  TopicRecord& Topic() {
    DisplayState.CurrentTopic = 2;
    return ProgressTable[2];
  }
  // Whether the cell is a bar block in the colour fg on black.
  static bool Block(int col, int row, int fg) {
    return CellAt(col, row).Ch == kBlock && CellAt(col, row).Attr == MakeAttr(fg, 0);
  }
  static int BlocksAbove(int row1, int row2, int col1, int col2) {
    int n = 0;
    for (int row = row1; row <= row2; ++row) {
      for (int col = col1; col <= col2; ++col) n += CellAt(col, row).Ch == kBlock;
    }
    return n;
  }
};

}  // namespace tess::testing
