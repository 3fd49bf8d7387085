// The two bar-chart screens of scores: one topic's tests and quizzes, and the
// single score of a matching exercise.
#pragma once

namespace tess {

// One topic's Pre-Test, Post-Test and quiz scores (the topic of
// DisplayState.CurrentTopic); returns at once, without waiting.
void ShowTopicResults();

// The score of a matching exercise of count pairs with wrong of them matched
// wrong, with its two comment lines; plays the right-answer tune for a full
// score and waits up to 50 s for a key or mouse button.
void ShowExerciseResults(int count, int wrong);

// The exercise score in tenths: ten times the fraction right, rounded to the
// nearest whole number with halves upward (0 for a count of 0).
int ExerciseTenths(int count, int wrong);

}  // namespace tess
