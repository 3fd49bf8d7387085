// The record operations that act on the current topic (#F, the tutorial's
// QUIT button, the quiz scores) change a record only while a topic file of
// topic 1 to 3 is playing; course-file sections leave the progress alone.
#pragma once

#include "records/topic_record.h"

namespace tess {

// The TopicRecord of DisplayState.CurrentTopic when ScriptFile.Name is that
// topic's file name ("tessarin.001" to "tessarin.003"), else null.
TopicRecord* CurrentTopicRecord();

}  // namespace tess
