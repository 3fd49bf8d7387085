// The handlers of the script commands. Each reads its arguments from
// ScriptLine, which holds the text after the command letter.
#pragma once

namespace tess {

void PictureCommand();     // #A
void BoxCommand();         // #B
void ColumnCommand();      // #C
void PauseCommand();       // #D
void EraseCommand();       // #E
void FinishedCommand();    // #F
void LineCommand();        // #H
void SoundCommand();       // #N
void RowCommand();         // #R
void EffectCommand();      // #S
void TitleCommand();       // #T
void RunProgramCommand();  // #U
void EndSectionCommand();  // #X

}  // namespace tess
