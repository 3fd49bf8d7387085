/*
 * Guards the progress table: a topic number outside 1 to kTopicCount is turned away before it can
 * index ProgressTable.
 */
#include "script/topic_progress.h"

#include "records/progress_file.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess {

TopicRecord* CurrentTopicRecord() {
  int topic = DisplayState.CurrentTopic;
  if (topic < 1 || topic > kTopicCount) return nullptr;
  if (TopicOfFileName(ScriptFile.Name) != topic) return nullptr;
  return &ProgressTable[topic];
}

}  // namespace tess
