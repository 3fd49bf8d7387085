// Fuzz target: a topic file, its header and every position in it. Input:
// byte 0 the tutorial page, byte 1 a page counter, byte 2 the topic's record
// (bit 0 Pre-Test taken, bit 1 tutorial done, bit 2 Post-Test taken); then
// two parts: tessarin.001 and the events (the walking keys when empty).
// Every page, test question and branch target is read to its section's end,
// a page back is taken from the counter, then the topic is visited as the
// topics menu does and its tutorial played from the page.
#include <string>

#include "content_reading.h"
#include "fuzz_support.h"
#include "progress/topic_flow.h"
#include "records/progress_file.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace {

using namespace tess;
using namespace tess::fuzz;

void ReadFrom(int32_t position) {
  Attempt([&] {
    ScriptFile.Name = MakeTopicFileName(1);
    OpenAt(position);
    ReadToSectionEnd();
  });
}

void ReadEveryPosition() {
  const TopicHeaderRecord& h = TopicHeader;
  for (int p = 1; p <= h.PageCount + 1; ++p) {
    Attempt([&] {
      ScriptFile.Name = MakeTopicFileName(1);
      OpenTutorialPage(p);
      ReadToSectionEnd();
    });
  }
  for (int k = 1; k <= h.PreTestCount; ++k) ReadFrom(h.PreTestPos[static_cast<size_t>(k)]);
  for (int k = 1; k <= h.PostTestCount; ++k) ReadFrom(h.PostTestPos[static_cast<size_t>(k)]);
  for (const BranchPoint& b : h.BranchPoints) {
    if (b.ChoiceCount == 0) continue;
    ReadFrom(b.StartPos);
    ReadFrom(b.ContinuePos);
    for (int c = 1; c <= b.ChoiceCount && c <= kMaxBranchChoices; ++c) {
      ReadFrom(b.TargetPos[static_cast<size_t>(c)]);
    }
  }
}

void SetRecord(uint8_t state, uint8_t page) {
  TopicRecord& r = ProgressTable[1];
  r.PreTestScore = (state & 1) ? 4 : 0;
  r.TutorialDone = (state & 2) ? 1 : 0;
  r.PostTestScore = (state & 4) ? 7 : 0;
  r.ResumePage = page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  EnterScratchDirectory();
  auto parts = SplitParts(std::string_view(reinterpret_cast<const char*>(data), size).substr(3), 2);
  WriteFile(MakeTopicFileName(1).c_str(), parts[0]);
  WriteInitialProgress();
  std::string keys = parts[1].empty() ? std::string(kWalkingKeys) : EventScript(parts[1]);
  HeadlessPlatform& host = StartProgram(keys);
  Attempt([] { LoadProgress(); });

  bool loaded = false;
  Attempt([&] {
    ScriptFile.Name = MakeTopicFileName(1);
    LoadTopicHeader();
    loaded = true;
  });
  if (!loaded) return 0;
  ReadEveryPosition();
  Attempt([&] {
    ScriptFile.Name = MakeTopicFileName(1);
    OpenTutorialPage(data[0]);
    ScriptFile.PageCounter = data[1];
    PageBack();
    ReadToSectionEnd();
  });
  SetRecord(data[2], data[0]);
  Attempt([&] {
    DisplayState.CurrentTopic = 1;
    ScriptFile.Name = MakeTopicFileName(1);
    EnterTopic();
  });
  RefillKeys(host, keys);
  Attempt([&] {
    DisplayState.CurrentTopic = 1;
    ScriptFile.Name = MakeTopicFileName(1);
    PlayTutorial(data[0]);
  });
  CloseScriptFile();
  return 0;
}
