// The bar-chart screen of a matching exercise's score.
#pragma once

#include <array>
#include <string>

namespace tess {

constexpr int kResultComments = 12;

// An exercise's comment lines, 1 to 12 ([0] unused), two for each score band
// of the results screen.
using ResultCommentLines = std::array<std::string, kResultComments + 1>;

// The score of a matching exercise of count pairs with wrong of them matched
// wrong, with the two comment lines of its band; plays the right-answer tune
// for a full score and waits up to 50 s for a key or mouse button.
void ShowExerciseResults(int count, int wrong, const ResultCommentLines& comments);

// The exercise score in tenths: ten times the fraction right, rounded to the
// nearest whole number with halves upward (0 for a count of 0).
int ExerciseTenths(int count, int wrong);

}  // namespace tess
