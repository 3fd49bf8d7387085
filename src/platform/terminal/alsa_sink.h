// The speaker on the computer's audio output, through ALSA (whose default
// device reaches PulseAudio or PipeWire on desktops).
#pragma once

#include <memory>
#include <string>

#include "platform/tone/tone_sink.h"

namespace tess {

// Opens the device in the background, so that start-up never waits for it.
// Without a usable device the sink is silent; nothing is ever printed.
std::unique_ptr<ToneSink> OpenAlsaSink(const std::string& device = "default");

}  // namespace tess
