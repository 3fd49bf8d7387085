// The browser: the page draws the cells on a canvas and queues the keys and
// the pointer; waits give the browser's event loop back (Asyncify) until
// input arrives or the deadline passes; tones go to Web Audio. The page's
// part lives in web_page.js, which this host calls through small imports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tess {

class WebPlatform : public Platform {
 public:
  WebPlatform();

  void Present(const ScreenCells& cells, const CursorState& cursor) override;
  bool Monochrome() const override { return false; }

  bool KeyAvailable() override;
  bool ReadKey(KeyEvent& key) override;
  void FlushKeys() override;

  bool MousePresent() const override { return true; }
  MouseState ReadMouse() override;
  void MoveMouse(int col, int row) override;
  int TakeButtonPresses(int button) override;
  void ResetMouse() override;
  bool PointerAbsolute() const override { return true; }
  bool ReadPointer(PointerEvent& event) override;

  int64_t NowMs() override;
  void SleepUntil(int64_t deadlineMs) override;
  void WaitForInput(int64_t deadlineMs) override;

  void Tone(int hz, int64_t atMs) override;
  void RunProgram(const std::string& path, const std::vector<std::string>& args) override;

 private:
  void Wait(int64_t deadlineMs, bool untilInput);
  void YieldWhenBusy();

  int64_t lastYieldMs_ = 0;
  // The program's pointer is the real one moved by an offset, since a page
  // cannot move the real pointer (MoveMouse) any more than a terminal can.
  int pointerCol_ = 40, pointerRow_ = 12;
  int offsetCol_ = 0, offsetRow_ = 0;
  bool pointerKnown_ = false;
};

// Where the page keeps the student's progress file between visits, and the
// folder the program runs in (the lessons and its working copy).
constexpr const char* kWebStoreDir = "/store";
constexpr const char* kWebLessonsDir = "/lessons";

// Mounts the browser's storage, and brings a kept progress file into the
// lessons folder. Returns once the storage has been read.
void OpenWebStore();

// Copies the lessons folder's progress file into the storage and waits until
// the browser has written it. False when the browser refused.
bool KeepProgressInWebStore(const std::string& name);

// Tells the page how the program ended: 0 after Quit, else the run-time error.
void ReportProgramEnd(int status);

}  // namespace tess
