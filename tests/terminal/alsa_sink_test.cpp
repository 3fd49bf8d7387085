#include "platform/terminal/alsa_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace tess {
namespace {

// Standard error redirected to a file while alive; what was written, after.
class CapturedStderr {
 public:
  CapturedStderr() : path_("/tmp/tess-stderr-" + std::to_string(getpid())) {
    std::fflush(stderr);
    saved_ = dup(2);
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~CapturedStderr() {
    Stop();
    std::remove(path_.c_str());
  }
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
    std::ifstream in(path_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
  int saved_ = -1;
};

using Clock = std::chrono::steady_clock;

TEST(AlsaSink, WithoutADeviceIsSilentQuietAndQuick) {
  CapturedStderr err;
  auto start = Clock::now();
  {
    auto sink = OpenAlsaSink("tess_no_such_device");
    for (int i = 0; i < 100; ++i) sink->Tone(i % 2 ? 0 : 100, i);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sink->Tone(800, 200);
  }
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_EQ(err.Stop(), "");
  EXPECT_LT(elapsed.count(), 250);
}

// Through ALSA's file plugin, which writes what the device would play: the
// clicks of the buzz come out with their lengths and spacing to the sample.
TEST(AlsaSink, ThePlayedSamplesHaveTheToneLengths) {
  std::string path = "/tmp/tess-alsa-" + std::to_string(getpid()) + ".raw";
  {
    auto sink = OpenAlsaSink("file:FILE=" + path + ",FORMAT=raw");
    for (int i = 0; i < 40; ++i) {
      sink->Tone(200, 5000 + i * 22);
      sink->Tone(0, 5000 + i * 22 + 2);
    }
    // The file plugin does not keep real time: all of it is written at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::remove(path.c_str());
  if (bytes.empty()) GTEST_SKIP() << "ALSA's file plugin is not available";
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  std::vector<std::pair<size_t, size_t>> bursts;  // first frame, length
  const int threshold = 3000;                     // half the level of a tone
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] < threshold) continue;
    size_t j = i;
    while (j + 1 < samples.size() && samples[j + 1] >= threshold) ++j;
    bursts.push_back({i, j - i + 1});
    i = j;
  }
  ASSERT_EQ(bursts.size(), 40u);
  for (size_t i = 0; i < bursts.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(bursts[i].second), 96, 8) << i;
    if (i > 0) {
      EXPECT_NEAR(static_cast<double>(bursts[i].first - bursts[i - 1].first), 22 * 48, 1) << i;
    }
  }
}

}  // namespace
}  // namespace tess
