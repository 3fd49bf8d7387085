// Fuzz target: arbitrary course, topic and sample-test bytes played headless.
//
// Input: byte 0 the course section to play, byte 1 the tutorial page, byte 2
// a page counter for going back a page, byte 3 flags (bit 0 monochrome, bit 1
// no mouse), bytes 4-5 the course file's length L (little-endian, cut to what
// is there); then L bytes of tessarin.bin; the rest is the topic file, which
// also serves as the sample test. Whatever the bytes, a run must end (input
// exhausted or a run-time error) without reading or writing out of bounds.
// FUZZ_DEBUG=1 in the environment prints how each run ended and its last screen.
#include "fuzz_script.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/headless/headless.h"
#include "platform/runtime_error.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace {

using namespace tess;

// A finite script of the keys and buttons lessons wait for.
constexpr std::string_view kKeys =
    "key Enter\nkey Space\nkey y\nkey 1\nmouse left\nkey Esc\nkey 2\nkey n\nkey Down\n"
    "key Enter\nkey F1\nkey Up\nkey a\nkey Backspace\nkey Enter\nwait 3000\nkey Enter\n";

void Write(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string& ScratchDirectory() {
  static std::string path;
  return path;
}

void RemoveScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDirectory(), ignored);
}

void EnterScratchDirectory() {
  if (!ScratchDirectory().empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "tess-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  std::filesystem::current_path(pattern);
  ScratchDirectory() = pattern;
  std::atexit(RemoveScratchDirectory);
}

template <typename Step>
void Attempt(Step step) {
  try {
    step();
  } catch (const InputExhausted&) {
    if (std::getenv("FUZZ_DEBUG")) std::fprintf(stderr, "input exhausted\n");
  } catch (const RuntimeError& e) {
    if (std::getenv("FUZZ_DEBUG")) std::fprintf(stderr, "runtime error %d\n", e.Number);
  }
}

void PlayEverything(uint8_t section, uint8_t page, uint8_t counter) {
  Attempt([&] { PlayCourseSection(section); });
  Attempt([&] {
    DisplayState.CurrentTopic = 1;
    ScriptFile.Name = MakeTopicFileName(1);
    PlayTutorial(page);
  });
  Attempt([&] {
    ScriptFile.Name = MakeTopicFileName(1);
    LoadTopicHeader();
    OpenTutorialPage(page);
    ScriptFile.PageCounter = counter;
    PageBack();
    RunSection();
  });
  Attempt([&] {
    ScriptFile.Name = std::string(SampleTestFileName);
    LoadSampleTest();
    for (int k = 1; k <= SampleTest.QuestionCount && k <= kMaxTestQuestions; ++k) {
      Attempt([&] {
        OpenAt(SampleTest.QuestionPos[static_cast<size_t>(k)]);
        ScriptFile.SectionEnded = false;
        RunSection();
      });
    }
  });
  CloseScriptFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  EnterScratchDirectory();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t courseLength = std::min<size_t>(static_cast<size_t>(data[4] | (data[5] << 8)), size - 6);
  Write("tessarin.bin", bytes.substr(6, courseLength));
  Write("tessarin.001", bytes.substr(6 + courseLength));
  Write("kvreview.tst", bytes.substr(6 + courseLength));
  std::string progress;
  for (int t = 0; t < kTopicCount; ++t) progress += EncodeTopicRecord(InitialTopicRecord("topic"));
  Write("tessarin.dat", progress);

  HeadlessPlatform::Options options;
  options.Mono = (data[3] & 1) != 0;
  options.Mouse = (data[3] & 2) == 0;
  options.RunPrograms = false;  // never start what a fuzzed #U names
  HeadlessPlatform host(options);
  host.AddScript(kKeys);
  InitToolkit(host);
  ResetScriptState();
  Attempt([] { LoadProgress(); });
  PlayEverything(data[0], data[1], data[2]);
  if (std::getenv("FUZZ_DEBUG")) std::fprintf(stderr, "%s\n", host.Screen().c_str());
  return 0;
}
