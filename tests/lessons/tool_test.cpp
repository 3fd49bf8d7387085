// tessarin-lessons as a user runs it: help, command-line mistakes, clear
// messages, progress kept across builds, unpack of the real course, and the
// reference in docs/authoring.md.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "lessons/lesson_files.h"
#include "lessons/reference.h"
#include "lessons_test_support.h"
#include "script/command_table.h"

namespace tess::lessons::testing {
namespace {

namespace fs = std::filesystem;

// Status is the tool's exit code, or -1 when the command could not be started or did not exit
// normally, so a crash never passes for one of the codes the tests expect.
struct ToolRun {
  int Status = -1;
  std::string Out, Err;
};

// The arguments are pasted into a shell command as they stand, which lets one string carry several
// words. Callers therefore put single quotes around each path, and such a path must not hold a
// single quote itself. The two output streams go to separate files, so a test can tell which of
// them a message was sent to.
ToolRun Tool(const std::string& arguments) {
  fs::path dir = FreshFolder("run");
  std::string command = std::string("'") + TESSARIN_LESSONS_TOOL + "' " + arguments + " > '" +
                        (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
  int raw = std::system(command.c_str());
  ToolRun r;
  // What std::system returns is a wait status, not the exit code itself; on Linux an exit with 2
  // arrives as 512.
  r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.Out = ReadBytes(dir / "out");
  r.Err = ReadBytes(dir / "err");
  return r;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const fs::path kLessons = fs::path(TESSARIN_SOURCE_DIR) / "lessons";

// Help that was asked for is no mistake: it exits with 0 and goes to standard output. Only the
// usage line is looked for, so the text around it may change freely.
TEST(Tool, HelpForTheToolAndEachVerb) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--help", "Usage: tessarin-lessons VERB"},
      {"help", "Usage: tessarin-lessons VERB"},
      {"build --help", "Usage: tessarin-lessons build [--reset-progress] SRC_DIR OUT_DIR"},
      {"help build", "Usage: tessarin-lessons build"},
      {"check -h", "Usage: tessarin-lessons check [--strict] [--format=gcc|json] SRC_DIR"},
      {"unpack --help", "Usage: tessarin-lessons unpack [--force] BIN_DIR SRC_DIR"},
      {"reference --help", "Usage: tessarin-lessons reference"},
      {"import-gift --help",
       "Usage: tessarin-lessons import-gift FILE.gift [--as pretest|posttest|sample|page]"},
  };
  for (const auto& [args, usage] : cases) {
    ToolRun r = Tool(args);
    EXPECT_EQ(r.Status, 0) << args;
    EXPECT_TRUE(Contains(r.Out, usage)) << args << ":\n" << r.Out;
  }
}

// Exit code 2 is kept for a wrong command line; the tests further down expect 1 when the command
// was understood but the sources or files stop it. A switch that takes no value is refused
// together with the value given to it, as in --strict=yes, and an option that needs one is refused
// when it comes last.
TEST(Tool, CommandLineMistakes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "no verb given"},
      {"compile a b", "unknown verb \"compile\""},
      {"build onlyone", "build takes 2 folders, not 1"},
      {"check a b", "check takes 1 folder, not 2"},
      {"build --wipe a b", "unknown option \"--wipe\" for build"},
      {"import-gift", "import-gift takes 1 file, not 0"},
      {"import-gift a.gift --as", "--as needs a value for import-gift"},
      {"check --strict=yes a", "unknown option \"--strict=yes\" for check"},
  };
  for (const auto& [args, message] : cases) {
    ToolRun r = Tool(args);
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_TRUE(Contains(r.Err, message)) << args << ":\n" << r.Err;
  }
}

TEST(Tool, ClearMessagesForMissingAndUnreadableSources) {
  fs::path missing = FreshFolder("gone") / "nothing-here";
  ToolRun r = Tool("check '" + missing.string() + "'");
  EXPECT_EQ(r.Status, 1);
  // In these tests check puts its findings on standard output, for they are its result, while
  // build and unpack put errors on standard error.
  EXPECT_TRUE(Contains(r.Out, missing.string() + ": error: there is no folder of this name"))
      << r.Out;

  fs::path empty = FreshFolder("empty");
  r = Tool("build '" + empty.string() + "' '" + (empty / "out").string() + "'");
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(Contains(r.Err, "holds no lesson sources")) << r.Err;

  fs::path odd = FreshFolder("odd");
  // A folder fails to open as a file for every user. Taking away read permission would not do
  // here, since root may read such a file all the same.
  fs::create_directory(odd / "course.lesson");  // there, but not a file one can read
  r = Tool("check '" + odd.string() + "'");
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(Contains(r.Out, (odd / "course.lesson").string() + ": error: cannot be read"))
      << r.Out;
}

