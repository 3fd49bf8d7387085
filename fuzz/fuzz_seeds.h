// Small well-formed inputs of the script target, built with the content-file
// encoders: one command family each, starting points for the fuzzer besides
// the bundled lessons.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tess::fuzz {

// The script target's input: section, page, page counter, flags, then the
// parts (course, topic, help, sample test, events).
std::string ScriptInput(uint8_t section, uint8_t page, uint8_t counter, uint8_t flags,
                        const std::vector<std::string>& parts);

// File name and bytes of each seed.
std::vector<std::pair<std::string, std::string>> ScriptSeeds();

}  // namespace tess::fuzz
