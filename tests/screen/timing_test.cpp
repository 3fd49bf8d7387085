// Pauses on an absolute deadline, tones in logical time, and showing the
// screen before every wait.
#include "screen_fixture.h"

namespace tess {
namespace {

using testing::ScreenTest;

// A host whose sleeps end late, as a loaded machine's do.
class LateHost : public testing::RecordingHost {
 public:
  int64_t LateMs = 3;
  void SleepUntil(int64_t deadlineMs) override {
    HeadlessPlatform::SleepUntil(deadlineMs + LateMs);
  }
};

TEST_F(ScreenTest, PausesAddUpExactly) {
  for (int i = 0; i < 70; ++i) Pause(100);
  EXPECT_EQ(host.NowMs(), 7000);
  Pause(0);
  Pause(-5);  // a negative pause is no pause
  EXPECT_EQ(host.NowMs(), 7000);
}

TEST(PauseDeadline, LateWakingDoesNotAccumulate) {
  LateHost host;
  InitToolkit(host);
  for (int i = 0; i < 70; ++i) Pause(100);
  EXPECT_EQ(host.NowMs(), 7003);  // 70 pauses late by 3 ms each end 3 ms late, not 210
}

TEST_F(ScreenTest, PauseStartsAfreshAfterALongWait) {
  host.AddScript("wait 5000\nkey a\n");
  Pause(100);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(host.NowMs(), 5000);
  Pause(100);  // not caught up at once: the key wait was the user's time
  EXPECT_EQ(host.NowMs(), 5100);
  StartTone(440);
  Pause(30);
  StopTone();
  ASSERT_EQ(host.Tones().size(), 1u);
  EXPECT_EQ(host.Tones()[0], (ToneRecord{5100, 440, 30}));
}

TEST_F(ScreenTest, PauseUnlessWithoutInputLastsItsTimeOnThePauseClock) {
  int asked = 0;
  Pause(30);
  EXPECT_FALSE(PauseUnless(500, [&] { return ++asked, false; }));
  EXPECT_EQ(host.NowMs(), 530);
  EXPECT_EQ(asked, 2);  // at the start and at the end: nothing arrived between
  Pause(100);
  EXPECT_EQ(host.NowMs(), 630);
  EXPECT_FALSE(PauseUnless(0, [] { return false; }));
  EXPECT_FALSE(PauseUnless(-10, [] { return false; }));
  EXPECT_EQ(host.NowMs(), 630);
}

TEST_F(ScreenTest, PauseUnlessEndsWhenInputArrivesThatStopsIt) {
  // A key that the predicate ignores, then one that stops the pause.
  host.AddScript("wait 250\nkey b\nwait 300\nkey a\n");
  std::vector<int64_t> askedAt;
  auto stop = [&] {
    askedAt.push_back(host.NowMs());
    KeyEvent k;
    return host.ReadKey(k) && k.Char == 'a';
  };
  EXPECT_TRUE(PauseUnless(20000, stop));
  EXPECT_EQ(host.NowMs(), 550);
  EXPECT_EQ(askedAt, (std::vector<int64_t>{0, 250, 550}));
  // The pause clock stands where the wait ended, not at its end.
  Pause(100);
  EXPECT_EQ(host.NowMs(), 650);
}

TEST_F(ScreenTest, PauseUnlessStoppedAtOnceTakesNoTime) {
  Pause(40);
  EXPECT_TRUE(PauseUnless(1000, [] { return true; }));
  EXPECT_EQ(host.NowMs(), 40);
  Pause(10);
  EXPECT_EQ(host.NowMs(), 50);
}

TEST_F(ScreenTest, BeepIsTwoTonesThenSilence) {
  Pause(20);
  Beep();
  EXPECT_EQ(host.Tones(), (std::vector<ToneRecord>{{20, 800, 150}, {170, 600, 100}}));
  EXPECT_EQ(host.NowMs(), 270);
}

TEST(ToneTime, TonesTakeTheDeadlineNotTheLateClock) {
  LateHost host;
  InitToolkit(host);
  for (int i = 0; i < 10; ++i) {  // a click: 1 ms of tone, then 30 ms of quiet
    StartTone(100);
    Pause(1);
    StopTone();
    Pause(30);
  }
  ASSERT_EQ(host.Tones().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(host.Tones()[static_cast<size_t>(i)], (ToneRecord{31 * i, 100, 1})) << i;
  }
}

TEST_F(ScreenTest, EveryWaitShowsTheScreenFirst) {
  struct Wait {
    const char* name;
    void (*run)();
  };
  const Wait waits[] = {{"Pause", [] { Pause(10); }},
                        {"KeyWaiting", [] { KeyWaiting(); }},
                        {"ReadMouse", [] { ReadMouse(); }},
                        {"GetKey", [] { GetKey(); }},
                        {"ConsoleReadLine", [] { ConsoleReadLine(5); }}};
  int n = 0;
  for (const auto& w : waits) {
    host.AddScript("key Enter\n");
    std::string mark = "wait " + std::to_string(++n);
    PutText(1, 1, 7, 0, mark);
    MoveCursor(n, 2);
    size_t before = host.Frames.size();
    w.run();
    ASSERT_GT(host.Frames.size(), before) << w.name;
    const auto& shown = host.Frames[before];
    EXPECT_EQ(testing::Chars(shown.Cells, 1, 1, static_cast<int>(mark.size())), mark) << w.name;
    EXPECT_EQ(shown.Cursor.Col, n) << w.name;
    EXPECT_EQ(shown.Cursor.Row, 2) << w.name;
    KeyEvent k;
    while (host.ReadKey(k)) {
    }
  }
}

TEST_F(ScreenTest, TheShownCursorIsAbsolute) {
  SetViewport(20, 10, 40, 15);
  MoveCursor(3, 2);
  CursorOff();
  PresentScreen();
  EXPECT_EQ(host.Cursor(), (CursorState{22, 11, CursorShape{6, 7, false}}));
}

}  // namespace
}  // namespace tess
