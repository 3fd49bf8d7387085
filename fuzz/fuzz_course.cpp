// Fuzz target: the course file's reader. Input: byte 0 a section to play, the
// rest tessarin.bin. Every section the index names is read line by line to
// its end, then the chosen section is played with the walking keys.
#include <string>

#include "content_reading.h"
#include "fuzz_support.h"
#include "script/interpreter.h"
#include "script/script_file.h"

using namespace tess;
using namespace tess::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  EnterScratchDirectory();
  std::string_view course(reinterpret_cast<const char*>(data) + 1, size - 1);
  WriteFile("tessarin.bin", course);
  WriteInitialProgress();
  StartProgram(kWalkingKeys);
  int sections = CountedSections(course);
  for (int n = 0; n <= sections + 1; ++n) {
    Attempt([&] {
      ScriptFile.Name = std::string(CourseFileName);
      OpenCourseSection(n);
      ReadToSectionEnd();
    });
  }
  Attempt([&] { PlayCourseSection(data[0]); });
  CloseScriptFile();
  return 0;
}