TEST(Tool, CharacterWithoutCodePage437FormStopsTheBuild) {
  fs::path src = FreshFolder("src"), out = FreshFolder("out");
  WriteText(src / "course.lesson", "@section 0 1\nfine\nsmile \xF0\x9F\x98\x80 here\n#X\n");
  ToolRun r = Tool("build '" + src.string() + "' '" + out.string() + "'");
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(Contains(
      r.Err, (src / "course.lesson").string() +
                 ":3: error: column 7: the character \"\xF0\x9F\x98\x80\" (U+1F600) has no "
                 "code-page-437 form"))
      << r.Err;
  // A failed build must not leave a compiled course behind.
  EXPECT_FALSE(fs::exists(out / "tessarin.bin"));
}

TEST(Tool, RebuildingKeepsTheStudentsProgress) {
  // The output folder does not exist yet, so the first build also has to create it.
  fs::path src = FreshFolder("src"), out = FreshFolder("out") / "lessons";
  WriteText(src / "course.lesson", "@section 0 1\n#X\n");
  WriteText(src / "topics.lesson", "@topic-name A\n@topic-name B\n@topic-name C\n");
  std::string build = "build '" + src.string() + "' '" + out.string() + "'";
  ASSERT_EQ(Tool(build).Status, 0);
  std::string initial = ReadBytes(out / "tessarin.dat");
  // The size is asserted, not just expected, because the write to index 36 below needs the string
  // to be that long.
  ASSERT_EQ(initial.size(), 234u);
  ASSERT_FALSE(ReadBytes(out / "tessarin.bin").empty());

  std::string progress = initial;
  progress[36] = 7;  // topic 1's Pre-Test score
  WriteText(out / "tessarin.dat", progress);
  // The source changes between the builds so that a second build that did nothing could not pass:
  // tessarin.bin must hold the new text while tessarin.dat keeps every byte of the edited
  // progress.
  WriteText(src / "course.lesson", "@section 0 1\nchanged\n#X\n");
  ASSERT_EQ(Tool(build).Status, 0);
  EXPECT_EQ(ReadBytes(out / "tessarin.dat"), progress);
  EXPECT_TRUE(Contains(ReadBytes(out / "tessarin.bin"), Stored({"changed"})));

  ASSERT_EQ(Tool("build --reset-progress '" + src.string() + "' '" + out.string() + "'").Status, 0);
  EXPECT_EQ(ReadBytes(out / "tessarin.dat"), initial);
}

// Goes round once: build the course, unpack the result, build the unpacked sources, then compare
// the two builds. The sources themselves are not compared, since unpacking need only give text
// that compiles to the same bytes.
TEST(Tool, UnpackOfTheCourseBuildsTheSameBytesAndKeepsExistingSources) {
  fs::path built = FreshFolder("built"), unpacked = FreshFolder("unpacked"),
           rebuilt = FreshFolder("rebuilt");
  ASSERT_EQ(Tool("build '" + kLessons.string() + "' '" + built.string() + "'").Status, 0);
  ToolRun r = Tool("unpack '" + built.string() + "' '" + unpacked.string() + "'");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(Tool("build '" + unpacked.string() + "' '" + rebuilt.string() + "'").Status, 0);
  // The files are compared by name, so a new kind of output file has to be added to this list to
  // be covered.
  for (const char* file : {"tessarin.bin", "tessarin.001", "tessarin.002", "tessarin.003",
                           "help.bin", "kvreview.tst", "tessarin.dat"}) {
    EXPECT_EQ(ReadBytes(rebuilt / file), ReadBytes(built / file)) << file;
  }

  // Stands for a source edited after unpacking. Without --force the tool must fail and leave these
  // bytes alone; with --force the same file must change.
  WriteText(unpacked / "help.lesson", "@-- a teacher's work\n");
  r = Tool("unpack '" + built.string() + "' '" + unpacked.string() + "'");
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(Contains(r.Err, "exists already; not overwritten (--force overwrites)")) << r.Err;
  EXPECT_EQ(ReadBytes(unpacked / "help.lesson"), "@-- a teacher's work\n");
  EXPECT_EQ(Tool("unpack --force '" + built.string() + "' '" + unpacked.string() + "'").Status, 0);
  EXPECT_NE(ReadBytes(unpacked / "help.lesson"), "@-- a teacher's work\n");
}

