// The scrolling pick list: a framed box of text entries with a highlight bar,
// drawn straight onto the screen (callers redraw what was under it). Restart,
// retake and the help viewer choose with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tess {

constexpr int kMaxPickEntries = 255;

struct PickSettingsRecord {
  int Column = 0;      // 0: centred; otherwise the left or right edge column
  int TopRow = 0;      // 0 means row 7
  int LeftEdge = 1;    // 1: Column is the left edge; 0: the right edge
  int Rows = 0;        // 0 means 10 entries visible at once
  int Width = 0;       // 0 means the longest entry's length + 1
  int EscAllowed = 1;  // Esc and the right button end the list
  int FrameStyle = 1;
  int FrameFg = 14, FrameBg = 1;  // frame and scroll arrows
  int HotFg = 15;
  int NormalFg = 7, NormalBg = 1;
  int BarFg = 15, BarBg = 4;
  uint8_t BarLeftChar = 16, BarRightChar = 17;
  uint8_t MarkChar = 251;
  int MarkingOn = 1;  // the keys of PickMarkKeys toggle marks
};

// The settings keep whatever a caller last set, for the rest of the run.
extern PickSettingsRecord PickSettings;
extern std::vector<uint8_t> PickEndKeys;   // default Enter and the left button
extern std::vector<uint8_t> PickMarkKeys;  // default Space

// State that outlives a call. PickTop and PickCurrent are reset by every call;
// afterwards PickCurrent is the chosen entry and PickLastKey the key that
// ended the list, as read (callers that accept Esc tell cancel by 27 or 132).
extern int PickTop;
extern int PickCurrent;
extern uint8_t PickLastKey;
extern std::array<bool, kMaxPickEntries + 1> PickMarks;  // 1..255

// The defaults by display type; PickTop and PickCurrent 1, no marks.
void InitPickList();

// Runs the list over entries 1..count (entries[0] is entry 1), each cut to
// width characters. A count above 255 or above the entries given is cut to
// them; with no entries at all nothing is drawn and the list ends at once
// as if cancelled (PickLastKey 27).
void PickFromList(const std::vector<std::string>& entries, int width, int count);

}  // namespace tess
