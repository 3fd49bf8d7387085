// TimedWait and #D: the waits that a key or a mouse button cuts short.
#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/layout.h"

namespace tess {

namespace {

constexpr int32_t kStepMs = 100;

// A button pressed since the mouse was last reset. A button merely held, as
// it still is just after the click that ended the wait before, ends nothing.
bool ButtonPressed() {
  ReadMouse();  // the poll, which also takes the pointer's news
  int presses = Host().TakeButtonPresses(kMouseLeft) + Host().TakeButtonPresses(kMouseRight);
  return presses > 0;
}

// Whether the click that ends the wait going on is left for what follows.
bool& PassingClick() {
  static bool passing = false;
  return passing;
}

bool KeyOrButton() {
  if (MousePresent() && ButtonPressed()) {
    if (!PassingClick()) ResetMouse();
    return true;
  }
  if (KeyWaiting()) {
    GetKey();
    return true;
  }
  return false;
}

}  // namespace

// The wait is counted in steps of 100 ms, the first of which is not waited.
// A real host sleeps through them all at once and wakes only for input, so a
// key or a click ends the wait as soon as it comes; a virtual clock keeps to
// the steps.
void TimedWait(int32_t durationMs) {
  ResetMouse();
  int32_t steps = durationMs / kStepMs - 1;
  if (steps <= 0) return;
  if (!Host().TimedWaitsInSteps()) {
    PauseUnless(steps * kStepMs, KeyOrButton);
    return;
  }
  for (int32_t step = 0; step < steps; ++step) {
    Pause(kStepMs);
    if (KeyOrButton()) return;
  }
}

void TimedWaitPassingClick(int32_t durationMs) {
  PassingClick() = Host().PointerAbsolute();
  TimedWait(durationMs);
  PassingClick() = false;
}

// Seconds above 32 are outside the script format; they wait their full length
// rather than overflowing into no wait at all.
void PauseCommand() {
  int32_t seconds = TakeNumber();
  FlushKeyboard();
  TimedWait(seconds * 1000);
}

}  // namespace tess
