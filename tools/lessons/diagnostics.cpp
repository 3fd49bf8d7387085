/*
 * Collects messages in a Reporter and writes them out as text or JSON lines. Error and Warning
 * append to one list, with errors also counted; Print sorts a copy, so the list keeps the order of
 * discovery.
 */
#include "lessons/diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace tess::lessons {

namespace {

const char* SeverityName(Severity s) { return s == Severity::Error ? "error" : "warning"; }

// A JSON string: quotes, backslashes and control characters escaped, the
// rest (UTF-8 included) as it stands.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Unsigned, because UTF-8 bytes are negative where char is signed and would then pass the test
    // for control characters.
    auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string where = d.File + (d.Line == kWholeFile ? "" : ":" + std::to_string(d.Line));
  return where + ": " + SeverityName(d.Level) + ": " + d.Message;
}

std::string FormatDiagnosticJson(const Diagnostic& d) {
  std::string out = "{\"file\":" + JsonString(d.File);
  if (d.Line != kWholeFile) out += ",\"line\":" + std::to_string(d.Line);
  return out + ",\"severity\":\"" + SeverityName(d.Level) +
         "\",\"message\":" + JsonString(d.Message) + "}";
}

void Reporter::Error(const std::string& file, int line, std::string message) {
  all_.push_back({file, line, Severity::Error, std::move(message)});
  ++errors_;
}

void Reporter::Warning(const std::string& file, int line, std::string message) {
  all_.push_back({file, line, Severity::Warning, std::move(message)});
}

void Reporter::Print(std::ostream& out, DiagnosticFormat format) const {
  std::vector<Diagnostic> sorted = all_;
  // kWholeFile is 0, so messages about a whole file come before those for its numbered lines.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.File != b.File ? a.File < b.File : a.Line < b.Line;
  });
  for (const auto& d : sorted) {
    out << (format == DiagnosticFormat::Json ? FormatDiagnosticJson(d) : FormatDiagnostic(d))
        << '\n';
  }
}

}  // namespace tess::lessons
