// The PC keyboard's scan codes: what an extended key carries (KeyEvent.Scan),
// and what the ordinary keys carry beside their character. One table for the
// terminal's key decoder, the headless host's key names and the toolkit's
// key codes.
#pragma once

#include <array>
#include <cstdint>

namespace tess::scan {

constexpr uint8_t Esc = 1, Backspace = 14, Tab = 15, Enter = 28, Space = 57;
constexpr uint8_t CtrlAt = 3;     // Ctrl-@ (Ctrl-2)
constexpr uint8_t ShiftTab = 15;  // an extended key with Tab's scan code
constexpr uint8_t AltTab = 165, AltBackspace = 14, AltEnter = 28;

// F1 to F10 and their Shift, Ctrl and Alt rows, ten codes each; F11 and F12
// alone, then with Shift, Ctrl and Alt, two codes each.
constexpr uint8_t F1 = 59, ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
constexpr uint8_t F11 = 133;

// The keys between the letters and the keypad.
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Centre = 76, Right = 77;
constexpr uint8_t End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;

// The same keys with Ctrl and with Alt (the keypad centre has no Alt code).
struct NavCodes {
  uint8_t Plain, Ctrl, Alt;
};
constexpr std::array<NavCodes, 11> kNavigation = {{
    {Home, 119, 151},
    {Up, 141, 152},
    {PgUp, 132, 153},
    {Left, 115, 155},
    {Right, 116, 157},
    {End, 117, 159},
    {Down, 145, 160},
    {PgDn, 118, 161},
    {Ins, 146, 162},
    {Del, 147, 163},
    {Centre, 143, 0},
}};

// The letter keys, a to z (Alt and a letter gives this code alone).
constexpr std::array<uint8_t, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                               36, 37, 38, 50, 49, 24, 25, 16, 19,
                                               31, 20, 22, 47, 17, 45, 21, 44};
constexpr uint8_t Letter(char c) {
  return kLetters[static_cast<size_t>((c >= 'a' ? c - 'a' : c - 'A'))];
}

// Alt with the top row: 1 to 9, 0, - and =.
constexpr uint8_t AltDigit1 = 120, AltDigit0 = 129, AltMinus = 130, AltEquals = 131;

}  // namespace tess::scan
