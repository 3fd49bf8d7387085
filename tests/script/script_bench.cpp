// How long the interpreter takes over a 10 000-line section on the headless
// host: text lines with escapes, console lines, cursor and layout commands.
// Not a test; prints the figures.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "script_test_support.h"

using namespace tess;

// Builds one long section from a repeating mix of eight kinds of line, writes it as section 1 of a
// course file in a scratch directory, and plays it 20 times. The best and the mean time are
// printed. InitToolkit has to come before the first playback, and the script state is reset ahead
// of each run.
int main() {
  tess::testing::ScratchDirectory dir;
  HeadlessPlatform::Options options;
  options.RunPrograms = false;
  HeadlessPlatform host(options);
  InitToolkit(host);

  std::vector<std::string> lines;
  for (int i = 0; lines.size() < 9999; ++i) {
    switch (i % 8) {
      case 0:
        lines.push_back("#EW");
        break;
      case 1:
        lines.push_back("#C5,R6");
        break;
      case 2:
        lines.push_back("Plain text of a lesson page, of an ordinary length for a line.");
        break;
      case 3:
        lines.push_back("~YSome ~Icoloured~N words and ~Hhighlighted~N ones, ~~ and a tilde.");
        break;
      case 4:
        lines.push_back("");
        break;
      case 5:
        lines.push_back("{A console line, written as it stands ~Y~N.");
        break;
      case 6:
        lines.push_back("#HH,1,20,80,2");
        break;
      default:
        lines.push_back(std::string(120, 'x'));
        break;
    }
  }
  lines.push_back("#X");
  tess::testing::WriteCourseFile({{"#X"}, lines});

  constexpr int kRuns = 20;
  double best = 1e9, total = 0;
  for (int run = 0; run < kRuns; ++run) {
    // Outside the timed span, so that the reset does not count towards the figure.
    ResetScriptState();
    auto start = std::chrono::steady_clock::now();
    PlayCourseSection(1);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, ms);
    total += ms;
  }
  std::printf("10000-line section, headless: best %.2f ms, mean %.2f ms over %d runs\n", best,
              total / kRuns, kRuns);
  return 0;
}
