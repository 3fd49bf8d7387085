// The two feedback sounds of lessons and questions.
#pragma once

namespace tess {

// Ten tones of 300 + a random 0 to 199 Hz, 80 ms each, 50 ms silence after each.
void RightAnswerTune();
// Forty clicks of 200 Hz, 2 ms each, 20 ms silence after each.
void WrongAnswerBuzz();

}  // namespace tess
