// The key sets with which the tutoring dialogues wait, and the waits on them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "screen/screen.h"

namespace tess {

// Only "Y" and "y" of this set mean yes; every other member means no.
inline constexpr std::array<uint8_t, 8> YesNoKeys = {
    Key::Enter, Key::Esc, 'N', 'Y', 'n', 'y', Key::RightButton, Key::LeftButton};
inline constexpr std::array<uint8_t, 4> DismissKeys = {Key::Enter, Key::Esc, Key::RightButton,
                                                       Key::LeftButton};

inline bool IsKeyOf(std::span<const uint8_t> keys, uint8_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

inline bool IsYesKey(uint8_t key) { return key == 'Y' || key == 'y'; }

// Waits for a key of the set. Keys typed before the question was on the
// screen must not answer it, so pending keys are discarded before every read.
inline uint8_t WaitForKeyOf(std::span<const uint8_t> keys) {
  for (;;) {
    FlushKeyboard();
    uint8_t key = GetKey();
    if (IsKeyOf(keys, key)) return key;
  }
}

// Waits for a key of the set, taking keys as they come.
inline uint8_t GetKeyOf(std::span<const uint8_t> keys) {
  for (;;) {
    uint8_t key = GetKey();
    if (IsKeyOf(keys, key)) return key;
  }
}

}  // namespace tess
