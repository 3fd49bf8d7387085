// The bar-chart screen of a matching exercise's score.
#pragma once

namespace tess {

// The score of a matching exercise of count pairs with wrong of them matched
// wrong, with its two comment lines; plays the right-answer tune for a full
// score and waits up to 50 s for a key or mouse button.
void ShowExerciseResults(int count, int wrong);

// The exercise score in tenths: ten times the fraction right, rounded to the
// nearest whole number with halves upward (0 for a count of 0).
int ExerciseTenths(int count, int wrong);

}  // namespace tess
