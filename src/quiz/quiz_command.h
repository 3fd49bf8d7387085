// The #Q command family: typed-answer questions, test questions, branch menus,
// guided questions and matching exercises.
#pragma once

namespace tess {

// The handler of #Q: reads the kind letter from ScriptLine and runs the question.
void RunQuizCommand();

// Binds RunQuizCommand to the letter Q of the script command table.
void BindQuizCommand();

}  // namespace tess
