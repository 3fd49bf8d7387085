// The real terminal: the 80 x 25 screen at the terminal's top-left through
// ncursesw, keys and the mouse (SGR reports with any-motion tracking), the
// monotonic clock, and the speaker through ALSA.
//
// The terminal is given back as it was found (main screen, cursor shown,
// mouse and key modes off, cooked mode; a terminal without an alternate
// screen cleared) when the host is destroyed, by RestoreTerminal, and on
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, after which the program exits with
// 128 + the signal. SIGTSTP gives it back until SIGCONT.
//
// Its files: terminal.cpp taking and giving back the terminal, the clock,
// the speaker and other programs; terminal_screen.cpp the screen;
// terminal_input.cpp keys, mouse and the input wait; signals.cpp the signal
// handlers; display.cpp the bytes for the cells; key_decoder.cpp the keys.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/button_latch.h"
#include "platform/platform.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/display.h"
#include "platform/terminal/key_decoder.h"
#include "platform/tone/tone_sink.h"

namespace tess {

class TerminalPlatform : public Platform {
 public:
  struct Options {
    std::string AudioDevice = "default";  // empty: no sound
    bool Mouse = true;   // false: no mouse driver, whatever the terminal offers
    bool Mono = false;   // true: a monochrome display, whatever the terminal offers
  };

  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void Present(const ScreenCells& cells, const CursorState& cursor) override;
  bool Monochrome() const override { return palette_.Depth == ColourDepth::Mono; }

  bool KeyAvailable() override;
  bool ReadKey(KeyEvent& key) override;
  void FlushKeys() override;

  bool MousePresent() const override { return mouse_; }
  MouseState ReadMouse() override;
  void MoveMouse(int col, int row) override;
  int TakeButtonPresses(int button) override;
  void ResetMouse() override;

  bool PointerAbsolute() const override { return mouse_; }
  bool ReadPointer(PointerEvent& event) override;

  int64_t NowMs() override;
  void SleepUntil(int64_t deadlineMs) override;
  void WaitForInput(int64_t deadlineMs) override;

  void Tone(int hz, int64_t atMs) override;
  void RunProgram(const std::string& path, const std::vector<std::string>& args) override;

  const Palette& ColourPalette() const { return palette_; }

 private:
  friend std::unique_ptr<TerminalPlatform> OpenTerminal(std::string& error, Options options);
  friend void RestoreTerminal();
  TerminalPlatform() = default;

  bool Start(std::string& error, const Options& options);
  void SetUpInput();
  void SetUpScreen(bool mono);
  void OpenSpeaker(const Options& options);
  bool Held() const;
  void HandleSignals();
  void Suspend();
  void GiveBack();
  void Retake();
  void AskForFullSize();
  void Resize();
  bool LargeEnough() const;
  void WaitUntilLargeEnough();
  void ShowTooSmall();
  void Draw();
  std::array<std::string, 256> GlyphBytes() const;
  void RepaintAll();
  // Reads what the terminal library holds and the terminal has sent; true
  // when anything came.
  bool Drain();
  void Apply(const InputEvent& event);
  void ApplyMouse(const MouseReport& report);
  void QueuePointer(PointerEvent event);
  void WriteModes(bool on);

  Palette palette_;
  bool utf8_ = true;
  DisplayEncoder display_;
  bool mouse_ = false;
  KeyDecoder decoder_;
  int64_t partialSince_ = -1;  // when the decoder began to hold a fragment
  int lastDrainUnits_ = 0;

  ScreenCells wanted_{};  // what the program last presented
  CursorState wantedCursor_;
  bool presented_ = false;
  ScreenCells shown_{};  // what the terminal library holds for the screen
  CursorState shownCursor_;
  bool shownValid_ = false;
  int cursorVisibility_ = -1;  // as last given to the terminal
  int cursorStyle_ = -1;
  bool tooSmallShown_ = false;
  bool askedFullSize_ = false;  // the terminal was asked once to be 80 x 25

  std::deque<KeyEvent> keys_;  // oldest first

  // The real pointer, and the offset that makes it the program's pointer.
  bool pointerKnown_ = false;
  int realCol_ = 0, realRow_ = 0;
  int pointerCol_ = 40, pointerRow_ = 12;
  int offsetCol_ = 0, offsetRow_ = 0;
  ButtonLatch buttons_;
  std::deque<PointerEvent> pointerEvents_;  // oldest first

  std::unique_ptr<ToneSink> speaker_;
  int toneHz_ = 0;
};

// Takes the terminal on standard input and output. Returns null, with the
// reason in error, when they are not a terminal or the terminal cannot be used.
std::unique_ptr<TerminalPlatform> OpenTerminal(std::string& error,
                                               TerminalPlatform::Options options);
std::unique_ptr<TerminalPlatform> OpenTerminal(std::string& error);

// Gives the terminal back now (main's error path may call it before it prints);
// nothing happens when it is not held. Destroying the host does the same.
void RestoreTerminal();

}  // namespace tess
