// Binary content files back into sources. The sources are written so that
// compiling them gives the same bytes; what the source format cannot say (a
// position inside a line, pages out of order ...) is an error naming it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lessons/diagnostics.h"

namespace tess::lessons {

// Each returns the source text (UTF-8) of one binary, or nullopt after an
// error. path names the binary in messages.
std::optional<std::string> UnpackCourse(std::string_view bytes, const std::string& path,
                                        Reporter& r);
std::optional<std::string> UnpackTopic(std::string_view bytes, const std::string& path,
                                       Reporter& r);
std::optional<std::string> UnpackHelp(std::string_view bytes, const std::string& path, Reporter& r);
std::optional<std::string> UnpackSampleTest(std::string_view bytes, const std::string& path,
                                            Reporter& r);
// The three topic names of a progress file (its scores are not part of a source).
std::optional<std::string> UnpackTopicNames(std::string_view bytes, const std::string& path,
                                            Reporter& r);

// By the binary's file name (tessarin.bin ... tessarin.dat).
std::optional<std::string> UnpackByName(const std::string& binaryName, std::string_view bytes,
                                        const std::string& path, Reporter& r);

}  // namespace tess::lessons
