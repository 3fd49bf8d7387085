#include "platform/tone/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tess {
namespace {

// Removes the step discontinuity of a naive square wave at each edge
// (polynomial band-limited step), so that high tones do not alias into
// whistles below them.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

constexpr double kDcCutoffHz = 20.0;
// Below this the DC blocker's tail is inaudible and is cut to zero.
constexpr float kSilence = 1e-5f;

}  // namespace

ToneRenderer::ToneRenderer(ToneRendererOptions options)
    : options_(options),
      rampFrames_(options.RampFrames > 0 ? options.RampFrames
                                         : std::max(1, options.SampleRate / 4000)),
      dcPole_(1.0 - 2.0 * std::numbers::pi * kDcCutoffHz / options.SampleRate) {}

bool ToneRenderer::Audible(int hz) const {
  return hz > 0 && static_cast<int64_t>(hz) * 2 < options_.SampleRate;
}

int64_t ToneRenderer::FrameFor(int64_t ms) const {
  return anchorFrame_ + (ms - anchorMs_) * options_.SampleRate / 1000;
}

void ToneRenderer::Add(const ToneEvent& event) {
  if (!anchored_) {
    // A switch-off or an inaudible tone during silence changes nothing and
    // must not fix where the next sound goes.
    if (!Audible(event.Hz)) return;
    anchored_ = true;
    anchorMs_ = event.AtMs;
    anchorFrame_ = position_ + std::max<int64_t>(0, options_.LeadFrames);
    lastFrame_ = anchorFrame_;
  }
  int64_t frame = FrameFor(event.AtMs);
  if (frame < position_) {
    anchorFrame_ += position_ - frame;
    frame = position_;
  }
  // Logical time never runs back; should an event claim so, it is kept in order.
  frame = std::max(frame, lastFrame_);
  lastFrame_ = frame;
  pending_.push_back({frame, event.Hz});
}

void ToneRenderer::Apply(const Switch& s) {
  if (Audible(s.Hz)) {
    if (gain_ == 0 && gainTarget_ == 0) {
      // Every tone starts on a rising edge, from silence rather than from
      // the low half of a wave.
      phase_ = 0;
      starting_ = true;
    }
    step_ = static_cast<double>(s.Hz) / options_.SampleRate;
    gainTarget_ = 1;
  } else {
    gainTarget_ = 0;
  }
}

float ToneRenderer::NextSample() {
  float fade = 1.0f / static_cast<float>(rampFrames_);
  if (gain_ < gainTarget_) {
    gain_ = std::min(gainTarget_, gain_ + fade);
  } else if (gain_ > gainTarget_) {
    gain_ = std::max(gainTarget_, gain_ - fade);
  }
  float x = 0;
  if (gain_ > 0) {
    double square = phase_ < 0.5 ? 1.0 : -1.0;
    if (!starting_) square += PolyBlep(phase_, step_);
    starting_ = false;
    square -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), step_);
    x = gain_ * options_.Amplitude * static_cast<float>(square);
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  if (!options_.DcBlocker) return x;
  float y = x - dcIn_ + static_cast<float>(dcPole_) * dcOut_;
  dcIn_ = x;
  dcOut_ = std::fabs(y) < kSilence && gain_ == 0 ? 0.0f : y;
  return y;
}

void ToneRenderer::Render(float* out, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    while (!pending_.empty() && pending_.front().Frame <= position_) {
      Apply(pending_.front());
      pending_.pop_front();
    }
    out[i] = NextSample();
    ++position_;
  }
  // Silences within a run of sounds keep their lengths; after a long one the
  // next sound is placed afresh, which also lets go of any lateness taken on.
  idleFrames_ = Idle() ? idleFrames_ + static_cast<int64_t>(frames) : 0;
  if (idleFrames_ >= options_.SampleRate / 2) anchored_ = false;
}

bool ToneRenderer::Idle() const {
  return pending_.empty() && gain_ == 0 && gainTarget_ == 0 && dcOut_ == 0;
}

std::vector<float> RenderTones(const std::vector<ToneEvent>& events, size_t frames,
                               ToneRendererOptions options) {
  ToneRenderer renderer(options);
  for (const auto& e : events) renderer.Add(e);
  std::vector<float> out(frames);
  renderer.Render(out.data(), frames);
  return out;
}

}  // namespace tess
