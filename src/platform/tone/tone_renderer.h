// The speaker as samples: square-wave tones switched on and off at times of
// the program's logical clock, rendered to the sample. No audio library here;
// the sinks feed what this produces to a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace tess {

// The speaker is set to hz (0 or anything at or above half the sample rate is
// silence) from logical time AtMs on.
struct ToneEvent {
  int64_t AtMs = 0;
  int Hz = 0;
};

struct ToneRendererOptions {
  int SampleRate = 48000;
  float Amplitude = 0.2f;
  // Length of the fade at each switch-on and switch-off, so that switching
  // makes no crack of its own; 0 picks a quarter of a millisecond.
  int RampFrames = 0;
  bool DcBlocker = true;
  // Where the first event after a silence goes: this many frames after the
  // current render position. Later events keep their distance in logical
  // time from it.
  int64_t LeadFrames = 0;
};

class ToneRenderer {
 public:
  explicit ToneRenderer(ToneRendererOptions options = {});

  // Queues an event, in the order the program made them. An event whose
  // place has already been rendered (it came late) moves every later event
  // on by as much, so that tone lengths stay exact.
  void Add(const ToneEvent& event);

  // Renders the next frames; the result depends only on the events and
  // where they came, not on how the frames are split into calls.
  void Render(float* out, size_t frames);

  // Silent with nothing queued.
  bool Idle() const;
  // Idle for so long that the next event starts a new burst, placed afresh:
  // a device may be stopped until then.
  bool Resting() const { return !anchored_ && Idle(); }
  int64_t Position() const { return position_; }
  int SampleRate() const { return options_.SampleRate; }

 private:
  struct Switch {
    int64_t Frame;
    int Hz;
  };

  bool Audible(int hz) const;
  int64_t FrameFor(int64_t ms) const;
  void Apply(const Switch& s);
  float NextSample();

  ToneRendererOptions options_;
  int rampFrames_;
  double dcPole_;
  std::deque<Switch> pending_;
  int64_t position_ = 0;
  bool anchored_ = false;
  int64_t anchorFrame_ = 0;
  int64_t anchorMs_ = 0;
  int64_t lastFrame_ = 0;
  int64_t idleFrames_ = 0;
  // The oscillator: phase in periods, increment per frame, and the fade.
  double phase_ = 0;
  double step_ = 0;
  float gain_ = 0;
  float gainTarget_ = 0;
  bool starting_ = false;
  float dcIn_ = 0;
  float dcOut_ = 0;
};

// The samples of a run of events from a silent start, all queued before the
// first frame: the pure form of the renderer, for tables.
std::vector<float> RenderTones(const std::vector<ToneEvent>& events, size_t frames,
                               ToneRendererOptions options = {});

}  // namespace tess
