/*
 * Tests the platform that runs without a screen or keyboard, fed by a text script.
 * ParseInputScript turns the script into events, and HeadlessPlatform hands them out as keys,
 * polled mouse state or queued pointer events while a simulated clock moves on. Events without a
 * time are offered in turn, each after the one before it was taken; events with "at" fall due by
 * the clock alone. Tones and screens come out as text that can be compared exactly.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tess {
namespace {

// A key is a character and a scan code. Plain characters carry scan code 0, function and arrow
// keys carry character 0, and Enter, Esc and Space carry both. The letter é gives 0x82, its
// code-page-437 byte.
TEST(InputScript, KeyNames) {
  struct Row {
    const char* name;
    KeyEvent key;
  };
  const Row rows[] = {{"a", {'a', 0}},        {"Y", {'Y', 0}},         {"1", {'1', 0}},
                      {"Enter", {13, 28}},    {"Esc", {27, 1}},        {"Space", {32, 57}},
                      {"F1", {0, 59}},        {"F10", {0, 68}},        {"Shift-F1", {0, 84}},
                      {"Ctrl-F10", {0, 103}}, {"Alt-F1", {0, 104}},    {"Down", {0, 80}},
                      {"Shift-Tab", {0, 15}}, {"Alt-Q", {0, 16}},      {"Scan-76", {0, 76}},
                      {"#", {'#', 0}},        {"é", {0x82, 0}}};
  for (const auto& r : rows) EXPECT_EQ(KeyEventForName(r.name), r.key) << r.name;
  EXPECT_FALSE(KeyEventForName("Nope"));
  // A name of more than one character must be a known key name; it is not taken as text to type.
  EXPECT_FALSE(KeyEventForName("ab"));
}

TEST(InputScript, ParsesEventsWaitsAndComments) {
  auto events = ParseInputScript(
      "# a comment\n"
      "key Enter   # trailing comment\n"
      "wait 500\n"
      "text a b\n"
      "mouse move -1 2\n"
      "at 1000 key x\n"
      "snap\n");
  // One key, three characters of text including the space, one move, one timed key and one snap
  // make seven. The comment line and the wait make no event of their own.
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].Key, (KeyEvent{13, 28}));
  EXPECT_EQ(events[1].Key.Char, 'a');
  EXPECT_EQ(events[1].WaitMs, 500);   // the wait holds back the next event only
  EXPECT_EQ(events[2].Key.Char, ' ');
  EXPECT_EQ(events[2].WaitMs, 0);
  EXPECT_EQ(events[3].Key.Char, 'b');
  EXPECT_EQ(events[4].Type, ScriptedEvent::Kind::MouseMove);
  EXPECT_EQ(events[4].Dx, -1);
  EXPECT_EQ(events[4].Dy, 2);
  EXPECT_EQ(events[5].AtMs, 1000);
  EXPECT_EQ(events[6].Type, ScriptedEvent::Kind::Snap);
}

TEST(InputScript, ErrorsNameTheLine) {
  const char* bad[] = {"key",           "key Bogus",  "wait x",     "mouse middle",
                       "mouse move 1",  "hop",        "key a b",    "click 5",
                       "click 0 1",     "click 81 1", "click 1 26", "mouse at 3 x",
                       "mouse at 1 1 1"};
  for (const char* line : bad) {
    std::string script = std::string("key a\n") + line + "\n";
    try {
      ParseInputScript(script);
      // Reached only when the parser did not throw.
      ADD_FAILURE() << "accepted: " << line;
    } catch (const ScriptSyntaxError& e) {
      EXPECT_EQ(e.Line, 2) << line;
    }
  }
}

TEST(Headless, EventsInOrderAreOfferedOnlyAfterThePreviousIsTaken) {
  HeadlessPlatform host;
  host.AddScript("key a\nkey b\n");
  KeyEvent k;
  // Asking whether a key is there must not take it: the read below still gets "a".
  EXPECT_TRUE(host.KeyAvailable());
  host.FlushKeys();   // an event in order is never flushed by accident
  ASSERT_TRUE(host.ReadKey(k));
  EXPECT_EQ(k.Char, 'a');
  ASSERT_TRUE(host.ReadKey(k));
  EXPECT_EQ(k.Char, 'b');
  EXPECT_FALSE(host.ReadKey(k));
  // With the script used up and no deadline nothing could ever end the wait, so it throws instead
  // of hanging.
  EXPECT_THROW(host.WaitForInput(kNoDeadline), InputExhausted);
}

TEST(Headless, WaitHoldsTheNextEventBack) {
  HeadlessPlatform host;
  // The wait counts from the moment "a" is taken, at time 0, so "b" falls due at 300.
  host.AddScript("key a\nwait 300\nkey b\n");
  KeyEvent k;
  ASSERT_TRUE(host.ReadKey(k));
  host.SleepUntil(100);
  EXPECT_FALSE(host.KeyAvailable());
  // The argument is a point in time, not a length: from 100 the clock goes to 200, not 300.
  host.WaitForInput(200);   // the deadline comes first
  EXPECT_EQ(host.NowMs(), 200);
  EXPECT_FALSE(host.KeyAvailable());
  host.WaitForInput(kNoDeadline);   // a blocked wait moves the clock on
  EXPECT_EQ(host.NowMs(), 300);
  ASSERT_TRUE(host.ReadKey(k));
  EXPECT_EQ(k.Char, 'b');
}

TEST(Headless, TimedEventsArePendingAndFlushed) {
  HeadlessPlatform host;
  // At 200 only x is due, so the flush drops it; y is not pending yet and survives.
  host.AddScript("at 100 key x\nat 500 key y\n");
  host.SleepUntil(200);
  host.FlushKeys();   // x was typed ahead
  host.WaitForInput(kNoDeadline);
  EXPECT_EQ(host.NowMs(), 500);
  KeyEvent k;
  ASSERT_TRUE(host.ReadKey(k));
  EXPECT_EQ(k.Char, 'y');
}

TEST(Headless, MouseClickIsLatchedAndCounted) {
  HeadlessPlatform host;
  host.AddScript("mouse move 3 -2\nmouse left\n");
  // The move is relative to this cell: 39 + 3 = 42 and 12 - 2 = 10.
  host.MoveMouse(39, 12);
  host.WaitForInput(kNoDeadline);
  MouseState m = host.ReadMouse();
  EXPECT_EQ(m.Col, 42);
  EXPECT_EQ(m.Row, 10);
  // The first poll sees only the move, the click comes with the next one.
  EXPECT_EQ(m.Buttons, 0);
  m = host.ReadMouse();
  EXPECT_EQ(m.Buttons, kMouseLeft);   // pressed and released between polls, still seen once
  EXPECT_EQ(host.ReadMouse().Buttons, 0);
  EXPECT_EQ(host.TakeButtonPresses(kMouseLeft), 1);
  EXPECT_EQ(host.TakeButtonPresses(kMouseLeft), 0);
}

TEST(Headless, AbsolutePointingQueuesTheCellsFromOne) {
  HeadlessPlatform host;
  EXPECT_FALSE(host.PointerAbsolute());
  host.AddScript("mouse at 1 1\nclick 80 25\nmouse move -2 -3\nmouse right\n");
  EXPECT_TRUE(host.PointerAbsolute());  // a script that points knows where the pointer is
  using K = PointerEvent::Kind;
  // Script cells count from 1 and events from 0, so "click 80 25" lands on 79, 24 and gives a
  // move, a press and a release. Moving by -2, -3 then leads to 77, 21.
  const std::vector<PointerEvent> expected = {
      {K::Move, 0, 0, 0},
      {K::Move, 0, 79, 24},
      {K::Press, kMouseLeft, 79, 24},
      {K::Release, kMouseLeft, 79, 24},
      {K::Move, 0, 77, 21},  // relative motion moves the same pointer
      {K::Press, kMouseRight, 77, 21},
      {K::Release, kMouseRight, 77, 21},
  };
  std::vector<PointerEvent> seen;
  PointerEvent e;
  // The limit of 20 waits ends the test if events stay away.
  for (int waits = 0; waits < 20 && seen.size() < expected.size(); ++waits) {
    while (host.ReadPointer(e)) seen.push_back(e);
    // Another wait after the last event would throw InputExhausted.
    if (seen.size() < expected.size()) host.WaitForInput(kNoDeadline);
  }
  EXPECT_EQ(seen, expected);
  // The polled mouse followed the pointer and counted the presses.
  EXPECT_EQ(host.TakeButtonPresses(kMouseLeft), 1);
  EXPECT_EQ(host.TakeButtonPresses(kMouseRight), 1);
}

TEST(Headless, ResetMouseForgetsQueuedPressesNotThePointersCell) {
  HeadlessPlatform host;
  host.AddScript("click 10 5\n");
  host.WaitForInput(kNoDeadline);
  host.ResetMouse();
  PointerEvent e;
  ASSERT_TRUE(host.ReadPointer(e));
  // Of the click's three events only the move is left, with cell 10, 5 counted from 0.
  EXPECT_EQ(e, (PointerEvent{PointerEvent::Kind::Move, 0, 9, 4}));
  EXPECT_FALSE(host.ReadPointer(e));
  EXPECT_EQ(host.ReadMouse().Buttons, 0);
}

TEST(Headless, MouseEventsGoNowhereWithoutADriver) {
  HeadlessPlatform::Options options;
  options.Mouse = false;
  HeadlessPlatform host(options);
  host.AddScript("mouse left\nkey a\n");
  KeyEvent k;
  // Succeeds at the first read, without a wait: the mouse event must not stand in the key's way.
  EXPECT_TRUE(host.ReadKey(k));
  EXPECT_EQ(k.Char, 'a');
}

TEST(Headless, UnpolledMouseEventDoesNotStallAKeyWait) {
  HeadlessPlatform host;
  host.AddScript("mouse left\nkey a\n");
  KeyEvent k;
  // With a driver the mouse event comes first and nobody polls it, so waiting has to get past it
  // within three tries.
  for (int i = 0; i < 3 && !host.ReadKey(k); ++i) host.WaitForInput(kNoDeadline);
  EXPECT_EQ(k.Char, 'a');
}

TEST(Headless, TonesAreRecordedWhenTheyEnd) {
  std::ostringstream out;
  HeadlessPlatform::Options options;
  options.Out = &out;
  options.PrintTones = true;
  HeadlessPlatform host(options);
  host.Tone(800, 0);
  host.Tone(600, 150);
  // Each call ends the tone before it, and frequency 0 is silence with no record of its own. The
  // tones last 150 - 0 = 150 and 250 - 150 = 100.
  host.Tone(0, 250);
  ASSERT_EQ(host.Tones().size(), 2u);
  EXPECT_EQ(host.Tones()[0], (ToneRecord{0, 800, 150}));
  EXPECT_EQ(host.Tones()[1], (ToneRecord{150, 600, 100}));
  EXPECT_EQ(out.str(), "tone 0 800 150\ntone 150 600 100\n");
}

TEST(Headless, ScreenFormat) {
  ScreenCells cells;
  cells.fill(Cell{' ', 0x07});
  cells[CellIndex(1, 1)] = Cell{0xC9, 0x9E};   // ╔, blinking yellow on blue
  // A cell of 0x00 must print as a space, which the check of row 25 shows.
  cells[CellIndex(80, 25)] = Cell{0x00, 0x00};
  CursorState cursor{5, 7, {6, 7, false}};
  std::string text = FormatScreen(cells, cursor, 1234);
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "=== screen t=1234 cursor=5,7 off ===");
  std::getline(in, line);
  EXPECT_EQ(line, "╔" + std::string(79, ' '));
  // Skips through the rows and leaves the last one, row 25, in line.
  for (int i = 2; i <= 25; ++i) std::getline(in, line);
  EXPECT_EQ(line, std::string(80, ' '));
  std::getline(in, line);
  EXPECT_EQ(line, "=== attributes ===");
  std::getline(in, line);
  // Each of the 80 cells gives its attribute as two hex digits.
  EXPECT_EQ(line.size(), 160u);
  EXPECT_EQ(line.substr(0, 4), "9e07");
}

}  // namespace
}  // namespace tess
