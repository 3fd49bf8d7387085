/*
 * Draws the score scale and single bar rows straight onto the screen, at positions the caller
 * works out.
 */
#include "widgets/bar_chart.h"

#include <cstdint>
#include <cstdio>

#include "screen/screen.h"

namespace tess {
namespace {

constexpr uint8_t kBlock = 219;
constexpr int kWhite = 15, kBlack = 0;

}  // namespace

void DrawScale(int col, int top) {
  for (int i = 1; i <= 10; ++i) {
    char number[8];
    // i = 1 gives 100 on row top, and i = 10 gives 10 nine rows below.
    std::snprintf(number, sizeof number, "%3d", 110 - 10 * i);
    PutText(col, top + i - 1, kWhite, kBlack, number);
  }
}

void BarRow(int row, int front1, int front2, int frontFg, int side1, int side2, int sideFg) {
  FillArea(front1, row, front2, row, frontFg, kBlack, kBlock);
  FillArea(side1, row, side2, row, sideFg, kBlack, kBlock);
}

}  // namespace tess
