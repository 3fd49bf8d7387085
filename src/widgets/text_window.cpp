/*
 * Opens the window first and then writes the texts over it, with rows counted on the screen.
 */
#include "widgets/text_window.h"

#include "screen/screen.h"

namespace tess {

void OpenTextWindow(int x1, int y1, int x2, int y2, int fg, int bg, int column,
                    std::initializer_list<TextAt> texts) {
  OpenWindow(x1, y1, x2, y2, fg, bg, 2);
  for (const TextAt& t : texts) PutText(column, t.Row, fg, bg, t.Text);
}

}  // namespace tess
