// The start-up values of every program-wide record. Start-up and every test
// begin from them.
#pragma once

namespace tess {

// Needs the toolkit bound to its host (InitToolkit). Sets the script engine's
// start values, empties the progress table, the answer marks, the exercise
// comments and the help index, sets the pick-list defaults, fills in the
// menus and binds the question command (#Q) and the shell's own (#W).
void ResetProgramState();

// Binds the script commands whose handlers live in the shell.
void BindShellCommands();

}  // namespace tess
