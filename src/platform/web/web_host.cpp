/*
 * Carries the program's screen, keys, mouse, clock, waits and sound over to the page's script, one
 * small import for each crossing. Answers with several values come back as one packed integer,
 * which the methods here take apart with shifts and masks. Key and mouse polls go through
 * YieldWhenBusy, which shares lastYieldMs_ with Wait, so that a loop which only polls still lets
 * the page run. The storage functions stand outside the class: OpenWebStore has to run first,
 * because KeepProgressInWebStore copies nothing until storeOpen is set.
 */
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"

// The page's side of each call is in web_page.js (Module.tessarin).
EM_JS(void, tess_js_set_glyphs, (const char* utf8),
      { Module.tessarin.setGlyphs(UTF8ToString(utf8)); });
// The subarray is a view of the program's memory, not a copy: a page that needs the cells after
// this call has to copy them.
EM_JS(void, tess_js_present,
      (const uint8_t* cells, int col, int row, int start, int end, int visible), {
        Module.tessarin.present(HEAPU8.subarray(cells, cells + 4000), col, row, start, end,
                                visible);
      });
EM_JS(int, tess_js_key_count, (), { return Module.tessarin.keyCount(); });
EM_JS(int, tess_js_take_key, (), { return Module.tessarin.takeKey(); });
EM_JS(void, tess_js_flush_keys, (), { Module.tessarin.flushKeys(); });
EM_JS(int, tess_js_mouse_state, (), { return Module.tessarin.mouseState(); });
EM_JS(int, tess_js_pointer_cell, (), { return Module.tessarin.pointerCell(); });
EM_JS(int, tess_js_take_presses, (int button), { return Module.tessarin.takePresses(button); });
EM_JS(void, tess_js_reset_mouse, (), { Module.tessarin.resetMouse(); });
EM_JS(int, tess_js_take_pointer, (), { return Module.tessarin.takePointer(); });
// The time crosses as a double, a plain number in JavaScript, exact for whole milliseconds up to
// 2^53.
EM_JS(void, tess_js_tone, (int hz, double atMs), { Module.tessarin.tone(hz, atMs); });
EM_JS(void, tess_js_console, (const char* text), { console.info(UTF8ToString(text)); });
EM_JS(void, tess_js_ended, (int status), { Module.tessarin.ended(status); });
// The C++ caller is suspended until the promise settles, and the page's handlers run meanwhile.
EM_ASYNC_JS(void, tess_js_wait, (double deadlineMs, int untilInput),
            { await Module.tessarin.wait(deadlineMs, untilInput); });
EM_ASYNC_JS(int, tess_js_open_store, (const char* dir),
            { return await Module.tessarin.openStore(UTF8ToString(dir)); });
EM_ASYNC_JS(int, tess_js_sync_store, (), { return await Module.tessarin.syncStore(); });

namespace tess {
namespace {

// A program that computes for longer than this without waiting still lets
// the page draw and take input.
constexpr int64_t kMaxBusyMs = 50;

bool storeOpen = false;  // the browser keeps files for the page

// The source is read whole before the target is opened, since opening truncates it: an unreadable
// source leaves the old target intact.
bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << bytes.str();
  // Closing flushes the buffer, so a write that fails late shows up only in the test after it.
  out.close();
  return !out.fail();
}

std::string StorePath(const std::string& name) { return std::string(kWebStoreDir) + "/" + name; }
std::string LessonsPath(const std::string& name) {
  return std::string(kWebLessonsDir) + "/" + name;
}

}  // namespace

WebPlatform::WebPlatform() {
  std::string glyphs;
  for (int ch = 0; ch < 256; ++ch) AppendUtf8(glyphs, Cp437ToUnicode(static_cast<uint8_t>(ch)));
  tess_js_set_glyphs(glyphs.c_str());
  // Left at 0, the time since the page loaded would count as time spent busy.
  lastYieldMs_ = NowMs();
}

void WebPlatform::Present(const ScreenCells& cells, const CursorState& cursor) {
  // The page gets raw bytes, so the layout is fixed: 2000 cells of two bytes each.
  static_assert(sizeof(Cell) == 2 && sizeof(ScreenCells) == 4000);
  tess_js_present(reinterpret_cast<const uint8_t*>(cells.data()), cursor.Col, cursor.Row,
                  cursor.Shape.StartLine, cursor.Shape.EndLine, cursor.Shape.Visible ? 1 : 0);
}

// New keys reach the queue only while the event loop runs, hence the yield before the count.
bool WebPlatform::KeyAvailable() {
  YieldWhenBusy();
  return tess_js_key_count() > 0;
}

bool WebPlatform::ReadKey(KeyEvent& key) {
  YieldWhenBusy();
  int packed = tess_js_take_key();
  // A negative number means an empty queue, and key stays as it was. Otherwise 0x1C0D, say, gives
  // Char 13 and Scan 28.
  if (packed < 0) return false;
  key.Char = static_cast<uint8_t>(packed & 0xFF);
  key.Scan = static_cast<uint8_t>((packed >> 8) & 0xFF);
  return true;
}

void WebPlatform::FlushKeys() { tess_js_flush_keys(); }

