#include "platform/tone/tone_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tess {
namespace {

constexpr int kRate = 48000;
constexpr int kPerMs = kRate / 1000;

// The renderer without its softening, so that sound starts and stops on the
// exact frame and can be measured to the frame.
ToneRendererOptions Exact() {
  ToneRendererOptions o;
  o.SampleRate = kRate;
  o.RampFrames = 1;
  o.DcBlocker = false;
  return o;
}

struct Burst {
  int64_t First, Last;  // frames, inclusive
  bool operator==(const Burst&) const = default;
};

std::vector<Burst> Bursts(const std::vector<float>& s) {
  std::vector<Burst> out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) continue;
    size_t j = i;
    while (j + 1 < s.size() && s[j + 1] != 0) ++j;
    out.push_back({static_cast<int64_t>(i), static_cast<int64_t>(j)});
    i = j;
  }
  return out;
}

// Rising zero crossings: the number of periods of a square wave.
int Periods(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  }
  return n;
}

std::vector<ToneEvent> Buzz() {
  // The wrong-answer buzz: forty 2 ms clicks of 200 Hz, 20 ms apart.
  std::vector<ToneEvent> e;
  for (int i = 0; i < 40; ++i) {
    e.push_back({i * 22, 200});
    e.push_back({i * 22 + 2, 0});
  }
  return e;
}

TEST(RenderTones, SoundsExactlyAsLongAsTheEventsSay) {
  struct Row {
    const char* Name;
    std::vector<ToneEvent> Events;
    std::vector<Burst> Expected;
  };
  const Row rows[] = {
      {"key click: 100 Hz for 1 ms", {{0, 100}, {1, 0}}, {{0, kPerMs - 1}}},
      {"a click that starts later", {{10, 100}, {11, 0}}, {{0, kPerMs - 1}}},
      {"two clicks 31 ms apart",
       {{0, 100}, {1, 0}, {31, 100}, {32, 0}},
       {{0, kPerMs - 1}, {31 * kPerMs, 32 * kPerMs - 1}}},
      {"buzz click: 200 Hz for 2 ms", {{0, 200}, {2, 0}}, {{0, 2 * kPerMs - 1}}},
      {"silence: hz 0", {{0, 0}, {5, 0}}, {}},
      {"at half the sample rate: silence", {{0, kRate / 2}, {5, 0}}, {}},
      {"a switch-off before any sound is ignored", {{0, 0}, {3, 100}, {4, 0}}, {{0, kPerMs - 1}}},
  };
  for (const Row& r : rows) {
    auto samples = RenderTones(r.Events, 200 * kPerMs, Exact());
    EXPECT_EQ(Bursts(samples), r.Expected) << r.Name;
  }
}

TEST(RenderTones, NothingAtOrAboveHalfTheSampleRate) {
  for (int hz : {kRate / 2, kRate / 2 + 1, 30000, 65535}) {
    auto samples = RenderTones({{0, hz}, {5, 0}}, 10 * kPerMs, Exact());
    EXPECT_TRUE(Bursts(samples).empty()) << hz;
  }
  // Just below it sounds (with zero crossings of its own), and only while on.
  auto below = Bursts(RenderTones({{0, kRate / 2 - 1}, {5, 0}}, 10 * kPerMs, Exact()));
  ASSERT_FALSE(below.empty());
  EXPECT_EQ(below.front().First, 0);
  EXPECT_LE(below.back().Last, 5 * kPerMs - 1);
  // Switching a sounding tone to such a pitch silences it there.
  auto cut = Bursts(RenderTones({{0, 440}, {3, kRate}, {8, 0}}, 10 * kPerMs, Exact()));
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.back().Last, 3 * kPerMs - 1);
}

TEST(RenderTones, TheBuzzKeepsEveryClickAndGap) {
  auto samples = RenderTones(Buzz(), 900 * kPerMs, Exact());
  auto bursts = Bursts(samples);
  ASSERT_EQ(bursts.size(), 40u);
  for (size_t i = 0; i < bursts.size(); ++i) {
    EXPECT_EQ(bursts[i].First, static_cast<int64_t>(i) * 22 * kPerMs) << i;
    EXPECT_EQ(bursts[i].Last - bursts[i].First + 1, 2 * kPerMs) << i;
  }
}

TEST(RenderTones, PlaysTheFrequencyAsked) {
  // Beep: 800 Hz for 150 ms, then 600 Hz for 100 ms.
  auto samples = RenderTones({{0, 800}, {150, 600}, {250, 0}}, 300 * kPerMs, Exact());
  EXPECT_NEAR(Periods(samples, 0, 150 * kPerMs), 120, 1);
  EXPECT_NEAR(Periods(samples, 150 * kPerMs, 250 * kPerMs), 60, 1);
  EXPECT_EQ(Periods(samples, 250 * kPerMs, 300 * kPerMs), 0);
  auto bursts = Bursts(samples);
  ASSERT_FALSE(bursts.empty());
  EXPECT_EQ(bursts.back().Last, 250 * kPerMs - 1);  // the change of pitch left no gap at its end
}

