// The polled mouse's buttons: a click between two polls shows once, a held
// button shows at every poll, presses are counted until taken.
#include "platform/button_latch.h"

#include <gtest/gtest.h>


namespace tess {
namespace {

TEST(ButtonLatch, AClickBetweenPollsShowsOnceAndIsCountedUntilTaken) {
  ButtonLatch b;
  b.Press(kMouseLeft);
  b.Release(kMouseLeft);
  b.Press(kMouseLeft);
  b.Release(kMouseLeft);
  EXPECT_EQ(b.Poll(), kMouseLeft);
  EXPECT_EQ(b.Poll(), 0);
  EXPECT_EQ(b.Take(kMouseLeft), 2);
  EXPECT_EQ(b.Take(kMouseLeft), 0);
  EXPECT_EQ(b.Take(kMouseRight), 0);
}

TEST(ButtonLatch, AHeldButtonShowsAtEveryPollAndSurvivesAReset) {
  ButtonLatch b;
  b.Press(kMouseRight);
  b.Reset();
  EXPECT_EQ(b.Take(kMouseRight), 0);  // the press is forgotten
  EXPECT_EQ(b.Poll(), kMouseRight);   // the button is still down
  EXPECT_EQ(b.Poll(), kMouseRight);
  b.Press(kMouseLeft);
  EXPECT_EQ(b.Poll(), kMouseLeft | kMouseRight);
  b.Release(kMouseLeft | kMouseRight);
  EXPECT_EQ(b.Poll(), 0);
  EXPECT_EQ(b.Down(), 0);
}

TEST(ButtonLatch, OtherButtonsAreIgnored) {
  ButtonLatch b;
  for (int other : {0, 3, 4, -1}) b.Press(other);
  EXPECT_EQ(b.Poll(), 0);
  EXPECT_EQ(b.Take(3), 0);
}

}  // namespace
}  // namespace tess
