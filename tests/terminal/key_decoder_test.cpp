/*
 * Checks that terminal input, as raw bytes or curses key codes, decodes to PC key events
 * (character and scan code) and mouse reports. A table of steps goes through Decode, which feeds a
 * fresh KeyDecoder and drains its events, and Show turns the result and the expectation into text
 * to compare. The end of a burst matters throughout, because it decides whether an Esc was a key
 * or the start of a sequence. Further tests drive the decoder by hand for fragments that expire,
 * for a terminal's own key table and for agreement with the headless key names.
 */
#include "platform/terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace tess {
namespace {

// One step of input: bytes as characters, a library key code, or the end of
// a burst (the library has nothing more for now).
struct Step {
  // Decode looks at Burst first, then at a nonzero Code, and at Bytes last, so a step carries one
  // kind of input.
  std::string Bytes;
  int Code = 0;
  bool Burst = false;
};

Step B(std::string bytes) { return Step{std::move(bytes), 0, false}; }
Step Code(int code) { return Step{"", code, false}; }
// Must stay above kDecodeCases: objects in one source file are initialised in the order they are
// defined, and the table copies this one.
const Step kBurst{"", 0, true};

InputEvent K(int ch, int scan) {
  InputEvent e;
  e.Key = KeyEvent{static_cast<uint8_t>(ch), static_cast<uint8_t>(scan)};
  return e;
}
// A key without a character, such as a function or cursor key, has character 0 and is told apart
// by its scan code alone.
InputEvent X(int scan) { return K(0, scan); }
// Columns and rows count from 0, while the terminal's reports count from 1: a report at 10;5 is
// expected as 9, 4. The position comes before the flags here but after them in MouseReport, so the
// arguments are reordered below.
InputEvent M(int button, int col, int row, bool release = false, bool motion = false,
             bool wheel = false) {
  InputEvent e;
  e.Type = InputEvent::Kind::Mouse;
  e.Mouse = MouseReport{button, release, motion, wheel, col, row};
  return e;
}

std::vector<InputEvent> Decode(const std::vector<Step>& steps) {
  KeyDecoder decoder;
  for (const Step& s : steps) {
    if (s.Burst) {
      decoder.EndOfBurst();
    } else if (s.Code != 0) {
      // The true marks the number as a key code of the library; with false it would be a Unicode
      // character.
      decoder.Feed(InputUnit{s.Code, true});
    } else {
      decoder.Feed(s.Bytes);
    }
  }
  // Closes the last burst even when the steps do not, so that an Esc still waiting for a possible
  // sequence comes out as a key.
  decoder.EndOfBurst();
  std::vector<InputEvent> out;
  for (InputEvent e; decoder.Next(e);) out.push_back(e);
  return out;
}

// Comparing text makes a failure readable, as in "key(0,59) " against "key(0,84) ". Only the part
// that belongs to the event's type is written, so leftovers in the other part cannot cause a
// mismatch. No events give an empty string.
std::string Show(const std::vector<InputEvent>& events) {
  std::string s;
  for (const auto& e : events) {
    if (e.Type == InputEvent::Kind::Key) {
      s += "key(" + std::to_string(e.Key.Char) + "," + std::to_string(e.Key.Scan) + ") ";
    } else {
      const MouseReport& m = e.Mouse;
      s += "mouse(b" + std::to_string(m.Button) + (m.Release ? " up" : "") +
           (m.Motion ? " move" : "") + (m.Wheel ? " wheel" : "") + " " + std::to_string(m.Col) +
           "," + std::to_string(m.Row) + ") ";
    }
  }
  return s;
}

struct DecodeCase {
  const char* Name;
  std::vector<Step> Input;
  std::vector<InputEvent> Expected;
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesTheKeysAndReports) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(Show(Decode(c.Input)), Show(c.Expected)) << c.Name;
}

