// The pieces of the bar charts of scores: the percentage scale and one row of
// a bar drawn as a front face and a side face in block characters.
#pragma once

namespace tess {

// The scale 100 down to 10, right-aligned in three characters, from row top.
void DrawScale(int col, int top);

// One row of a bar: the front face from front1 to front2 in frontFg and the
// side face from side1 to side2 in sideFg, both on black.
void BarRow(int row, int front1, int front2, int frontFg, int side1, int side2, int sideFg);

}  // namespace tess
