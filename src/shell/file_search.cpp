/*
 * Decides which folder the lessons come from and which file holds the progress, then puts that
 * decision into effect. FindFilePlaces only looks and returns absolute paths; PrepareProgressFile
 * may create the progress file, and EnterFilePlaces changes the process's current folder.
 * FindFilePlaces has to run before EnterFilePlaces, because relative paths and the test for a
 * course file in "." count from the folder the program was started in. Failures to copy the
 * template or to enter the lessons folder surface as RuntimeError.
 */
#include "shell/file_search.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/runtime_error.h"
#include "records/progress_file.h"
#include "script/script_file.h"

#ifndef TESSARIN_INSTALL_DATADIR
#define TESSARIN_INSTALL_DATADIR "/usr/local/share/tessarin"
#endif

namespace tess {
namespace fs = std::filesystem;

namespace {

// A full path without "." or ".." parts or a slash at the end.
std::string Absolute(const std::string& path) {
  std::error_code ignored;
  fs::path full = fs::absolute(path, ignored).lexically_normal();
  // With /a/b as the current folder, "." normalises to "/a/b/", whose file name is empty; its
  // parent path is "/a/b". The root folder is left as it is.
  if (!full.has_filename() && full.has_parent_path() && full != full.root_path())
    full = full.parent_path();
  return full.string();
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return (fs::path(folder) / name).string();
}

// An unset variable, an empty one and a missing Environment function all count as not given.
std::optional<std::string> NonEmpty(const SearchRequest& request, const char* name) {
  if (!request.Environment) return std::nullopt;
  auto value = request.Environment(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::string HomeFolder(const SearchRequest& request) {
  if (auto home = NonEmpty(request, "HOME")) return *home;
  const passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir ? user->pw_dir : ".";
}

// The XDG rule: a relative $XDG_STATE_HOME is ignored.
std::string StateFolder(const SearchRequest& request) {
  auto state = NonEmpty(request, "XDG_STATE_HOME");
  if (state && (*state)[0] == '/') return *state;
  return HomeFolder(request) + "/.local/state";
}

bool HoldsCourse(const std::string& folder) {
  std::error_code ignored;
  return fs::is_regular_file(fs::path(folder) / std::string(CourseFileName), ignored);
}

// An existing target is left alone. A copy that fails part way is removed before the throw,
// because PrepareProgressFile would take the remains for a finished progress file at the next
// start.
void CopyTemplate(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    int error = errno;
    throw RuntimeError(error == ENOENT ? kErrorFileNotFound : kErrorFileAccess,
                       FileFailure("read", from, error));
  }
  // O_EXCL: a second start at the same moment, or a planted link, is not
  // overwritten.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    // Saved first, since close may change errno.
    int error = errno;
    ::close(in);
    if (error == EEXIST) return;
    throw RuntimeError(kErrorWriteFailed, FileFailure("create", to, error));
  }
  char buffer[4096];
  bool ok = true;
  int error = 0;
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      error = errno;
      break;
    }
    if (::write(out, buffer, static_cast<size_t>(n)) != n) {
      ok = false;
      error = errno ? errno : ENOSPC;
      break;
    }
  }
  if (ok && ::fsync(out) != 0) ok = false, error = errno;
  ::close(in);
  // A failed close counts too, but only the first error is kept for the message.
  if (::close(out) != 0 && ok) ok = false, error = errno;
  if (!ok) {
    ::unlink(to.c_str());
    throw RuntimeError(kErrorWriteFailed, FileFailure("create", to, error));
  }
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string InstalledDataDir(const std::string& programFile) {
  // The program's real place: /proc/self/exe and links to the program
  // resolved, so that share/ is found beside the bin/ it was installed in.
  std::error_code error;
  fs::path program = fs::canonical(programFile, error);
  if (error) program = programFile;
  // A program at /usr/local/bin/tutor looks in /usr/local/share/tessarin.
  fs::path beside = program.parent_path().parent_path() / "share" / "tessarin";
  if (HoldsCourse(beside.string())) return beside.lexically_normal().string();
  return TESSARIN_INSTALL_DATADIR;
}

FilePlaces FindFilePlaces(const SearchRequest& request) {
  FilePlaces places;
  bool fromCurrentFolder = false;
  // A folder named by the request or the variable wins without a test for the course file.
  if (request.DataDir) {
    places.DataDir = Absolute(*request.DataDir);
  } else if (auto env = NonEmpty(request, "TESSARIN_DATA")) {
    places.DataDir = Absolute(*env);
  } else if (HoldsCourse(".")) {
    places.DataDir = Absolute(".");
    // Set in this branch alone: when TESSARIN_DATA names the same folder, the progress still goes
    // to the state folder unless the request names a file.
    fromCurrentFolder = true;
  } else {
    places.DataDir = InstalledDataDir(request.ProgramFile);
  }

  if (request.ProgressFile) {
    places.ProgressFile = Absolute(*request.ProgressFile);
    places.ProgressIsOwnCopy = true;
  } else if (fromCurrentFolder) {
    places.ProgressFile = InFolder(places.DataDir, ProgressFileName);
  } else {
    places.ProgressFile = InFolder(Absolute(StateFolder(request) + "/tessarin"), ProgressFileName);
    places.ProgressIsOwnCopy = true;
  }
  return places;
}

void PrepareProgressFile(const FilePlaces& places) {
  if (!places.ProgressIsOwnCopy) return;
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone counts as present and is
  // not replaced.
  if (fs::exists(fs::symlink_status(places.ProgressFile, error))) return;
  fs::path folder = fs::path(places.ProgressFile).parent_path();
  fs::create_directories(folder, error);
  if (error) {
    throw RuntimeError(kErrorWriteFailed, FileFailure("create", folder.string(), error.value()));
  }
  CopyTemplate(InFolder(places.DataDir, ProgressFileName), places.ProgressFile);
}

void EnterFilePlaces(const FilePlaces& places) {
  if (::chdir(places.DataDir.c_str()) != 0) {
    int error = errno;
    throw RuntimeError(error == ENOENT ? kErrorFileNotFound : kErrorFileAccess,
                       FileFailure("open the lessons folder", places.DataDir, error));
  }
  // Reached only after the folder change has worked; the path is absolute, so the change does not
  // affect it.
  SetProgressFilePath(places.ProgressFile);
}

}  // namespace tess