// A modifier parameter is 1 plus the bits Shift 1, Alt 2 and Ctrl 4, so 6 is Ctrl with Shift. An
// SGR button adds 16 for Ctrl, 32 for motion and 64 for the wheel: 35 is motion with button 3. X10
// bytes carry an offset of 32 and positions also count from 1, so '+' (43) is column 10. Strings
// such as Alt-1's are split in two because a hex escape takes in every hex digit that follows it.
const DecodeCase kDecodeCases[] = {
    // Function keys in the forms terminals send.
    {"F1 (SS3)", {B("\x1bOP")}, {X(59)}},
    {"F1 (vt220)", {B("\x1b[11~")}, {X(59)}},
    {"F1 (Linux console)", {B("\x1b[[A")}, {X(59)}},
    {"F5", {B("\x1b[15~")}, {X(63)}},
    {"F10", {B("\x1b[21~")}, {X(68)}},
    {"F12", {B("\x1b[24~")}, {X(134)}},
    {"Shift-F1", {B("\x1b[1;2P")}, {X(84)}},
    {"Ctrl-F1", {B("\x1b[1;5P")}, {X(94)}},
    {"Alt-F1", {B("\x1b[1;3P")}, {X(104)}},
    {"Shift-F10", {B("\x1b[21;2~")}, {X(93)}},
    {"Ctrl-F10", {B("\x1b[21;5~")}, {X(103)}},
    {"Alt-F10", {B("\x1b[21;3~")}, {X(113)}},
    {"Ctrl-Shift-F2 counts as Ctrl", {B("\x1b[1;6Q")}, {X(95)}},
    {"Shift-F1 with the modifier after O", {B("\x1bO2P")}, {X(84)}},
    {"Shift-F3 as F13 (rxvt, Linux)", {B("\x1b[25~")}, {X(86)}},
    // Cursor and editing keys, normal and application mode.
    {"Up", {B("\x1b[A")}, {X(72)}},
    {"Down (application mode)", {B("\x1bOB")}, {X(80)}},
    {"Right", {B("\x1b[C")}, {X(77)}},
    {"Left", {B("\x1b[D")}, {X(75)}},
    {"Home", {B("\x1b[H")}, {X(71)}},
    {"Home (vt220)", {B("\x1b[1~")}, {X(71)}},
    {"End (SS3)", {B("\x1bOF")}, {X(79)}},
    {"End (vt220)", {B("\x1b[4~")}, {X(79)}},
    {"PgUp", {B("\x1b[5~")}, {X(73)}},
    {"PgDn", {B("\x1b[6~")}, {X(81)}},
    {"Ins", {B("\x1b[2~")}, {X(82)}},
    {"Del", {B("\x1b[3~")}, {X(83)}},
    {"Shift-Tab", {B("\x1b[Z")}, {X(15)}},
    {"Shift-Up is Up", {B("\x1b[1;2A")}, {X(72)}},
    {"Ctrl-Left", {B("\x1b[1;5D")}, {X(115)}},
    {"Ctrl-Up", {B("\x1b[1;5A")}, {X(141)}},
    {"Alt-Down", {B("\x1b[1;3B")}, {X(160)}},
    {"Ctrl-PgDn", {B("\x1b[6;5~")}, {X(118)}},
    {"the keypad centre", {B("\x1b[E")}, {X(76)}},
    {"keypad Enter", {B("\x1bOM")}, {K(13, 28)}},
    {"keypad digit", {B("\x1bOr")}, {K('2', 0)}},
    // Characters.
    {"a letter", {B("a")}, {K('a', 0)}},
    {"Enter", {B("\r")}, {K(13, 28)}},
    {"Tab", {B("\t")}, {K(9, 15)}},
    {"Space", {B(" ")}, {K(32, 57)}},
    {"Backspace as DEL", {B("\x7f")}, {K(8, 14)}},
    {"Backspace as ^H", {B("\x08")}, {K(8, 14)}},
    {"Ctrl-A", {B("\x01")}, {K(1, 30)}},
    {"Ctrl-@", {B(std::string(1, '\0'))}, {X(3)}},
    // Alt as a leading Esc.
    {"Alt-X", {B("\x1bx")}, {X(45)}},
    {"Alt-Shift-Q", {B("\x1bQ")}, {X(16)}},
    {"Alt-1",
     {B("\x1b"
        "1")},
     {X(120)}},
    {"Alt-Enter", {B("\x1b\r")}, {X(28)}},
    {"Esc and a character Alt gives nothing to", {B("\x1b!")}, {K(27, 1), K('!', 0)}},
    {"Alt-a as CSI u", {B("\x1b[97;3u")}, {X(30)}},
    // Esc alone and split sequences.
    {"lone Esc", {B("\x1b"), kBurst}, {K(27, 1)}},
    {"two Esc", {B("\x1b\x1b"), kBurst}, {K(27, 1), K(27, 1)}},
    {"Esc, then a letter later", {B("\x1b"), kBurst, B("a")}, {K(27, 1), K('a', 0)}},
    {"Esc at a burst's end is final",
     {B("\x1b"), kBurst, B("[A")},
     {K(27, 1), K('[', 0), K('A', 0)}},
    {"split after CSI", {B("\x1b["), kBurst, B("1;2P")}, {X(84)}},
    {"split in the parameters", {B("\x1b[1;"), kBurst, B("2P")}, {X(84)}},
    {"split after SS3", {B("\x1bO"), kBurst, B("P")}, {X(59)}},
    {"split mouse report", {B("\x1b[<0;1"), kBurst, B("0;5M")}, {M(0, 9, 4)}},
    {"fragment cut by Esc", {B("\x1b[1;\x1b[B")}, {X(80)}},
    {"fragment cut by a control character", {B("\x1b[1\r")}, {K(13, 28)}},
    {"unknown sequence swallowed", {B("\x1b[99~x")}, {K('x', 0)}},
    {"device report swallowed", {B("\x1b[?1;2cz")}, {K('z', 0)}},
    {"over-long sequence swallowed", {B("\x1b[" + std::string(60, '1') + "Ay")}, {K('y', 0)}},
    // Mouse reports.
    {"SGR press", {B("\x1b[<0;10;5M")}, {M(0, 9, 4)}},
    {"SGR release", {B("\x1b[<0;10;5m")}, {M(0, 9, 4, true)}},
    {"SGR right press", {B("\x1b[<2;1;1M")}, {M(2, 0, 0)}},
    {"SGR motion", {B("\x1b[<35;20;7M")}, {M(3, 19, 6, false, true)}},
    {"SGR drag", {B("\x1b[<32;21;7M")}, {M(0, 20, 6, false, true)}},
    {"SGR wheel", {B("\x1b[<64;5;5M")}, {M(0, 4, 4, false, false, true)}},
    {"SGR press with Ctrl", {B("\x1b[<16;3;3M")}, {M(0, 2, 2)}},
    {"X10 press", {B("\x1b[M !!")}, {M(0, 0, 0)}},
    {"X10 release", {B("\x1b[M#+%")}, {M(3, 10, 4, true)}},
    {"click among keys",
     {B("a\x1b[<0;2;2M\x1b[<0;2;2mb")},
     {K('a', 0), M(0, 1, 1), M(0, 1, 1, true), K('b', 0)}},
    // Key codes of the terminal library.
    {"KEY_F(1)", {Code(KEY_F(1))}, {X(59)}},
    {"KEY_F(10)", {Code(KEY_F(10))}, {X(68)}},
    {"KEY_F(13) is Shift-F1", {Code(KEY_F(13))}, {X(84)}},
    {"KEY_F(25) is Ctrl-F1", {Code(KEY_F(25))}, {X(94)}},
    {"KEY_F(49) is Alt-F1", {Code(KEY_F(49))}, {X(104)}},
    {"KEY_DOWN", {Code(KEY_DOWN)}, {X(80)}},
    {"KEY_NPAGE", {Code(KEY_NPAGE)}, {X(81)}},
    {"KEY_BTAB", {Code(KEY_BTAB)}, {X(15)}},
    {"KEY_BACKSPACE", {Code(KEY_BACKSPACE)}, {K(8, 14)}},
    {"KEY_ENTER", {Code(KEY_ENTER)}, {K(13, 28)}},
    {"KEY_RESIZE swallowed", {Code(KEY_RESIZE), B("k")}, {K('k', 0)}},
    {"Esc and KEY_UP is Alt-Up", {B("\x1b"), Code(KEY_UP)}, {X(152)}},
    {"Esc and KEY_F(1) is Alt-F1", {B("\x1b"), Code(KEY_F(1))}, {X(104)}},
    {"a key code cuts a fragment", {B("\x1b[1;"), Code(KEY_HOME)}, {X(71)}},
};

