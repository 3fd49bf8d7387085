// The bar chart of one topic's tests and quizzes.
#pragma once

namespace tess {

// One topic's Pre-Test, Post-Test and quiz scores (the topic of
// DisplayState.CurrentTopic); returns at once, without waiting.
void ShowTopicResults();

}  // namespace tess
