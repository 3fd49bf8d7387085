// The one exception of the program: a file failure that ends the run. Only
// main catches it; it restores the terminal, prints the reason (when there is
// one) and "Runtime error N" on standard error and exits with N.
#pragma once

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tess {

// Run-time error numbers, the program's exit codes after a file failure.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorFileAccess = 5;       // a file that exists but cannot be read or written
constexpr int kErrorReadPastEnd = 100;
constexpr int kErrorWriteFailed = 101;
constexpr int kErrorBadFormat = 106;      // a header count or position outside the file format

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number)
      : std::runtime_error("Runtime error " + std::to_string(number)), Number(number) {}
  // reason: one line for a person, e.g. "cannot read /x/help.bin: No such file or directory".
  RuntimeError(int number, std::string reason)
      : std::runtime_error("Runtime error " + std::to_string(number)),
        Number(number),
        Reason(std::move(reason)) {}
  int Number;
  std::string Reason;  // empty when nothing more is known
};

// The full path of a file the program names relative to its current folder,
// so that a message says which file it means wherever the program was started.
inline std::string ShownPath(const std::string& name) {
  std::error_code ignored;
  auto full = std::filesystem::absolute(name, ignored);
  return full.empty() ? name : full.lexically_normal().string();
}

// "cannot ACTION PATH: system reason" for a failure that set errno.
inline std::string FileFailure(const char* action, const std::string& name, int error) {
  return std::string("cannot ") + action + " " + ShownPath(name) + ": " + std::strerror(error);
}

}  // namespace tess
