#include "shell/self_check.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "screen/screen.h"
#include "script/layout.h"
#include "shell/check_value.h"

namespace tess {
namespace {

struct CheckArea {
  char Marker[kCheckMarkerSize];
  uint8_t Digest[kCheckDigestSize];
};

// The area the stamp tool fills in; the marker must match the tool's. It is
// volatile so that the program reads its marker from the file's one copy
// rather than from a constant the compiler could place elsewhere in the file.
[[gnu::used]] const volatile CheckArea ProgramCheckArea = {"TESSARIN-CHECK:", {}};
static_assert(sizeof(CheckArea) == kCheckMarkerSize + kCheckDigestSize);

std::string CheckMarker() {
  std::string marker(kCheckMarkerSize, '\0');
  for (size_t i = 0; i < kCheckMarkerSize; ++i) marker[i] = ProgramCheckArea.Marker[i];
  return marker;
}

constexpr int kWarningWaitMs = 8000;
constexpr std::array<const char*, 4> kWarningLines = {
    "The program file appears to be damaged.",
    "TESSARIN may not work as it should.",
    "Please install the program again.",
    "Press any key to go on.",
};

}  // namespace

std::string ProgramFilePath(const std::string& givenPath) {
  const char* self = "/proc/self/exe";
  if (access(self, R_OK) == 0) return self;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(givenPath, error);
  return error ? givenPath : absolute.string();
}

bool ProgramFileIntact(const std::string& path) {
  std::string image;
  if (!ReadWholeFile(path, image)) return false;
  return ImageIntact(image, CheckMarker());
}

void ShowDamagedProgramWarning() {
  constexpr int x1 = 17, y1 = 8, x2 = 63, y2 = 17;
  OpenWindow(x1, y1, x2, y2, 15, 4, 2);
  CursorOff();
  const int rows[] = {10, 11, 13, 15};
  for (size_t i = 0; i < kWarningLines.size(); ++i) {
    WriteCentered(x1, x2, rows[i], i == 0 ? 14 : 15, 4, kWarningLines[i]);
  }
  FlushKeyboard();
  TimedWait(kWarningWaitMs);
  CloseWindow();
}

void RunSelfCheck(const std::string& path) {
  if (!ProgramFileIntact(path)) ShowDamagedProgramWarning();
}

}  // namespace tess
