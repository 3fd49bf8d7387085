// Key codes, the key wait with its mouse rules, and the string helpers.
#include <optional>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace tess {
namespace {

using testing::ScreenTest;

// Feeds scripted keys and mouse events to a headless host and checks the codes, pauses and
// leftovers that come out. KeyCodeOf turns one event into a code, with 0 for an event to be
// ignored; GetKey and KeyWaiting apply that rule to the waiting input, and GetKey adds mouse
// movement and buttons. Time is the host's own clock, so pauses are checked exactly. A plain key
// at the end of a script is what GetKey returns when the mouse events before it gave nothing. The
// string and colour helpers at the end need no host.
TEST(KeyCodeOf, NamedKeysGiveTheirCodes) {
  struct Row {
    const char* name;
    int code;
  };
  // Extended scan codes up to 127 gain 128, so Scan-127 gives 255. From 128 on that would overflow
  // a byte, and 6 is added instead: 128 gives 134 and 140 gives 146.
  const Row rows[] = {
      {"a", 'a'},        {"Y", 'Y'},        {"Enter", Key::Enter}, {"Esc", Key::Esc},
      {"Tab", Key::Tab}, {"Backspace", 8},  {"Space", 32},         {"é", 0x82},
      {"F1", 187},       {"F10", 196},      {"Shift-F1", 212},     {"Shift-F10", 221},
      {"Ctrl-F1", 222},  {"Ctrl-F10", 231}, {"Alt-F1", 232},       {"Alt-F10", 241},
      {"Home", 199},     {"Up", 200},       {"PgUp", 201},         {"Left", 203},
      {"Right", 205},    {"End", 207},      {"Down", 208},         {"PgDn", 209},
      {"Ins", 210},      {"Del", 211},      {"Shift-Tab", 143},    {"Alt-Q", 144},
      {"Alt-P", 153},    {"Alt-A", 158},    {"Alt-L", 166},        {"Alt-Z", 172},
      {"Alt-M", 178},    {"Scan-127", 255}, {"Scan-128", 134},     {"Scan-140", 146},
  };
  for (const auto& r : rows) {
    auto key = KeyEventForName(r.name);
    ASSERT_TRUE(key) << r.name;
    EXPECT_EQ(KeyCodeOf(*key), r.code) << r.name;
  }
}

TEST(KeyCodeOf, ExtendedKeysOutsideTheListsAreIgnored) {
  // The gaps between the kept ranges, and everything above 140.
  const int ignored[] = {0,  1,  3,  14, 26, 28, 29, 39,  43,  51,
                         57, 58, 69, 70, 74, 76, 78, 141, 200, 255};
  for (int scan : ignored) {
    // A character of 0 marks the event as extended, so the scan code decides; the result 0 stands
    // for no key.
    EXPECT_EQ(KeyCodeOf(KeyEvent{0, static_cast<uint8_t>(scan)}), 0) << "scan " << scan;
  }
  // An ordinary key is its character, whatever its scan code.
  EXPECT_EQ(KeyCodeOf(KeyEvent{224, 76}), 224);
}

TEST_F(ScreenTest, GetKeySwallowsIgnoredExtendedKeys) {
  host.AddScript("key Scan-76\nkey Scan-200\nkey F1\nkey Down\n");
  EXPECT_EQ(GetKey(), Key::F1);
  EXPECT_EQ(GetKey(), Key::Down);
  EXPECT_FALSE(host.InputLeft());
}

TEST_F(ScreenTest, GetKeyShowsTheScreenBeforeWaiting) {
  PutText(3, 4, 14, 1, "shown");
  MoveCursor(7, 9);
  host.AddScript("key a\n");
  EXPECT_EQ(GetKey(), 'a');
  // Reads the cells handed to the host, not the toolkit's own screen, so this fails if GetKey
  // waits without presenting first.
  EXPECT_EQ(testing::Chars(host.Cells(), 4, 3, 7), "shown");
  EXPECT_EQ(host.Cells()[CellIndex(3, 4)].Attr, 0x1E);
  EXPECT_EQ(host.Cursor().Col, 7);
  EXPECT_EQ(host.Cursor().Row, 9);
}

// The pointer starts at column 40, row 13 (39, 12 counted from 0) at each
// GetKey; a move beyond the step gives a movement code, a smaller one nothing.
TEST_F(ScreenTest, GetKeyMouseMovementThresholds) {
  struct Row {
    int dx, dy, vstep, hstep;
    std::optional<int> code;  // nullopt: the move gives nothing
  };
  const Row rows[] = {
      {0, 2, 1, 1, Key::MouseDown},   {0, -2, 1, 1, Key::MouseUp},    {2, 0, 1, 1, Key::MouseRight},
      {-2, 0, 1, 1, Key::MouseLeft},  {0, 1, 1, 1, std::nullopt},     {1, -1, 1, 1, std::nullopt},
      {-1, 0, 1, 1, std::nullopt},    {3, 2, 1, 1, Key::MouseDown},  // vertical goes first
      {-3, -2, 1, 1, Key::MouseUp},   {2, 0, 1, 2, std::nullopt},     {3, 0, 1, 2, Key::MouseRight},
      {-3, 1, 1, 2, Key::MouseLeft},  {0, 2, 2, 1, std::nullopt},     {0, -3, 2, 1, Key::MouseUp},
      {40, 12, 1, 1, Key::MouseDown}, {-39, 0, 1, 1, Key::MouseLeft},
  };
  for (const auto& r : rows) {
    HeadlessPlatform h;
    InitToolkit(h);
    SetMouseVerticalStep(r.vstep);
    SetMouseHorizontalStep(r.hstep);
    h.AddScript("mouse move " + std::to_string(r.dx) + " " + std::to_string(r.dy) + "\nkey z\n");
    int expected = r.code ? *r.code : 'z';
    EXPECT_EQ(GetKey(), expected) << r.dx << "," << r.dy << " steps " << r.vstep << "/" << r.hstep;
  }
}

TEST_F(ScreenTest, GetKeyPutsThePointerBackEachTime) {
  host.AddScript("mouse move 0 3\nmouse move 0 3\n");
  EXPECT_EQ(GetKey(), Key::MouseDown);
  EXPECT_EQ(GetKey(), Key::MouseDown);  // from row 13 again, not from row 16
  // Both distances exceed the step and the vertical one is reported. The 7 columns are then lost
  // with the pointer reset, so the next call gives a, not MouseRight.
  host.AddScript("mouse move 7 -4\nkey a\n");
  EXPECT_EQ(GetKey(), Key::MouseUp);
  EXPECT_EQ(GetKey(), 'a');
  MouseReading m = ReadMouse();  // column 40, row 13 counted from 1
  EXPECT_EQ(m.Col, 39);
  EXPECT_EQ(m.Row, 12);
}

TEST_F(ScreenTest, GetKeyButtonsPauseAndAreTakenOnce) {
  host.AddScript("mouse left\nmouse right\nkey z\n");
  EXPECT_EQ(GetKey(), Key::LeftButton);
  EXPECT_EQ(host.NowMs(), 200);
  EXPECT_EQ(GetKey(), Key::RightButton);
  EXPECT_EQ(host.NowMs(), 400);
  EXPECT_EQ(GetKey(), 'z');  // no press is left over to give a second code
  EXPECT_EQ(host.NowMs(), 400);
}

TEST_F(ScreenTest, GetKeyBothButtonsGiveNothing) {
  // Events stamped at 0 are seen in one poll, where a single press would have given a button code;
  // the two cancel out and z comes through.
  host.AddScript("at 0 mouse left\nat 0 mouse right\nwait 10\nkey z\n");
  EXPECT_EQ(GetKey(), 'z');
}

TEST_F(ScreenTest, GetKeyMovementReplacesAButtonOfTheSamePoll) {
  host.AddScript("at 0 mouse move 0 2\nat 0 mouse left\nwait 10\nkey z\n");
  EXPECT_EQ(GetKey(), Key::MouseDown);
  EXPECT_EQ(host.NowMs(), 200);  // the button still had its pause
}

TEST_F(ScreenTest, GetKeyKeysComeBeforeTheMouse) {
  host.AddScript("at 0 key a\nat 0 mouse left\n");
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(GetKey(), Key::LeftButton);
}

// Three targets on row 5 (columns 10-14, 20-24, 30-34) and what the pointer
// did to them: GetKey's codes, in order, and the targets it highlighted.
struct PointingRun {
  std::vector<int> Codes;
  std::vector<int> Highlighted;
};

PointingRun RunPointing(HeadlessPlatform& host, const std::string& script, int keys) {
  PointingRun run;
  PointTargets targets({{10, 14, 5}, {20, 24, 5}, {30, 34, 5}},
                       [&](int t) {
                         // Like a selector, asked again for the same item nothing changes.
                         if (run.Highlighted.empty() || run.Highlighted.back() != t)
                           run.Highlighted.push_back(t);
                       });
  host.AddScript(script);
  for (int i = 0; i < keys; ++i) run.Codes.push_back(GetKey());
  return run;
}

TEST_F(ScreenTest, GetKeyPointsAtTargetsWhereTheHostKnowsThePointer) {
  struct Row {
    const char* What;
    const char* Script;
    int Keys;
    std::vector<int> Codes;
    std::vector<int> Highlighted;
  };
  const Row rows[] = {
      {"over a target: highlighted, no key", "mouse at 21 5\nkey z\n", 1, {'z'}, {2}},
      {"the first and last cell count", "mouse at 10 5\nmouse at 34 5\nkey z\n", 1, {'z'}, {1, 3}},
      {"beside, above or below: nothing",
       "mouse at 15 5\nmouse at 20 4\nmouse at 20 6\nkey z\n",
       1,
       {'z'},
       {}},
      {"a click on a target chooses it", "click 32 5\nkey z\n", 2, {Key::Enter, 'z'}, {3}},
      {"a click elsewhere is the left button",
       "click 50 5\nkey z\n",
       2,
       {Key::LeftButton, 'z'},
       {}},
      {"a right click is the right button, wherever",
       "mouse at 12 5\nmouse right\nkey z\n",
       2,
       {Key::RightButton, 'z'},
       {1}},
      {"moves far from home step nothing",
       "mouse at 1 1\nmouse at 80 25\nmouse move 0 -9\nkey z\n",
       1,
       {'z'},
       {}},
      {"a pointer moved onto a target by steps",
       "mouse at 18 5\nmouse move 4 0\nkey z\n",
       1,
       {'z'},
       {2}},
  };
  for (const Row& r : rows) {
    testing::RecordingHost h;
    InitToolkit(h);
    PointingRun run = RunPointing(h, r.Script, r.Keys);
    EXPECT_EQ(run.Codes, r.Codes) << r.What;
    EXPECT_EQ(run.Highlighted, r.Highlighted) << r.What;
  }
}

TEST_F(ScreenTest, APointedClickIsTakenOnceWithTheButtonsPause) {
  PointingRun run = RunPointing(host, "click 20 5\nmouse at 50 5\nmouse left\nkey z\n", 3);
  EXPECT_EQ(run.Codes, (std::vector<int>{Key::Enter, Key::LeftButton, 'z'}));
  EXPECT_EQ(host.NowMs(), 400);  // each press had its 200 ms
}

// A selector's wait: a click beside its targets chooses nothing there, while
// a "press a key or a mouse button" wait (no targets) and a relative mouse
// still take the left button.
TEST_F(ScreenTest, AChoiceKeyIsNeverAClickBesideTheTargets) {
  {
    PointTargets targets({{10, 14, 5}}, nullptr);
    host.AddScript("click 40 5\nclick 12 5\n");
    EXPECT_EQ(GetChoiceKey(), Key::Enter);  // the click beside was passed over
  }
  host.AddScript("click 40 5\n");
  EXPECT_EQ(GetChoiceKey(), Key::LeftButton);  // no targets declared

  testing::RecordingHost relative;
  InitToolkit(relative);
  PointTargets targets({{10, 14, 5}}, nullptr);
  relative.AddScript("mouse left\n");
  EXPECT_EQ(GetChoiceKey(), Key::LeftButton);
}

TEST_F(ScreenTest, TargetsEndWithTheirDeclaration) {
  {
    PointTargets outer({{1, 5, 1}}, nullptr);
    {
      PointTargets inner({{10, 14, 2}, {20, 24, 2}}, nullptr);
      EXPECT_EQ(PointTargetAt(21, 2), 2);
      EXPECT_EQ(PointTargetAt(3, 1), 0);  // the outer one is hidden
    }
    EXPECT_EQ(PointTargetAt(3, 1), 1);
  }
  EXPECT_TRUE(DeclaredPointTargets().empty());
  host.AddScript("click 3 1\n");
  EXPECT_EQ(GetKey(), Key::LeftButton);  // no targets: a click is the left button
}

TEST_F(ScreenTest, AClickATimedWaitUsedUpChoosesNothingLater) {
  host.AddScript("click 12 5\n");
  host.WaitForInput(kNoDeadline);
  EXPECT_EQ(ReadMouse().Button, 1);
  ResetMouse();
  PointingRun run = RunPointing(host, "wait 10\nkey z\n", 1);
  EXPECT_EQ(run.Codes, (std::vector<int>{'z'}));
  EXPECT_EQ(run.Highlighted, (std::vector<int>{1}));  // where the pointer is still counts
}

TEST(GetKeyWithoutMouse, NeverGivesMouseCodes) {
  HeadlessPlatform host(HeadlessPlatform::Options{.Mouse = false});
  InitToolkit(host);
  EXPECT_FALSE(MousePresent());
  host.AddScript("mouse move 0 5\nmouse left\nmouse right\nmouse move -9 0\nkey z\n");
  EXPECT_EQ(GetKey(), 'z');
  MouseReading m = ReadMouse();
  EXPECT_EQ(m.Button, 0);
}

TEST_F(ScreenTest, GetKeyEndsAHeadlessRunWhenInputIsExhausted) {
  host.AddScript("mouse move 0 1\n");
  EXPECT_THROW(GetKey(), InputExhausted);
}

TEST_F(ScreenTest, ReadMouseReportsButtonsAndCell) {
  host.AddScript("at 0 mouse left\nat 0 mouse right\n");
  MouseReading m = ReadMouse();
  EXPECT_EQ(m.Button, 3);
  // Before any GetKey the pointer is at 40, 12 counted from 0, not the 39, 12 GetKey puts it back
  // to, which is why -40, -12 below reaches 0, 0.
  EXPECT_EQ(m.Col, 40);
  EXPECT_EQ(m.Row, 12);
  host.AddScript("mouse move -40 -12\nmouse right\n");
  m = ReadMouse();
  EXPECT_EQ(m.Button, 0);
  EXPECT_EQ(m.Col, 0);
  EXPECT_EQ(m.Row, 0);
  m = ReadMouse();
  EXPECT_EQ(m.Button, 2);
}

TEST_F(ScreenTest, KeyWaitingAndFlushKeyboard) {
  EXPECT_FALSE(KeyWaiting());
  host.AddScript("at 0 key a\nat 0 key b\n");
  EXPECT_TRUE(KeyWaiting());
  FlushKeyboard();
  EXPECT_FALSE(KeyWaiting());
}

// A wait that polls KeyWaiting and then reads the key with GetKey must not
// block on a key that GetKey would swallow.
TEST_F(ScreenTest, KeyWaitingSkipsIgnoredExtendedKeys) {
  host.AddScript("key Scan-76\n");
  EXPECT_FALSE(KeyWaiting());   // the keypad centre is dropped
  host.AddScript("key Scan-76\nkey Alt-F1\n");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), Key::AltF1);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(ScreenTest, ALookedAtKeyIsStillFlushedAndStillTyped) {
  host.AddScript("at 0 key x\n");
  ASSERT_TRUE(KeyWaiting());
  // KeyWaiting has looked at x already; a key it has seen must still be dropped by a flush and, as
  // y shows below, still reach line input.
  FlushKeyboard();
  EXPECT_FALSE(KeyWaiting());
  host.AddScript("key y\nkey Enter\n");
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ConsoleReadLine(10), "y");
}