TEST(Tool, UnpackSaysWhenItsSourceCannotReproduceAFile) {
  // A course index of sections 0 and 1 only: the compiler always writes 0 to 23.
  fs::path bin = FreshFolder("bin"), src = FreshFolder("src");
  // The two numbers and the byte before the text take 4 + 1 + 4 = 9 bytes, and both numbers are 9,
  // the place where the stored text begins.
  WriteText(bin / "tessarin.bin", Le32(9) + Byte(1) + Le32(9) + Stored({"#X"}));
  ToolRun r = Tool("unpack '" + bin.string() + "' '" + src.string() + "'");
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(
      Contains(r.Err, (bin / "tessarin.bin").string() +
                          ": error: the source cannot reproduce this file exactly: compiled "
                          "again it differs from byte 0 on"))
      << r.Err;
  // The source is written in spite of exit code 1: the error says that the round trip is not
  // exact, not that nothing was unpacked.
  EXPECT_EQ(ReadBytes(src / "course.lesson"), "@-- Unpacked from " +
                                                  (bin / "tessarin.bin").string() +
                                                  " by tessarin-lessons.\n@section 0 1\n#X\n");
}

TEST(Tool, CheckReportsAsFileLineSeverityMessage) {
  fs::path src = FreshFolder("src");
  WriteText(src / "course.lesson", "@section 0 1\n#D40\n#X\n");
  ToolRun r = Tool("check '" + src.string() + "'");
  EXPECT_EQ(r.Status, 0);
  EXPECT_TRUE(Contains(
      r.Out, (src / "course.lesson").string() + ":2: warning: #D: 40 seconds is more than 32"))
      << r.Out;
  // A warning alone leaves the exit code at 0; --strict turns the same finding into 1.
  EXPECT_EQ(Tool("check --strict '" + src.string() + "'").Status, 1);
}

// The course's own counts, read from the sources line by line.
TEST(Tool, CleanCheckPrintsOneSummaryLine) {
  int files = 0, pages = 0, questions = 0;
  for (const auto& entry : fs::directory_iterator(kLessons)) {
    if (entry.path().extension() != ".lesson") continue;
    ++files;
    std::istringstream in(ReadBytes(entry.path()));
    for (std::string line; std::getline(in, line);) {
      // Each comparison adds 0 or 1. The space in "@page " keeps a longer word that merely begins
      // with @page from being counted.
      pages += line == "@page" || line.rfind("@page ", 0) == 0;
      // Calling rfind with position 0 tests only the start of the line. Other #Q commands, such as
      // #QM, are not questions here, and no line can begin with two of these prefixes, so none
      // counts twice.
      for (const char* q : {"#QE", "#QT", "#QQ", "#QP"}) questions += line.rfind(q, 0) == 0;
    }
  }
  ToolRun r = Tool("check --strict '" + kLessons.string() + "'");
  EXPECT_EQ(r.Status, 0);
  // The whole output is compared, so a single diagnostic printed before the summary fails the
  // test.
  EXPECT_EQ(r.Out, std::to_string(files) + " files, " + std::to_string(pages) + " pages, " +
                       std::to_string(questions) + " questions: no errors, no warnings\n");
}

// Covers the wording for none, one and several: a count of 1 takes the singular, zero errors or
// warnings read "no", yet zero files read "0 files". A whole-file warning counts like one with a
// line.
TEST(Tool, SummaryCountsErrorsAndWarnings) {
  Reporter none, some;
  some.Error("a", 3, "x");
  some.Warning("a", 4, "y");
  some.Warning("a", kWholeFile, "z");
  EXPECT_EQ(CheckSummary({7, 42, 73}, none),
            "7 files, 42 pages, 73 questions: no errors, no warnings");
  EXPECT_EQ(CheckSummary({1, 1, 1}, some), "1 file, 1 page, 1 question: 1 error, 2 warnings");
  Reporter errors;
  errors.Error("a", 1, "x");
  errors.Error("a", 2, "x");
  EXPECT_EQ(CheckSummary({0, 0, 0}, errors),
            "0 files, 0 pages, 0 questions: 2 errors, no warnings");
}

