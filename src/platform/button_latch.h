// The mouse buttons as a polled mouse driver reports them: a button counts
// as down at a poll when it is down then or was pressed since the previous
// poll (so a click between two polls still shows once), and each button's
// presses are counted until taken. Shared by the hosts.
#pragma once

#include "platform/platform.h"

namespace tess {

class ButtonLatch {
 public:
  // button: kMouseLeft or kMouseRight; anything else is ignored.
  void Press(int button) {
    if (!Known(button)) return;
    down_ |= button;
    latched_ |= button;
    ++presses_[button];
  }
  void Release(int buttons) { down_ &= ~buttons; }
  int Down() const { return down_; }
  // The buttons this poll reports; the latch is emptied.
  int Poll() {
    int buttons = down_ | latched_;
    latched_ = 0;
    return buttons;
  }
  // The presses of button since it was last taken.
  int Take(int button) {
    if (!Known(button)) return 0;
    int n = presses_[button];
    presses_[button] = 0;
    return n;
  }
  // Forgets the presses and the latch; a button held down stays down.
  void Reset() {
    latched_ = 0;
    presses_[kMouseLeft] = presses_[kMouseRight] = 0;
  }

 private:
  static bool Known(int button) { return button == kMouseLeft || button == kMouseRight; }
  int down_ = 0;
  int latched_ = 0;
  int presses_[3] = {0, 0, 0};
};

}  // namespace tess
