// Fuzz target: the progress file, tessarin.dat. Input: two parts, the file
// and the events (the walking keys when empty). Whatever it holds, what is
// loaded must be saved back as the same 234 bytes; then the report card, the
// summary, each topic's results chart and the Electronic Tutor show it (the
// content files are missing, so a visit ends with a run-time error).
#include <string>

#include "fuzz_support.h"
#include "progress/report_card.h"
#include "progress/topic_results.h"
#include "progress/tutor.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/interpreter.h"

namespace {

using namespace tess;
using namespace tess::fuzz;

std::string ReadBack() {
  std::string bytes;
  for (int t = 1; t <= kTopicCount; ++t) bytes += EncodeTopicRecord(ProgressTable[t]);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchDirectory();
  auto parts = SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
  WriteFile("tessarin.dat", parts[0]);
  std::string keys = parts[1].empty() ? std::string(kWalkingKeys) : EventScript(parts[1]);
  HeadlessPlatform& host = StartProgram(keys);
  bool loaded = false;
  Attempt([&] {
    LoadProgress();
    loaded = true;
  });
  if (!loaded) return 0;
  // The first 234 bytes are the records; what follows them is not read.
  if (ReadBack() != parts[0].substr(0, kProgressFileSize)) std::abort();
  std::string before = ReadBack();
  SaveProgress();
  LoadProgress();
  if (ReadBack() != before) std::abort();

  Attempt([] { ShowReportCard(); });
  RefillKeys(host, keys);
  Attempt([] { ShowSummary(); });
  for (int t = 1; t <= kTopicCount; ++t) {
    Attempt([t] {
      DisplayState.CurrentTopic = static_cast<uint8_t>(t);
      ClearScreen();
      ShowTopicResults();
    });
  }
  RefillKeys(host, keys);
  Attempt([] { RunElectronicTutor(); });
  return 0;
}
