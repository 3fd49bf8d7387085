// TESSARIN in the browser: the lessons are preloaded into /lessons, the
// student's progress file is kept in the browser's storage.
#include <unistd.h>

#include <optional>

#include "platform/runtime_error.h"
#include "platform/saved_files.h"
#include "platform/web/web_host.h"
#include "screen/screen.h"
#include "shell/startup.h"

int main() {
  tess::OpenWebStore();
  if (chdir(tess::kWebLessonsDir) != 0) return 2;
  tess::SetSavedFileKeeper(tess::KeepProgressInWebStore);
  tess::WebPlatform host;
  int status = 0;
  try {
    tess::InitToolkit(host);
    // A page has no program file of its own to check.
    status = tess::RunTutor(std::nullopt);
  } catch (const tess::RuntimeError& e) {
    status = e.Number;
  }
  tess::PresentScreen();
  tess::ReportProgramEnd(status);
  return status;
}
