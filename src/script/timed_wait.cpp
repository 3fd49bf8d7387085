// TimedWait and #D: the waits that a key or a mouse button cuts short.
#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/layout.h"

namespace tess {

void TimedWait(int32_t durationMs) {
  ResetMouse();
  int32_t n = durationMs / 100;
  for (int32_t count = 1; count < n;) {
    Pause(100);
    ++count;
    if (MousePresent() && ReadMouse().Button != 0) {
      count = n;
      ResetMouse();
    }
    if (KeyWaiting()) {
      count = n;
      GetKey();
    }
  }
}

// Seconds above 32 are outside the script format; they wait their full length
// rather than overflowing into no wait at all.
void PauseCommand() {
  int32_t seconds = TakeNumber();
  FlushKeyboard();
  TimedWait(seconds * 1000);
}

}  // namespace tess
