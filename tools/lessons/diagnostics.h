// Errors and warnings about lesson sources, reported as FILE:LINE: error|warning: message
// (FILE: error|warning: message about a whole file or folder), or as JSON lines.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tess::lessons {

enum class Severity { Warning, Error };

// The line of a message about a whole file or folder.
constexpr int kWholeFile = 0;

struct Diagnostic {
  std::string File;  // as the user named it: SRC_DIR/course.lesson
  int Line = 1;      // 1-based; kWholeFile for a message about the whole file
  Severity Level = Severity::Warning;
  std::string Message;
};

enum class DiagnosticFormat { Gcc, Json };

// FILE:LINE: error: message, the form editors and build tools read.
std::string FormatDiagnostic(const Diagnostic& d);
// {"file":"FILE","line":LINE,"severity":"error","message":"..."}; no "line"
// for a message about a whole file.
std::string FormatDiagnosticJson(const Diagnostic& d);

// Collects the diagnostics of one run in the order they were found.
class Reporter {
 public:
  void Error(const std::string& file, int line, std::string message);
  void Warning(const std::string& file, int line, std::string message);

  const std::vector<Diagnostic>& All() const { return all_; }
  int ErrorCount() const { return errors_; }
  int WarningCount() const { return static_cast<int>(all_.size()) - errors_; }
  bool HasErrors() const { return errors_ > 0; }

  // Every diagnostic, sorted by file and line (stable, so one line's messages
  // keep their order), one a line.
  void Print(std::ostream& out, DiagnosticFormat format = DiagnosticFormat::Gcc) const;

 private:
  std::vector<Diagnostic> all_;
  int errors_ = 0;
};

}  // namespace tess::lessons