TEST(Tool, CheckInJsonPrintsOneObjectALine) {
  fs::path src = FreshFolder("src");
  WriteText(src / "course.lesson", "@section 0 1\n#D40\n#X\n");
  ToolRun json = Tool("check --format=json '" + src.string() + "'");
  // Here the value follows as a separate word, above it follows an equals sign; both spellings
  // must work.
  ToolRun gcc = Tool("check --format gcc '" + src.string() + "'");
  EXPECT_EQ(json.Status, 0);
  EXPECT_EQ(gcc.Out, Tool("check '" + src.string() + "'").Out) << "gcc is the default";
  std::vector<std::string> objects, messages;
  std::istringstream jsonLines(json.Out), gccLines(gcc.Out);
  for (std::string line; std::getline(jsonLines, line);) objects.push_back(line);
  for (std::string line; std::getline(gccLines, line);) messages.push_back(line);
  // At least one finding and the summary are needed, because back() and pop_back() must not be
  // called on an empty vector.
  ASSERT_GE(messages.size(), 2u);
  // The summary goes to standard error, so that standard output is JSON alone.
  EXPECT_EQ(json.Err, messages.back() + "\n");
  // With the summary gone, message k and object k describe the same finding.
  messages.pop_back();
  ASSERT_EQ(objects.size(), messages.size()) << json.Out;
  for (size_t k = 0; k < objects.size(); ++k) {
    const std::string& o = objects[k];
    EXPECT_EQ(o.rfind("{\"file\":\"", 0), 0u) << o;
    EXPECT_EQ(o.back(), '}') << o;
    // Whole-file messages (FILE: warning: ...) have no line.
    bool wholeFile = messages[k].find(".lesson: ") != std::string::npos;
    // A finding with a line reads "course.lesson:2: ...", where a digit follows the colon; only a
    // whole-file message has a space there.
    EXPECT_EQ(Contains(o, "\"line\":"), !wholeFile) << o << "\n" << messages[k];
  }
  std::string course = (src / "course.lesson").string();
  EXPECT_TRUE(Contains(json.Out, "{\"file\":\"" + course +
                                     "\",\"line\":2,\"severity\":\"warning\",\"message\":\"#D: 40 "
                                     "seconds is more than 32"))
      << json.Out;
  ToolRun bad = Tool("check --format=xml '" + src.string() + "'");
  EXPECT_EQ(bad.Status, 2);
  EXPECT_TRUE(Contains(bad.Err, "--format is gcc or json, not \"xml\"")) << bad.Err;
}

TEST(Tool, JsonEscapesWhatJsonMust) {
  Diagnostic d{"dir/a \"b\".lesson", kWholeFile, Severity::Error,
               "say \"hi\" \\ then\ttab \xC3\xA9"};
  EXPECT_EQ(FormatDiagnosticJson(d),
            "{\"file\":\"dir/a \\\"b\\\".lesson\",\"severity\":\"error\",\"message\":\"say "
            "\\\"hi\\\" \\\\ then\\u0009tab \xC3\xA9\"}");
  d.Line = 12;
  d.Level = Severity::Warning;
  EXPECT_TRUE(Contains(FormatDiagnosticJson(d), "\",\"line\":12,\"severity\":\"warning\","));
  // The plain form escapes nothing: the quotes in the file name stay as they are.
  EXPECT_EQ(FormatDiagnostic(d).rfind("dir/a \"b\".lesson:12: warning: say", 0), 0u);
}

TEST(Reference, TheGuideHoldsTheReferenceOfTheCommandTable) {
  std::string guide = ReadBytes(fs::path(TESSARIN_SOURCE_DIR) / "docs" / "authoring.md");
  std::string reference = ReferenceMarkdown(CommandTable());
  size_t begin = guide.find(kReferenceBegin);
  size_t end = guide.find(kReferenceEnd);
  // Both markers are asserted first, since substr throws when it is given npos as its start.
  ASSERT_NE(begin, std::string::npos) << "docs/authoring.md has no " << kReferenceBegin;
  ASSERT_NE(end, std::string::npos);
  // The piece runs from the first marker through the end marker and the newline after it. With
  // begin 100, end 500 and a marker of 20 characters it is 500 + 20 + 1 - 100 = 421 long.
  EXPECT_EQ(guide.substr(begin, end + std::string(kReferenceEnd).size() + 1 - begin), reference)
      << "run: tessarin-lessons reference, and put its output in docs/authoring.md";
  ToolRun r = Tool("reference");
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, reference);
}

}  // namespace
}  // namespace tess::lessons::testing
