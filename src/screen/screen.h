// The screen toolkit: every screen of the program draws through it, and every
// wait, key and mouse read goes through it. Coordinates are absolute cells,
// columns 1-80 and rows 1-25 (the console's cursor operations excepted);
// foregrounds 0-15 (16 or more, or bit 7, blinks), backgrounds 0-7.
//
// Drawing only changes the cell buffer; the platform is given the buffer each
// time the program is about to wait. Nothing here reads or writes outside the
// buffer, whatever the arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace tess {

// --- Host and start-up -----------------------------------------------------

// Binds the toolkit to its host and sets the start-up state: display type,
// mouse present or not (both mouse steps 1), window stack empty, all slots
// free, whole-screen viewport, light grey on black, cursor at 1, 1.
void InitToolkit(Platform& host);
Platform& Host();

bool Monochrome();     // the display type
bool MousePresent();   // a mouse driver is present

// The attribute byte of a colour pair: foreground bits 0-3, background bits
// 4-6, blink bit 7 when fg is 16 or more (any of bits 4-7 set).
uint8_t MakeAttr(int fg, int bg);

// The visible screen (not the selected slot) and its cursor, for tests and
// the headless runner.
const ScreenCells& VisibleCells();
Cell CellAt(int col, int row);
CursorState VisibleCursor();

// Shows the visible screen now; the waits below do it by themselves.
void PresentScreen();

// --- Windows and saved screens ----------------------------------------------

constexpr int kMaxWindows = 10;
constexpr int kScreenSlots = 12;

// A window saves exactly the cells it covers (its shadow included) and the
// cursor's position and shape, then draws a filled frame. Styles 5 to 9 are
// the frames 0 to 4 with a shadow of character 219, dark grey on black, down
// column x1 - 1 and along row y2 + 1; against the left edge (x1 = 1) there is
// no room for it and the frame stands alone. An eleventh window opens nothing;
// CloseWindow with none open does nothing.
void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void OpenGrowingWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void CloseWindow();
int OpenWindowCount();

void SaveScreen(int slot);
void RestoreScreen(int slot);
void DisposeScreen(int slot);
// Every slot holds a whole 80 x 25 screen; rows does not change that.
void CreateScreen(int slot, int rows);
// Direct writes, windows, block operations and console output go to the
// selected screen; saving copies the visible screen, and restoring, showing a
// part and sliding in always go to the visible screen. Freeing the selected
// slot selects the visible screen again.
void SelectScreen(int slot);   // 0 = the visible screen
bool SlotInUse(int slot);
void RestoreScreenPart(int slot, int x1, int y1, int x2, int y2, int x, int y);
void SlideInScreen(int slot, int effect);
void SlideInScreenPart(int slot, int effect, int x1, int y1, int x2, int y2);

void CopyArea(int x1, int y1, int x2, int y2, int x, int y);
void MoveArea(int x1, int y1, int x2, int y2, int x, int y);
void ScrollArea(int direction, int x1, int y1, int x2, int y2);

// --- Writing and drawing (into the selected screen) ---------------------------

// Texts are code-page-437 bytes; writes stop at column 80.
void PutText(int x, int y, int fg, int bg, std::string_view text);
void WritePlain(int x, int y, std::string_view text);
void WriteCentered(int x1, int x2, int y, int fg, int bg, std::string_view text);
void WriteDown(int x, int y, int fg, int bg, std::string_view text);
void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch);
void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg);
void ClearRow(int y, int fg, int bg);
void ColorArea(int x1, int y1, int x2, int y2, int fg, int bg);
void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void DrawFilledFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void GrowFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void DrawHLine(int x1, int x2, int y, int fg, int bg, int style);
void DrawVLine(int x, int y1, int y2, int fg, int bg, int style);

// The short pause after each step of GrowFrame.
constexpr int kGrowFrameStepMs = 10;

// --- Cursor -------------------------------------------------------------------

// Relative to the current viewport's top-left (1, 1); a place outside the
// viewport leaves the cursor where it is.
void MoveCursor(int x, int y);
int CursorColumn();
int CursorRow();
void CursorOn();
void CursorOff();
CursorShape GetCursorShape();
void SetCursorShape(CursorShape shape);

// --- Keys and mouse -------------------------------------------------------------

// Key codes of GetKey.
namespace Key {
constexpr uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
constexpr uint8_t MouseUp = 128, MouseDown = 129, MouseLeft = 130, MouseRight = 131;
constexpr uint8_t RightButton = 132, LeftButton = 133;
// An extended key's code is 128 + its scan code.
constexpr uint8_t Extended(uint8_t scan) { return static_cast<uint8_t>(128 + scan); }
constexpr uint8_t ShiftTab = Extended(scan::ShiftTab), F1 = Extended(scan::F1);
constexpr uint8_t F10 = Extended(scan::F1 + 9);
constexpr uint8_t Home = Extended(scan::Home), Up = Extended(scan::Up);
constexpr uint8_t PgUp = Extended(scan::PgUp), Left = Extended(scan::Left);
constexpr uint8_t Right = Extended(scan::Right), End = Extended(scan::End);
constexpr uint8_t Down = Extended(scan::Down), PgDn = Extended(scan::PgDn);
constexpr uint8_t Ins = Extended(scan::Ins), Del = Extended(scan::Del);
constexpr uint8_t ShiftF1 = Extended(scan::ShiftF1), CtrlF1 = Extended(scan::CtrlF1);
constexpr uint8_t AltF1 = Extended(scan::AltF1);
}  // namespace Key