MouseState WebPlatform::ReadMouse() {
  YieldWhenBusy();
  int packed = tess_js_mouse_state();
  MouseState state;
  // Bits 0-1 hold the buttons, 8-15 the column, 16-23 the row; bit 24 is set once the page knows
  // where the pointer is.
  state.Buttons = packed & 3;
  int realCol = (packed >> 8) & 0xFF, realRow = (packed >> 16) & 0xFF;
  if ((packed >> 24) & 1) {
    if (!pointerKnown_) {
      // The program placed its pointer before the page had seen the real
      // one: from here on, motion counts from where the real one is.
      pointerKnown_ = true;
      // With the program's pointer at column 40 and the real one at 10 the offset is 30, so a move
      // to 15 reads as 45.
      offsetCol_ = pointerCol_ - realCol;
      offsetRow_ = pointerRow_ - realRow;
    }
    // Only the result is clamped, not the offset: with offset 30, a real column of 60 reads as 79,
    // and the reading changes again only once the real column drops below 49.
    state.Col = std::clamp(realCol + offsetCol_, 0, kScreenCols - 1);
    state.Row = std::clamp(realRow + offsetRow_, 0, kScreenRows - 1);
  } else {
    state.Col = pointerCol_;
    state.Row = pointerRow_;
  }
  return state;
}

// Without a known real pointer only the wanted cell is stored, and ReadMouse works out the offset
// at the first sighting.
void WebPlatform::MoveMouse(int col, int row) {
  int packed = tess_js_pointer_cell();
  pointerCol_ = std::clamp(col, 0, kScreenCols - 1);
  pointerRow_ = std::clamp(row, 0, kScreenRows - 1);
  if ((packed >> 24) & 1) {
    pointerKnown_ = true;
    offsetCol_ = pointerCol_ - ((packed >> 8) & 0xFF);
    offsetRow_ = pointerRow_ - ((packed >> 16) & 0xFF);
  }
}

int WebPlatform::TakeButtonPresses(int button) {
  if (button != kMouseLeft && button != kMouseRight) return 0;
  return tess_js_take_presses(button);
}

void WebPlatform::ResetMouse() {
  tess_js_reset_mouse();
  MoveMouse(40, 12);
}

// Gives the real cell, without the offset ReadMouse adds. It does not yield, so a loop around it
// must wait or poll elsewhere for new events to arrive.
bool WebPlatform::ReadPointer(PointerEvent& event) {
  int packed = tess_js_take_pointer();
  if (packed < 0) return false;
  event.What = static_cast<PointerEvent::Kind>(packed & 3);
  event.Button = (packed >> 2) & 3;
  event.Col = (packed >> 8) & 0xFF;
  event.Row = (packed >> 16) & 0xFF;
  return true;
}

int64_t WebPlatform::NowMs() { return static_cast<int64_t>(emscripten_get_now()); }

void WebPlatform::SleepUntil(int64_t deadlineMs) {
  // Nothing could end such a sleep, as input does not wake it.
  if (deadlineMs == kNoDeadline) return;
  if (deadlineMs <= NowMs()) {
    YieldWhenBusy();
    return;
  }
  Wait(deadlineMs, false);
}

void WebPlatform::WaitForInput(int64_t deadlineMs) { Wait(deadlineMs, true); }

// A negative deadline tells the page there is none. The clock is read again afterwards, so time
// spent waiting does not count as busy.
void WebPlatform::Wait(int64_t deadlineMs, bool untilInput) {
  tess_js_wait(deadlineMs == kNoDeadline ? -1.0 : static_cast<double>(deadlineMs),
               untilInput ? 1 : 0);
  lastYieldMs_ = NowMs();
}

// After a yield at 1000, a poll at 1049 returns at once and one at 1050 yields. Deadline 0 has
// already passed, so this asks for no real delay.
void WebPlatform::YieldWhenBusy() {
  if (NowMs() - lastYieldMs_ < kMaxBusyMs) return;
  tess_js_wait(0, 0);
  lastYieldMs_ = NowMs();
}

void WebPlatform::Tone(int hz, int64_t atMs) { tess_js_tone(hz, static_cast<double>(atMs)); }

void WebPlatform::RunProgram(const std::string& path, const std::vector<std::string>& args) {
  std::string line = "TESSARIN: a lesson asked to run \"" + path;
  for (const auto& a : args) line += " " + a;
  line += "\"; a web page cannot run programs, so nothing was run.";
  tess_js_console(line.c_str());
}

void OpenWebStore() {
  storeOpen = tess_js_open_store(kWebStoreDir) != 0;
  // The result is ignored on purpose: without a kept file the copy fails before it touches the
  // lessons folder.
  if (storeOpen) CopyFile(StorePath("tessarin.dat"), LessonsPath("tessarin.dat"));
}

bool KeepProgressInWebStore(const std::string& path) {
  // A browser that keeps nothing for the page (the page has said so) still
  // lets the pupil work and download the file; only a refused write fails.
  if (!storeOpen) return true;
  // The program runs in the lessons folder: a bare name is a file there.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // For a bare name find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  // The copy must come before the sync, which has the browser write what is in the store.
  if (!CopyFile(path, StorePath(name))) return false;
  return tess_js_sync_store() != 0;
}

void ReportProgramEnd(int status) { tess_js_ended(status); }

}  // namespace tess
