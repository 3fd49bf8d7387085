/*
 * Runs the build, check and unpack verbs over whole folders. LoadLessonSet reads the sources,
 * CompileSet turns them into content files in memory, and WriteWhole puts one file on disk; check
 * takes the first two steps and counts instead of writing, and unpack goes the other way. One
 * Reporter passes through the steps of a verb, which add their problems and carry on where they
 * can. Its errors decide the exit status, and in build they also hold back all writing until
 * loading and compiling have gone through without one.
 */
#include "lessons/lesson_files.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "lessons/unpack.h"

namespace tess::lessons {
namespace fs = std::filesystem;
namespace {

std::string Shown(const fs::path& dir, const std::string& name) { return (dir / name).string(); }

bool IsDirectory(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec);
}

// Nothing is returned when the file cannot be opened or read. An empty file is no failure and
// gives an empty string.
std::optional<std::string> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

void Summary(const Reporter& r, std::ostream& out) {
  if (r.ErrorCount() == 0 && r.WarningCount() == 0) return;
  out << r.ErrorCount() << (r.ErrorCount() == 1 ? " error, " : " errors, ") << r.WarningCount()
      << (r.WarningCount() == 1 ? " warning" : " warnings") << '\n';
}

const char* NeedOf(const std::string& source) {
  if (source == "course.lesson") return "the menus and the Electronic Tutor";
  if (source == "help.lesson") return "the HELP button";
  if (source == "sample-test.lesson") return "the Kestrale sample test";
  if (source == "topics.lesson") return "start-up (the initial progress file)";
  return "the topic";
}

}  // namespace

std::optional<LessonSet> LoadLessonSet(const fs::path& dir, Reporter& r) {
  if (!IsDirectory(dir)) {
    r.Error(dir.string(), kWholeFile, "there is no folder of this name");
    return std::nullopt;
  }
  LessonSet set;
  // The sources are kept in the order of LessonFiles, whatever their order in the folder. A
  // missing one is passed over with a warning, so a partial set still loads.
  for (const auto& f : LessonFiles()) {
    fs::path file = dir / f.Source;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
      r.Warning(Shown(dir, f.Source), kWholeFile,
                std::string("missing: ") + f.Binary + " is not built, and " + NeedOf(f.Source) +
                    " needs it (the program stops with Runtime error 2)");
      continue;
    }
    if (auto source = ReadSource(file, Shown(dir, f.Source), r)) {
      set.Sources.emplace_back(f.Source, std::move(*source));
    }
  }
  std::error_code ec;
  // If the folder cannot be listed, ec is set and the loop takes no steps; the sources read above
  // are kept.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".lesson") continue;
    bool known = false;
    for (const auto& f : LessonFiles()) known = known || name == f.Source;
    if (!known) r.Warning(Shown(dir, name), kWholeFile, "not a source of the course: ignored");
  }
  // When r already holds an error, that one is enough and an empty set is returned, so callers
  // must look at r as well as at the result.
  if (set.Sources.empty() && !r.HasErrors()) {
    r.Error(dir.string(), kWholeFile,
            "holds no lesson sources (course.lesson, topic1.lesson ... topics.lesson)");
    return std::nullopt;
  }
  return set;
}

BuildOutput CompileSet(const LessonSet& set, const CommandSyntax& syntax, Reporter& r) {
  BuildOutput out;
  int errorsBefore = r.ErrorCount();
  for (const auto& [name, source] : set.Sources) {
    std::string bytes = CompileByName(name, source, syntax, r);
    for (const auto& f : LessonFiles()) {
      if (name == f.Source) out.Files.push_back({f.Binary, std::move(bytes)});
    }
  }
  // Compared with the count at the start, because r may already hold errors from loading. A source
  // marked Faulty empties the result as well: with 2 errors before and 2 after, the count alone
  // would let its bytes through.
  if (r.ErrorCount() > errorsBefore) out.Files.clear();
  for (const auto& [name, source] : set.Sources) {
    if (source.Faulty) out.Files.clear();
  }
  return out;
}

std::string WriteWhole(const fs::path& file, const std::string& bytes) {
  fs::path temporary = file;
  // The temporary file lies beside its target, so the rename stays within one folder. A name such
  // as topic1.lesson.new ends in .new, so one left behind is not taken for a lesson source.
  temporary += ".new";
  {
    std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
    if (!o) return "cannot be written (" + std::string(std::strerror(errno)) + ")";
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk as late as the close, so the state is tested after it; a
    // full disk can show up here first.
    o.close();
    if (!o) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return "cannot be written";
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return "cannot be written (" + ec.message() + ")";
  }
  return {};
}

int RunBuild(const fs::path& src, const fs::path& outDir, const BuildOptions& options,
             const CommandSyntax& syntax, std::ostream& err) {
  Reporter r;
  auto set = LoadLessonSet(src, r);
  BuildOutput built;
  if (set) built = CompileSet(*set, syntax, r);
  if (!r.HasErrors()) {
    std::error_code ec;
    // ec is not read: the test for a folder settles it, whether the folder was just made or there
    // before.
    fs::create_directories(outDir, ec);
    if (!IsDirectory(outDir)) r.Error(outDir.string(), kWholeFile, "cannot create the folder");
  }
  if (!r.HasErrors()) {
    // One failed write does not stop the others. A content file whose source was missing is not
    // touched.
    for (const auto& f : built.Files) {
      fs::path target = outDir / f.Binary;
      if (f.Binary == std::string(kProgressFile)) {
        std::error_code ec;
        // A student's progress survives every rebuild unless asked otherwise.
        if (fs::exists(target, ec) && !options.ResetProgress) continue;
      }
      std::string problem = WriteWhole(target, f.Bytes);
      if (!problem.empty()) r.Error(target.string(), kWholeFile, problem);
    }
  }
  r.Print(err);
  Summary(r, err);
  return r.HasErrors() ? 1 : 0;
}

