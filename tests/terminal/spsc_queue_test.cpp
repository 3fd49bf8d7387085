/*
 * Exercises a fixed-capacity queue on one thread, for order, refusal when full and reuse of freed
 * room, then between one pushing and one popping thread.
 */
#include "platform/tone/spsc_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace tess {
namespace {

TEST(SpscQueue, KeepsOrderAndRefusesWhenFull) {
  SpscQueue<int, 4> q;
  EXPECT_TRUE(q.Empty());
  EXPECT_FALSE(q.Pop());
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(q.Push(i));
  EXPECT_FALSE(q.Push(5));
  EXPECT_EQ(q.Pop(), 1);
  EXPECT_TRUE(q.Push(5));  // room again, across the wrap
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(q.Pop(), i);
  EXPECT_TRUE(q.Empty());
}

TEST(SpscQueue, HandsEverythingOverBetweenTwoThreadsInOrder) {
  SpscQueue<int, 64> q;
  constexpr int kCount = 200000;
  std::thread producer([&] {
    for (int i = 0; i < kCount;) {
      // A refused push leaves i unchanged, so the same value is offered again until the consumer
      // makes room.
      if (q.Push(i)) ++i;
    }
  });
  int expected = 0;
  bool inOrder = true;
  while (expected < kCount) {
    if (auto v = q.Pop()) {
      inOrder = inOrder && *v == expected;
      ++expected;
    }
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_TRUE(q.Empty());
}

}  // namespace
}  // namespace tess
