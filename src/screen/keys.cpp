// Key codes, the key wait with its mouse rules, and the keyboard and mouse
// polls. Every wait shows the screen first.
#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {
namespace {

using toolkit::State;

// Where GetKey puts the pointer, as a 0-based cell: column 40, row 13.
constexpr int kMouseHomeCol = 39;
constexpr int kMouseHomeRow = 12;
constexpr int kButtonSettleMs = 200;

bool ExtendedKeyKept(int scan) {
  return scan == 15 || (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
         (scan >= 44 && scan <= 50) || (scan >= 59 && scan <= 68) || (scan >= 71 && scan <= 73) ||
         scan == 75 || scan == 77 || (scan >= 79 && scan <= 127);
}

// A button press gives its code once: the presses the driver counted while
// the button was going down and up are used up here.
void SettleButton(int button) {
  Pause(kButtonSettleMs);
  while (Host().TakeButtonPresses(button) != 0) {
  }
}

// The code one poll of the mouse gives, 0 for none.
uint8_t MouseCode() {
  MouseReading m = ReadMouse();
  uint8_t code = 0;
  if (m.Button == 1) {
    code = Key::LeftButton;
    SettleButton(kMouseLeft);
  } else if (m.Button == 2) {
    code = Key::RightButton;
    SettleButton(kMouseRight);
  }
  int dy = m.Row - kMouseHomeRow;
  int dx = m.Col - kMouseHomeCol;
  if (dy > State.MouseVerticalStep) {
    code = Key::MouseDown;
  } else if (dy < -State.MouseVerticalStep) {
    code = Key::MouseUp;
  } else if (dx > State.MouseHorizontalStep) {
    code = Key::MouseRight;
  } else if (dx < -State.MouseHorizontalStep) {
    code = Key::MouseLeft;
  }
  return code;
}

// The moved highlight is shown at once, not only when the next input comes.
void HighlightTarget(int target) {
  if (!State.HighlightTarget) return;
  State.HighlightTarget(target);
  PresentScreen();
}

// A press the pointer queue reported is in the polled mouse too: it is used
// up there, so that no later poll reports it again.
void UsePolledPress(int button) {
  Host().ReadMouse();
  SettleButton(button);
}

// The code the real pointer's events give, 0 for none. Only the pointer's
// cell counts here: where it came from does not.
uint8_t PointerCode() {
  PointerEvent e;
  while (Host().ReadPointer(e)) {
    int target = PointTargetAt(e.Col + 1, e.Row + 1);
    if (e.What == PointerEvent::Kind::Move) {
      if (target != 0) HighlightTarget(target);
    } else if (e.What == PointerEvent::Kind::Press &&
               (e.Button == kMouseLeft || e.Button == kMouseRight)) {
      UsePolledPress(e.Button);
      if (e.Button == kMouseRight) return Key::RightButton;
      if (target == 0) return Key::LeftButton;
      HighlightTarget(target);
      return Key::Enter;
    }
  }
  return 0;
}

uint8_t MouseOrPointerCode() { return Host().PointerAbsolute() ? PointerCode() : MouseCode(); }

}  // namespace

uint8_t KeyCodeOf(KeyEvent key) {
  if (key.Char != 0) return key.Char;
  int scan = key.Scan;
  if (ExtendedKeyKept(scan)) return static_cast<uint8_t>(128 + scan);
  if (scan >= 128 && scan <= 140) return static_cast<uint8_t>(scan + 6);
  return 0;
}

uint8_t GetKey() {
  if (State.Mouse) Host().MoveMouse(kMouseHomeCol, kMouseHomeRow);
  for (;;) {
    PresentScreen();
    KeyEvent key;
    while (toolkit::ReadKeystroke(key)) {
      if (uint8_t code = KeyCodeOf(key)) return code;
    }
    if (State.Mouse) {
      if (uint8_t code = MouseOrPointerCode()) return code;
    }
    Host().WaitForInput(kNoDeadline);
  }
}

uint8_t GetChoiceKey() {
  for (;;) {
    uint8_t key = GetKey();
    bool besideTargets = key == Key::LeftButton && State.Mouse && Host().PointerAbsolute() &&
                         !State.Targets.empty();
    if (!besideTargets) return key;
  }
}

void FlushKeyboard() {
  State.PendingKey.reset();
  Host().FlushKeys();
}

// An extended key that GetKey would swallow is dropped here, so that a wait
// which reads the pending key with GetKey never blocks on it.
bool KeyWaiting() {
  PresentScreen();
  if (State.PendingKey) return true;
  KeyEvent key;
  while (Host().ReadKey(key)) {
    if (KeyCodeOf(key) != 0) {
      State.PendingKey = key;
      return true;
    }
  }
  return false;
}

namespace toolkit {

bool ReadKeystroke(KeyEvent& key) {
  if (State.PendingKey) {
    key = *State.PendingKey;
    State.PendingKey.reset();
    return true;
  }
  return Host().ReadKey(key);
}

}  // namespace toolkit

MouseReading ReadMouse() {
  PresentScreen();
  if (!State.Mouse) return MouseReading{};
  MouseState s = Host().ReadMouse();
  bool left = (s.Buttons & kMouseLeft) != 0;
  bool right = (s.Buttons & kMouseRight) != 0;
  return MouseReading{left && right ? 3 : left ? 1 : right ? 2 : 0, s.Col, s.Row};
}

void ResetMouse() { Host().ResetMouse(); }

int MouseVerticalStep() { return State.MouseVerticalStep; }
int MouseHorizontalStep() { return State.MouseHorizontalStep; }
void SetMouseVerticalStep(int rows) { State.MouseVerticalStep = rows; }
void SetMouseHorizontalStep(int columns) { State.MouseHorizontalStep = columns; }

}  // namespace tess
