#include "script/sounds.h"

#include <random>

#include "screen/screen.h"

namespace tess {
namespace {

// Seeded from the toolkit's clock at the first tune, so that a headless run
// plays the same tune every time.
std::mt19937& Random() {
  static std::mt19937 generator(static_cast<std::mt19937::result_type>(NowMs()));
  return generator;
}

void Note(int hz, int lengthMs, int silenceMs) {
  StartTone(hz);
  Pause(lengthMs);
  StopTone();
  Pause(silenceMs);
}

}  // namespace

void RightAnswerTune() {
  std::uniform_int_distribution<int> offset(0, 199);
  for (int i = 0; i < 10; ++i) Note(300 + offset(Random()), 80, 50);
}

void WrongAnswerBuzz() {
  for (int i = 0; i < 40; ++i) Note(200, 2, 20);
}

}  // namespace tess
