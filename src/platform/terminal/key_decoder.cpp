#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/scan_codes.h"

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

// The keys between the letters and the keypad, in the order of the scan
// code table's navigation keys (Shift does not change their codes).
enum class Nav { Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del, Centre };

KeyEvent NavKey(Nav nav, Modifiers m) {
  const scan::NavCodes& c = scan::kNavigation[static_cast<size_t>(nav)];
  if (m.Alt && c.Alt != 0) return Extended(c.Alt);
  if (m.Ctrl) return Extended(c.Ctrl);
  return Extended(c.Plain);
}

// Function keys 1-12 in the rows of the scan code table: plain, Shift,
// Ctrl, Alt.
std::optional<KeyEvent> FunctionKey(int n, Modifiers m) {
  if (n < 1 || n > 12) return std::nullopt;
  static constexpr std::array<int, 4> kFirstOfRow = {scan::F1, scan::ShiftF1, scan::CtrlF1,
                                                     scan::AltF1};
  int row = m.Alt ? 3 : m.Ctrl ? 2 : m.Shift ? 1 : 0;
  if (n <= 10) return Extended(kFirstOfRow[static_cast<size_t>(row)] + (n - 1));
  return Extended(scan::F11 + row * 2 + (n - 11));
}

constexpr int kEsc = 27;

std::optional<int> AltScanOfCharacter(int c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return scan::Letter(static_cast<char>(c));
  if (c >= '1' && c <= '9') return scan::AltDigit1 + (c - '1');
  switch (c) {
    case '0':
      return scan::AltDigit0;
    case '-':
      return scan::AltMinus;
    case '=':
      return scan::AltEquals;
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
      return scan::AltBackspace;
    case 9:
      return scan::AltTab;
    case 13:
      return scan::AltEnter;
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
      return KeyResult(Extended(scan::ShiftTab));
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

// The terminal library's key codes by their usual meaning, the shifted
// forms it names as the keys alone (the xterm modifier forms come as
// sequences).
constexpr std::pair<int, KeyEvent> kCursesKeys[] = {
    {KEY_UP, {0, scan::Up}},          {KEY_SR, {0, scan::Up}},
    {KEY_DOWN, {0, scan::Down}},      {KEY_SF, {0, scan::Down}},
    {KEY_LEFT, {0, scan::Left}},      {KEY_SLEFT, {0, scan::Left}},
    {KEY_RIGHT, {0, scan::Right}},    {KEY_SRIGHT, {0, scan::Right}},
    {KEY_HOME, {0, scan::Home}},      {KEY_SHOME, {0, scan::Home}},
    {KEY_A1, {0, scan::Home}},        {KEY_END, {0, scan::End}},
    {KEY_SEND, {0, scan::End}},       {KEY_C1, {0, scan::End}},
    {KEY_PPAGE, {0, scan::PgUp}},     {KEY_SPREVIOUS, {0, scan::PgUp}},
    {KEY_A3, {0, scan::PgUp}},        {KEY_NPAGE, {0, scan::PgDn}},
    {KEY_SNEXT, {0, scan::PgDn}},     {KEY_C3, {0, scan::PgDn}},
    {KEY_IC, {0, scan::Ins}},         {KEY_SIC, {0, scan::Ins}},
    {KEY_DC, {0, scan::Del}},         {KEY_SDC, {0, scan::Del}},
    {KEY_B2, {0, scan::Centre}},      {KEY_BEG, {0, scan::Centre}},
    {KEY_BTAB, {0, scan::ShiftTab}},  {KEY_BACKSPACE, {8, scan::Backspace}},
    {KEY_ENTER, {13, scan::Enter}},
};

constexpr size_t kLongestSequence = 40;

bool IsFinal(int c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

std::optional<KeyEvent> KeyForCharacter(int c) {
  switch (c) {
    case 0:
      return Extended(scan::CtrlAt);  // as the PC keyboard gives it
    case 8:
    case 127:
      return KeyEvent{8, scan::Backspace};
    case 9:
      return KeyEvent{9, scan::Tab};
    case 10:
      return KeyEvent{10, scan::Enter};  // Ctrl-Enter
    case 13:
      return KeyEvent{13, scan::Enter};
    case kEsc:
      return KeyEvent{27, scan::Esc};
    case ' ':
      return KeyEvent{32, scan::Space};
    default:
      break;
  }
  if (c >= 1 && c <= 26)
    return KeyEvent{static_cast<uint8_t>(c), scan::kLetters[static_cast<size_t>(c - 1)]};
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
  for (const auto& c : scan::kNavigation) {
    if (key.Scan == c.Plain) return c.Alt != 0 ? Extended(c.Alt) : key;
  }
  if (key.Scan >= scan::F1 && key.Scan < scan::F1 + 10)
    return Extended(key.Scan - scan::F1 + scan::AltF1);
  if (key.Scan == scan::F11 || key.Scan == scan::F11 + 1) return Extended(key.Scan + 6);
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
  for (const auto& [known, key] : kCursesKeys) {
    if (known == code) return key;
  }
  return std::nullopt;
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