SetCounts CountSet(const LessonSet& set) {
  SetCounts counts;
  for (const auto& [name, source] : set.Sources) {
    ++counts.Files;
    for (const auto& e : source.Entries) {
      if (e.Type == SourceEntry::Kind::Directive) {
        counts.Pages += e.Name == "page";
        continue;
      }
      // The match is on the start of the text, so "#QE,4,2,1" adds one and a #QE further along the
      // line adds nothing.
      for (const char* question : {"#QE", "#QT", "#QQ", "#QP"}) {
        counts.Questions += e.Text.rfind(question, 0) == 0;
      }
    }
  }
  return counts;
}

std::string CheckSummary(const SetCounts& counts, const Reporter& r) {
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  auto problems = [&](int n, const char* one, const char* many) {
    return n == 0 ? std::string("no ") + many : count(n, one, many);
  };
  return count(counts.Files, "file", "files") + ", " + count(counts.Pages, "page", "pages") + ", " +
         count(counts.Questions, "question", "questions") + ": " +
         problems(r.ErrorCount(), "error", "errors") + ", " +
         problems(r.WarningCount(), "warning", "warnings");
}

int RunCheck(const fs::path& src, const CheckOptions& options, const CommandSyntax& syntax,
             std::ostream& out, std::ostream& summary) {
  Reporter r;
  SetCounts counts;
  if (auto set = LoadLessonSet(src, r)) {
    // The compiled bytes are dropped; the call is made for the problems it adds to r.
    CompileSet(*set, syntax, r);
    counts = CountSet(*set);
  }
  r.Print(out, options.Format);
  (options.Format == DiagnosticFormat::Json ? summary : out) << CheckSummary(counts, r) << '\n';
  return r.HasErrors() || (options.Strict && r.WarningCount() > 0) ? 1 : 0;
}

int RunUnpack(const fs::path& bin, const fs::path& src, bool force, const CommandSyntax& syntax,
              std::ostream& err) {
  Reporter r;
  if (!IsDirectory(bin)) {
    r.Error(bin.string(), kWholeFile, "there is no folder of this name");
    r.Print(err);
    return 1;
  }
  struct Unpacked {
    std::string Source;
    std::string Text;
  };
  std::vector<Unpacked> results;
  // Tells a folder without content files from one whose files are there but could not be unpacked.
  bool any = false;
  for (const auto& f : LessonFiles()) {
    fs::path file = bin / f.Binary;
    std::error_code ec;
    if (!fs::exists(file, ec)) continue;
    any = true;
    auto bytes = ReadBytes(file);
    if (!bytes) {
      r.Error(file.string(), kWholeFile, "cannot be read");
      continue;
    }
    auto text = UnpackByName(f.Binary, *bytes, file.string(), r);
    if (!text) continue;
    // The proof of the source: it must compile back to the same bytes.
    if (f.Binary != std::string(kProgressFile)) {
      // Takes whatever parsing and compiling say during the proof, so that what reaches the user's
      // report is the byte difference alone.
      Reporter quiet;
      std::string rebuilt =
          CompileByName(f.Source, ParseSource(*text, f.Source, quiet), syntax, quiet);
      if (rebuilt != *bytes) {
        // Counts from 0: "ABC" against "ABD" gives 2. If one is the start of the other, it ends at
        // the length of the shorter.
        size_t at = 0;
        while (at < rebuilt.size() && at < bytes->size() && rebuilt[at] == (*bytes)[at]) ++at;
        r.Error(file.string(), kWholeFile,
                std::string("the source cannot reproduce this file exactly: compiled "
                            "again it differs from byte ") +
                    std::to_string(at) + " on (the source is written all the same)");
      }
    }
    results.push_back({f.Source, std::move(*text)});
  }
  if (!any)
    r.Error(bin.string(), kWholeFile,
            "holds no content files (tessarin.bin, tessarin.001 ... help.bin)");
  if (!results.empty()) {
    std::error_code ec;
    fs::create_directories(src, ec);
    if (!IsDirectory(src)) {
      r.Error(src.string(), kWholeFile, "cannot create the folder");
      // Emptied so that the loop below does not add an error for every source on top of this one.
      results.clear();
    }
  }
  for (const auto& u : results) {
    fs::path target = src / u.Source;
    std::error_code ec;
    if (fs::exists(target, ec) && !force) {
      // An error and not a warning, so the exit status is 1; the other sources are still written.
      r.Error(target.string(), kWholeFile, "exists already; not overwritten (--force overwrites)");
      continue;
    }
    std::string problem = WriteWhole(target, u.Text);
    if (!problem.empty()) r.Error(target.string(), kWholeFile, problem);
  }
  r.Print(err);
  Summary(r, err);
  return r.HasErrors() ? 1 : 0;
}

}  // namespace tess::lessons