// The key code of a keystroke, or 0 for an extended key the program ignores.
uint8_t KeyCodeOf(KeyEvent key);

uint8_t GetKey();
// GetKey for a selector that has declared its targets: on a host that knows
// the pointer's cell, a left click beside every target is no key at all (it
// must not choose the highlighted item, which the pupil did not click).
uint8_t GetChoiceKey();
void FlushKeyboard();
bool KeyWaiting();

struct MouseReading {
  int Button = 0;  // 0 none, 1 left, 2 right, 3 both
  int Col = 0;     // pointer cell, from 0
  int Row = 0;
};
MouseReading ReadMouse();
void ResetMouse();

// How far the pointer must move from its home cell before GetKey reports the
// move (rows, columns); both start at 1.
int MouseVerticalStep();
int MouseHorizontalStep();
void SetMouseVerticalStep(int rows);
void SetMouseHorizontalStep(int columns);

// --- Pointing targets -------------------------------------------------------------

// Cells Col1 to Col2 of Row: the whole text one item's highlight covers.
struct PointTarget {
  int Col1 = 0;
  int Col2 = 0;
  int Row = 0;
  bool operator==(const PointTarget&) const = default;
};

// The items a selector shows, declared for as long as it waits. On a host that
// knows where the pointer is, GetKey consults them: the pointer coming over
// target i calls highlight(i) (1-based) and GetKey goes on waiting; a left
// click on target i calls highlight(i) and GetKey returns Enter, as if the
// student had moved there and pressed it. A left click elsewhere is the left
// button, a right click the right button, and motion elsewhere does nothing.
// Hosts that report only motion keep the relative rules and ignore targets.
// A declaration hides the one before it until it ends.
class PointTargets {
 public:
  using Highlight = std::function<void(int target)>;
  PointTargets(std::vector<PointTarget> targets, Highlight highlight);
  ~PointTargets();
  PointTargets(const PointTargets&) = delete;
  PointTargets& operator=(const PointTargets&) = delete;

 private:
  std::vector<PointTarget> outerTargets_;
  Highlight outerHighlight_;
};

// The target under a 1-based cell, 0 for none; the declared targets.
int PointTargetAt(int col, int row);
const std::vector<PointTarget>& DeclaredPointTargets();

// --- Sound and time ---------------------------------------------------------------

void Beep();
// Pauses sleep to an absolute deadline, so a run of them lasts their sum; a
// deadline left far behind (by a key wait) starts again from now. Tones start
// and stop at that logical time.
void Pause(int ms);
// A pause that input cuts short: the host sleeps until input arrives or ms
// have passed on the pause clock, and stop() is asked at the start and after
// each arrival; true when it held. The pause clock then stands where the wait
// ended, so the pauses after it keep their rhythm either way.
bool PauseUnless(int ms, const std::function<bool()>& stop);
void StartTone(int hz);
void StopTone();
int64_t NowMs();

// --- Console ------------------------------------------------------------------------

void ClearScreen();
void SetTextColor(int colour);
void SetBackground(int colour);
// A rectangle that is not on the screen, or inside out, is ignored. The
// cursor stays where it is when it lies inside the new viewport (so a cursor
// given back by CloseWindow survives the return to the whole screen), else it
// goes to the viewport's top-left.
void SetViewport(int x1, int y1, int x2, int y2);
uint8_t ConsoleAttr();

// Text output at the cursor: wraps at the viewport's right edge, scrolls the
// viewport when a line end (or a wrap) passes its bottom; 7 rings (800 Hz for 100 ms), 8
// moves left (not past the edge, erasing nothing), 10 goes down a row, 13 to
// the left edge.
void ConsoleWrite(std::string_view text);
void ConsoleWriteChar(uint8_t ch);
void ConsoleLineEnd();   // carriage return and line feed

// Line input with echo: Backspace (or 127) removes the last character and its
// echo, Enter ends and moves to the start of the next line. Only characters
// 32-255 are taken; at most maxLength are kept, and typing beyond that is
// neither stored nor echoed, so the screen shows what the line holds.
std::string ConsoleReadLine(size_t maxLength);

// --- String helpers -----------------------------------------------------------------

std::string LowerCase(std::string_view s);
int FirstCapital(std::string_view s);   // 1-based position, 0 if none
uint8_t HotLetter(std::string_view s);  // that letter, or 0

}  // namespace tess
