// GIFT question banks as lesson source: choice and true/false questions as
// test questions, short-answer and numerical questions as the typed
// questions of a practice page. What the lessons cannot say is reported per
// question, with its line, and the rest still converts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "lessons/diagnostics.h"

namespace tess::lessons {

enum class ImportAs { PreTest, PostTest, SampleTest, Page };
// "pretest", "posttest", "sample", "page"
std::optional<ImportAs> ImportAsNamed(std::string_view name);

struct ImportResult {
  std::string Source;  // lesson source (UTF-8); empty when nothing converts
  int Converted = 0;   // questions written
};

// Converts the text of a GIFT file; each question that is not written, or
// written with a change, is a warning (a malformed one an error) at its line.
ImportResult ImportGift(std::string_view text, const std::string& path, ImportAs as, Reporter& r);

// The import-gift verb: the source on out, the report on err. Exit status 0
// when every question converted as it stands, 1 when some were reported, 2
// when the file cannot be read or nothing converts.
int RunImportGift(const std::filesystem::path& file, ImportAs as, std::ostream& out,
                  std::ostream& err);

}  // namespace tess::lessons
