// The script language's commands: one table from command letter to handler and
// syntax. The interpreter dispatches through it, the lesson compiler checks
// lessons against it and the authoring guide lists it.
#pragma once

#include <string_view>
#include <vector>

namespace tess {

// One form of a command, written as it follows the "#": upper-case letters
// and punctuation are literal, lower-case words are number or text fields,
// "[...]" may be left out. FollowingLines says which script lines after the
// command line belong to it ("" when none).
struct CommandForm {
  const char* Form;
  const char* Summary;
  const char* FollowingLines;
};

using CommandHandler = void (*)();

struct ScriptCommand {
  char Letter;
  const char* Name;
  CommandHandler Handler;   // null: the letter is known but does nothing yet
  std::vector<CommandForm> Forms;
};

const std::vector<ScriptCommand>& CommandTable();
const ScriptCommand* FindCommand(char letter);

// Commands whose handlers live in higher layers (the question commands, the
// button bar) are bound to their letters at start-up.
void SetCommandHandler(char letter, CommandHandler handler);

}  // namespace tess
