// Fuzz target: help.bin. Input: two parts, help.bin and the events (the
// walking keys when empty). The index is loaded, every topic's page is shown,
// then the topic list runs as the HELP button opens it.
#include <string>

#include "fuzz_support.h"
#include "script/script_file.h"
#include "shell/help_viewer.h"

using namespace tess;
using namespace tess::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchDirectory();
  auto parts = SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
  WriteFile("help.bin", parts[0]);
  std::string keys = parts[1].empty() ? std::string(kWalkingKeys) : EventScript(parts[1]);
  HeadlessPlatform& host = StartProgram(keys);
  bool loaded = false;
  Attempt([&] {
    LoadHelpIndex();
    loaded = true;
  });
  if (!loaded) return 0;
  for (int t = 0; t <= HelpTopicCount + 1; ++t) {
    host.AddScript("key Enter\n");
    Attempt([&] { ShowHelpPage(t); });
  }
  RefillKeys(host, keys);
  Attempt([] { ShowHelp(); });
  return 0;
}
