// The script's character pictures. The large robot is also drawn by the
// tutor and the exercise results screen.
#pragma once

namespace tess {

// The large robot at column 5, rows 4 to 22, each cell keeping its colours.
void DrawLargeRobot();

}  // namespace tess
