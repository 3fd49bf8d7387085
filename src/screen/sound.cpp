// Pauses and the speaker. Pauses keep an absolute deadline so that a run of
// them lasts exactly their sum; tones are stamped with that logical time so
// that their lengths are exact however late the host wakes.
#include <algorithm>

#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {
namespace {

using toolkit::State;

// A deadline this far behind the clock means the program has been waiting for
// the user, not falling behind its own pauses: it starts again from now.
constexpr int64_t kCatchUpMs = 50;

// The time a tone starts or stops: the pause deadline while the program keeps
// to it (a host wakes from a sleep a little after the deadline, and the tone
// must not grow by that), the clock once the deadline has been left behind.
int64_t LogicalNow() {
  int64_t now = Host().NowMs();
  return State.PauseDeadline >= now - kCatchUpMs ? State.PauseDeadline : now;
}

// Where a pause of ms that starts now ends on the pause clock.
int64_t PauseEnd(int ms) {
  int64_t now = Host().NowMs();
  if (State.PauseDeadline < now - kCatchUpMs) State.PauseDeadline = now;
  return State.PauseDeadline + std::max(ms, 0);
}

}  // namespace

void Pause(int ms) {
  PresentScreen();
  State.PauseDeadline = PauseEnd(ms);
  Host().SleepUntil(State.PauseDeadline);
}

bool PauseUnless(int ms, const std::function<bool()>& stop) {
  PresentScreen();
  int64_t end = PauseEnd(ms);
  for (;;) {
    if (stop()) {
      State.PauseDeadline = std::clamp(Host().NowMs(), State.PauseDeadline, end);
      return true;
    }
    if (Host().NowMs() >= end) break;
    Host().WaitForInput(end);
  }
  State.PauseDeadline = end;
  return false;
}

void StartTone(int hz) { Host().Tone(std::max(hz, 0), LogicalNow()); }

void StopTone() { Host().Tone(0, LogicalNow()); }

void Beep() {
  StartTone(800);
  Pause(150);
  StartTone(600);
  Pause(100);
  StopTone();
}

int64_t NowMs() { return Host().NowMs(); }

}  // namespace tess
