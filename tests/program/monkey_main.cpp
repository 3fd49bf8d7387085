// tessarin-monkey: the monkey for a long run (scripts/monkey.sh).
//   tessarin-monkey HEADLESS LESSONS SCRATCH [--seconds S | --runs N]
//                   [--first-seed N] [--events N]
// Prints a line for every failing seed and a last line "R runs x E events,
// F failed"; exits 1 when a run failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "monkey.h"

int main(int argc, char** argv) {
  using namespace tess::monkey;
  using Clock = std::chrono::steady_clock;
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s HEADLESS LESSONS SCRATCH [--seconds S | --runs N] [--first-seed N] "
                 "[--events N]\n",
                 argv[0]);
    return 2;
  }
  RunSetup setup;
  // Absolute: each run starts the runner in a folder of its own.
  setup.Headless = std::filesystem::absolute(argv[1]).string();
  setup.Lessons = std::filesystem::absolute(argv[2]);
  setup.Scratch = std::filesystem::absolute(argv[3]);
  long seconds = 60, runs = -1;
  uint32_t seed = 1;
  for (int i = 4; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    long value = std::strtol(argv[i + 1], nullptr, 10);
    if (option == "--seconds") seconds = value;
    else if (option == "--runs") runs = value;
    else if (option == "--first-seed") seed = static_cast<uint32_t>(value);
    else if (option == "--events") setup.Events = static_cast<int>(value);
  }
  setup.AbsoluteMouse = RunnerHasAbsoluteMouse(setup.Headless);
  auto end = Clock::now() + std::chrono::seconds(seconds);
  long done = 0, failed = 0;
  while (runs >= 0 ? done < runs : Clock::now() < end) {
    Outcome outcome = PlayOnce(setup, seed);
    if (!outcome.Problem.empty()) {
      ++failed;
      std::printf("seed %u: %s\n", seed, outcome.Problem.c_str());
      std::fflush(stdout);
    }
    ++done;
    ++seed;
  }
  std::printf("%ld runs x %d events, %ld failed\n", done, setup.Events, failed);
  return failed == 0 ? 0 : 1;
}
