// tessarin-report: a class's results from the students' progress files.
#include <getopt.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "class_report.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

constexpr const char* kUsage =
    "Usage: tessarin-report [--csv | --html FILE] [--name-from owner|folder] PATH...\n"
    "Prints the results of a class from the students' TESSARIN progress files: one\n"
    "row for each student and topic, then the class's averages.\n"
    "\n"
    "  PATH               a progress file, or a folder searched for tessarin.dat files\n"
    "                     (for example /home/*/.local/state/tessarin)\n"
    "  --csv              write the rows as CSV on standard output, for a spreadsheet\n"
    "  --html FILE        write FILE, one web page with the table and a bar chart for\n"
    "                     each topic, to open or print\n"
    "  --name-from owner  name each student by the login that owns the file (default)\n"
    "  --name-from folder by the first folder below PATH, as in class/ana/tessarin.dat\n"
    "  --help, --version  print this help or the version and exit\n"
    "\n"
    "Files that are damaged or not progress files are listed as such; the report goes\n"
    "on. Exit status: 0 report written, 1 the HTML file cannot be written or no file\n"
    "could be read, 2 a wrong command line.\n";

struct Arguments {
  bool Csv = false;
  std::optional<std::string> HtmlFile;
  tess::report::NameFrom Names = tess::report::NameFrom::Owner;
  std::vector<std::string> Paths;
};

int Usage(std::ostream& out, int status) {
  out << kUsage;
  return status;
}

std::optional<int> ParseArguments(int argc, char** argv, Arguments& args) {
  enum { kCsv = 256, kHtml, kNameFrom, kHelp, kVersion };
  static const option kOptions[] = {
      {"csv", no_argument, nullptr, kCsv},
      {"html", required_argument, nullptr, kHtml},
      {"name-from", required_argument, nullptr, kNameFrom},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // the usage says what is wrong
  int option;
  while ((option = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
    switch (option) {
      case kCsv:
        args.Csv = true;
        break;
      case kHtml:
        args.HtmlFile = optarg;
        break;
      case kNameFrom:
        if (std::string(optarg) == "owner") {
          args.Names = tess::report::NameFrom::Owner;
        } else if (std::string(optarg) == "folder") {
          args.Names = tess::report::NameFrom::Folder;
        } else {
          std::cerr << "tessarin-report: --name-from takes owner or folder\n";
          return Usage(std::cerr, kExitUsage);
        }
        break;
      case 'h':
      case kHelp:
        return Usage(std::cout, 0);
      case kVersion:
        std::cout << "tessarin-report " << TESSARIN_VERSION << "\n";
        return 0;
      default:
        return Usage(std::cerr, kExitUsage);
    }
  }
  if (args.Csv && args.HtmlFile) {
    std::cerr << "tessarin-report: --csv and --html cannot be used together\n";
    return Usage(std::cerr, kExitUsage);
  }
  for (int i = optind; i < argc; ++i) args.Paths.emplace_back(argv[i]);
  if (args.Paths.empty()) {
    std::cerr << "tessarin-report: no progress file or folder given\n";
    return Usage(std::cerr, kExitUsage);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (auto status = ParseArguments(argc, argv, args)) return *status;
  auto files = tess::report::ReadClass(args.Paths, args.Names);
  if (files.empty()) {
    std::cerr << "tessarin-report: no tessarin.dat found below the paths given\n";
    return kExitFailed;
  }
  // Only unreadable, damaged or foreign files: they are listed, but no
  // student's results were found.
  bool anyRead = std::any_of(files.begin(), files.end(),
                             [](const tess::report::StudentFile& f) { return f.Problem.empty(); });
  if (args.Csv) {
    tess::report::WriteCsv(files, std::cout);
  } else if (args.HtmlFile) {
    std::ofstream page(*args.HtmlFile, std::ios::binary | std::ios::trunc);
    if (page) tess::report::WriteHtml(files, page);
    if (!page || !page.flush()) {
      std::cerr << "tessarin-report: cannot write " << *args.HtmlFile << "\n";
      return kExitFailed;
    }
  } else {
    tess::report::WriteTable(files, std::cout);
  }
  if (anyRead) return 0;
  std::cerr << "tessarin-report: no readable progress file among the paths given\n";
  return kExitFailed;
}
