#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace tess {
namespace {

struct Modifiers {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
};

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Modifiers ModifiersOf(int param) {
  Modifiers m;
  if (param < 2) return m;
  int bits = param - 1;
  m.Shift = (bits & 1) != 0;
  m.Alt = (bits & 2) != 0 || (bits & 8) != 0;
  m.Ctrl = (bits & 4) != 0;
  return m;
}

KeyEvent Extended(int scan) { return KeyEvent{0, static_cast<uint8_t>(scan)}; }

// The keys between the letters and the keypad, with the PC scan codes they
// have alone, with Ctrl and with Alt (Shift does not change them).
enum class Nav { Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del, Centre };

struct NavCodes {
  int Plain, Ctrl, Alt;
};

constexpr std::array<NavCodes, 11> kNavCodes = {{
    {71, 119, 151},  // Home
    {72, 141, 152},  // Up
    {73, 132, 153},  // PgUp
    {75, 115, 155},  // Left
    {77, 116, 157},  // Right
    {79, 117, 159},  // End
    {80, 145, 160},  // Down
    {81, 118, 161},  // PgDn
    {82, 146, 162},  // Ins
    {83, 147, 163},  // Del
    {76, 143, 0},    // the keypad centre: no key code of the program, swallowed
}};

KeyEvent NavKey(Nav nav, Modifiers m) {
  const NavCodes& c = kNavCodes[static_cast<size_t>(nav)];
  if (m.Alt && c.Alt != 0) return Extended(c.Alt);
  if (m.Ctrl) return Extended(c.Ctrl);
  return Extended(c.Plain);
}

// Function keys 1-12: F1-F10 59-68, F11 133, F12 134; the shifted, Ctrl and
// Alt rows follow on (84-93, 94-103, 104-113; 135-140 for F11 and F12).
std::optional<KeyEvent> FunctionKey(int n, Modifiers m) {
  if (n < 1 || n > 12) return std::nullopt;
  static constexpr std::array<int, 4> kFirstOfRow = {59, 84, 94, 104};
  int row = m.Alt ? 3 : m.Ctrl ? 2 : m.Shift ? 1 : 0;
  if (n <= 10) return Extended(kFirstOfRow[static_cast<size_t>(row)] + (n - 1));
  return Extended(133 + row * 2 + (n - 11));
}

constexpr int kEsc = 27;

// Scan codes of the letter keys, a to z.
constexpr std::array<uint8_t, 26> kLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                  36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                  31, 20, 22, 47, 17, 45, 21, 44};

std::optional<int> AltScanOfCharacter(int c) {
  if (c >= 'a' && c <= 'z') return kLetterScans[static_cast<size_t>(c - 'a')];
  if (c >= 'A' && c <= 'Z') return kLetterScans[static_cast<size_t>(c - 'A')];
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  switch (c) {
    case '0':
      return 129;
    case '-':
      return 130;
    case '=':
      return 131;
    case '[':
      return 26;
    case ']':
      return 27;
    case ';':
      return 39;
    case '\'':
      return 40;
    case '`':
      return 41;
    case '\\':
      return 43;
    case ',':
      return 51;
    case '.':
      return 52;
    case '/':
      return 53;
    case 8:
    case 127:
      return 14;  // Alt-Backspace
    case 9:
      return 165;  // Alt-Tab
    case 13:
      return 28;  // Alt-Enter
    default:
      return std::nullopt;
  }
}

struct Csi {
  int Marker = 0;           // a private marker ('<', '?', ...) or 0
  std::vector<int> Params;  // missing parameters are 0
  std::string Intermediates;
  int Final = 0;
};

// s is Esc, an introducer ('[' or 'O') and the rest.
Csi ParseCsi(const std::vector<int>& s) {
  Csi csi;
  csi.Final = s.back();
  size_t i = 2;
  if (i < s.size() - 1 && s[i] >= '<' && s[i] <= '?') csi.Marker = s[i++];
  bool inParam = false;
  bool subParam = false;
  for (; i < s.size() - 1; ++i) {
    int c = s[i];
    if (c >= '0' && c <= '9') {
      if (!inParam) {
        csi.Params.push_back(0);
        inParam = true;
      }
      if (!subParam && csi.Params.back() < 100000)
        csi.Params.back() = csi.Params.back() * 10 + (c - '0');
    } else if (c == ';') {
      if (!inParam) csi.Params.push_back(0);
      inParam = false;
      subParam = false;
    } else if (c == ':') {
      subParam = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      csi.Intermediates += static_cast<char>(c);
    }
  }
  return csi;
}

