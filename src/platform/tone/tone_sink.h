// Where a host sends the speaker's switchings. A sink never blocks the
// program and never reports anything: without a device it is silent.
#pragma once

#include <cstdint>

namespace tess {

class ToneSink {
 public:
  virtual ~ToneSink() = default;
  // The speaker plays hz (0 = silence) from logical time atMs on.
  virtual void Tone(int hz, int64_t atMs) = 0;
};

class SilentSink : public ToneSink {
 public:
  void Tone(int, int64_t) override {}
};

}  // namespace tess
