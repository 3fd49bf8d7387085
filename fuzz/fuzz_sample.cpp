// Fuzz target: the sample test, kvreview.tst. Input: two parts, the file and
// the events (the walking keys when empty); the test runs as the companion
// menu starts it.
#include <string>

#include "fuzz_support.h"
#include "progress/sample_test.h"
#include "script/script_file.h"

using namespace tess;
using namespace tess::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchDirectory();
  auto parts = SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
  WriteFile("kvreview.tst", parts[0]);
  std::string keys = parts[1].empty() ? std::string(kWalkingKeys) : EventScript(parts[1]);
  StartProgram(keys);
  Attempt([] {
    ScriptFile.Name = std::string(SampleTestFileName);
    RunSampleTest();
  });
  CloseScriptFile();
  return 0;
}
