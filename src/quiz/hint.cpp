#include "quiz/hint.h"

#include <algorithm>

#include "platform/runtime_error.h"
#include "screen/screen.h"
#include "script/content_format.h"
#include "script/script_file.h"

namespace tess {
namespace {

constexpr int kFrame = 15, kText = 0, kFooter = 1, kBackground = 3;
constexpr int kTopRow = 4, kBottomRow = 22;

bool IsCommandLine(const std::string& line) {
  return line.size() >= 2 && line[0] == '#' && line[1] >= 'A' && line[1] <= 'Z';
}

bool IsPointerMove(uint8_t key) { return key >= Key::MouseUp && key <= Key::MouseRight; }

// The text of a line that ends the section: what stands before its last "#X".
std::string BeforeEndMarker(const std::string& line) {
  size_t end = line.rfind("#X");
  return end == std::string::npos ? line : line.substr(0, end);
}

}  // namespace

std::vector<std::string> ReadHintLines() {
  std::vector<std::string> lines;
  while (!ScriptFile.SectionEnded) {
    try {
      ReadScriptLine();
    } catch (const RuntimeError& e) {
      // A question written without a section end may be the last thing in
      // its file: its hint then ends with the file.
      if (e.Number != kErrorReadPastEnd) throw;
      break;
    }
    std::string line = ScriptFile.SectionEnded ? BeforeEndMarker(ScriptLine) : ScriptLine;
    if (IsCommandLine(line) || (!line.empty() && static_cast<uint8_t>(line[0]) == kPageMark)) break;
    if (ScriptFile.SectionEnded && line.empty()) break;
    if (static_cast<int>(lines.size()) < kMaxHintLines)
      lines.push_back(line.substr(0, kHintLineMax));
  }
  // Blank lines after the text would only make the window taller.
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos)
    lines.pop_back();
  return lines;
}

void ShowHintWindow(const std::vector<std::string>& hint) {
  std::vector<std::string> lines = hint;
  if (lines.empty()) lines.emplace_back(kNoHint);
  int n = static_cast<int>(lines.size());
  size_t widest = kHintFooter.size();
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  int w = static_cast<int>(widest);
  // Rows: frame, blank, the lines, blank, footer, frame. The window stands
  // over the answers, above the buttons, so that the question stays in sight.
  int bottom = kBottomRow;
  int top = std::max(kTopRow, bottom - (n + 4));
  bottom = top + n + 4;
  int left = (80 - (w + 4)) / 2 + 1;
  int right = left + w + 3;
  OpenWindow(left, top, right, bottom, kFrame, kBackground, 2);
  PutText(left + (w + 4 - 6) / 2, top, kFrame, kBackground, " HINT ");
  for (int i = 0; i < n; ++i)
    PutText(left + 2, top + 2 + i, kText, kBackground, lines[static_cast<size_t>(i)]);
  PutText(left + 2, bottom - 1, kFooter, kBackground, kHintFooter);
  FlushKeyboard();
  while (IsPointerMove(GetKey())) {
  }
  CloseWindow();
}

void QuestionHint::Show() {
  if (!read_) {
    lines_ = ReadHintLines();
    read_ = true;
  }
  ShowHintWindow(lines_);
}

}  // namespace tess