TEST(ToneRenderer, OutputDoesNotDependOnTheBufferSize) {
  ToneRendererOptions options;  // with fades and the DC blocker
  options.SampleRate = kRate;
  const size_t total = 950 * kPerMs;
  auto whole = RenderTones(Buzz(), total, options);
  for (size_t chunk : {1u, 7u, 64u, 441u, 1024u, 4096u}) {
    ToneRenderer r(options);
    for (const auto& e : Buzz()) r.Add(e);
    std::vector<float> out(total);
    for (size_t at = 0; at < total; at += chunk)
      r.Render(out.data() + at, std::min(chunk, total - at));
    EXPECT_EQ(out, whole) << "chunks of " << chunk;
  }
}

// As on the audio thread: events come in while frames are rendered, each a
// little after its logical time, and the buffer size varies. The first event
// is placed a lead after the render position; the rest keep their distances.
TEST(ToneRenderer, EventsArrivingDuringRenderingKeepTheirSpacing) {
  for (size_t chunk : {64u, 360u, 1024u}) {
    ToneRendererOptions options = Exact();
    options.LeadFrames = static_cast<int64_t>(2 * chunk) + 5 * kPerMs;
    ToneRenderer r(options);
    auto events = Buzz();
    size_t next = 0;
    std::vector<float> out;
    std::vector<float> buffer(chunk);
    const int64_t startMs = 1000;  // logical time is not sample time
    while (out.size() < 1000 * kPerMs) {
      // Everything "made" by now (rendered time, plus up to a chunk of delay).
      int64_t nowMs = static_cast<int64_t>(out.size()) / kPerMs;
      while (next < events.size() && events[next].AtMs <= nowMs) {
        r.Add({startMs + events[next].AtMs, events[next].Hz});
        ++next;
      }
      r.Render(buffer.data(), chunk);
      out.insert(out.end(), buffer.begin(), buffer.end());
    }
    auto bursts = Bursts(out);
    ASSERT_EQ(bursts.size(), 40u) << chunk;
    for (size_t i = 0; i < bursts.size(); ++i) {
      EXPECT_EQ(bursts[i].Last - bursts[i].First + 1, 2 * kPerMs) << chunk << " " << i;
      EXPECT_EQ(bursts[i].First - bursts[0].First, static_cast<int64_t>(i) * 22 * kPerMs)
          << chunk << " " << i;
    }
  }
}

TEST(ToneRenderer, ALateEventMovesTheLaterOnesOnKeepingLengths) {
  ToneRenderer r(Exact());
  r.Add({0, 800});
  std::vector<float> out(400 * kPerMs);
  r.Render(out.data(), 200 * kPerMs);  // the change to 600 Hz at 150 ms comes at 200 ms
  r.Add({150, 600});
  r.Add({250, 0});
  r.Render(out.data() + 200 * kPerMs, 200 * kPerMs);
  auto bursts = Bursts(out);
  ASSERT_FALSE(bursts.empty());
  EXPECT_EQ(bursts.back().Last + 1, (200 + 100) * kPerMs);  // 600 Hz still for 100 ms
  EXPECT_NEAR(Periods(out, 200 * kPerMs, 300 * kPerMs), 60, 1);
}

TEST(ToneRenderer, FadesMakeNoStepAndTheDcBlockerLeavesNoOffset) {
  ToneRendererOptions options;
  options.SampleRate = kRate;
  auto samples = RenderTones({{0, 100}, {1, 0}}, 1000 * kPerMs, options);
  float biggestStep = 0;
  double sum = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    float previous = i == 0 ? 0.0f : samples[i - 1];
    biggestStep = std::max(biggestStep, std::fabs(samples[i] - previous));
    sum += samples[i];
  }
  // A quarter-millisecond fade: no jump of more than an eighth of the level.
  EXPECT_LT(biggestStep, options.Amplitude / 8);
  // The click is a one-sided pulse; what reaches the speaker averages zero.
  auto raw = RenderTones({{0, 100}, {1, 0}}, 1000 * kPerMs, [] {
    ToneRendererOptions o;
    o.DcBlocker = false;
    return o;
  }());
  double rawSum = 0;
  for (float x : raw) rawSum += x;
  EXPECT_GT(rawSum, 5.0);
  EXPECT_LT(std::fabs(sum), rawSum / 100);
  EXPECT_NE(samples[kPerMs / 2], 0.0f);  // and the click is still there
}

TEST(ToneRenderer, IsIdleWhenSilentAndRestingAfterALongSilence) {
  ToneRendererOptions options;
  options.SampleRate = kRate;
  ToneRenderer r(options);
  EXPECT_TRUE(r.Idle());
  r.Add({0, 0});
  EXPECT_TRUE(r.Idle());  // silence asked during silence
  r.Add({0, 440});
  EXPECT_FALSE(r.Idle());
  std::vector<float> out(kRate);
  r.Render(out.data(), 100 * kPerMs);
  EXPECT_FALSE(r.Idle());
  r.Add({100, 0});
  r.Render(out.data(), 10 * kPerMs);
  EXPECT_FALSE(r.Idle());  // the DC blocker's tail is still sounding
  r.Render(out.data(), 200 * kPerMs);
  EXPECT_TRUE(r.Idle());
  EXPECT_FALSE(r.Resting());  // a pause between sounds keeps their timing
  r.Render(out.data(), 500 * kPerMs);
  EXPECT_TRUE(r.Resting());
  r.Add({5000, 440});
  EXPECT_FALSE(r.Resting());
}

}  // namespace
}  // namespace tess
