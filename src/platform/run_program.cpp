/*
 * Starts a child with posix_spawn and blocks until waitpid has collected it. RunAndWait builds the
 * argument array and flushes stdio, then a Spawn turns the options into attributes and file
 * actions and launches with them. The exit status is dropped, so true says only that the child was
 * started.
 */
#include "platform/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace tess {
namespace {

// The spawn attributes and file actions, released however the run ends.
class Spawn {
 public:
  Spawn() {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
  }
  ~Spawn() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  Spawn(const Spawn&) = delete;
  Spawn& operator=(const Spawn&) = delete;

  void Configure(const RunOptions& options) {
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : options.DefaultSignals) sigaddset(&defaults, sig);
    // A child inherits the caller's blocked signals; the empty mask unblocks them.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setsigmask(&attr_, &none);
    // Without these flags posix_spawn ignores both sets.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (options.Quiet) {
      posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
    }
  }

  bool Run(const std::string& path, std::vector<char*>& argv) {
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions_, &attr_, argv.data(), environ) != 0) return false;
    int status = 0;
    // A handled signal can interrupt the wait; retrying keeps the caller from resuming while the
    // child still runs.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
  }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

bool RunAndWait(const std::string& path, const std::vector<std::string>& args,
                const RunOptions& options) {
  // Borrows the strings' storage, so path and args must outlive the spawn; the null ends the list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);  // nothing buffered is written twice or out of order
  Spawn spawn;
  spawn.Configure(options);
  return spawn.Run(path, argv);
}

}  // namespace tess
