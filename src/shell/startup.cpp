#include "shell/startup.h"

#include "widgets/pick_list.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "shell/menu_tree.h"
#include "shell/program_state.h"
#include "shell/self_check.h"
#include "shell/title_screens.h"

namespace tess {
namespace {

constexpr int kMouseNoticeWaitMs = 5000;
constexpr int kLogoWaitMs = 10000;

}  // namespace

void ShowMouseNotice() {
  OpenWindow(18, 8, 62, 16, 0, 3, 2);
  PutText(20, 10, 0, 3, "  TESSARIN offers full MOUSE support.");
  PutText(20, 12, 0, 3, "If you want to use a MOUSE, please load");
  PutText(20, 14, 0, 3, "  the driver before running TESSARIN.");
  TimedWait(kMouseNoticeWaitMs);
  CloseWindow();
}

int RunTutor(const std::optional<std::string>& programPath) {
  InitPickList();
  BindShellCommands();
  if (programPath) RunSelfCheck(ProgramFilePath(*programPath));
  CursorOff();
  ClearScreen();
  InitMenus();
  ResetScriptState();
  if (!MousePresent()) ShowMouseNotice();
  ClearScreen();
  ShowLogoScreen();
  TimedWait(kLogoWaitMs);
  ShowTitleScreen();
  LoadProgress();
  RunMainMenu();
  CursorOn();
  ClearScreen();
  return 0;
}

}  // namespace tess
