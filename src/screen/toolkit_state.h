// The toolkit's own state and the cell helpers its parts share. Private to
// src/screen/: nothing outside the toolkit includes this.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "screen/screen.h"

namespace tess::toolkit {

// A rectangle of cells, corners included. Coordinates are 64-bit so that no
// argument, however far off the screen, can overflow the arithmetic on it.
struct Rect {
  int64_t X1 = 1, Y1 = 1, X2 = kScreenCols, Y2 = kScreenRows;
};

struct StoredScreen {
  ScreenCells Cells;
  CursorState Cursor;
};

struct SavedWindow {
  int Screen = 0;                           // 0 visible, else the slot it was drawn on
  std::vector<std::pair<int, Cell>> Cells;  // cell index and its content before the window
  CursorState Cursor;
};

struct ToolkitState {
  Platform* HostPtr = nullptr;
  bool Mono = false;
  bool Mouse = false;
  ScreenCells Visible{};
  std::array<std::optional<StoredScreen>, kScreenSlots> Slots;  // slot n at index n - 1
  int Selected = 0;
  std::vector<SavedWindow> Windows;
  Rect Viewport;
  int CursorCol = 1;  // absolute
  int CursorRow = 1;
  CursorShape Shape;
  uint8_t TextAttr = 0x07;
  int64_t PauseDeadline = 0;
  uint64_t ConsoleScrolls = 0;  // how often the console scrolled, for line-input erasing
  int MouseVerticalStep = 1;
  int MouseHorizontalStep = 1;
  // The waiting selector's items, where the pointer can reach them.
  std::vector<PointTarget> Targets;
  PointTargets::Highlight HighlightTarget;
  // A keystroke KeyWaiting has taken from the host to look at: the next key
  // read gets it. Keys the program ignores never wait here.
  std::optional<KeyEvent> PendingKey;
};

// The next keystroke from the host, the looked-at one first; false for none.
bool ReadKeystroke(KeyEvent& key);

extern ToolkitState State;

constexpr Cell kBlank{' ', 0x07};

// The screen direct writes and console output go to.
ScreenCells& Target();
// A slot's stored screen; nullptr for a bad slot number or a free slot.
StoredScreen* SlotScreen(int slot);

bool OnScreen(int64_t col, int64_t row);
// The part of r on the screen; nullopt when none is.
std::optional<Rect> Clip(const Rect& r);

// Writes clipped to the screen.
void SetCell(ScreenCells& cells, int64_t col, int64_t row, Cell cell);
void SetChar(ScreenCells& cells, int64_t col, int64_t row, uint8_t ch);
void FillRect(ScreenCells& cells, const Rect& r, Cell cell);

// The cursor shape CursorOn gives on this display.
CursorShape NormalCursorShape();
CursorState CurrentCursor();
void SetCurrentCursor(const CursorState& cursor);

}  // namespace tess::toolkit
