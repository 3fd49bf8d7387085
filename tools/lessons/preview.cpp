/*
 * Builds the lesson sources into a scratch folder, starts the tutor on it as a child process and
 * turns the way the child ended into an exit code. RunPreview makes the folder first and holds it
 * until it returns, and it waits for the child, so the data stays in place while the tutor runs.
 * The progress path handed to the tutor lies in the same folder.
 */
#include "lessons/preview.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>

#include "lessons/lesson_files.h"

extern char** environ;

namespace tess::lessons {
namespace {

constexpr int kExitSources = 1;
constexpr int kExitTarget = 2;

// The scratch folder, removed however the preview ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-preview-XXXXXX");
    // mkdtemp writes the final name over the X's in pattern, so path_ is set only afterwards. On
    // failure path_ stays empty, which RunPreview tests and the destructor skips.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The tutor installed or built beside this program, else "tessarin" on PATH.
std::string TutorProgram() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    auto beside = self.parent_path() / "tessarin";
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return "tessarin";
}

}  // namespace

int RunPreview(const std::filesystem::path& src, const std::string& target,
               const CommandSyntax& syntax, std::ostream& err) {
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    err << "tessarin-lessons: cannot make a temporary folder: " << std::strerror(errno) << "\n";
    return kExitSources;
  }
  if (RunBuild(src, scratch.Path(), BuildOptions{}, syntax, err) != 0) return kExitSources;

  std::string tutor = TutorProgram();
  std::string dataDir = scratch.Path().string();
  std::string progress = (scratch.Path() / "tessarin.dat").string();
  std::vector<std::string> words = {tutor,    "--data-dir", dataDir, "--progress",
                                    progress, "--play",     target};
  // These pointers lead into the strings of words, so words must stay unchanged until the spawn;
  // the list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  err.flush();
  pid_t pid = 0;
  int spawned = ::posix_spawnp(&pid, tutor.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    err << "tessarin-lessons: cannot start " << tutor << ": " << std::strerror(spawned) << "\n";
    return kExitSources;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A tutor ended by a signal has no exit code to pass on.
  if (!WIFEXITED(status)) return kExitSources;
  switch (WEXITSTATUS(status)) {
    case 0:
      return 0;
    case kExitTarget:
      return kExitTarget;
    default:
      return kExitSources;
  }
}

}  // namespace tess::lessons
