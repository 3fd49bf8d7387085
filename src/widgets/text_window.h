// A framed window holding a few lines of text, as the tutoring dialogues use.
#pragma once

#include <initializer_list>
#include <string_view>

namespace tess {

// One line of a text window: the screen row it goes on and its text.
struct TextAt {
  int Row;
  std::string_view Text;
};

// Opens a window (frame style 2) in fg on bg and puts each text at column on
// its row in the same colours; the caller waits and closes the window.
void OpenTextWindow(int x1, int y1, int x2, int y2, int fg, int bg, int column,
                    std::initializer_list<TextAt> texts);

}  // namespace tess
