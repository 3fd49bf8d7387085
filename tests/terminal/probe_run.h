// Running the terminal probe on a pseudo-terminal, and the picture the
// headless host gives of the same drawing, for comparing the two.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/colour_map.h"
#include "pty_session.h"

namespace tess::pty {

class ProbeRun {
 public:
  explicit ProbeRun(std::string mode, PtySession::Options options = {});
  ~ProbeRun();

  bool Started() const { return started_; }
  // Waits for a report line (one starting with prefix); pumps the output.
  bool WaitReport(const std::string& prefix, int timeoutMs = 5000);
  // The last report line starting with prefix, or empty.
  std::string LastReport(const std::string& prefix) const;
  size_t ReportCount(const std::string& prefix) const;
  std::vector<std::string> ReportLines() const { return report_.Lines(); }
  std::string Stderr() const;
  const std::string& ReportPath() const { return report_.Path(); }

  PtySession Pty;
  std::string SttyBefore;

 private:
  ReportFile report_;
  std::string stderrPath_;
  bool started_ = false;
};

// The screen and cursor the probe's drawing gives on the headless host.
struct Model {
  ScreenCells Cells{};
  CursorState Cursor;
};
Model ModelOf(const std::function<void()>& draw);

// How the emulated terminal shows a cell, judged by how the palette shows
// its attribute.
ShownCell ShownAs(const Cell& cell, const Palette& palette);

// Every cell of the model that the emulated terminal shows differently,
// judged by how the palette shows each attribute; empty when they agree.
std::string Differences(const Model& model, const Emulator& screen, const Palette& palette,
                        int maxReported = 8);

// Modes that a run turned on and did not turn off again (cursor visibility
// must end on); empty when the terminal was given back clean.
std::string ModesLeftOn(std::string_view output);

}  // namespace tess::pty
