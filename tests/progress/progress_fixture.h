// The tutoring operations' tests: the shell's headless fixture with three
// named topics, topic files written on demand and a stand-in for the test
// question, so that a test decides each answer with one key.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "records/progress_file.h"
#include "records/answer_marks.h"
#include "quiz/quiz_command.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess::testing {

// "#Q<slot>": the answer is right when the key read is "t"; the section ends.
inline void FakeTestQuestion() {
  int slot = std::atoi(ScriptLine.c_str());
  char mark = GetKey() == 't' ? 'T' : 'F';
  if (slot >= 1 && slot <= kAnswerSlots) AnswerMarks[size_t(slot)] = mark;
  ScriptLine.clear();
  ScriptFile.SectionEnded = true;
}

struct RecordState {
  int Pre = 0, Post = 0, Done = 0, Resume = 1;
  std::vector<int> Quizzes;  // QuizCount is their number
};

class ProgressTest : public ShellTest {
 protected:
  ProgressTest() {
    SetCommandHandler('Q', FakeTestQuestion);
    const char* names[] = {"Numbers", "Fractions", "Equations"};
    for (int t = 1; t <= 3; ++t) ProgressTable[t] = InitialTopicRecord(names[t - 1]);
    SaveProgress();
  }
  ~ProgressTest() override { BindQuizCommand(); }

  static void SetRecord(int t, const RecordState& s) {
    TopicRecord& r = ProgressTable[t];
    r.PreTestScore = uint8_t(s.Pre);
    r.PostTestScore = uint8_t(s.Post);
    r.TutorialDone = uint8_t(s.Done);
    r.ResumePage = uint8_t(s.Resume);
    r.QuizCount = uint8_t(s.Quizzes.size());
    for (size_t q = 0; q < s.Quizzes.size(); ++q) r.QuizScore[q + 1] = uint8_t(s.Quizzes[q]);
  }

  // A topic file whose question sections are the stand-in questions of slots
  // 1 to n, whose tutorial pages run the programs "page1" to "page3", and
  // whose page 1 ends with #F when finishes.
  static void WriteTopic(int t, int preCount, int postCount, bool finishes = true,
                         std::vector<std::string> preIntro = {},
                         std::vector<std::string> postIntro = {}) {
    TopicFileSpec file;
    file.PreTestTitle = "PRE TITLE " + std::to_string(t);
    file.PostTestTitle = "POST TITLE " + std::to_string(t);
    file.PreTestIntro = std::move(preIntro);
    file.PostTestIntro = std::move(postIntro);
    // Each question runs the program "pre<k>" or "post<k>" first, so that the
    // programs run trace the whole visit.
    for (int k = 1; k <= preCount; ++k) {
      std::string n = std::to_string(k);
      file.PreTests.push_back({"#Upre" + n, "#Q" + n});
    }
    for (int k = 1; k <= postCount; ++k) {
      std::string n = std::to_string(k);
      file.PostTests.push_back({"#Upost" + n, "#Q" + n});
    }
    file.Prologue = {"#Upage1"};
    if (finishes) file.Prologue.push_back("#F");
    file.Prologue.push_back("#X");
    file.Pages = {{"#X"}, {"#Upage2", "#X"}, {"#Upage3", "#X"}};
    WriteTopicFile(file, MakeTopicFileName(t));
  }

  void Enter(int t) {
    DisplayState.CurrentTopic = uint8_t(t);
    ScriptFile.Name = MakeTopicFileName(t);
  }

  void Keys(const std::string& script) { host.AddScript(script); }

  std::vector<std::string> ProgramsRun() const {
    std::vector<std::string> paths;
    for (const ProgramRun& run : host.ProgramsRun()) paths.push_back(run.Path);
    return paths;
  }
  bool Showed(const std::string& text) const { return host.FirstShowing(text) != nullptr; }
  // The last frame that showed text, or null.
  const FrameHost::Shown* LastShowing(const std::string& text) const {
    for (auto f = host.Frames.rbegin(); f != host.Frames.rend(); ++f) {
      if (f->Shows(text)) return &*f;
    }
    return nullptr;
  }
  static uint8_t FrameAttr(const FrameHost::Shown& f, int col, int row) {
    return f.Cells[CellIndex(col, row)].Attr;
  }
  // The saved file decoded again, so that a test sees what lasts.
  static TopicRecord SavedRecord(int t) {
    std::string bytes = ReadFileBytes(std::string(ProgressFileName));
    return DecodeTopicRecord(std::string_view(bytes).substr(size_t(t - 1) * kTopicRecordSize));
  }
};

inline constexpr const char* kResultsTitle = "TEST  RESULTS  FOR  THIS  TOPIC";

}  // namespace tess::testing
