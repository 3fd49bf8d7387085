// The terminal build of a small program that draws through the toolkit, for
// the real-terminal tests and the benchmarks. It appends what it does to a
// report file, one line each:
//
//   terminal_probe MODE REPORT
//     screen  draws the test screen, reports "ready mono=M mouse=P", then
//             reports "key N" for every key code GetKey returns. q quits,
//             e ends with run-time error 2, c recolours the label ("changed"),
//             f and t draw the text page and the test screen ("drawn"), h hides
//             the cursor ("hidden"), r runs
//             a shell that writes its `stty -g` to REPORT.stty and R a program
//             that does not exist ("ran").
//     pause   after a key, 70 times a few ms of drawing and Pause(100);
//             reports "elapsed MS".
//     pointer reports "ready absolute=A", then for each pointer event the
//             host queues "move C R", "press B C R" or "release B C R"
//             (cells from 0, B 1 left, 2 right); m reports the polled mouse
//             as "mouse buttons=B presses=L,R", r resets the mouse ("reset")
//             before the pointer events of the same burst are read, q quits.
//     timedwait  reports "ready", then four times TimedWait(20000), each
//             reported as "waited MS" when it ends; then quits.
//     slow, click
//             after a key, 70 characters with slow typing or key click;
//             reports "elapsed MS".
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/runtime_error.h"
#include "platform/terminal/terminal.h"
#include "probe_screens.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"

namespace {

std::string reportPath;

void Report(const std::string& line) {
  int fd = open(reportPath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return;
  std::string text = line + "\n";
  [[maybe_unused]] ssize_t n = write(fd, text.data(), text.size());
  close(fd);
}

// A few milliseconds of work between pauses, as a lesson page does.
void DrawBusily(int step) {
  int64_t until = tess::NowMs() + 3;
  int n = 0;
  while (tess::NowMs() < until) {
    tess::PutText(1 + (n % 70), 1 + (step % 25), 1 + (n % 15), 0, "0123456789");
    ++n;
  }
}

int RunScreen() {
  tess::probe::DrawTestScreen();
  tess::PresentScreen();
  Report(std::string("ready mono=") + (tess::Monochrome() ? "1" : "0") +
         " mouse=" + (tess::MousePresent() ? "1" : "0"));
  for (int step = 0;; ++step) {
    uint8_t key = tess::GetKey();
    Report("key " + std::to_string(key));
    if (key == 'q') return 0;
    if (key == 'e') throw tess::RuntimeError(tess::kErrorFileNotFound);
    if (key == 'c') {
      tess::probe::RecolourLabel(step);
      tess::PresentScreen();
      Report("changed");
    } else if (key == 'r' || key == 'R') {
      // Another program on the terminal: it writes the settings it found.
      std::string path = key == 'r' ? "/bin/sh" : "/nonexistent/program";
      tess::Host().RunProgram(path, {"-c", "stty -g > " + reportPath + ".stty"});
      Report("ran");
    } else if (key == 'h') {
      tess::CursorOff();
      tess::PresentScreen();
      Report("hidden");
    } else if (key == 'f' || key == 't') {
      if (key == 'f') {
        tess::probe::DrawTextPage();
      } else {
        tess::probe::DrawTestScreen();
      }
      tess::PresentScreen();
      Report("drawn");
    }
  }
}

std::string Describe(const tess::PointerEvent& e) {
  std::string where = std::to_string(e.Col) + " " + std::to_string(e.Row);
  switch (e.What) {
    case tess::PointerEvent::Kind::Move:
      return "move " + where;
    case tess::PointerEvent::Kind::Press:
      return "press " + std::to_string(e.Button) + " " + where;
    case tess::PointerEvent::Kind::Release:
      return "release " + std::to_string(e.Button) + " " + where;
  }
  return "?";
}

// Straight on the host, under the toolkit: what it queues, in order.
int RunPointer() {
  tess::Platform& host = tess::Host();
  tess::ClearScreen();
  tess::PresentScreen();
  Report(std::string("ready absolute=") + (host.PointerAbsolute() ? "1" : "0"));
  for (;;) {
    host.WaitForInput(tess::kNoDeadline);
    tess::KeyEvent key;
    while (host.ReadKey(key)) {
      if (key.Char == 'q') return 0;
      if (key.Char == 'r') {
        host.ResetMouse();
        Report("reset");
      }
      if (key.Char != 'm') continue;
      tess::MouseState m = host.ReadMouse();
      int left = host.TakeButtonPresses(tess::kMouseLeft);
      int right = host.TakeButtonPresses(tess::kMouseRight);
      Report("mouse buttons=" + std::to_string(m.Buttons) + " presses=" + std::to_string(left) +
             "," + std::to_string(right));
    }
    tess::PointerEvent event;
    while (host.ReadPointer(event)) Report(Describe(event));
  }
}

int RunTimedWaits() {
  tess::ClearScreen();
  tess::PresentScreen();
  Report("ready");
  for (int i = 0; i < 4; ++i) {
    int64_t start = tess::NowMs();
    tess::TimedWait(20000);
    Report("waited " + std::to_string(tess::NowMs() - start));
  }
  return 0;
}

int RunPauses() {
  tess::probe::DrawTestScreen();
  tess::PresentScreen();
  Report("ready");
  tess::GetKey();
  int64_t start = tess::NowMs();
  for (int i = 0; i < 70; ++i) {
    DrawBusily(i);
    tess::Pause(100);
  }
  Report("elapsed " + std::to_string(tess::NowMs() - start));
  return 0;
}

int RunTyping(bool click) {
  tess::ClearScreen();
  tess::PresentScreen();
  Report("ready");
  tess::GetKey();
  tess::DisplayState.KeyClick = click;
  tess::DisplayState.SlowType = true;
  const char* text = "Slow typing shows a lesson line one character at a time, as if typed..";
  int64_t start = tess::NowMs();
  for (int i = 0; i < 70; ++i) tess::PutScriptChar(static_cast<uint8_t>(text[i]));
  int64_t elapsed = tess::NowMs() - start;
  tess::PresentScreen();
  Report("elapsed " + std::to_string(elapsed));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: terminal_probe screen|pointer|pause|slow|click REPORT\n");
    return 2;
  }
  std::string mode = argv[1];
  reportPath = argv[2];
  std::string error;
  auto terminal = tess::OpenTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  try {
    tess::InitToolkit(*terminal);
    if (mode == "pause") {
      status = RunPauses();
    } else if (mode == "timedwait") {
      status = RunTimedWaits();
    } else if (mode == "pointer") {
      status = RunPointer();
    } else if (mode == "slow" || mode == "click") {
      status = RunTyping(mode == "click");
    } else {
      status = RunScreen();
    }
  } catch (const tess::RuntimeError& e) {
    terminal.reset();
    std::fprintf(stderr, "Runtime error %d\n", e.Number);
    return e.Number;
  }
  terminal.reset();
  return status;
}
