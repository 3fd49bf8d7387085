/*
 * Runs the tutor as one straight sequence, from the self-check through the opening screens to the
 * main menu and the cleared screen on quitting.
 */
#include "shell/startup.h"

#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/layout.h"
#include "shell/menu_tree.h"
#include "shell/program_state.h"
#include "shell/self_check.h"
#include "shell/title_screens.h"
#include "widgets/text_window.h"

namespace tess {
namespace {

constexpr int kMouseNoticeWaitMs = 5000;
constexpr int kLogoWaitMs = 10000;

}  // namespace

void ShowMouseNotice() {
  OpenTextWindow(18, 8, 62, 16, 0, 3, 20,
                 {{10, "  TESSARIN offers full MOUSE support."},
                  {12, "If you want to use a MOUSE, please load"},
                  {14, "  the driver before running TESSARIN."}});
  TimedWait(kMouseNoticeWaitMs);
  CloseWindow();
}

int RunTutor(const std::optional<std::string>& programPath) {
  // The check comes before the screen is cleared, so its warning window is gone before the opening
  // screens start.
  if (programPath) RunSelfCheck(ProgramFilePath(*programPath));
  CursorOff();
  ClearScreen();
  ResetProgramState();
  if (!MousePresent()) ShowMouseNotice();
  ClearScreen();
  ShowLogoScreen();
  TimedWait(kLogoWaitMs);
  ShowTitleScreen();
  // Loading must follow ResetProgramState, which would empty the table again, and precede the
  // menu.
  LoadProgress();
  RunMainMenu();
  CursorOn();
  ClearScreen();
  return 0;
}

}  // namespace tess