int Param(const Csi& csi, size_t index, int missing) {
  if (index >= csi.Params.size() || csi.Params[index] == 0) return missing;
  return csi.Params[index];
}

std::optional<KeyEvent> TildeKey(int number, Modifiers m) {
  switch (number) {
    case 1:
    case 7:
      return NavKey(Nav::Home, m);
    case 2:
      return NavKey(Nav::Ins, m);
    case 3:
      return NavKey(Nav::Del, m);
    case 4:
    case 8:
      return NavKey(Nav::End, m);
    case 5:
      return NavKey(Nav::PgUp, m);
    case 6:
      return NavKey(Nav::PgDn, m);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(number - 10, m);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(number - 11, m);
    case 23:
    case 24:
      return FunctionKey(number - 12, m);
    default:
      break;
  }
  // rxvt and the Linux console send Shift-F3 to Shift-F10 as F13 to F20.
  static constexpr std::array<int, 8> kShifted = {25, 26, 28, 29, 31, 32, 33, 34};
  for (size_t k = 0; k < kShifted.size(); ++k) {
    if (number == kShifted[k]) {
      Modifiers shifted = m;
      shifted.Shift = true;
      return FunctionKey(static_cast<int>(k) + 3, shifted);
    }
  }
  return std::nullopt;
}

std::optional<KeyEvent> LetterKey(int final, Modifiers m) {
  switch (final) {
    case 'A':
      return NavKey(Nav::Up, m);
    case 'B':
      return NavKey(Nav::Down, m);
    case 'C':
      return NavKey(Nav::Right, m);
    case 'D':
      return NavKey(Nav::Left, m);
    case 'H':
      return NavKey(Nav::Home, m);
    case 'F':
      return NavKey(Nav::End, m);
    case 'E':
    case 'G':
      return NavKey(Nav::Centre, m);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(final - 'P' + 1, m);
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> KeyResult(std::optional<KeyEvent> key) {
  if (!key) return std::nullopt;
  InputEvent e;
  e.Type = InputEvent::Kind::Key;
  e.Key = *key;
  return e;
}

std::optional<InputEvent> MouseResult(int code, int col, int row, bool release) {
  InputEvent e;
  e.Type = InputEvent::Kind::Mouse;
  e.Mouse.Button = code & 3;
  e.Mouse.Motion = (code & 32) != 0;
  e.Mouse.Wheel = (code & 64) != 0;
  e.Mouse.Release = release;
  e.Mouse.Col = std::max(0, col);
  e.Mouse.Row = std::max(0, row);
  return e;
}

std::optional<InputEvent> DecodeCsi(const std::vector<int>& s) {
  // The Linux console's F1-F5: Esc [ [ A to E.
  if (s.size() == 4 && s[2] == '[') {
    if (s[3] >= 'A' && s[3] <= 'E') return KeyResult(FunctionKey(s[3] - 'A' + 1, {}));
    return std::nullopt;
  }
  // The X10 form of a mouse report: Esc [ M and three bytes, each 32 more.
  if (s.size() == 6 && s[2] == 'M') {
    int code = s[3] - 32;
    bool release = (code & 3) == 3 && (code & 64) == 0;
    return MouseResult(code, s[4] - 33, s[5] - 33, release);
  }
  Csi csi = ParseCsi(s);
  if (csi.Marker == '<') {
    if ((csi.Final != 'M' && csi.Final != 'm') || csi.Params.size() < 3) return std::nullopt;
    return MouseResult(csi.Params[0], csi.Params[1] - 1, csi.Params[2] - 1, csi.Final == 'm');
  }
  if (csi.Marker != 0 || !csi.Intermediates.empty()) return std::nullopt;
  switch (csi.Final) {
    case '~':
      return KeyResult(TildeKey(Param(csi, 0, 0), ModifiersOf(Param(csi, 1, 1))));
    case '$':
      return KeyResult(TildeKey(Param(csi, 0, 0), {true, false, false}));  // rxvt Shift
    case '^':
      return KeyResult(TildeKey(Param(csi, 0, 0), {false, false, true}));  // rxvt Ctrl
    case '@':
      return KeyResult(TildeKey(Param(csi, 0, 0), {true, false, true}));
    case 'Z':
      return KeyResult(Extended(15));
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt Shift-arrows
      return KeyResult(LetterKey(csi.Final - 'a' + 'A', {}));
    case 'u': {  // a character with modifiers, as some terminals report it
      int code = Param(csi, 0, 0);
      Modifiers m = ModifiersOf(Param(csi, 1, 1));
      if (m.Alt) {
        if (auto scan = AltScanOfCharacter(code)) return KeyResult(Extended(*scan));
        return std::nullopt;
      }
      if (m.Ctrl && ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))) {
        return KeyResult(KeyForCharacter(code & 0x1F));
      }
      return KeyResult(KeyForCharacter(code));
    }
    default:
      // Esc [ 1 ; 2 P and the like: a key letter after "1;modifier".
      return KeyResult(LetterKey(csi.Final, ModifiersOf(Param(csi, 1, 1))));
  }
}

