// The two ways into a topic: the Electronic Tutor, which chooses the earliest
// uncompleted topic itself, and Choose a Topic, which lets the student pick
// and warns when an earlier topic is unfinished.
#pragma once

#include "widgets/popup_menu.h"

namespace tess {

// The course section the tutor plays when every topic is completed.
constexpr int kAllTopicsCompletedSection = 21;

// The tutor's rule: no Pre-Test, tutorial not taken to its end, or a
// Post-Test below 80 %.
bool IsUncompleted(int t);

void RunElectronicTutor();
void ShowTutorRules();

// The topics menu loop (items 1 to 3 the topics, item 4 back); it reopens on
// the item chosen last while it runs.
void ChooseTopic(const MenuDef& topicsMenu);

// For DisplayState.CurrentTopic: the prerequisite warning when it applies,
// then the visit of the topic.
void CheckEarlierTopics();

}  // namespace tess