TEST_F(ScreenTest, LineInputShowsTheCursorWhileTyping) {
  CursorOff();
  host.AddScript("key x\nkey Enter\n");
  EXPECT_EQ(ConsoleReadLine(10), "x");
  ASSERT_FALSE(host.Frames.empty());
  EXPECT_TRUE(host.Frames.back().Cursor.Shape.Visible);   // shown while waiting for Enter
  EXPECT_FALSE(GetCursorShape().Visible);                  // hidden again afterwards
}

TEST(StringHelpers, LowerCaseFirstCapitalHotLetter) {
  struct Row {
    const char* text;
    const char* lower;
    int capital;
  };
  // The capital is a position counted from 1, with 0 for none. Case handling covers A to Z alone:
  // the bytes 0x8E and 0x80 are skipped and kept, and so are @ and [, which border the range.
  const Row rows[] = {{"Quit", "quit", 1},
                      {"the Tutor", "the tutor", 5},
                      {"no capitals 123", "no capitals 123", 0},
                      {"", "", 0},
                      {"\x8E\x80x Report", "\x8E\x80x report", 5},
                      {"@[`{AZ", "@[`{az", 5}};
  for (const auto& r : rows) {
    EXPECT_EQ(LowerCase(r.text), r.lower) << r.text;
    EXPECT_EQ(FirstCapital(r.text), r.capital) << r.text;
    EXPECT_EQ(HotLetter(r.text), r.capital ? r.text[r.capital - 1] : 0) << r.text;
  }
}

TEST(MakeAttr, ColoursAndBlink) {
  struct Row {
    int fg, bg;
    uint8_t attr;
  };
  // The foreground keeps its low 4 bits and the background its low 3, shifted up by 4. A 16 or 128
  // in the foreground sets the blink bit 0x80: 22 on 3 is 6 + 0x30 + 0x80 = 0xB6. 256 has no bit
  // in the low byte and gives 0.
  const Row rows[] = {{7, 0, 0x07},  {14, 1, 0x1E}, {15, 7, 0x7F},  {0, 8, 0x00},   {16, 0, 0x80},
                      {22, 3, 0xB6}, {31, 1, 0x9F}, {128, 0, 0x80}, {256, 0, 0x00}, {-1, -1, 0xFF}};
  for (const auto& r : rows) EXPECT_EQ(MakeAttr(r.fg, r.bg), r.attr) << r.fg << "/" << r.bg;
}

}  // namespace
}  // namespace tess
