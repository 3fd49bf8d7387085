// Fuzz target: the whole program on arbitrary content files and input.
//
// Input: byte 0 the course section to play, byte 1 the tutorial page, byte 2
// a page counter for going back a page, byte 3 flags (bit 0 monochrome, bit 1
// no mouse); then five parts (see fuzz_support.h): tessarin.bin, the topic
// file (written as all three topics), help.bin, kvreview.tst, and the events
// (EventScript; the walking keys when empty). The course section, the
// tutorial, a page back and the sample test's questions are played directly,
// then the main menu runs on the same files. Whatever the bytes, each step
// must end (input exhausted or a run-time error) without reading or writing
// out of bounds. FUZZ_DEBUG=1 prints how each step ended and the last screen.
#include <string>

#include "fuzz_support.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "shell/help_viewer.h"
#include "shell/menu_tree.h"

namespace {

using namespace tess;
using namespace tess::fuzz;

void PlaySampleQuestions() {
  ScriptFile.Name = std::string(SampleTestFileName);
  LoadSampleTest();
  for (int k = 1; k <= SampleTest.QuestionCount && k <= kMaxTestQuestions; ++k) {
    Attempt([&] {
      OpenAt(SampleTest.QuestionPos[static_cast<size_t>(k)]);
      ScriptFile.SectionEnded = false;
      RunSection();
    });
  }
}

void PlayEverything(HeadlessPlatform& host, std::string_view keys, uint8_t section, uint8_t page,
                    uint8_t counter) {
  auto step = [&](auto body) {
    RefillKeys(host, keys);
    Attempt(body);
  };
  step([&] { PlayCourseSection(section); });
  step([&] {
    DisplayState.CurrentTopic = 1;
    ScriptFile.Name = MakeTopicFileName(1);
    PlayTutorial(page);
  });
  step([&] {
    ScriptFile.Name = MakeTopicFileName(1);
    LoadTopicHeader();
    OpenTutorialPage(page);
    ScriptFile.PageCounter = counter;
    PageBack();
    RunSection();
  });
  step([&] { PlaySampleQuestions(); });
  step([&] { ShowHelp(); });
  CloseScriptFile();
  step([&] {
    ClearScreen();
    RunMainMenu();
  });
  CloseScriptFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  EnterScratchDirectory();
  auto parts = SplitParts(std::string_view(reinterpret_cast<const char*>(data), size).substr(4), 5);
  WriteFile("tessarin.bin", parts[0]);
  for (int t = 1; t <= kTopicCount; ++t) WriteFile(MakeTopicFileName(t).c_str(), parts[1]);
  WriteFile("help.bin", parts[2]);
  WriteFile("kvreview.tst", parts[3]);
  WriteInitialProgress();
  std::string keys = parts[4].empty() ? std::string(kWalkingKeys) : EventScript(parts[4]);

  HeadlessPlatform& host = StartProgram(keys, (data[3] & 1) != 0, (data[3] & 2) == 0);
  Attempt([] { LoadProgress(); });
  PlayEverything(host, keys, data[0], data[1], data[2]);
  if (Debugging()) std::fprintf(stderr, "%s\n", host.Screen().c_str());
  return 0;
}
