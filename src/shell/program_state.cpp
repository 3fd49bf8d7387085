/*
 * Puts the program-wide records back to their start values, then fills in the menus and binds the
 * handlers of #W and #Q.
 */
#include "shell/program_state.h"

#include "widgets/pick_list.h"
#include "records/progress_file.h"
#include "records/answer_marks.h"
#include "quiz/matching.h"
#include "quiz/quiz_command.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "shell/button_bar.h"
#include "shell/help_viewer.h"
#include "shell/menu_tree.h"

namespace tess {

void BindShellCommands() {
  SetCommandHandler('W', ButtonBarCommand);
  BindQuizCommand();
}

void ResetProgramState() {
  ResetScriptState();
  // Any progress loaded earlier is lost here, so callers load the progress file after the reset.
  ProgressTable = ProgressTableRecord{};
  ResetAnswerMarks();
  ResultComments = ResultCommentLines{};
  ResetHelpIndex();
  InitPickList();
  InitMenus();
  BindShellCommands();
}

}  // namespace tess
