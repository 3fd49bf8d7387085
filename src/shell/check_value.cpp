/*
 * Keeps a SHA-256 digest inside the very file image it covers. The digest lies directly after a
 * marker that must occur exactly once. StampImage writes the value and ImageIntact computes it
 * again and compares; both use CheckValueOf, which hashes zeros in place of the digest, so the
 * stored bytes do not affect the result.
 */
#include "shell/check_value.h"

#include <fstream>

#include <algorithm>

namespace tess {

// The search goes on one byte after each hit, so overlapping ones count: "aa" is found twice in
// "aaa".
std::vector<size_t> FindMarker(std::string_view image, std::string_view marker) {
  std::vector<size_t> found;
  if (marker.empty()) return found;
  for (size_t at = image.find(marker); at != std::string_view::npos;
       at = image.find(marker, at + 1)) {
    found.push_back(at);
  }
  return found;
}

std::optional<size_t> CheckAreaDigestOffset(std::string_view image, std::string_view marker) {
  std::vector<size_t> found = FindMarker(image, marker);
  if (found.size() != 1) return std::nullopt;
  size_t digest = found.front() + marker.size();
  if (digest + kCheckDigestSize > image.size()) return std::nullopt;
  return digest;
}

Sha256Digest CheckValueOf(std::string_view image, size_t digestOffset) {
  // Both ends are held within the image, so substr cannot throw for an offset past the end.
  digestOffset = std::min(digestOffset, image.size());
  size_t digestEnd = std::min(digestOffset + kCheckDigestSize, image.size());
  const std::string zeros(digestEnd - digestOffset, '\0');
  Sha256 hash;
  hash.Update(image.substr(0, digestOffset));
  hash.Update(zeros);
  hash.Update(image.substr(digestEnd));
  return hash.Finish();
}

bool ImageIntact(std::string_view image, std::string_view marker) {
  std::optional<size_t> offset = CheckAreaDigestOffset(image, marker);
  if (!offset) return false;
  Sha256Digest value = CheckValueOf(image, *offset);
  return std::equal(value.begin(), value.end(),
                    reinterpret_cast<const uint8_t*>(image.data() + *offset));
}

// Counts the markers itself to tell the causes apart in error. On failure the image is left
// unchanged.
bool StampImage(std::string& image, std::string_view marker, std::string& error) {
  size_t count = FindMarker(image, marker).size();
  if (count != 1) {
    error = count == 0 ? "no check area in the file"
                       : "the check marker occurs " + std::to_string(count) + " times";
    return false;
  }
  std::optional<size_t> offset = CheckAreaDigestOffset(image, marker);
  if (!offset) {
    error = "the check area runs past the end of the file";
    return false;
  }
  Sha256Digest value = CheckValueOf(image, *offset);
  std::copy(value.begin(), value.end(), image.begin() + static_cast<std::ptrdiff_t>(*offset));
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  bytes.resize(static_cast<size_t>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // A short read counts as failure, though bytes already has its new size by then. An empty file
  // succeeds with no bytes.
  return in.gcount() == static_cast<std::streamsize>(size);
}

}  // namespace tess
