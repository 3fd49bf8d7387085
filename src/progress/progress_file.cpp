#include "progress/progress_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/runtime_error.h"
#include "platform/saved_files.h"

namespace tess {

ProgressTableRecord ProgressTable;

namespace {

SaveFaultHook& FaultHook() {
  static SaveFaultHook hook;
  return hook;
}

// The new file sits beside tessarin.dat so that the rename stays within one
// file system and replaces the old file in one step.
constexpr const char* kTemporaryName = "tessarin.dat.new";

bool StepAllowed(SaveStep step) {
  const SaveFaultHook& hook = FaultHook();
  return !hook || hook(step);
}

// End of file is not a failure here: a short file returns true with fewer bytes in out, so the
// caller must check the size. wanted must not exceed the buffer, which holds one whole progress
// file.
bool ReadAll(int fd, std::string& out, size_t wanted) {
  char buffer[kProgressFileSize];
  while (out.size() < wanted) {
    ssize_t n = ::read(fd, buffer, wanted - out.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// The system may take fewer bytes than asked. If 117 are offered and 100 written, data moves on by
// 100 and the loop offers the remaining 17. A result of 0 counts as failure, or the loop might
// never end.
bool WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool SyncDirectory() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a directory
  ::close(fd);
  return ok;
}

// fd is -1 when nothing is open. The result of unlink is ignored because the temporary file may
// not exist yet.
[[noreturn]] void SaveFailed(int fd) {
  if (fd >= 0) ::close(fd);
  ::unlink(kTemporaryName);
  throw RuntimeError(kErrorWriteFailed);
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) { FaultHook() = std::move(hook); }

void LoadProgress() {
  const std::string name(ProgressFileName);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw RuntimeError(errno == ENOENT ? kErrorFileNotFound : kErrorFileAccess);
  std::string bytes;
  bool ok = ReadAll(fd, bytes, kProgressFileSize);
  ::close(fd);
  if (!ok) throw RuntimeError(kErrorFileAccess);
  // Checked before any decoding, so a short file leaves the table untouched. A longer file passes,
  // since reading stops at the expected size.
  if (bytes.size() < static_cast<size_t>(kProgressFileSize)) throw RuntimeError(kErrorReadPastEnd);
  for (int t = 1; t <= kTopicCount; ++t) {
    // With 234 bytes for three records, topic 2 starts at byte 78. The view runs on to the end of
    // the data, so the decoder must take only the first record in it.
    ProgressTable[t] = DecodeTopicRecord(
        std::string_view(bytes).substr(static_cast<size_t>((t - 1) * kTopicRecordSize)));
  }
}

void SaveProgress() {
  std::string bytes;
  for (int t = 1; t <= kTopicCount; ++t) bytes += EncodeTopicRecord(ProgressTable[t]);
  const size_t half = bytes.size() / 2;

  int fd = -1;
  if (!StepAllowed(SaveStep::CreateTemporary)) SaveFailed(fd);
  fd = ::open(kTemporaryName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) SaveFailed(fd);
  if (!StepAllowed(SaveStep::WriteFirstHalf) || !WriteAll(fd, bytes.data(), half)) SaveFailed(fd);
  if (!StepAllowed(SaveStep::WriteSecondHalf) ||
      !WriteAll(fd, bytes.data() + half, bytes.size() - half)) {
    SaveFailed(fd);
  }
  if (!StepAllowed(SaveStep::SyncTemporary) || ::fsync(fd) != 0) SaveFailed(fd);
  if (!StepAllowed(SaveStep::CloseTemporary)) SaveFailed(fd);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) SaveFailed(fd);
  const std::string name(ProgressFileName);
  if (!StepAllowed(SaveStep::RenameOver) || ::rename(kTemporaryName, name.c_str()) != 0) {
    SaveFailed(fd);
  }
  // The new file is in place; a directory that cannot be synced leaves the
  // rename possibly unrecorded on the disk, which is still a failed save.
  if (!StepAllowed(SaveStep::SyncDirectory) || !SyncDirectory())
    throw RuntimeError(kErrorWriteFailed);
  // Returns only when a host that keeps files elsewhere (a browser's storage)
  // has them, so a tab closed right after a save loses nothing.
  if (!KeepSavedFile(name)) throw RuntimeError(kErrorWriteFailed);
}

void ResetTopic(int topic) {
  TopicRecord& r = ProgressTable[topic];
  // ResetTutorial clears everything but the Pre-Test score and saves nothing, so the single save
  // below covers both changes.
  ResetTutorial(topic);
  r.PreTestScore = 0;
  SaveProgress();
}

void ResetTutorial(int topic) {
  TopicRecord& r = ProgressTable[topic];
  r.PostTestScore = 0;
  r.TutorialDone = 0;
  r.QuizCount = 0;
  r.QuizScore.fill(0);
  // Page 1 means there is nothing to resume: EnterTopic then starts the tutorial without asking
  // whether to continue.
  r.ResumePage = 1;
}

void ClearPostTest(int topic) {
  ProgressTable[topic].PostTestScore = 0;
  SaveProgress();
}

}  // namespace tess
