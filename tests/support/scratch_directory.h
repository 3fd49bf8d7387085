// A fresh folder that is the current directory while a test runs (the
// program takes every file from there), and small file helpers.
#pragma once

#include <string>
#include <string_view>

namespace tess::testing {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFileBytes(const std::string& name);
bool FileExists(const std::string& name);

}  // namespace tess::testing
