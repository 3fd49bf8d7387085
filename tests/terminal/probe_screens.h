// The screens the terminal probe draws, drawn the same way on the headless
// host to give the expected picture.
#pragma once

namespace tess::probe {

// Every frame style (with and without shadow), lines, the 16 x 8 colours,
// blinking colours and all 256 characters; the cursor at column 5, row 24.
void DrawTestScreen();

// A full page of lesson text in one colour pair.
void DrawTextPage();

// The label that the colour-change measurement recolours.
constexpr int kLabelCol = 60, kLabelRow = 12, kLabelLength = 10;
void RecolourLabel(int step);

}  // namespace tess::probe
