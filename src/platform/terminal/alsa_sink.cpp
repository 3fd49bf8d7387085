#include "platform/terminal/alsa_sink.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <thread>
#include <vector>

#include "platform/tone/spsc_queue.h"
#include "platform/tone/tone_renderer.h"

namespace tess {
namespace {

// ALSA prints its complaints on standard error, which is the screen.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

constexpr unsigned kRate = 48000;
constexpr unsigned kLatencyUs = 30000;
constexpr size_t kBacklogLimit = 4096;

// What the program's thread and the audio thread share. The audio thread
// keeps it alive, so that a thread stuck in the device can be left behind.
struct Shared {
  SpscQueue<ToneEvent, 1024> Queue;
  std::atomic<bool> Stop{false};
  std::atomic<bool> Failed{false};
  int WakeFd = -1;
  std::string Device;
  std::promise<void> Done;

  ~Shared() {
    if (WakeFd >= 0) close(WakeFd);
  }
  void Wake() const {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(WakeFd, &one, sizeof one);
  }
  void WaitForWake() const {
    pollfd p{WakeFd, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = read(WakeFd, &count, sizeof count);
  }
};

class Stream {
 public:
  ~Stream() {
    if (pcm_) {
      snd_pcm_drop(pcm_);
      snd_pcm_close(pcm_);
    }
  }

  bool Open(const std::string& device) {
    // Non-blocking open: a device held by another program fails at once.
    if (snd_pcm_open(&pcm_, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return false;
    }
    if (snd_pcm_nonblock(pcm_, 0) < 0) return false;
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           kLatencyUs) < 0) {
      return false;
    }
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    if (snd_pcm_get_params(pcm_, &buffer, &period) < 0 || period == 0) return false;
    period_ = static_cast<size_t>(period);
    return true;
  }

  size_t Period() const { return period_; }

  bool Write(const std::vector<int16_t>& samples) {
    if (!running_) {
      if (snd_pcm_prepare(pcm_) < 0) return false;
      running_ = true;
    }
    const int16_t* at = samples.data();
    snd_pcm_uframes_t left = samples.size();
    while (left > 0) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, at, left);
      if (n < 0) {
        // An underrun (the thread woke late) or a suspend: carry on.
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
        continue;
      }
      at += n;
      left -= static_cast<snd_pcm_uframes_t>(n);
    }
    return true;
  }

  // Lets what was written play out, then stops until the next sound.
  void Finish() {
    if (!running_) return;
    snd_pcm_drain(pcm_);
    running_ = false;
  }

 private:
  snd_pcm_t* pcm_ = nullptr;
  size_t period_ = 0;
  bool running_ = false;
};

void Play(const std::shared_ptr<Shared>& shared) {
  Stream stream;
  if (!stream.Open(shared->Device)) {
    shared->Failed = true;
    return;
  }
  ToneRendererOptions options;
  options.SampleRate = static_cast<int>(kRate);
  // Events reach this thread up to a period late and a burst starts after what
  // is already queued: two periods and 5 ms keep every event ahead of the
  // frames being rendered, so that lengths are exact from the start.
  options.LeadFrames = static_cast<int64_t>(2 * stream.Period() + kRate / 200);
  ToneRenderer renderer(options);
  std::vector<float> frames(stream.Period());
  std::vector<int16_t> samples(stream.Period());
  while (!shared->Stop) {
    if (renderer.Resting() && shared->Queue.Empty()) {
      stream.Finish();
      shared->WaitForWake();
      continue;
    }
    while (auto e = shared->Queue.Pop()) renderer.Add(*e);
    renderer.Render(frames.data(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      samples[i] = static_cast<int16_t>(std::lround(std::clamp(frames[i], -1.0f, 1.0f) * 32767));
    }
    if (!stream.Write(samples)) {
      shared->Failed = true;
      return;
    }
  }
}

class AlsaSink : public ToneSink {
 public:
  explicit AlsaSink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {
    done_ = shared_->Done.get_future();
    // The audio thread takes no signals: they are the program's, handled on
    // its own thread.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    thread_ = std::thread([s = shared_] {
      Play(s);
      s->Done.set_value();
    });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

  ~AlsaSink() override {
    shared_->Stop = true;
    shared_->Wake();
    // A device that hangs must not hang the program's exit.
    if (done_.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  void Tone(int hz, int64_t atMs) override {
    if (shared_->Failed) {
      backlog_.clear();
      return;
    }
    backlog_.push_back({atMs, hz});
    while (!backlog_.empty() && shared_->Queue.Push(backlog_.front())) backlog_.pop_front();
    if (backlog_.size() > kBacklogLimit) {
      // The audio thread is stuck: keep only the state the speaker must end in.
      ToneEvent last = backlog_.back();
      backlog_.clear();
      backlog_.push_back(last);
    }
    shared_->Wake();
  }

 private:
  std::shared_ptr<Shared> shared_;
  std::future<void> done_;
  std::thread thread_;
  std::deque<ToneEvent> backlog_;
};

}  // namespace

std::unique_ptr<ToneSink> OpenAlsaSink(const std::string& device) {
  snd_lib_error_set_handler(QuietAlsaErrors);
  auto shared = std::make_shared<Shared>();
  shared->WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (shared->WakeFd < 0) return std::make_unique<SilentSink>();
  shared->Device = device;
  return std::make_unique<AlsaSink>(std::move(shared));
}

}  // namespace tess
