// The title bar at the top of every full-screen page and the wait that a key
// or mouse button cuts short, shared by the layout commands and every screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

// The title of the most recent ShowTitleBar that had one (empty at start-up).
extern std::string LastTitle;

// Shows the title in ScriptLine ("fg,bg," in front sets its colours; empty
// shows LastTitle again) on rows 1 to 3; ends with the cursor at 1, 4.
void ShowTitleBar();

// Shows title (with the same colour prefix rule) as ShowTitleBar does.
void ShowTitle(std::string_view title);

// Waits about (durationMs div 100 - 1) x 100 ms in 100 ms steps; a key
// (consumed) or a mouse button ends it early. Below 200 it returns at once.
void TimedWait(int32_t durationMs);

// TimedWait for a message shown between two choices of a selector: where the
// host knows the pointer's cell, the click that ends the wait is not used up
// but left for the selector that follows, so a click on an item while the
// message shows still chooses that item. Elsewhere it is TimedWait.
void TimedWaitPassingClick(int32_t durationMs);

}  // namespace tess
