// tessarin-headless: the real program on the headless host, for whole-program
// tests and for seeing a screen without a terminal.
#include <getopt.h>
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
#include "shell/file_search.h"
#include "shell/play_target.h"
#include "shell/program_state.h"
#include "shell/self_check.h"
#include "shell/startup.h"

namespace {

// Exit status when a key wait finds no input left (not a run-time error number).
constexpr int kExitInputExhausted = 3;
// Covers more than a bad option: a script that cannot be read or parsed, a picture folder that
// cannot be made and a play target that is refused all end with this status too.
constexpr int kExitUsage = 64;
constexpr int kExitInUse = 1;

constexpr const char* kUsage =
    "usage: tessarin-headless [--keys FILE] [--no-mouse] [--mono] [--tones] [--final]\n"
    "                         [--play-section N] [--play TARGET] [--ansi] [--svg DIR]\n"
    "                         [--data-dir DIR] [--progress FILE]\n"
    "Runs TESSARIN on a virtual screen, clock and keyboard.\n"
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
    "  --data-dir DIR      read the lessons from DIR\n"
    "  --progress FILE     keep the progress in FILE (made when missing)\n"
    "  --help, --version   print this help or the version and exit\n"
    "Lessons and progress are found as the tutor finds them: --data-dir, else\n"
    "$TESSARIN_DATA, else the current directory when it holds tessarin.bin (with its\n"
    "tessarin.dat), else the installed lessons with the user's own progress file.\n"
    "Exit status: the program's own (0 after Quit, N after 'Runtime error N'),\n"
    "1 when the progress file is in use, 3 when the input ran out, 64 for a bad\n"
    "command line or input script.\n";

// Handing the status back lets a caller print the text and return in one statement. The caller
// picks the stream: standard output when help was asked for, standard error when the command line
// was wrong.
int Usage(std::ostream& out, int status) {
  out << kUsage;
  return status;
}

// The optional members keep "not given" apart from an empty value. When an option is repeated, the
// last one wins. As --play and --play-section both write Target, the later of the two replaces the
// earlier.
struct Arguments {
  std::optional<std::string> KeysFile;
  bool Mouse = true;
  bool Mono = false;
  bool Tones = false;
  bool Final = false;
  std::optional<std::string> Target;  // --play, or course:N for --play-section N
  bool Ansi = false;
  std::optional<std::string> SvgDir;
  std::optional<std::string> DataDir;
  std::optional<std::string> ProgressFile;
};

// Accepts 0 to 255. std::stoi throws when there are no digits or the value does not fit an int,
// and the handler turns both into nullopt. It also stops quietly at the first other character, so
// the count of used characters is compared with the length: "12x" gives 12 with 2 of 3 used and is
// refused.
std::optional<int> SectionNumber(const char* text) {
  try {
    size_t used = 0;
    std::string v = text;
    int n = std::stoi(v, &used);
    if (used != v.size() || n < 0 || n > 255) return std::nullopt;
    return n;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Returns the exit status when the runner should end at once.
std::optional<int> ParseArguments(int argc, char** argv, Arguments& args) {
  // Numbering from 256 keeps the long options clear of the character codes getopt_long also
  // returns, such as 'h' and the '?' of an error.
  enum {
    kKeys = 256, kNoMouse, kMono, kTones, kFinal, kPlaySection, kPlay, kAnsi, kSvg, kDataDir,
    kProgress, kHelp, kVersion
  };
  // With a null flag pointer getopt_long returns the last column. The entry of zeros ends the
  // table and must stay last. An exact name wins over a longer one, so --play is not taken for an
  // abbreviation of --play-section.
  static const option kOptions[] = {
      {"keys", required_argument, nullptr, kKeys},
      {"no-mouse", no_argument, nullptr, kNoMouse},
      {"mono", no_argument, nullptr, kMono},
      {"tones", no_argument, nullptr, kTones},
      {"final", no_argument, nullptr, kFinal},
      {"play-section", required_argument, nullptr, kPlaySection},
      {"play", required_argument, nullptr, kPlay},
      {"ansi", no_argument, nullptr, kAnsi},
      {"svg", required_argument, nullptr, kSvg},
      {"data-dir", required_argument, nullptr, kDataDir},
      {"progress", required_argument, nullptr, kProgress},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // the usage says what is wrong
  int option;
  while ((option = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
    switch (option) {
      case kKeys: args.KeysFile = optarg; break;
      case kNoMouse: args.Mouse = false; break;
      case kMono: args.Mono = true; break;
      case kTones: args.Tones = true; break;
      case kFinal: args.Final = true; break;
      // Checked here, then rewritten into the --play form, so main has one kind of target to
      // handle: "7" becomes "course:7".
      case kPlaySection: {
        auto n = SectionNumber(optarg);
        if (!n) return Usage(std::cerr, kExitUsage);
        args.Target = "course:" + std::to_string(*n);
        break;
      }
      case kPlay: args.Target = optarg; break;
      case kAnsi: args.Ansi = true; break;
      // Made absolute now: the run goes on in the lessons folder.
      case kSvg: args.SvgDir = std::filesystem::absolute(optarg).string(); break;
      case kDataDir: args.DataDir = optarg; break;
      case kProgress: args.ProgressFile = optarg; break;
      case 'h':
      // Options are handled in the order given, so help or the version ends the run before later
      // options are looked at, while a bad option before it ends with the usage error.
      case kHelp: return Usage(std::cout, 0);
      case kVersion: std::cout << "tessarin-headless " << TESSARIN_VERSION << "\n"; return 0;
      // Unknown options, ambiguous abbreviations and missing arguments all arrive here as '?'.
      default: return Usage(std::cerr, kExitUsage);
    }
  }
  // Any word left over is an error, since the runner takes options only.
  if (optind < argc) return Usage(std::cerr, kExitUsage);
  return std::nullopt;
}

// How printed screens look: the text and attribute blocks or ANSI text, and
// with --svg each one also written as a numbered picture.
tess::HeadlessPlatform::Options::ScreenPrinter MakePrinter(const Arguments& args) {
  auto text = args.Ansi ? tess::FormatAnsiScreen : tess::FormatScreen;
  if (!args.SvgDir) return text;
  // Shared by pointer so that copies of the returned printer go on with one numbering. A count
  // held in the lambda itself would be copied with it, and two copies could write the same file
  // name.
  auto count = std::make_shared<int>(0);
  std::string dir = *args.SvgDir;
  return [text, count, dir](const tess::ScreenCells& cells, const tess::CursorState& cursor,
                            int64_t timeMs) {
    char name[32];
    // Incremented before use, so the first picture is 001. The width is a minimum: the thousandth
    // screen becomes screen-1000.svg, and even the largest int fits the buffer.
    std::snprintf(name, sizeof name, "/screen-%03d.svg", ++*count);
    // The stream is a temporary, closed at the end of this statement, so the picture is written
    // out before the text is returned.
    std::ofstream(dir + name, std::ios::binary) << tess::FormatSvgScreen(cells);
    return text(cells, cursor, timeMs);
  };
}

// Settles the lessons folder and the progress file as the tutor does; returns
// the exit status when the run cannot start.
std::optional<int> EnterFilePlaces(const Arguments& args, const std::string& programPath) {
  tess::SearchRequest request;
  request.DataDir = args.DataDir;
  request.ProgressFile = args.ProgressFile;
  request.ProgramFile = programPath;
  request.Environment = tess::ProcessEnvironment;
  tess::FilePlaces places = tess::FindFilePlaces(request);
  tess::EnterFilePlaces(places);
  tess::PrepareProgressFile(places);
  // The lock comes after the progress file has been prepared and before main starts the toolkit,
  // so a refused run ends without drawing anything.
  if (!tess::LockProgressFile()) {
    std::cerr << "tessarin-headless: " << places.ProgressFile
              << " is in use by another TESSARIN; quit that one first\n";
    return kExitInUse;
  }
  return std::nullopt;
}

// Goes to standard output, the stream the host was given for its screens, so the message keeps its
// place after them in a captured run.
void PrintRuntimeError(const tess::RuntimeError& e) {
  if (!e.Reason.empty()) std::cout << "tessarin: " << e.Reason << "\n";
  std::cout << "Runtime error " << e.Number << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  // Tests whether a status is present, not its value: --help returns 0 and still ends the run
  // here.
  if (auto status = ParseArguments(argc, argv, args)) return *status;
  // Worked out before EnterFilePlaces, because a relative argv[0] only makes sense from the
  // starting folder. argv[0] may be null when argc is 0.
  const std::string programPath = tess::ProgramFilePath(argv[0] ? argv[0] : "");

  tess::HeadlessPlatform::Options options;
  options.Mouse = args.Mouse;
  options.Mono = args.Mono;
  options.PrintTones = args.Tones;
  options.Out = &std::cout;
  options.Printer = MakePrinter(args);
  // The printer opens its files with ofstream, which does not create folders. A folder that
  // already exists is no error.
  if (args.SvgDir) {
    std::error_code error;
    std::filesystem::create_directories(*args.SvgDir, error);
    if (error) {
      std::cerr << "tessarin-headless: cannot make " << *args.SvgDir << ": " << error.message()
                << "\n";
      return kExitUsage;
    }
  }
  tess::HeadlessPlatform host(options);

  // Read before EnterFilePlaces so that a relative script path is taken from the folder the user
  // started in, and a faulty script stops the run before the progress file is touched.
  if (args.KeysFile) {
    std::ifstream in(*args.KeysFile, std::ios::binary);
    if (!in) {
      std::cerr << "tessarin-headless: cannot read " << *args.KeysFile << "\n";
      return kExitUsage;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
      host.AddScript(text.str());
    } catch (const tess::ScriptSyntaxError& e) {
      std::cerr << *args.KeysFile << ":" << e.what() << "\n";
      return kExitUsage;
    }
  }

  // Kept apart from the main try block: the toolkit is not started yet, so an error here prints
  // its message without presenting a screen.
  try {
    if (auto refused = EnterFilePlaces(args, programPath)) return *refused;
  } catch (const tess::RuntimeError& e) {
    PrintRuntimeError(e);
    return e.Number;
  }

  int status = 0;
  try {
    tess::InitToolkit(host);
    if (args.Target) {
      // One string collects the refusals of both steps, the check running only on a target that
      // parsed. The dereference below therefore relies on ParsePlayTarget setting an error
      // whenever it returns no target.
      std::string error;
      auto target = tess::ParsePlayTarget(*args.Target, error);
      if (target) error = tess::CheckPlayTarget(*target);
      if (!error.empty()) {
        std::cerr << "tessarin-headless: " << error << "\n";
        return kExitUsage;
      }
      tess::PlayTargetAlone(*target);
    } else {
      status = tess::RunTutor(programPath);
    }
    tess::PresentScreen();
    if (args.Final) std::cout << host.Screen();
  } catch (const tess::InputExhausted&) {
    // Printed even without --final, to show where the script left the program waiting.
    std::cout << host.Screen() << "=== input exhausted ===\n";
    status = kExitInputExhausted;
  } catch (const tess::RuntimeError& e) {
    // The last screen goes out ahead of the message, and the error number becomes the exit status.
    tess::PresentScreen();
    if (args.Final) std::cout << host.Screen();
    PrintRuntimeError(e);
    status = e.Number;
  }
  std::cout.flush();
  return status;
}
