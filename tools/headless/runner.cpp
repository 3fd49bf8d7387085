// tessarin-headless: the real program on the headless host, for whole-program
// tests and for seeing a screen without a terminal.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/runtime_error.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "platform/headless/screen_formats.h"
#include "shell/play_target.h"
#include "shell/program_state.h"
#include "shell/startup.h"

namespace {

// Exit status when a key wait finds no input left (not a run-time error number).
constexpr int kExitInputExhausted = 3;
constexpr int kExitUsage = 64;

constexpr const char* kUsage =
    "usage: tessarin-headless [--keys FILE] [--no-mouse] [--mono] [--tones] [--final]\n"
    "                         [--play-section N] [--play TARGET] [--ansi] [--svg DIR]\n"
    "Runs TESSARIN on a virtual screen, clock and keyboard in the current directory.\n"
    "  --keys FILE         input script, one event a line (key NAME, text WORDS,\n"
    "                      mouse left|right|move DX DY|at COL ROW,\n"
    "                      click COL ROW, wait MS, at MS EVENT, snap)\n"
    "  --no-mouse          no mouse driver present\n"
    "  --mono              a monochrome display\n"
    "  --tones             print each tone as 'tone T_MS HZ LEN_MS' when it ends\n"
    "  --final             print the screen when the run ends\n"
    "  --play-section N    play course section N of tessarin.bin instead of the menus\n"
    "  --play TARGET       play one page or question and end: topicN:page:P,\n"
    "                      topicN:pretest:Q, topicN:posttest:Q, course:S, help:T, sample:Q\n"
    "  --ansi              print screens as 25 lines of ANSI text (colours as SGR escapes)\n"
    "  --svg DIR           also write each printed screen as DIR/screen-001.svg, ...\n"
    "Exit status: the program's own (0 after Quit, N after 'Runtime error N'),\n"
    "3 when the input ran out, 64 for a bad command line or input script.\n";

struct Arguments {
  std::optional<std::string> KeysFile;
  bool Mouse = true;
  bool Mono = false;
  bool Tones = false;
  bool Final = false;
  std::optional<std::string> Target;  // --play, or course:N for --play-section N
  bool Ansi = false;
  std::optional<std::string> SvgDir;
};

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--keys") {
      args.KeysFile = value();
      if (!args.KeysFile) return std::nullopt;
    } else if (a == "--no-mouse") {
      args.Mouse = false;
    } else if (a == "--mono") {
      args.Mono = true;
    } else if (a == "--tones") {
      args.Tones = true;
    } else if (a == "--final") {
      args.Final = true;
    } else if (a == "--play-section") {
      auto v = value();
      if (!v) return std::nullopt;
      try {
        size_t used = 0;
        int n = std::stoi(*v, &used);
        if (used != v->size() || n < 0 || n > 255) return std::nullopt;
        args.Target = "course:" + std::to_string(n);
      } catch (const std::exception&) {
        return std::nullopt;
      }
    } else if (a == "--play") {
      args.Target = value();
      if (!args.Target) return std::nullopt;
    } else if (a == "--ansi") {
      args.Ansi = true;
    } else if (a == "--svg") {
      args.SvgDir = value();
      if (!args.SvgDir) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return args;
}

// How printed screens look: the text and attribute blocks or ANSI text, and
// with --svg each one also written as a numbered picture.
tess::HeadlessPlatform::Options::ScreenPrinter MakePrinter(const Arguments& args) {
  auto text = args.Ansi ? tess::FormatAnsiScreen : tess::FormatScreen;
  if (!args.SvgDir) return text;
  auto count = std::make_shared<int>(0);
  std::string dir = *args.SvgDir;
  return [text, count, dir](const tess::ScreenCells& cells, const tess::CursorState& cursor,
                            int64_t timeMs) {
    char name[32];
    std::snprintf(name, sizeof name, "/screen-%03d.svg", ++*count);
    std::ofstream(dir + name, std::ios::binary) << tess::FormatSvgScreen(cells);
    return text(cells, cursor, timeMs);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  auto args = ParseArguments(argc, argv);
  if (!args) {
    std::cerr << kUsage;
    return kExitUsage;
  }

  tess::HeadlessPlatform::Options options;
  options.Mouse = args->Mouse;
  options.Mono = args->Mono;
  options.PrintTones = args->Tones;
  options.Out = &std::cout;
  options.Printer = MakePrinter(*args);
  if (args->SvgDir) {
    std::error_code error;
    std::filesystem::create_directories(*args->SvgDir, error);
    if (error) {
      std::cerr << "tessarin-headless: cannot make " << *args->SvgDir << ": " << error.message()
                << "\n";
      return kExitUsage;
    }
  }
  tess::HeadlessPlatform host(options);

  if (args->KeysFile) {
    std::ifstream in(*args->KeysFile, std::ios::binary);
    if (!in) {
      std::cerr << "tessarin-headless: cannot read " << *args->KeysFile << "\n";
      return kExitUsage;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
      host.AddScript(text.str());
    } catch (const tess::ScriptSyntaxError& e) {
      std::cerr << *args->KeysFile << ":" << e.what() << "\n";
      return kExitUsage;
    }
  }

  int status = 0;
  try {
    tess::InitToolkit(host);
    if (args->Target) {
      std::string error;
      auto target = tess::ParsePlayTarget(*args->Target, error);
      if (target) error = tess::CheckPlayTarget(*target);
      if (!error.empty()) {
        std::cerr << "tessarin-headless: " << error << "\n";
        return kExitUsage;
      }
      tess::PlayTargetAlone(*target);
    } else {
      status = tess::RunTutor(argv[0] ? argv[0] : "");
    }
    tess::PresentScreen();
    if (args->Final) std::cout << host.Screen();
  } catch (const tess::InputExhausted&) {
    std::cout << host.Screen() << "=== input exhausted ===\n";
    status = kExitInputExhausted;
  } catch (const tess::RuntimeError& e) {
    tess::PresentScreen();
    if (args->Final) std::cout << host.Screen();
    std::cout << "Runtime error " << e.Number << "\n";
    status = e.Number;
  }
  std::cout.flush();
  return status;
}
