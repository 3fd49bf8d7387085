// The progress file tessarin.dat: the three TopicRecords, 234 bytes, loaded
// once at start-up and rewritten whole after every change that must last.
#pragma once

#include <array>
#include <functional>
#include <string>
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

// Where the progress file is: tessarin.dat in the current directory unless
// start-up chose another file (the command line, or a student's own file).
void SetProgressFilePath(std::string path);
const std::string& ProgressFilePath();

// Reads the progress file. Throws RuntimeError: 2 when it is missing, 5 when
// it cannot be read, 100 when it is shorter than 234 bytes.
void LoadProgress();

// Rewrites the progress file so that it is always either the old or the new
// 234 bytes: the records go to a new file of a unique name in the same
// directory, which is flushed to the disk and renamed over the old one. The
// new file keeps the old one's permission bits and group. A symbolic link at
// the file's name is replaced by a regular file, never written through. A
// read-only file is never replaced: RuntimeError(101). Where no new file can
// be made in the directory but the old file is a writable regular file, the
// records are written over it in place rather than lost. A failing step
// throws RuntimeError(101) and leaves the old file as it was.
void SaveProgress();

void ResetTopic(int topic);     // initial state (name kept), then saved
void ResetTutorial(int topic);  // back to "tutorial under way", not saved
void ClearPostTest(int topic);  // Post-Test score 0, then saved

// The steps of SaveProgress, in order. A test can stop the save before any of
// them: the fault hook is called before each step; returning false makes the
// step fail as if the system had refused it, and a hook that ends the process
// simulates a crash at that point. The last two are taken only when no new
// file can be created (the save in place).
enum class SaveStep {
  OpenExisting,
  CreateTemporary,
  WriteFirstHalf,
  WriteSecondHalf,
  SyncTemporary,
  CloseTemporary,
  RenameOver,
  SyncDirectory,
  WriteInPlace,
  SyncInPlace,
};
constexpr int kSaveStepCount = 10;
using SaveFaultHook = std::function<bool(SaveStep)>;
void SetSaveFaultHook(SaveFaultHook hook);  // an empty hook removes it

// Two programs never write one progress file at once: start-up takes an
// advisory lock for the whole run, on a lock file beside the progress file
// (its name and ".lock"), or on the directory itself where no lock file can
// be made. Saves replace the progress file, so the lock cannot be on it.
// Returns false when another program holds the lock; a lock the system
// cannot give (no locking on that file system) is not held, and true.
bool LockProgressFile();
void UnlockProgressFile();

}  // namespace tess
