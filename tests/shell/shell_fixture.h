// The shell's tests: the program fixture on a host that keeps every screen it
// is shown, with the mouse and colour display chosen per test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../script/script_test_support.h"
#include "platform/headless/headless.h"
#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace tess::testing {

// The shell's tests read the frames a run showed.
using FrameHost = RecordingHost;

inline HeadlessPlatform::Options HostOptions(bool mouse = true, bool mono = false) {
  HeadlessPlatform::Options o;
  o.Mouse = mouse;
  o.Mono = mono;
  o.RunPrograms = false;  // #U records the program instead
  return o;
}

class ShellTest : public ProgramFixture<FrameHost> {
 protected:
  explicit ShellTest(HeadlessPlatform::Options options = HostOptions())
      : ProgramFixture(options) {}

  // The shell's tests name the host without the trailing underscore.
  FrameHost& host = host_;
};

inline std::string Repeat(int ch, size_t n) { return std::string(n, static_cast<char>(ch)); }

}  // namespace tess::testing
