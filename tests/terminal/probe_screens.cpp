/*
 * Draws fixed pictures through the screen toolkit, which depend on nothing but their arguments, so
 * that two hosts given the same calls can be compared cell by cell. Each full picture clears the
 * screen first and places the cursor last. RecolourLabel then changes a small area of the test
 * screen.
 */
#include "probe_screens.h"

#include <string>

#include "screen/screen.h"

namespace tess::probe {

void DrawTestScreen() {
  ClearArea(1, 1, 80, 25, 7, 0);
  static const char kHex[] = "0123456789ABCDEF";
  // Rows 1-8: every foreground on every background.
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      std::string sample = {'#', kHex[fg], kHex[bg]};
      PutText(1 + fg * 3, 1 + bg, fg, bg, sample);
    }
    // And blinking ones (foreground 16 and more).
    PutText(50, 1 + bg, 16 + (15 - bg), bg, "blink");
    // The two colours never match, as bg = 7 - bg has no whole solution, so the star is visible on
    // every row.
    PutText(56, 1 + bg, 16 + bg, 7 - bg, "*");
  }
  // Rows 10-17: the 256 characters, 32 to a row.
  for (int r = 0; r < 8; ++r) {
    std::string chars;
    for (int c = 0; c < 32; ++c) chars += static_cast<char>(r * 32 + c);
    PutText(1, 10 + r, 15, r == 3 ? 0 : 1, chars);
  }
  // Rows 19-25 on the left: lines of each style.
  for (int style = 0; style <= 10; ++style) {
    // Style 6 reaches row 25, the last one; the vertical lines stand side by side and have room
    // for all eleven styles.
    if (style < 7) DrawHLine(1, 14, 19 + style, 14, 0, style);
    DrawVLine(17 + style, 19, 25, 10, 0, style);
  }
  // The right side: frames of every style; 5 to 9 with their shadows.
  for (int i = 0; i < 5; ++i) {
    int x = 34 + i * 9;
    DrawFrame(x, 10, x + 7, 13, 11, 1, i);
    OpenWindow(x + 1, 15, x + 7, 18, 15, 4, 5 + i);
    DrawFilledFrame(x, 21, x + 7, 24, 0, 3,
                    (i == 0   ? 42
                     : i == 1 ? 176
                     : i == 2 ? 219
                     : i == 3 ? 10
                              : 255));
  }
  // Drawn after the frames, because it crosses the one at columns 61 to 68.
  PutText(kLabelCol, kLabelRow, 14, 0, "A label!!!");
  MoveCursor(5, 24);
  CursorOn();
}

void DrawTextPage() {
  static const char* kLines[] = {
      "Fractions are numbers that stand for parts of a whole.",
      "The number on top is the numerator; the one below the line is the",
      "denominator. In 3/4 the whole is cut into four equal parts and",
      "three of them are taken.",
  };
  ClearArea(1, 1, 80, 25, 14, 1);
  for (int row = 1; row <= 25; ++row) {
    std::string line = kLines[(row - 1) % 4];
    line.resize(80, '.');
    PutText(1, row, 14, 1, line);
  }
  MoveCursor(1, 25);
}

void RecolourLabel(int step) {
  // Steps from 0 run through foregrounds 9 to 14, so consecutive steps always differ.
  int fg = 9 + step % 6;
  ColorArea(kLabelCol, kLabelRow, kLabelCol + kLabelLength - 1, kLabelRow, fg, 4);
}

}  // namespace tess::probe
