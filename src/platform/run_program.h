// Running another program and waiting for it to end, for both hosts.
#pragma once

#include <string>
#include <vector>

namespace tess {

struct RunOptions {
  bool Quiet = false;               // standard input and output from and to /dev/null
  std::vector<int> DefaultSignals;  // signals the program starts with their default actions
};

// Runs the program at path (unchanged: no search, no shell) with args after
// its name, and waits until it ends. False when it could not be started.
bool RunAndWait(const std::string& path, const std::vector<std::string>& args,
                const RunOptions& options);

}  // namespace tess
