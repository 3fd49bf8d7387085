// #U: runs another program, the script going on when it ends.
#include <string>
#include <vector>

#include "screen/screen.h"
#include "script/commands.h"
#include "script/script_file.h"

namespace tess {
namespace {

// Leading, trailing and repeated spaces give no empty words: "  a  bc " becomes "a" and "bc".
// Quotes have no special meaning.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

// Without a comma the whole line is the path and there are no arguments. Path and parameters are
// each cut to 40 characters on their own.
void RunProgramCommand() {
  std::string_view text = ScriptLine;
  size_t comma = text.find(',');
  std::string_view path = text.substr(0, comma);
  std::string_view parameters = comma == std::string_view::npos ? "" : text.substr(comma + 1);
  std::string pathText(path.substr(0, kMaxFileName));
  std::vector<std::string> args = SplitWords(parameters.substr(0, kMaxFileName));
  // The views point into ScriptLine, so the path and the words must be copied out before this
  // clears it.
  ScriptLine.clear();
  if (pathText.empty()) return;
  Host().RunProgram(pathText, args);
}

}  // namespace tess
