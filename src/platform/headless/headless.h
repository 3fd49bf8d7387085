// The headless host: a virtual clock, scripted input, recorded tones and
// screen snapshots. Tests and tessarin-headless run the real program on it.
//
// Input script, one event a line ('#' starts a comment):
//   key NAME        a character (a, Y, 1) or a name (Enter Esc Space Tab Backspace Up
//                   Down Left Right Home End PgUp PgDn Ins Del F1..F10 Shift-F1..
//                   Ctrl-F1.. Alt-F1.. Shift-Tab)
//   text WORDS      each character of the rest of the line as a key, in turn
//   mouse left | mouse right | mouse move DX DY
//   mouse at COL ROW  the pointer is now over that cell (columns and rows from 1)
//   click COL ROW   the pointer over that cell, then a left press and release
// A script with "mouse at" or "click" makes the host one that knows where the
// pointer is (absolute pointing, as a terminal reports it); moves and presses
// are then queued as pointer events as well as polled.
//   wait MS         the next event is held back MS ms after the previous was taken
//   at MS EVENT     the event is pending from virtual time MS on (FlushKeyboard
//                   discards it like a key typed ahead)
//   snap            print the screen when this line is reached
// An event without "at" is offered when the program asks for input after the
// previous event has been taken, so a script never types ahead by accident.
#pragma once

#include <cerrno>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/button_latch.h"
#include "platform/platform.h"

namespace tess {

// A key wait found no input left: the run ends.
class InputExhausted : public std::exception {
 public:
  const char* what() const noexcept override { return "input exhausted"; }
};

// A line of an input script that cannot be read.
class ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line) {}
  int Line;
};

struct ScriptedEvent {
  enum class Kind { Key, MouseLeft, MouseRight, MouseMove, MouseAt, Click, Snap };
  Kind Type = Kind::Key;
  KeyEvent Key;
  int Dx = 0, Dy = 0;
  int Col = 0, Row = 0;               // MouseAt and Click, counted from 0
  int64_t WaitMs = 0;                 // hold back after the previous event was taken
  std::optional<int64_t> AtMs;        // pending from this virtual time on
};

struct ToneRecord {
  int64_t StartMs = 0;
  int Hz = 0;
  int64_t LengthMs = 0;
  bool operator==(const ToneRecord&) const = default;
};

struct ProgramRun {
  std::string Path;
  std::vector<std::string> Args;
};

// The keystroke a key name of the script stands for; nullopt for an unknown name.
std::optional<KeyEvent> KeyEventForName(std::string_view name);

// Parses an input script; throws ScriptSyntaxError.
std::vector<ScriptedEvent> ParseInputScript(std::string_view text);

// The screen in the runner's format: a header line with the time and the
// cursor, 25 lines of UTF-8, "=== attributes ===" and 25 lines of hex.
std::string FormatScreen(const ScreenCells& cells, const CursorState& cursor, int64_t timeMs);

class HeadlessPlatform : public Platform {
 public:
  struct Options {
    bool Mouse = true;
    bool Mono = false;
    bool RunPrograms = true;    // #U really runs the program (stdio to /dev/null)
    std::ostream* Out = nullptr;   // where snap and tone lines go
    bool PrintTones = false;
    // How a printed screen looks (snap, and Screen()); FormatScreen's
    // text and attribute blocks when empty.
    using ScreenPrinter =
        std::function<std::string(const ScreenCells&, const CursorState&, int64_t timeMs)>;
    ScreenPrinter Printer = nullptr;
  };

  HeadlessPlatform();
  explicit HeadlessPlatform(Options options);

  void AddEvents(const std::vector<ScriptedEvent>& events);
  void AddScript(std::string_view text) { AddEvents(ParseInputScript(text)); }
  bool InputLeft() const;

  // What the program last showed.
  const ScreenCells& Cells() const { return cells_; }
  const CursorState& Cursor() const { return cursor_; }
  std::string Screen() const {
    return options_.Printer ? options_.Printer(cells_, cursor_, now_)
                            : FormatScreen(cells_, cursor_, now_);
  }
  // One row of the last shown screen as UTF-8, and the characters alone.
  std::string RowText(int row) const;

  const std::vector<ToneRecord>& Tones() const { return tones_; }
  const std::vector<ProgramRun>& ProgramsRun() const { return programs_; }
  void ClearTones() { tones_.clear(); }

  // Platform
  void Present(const ScreenCells& cells, const CursorState& cursor) override;
  bool Monochrome() const override { return options_.Mono; }
  bool KeyAvailable() override;
  bool ReadKey(KeyEvent& key) override;
  void FlushKeys() override;
  bool MousePresent() const override { return options_.Mouse; }
  MouseState ReadMouse() override;
  void MoveMouse(int col, int row) override;
  int TakeButtonPresses(int button) override;
  void ResetMouse() override;
  bool PointerAbsolute() const override { return options_.Mouse && absolute_; }
  bool ReadPointer(PointerEvent& event) override;
  int64_t NowMs() override { return now_; }
  void SleepUntil(int64_t deadlineMs) override;
  void WaitForInput(int64_t deadlineMs) override;
  bool TimedWaitsInSteps() const override { return true; }
  void Tone(int hz, int64_t atMs) override;
  void RunProgram(const std::string& path, const std::vector<std::string>& args) override;

 private:
  struct PendingKey {
    KeyEvent Key;
    bool TypedAhead = false;   // came from "at": FlushKeyboard discards it
    bool Scripted = false;     // came in order: taking it lets the next event come
  };

  void Offer();              // makes due events pending (keys) or applies them (mouse)
  void OfferTimed();         // the same for due "at" events only
  void ApplyMouse(const ScriptedEvent& e);
  void PointTo(int col, int row);
  void Press(int button);
  void Taken();
  void PrintSnap();

  Options options_;
  int64_t now_ = 0;
  std::deque<ScriptedEvent> script_;     // events without "at", in order
  std::vector<ScriptedEvent> timed_;     // "at" events not yet due
  int64_t lastTakenMs_ = 0;
  bool awaitingTake_ = false;            // an offered event has not been taken yet
  std::deque<PendingKey> keys_;
  bool mouseUntaken_ = false;            // a mouse event was applied and not yet polled
  int unpolledMouseWaits_ = 0;
  MouseState mouse_;
  ButtonLatch buttons_;
  bool absolute_ = false;                // the script points at cells
  int pointerCol_ = 40, pointerRow_ = 12;  // the real pointer, which MoveMouse cannot move
  std::deque<PointerEvent> pointerEvents_;
  ScreenCells cells_{};
  CursorState cursor_;
  int toneHz_ = 0;
  int64_t toneStart_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<ProgramRun> programs_;
};

}  // namespace tess
