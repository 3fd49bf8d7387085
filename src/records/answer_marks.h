// The ten answer marks of the test questions, shared by the whole program for
// the whole run: "T" after a right answer, "F" after a wrong one. Nothing
// clears a slot; a later question that names the same slot overwrites it.
#pragma once

#include <array>

namespace tess {

constexpr int kAnswerSlots = 10;

// Slots 1 to 10; [0] is unused. Before any question writes a slot it holds
// neither "T" nor "F".
extern std::array<char, kAnswerSlots + 1> AnswerMarks;

// The start-up state: no slot marked.
void ResetAnswerMarks();

// How many of slots 1 to n hold "T".
int CountRightMarks(int n);

}  // namespace tess
