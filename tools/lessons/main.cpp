// tessarin-lessons: lesson sources to content files and back.
#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lessons/gift_import.h"
#include "lessons/lesson_files.h"
#include "lessons/preview.h"
#include "lessons/reference.h"
#include "script/command_table.h"

namespace {

using tess::lessons::CommandSyntax;

constexpr int kUsageError = 2;

// The verbs are listed by hand here and in Verbs(); a new verb needs an entry in both, or it runs
// without being listed.
const char* const kToolHelp =
    "Usage: tessarin-lessons VERB [OPTIONS] ARGUMENTS\n"
    "\n"
    "Turns lesson sources (UTF-8 text) into the content files of the tutor and back.\n"
    "\n"
    "Verbs:\n"
    "  build SRC_DIR OUT_DIR    compile the sources of SRC_DIR into OUT_DIR\n"
    "  check SRC_DIR            report every error and warning in the sources\n"
    "  unpack BIN_DIR SRC_DIR   turn content files back into sources\n"
    "  import-gift FILE.gift    turn a GIFT question bank into lesson source\n"
    "  reference                print the reference of the lesson language (Markdown)\n"
    "  preview SRC_DIR TARGET   build SRC_DIR and show one page or question in the tutor\n"
    "\n"
    "tessarin-lessons VERB --help describes a verb. The authoring guide is docs/authoring.md.\n"
    "Exit status: 0 done, 1 errors in the sources or files, 2 a wrong command line.\n";

// Like the other verb texts below, printed on standard output for --help, and on standard error
// after the message when the verb's command line is wrong.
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
    "Usage: tessarin-lessons check [--strict] [--format=gcc|json] SRC_DIR\n"
    "\n"
    "Reads the sources of SRC_DIR as build does and prints every error and warning as\n"
    "FILE:LINE: error|warning: message (FILE: ... for one about a whole file), then a\n"
    "summary: the files, pages and questions, and the count of errors and warnings.\n"
    "Writes nothing. Exit status 1 when there is an error; warnings alone give 0.\n"
    "\n"
    "  --strict        warnings count as errors too (exit status 1)\n"
    "  --format=gcc    the form above (the default)\n"
    "  --format=json   one JSON object a line for each diagnostic, with the keys file,\n"
    "                  line (absent for a whole file), severity (error or warning) and\n"
    "                  message; the summary goes to standard error\n";

const char* const kUnpackHelp =
    "Usage: tessarin-lessons unpack [--force] BIN_DIR SRC_DIR\n"
    "\n"
    "Turns the content files of BIN_DIR back into sources in SRC_DIR (created when\n"
    "missing): tessarin.bin, tessarin.001 to tessarin.003, help.bin, kvreview.tst, and\n"
    "the topic names of tessarin.dat. Each source is compiled again and compared with\n"
    "its file; a file the sources cannot reproduce byte for byte is an error.\n"
    "\n"
    "  --force   overwrite sources that exist already in SRC_DIR\n";

const char* const kImportGiftHelp =
    "Usage: tessarin-lessons import-gift FILE.gift [--as pretest|posttest|sample|page]\n"
    "\n"
    "Turns the questions of a GIFT question bank into lesson source, written on\n"
    "standard output; the report goes to standard error, with the line of each question.\n"
    "For a test (pretest, the default, posttest, sample): multiple-choice questions with\n"
    "one right answer and true/false questions become test questions, at most ten. For a\n"
    "page: short-answer and numerical questions become the typed questions of a practice\n"
    "page. Titles, comments and feedback become @-- comments; GIFT's escapes are undone.\n"
    "What the lessons cannot say (several right answers, weights, matching, essays,\n"
    "media, tolerances, an eleventh test question ...) is reported and left out.\n"
    "\n"
    "  --as KIND   pretest, posttest, sample or page\n"
    "\n"
    "Exit status: 0 every question converted, 1 some were reported, 2 the file cannot be\n"
    "read or no question converts.\n";

const char* const kReferenceHelp =
    "Usage: tessarin-lessons reference\n"
    "\n"
    "Prints the reference section of docs/authoring.md: every directive, command,\n"
    "argument and escape of the lesson language, from the program's command table.\n";

const char* const kPreviewHelp =
    "Usage: tessarin-lessons preview SRC_DIR TARGET\n"
    "\n"
    "Builds the sources of SRC_DIR into a temporary folder and starts the tutor in this\n"
    "terminal right on TARGET; it ends when that page or question ends, and the folder\n"
    "is removed. TARGET is one of\n"
    "  topicN:page:P       page P of topic N's tutorial (N 1 to 3, P from 1)\n"
    "  topicN:pretest:Q    question Q of topic N's Pre-Test\n"
    "  topicN:posttest:Q   question Q of topic N's Post-Test\n"
    "  course:S            course section S (from 0)\n"
    "  help:T              the T-th help topic (from 1)\n"
    "  sample:Q            question Q of the sample test\n"
    "Exit status 0 when it ended, 1 for errors in the sources, 2 for a target the\n"
    "lessons do not have (the message names the valid range).\n";

// Returns the status so that a caller can end with return Usage(...). It writes to standard error,
// which keeps a redirected standard output free of it.
int Usage(const std::string& message, const char* help) {
  std::cerr << "tessarin-lessons: " << message << "\n\n" << help;
  return kUsageError;
}

// Looks at every argument, whatever its place, so --help wins even where another option expects
// its value: "import-gift --as --help" prints the help.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// A verb's command line once its options are taken out.
struct Invocation {
  std::vector<std::string> Args;
  std::map<std::string, std::string> Options;  // "--force" -> "", "--as" -> "page"
  // Refers to the CommandSyntax made in main, which must live until Run returns.
  const CommandSyntax& Syntax;
  bool Has(const char* option) const { return Options.count(option) > 0; }
};

// Splits the arguments of a verb into its options and the rest. An allowed
// option written with a trailing "=" ("--as=") takes a value, given as
// "--as VALUE" or "--as=VALUE". Returns an error message, empty when fine.
std::string TakeOptions(std::vector<std::string>& args, const std::vector<std::string>& allowed,
                        std::map<std::string, std::string>& options) {
  // Gathers the arguments that are not options and replaces args at the end. On an error args
  // stays as it was, though options may hold some entries by then.
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument or a lone "-" counts as an argument, not as an option.
    if (a.size() < 2 || a[0] != '-') {
      rest.push_back(a);
      continue;
    }
    // "--as=page" gives "--as". Without an "=" find returns npos, and the name is the whole
    // argument.
    std::string name = a.substr(0, a.find('='));
    bool flag = std::find(allowed.begin(), allowed.end(), name) != allowed.end();
    bool valued = std::find(allowed.begin(), allowed.end(), name + "=") != allowed.end();
    // A flag must stand alone: "--force=1" has the name of a flag but is not equal to it, and ends
    // as an unknown option.
    if (flag && name == a) {
      options[name] = "";
    } else if (valued && name != a) {
      // "--as=" stores an empty value, which is left for the verb to judge. An option given twice
      // keeps its last value.
      options[name] = a.substr(name.size() + 1);
    } else if (valued && i + 1 < args.size()) {
      // Takes the next argument whatever it looks like, even one that begins with "-", and moves i
      // past it so that it is not read again.
      options[name] = args[++i];
    } else if (valued) {
      return name + " needs a value";
    } else {
      return "unknown option \"" + a + "\"";
    }
  }
  args = rest;
  return {};
}