std::optional<InputEvent> DecodeSs3(const std::vector<int>& s) {
  Csi csi = ParseCsi(s);
  // Some terminals put the modifier straight after the O: Esc O 2 P.
  Modifiers m = ModifiersOf(csi.Params.empty() ? 1 : csi.Params.back());
  int f = csi.Final;
  if (f >= 'a' && f <= 'd') {  // rxvt Ctrl-arrows
    return KeyResult(LetterKey(f - 'a' + 'A', {false, false, true}));
  }
  if (f == 'M') return KeyResult(KeyForCharacter(13));  // keypad Enter
  if (f == 'X') return KeyResult(KeyForCharacter('='));
  // The keypad in application mode: j * k + l , m - n . o / and p-y 0-9.
  if (f >= 'j' && f <= 'y') {
    static constexpr char kKeypad[] = "*+,-./0123456789";
    return KeyResult(KeyForCharacter(kKeypad[f - 'j']));
  }
  return KeyResult(LetterKey(f, m));
}

std::optional<InputEvent> DecodeSequence(const std::vector<int>& s) {
  if (s.size() < 3) return std::nullopt;
  if (s[1] == '[') return DecodeCsi(s);
  if (s[1] == 'O') return DecodeSs3(s);
  return std::nullopt;
}

constexpr size_t kLongestSequence = 40;

bool IsFinal(int c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

std::optional<KeyEvent> KeyForCharacter(int c) {
  switch (c) {
    case 0:
      return Extended(3);  // Ctrl-@, as the PC keyboard gives it
    case 8:
    case 127:
      return KeyEvent{8, 14};
    case 9:
      return KeyEvent{9, 15};
    case 10:
      return KeyEvent{10, 28};  // Ctrl-Enter
    case 13:
      return KeyEvent{13, 28};
    case kEsc:
      return KeyEvent{27, 1};
    case ' ':
      return KeyEvent{32, 57};
    default:
      break;
  }
  if (c >= 1 && c <= 26)
    return KeyEvent{static_cast<uint8_t>(c), kLetterScans[static_cast<size_t>(c - 1)]};
  if (c > 0 && c < 32) return KeyEvent{static_cast<uint8_t>(c), 0};
  if (c < 0) return std::nullopt;
  auto ch = UnicodeToCp437(static_cast<char32_t>(c));
  if (!ch || *ch == 0) return std::nullopt;
  return KeyEvent{*ch, 0};
}

std::optional<KeyEvent> AltKeyFor(const KeyEvent& key) {
  if (key.Char != 0) {
    if (auto scan = AltScanOfCharacter(key.Char)) return Extended(*scan);
    return std::nullopt;
  }
  for (const auto& c : kNavCodes) {
    if (key.Scan == c.Plain) return c.Alt != 0 ? Extended(c.Alt) : key;
  }
  if (key.Scan >= 59 && key.Scan <= 68) return Extended(key.Scan + 45);
  if (key.Scan == 133 || key.Scan == 134) return Extended(key.Scan + 6);
  return key;
}

std::optional<KeyEvent> KeyForSequence(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  KeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.EndOfBurst();
  InputEvent e;
  if (decoder.HoldsPartial() || !decoder.Next(e) || decoder.HasEvents()) return std::nullopt;
  if (e.Type != InputEvent::Kind::Key) return std::nullopt;
  return e.Key;
}

std::optional<KeyEvent> KeyForCursesCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    int n = code - KEY_F0;
    int group = (n - 1) / 12;  // xterm: plain, Shift, Ctrl, Ctrl-Shift, Alt, Alt-Shift
    Modifiers m;
    m.Shift = group == 1 || group == 3 || group == 5;
    m.Ctrl = group == 2 || group == 3;
    m.Alt = group >= 4;
    return FunctionKey((n - 1) % 12 + 1, m);
  }
  switch (code) {
    case KEY_UP:
    case KEY_SR:
      return NavKey(Nav::Up, {});
    case KEY_DOWN:
    case KEY_SF:
      return NavKey(Nav::Down, {});
    case KEY_LEFT:
    case KEY_SLEFT:
      return NavKey(Nav::Left, {});
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return NavKey(Nav::Right, {});
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
      return NavKey(Nav::Home, {});
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
      return NavKey(Nav::End, {});
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return NavKey(Nav::PgUp, {});
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return NavKey(Nav::PgDn, {});
    case KEY_IC:
    case KEY_SIC:
      return NavKey(Nav::Ins, {});
    case KEY_DC:
    case KEY_SDC:
      return NavKey(Nav::Del, {});
    case KEY_B2:
    case KEY_BEG:
      return NavKey(Nav::Centre, {});
    case KEY_BTAB:
      return Extended(15);
    case KEY_BACKSPACE:
      return KeyForCharacter(8);
    case KEY_ENTER:
      return KeyForCharacter(13);
    default:
      return std::nullopt;
  }
}

