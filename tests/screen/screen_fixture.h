// A toolkit bound to a fresh headless host for each test. The toolkit is
// tested on its own here: nothing above it is reset or needed.
#pragma once

#include <gtest/gtest.h>

#include "support/screen_reading.h"

namespace tess::testing {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { InitToolkit(host); }
  RecordingHost host;
};

}  // namespace tess::testing