// Args[0] and Args[1] exist because main first compares the count with the verb's row in Verbs().
// The other functions of this kind rely on the same check.
int RunBuildVerb(const Invocation& c) {
  tess::lessons::BuildOptions o;
  o.ResetProgress = c.Has("--reset-progress");
  return tess::lessons::RunBuild(c.Args[0], c.Args[1], o, c.Syntax, std::cerr);
}

int RunCheckVerb(const Invocation& c) {
  tess::lessons::CheckOptions o;
  o.Strict = c.Has("--strict");
  // TakeOptions checks the names of options but not their values, so the value is checked here.
  // gcc needs no step of its own, being the default of CheckOptions.
  if (c.Has("--format")) {
    const std::string& format = c.Options.at("--format");
    if (format == "json") {
      o.Format = tess::lessons::DiagnosticFormat::Json;
    } else if (format != "gcc") {
      return Usage("--format is gcc or json, not \"" + format + "\"", kCheckHelp);
    }
  }
  // The problems found are the very result of check, so they go to standard output; build and
  // unpack put theirs on standard error.
  return tess::lessons::RunCheck(c.Args[0], o, c.Syntax, std::cout, std::cerr);
}

int RunUnpackVerb(const Invocation& c) {
  return tess::lessons::RunUnpack(c.Args[0], c.Args[1], c.Has("--force"), c.Syntax, std::cerr);
}

int RunImportGiftVerb(const Invocation& c) {
  std::string as = c.Has("--as") ? c.Options.at("--as") : "pretest";
  // An empty result means that no kind has this name. It is settled before the file is opened.
  auto kind = tess::lessons::ImportAsNamed(as);
  if (!kind) {
    return Usage("--as is pretest, posttest, sample or page, not \"" + as + "\"", kImportGiftHelp);
  }
  return tess::lessons::RunImportGift(c.Args[0], *kind, std::cout, std::cerr);
}

