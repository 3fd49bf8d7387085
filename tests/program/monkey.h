// The monkey: the real program on the bundled lessons, driven by a seeded
// stream of random events through tessarin-headless. A run passes when the
// program ends by itself (Quit, or the events ran out) within its time, prints
// no sanitizer report, and leaves a well-formed tessarin.dat.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tess::monkey {

struct RunSetup {
  std::string Headless;           // the tessarin-headless program
  std::filesystem::path Lessons;  // the built lessons: content files and tessarin.dat
  std::filesystem::path Scratch;  // a folder the runs may use
  int Events = 60;
  std::chrono::milliseconds TimeLimit{30000};
  bool AbsoluteMouse = false;  // the runner knows "mouse at" and "click"
};

// Whether the runner's usage names the absolute pointing events.
bool RunnerHasAbsoluteMouse(const std::string& headless);

// The input script of one run: a way in chosen by seed (none, a topic, the
// topics' overview, the companion course), then count events drawn from seed.
std::string RandomEvents(uint32_t seed, int count, bool absoluteMouse);

// What is wrong with the progress file after a run, given the one before it;
// empty when it is 234 bytes with the same names and reserved bytes, scores
// 0 to 10, at most 6 quizzes, a resume page of at least 1 and a tutorial-done
// flag of 0 or 1.
std::string ProgressFileProblem(const std::string& before, const std::string& after);

struct Outcome {
  std::string Problem;  // empty when the run passed
  int Status = 0;       // the runner's exit status
  std::string Output;   // standard output and error, for a failure's report
};

// One run with the events of seed in a fresh copy of the lessons.
Outcome PlayOnce(const RunSetup& setup, uint32_t seed);

}  // namespace tess::monkey
