// The host under the screen toolkit: cells out; keys and mouse in; speaker; clock;
// running another program. Nothing here knows what the program does with them.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tess {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// One text-mode cell: a code-page-437 character and an attribute byte
// (foreground in bits 0-3, background in bits 4-6, blink in bit 7).
struct Cell {
  uint8_t Ch = ' ';
  uint8_t Attr = 0x07;
  bool operator==(const Cell&) const = default;
};

using ScreenCells = std::array<Cell, kScreenCols * kScreenRows>;

// Columns and rows count from 1, as everywhere above the platform.
constexpr int CellIndex(int col, int row) { return (row - 1) * kScreenCols + (col - 1); }

// The cursor's shape as the scan lines of a character cell it covers.
struct CursorShape {
  uint8_t StartLine = 6;
  uint8_t EndLine = 7;
  bool Visible = true;
  bool operator==(const CursorShape&) const = default;
};

// Where the cursor is on the screen (absolute, 1-based) and how it looks.
struct CursorState {
  int Col = 1;
  int Row = 1;
  CursorShape Shape;
  bool operator==(const CursorState&) const = default;
};

// A keystroke as the keyboard reports it: an ordinary key carries its
// character (Char != 0); an extended key carries Char 0 and its scan code.
struct KeyEvent {
  uint8_t Char = 0;
  uint8_t Scan = 0;
  bool operator==(const KeyEvent&) const = default;
};

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;

// One poll of the mouse: buttons down (kMouseLeft | kMouseRight) and the
// pointer's cell, counted from 0.
struct MouseState {
  int Buttons = 0;
  int Col = 0;
  int Row = 0;
};

// Absolute pointing, from a host that knows where the real pointer is (a
// terminal's SGR mouse reports, a browser, the headless runner's `mouse at`
// and `click`). Each event carries the pointer's cell, counted from 0.
struct PointerEvent {
  enum class Kind : uint8_t { Move, Press, Release };
  Kind What = Kind::Move;
  int Button = 0;  // kMouseLeft or kMouseRight for Press and Release
  int Col = 0;
  int Row = 0;
  bool operator==(const PointerEvent&) const = default;
};

constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();

class Platform {
 public:
  virtual ~Platform() = default;

  // Screen. Present is called whenever the program is about to wait; the
  // host shows the cells and the cursor (sending only what changed).
  virtual void Present(const ScreenCells& cells, const CursorState& cursor) = 0;
  virtual bool Monochrome() const = 0;

  // Keyboard. Never blocks.
  virtual bool KeyAvailable() = 0;
  virtual bool ReadKey(KeyEvent& key) = 0;  // false when no key is pending
  virtual void FlushKeys() = 0;

  // Mouse, like a polled mouse driver. A press that was released before the
  // next poll is still reported once by that poll.
  virtual bool MousePresent() const = 0;
  virtual MouseState ReadMouse() = 0;
  virtual void MoveMouse(int col, int row) = 0;       // 0-based cell
  virtual int TakeButtonPresses(int button) = 0;      // presses since the last call
  virtual void ResetMouse() = 0;                      // forgets pending presses

  // Absolute pointing. A host that reports the real pointer's cell answers
  // true and queues its moves, presses and releases in order, next to the
  // polled mouse above (which keeps working for the relative rules). A host
  // that reports only motion keeps the defaults.
  virtual bool PointerAbsolute() const { return false; }
  virtual bool ReadPointer(PointerEvent& /*event*/) { return false; }  // false: none pending

  // Time in milliseconds on a monotonic clock (virtual when headless).
  virtual int64_t NowMs() = 0;
  virtual void SleepUntil(int64_t deadlineMs) = 0;
  // Blocks until new input arrives or the deadline passes.
  virtual void WaitForInput(int64_t deadlineMs) = 0;
  // A host with a virtual clock keeps the program's timed waits on their
  // 100 ms steps, so that a scripted run sees the times a polling program
  // would; a real host sleeps through them and wakes at input.
  virtual bool TimedWaitsInSteps() const { return false; }

  // Speaker: a square wave of hz from logical time atMs on; hz 0 is silence.
  virtual void Tone(int hz, int64_t atMs) = 0;

  // Runs the program at path with args, handing it the terminal; returns
  // when it ends. A program that cannot be started changes nothing.
  virtual void RunProgram(const std::string& path, const std::vector<std::string>& args) = 0;
};

}  // namespace tess