int RunPreviewVerb(const Invocation& c) {
  return tess::lessons::RunPreview(c.Args[0], c.Args[1], c.Syntax, std::cerr);
}

// Takes an Invocation it does not need so as to fit Verb::Run.
int RunReferenceVerb(const Invocation&) {
  std::cout << tess::lessons::ReferenceMarkdown(tess::CommandTable());
  return 0;
}

// One row of the verb table. main drives every verb from its row: the options and the number of
// arguments are checked against it, and Run is called once both fit.
struct Verb {
  const char* Name;
  const char* Help;
  // In the form TakeOptions reads: "--force" is a flag, "--as=" takes a value.
  std::vector<std::string> Options;
  size_t Arguments;
  const char* ArgumentWord;  // "folder", "file" ...: for the message about their number
  int (*Run)(const Invocation&);
};

const std::vector<Verb>& Verbs() {
  // Built on the first call and kept to the end of the program, so the pointers FindVerb returns
  // stay valid.
  static const std::vector<Verb> verbs = {
      {"build", kBuildHelp, {"--reset-progress"}, 2, "folder", RunBuildVerb},
      {"check", kCheckHelp, {"--strict", "--format="}, 1, "folder", RunCheckVerb},
      {"unpack", kUnpackHelp, {"--force"}, 2, "folder", RunUnpackVerb},
      {"import-gift", kImportGiftHelp, {"--as="}, 1, "file", RunImportGiftVerb},
      {"reference", kReferenceHelp, {}, 0, "argument", RunReferenceVerb},
      {"preview", kPreviewHelp, {}, 2, "argument", RunPreviewVerb},
  };
  return verbs;
}

const Verb* FindVerb(const std::string& name) {
  for (const auto& v : Verbs()) {
    if (name == v.Name) return &v;
  }
  return nullptr;
}

// Zero takes the plural too: "0 arguments", "1 folder", "2 folders". It suits words that form the
// plural with an s.
std::string Count(size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

// The tool's own options, before the verb. Returns the exit status when the
// tool should end at once; optind is left at the verb.
std::optional<int> ParseToolOptions(int argc, char** argv) {
  // From 256 up, beyond the values of a one-byte character, so that a long option cannot be
  // mistaken for a short letter such as h.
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
      case kHelp:
        std::cout << kToolHelp;
        return 0;
      case kVersion:
        std::cout << "tessarin-lessons " << TESSARIN_VERSION << "\n";
        return 0;
      default:
        return Usage(std::string("unknown option \"") + argv[optind - 1] + "\"", kToolHelp);
    }
  }
  return std::nullopt;
}

int main(int argc, char** argv) {
  if (auto status = ParseToolOptions(argc, argv)) return *status;
  // Relies on optind as ParseToolOptions left it, so the tool's own options before the verb are
  // not in args.
  std::vector<std::string> args(argv + optind, argv + argc);
  if (args.empty()) return Usage("no verb given", kToolHelp);
  std::string verb = args.front();
  args.erase(args.begin());
  // "help build" is turned into "build --help", and whatever follows the second word is dropped.
  // With no word after it, the general help is printed.
  if (verb == "--help" || verb == "-h" || verb == "help") {
    if (args.empty()) {
      std::cout << kToolHelp;
      return 0;
    }
    verb = args.front();
    args = {"--help"};
  }
  const Verb* v = FindVerb(verb);
  if (!v) return Usage("unknown verb \"" + verb + "\"", kToolHelp);
  // Comes before the options and the count are checked, so "build --help" works without its two
  // folders.
  if (WantsHelp(args)) {
    std::cout << v->Help;
    return 0;
  }
  // Made once no help is asked for, and before call, which holds a reference to it.
  CommandSyntax syntax(tess::CommandTable());
  // The first two members start empty: TakeOptions fills Options, and Args is set once the count
  // is right.
  Invocation call{{}, {}, syntax};
  std::string bad = TakeOptions(args, v->Options, call.Options);
  if (!bad.empty()) return Usage(bad + " for " + verb, v->Help);
  // args holds no options any more, so "build --reset-progress src out" counts as two. The count
  // must match exactly, as the verbs index Args without looking.
  if (args.size() != v->Arguments) {
    return Usage(verb + " takes " + Count(v->Arguments, v->ArgumentWord) + ", not " +
                     std::to_string(args.size()),
                 v->Help);
  }
  call.Args = args;
  return v->Run(call);
}
