// tessarin-lessons: lesson sources to content files and back.
#include <getopt.h>

#include <cstring>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include "lessons/lesson_files.h"
#include "lessons/reference.h"
#include "script/command_table.h"

namespace {

using tess::lessons::CommandSyntax;

constexpr int kUsageError = 2;

const char* const kToolHelp =
    "Usage: tessarin-lessons VERB [OPTIONS] ARGUMENTS\n"
    "\n"
    "Turns lesson sources (UTF-8 text) into the content files of the tutor and back.\n"
    "\n"
    "Verbs:\n"
    "  build SRC_DIR OUT_DIR    compile the sources of SRC_DIR into OUT_DIR\n"
    "  check SRC_DIR            report every error and warning in the sources\n"
    "  unpack BIN_DIR SRC_DIR   turn content files back into sources\n"
    "  reference                print the reference of the lesson language (Markdown)\n"
    "\n"
    "tessarin-lessons VERB --help describes a verb. The authoring guide is docs/authoring.md.\n"
    "Exit status: 0 done, 1 errors in the sources or files, 2 a wrong command line.\n";

const char* const kBuildHelp =
    "Usage: tessarin-lessons build [--reset-progress] SRC_DIR OUT_DIR\n"
    "\n"
    "Compiles course.lesson, topic1.lesson to topic3.lesson, help.lesson and\n"
    "sample-test.lesson of SRC_DIR into tessarin.bin, tessarin.001 to tessarin.003,\n"
    "help.bin and kvreview.tst in OUT_DIR (created when missing). topics.lesson gives\n"
    "tessarin.dat, the progress file in its initial state; it is written only where\n"
    "OUT_DIR has none, so that rebuilding never wipes a student's progress.\n"
    "\n"
    "  --reset-progress   write tessarin.dat anew even when OUT_DIR has one\n"
    "\n"
    "Errors and warnings are printed as FILE:LINE: error|warning: message. Nothing is\n"
    "written when there is an error; exit status 1.\n";

const char* const kCheckHelp =
    "Usage: tessarin-lessons check [--strict] SRC_DIR\n"
    "\n"
    "Reads the sources of SRC_DIR as build does and prints every error and warning as\n"
    "FILE:LINE: error|warning: message, then a count. Writes nothing. Exit status 1\n"
    "when there is an error; warnings alone give 0.\n"
    "\n"
    "  --strict   warnings count as errors too (exit status 1)\n";

const char* const kUnpackHelp =
    "Usage: tessarin-lessons unpack [--force] BIN_DIR SRC_DIR\n"
    "\n"
    "Turns the content files of BIN_DIR back into sources in SRC_DIR (created when\n"
    "missing): tessarin.bin, tessarin.001 to tessarin.003, help.bin, kvreview.tst, and\n"
    "the topic names of tessarin.dat. Each source is compiled again and compared with\n"
    "its file; a file the sources cannot reproduce byte for byte is an error.\n"
    "\n"
    "  --force   overwrite sources that exist already in SRC_DIR\n";

const char* const kReferenceHelp =
    "Usage: tessarin-lessons reference\n"
    "\n"
    "Prints the reference section of docs/authoring.md: every directive, command,\n"
    "argument and escape of the lesson language, from the program's command table.\n";

int Usage(const std::string& message, const char* help) {
  std::cerr << "tessarin-lessons: " << message << "\n\n" << help;
  return kUsageError;
}

bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// Splits the arguments of a verb into its options (from allowed) and the rest.
bool TakeOptions(std::vector<std::string>& args, const std::vector<std::string>& allowed,
                 std::vector<std::string>& options, std::string& bad) {
  std::vector<std::string> rest;
  for (const auto& a : args) {
    if (a.size() > 1 && a[0] == '-') {
      bool known = false;
      for (const auto& o : allowed) known = known || a == o;
      if (!known) {
        bad = a;
        return false;
      }
      options.push_back(a);
    } else {
      rest.push_back(a);
    }
  }
  args = rest;
  return true;
}

bool Has(const std::vector<std::string>& options, const char* option) {
  for (const auto& o : options) {
    if (o == option) return true;
  }
  return false;
}

}  // namespace

// The tool's own options, before the verb. Returns the exit status when the
// tool should end at once; optind is left at the verb.
std::optional<int> ParseToolOptions(int argc, char** argv) {
  enum { kHelp = 256, kVersion };
  static const option kOptions[] = {
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // the usage says what is wrong
  int option;
  // "+": the verb and everything after it are the verb's.
  while ((option = getopt_long(argc, argv, "+h", kOptions, nullptr)) != -1) {
    switch (option) {
      case 'h':
      case kHelp: std::cout << kToolHelp; return 0;
      case kVersion: std::cout << "tessarin-lessons " << TESSARIN_VERSION << "\n"; return 0;
      default: return Usage(std::string("unknown option \"") + argv[optind - 1] + "\"", kToolHelp);
    }
  }
  return std::nullopt;
}

int main(int argc, char** argv) {
  if (auto status = ParseToolOptions(argc, argv)) return *status;
  std::vector<std::string> args(argv + optind, argv + argc);
  if (args.empty()) return Usage("no verb given", kToolHelp);
  std::string verb = args.front();
  args.erase(args.begin());
  if (verb == "--help" || verb == "-h" || verb == "help") {
    if (!args.empty())
      verb = args.front(), args = {"--help"};
    else {
      std::cout << kToolHelp;
      return 0;
    }
  }
  struct Verb {
    const char* Name;
    const char* Help;
    std::vector<std::string> Options;
    size_t Arguments;
  };
  const std::vector<Verb> verbs = {
      {"build", kBuildHelp, {"--reset-progress"}, 2},
      {"check", kCheckHelp, {"--strict"}, 1},
      {"unpack", kUnpackHelp, {"--force"}, 2},
      {"reference", kReferenceHelp, {}, 0},
  };
  const Verb* v = nullptr;
  for (const auto& candidate : verbs) {
    if (verb == candidate.Name) v = &candidate;
  }
  if (!v) return Usage("unknown verb \"" + verb + "\"", kToolHelp);
  if (WantsHelp(args)) {
    std::cout << v->Help;
    return 0;
  }
  std::vector<std::string> options;
  std::string bad;
  if (!TakeOptions(args, v->Options, options, bad)) {
    return Usage("unknown option \"" + bad + "\" for " + verb, v->Help);
  }
  if (args.size() != v->Arguments) {
    return Usage(verb + " takes " + std::to_string(v->Arguments) +
                     (v->Arguments == 1   ? " folder"
                      : v->Arguments == 0 ? " arguments"
                                          : " folders") +
                     ", not " + std::to_string(args.size()),
                 v->Help);
  }
  const auto& table = tess::CommandTable();
  CommandSyntax syntax(table);
  if (verb == "build") {
    tess::lessons::BuildOptions o;
    o.ResetProgress = Has(options, "--reset-progress");
    return tess::lessons::RunBuild(args[0], args[1], o, syntax, std::cerr);
  }
  if (verb == "check") {
    return tess::lessons::RunCheck(args[0], Has(options, "--strict"), syntax, std::cout);
  }
  if (verb == "unpack") {
    return tess::lessons::RunUnpack(args[0], args[1], Has(options, "--force"), syntax, std::cerr);
  }
  std::cout << tess::lessons::ReferenceMarkdown(table);
  return 0;
}
