// TESSARIN in the real terminal.
#include <getopt.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/runtime_error.h"
#include "platform/terminal/terminal.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "shell/file_search.h"
#include "shell/play_target.h"
#include "shell/self_check.h"
#include "shell/startup.h"

namespace {

// Also the status for a --play target that is malformed or fails its check, not only for bad
// options.
constexpr int kExitUsage = 2;
constexpr int kExitInUse = 1;

// Goes to stdout for --help and to stderr after a usage error. The option names here and in
// kOptions are separate lists and have to be changed together.
constexpr const char* kUsage =
    "Usage: tessarin [OPTION]...\n"
    "An interactive algebra tutor for the 80 x 25 text screen.\n"
    "\n"
    "  --data-dir DIR    read the lessons from DIR\n"
    "  --progress FILE   keep the student's progress in FILE (made when missing)\n"
    "  --silent          play no tones\n"
    "  --no-mouse        ignore the mouse\n"
    "  --mono            draw in black and white\n"
    "  --play TARGET     show one page or question and end (for lesson authors):\n"
    "                    topicN:page:P, topicN:pretest:Q, topicN:posttest:Q, course:S,\n"
    "                    help:T or sample:Q\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Lessons: --data-dir, else $TESSARIN_DATA, else the current folder when it holds\n"
    "tessarin.bin, else the installed lessons. Progress: --progress, else tessarin.dat\n"
    "beside lessons from the current folder, else $XDG_STATE_HOME/tessarin/tessarin.dat\n"
    "(~/.local/state/tessarin/tessarin.dat), one for each user.\n"
    "Exit status: 0 after Quit, N after \"Runtime error N\", 1 when the progress file\n"
    "is in use by another TESSARIN, 2 for a wrong command line.\n";

// What the command line asked for. Options not given leave the defaults of the member types, and
// an empty Play means the whole tutor runs.
struct Arguments {
  tess::SearchRequest Search;
  tess::TerminalPlatform::Options Terminal;
  std::optional<std::string> Play;
};

// Returns the exit status when the program should end at once.
std::optional<int> ParseArguments(int argc, char** argv, Arguments& args) {
  // Starting at 256 keeps these values apart from character codes, among them the '?' that
  // getopt_long returns for an error.
  enum { kDataDir = 256, kProgress, kSilent, kNoMouse, kMono, kPlay, kHelp, kVersion };
  static const option kOptions[] = {
      {"data-dir", required_argument, nullptr, kDataDir},
      {"progress", required_argument, nullptr, kProgress},
      {"silent", no_argument, nullptr, kSilent},
      {"no-mouse", no_argument, nullptr, kNoMouse},
      {"mono", no_argument, nullptr, kMono},
      {"play", required_argument, nullptr, kPlay},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // the message below names the program as the others do
  int option;
  while ((option = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
    switch (option) {
      // An option given twice simply assigns again, so the last one wins.
      case kDataDir: args.Search.DataDir = optarg; break;
      case kProgress: args.Search.ProgressFile = optarg; break;
      case kSilent: args.Terminal.AudioDevice.clear(); break;
      case kNoMouse: args.Terminal.Mouse = false; break;
      case kMono: args.Terminal.Mono = true; break;
      case kPlay: args.Play = optarg; break;
      // Returns at once, so later arguments are not looked at: --help before an unknown option
      // prints the help with status 0, while the other order is a usage error.
      case kHelp: std::fputs(kUsage, stdout); return 0;
      case kVersion: std::printf("tessarin %s\n", TESSARIN_VERSION); return 0;
      default:
        std::fprintf(stderr, "tessarin: unknown option or missing value in '%s'\n%s",
                     argv[optind - 1], kUsage);
        return kExitUsage;
    }
  }
  // Whatever is left after the options is an error, as the program takes no plain arguments.
  if (optind < argc) {
    std::fprintf(stderr, "tessarin: unexpected argument '%s'\n%s", argv[optind], kUsage);
    return kExitUsage;
  }
  return std::nullopt;
}

// Prints the reason, when there is one, before the numbered line, and hands the number back as the
// exit status. The system passes on only its low eight bits.
int ReportRuntimeError(const tess::RuntimeError& e) {
  if (!e.Reason.empty()) std::fprintf(stderr, "tessarin: %s\n", e.Reason.c_str());
  std::fprintf(stderr, "Runtime error %d\n", e.Number);
  return e.Number;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  // Tests whether a status is present, not its value, so the 0 from --help or --version ends the
  // program too.
  if (auto status = ParseArguments(argc, argv, args)) return *status;

  // argv[0] may be null when the caller passes an empty argument list, and a string cannot be
  // built from that.
  std::string programPath = tess::ProgramFilePath(argv[0] ? argv[0] : "");
  args.Search.ProgramFile = programPath;
  args.Search.Environment = tess::ProcessEnvironment;

  // The files are settled before the screen is taken, so that what goes
  // wrong with them is read as a plain line in the terminal.
  try {
    tess::FilePlaces places = tess::FindFilePlaces(args.Search);
    tess::EnterFilePlaces(places);
    tess::PrepareProgressFile(places);
    // The lock comes before the terminal is opened, so a second copy on the same progress file
    // ends without disturbing the screen.
    if (!tess::LockProgressFile()) {
      std::fprintf(stderr, "tessarin: %s is in use by another TESSARIN; quit that one first\n",
                   places.ProgressFile.c_str());
      return kExitInUse;
    }
    if (args.Play) {
      std::string error;
      // Parsing and checking report through one string, where empty means the target can be
      // played. A failed parse must leave text in it, because the play branch below dereferences
      // its own parse without a test.
      auto target = tess::ParsePlayTarget(*args.Play, error);
      if (target) error = tess::CheckPlayTarget(*target);
      if (!error.empty()) {
        std::fprintf(stderr, "tessarin: %s\n", error.c_str());
        return kExitUsage;
      }
    }
  } catch (const tess::RuntimeError& e) {
    return ReportRuntimeError(e);
  }

  std::string error;
  // A null result means the terminal could not be opened, with the cause left in error; no toolkit
  // has been set up at that point.
  auto terminal = tess::OpenTerminal(error, args.Terminal);
  if (!terminal) {
    std::fprintf(stderr, "tessarin: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  try {
    tess::InitToolkit(*terminal);
    if (args.Play) {
      std::string ignored;
      // Parsed a second time because the first result was local to the try block above. The text
      // is unchanged and already passed there, so its message is not needed.
      tess::PlayTargetAlone(*tess::ParsePlayTarget(*args.Play, ignored));
      tess::ClearScreen();
      tess::PresentScreen();
    } else {
      // Only the full tutor chooses its own exit status; after --play it stays 0 unless a
      // RuntimeError is thrown.
      status = tess::RunTutor(programPath);
    }
  } catch (const tess::RuntimeError& e) {
    terminal.reset();   // gives the terminal back before the report
    return ReportRuntimeError(e);
  }
  terminal.reset();
  return status;
}
