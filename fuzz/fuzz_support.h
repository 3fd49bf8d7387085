// What the fuzz targets share: a scratch folder for the files a run reads, an
// input cut into parts (one a file), bytes turned into an input script for the
// headless host, and the program started on that host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace tess::fuzz {

// Between the parts of an input. Content files are stored shifted and lesson
// sources are plain text, so neither holds it by chance.
constexpr std::string_view kPartSeparator = "\n@@~part~@@\n";

// The first count parts of bytes (missing ones empty; the last takes the rest).
std::vector<std::string_view> SplitParts(std::string_view bytes, size_t count);
std::string JoinParts(const std::vector<std::string>& parts);

// Each byte chooses an event the program may wait for: keys (function keys,
// Esc, Enter, arrows, letters, digits), mouse buttons and moves, waits.
// A mouse move takes the next byte as its distance, a click or a pointer
// over a cell the next two as its column and row.
std::string EventScript(std::string_view bytes);
// The bytes EventScript turns into these events (for seeds); a name it does
// not know throws std::invalid_argument.
std::string EventBytes(const std::vector<std::string_view>& events);

// A few keys that walk through most screens: for targets whose input is a file.
extern const std::string_view kWalkingKeys;

// The first call makes a fresh folder (in /dev/shm where there is one, else
// the temporary folder) the current directory for the rest of the process,
// removed at exit.
void EnterScratchDirectory();
void WriteFile(const char* name, std::string_view bytes);
// tessarin.dat with three topics in their initial state.
void WriteInitialProgress();

// A fresh headless host with the given input script, the toolkit bound to it
// and every program-wide record at its start value. #U never starts a program.
HeadlessPlatform& StartProgram(std::string_view keys, bool mono = false, bool mouse = true);
// Gives the host the keys again once the previous step used them all up.
void RefillKeys(HeadlessPlatform& host, std::string_view keys);

bool Debugging();

// Runs one step of a target: a run ends when the input runs out or with a
// run-time error; both are ordinary ends for bad or short input.
template <typename Step>
void Attempt(Step step) {
  try {
    step();
  } catch (const InputExhausted&) {
    if (Debugging()) std::fprintf(stderr, "input exhausted\n");
  } catch (const RuntimeError& e) {
    if (Debugging()) std::fprintf(stderr, "runtime error %d\n", e.Number);
  }
}

}  // namespace tess::fuzz
