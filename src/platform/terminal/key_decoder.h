// From what the terminal sends to keystrokes and mouse reports. The terminal
// library turns the key sequences its terminal description names into key
// codes; everything else (the xterm modifier forms it does not name, mouse
// reports, Alt as a leading Esc) arrives as plain characters and is decoded
// here. Pure: no terminal is needed to run it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace tess {

// One unit of input as the terminal library delivers it: a character (a
// Unicode code point) or one of the library's key codes.
struct InputUnit {
  int Code = 0;
  bool IsKeyCode = false;
};

// A mouse report. Button 0 left, 1 middle, 2 right, 3 none (a motion with no
// button down, or a release of an unknown button).
struct MouseReport {
  int Button = 0;
  bool Release = false;
  bool Motion = false;
  bool Wheel = false;
  int Col = 0;  // cells from 0
  int Row = 0;
  bool operator==(const MouseReport&) const = default;
};

struct InputEvent {
  enum class Kind { Key, Mouse };
  Kind Type = Kind::Key;
  KeyEvent Key;
  MouseReport Mouse;
  bool operator==(const InputEvent&) const = default;
};

// The keystroke of a typed character (control characters included); nullopt
// for a character that code page 437 cannot show.
std::optional<KeyEvent> KeyForCharacter(int codePoint);

// The keystroke of one complete key sequence as a terminal sends it (a
// terminal description's key string, say); nullopt when it is no key we know.
std::optional<KeyEvent> KeyForSequence(std::string_view bytes);

// The keystroke of a terminal-library key code by its usual meaning (the
// xterm layout of the shifted function keys).
std::optional<KeyEvent> KeyForCursesCode(int code);

// The keystroke with Alt held, for a key typed after a lone Esc.
std::optional<KeyEvent> AltKeyFor(const KeyEvent& key);

class KeyDecoder {
 public:
  // Key codes whose meaning differs from KeyForCursesCode (taken from the
  // terminal's own key strings); a code mapped to nullopt is swallowed.
  using CodeTable = std::unordered_map<int, std::optional<KeyEvent>>;

  KeyDecoder() = default;
  explicit KeyDecoder(CodeTable codes) : codes_(std::move(codes)) {}

  void Feed(InputUnit unit);
  void Feed(std::string_view bytes);  // characters, one unit per byte
  // The terminal has nothing more for now. The library has already waited
  // for the rest of a sequence that starts with Esc, so a lone Esc left over
  // is the Esc key.
  void EndOfBurst();
  // Part of a sequence the library does not know is held back for its rest.
  bool HoldsPartial() const { return pending_.size() > 1 || skipping_; }
  // The rest did not come: the fragment is dropped.
  void Expire() {
    pending_.clear();
    skipping_ = false;
  }

  bool Next(InputEvent& event);
  bool HasEvents() const { return !events_.empty(); }

 private:
  void FeedCharacter(int c);
  void EmitKey(std::optional<KeyEvent> key);
  void EmitCharacter(int c);
  void FinishSequence();
  std::optional<KeyEvent> CodeKey(int code) const;

  CodeTable codes_;
  std::vector<int> pending_;  // an Esc and what followed it
  bool skipping_ = false;     // inside a sequence too long to be a key
  std::deque<InputEvent> events_;
};

}  // namespace tess
