// The matching exercise (#QP): questions on the left, their answers shuffled
// on the right; the score of modes 2 and 3 becomes a quiz of the topic.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "quiz/results.h"

namespace tess {

constexpr int kMaxPairs = 10;
constexpr size_t kMatchTextMax = 35;
constexpr size_t kResultCommentMax = 20;

// The comment lines of the last exercise, 1 to 12 ([0] unused), two for each
// score band of the results screen; they stay until the next exercise.
extern ResultCommentLines ResultComments;

// #QP: ScriptLine holds "count,mode,leftcol,rightcol,quiz".
void MatchingExercise();

// A draw of a whole number from 0 to upper inclusive, uniformly.
using RandomDraw = std::function<int(int upper)>;
// Replaces the shuffle's random source (for tests); an empty function puts
// back the generator seeded from the toolkit's clock at every exercise.
void SetMatchingRandom(RandomDraw draw);

// The order of the right answers: Order[i] (i from 1; [0] unused) is the
// right item shown on row position i, a permutation of 1 to count.
std::vector<int> ShuffleOrder(int count, const RandomDraw& draw);

}  // namespace tess
