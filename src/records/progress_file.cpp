#include "records/progress_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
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

std::string& PathSetting() {
  static std::string path(ProgressFileName);
  return path;
}

bool StepAllowed(SaveStep step) {
  const SaveFaultHook& hook = FaultHook();
  if (!hook || hook(step)) return true;
  errno = EACCES;  // a refused step reads like the system's refusal
  return false;
}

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

bool WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// The directory and the file name of the progress file's path.
struct PathParts {
  std::string Directory;  // "." for a bare name
  std::string Name;
};

PathParts SplitPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory == ".") return name;
  return directory + (directory.back() == '/' ? "" : "/") + name;
}

// New files are named NAME.new-XXXXXXXX; NAME.new is what older saves left.
bool IsTemporaryName(const std::string& entry, const std::string& name) {
  const std::string prefix = name + ".new";
  return entry.compare(0, prefix.size(), prefix) == 0 &&
         (entry.size() == prefix.size() || entry[prefix.size()] == '-');
}

std::string UniqueTemporaryName(const std::string& name) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += digits[random() % 36];
  return name + ".new-" + suffix;
}

// O_EXCL refuses any name that exists, a planted link included, and
// O_NOFOLLOW says so again for systems that would look through it.
int CreateTemporary(const PathParts& parts, std::string& made) {
  constexpr int kAttempts = 16;
  for (int i = 0; i < kAttempts; ++i) {
    made = JoinPath(parts.Directory, UniqueTemporaryName(parts.Name));
    int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Temporary files of saves that were killed: a later save removes them.
// unlink never follows a link, so a planted one goes without harm.
void RemoveStaleTemporaries(const PathParts& parts) {
  DIR* dir = ::opendir(parts.Directory.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsTemporaryName(entry->d_name, parts.Name))
      ::unlinkat(::dirfd(dir), entry->d_name, 0);  // a directory of that name stays
  }
  ::closedir(dir);
}

// A directory sync records the rename on the disk; where it fails the data is
// in place already, so a failure is no reason to stop the program.
void SyncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file being replaced, as the save found it.
struct OldFile {
  bool Exists = false;
  bool Regular = false;
  struct stat Status {};
  int WritableFd = -1;  // open for writing when it is a regular file that may be written
  int OpenError = 0;
};

OldFile InspectOldFile(const std::string& path) {
  OldFile old;
  if (::lstat(path.c_str(), &old.Status) != 0) return old;
  old.Exists = true;
  old.Regular = S_ISREG(old.Status.st_mode);
  if (!old.Regular) return old;  // a link or anything else is replaced, never opened
  if (!StepAllowed(SaveStep::OpenExisting)) {
    old.OpenError = errno;
    return old;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    old.OpenError = errno;
    return old;
  }
  struct stat now {};
  if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
    ::close(fd);
    old.OpenError = EACCES;
    return old;
  }
  old.WritableFd = fd;
  return old;
}

// A save that keeps the student's private file private and in its group.
void CopyPermissions(int fd, const OldFile& old) {
  if (!old.Regular) return;
  ::fchmod(fd, old.Status.st_mode & 07777);
  // Only root may give the file its old owner; anyone may keep a group of theirs.
  uid_t owner = ::geteuid() == 0 ? old.Status.st_uid : static_cast<uid_t>(-1);
  if (::fchown(fd, owner, old.Status.st_gid) != 0) {
    // Not a member of the old group: the new file has the user's own group.
  }
}

[[noreturn]] void SaveFailed(const std::string& path, int error) {
  throw RuntimeError(kErrorWriteFailed, FileFailure("save", path, error));
}

