// TESSARIN in the real terminal.
#include <cstdio>
#include <string>

#include "platform/runtime_error.h"
#include "platform/terminal/terminal.h"
#include "screen/screen.h"
#include "shell/startup.h"

int main(int, char** argv) {
  std::string error;
  auto terminal = tess::OpenTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "tessarin: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  try {
    tess::InitToolkit(*terminal);
    status = tess::RunTutor(argv[0] ? argv[0] : "");
  } catch (const tess::RuntimeError& e) {
    terminal.reset();   // gives the terminal back before the report
    std::fprintf(stderr, "Runtime error %d\n", e.Number);
    return e.Number;
  }
  terminal.reset();
  return status;
}
