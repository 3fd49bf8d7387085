// The fixture base of the program's screen tests: a fresh host bound to the
// toolkit, the whole program at its start-up values, and a scratch folder as
// the current directory.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "screen/screen.h"
#include "script/script_file.h"
#include "shell/program_state.h"
#include "support/scratch_directory.h"

namespace tess::testing {

// Every test starts from the state start-up gives (ResetProgramState), so that
// nothing one test leaves behind in a program-wide record reaches the next.
template <class Host>
class ProgramFixture : public ::testing::Test {
 protected:
  explicit ProgramFixture(const HeadlessPlatform::Options& options = {}) : host_(options) {
    InitToolkit(host_);
    ResetProgramState();
  }
  ~ProgramFixture() override { CloseScriptFile(); }

  ScratchDirectory dir_;
  Host host_;
};

}  // namespace tess::testing
