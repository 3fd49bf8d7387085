// Two read-only views of the progress table: the report card the tutor shows
// before it chooses, and the bar chart of the tests with its letter look-up.
#pragma once

namespace tess {

// Nothing when no topic has a Pre-Test score.
void ShowReportCard();
void ShowSummary();

}  // namespace tess