std::optional<KeyEvent> KeyDecoder::CodeKey(int code) const {
  if (auto it = codes_.find(code); it != codes_.end()) return it->second;
  return KeyForCursesCode(code);
}

void KeyDecoder::EmitKey(std::optional<KeyEvent> key) {
  if (!key) return;
  InputEvent e;
  e.Type = InputEvent::Kind::Key;
  e.Key = *key;
  events_.push_back(e);
}

void KeyDecoder::EmitCharacter(int c) { EmitKey(KeyForCharacter(c)); }

void KeyDecoder::Feed(InputUnit unit) {
  if (!unit.IsKeyCode) {
    FeedCharacter(unit.Code);
    return;
  }
  if (pending_.size() == 1) {
    // Esc and then a key: that key with Alt.
    pending_.clear();
    if (auto key = CodeKey(unit.Code)) EmitKey(AltKeyFor(*key));
    return;
  }
  pending_.clear();  // a fragment interrupted by a whole key was no sequence
  skipping_ = false;
  EmitKey(CodeKey(unit.Code));
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (char b : bytes) Feed(InputUnit{static_cast<unsigned char>(b), false});
}

void KeyDecoder::FinishSequence() {
  if (auto e = DecodeSequence(pending_)) events_.push_back(*e);
  pending_.clear();
}

void KeyDecoder::FeedCharacter(int c) {
  if (skipping_) {
    // The rest of an over-long sequence, up to its final character.
    if (c >= 0x20 && c <= 0x3F) return;
    skipping_ = false;
    if (IsFinal(c)) return;
  }
  if (pending_.empty()) {
    if (c == kEsc) {
      pending_.push_back(c);
    } else {
      EmitCharacter(c);
    }
    return;
  }
  if (pending_.size() == 1) {
    if (c == '[' || c == 'O') {
      pending_.push_back(c);
      return;
    }
    pending_.clear();
    if (c == kEsc) {
      EmitCharacter(kEsc);
      pending_.push_back(c);
      return;
    }
    // Alt and a key; a character Alt gives no key code to is kept as typed,
    // after the Esc, so that nothing typed quickly after Esc is lost.
    if (auto scan = AltScanOfCharacter(c)) {
      EmitKey(Extended(*scan));
    } else {
      EmitCharacter(kEsc);
      EmitCharacter(c);
    }
    return;
  }
  bool csi = pending_[1] == '[';
  bool x10 = csi && pending_.size() >= 3 && pending_[2] == 'M';
  if (x10) {  // the three bytes of an X10 mouse report may be anything
    pending_.push_back(c);
    if (pending_.size() == 6) FinishSequence();
    return;
  }
  if (c == kEsc || c < 0x20 || c > 0x7E) {
    // Not part of a sequence: the fragment is dropped, the character stands.
    pending_.clear();
    FeedCharacter(c);
    return;
  }
  pending_.push_back(c);
  if (csi && pending_.size() == 3 && (c == '[' || c == 'M')) return;
  if (IsFinal(c)) {
    FinishSequence();
  } else if (pending_.size() >= kLongestSequence) {
    pending_.clear();
    skipping_ = true;
  }
}

void KeyDecoder::EndOfBurst() {
  if (pending_.size() == 1) {
    pending_.clear();
    EmitCharacter(kEsc);
  }
}

bool KeyDecoder::Next(InputEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

}  // namespace tess
