// #S: shifting a rectangle, stored screens and block copies.
#include <string_view>

#include "screen/screen.h"
#include "script/commands.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess {
namespace {

// Runs #S by taking letters and numbers from the script line one after another: the first letter
// picks shifting, stored screens or block copies, and the handler takes the rest. The order of the
// Take calls is therefore the command's syntax. Unknown letters and bad slot numbers do nothing.
constexpr int kColumnStepMs = 5;
constexpr int kRowPassMs = 500;

// The toolkit's effect number of a direction letter, or -1.
int EffectOf(uint8_t dir) {
  switch (dir) {
    case 'U':
      return 0;
    case 'D':
      return 1;
    case 'L':
      return 2;
    case 'R':
      return 3;
    default:
      return -1;
  }
}

bool ValidSlot(int slot) { return slot >= 1 && slot <= kScreenSlots; }

// Moves the area through overlapping strips two cells wide, for 'L' from x1 = 10 columns 10-11,
// then 11-12. The walk starts at the side the content moves towards; from the other side, each
// strip would pick up the cells just moved and carry them along.
void ShiftPass(uint8_t dir, const ArgRect& area) {
  const int x1 = area.X1, y1 = area.Y1, x2 = area.X2, y2 = area.Y2;
  switch (dir) {
    case 'L':
      for (int col = x1; col <= x2; ++col) {
        ScrollArea(2, col, y1, col + 1, y2);
        // Pause also presents the screen, so the shift shows column by column; the row directions
        // pause once, after the whole pass.
        Pause(kColumnStepMs);
      }
      break;
    case 'R':
      for (int col = x2 - 2; col >= x1; --col) {
        ScrollArea(3, col, y1, col + 1, y2);
        Pause(kColumnStepMs);
      }
      break;
    case 'U':
      for (int r = y1; r <= y2; ++r) ScrollArea(0, x1, r, x2, r + 1);
      Pause(kRowPassMs);
      break;
    case 'D':
      for (int r = y2 - 2; r >= y1; --r) ScrollArea(1, x1, r, x2, r + 1);
      Pause(kRowPassMs);
      break;
    default:
      break;
  }
}

void Shift() {
  uint8_t dir = TakeLetterField();
  ArgRect r = TakeRect();
  int times = TakeNumber();
  if (EffectOf(dir) < 0) return;
  for (int i = 0; i < times; ++i) ShiftPass(dir, r);
}

void ShowStored() {
  uint8_t dir = TakeLetterField();
  int slot = TakeNumber();
  if (!ValidSlot(slot)) return;
  // 'N' has to be tested by itself, since EffectOf gives -1 for it as for an unknown letter.
  if (dir == 'N') {
    RestoreScreen(slot);
  } else if (int effect = EffectOf(dir); effect >= 0) {
    SlideInScreen(slot, effect);
  }
}

void ShowStoredPart() {
  uint8_t dir = TakeLetterField();
  int slot = TakeNumber();
  ArgRect r = TakeRect();
  if (dir == 'N') {
    // Only the 'N' form carries a target position; a sliding part has no such pair to take.
    auto [x, y] = TakePair();
    if (ValidSlot(slot)) RestoreScreenPart(slot, r.X1, r.Y1, r.X2, r.Y2, x, y);
  } else if (int effect = EffectOf(dir); effect >= 0 && ValidSlot(slot)) {
    SlideInScreenPart(slot, effect, r.X1, r.Y1, r.X2, r.Y2);
  }
}

void StoredScreens() {
  switch (TakeLetterField()) {
    case 'S':
      if (int slot = TakeNumber(); ValidSlot(slot)) SaveScreen(slot);
      break;
    case 'D':
      if (int slot = TakeNumber(); ValidSlot(slot)) DisposeScreen(slot);
      break;
    case 'R':
      ShowStored();
      break;
    case 'P':
      ShowStoredPart();
      break;
    default:
      break;
  }
}

void Blocks() {
  uint8_t sub = TakeLetterField();
  ArgRect r = TakeRect();
  auto [x, y] = TakePair();
  if (sub == 'C') CopyArea(r.X1, r.Y1, r.X2, r.Y2, x, y);
  if (sub == 'D') MoveArea(r.X1, r.Y1, r.X2, r.Y2, x, y);
}

}  // namespace

void EffectCommand() {
  switch (TakeLetterField()) {
    case 'S':
      Shift();
      break;
    case 'K':
      StoredScreens();
      break;
    case 'M':
      Blocks();
      break;
    default:
      break;
  }
  // Handlers may return with fields still unread; clearing here keeps them from whatever reads
  // ScriptLine next.
  ScriptLine.clear();
}

}  // namespace tess
