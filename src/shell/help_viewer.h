// The help viewer: the topic list of help.bin and its pages. Reached from the
// HELP button of a tutorial page's button bar.
#pragma once

#include <array>
#include <string_view>

#include "script/content_format.h"

namespace tess {

constexpr std::string_view HelpFileName = "help.bin";

// The topics of the last LoadHelpIndex, entries 1..HelpTopicCount.
extern std::array<HelpTopic, kMaxHelpTopics + 1> HelpTopics;
extern int HelpTopicCount;

// Empties the table (start-up state).
void ResetHelpIndex();

// Reads the index of help.bin into HelpTopics. A missing file ends the
// program with run-time error 2, a short one with 100.
void LoadHelpIndex();

// The topic list, then the chosen page; the screen under the list is put back.
void ShowHelp();

// Topic t's page in a window until Enter, Esc or a mouse button.
void ShowHelpPage(int topic);

}  // namespace tess
