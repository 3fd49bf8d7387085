// Reading a content file through the program's channel without playing it,
// for the reader targets.
#pragma once

#include <string_view>

namespace tess::fuzz {

// Reads script lines from the channel's position until the section ends (a
// read past the end of the file throws, as in the program).
void ReadToSectionEnd();

// The number of sections the course index in bytes says it has, 0 when it is
// unreadable.
int CountedSections(std::string_view course);

}  // namespace tess::fuzz
