// Checks its own program file the way start-up does, on the headless host,
// and prints the screen. The self-check test runs it and a copy of it with
// one byte of the text below changed.
#include <iostream>

#include "platform/headless/headless.h"
#include "screen/screen.h"
#include "shell/self_check.h"

// Prints the first screen it is shown: the warning, when there is one.
class FirstScreenHost : public tess::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void Present(const tess::ScreenCells& cells, const tess::CursorState& cursor) override {
    if (!printed_) std::cout << tess::FormatScreen(cells, cursor, NowMs());
    printed_ = true;
    HeadlessPlatform::Present(cells, cursor);
  }

 private:
  bool printed_ = false;
};

// A few bytes that the test may change without changing what the probe does.
extern const char kProbePadding[];
const char kProbePadding[] = "selfcheck-probe-padding: any byte here may be changed";

int main(int argc, char** argv) {
  tess::HeadlessPlatform::Options options;
  options.RunPrograms = false;
  FirstScreenHost host(options);
  tess::InitToolkit(host);
  tess::RunSelfCheck(tess::ProgramFilePath(argc > 0 ? argv[0] : ""));
  tess::PresentScreen();
  std::cout << "probe: " << (kProbePadding[0] != 0 ? "done" : "") << " t=" << host.NowMs() << "\n";
  return 0;
}
