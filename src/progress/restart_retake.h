// Restart a Topic and Take a Post Test: both act on one topic picked from a
// list of the topics that qualify, show its results and ask before they change
// anything.
#pragma once

#include <string>
#include <vector>

namespace tess {

struct TopicChoice {
  std::string Name;  // as the list shows it, up to 35 characters
  int Topic = 0;
};

// Topics with a Pre-Test score, in topic order.
std::vector<TopicChoice> RestartChoices();
// Topics with a Pre-Test score whose tutorial is done, in topic order.
std::vector<TopicChoice> RetakeChoices();

void RestartTopic();
void RetakePostTest();

}  // namespace tess
