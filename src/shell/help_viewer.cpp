#include "shell/help_viewer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "widgets/pick_list.h"
#include "screen/screen.h"
#include "script/script_file.h"

namespace tess {

std::array<HelpTopic, kMaxHelpTopics + 1> HelpTopics{};
int HelpTopicCount = 0;

namespace {

constexpr int kHelpSlot = 10;
constexpr int kTopicNameWidth = 30;
constexpr int kMaxHelpRows = 17;
constexpr int kMaxHelpWidth = 75;

// The help file is read through a channel of its own: the button bar that
// opens the viewer sits in a topic file that is still being played.
void OpenHelpFile(ContentFile& file) { file.Open(std::string(HelpFileName)); }

// One page line, the shift undone, up to (not including) the line end.
std::string ReadHelpLine(ContentFile& file) {
  std::string line;
  for (;;) {
    uint8_t b = UnshiftByte(file.ReadByte());
    if (b == kLineEnd) return line;
    line += static_cast<char>(b);
  }
}

void WritePageText(const HelpTopic& topic) {
  ContentFile file;
  OpenHelpFile(file);
  file.Seek(topic.TextPos);
  for (;;) {
    std::string line = ReadHelpLine(file);
    if (!line.empty() && static_cast<uint8_t>(line[0]) == kHelpPageEnd) break;
    ConsoleWrite(line);
    ConsoleLineEnd();
  }
  file.Close();
}

// The console colours as they were, so that the script's text after the help
// goes on in its own colours.
struct ConsoleColours {
  int Fg;
  int Bg;
};

ConsoleColours SaveConsoleColours() {
  uint8_t attr = ConsoleAttr();
  int fg = (attr & 0x0F) + ((attr & 0x80) ? 16 : 0);
  return {fg, (attr >> 4) & 7};
}

void RestoreConsoleColours(ConsoleColours c) {
  SetTextColor(c.Fg);
  SetBackground(c.Bg);
}

bool IsPageEndKey(uint8_t k) {
  return k == Key::Enter || k == Key::Esc || k == Key::RightButton || k == Key::LeftButton;
}

}  // namespace

void ResetHelpIndex() {
  HelpTopics.fill(HelpTopic{});
  HelpTopicCount = 0;
}

void LoadHelpIndex() {
  ContentFile file;
  OpenHelpFile(file);
  HelpIndex index = file.Parsed(ReadHelpIndex);
  file.Close();
  ResetHelpIndex();
  HelpTopicCount = std::min(static_cast<int>(index.Topics.size()), kMaxHelpTopics);
  for (int t = 1; t <= HelpTopicCount; ++t) HelpTopics[size_t(t)] = index.Topics[size_t(t - 1)];
}

void ShowHelp() {
  LoadHelpIndex();
  SaveScreen(kHelpSlot);
  PickSettings.MarkingOn = 0;
  PickEndKeys = {Key::Enter, Key::LeftButton};
  std::vector<std::string> names;
  for (int t = 1; t <= HelpTopicCount; ++t) names.push_back(HelpTopics[size_t(t)].TopicName);
  PickFromList(names, kTopicNameWidth, HelpTopicCount);
  RestoreScreen(kHelpSlot);
  DisposeScreen(kHelpSlot);
  if (PickLastKey == Key::Esc || PickLastKey == Key::RightButton) return;
  ShowHelpPage(PickCurrent);
}

void ShowHelpPage(int topic) {
  if (topic < 1 || topic > HelpTopicCount) return;
  const HelpTopic& t = HelpTopics[size_t(topic)];
  // The help file keeps within these limits; a page outside them is drawn
  // at the limit so that its window stays on the screen.
  int rows = std::clamp<int>(t.Rows, 1, kMaxHelpRows);
  int width = std::clamp<int>(t.Width, 1, kMaxHelpWidth);
  int top = (17 - rows) / 2 + 4;
  int left = (77 - width) / 2;
  int bottom = top + rows + 3;
  int right = left + width + 3;

  ConsoleColours saved = SaveConsoleColours();
  OpenWindow(left, top, right, bottom, 15, 1, 2);
  SetViewport(left + 2, top + 1, right - 1, bottom - 1);
  SetTextColor(14);
  SetBackground(1);
  ClearScreen();
  WritePageText(t);
  while (!IsPageEndKey(GetKey())) {
  }
  CloseWindow();
  SetViewport(1, 1, 80, 25);
  RestoreConsoleColours(saved);
}

}  // namespace tess
