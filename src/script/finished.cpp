// #F: the end of a topic's tutorial, recorded and saved at once.
#include "records/progress_file.h"
#include "script/commands.h"
#include "script/script_file.h"
#include "script/topic_progress.h"

namespace tess {

void FinishedCommand() {
  ScriptLine.clear();
  TopicRecord* record = CurrentTopicRecord();
  if (!record) return;
  record->ResumePage = 1;
  record->TutorialDone = 1;
  SaveProgress();
}

}  // namespace tess
