/*
 * Collects errors and warnings in the order they are found and prints them sorted by file and
 * line, each formatted as one line of text.
 */
#include "lessons/diagnostics.h"

#include <algorithm>
#include <ostream>

namespace tess::lessons {

std::string FormatDiagnostic(const Diagnostic& d) {
  return d.File + ":" + std::to_string(d.Line) + ": " +
         (d.Level == Severity::Error ? "error" : "warning") + ": " + d.Message;
}

void Reporter::Error(const std::string& file, int line, std::string message) {
  all_.push_back({file, line, Severity::Error, std::move(message)});
  // WarningCount() is the size of the list less this count, so the two must change together.
  ++errors_;
}

void Reporter::Warning(const std::string& file, int line, std::string message) {
  all_.push_back({file, line, Severity::Warning, std::move(message)});
}

void Reporter::Print(std::ostream& out) const {
  // Sorting a copy leaves All() in the order of discovery.
  std::vector<Diagnostic> sorted = all_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.File != b.File ? a.File < b.File : a.Line < b.Line;
  });
  for (const auto& d : sorted) out << FormatDiagnostic(d) << '\n';
}

}  // namespace tess::lessons
