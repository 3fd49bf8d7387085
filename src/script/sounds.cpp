#include "script/sounds.h"

#include <chrono>
#include <random>

#include "screen/screen.h"

namespace tess {
namespace {

std::mt19937& Random() {
  static std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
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
