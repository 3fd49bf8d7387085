/*
 * Steps the global ScriptFile through a section, and counts a course index parsed from memory.
 */
#include "content_reading.h"

#include "platform/runtime_error.h"
#include "script/content_format.h"
#include "script/script_file.h"

namespace tess::fuzz {

void ReadToSectionEnd() {
  // A flag left set by an earlier section would end the loop before one line is read.
  ScriptFile.SectionEnded = false;
  while (!ScriptFile.SectionEnded) ReadScriptLine();
}

int CountedSections(std::string_view course) {
  try {
    size_t position = 0;
    return static_cast<int>(ReadCourseIndex(MemoryReader(course, position)).SectionPos.size()) - 1;
  } catch (const RuntimeError&) {
    return 0;
  }
}

}  // namespace tess::fuzz
