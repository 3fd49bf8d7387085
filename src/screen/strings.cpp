// The string helpers of menus and lists: hot letters are the first capital.
#include "screen/screen.h"

namespace tess {
namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (IsCapital(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int FirstCapital(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsCapital(s[i])) return static_cast<int>(i + 1);
  }
  return 0;
}

uint8_t HotLetter(std::string_view s) {
  int at = FirstCapital(s);
  return at == 0 ? 0 : static_cast<uint8_t>(s[static_cast<size_t>(at - 1)]);
}

}  // namespace tess
