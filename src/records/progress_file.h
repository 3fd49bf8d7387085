// The progress file tessarin.dat: the three TopicRecords, 234 bytes, loaded
// once at start-up and rewritten whole after every change that must last.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "records/topic_record.h"

namespace tess {

constexpr std::string_view ProgressFileName = "tessarin.dat";

// The three records, indexed 1 to 3 by topic number.
struct ProgressTableRecord {
  std::array<TopicRecord, kTopicCount> Topics;
  // Throws std::out_of_range for a topic outside 1 to 3.
  TopicRecord& operator[](int topic) { return Topics.at(static_cast<size_t>(topic - 1)); }
  const TopicRecord& operator[](int topic) const {
    return Topics.at(static_cast<size_t>(topic - 1));
  }
};

extern ProgressTableRecord ProgressTable;

// Reads tessarin.dat from the current directory. Throws RuntimeError: 2 when
// it is missing, 5 when it cannot be read, 100 when it is shorter than 234 bytes.
void LoadProgress();

// Rewrites tessarin.dat so that it is always either the old or the new 234
// bytes: the records go to a new file in the same directory, which is flushed
// to the disk and renamed over tessarin.dat. A failing step throws
// RuntimeError(101) and leaves the old file as it was.
void SaveProgress();

void ResetTopic(int topic);     // initial state (name kept), then saved
void ResetTutorial(int topic);  // back to "tutorial under way", not saved
void ClearPostTest(int topic);  // Post-Test score 0, then saved

// The steps of SaveProgress, in order. A test can stop the save before any of
// them: the fault hook is called before each step; returning false makes the
// step fail as if the system had refused it, and a hook that ends the process
// simulates a crash at that point.
enum class SaveStep {
  CreateTemporary,
  WriteFirstHalf,
  WriteSecondHalf,
  SyncTemporary,
  CloseTemporary,
  RenameOver,
  SyncDirectory,
};
constexpr int kSaveStepCount = 7;
using SaveFaultHook = std::function<bool(SaveStep)>;
void SetSaveFaultHook(SaveFaultHook hook);  // an empty hook removes it

}  // namespace tess
