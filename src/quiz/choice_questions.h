// The multiple-choice questions: the test question (#QE), the branch menu
// (#QM) and the guided question (#QT). Each finds its fields in ScriptLine.
#pragma once

namespace tess {

void TestQuestion();
void BranchMenu();
void GuidedQuestion();

}  // namespace tess
