// The check value of a program file, shared by the program (which checks its
// own file at start-up) and the stamp tool (which writes the value into the
// file after linking).
//
// A program file holds one check area: a 16-byte marker (the text
// "TESSARIN-CHECK:" and a NUL) followed by 32 bytes for the digest. The check
// value is the SHA-256 of the whole file with those 32 bytes taken as zero, so
// that writing the value in does not change it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/sha256.h"

namespace tess {

// The marker's text is spelt out in two places only: the check area's
// initialiser (shell/self_check.cpp) and the stamp tool. A program file must
// hold it exactly once, so no header names it (a constant here would put more
// copies into every program that includes it); the program reads the marker
// back from its own check area, and the stamp tool refuses a file in which it
// does not find exactly one.
constexpr size_t kCheckMarkerSize = 16;  // the text and a NUL
constexpr size_t kCheckDigestSize = 32;

// Every offset at which marker occurs in image.
std::vector<size_t> FindMarker(std::string_view image, std::string_view marker);

// Where the digest of image's one check area begins, or nothing when the
// marker does not occur exactly once (or the area runs past the end).
std::optional<size_t> CheckAreaDigestOffset(std::string_view image, std::string_view marker);

// The SHA-256 of image with the digest bytes at digestOffset taken as zero.
Sha256Digest CheckValueOf(std::string_view image, size_t digestOffset);

// True when image has one check area and it holds image's check value.
bool ImageIntact(std::string_view image, std::string_view marker);

// Reads a whole file into bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes image's check value into its check area. False, with a reason, when
// the image has no single check area.
bool StampImage(std::string& image, std::string_view marker, std::string& error);

}  // namespace tess
