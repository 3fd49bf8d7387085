// The hint of a guided question. A guided question ends the section it stands
// in, so the lines between its answer list and the section's "#X" are never
// played: they are its hint, shown in a window when the student asks for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tess {

constexpr int kMaxHintLines = 15;
constexpr size_t kHintLineMax = 72;
constexpr std::string_view kNoHint = "No hint for this question.";
constexpr std::string_view kHintFooter = "Press a key or click to go on.";

// The hint of the question being asked. It is read from the script the first
// time it is shown, so that a question whose hint is never asked for reads
// nothing more than its answers.
class QuestionHint {
 public:
  // Shows the hint over the question and waits for a key or a mouse button;
  // the screen is then as it was.
  void Show();

 private:
  bool read_ = false;
  std::vector<std::string> lines_;
};

// Reads the hint lines that follow the answer list: text lines up to the end
// of the section. A command line or a tutorial page's first line also ends the
// hint (content written before hints existed has its next section there), and
// so does the end of the file. At most kMaxHintLines are kept, each cut to
// kHintLineMax characters.
std::vector<std::string> ReadHintLines();

// The framed hint window, centred across the screen over the answer list: the lines, or the "no
// hint" message when there are none, and a footer. Returns when a key or a mouse button (not a
// mouse move) ends it, with the window closed.
void ShowHintWindow(const std::vector<std::string>& lines);

}  // namespace tess