// Each row runs as a test of its own, numbered by its place in the table, so a row put in the
// middle renumbers those after it; the row's name appears in the failure message.
INSTANTIATE_TEST_SUITE_P(Keys, DecodeTable, ::testing::ValuesIn(kDecodeCases));

TEST(KeyDecoder, UnicodeCharactersComeInCodePage437) {
  struct Row {
    int CodePoint;
    std::vector<InputEvent> Expected;
  };
  // The scan code stays 0 for these characters. That keeps the smiley (1, 0) distinct from Ctrl-A,
  // which has the same character 1 but scan code 30.
  const Row rows[] = {
      {0xE9, {K(130, 0)}},    // e acute
      {0x2500, {K(196, 0)}},  // a box line
      {0xBD, {K(171, 0)}},    // one half
      {0x263A, {K(1, 0)}},    // the smiley glyph of character 1
      {0x4E2D, {}},           // no code-page-437 form: ignored
      {0x1F600, {}},
  };
  for (const Row& r : rows) {
    KeyDecoder d;
    d.Feed(InputUnit{r.CodePoint, false});
    std::vector<InputEvent> got;
    // No end of burst is needed here: a plain character is complete as soon as it is fed.
    for (InputEvent e; d.Next(e);) got.push_back(e);
    EXPECT_EQ(Show(got), Show(r.Expected)) << std::hex << r.CodePoint;
  }
}

