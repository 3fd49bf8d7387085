// tessarin-stamp FILE           writes FILE's check value into its check area
// tessarin-stamp --verify FILE  exit status 0 when FILE carries its check value
//
// Run by the build after each link of a program that checks itself.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "shell/check_value.h"

namespace {

// The marker of the check area, as the program's check area spells it
// (shell/self_check.cpp), and its NUL.
constexpr char kMarkerText[] = "TESSARIN-CHECK:";
static_assert(sizeof(kMarkerText) == tess::kCheckMarkerSize);

int Usage() {
  std::cerr << "usage: tessarin-stamp [--verify] FILE\n";
  return 2;
}

// Only the check area's bytes are written, in place, so the file keeps its
// permissions and everything else it has.
bool WriteDigest(const std::string& path, const std::string& image, size_t offset) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) return false;
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(image.data() + offset, static_cast<std::streamsize>(tess::kCheckDigestSize));
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  bool verify = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--verify") {
      verify = true;
    } else if (path.empty()) {
      path = arg;
    } else {
      return Usage();
    }
  }
  if (path.empty()) return Usage();

  const std::string marker(kMarkerText, sizeof(kMarkerText));
  std::string image;
  if (!tess::ReadWholeFile(path, image)) {
    std::cerr << "tessarin-stamp: cannot read " << path << "\n";
    return 1;
  }
  if (verify) {
    bool intact = tess::ImageIntact(image, marker);
    std::cout << path << (intact ? ": intact\n" : ": check value does not match\n");
    return intact ? 0 : 1;
  }
  std::string error;
  if (!tess::StampImage(image, marker, error)) {
    std::cerr << "tessarin-stamp: " << path << ": " << error << "\n";
    return 1;
  }
  size_t offset = *tess::CheckAreaDigestOffset(image, marker);
  if (!WriteDigest(path, image, offset)) {
    std::cerr << "tessarin-stamp: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
