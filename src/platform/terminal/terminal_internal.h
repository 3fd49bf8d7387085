// What the terminal host's files share. Private to the terminal host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tess::terminal {

// Any-motion mouse tracking with SGR reports, and off again.
inline constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
inline constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

// A capability string of the current terminal, empty when it has none.
std::string Cap(const char* name);
// The terminal's cursor style sequence (0 its default), empty when it has none.
std::string CursorStyle(int style);
// text in lines of at most width characters, broken at spaces (a word longer
// than the width is cut); the spaces at a break are dropped.
std::vector<std::string> WrapToWidth(std::string_view text, int width);
// Writes to standard output now, around the terminal library's buffer.
void WriteAll(const std::string& bytes);

}  // namespace tess::terminal
