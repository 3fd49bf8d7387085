// #N: the four sounds of a lesson page.
#include "screen/screen.h"
#include "script/commands.h"
#include "script/script_file.h"
#include "script/sounds.h"

namespace tess {

void SoundCommand() {
  char letter = ScriptLine.empty() ? '\0' : ScriptLine[0];
  ScriptLine.clear();
  switch (letter) {
    case 'E':
      RightAnswerTune();
      break;
    case 'D':
      WrongAnswerBuzz();
      break;
    case 'C':
      Beep();
      break;
    case 'B':
      ConsoleWriteChar(7);
      break;
    default:
      break;
  }
}

}  // namespace tess
