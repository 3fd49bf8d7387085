// Well-formed inputs of the fuzz target, built with the content-file encoders:
// the starting points from which the fuzzer mutates.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tess::fuzz {

// File name and bytes of each seed.
std::vector<std::pair<std::string, std::string>> SeedInputs();

}  // namespace tess::fuzz