class SaveAttempt {
 public:
  SaveAttempt(const std::string& path, const std::string& bytes)
      : path_(path), parts_(SplitPath(path)), bytes_(bytes), old_(InspectOldFile(path)) {}
  ~SaveAttempt() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    if (old_.WritableFd >= 0) ::close(old_.WritableFd);
  }

  void Run() {
    // A file the user may not write is not replaced behind their back.
    if (old_.Regular && old_.WritableFd < 0) SaveFailed(path_, old_.OpenError);
    if (!StepAllowed(SaveStep::CreateTemporary) ||
        (fd_ = CreateTemporary(parts_, temporary_)) < 0) {
      int error = errno;
      temporary_.clear();
      if (old_.WritableFd < 0) SaveFailed(path_, error);
      SaveInPlace();
      return;
    }
    CopyPermissions(fd_, old_);
    const size_t half = bytes_.size() / 2;
    Check(SaveStep::WriteFirstHalf, [&] { return WriteAll(fd_, bytes_.data(), half); });
    Check(SaveStep::WriteSecondHalf,
          [&] { return WriteAll(fd_, bytes_.data() + half, bytes_.size() - half); });
    Check(SaveStep::SyncTemporary, [&] { return ::fsync(fd_) == 0; });
    Check(SaveStep::CloseTemporary, [&] {
      int closed = ::close(fd_);
      fd_ = -1;
      return closed == 0;
    });
    Check(SaveStep::RenameOver, [&] { return ::rename(temporary_.c_str(), path_.c_str()) == 0; });
    temporary_.clear();
    if (StepAllowed(SaveStep::SyncDirectory)) SyncDirectory(parts_.Directory);
    RemoveStaleTemporaries(parts_);
  }

 private:
  template <typename Step>
  void Check(SaveStep step, Step action) {
    if (!StepAllowed(step) || !action()) SaveFailed(path_, errno);
  }

  // Not all-or-nothing like the rename, but the student's result is kept.
  void SaveInPlace() {
    int fd = old_.WritableFd;
    Check(SaveStep::WriteInPlace, [&] {
      return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes_.data(), bytes_.size()) &&
             ::ftruncate(fd, static_cast<off_t>(bytes_.size())) == 0;
    });
    Check(SaveStep::SyncInPlace, [&] { return ::fsync(fd) == 0; });
    RemoveStaleTemporaries(parts_);
  }

  const std::string& path_;
  PathParts parts_;
  const std::string& bytes_;
  OldFile old_;
  int fd_ = -1;
  std::string temporary_;  // the new file until it is renamed
};

int& LockFd() {
  static int fd = -1;
  return fd;
}

int OpenLockTarget(const std::string& path) {
  const std::string lockName = path + ".lock";
  int fd = ::open(lockName.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) return fd;
  return ::open(SplitPath(path).Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) { FaultHook() = std::move(hook); }

void SetProgressFilePath(std::string path) { PathSetting() = std::move(path); }
const std::string& ProgressFilePath() { return PathSetting(); }

void LoadProgress() {
  const std::string& name = ProgressFilePath();
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    throw RuntimeError(error == ENOENT ? kErrorFileNotFound : kErrorFileAccess,
                       FileFailure("read", name, error));
  }
  std::string bytes;
  bool ok = ReadAll(fd, bytes, kProgressFileSize);
  int error = errno;
  ::close(fd);
  if (!ok) throw RuntimeError(kErrorFileAccess, FileFailure("read", name, error));
  if (bytes.size() < static_cast<size_t>(kProgressFileSize)) {
    throw RuntimeError(kErrorReadPastEnd, ShownPath(name) + " is not a progress file: " +
                                              std::to_string(bytes.size()) + " bytes, not " +
                                              std::to_string(kProgressFileSize));
  }
  for (int t = 1; t <= kTopicCount; ++t) {
    ProgressTable[t] = DecodeTopicRecord(
        std::string_view(bytes).substr(static_cast<size_t>((t - 1) * kTopicRecordSize)));
  }
}

void SaveProgress() {
  std::string bytes;
  for (int t = 1; t <= kTopicCount; ++t) bytes += EncodeTopicRecord(ProgressTable[t]);
  SaveAttempt(ProgressFilePath(), bytes).Run();
  // Returns only when a host that keeps files elsewhere (a browser's storage)
  // has them, so a tab closed right after a save loses nothing.
  if (!KeepSavedFile(ProgressFilePath())) {
    throw RuntimeError(kErrorWriteFailed, "cannot keep " + ProgressFilePath() + " in storage");
  }
}

bool LockProgressFile() {
  UnlockProgressFile();
  int fd = OpenLockTarget(ProgressFilePath());
  if (fd < 0) return true;  // no folder yet: loading will say what is wrong
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return !busy;
  }
  LockFd() = fd;
  return true;
}

void UnlockProgressFile() {
  if (LockFd() >= 0) ::close(LockFd());
  LockFd() = -1;
}

void ResetTopic(int topic) {
  TopicRecord& r = ProgressTable[topic];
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
  r.ResumePage = 1;
}

void ClearPostTest(int topic) {
  ProgressTable[topic].PostTestScore = 0;
  SaveProgress();
}

}  // namespace tess
