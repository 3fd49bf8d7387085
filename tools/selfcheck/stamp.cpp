// tessarin-stamp FILE           writes FILE's check value into its check area
// tessarin-stamp --verify FILE  exit status 0 when FILE carries its check value
//
// Run by the build after each link of a program that checks itself.
#include <getopt.h>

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

constexpr const char* kUsage =
    "Usage: tessarin-stamp [--verify] FILE\n"
    "Writes FILE's check value into its check area; with --verify, exit status 0\n"
    "when FILE carries its check value and 1 when it does not.\n";

int Usage(std::ostream& out, int status) {
  out << kUsage;
  return status;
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
  enum { kVerify = 256, kHelp, kVersion };
  static const option kOptions[] = {
      {"verify", no_argument, nullptr, kVerify},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // the usage says what is wrong
  bool verify = false;
  int option;
  while ((option = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
    switch (option) {
      case kVerify:
        verify = true;
        break;
      case 'h':
      case kHelp:
        return Usage(std::cout, 0);
      case kVersion:
        std::cout << "tessarin-stamp " << TESSARIN_VERSION << "\n";
        return 0;
      default:
        return Usage(std::cerr, 2);
    }
  }
  if (argc - optind != 1) return Usage(std::cerr, 2);
  const std::string path = argv[optind];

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
