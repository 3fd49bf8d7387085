// The one exception of the program: a file failure that ends the run. Only
// main catches it; it restores the terminal, prints "Runtime error N" on
// standard error and exits with N.
#pragma once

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
  int Number;
};

}  // namespace tess