TEST(KeyDecoder, HoldsAFragmentUntilItsRestOrItExpires) {
  KeyDecoder d;
  d.Feed("\x1b[<0;1");
  // Unlike a lone Esc, a sequence already begun outlives the end of the burst, since a slow line
  // may deliver the rest later.
  d.EndOfBurst();
  EXPECT_TRUE(d.HoldsPartial());
  EXPECT_FALSE(d.HasEvents());
  // Drops the fragment without an event, so the first event below is the '0' of the late bytes.
  // Had they come before this call, they would have completed a mouse report.
  d.Expire();
  EXPECT_FALSE(d.HoldsPartial());
  d.Feed("0;5Mq");  // the rest, too late: plain characters
  d.EndOfBurst();
  std::vector<InputEvent> got;
  for (InputEvent e; d.Next(e);) got.push_back(e);
  EXPECT_EQ(Show(got), Show({K('0', 0), K(';', 0), K('5', 0), K('M', 0), K('q', 0)}));
}

TEST(KeyDecoder, LoneEscIsNotHeldBack) {
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_FALSE(d.HoldsPartial());  // a lone Esc waits for the burst's end only
  d.EndOfBurst();
  InputEvent e;
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(e.Key, (KeyEvent{27, 1}));
}

TEST(KeyDecoder, TheTerminalsOwnKeyStringsOverrideTheUsualMeaning) {
  // An rxvt-like terminal whose thirteenth function key is Shift-F3.
  KeyDecoder::CodeTable table;
  // An entry replaces the usual meaning: KEY_F(13) would otherwise be Shift-F1 (84) and becomes
  // Shift-F3 (86). An entry holding nullopt silences its code, so KEY_F(14) gives no event, while
  // KEY_F(2) has no entry and keeps its usual 60.
  table[KEY_F(13)] = KeyForSequence("\x1b[25~");
  table[KEY_F(14)] = std::nullopt;
  KeyDecoder d(table);
  d.Feed(InputUnit{KEY_F(13), true});
  d.Feed(InputUnit{KEY_F(14), true});
  d.Feed(InputUnit{KEY_F(2), true});
  std::vector<InputEvent> got;
  for (InputEvent e; d.Next(e);) got.push_back(e);
  EXPECT_EQ(Show(got), Show({X(86), X(60)}));
}

// Whatever is not exactly one key gives nullopt: an empty string, two characters, a mouse report
// or an unfinished sequence.
TEST(KeyForSequence, DecodesOneWholeKeyOnly) {
  EXPECT_EQ(KeyForSequence("\x1bOP"), (KeyEvent{0, 59}));
  EXPECT_EQ(KeyForSequence("\x7f"), (KeyEvent{8, 14}));
  EXPECT_EQ(KeyForSequence("\x1b[1;2P"), (KeyEvent{0, 84}));
  EXPECT_EQ(KeyForSequence(""), std::nullopt);
  EXPECT_EQ(KeyForSequence("ab"), std::nullopt);
  EXPECT_EQ(KeyForSequence("\x1b[<0;1;1M"), std::nullopt);
  EXPECT_EQ(KeyForSequence("\x1b[1;"), std::nullopt);
}

// The terminal gives the same keystrokes as the headless host's key names,
// so that a key script means the same on both.
TEST(KeyDecoder, AgreesWithTheHeadlessKeyNames) {
  // The bytes mix the normal and application forms of the cursor keys, as with Up and Down, since
  // either form must give the named key.
  const std::pair<const char*, const char*> rows[] = {
      {"F1", "\x1bOP"},
      {"F10", "\x1b[21~"},
      {"Shift-F1", "\x1b[1;2P"},
      {"Shift-F10", "\x1b[21;2~"},
      {"Ctrl-F1", "\x1b[1;5P"},
      {"Alt-F1", "\x1b[1;3P"},
      {"Alt-F10", "\x1b[21;3~"},
      {"Up", "\x1bOA"},
      {"Down", "\x1b[B"},
      {"Left", "\x1b[D"},
      {"Right", "\x1bOC"},
      {"Home", "\x1b[H"},
      {"End", "\x1b[F"},
      {"PgUp", "\x1b[5~"},
      {"PgDn", "\x1b[6~"},
      {"Ins", "\x1b[2~"},
      {"Del", "\x1b[3~"},
      {"Shift-Tab", "\x1b[Z"},
      {"Enter", "\r"},
      {"Tab", "\t"},
      {"Backspace", "\x7f"},
      {"Space", " "},
      {"Alt-Q", "\x1bq"},
      {"Alt-M", "\x1bm"},
      {"Alt-A",
       "\x1b"
       "a"},
      {"Alt-Z", "\x1bz"},
      {"y", "y"},
  };
  for (const auto& [name, bytes] : rows) {
    EXPECT_EQ(KeyForSequence(bytes), KeyEventForName(name)) << name;
  }
  // Esc goes through a decoder by hand, because it becomes a key only once the burst has ended.
  KeyDecoder d;
  d.Feed("\x1b");
  d.EndOfBurst();
  InputEvent e;
  ASSERT_TRUE(d.Next(e));
  EXPECT_EQ(e.Key, KeyEventForName("Esc"));
}

}  // namespace
}  // namespace tess
