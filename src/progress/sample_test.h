// The companion course's sample test: played like a Post-Test without the
// retry, scored as one bar with a comment, and never stored. The caller puts
// "kvreview.tst" into ScriptFile.Name.
#pragma once

#include <string_view>

namespace tess {

void RunSampleTest();
void ShowSampleScore(int s);
std::string_view SampleScoreComment(int s);

}  // namespace tess
