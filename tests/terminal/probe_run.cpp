/*
 * Runs the probe on a pseudo-terminal and checks what the emulator shows against the same drawing
 * made on a headless host. The report file tells how far the probe has come, while pumping its
 * output brings the emulated screen up to date, so a report is awaited before screens are
 * compared. ModelOf gives the expected cells, ShownAs translates each through a palette, and
 * Differences sets them against the emulator. ModesLeftOn needs only the raw output.
 */
#include "probe_run.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "screen/screen.h"

namespace tess::pty {

ProbeRun::ProbeRun(std::string mode, PtySession::Options options)
    : stderrPath_(TempPath("stderr")) {
  // Replaces any StderrPath the caller set, so that error messages stay out of the emulated screen
  // and Stderr() can read them.
  options.StderrPath = stderrPath_;
  started_ = Pty.Start({TESS_TERMINAL_PROBE, mode, report_.Path()}, options);
  SttyBefore = Pty.SttyAtStart();
}

ProbeRun::~ProbeRun() { std::remove(stderrPath_.c_str()); }

bool ProbeRun::WaitReport(const std::string& prefix, int timeoutMs) {
  // A matching line from earlier satisfies this too; to await a repeat, compare ReportCount before
  // and after.
  bool seen = Pty.PumpUntil([&] { return !LastReport(prefix).empty(); }, timeoutMs);
  // The report is written after the update it follows: what is in the pty
  // by now is the whole of it.
  Pty.Pump(20);
  return seen;
}

std::string ProbeRun::LastReport(const std::string& prefix) const {
  std::string last;
  for (const auto& line : report_.Lines()) {
    if (line.rfind(prefix, 0) == 0) last = line;
  }
  return last;
}

size_t ProbeRun::ReportCount(const std::string& prefix) const {
  size_t n = 0;
  for (const auto& line : report_.Lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

std::string ProbeRun::Stderr() const {
  std::ifstream in(stderrPath_);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Model ModelOf(const std::function<void()>& draw) {
  HeadlessPlatform host;
  InitToolkit(host);
  draw();
  PresentScreen();
  return Model{host.Cells(), host.Cursor()};
}

ShownCell ShownAs(const Cell& cell, const Palette& palette) {
  CellStyle style = StyleFor(cell.Attr, palette);
  ShownCell e;
  e.Ch = style.Hidden || cell.Ch == 0 ? U' ' : Cp437ToUnicode(cell.Ch);
  e.Bold = style.Bold;
  e.Blink = style.Blink;
  e.Reverse = style.Reverse;
  // In mono both colours keep ShownCell's defaults, so only the character and the attributes can
  // differ.
  if (palette.Depth != ColourDepth::Mono) {
    int fg = cell.Attr & 15;
    e.FgDefault = e.BgDefault = false;
    // Attribute 0x1E has foreground 14 and background 1: sixteen colours keep 14, eight reduce it
    // to 14 & 7 = 6.
    e.Fg = TerminalColour(palette.Depth == ColourDepth::Sixteen ? fg : (fg & 7));
    e.Bg = TerminalColour((cell.Attr >> 4) & 7);
    if (style.Hidden) e.Fg = TerminalColour(7);  // a blank needs no foreground but gets one
  }
  return e;
}

namespace {

std::string Describe(const ShownCell& c) {
  std::string s = "'";
  AppendUtf8(s, c.Ch);
  s += "' fg=" + (c.FgDefault ? std::string("default") : std::to_string(c.Fg));
  s += " bg=" + (c.BgDefault ? std::string("default") : std::to_string(c.Bg));
  if (c.Bold) s += " bold";
  if (c.Blink) s += " blink";
  if (c.Reverse) s += " reverse";
  return s;
}

// Without compareFg only the foreground's index is ignored; whether it is the default still
// counts.
bool Same(const ShownCell& a, const ShownCell& b, bool compareFg) {
  return a.Ch == b.Ch && a.FgDefault == b.FgDefault && a.BgDefault == b.BgDefault &&
         (!compareFg || a.Fg == b.Fg) && a.Bg == b.Bg && a.Bold == b.Bold && a.Blink == b.Blink &&
         a.Reverse == b.Reverse;
}

}  // namespace

std::string Differences(const Model& model, const Emulator& pty, const Palette& palette,
                        int maxReported) {
  std::ostringstream out;
  int count = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      // CellIndex counts columns and rows from 1, the emulator from 0.
      const Cell& cell = model.Cells[CellIndex(col + 1, row + 1)];
      ShownCell want = ShownAs(cell, palette);
      ShownCell got = pty.CellAt(row, col);
      // The foreground of a blank the terminal never draws is no matter.
      bool compareFg = !(StyleFor(cell.Attr, palette).Hidden);
      if (Same(want, got, compareFg)) continue;
      // Counting goes on past the limit, so 20 differing cells with a limit of 8 give eight lines
      // and a total of 20.
      if (count++ < maxReported) {
        out << "col " << col + 1 << " row " << row + 1 << " (ch " << int(cell.Ch) << " attr "
            << std::hex << int(cell.Attr) << std::dec << "): want " << Describe(want) << ", got "
            << Describe(got) << "\n";
      }
    }
  }
  if (count > maxReported) out << "... " << count << " cells differ\n";
  // The position is compared only when the model's cursor is visible; for a hidden one, visibility
  // alone matters.
  if (model.Cursor.Shape.Visible) {
    if (!pty.CursorVisible()) out << "cursor hidden, want it shown\n";
    if (pty.CursorRow() != model.Cursor.Row - 1 || pty.CursorCol() != model.Cursor.Col - 1) {
      out << "cursor at col " << pty.CursorCol() + 1 << " row " << pty.CursorRow() + 1
          << ", want col " << model.Cursor.Col << " row " << model.Cursor.Row << "\n";
    }
  } else if (pty.CursorVisible()) {
    out << "cursor shown, want it hidden\n";
  }
  return out.str();
}

std::string ModesLeftOn(std::string_view output) {
  ModeLog log = ReadModes(output);
  std::string left;
  // Auto-wrap (7) and the visible cursor (25) are on in a terminal's normal
  // state: they must end on, every other mode off.
  for (const auto& [mode, everSet] : log.EverSet) {
    if (mode == 7 || mode == 25) continue;
    if (log.Final[mode]) left += "DEC mode " + std::to_string(mode) + " left on\n";
  }
  for (int mode : {7, 25}) {
    // count comes first because operator[] would add a missing mode as false, and a mode the
    // output never touched would be reported as left off.
    if (log.Final.count(mode) && !log.Final[mode]) {
      left += "DEC mode " + std::to_string(mode) + " left off\n";
    }
  }
  if (log.KeypadFinalOn) left += "application keypad left on\n";
  if (!log.CursorStyleFinalDefault) left += "cursor style not reset\n";
  return left;
}

}  // namespace tess::pty
