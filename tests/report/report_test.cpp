// The class report on a folder of made-up students: the rows and averages of
// the table, the CSV a spreadsheet reads, the web page, and files that are
// damaged or not progress files, which are listed and never stop the report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "class_report.h"

namespace tess::report {
namespace {
namespace fs = std::filesystem;

// Each name is three words long, and the table test counts on that: it splits rows at white space,
// so another word here would move every later column.
const char* const kTopicNames[] = {"introduction to Numbers", "introduction to Fractions",
                                   "introduction to Equations"};

// The defaults are a topic nobody has started. A score of 0 stands for a part not taken: the
// report shows it as "-" or an empty field and leaves it out of the averages.
struct Topic {
  int Pre = 0;
  int TutorialDone = 0;
  int Page = 1;
  std::vector<int> Quizzes;
  int Post = 0;
};

// Joins three encoded records in topic order to make the bytes of a whole progress file. The
// reader checks the total length, 234 bytes, before anything else, so a file with a record too few
// or too many would be refused.
std::string Record(const std::array<Topic, 3>& topics) {
  std::string bytes;
  for (int t = 0; t < 3; ++t) {
    TopicRecord r = InitialTopicRecord(kTopicNames[t]);
    r.PreTestScore = static_cast<uint8_t>(topics[t].Pre);
    r.TutorialDone = static_cast<uint8_t>(topics[t].TutorialDone);
    r.ResumePage = static_cast<uint8_t>(topics[t].Page);
    // The count comes from the vector, so it can't disagree with the scores. The scores go in from
    // index 1: {8, 9, 7} gives a count of 3 and fills slots 1 to 3, while slot 0 stays as the
    // initial record had it.
    r.QuizCount = static_cast<uint8_t>(topics[t].Quizzes.size());
    for (size_t q = 0; q < topics[t].Quizzes.size(); ++q)
      r.QuizScore[q + 1] = static_cast<uint8_t>(topics[t].Quizzes[q]);
    r.PostTestScore = static_cast<uint8_t>(topics[t].Post);
    bytes += EncodeTopicRecord(r);
  }
  return bytes;
}

// The parent folders come first because a stream doesn't create them. The stream is a temporary,
// so the file is closed by the end of the statement and the tool started afterwards reads it
// whole.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Status stays -1 when the tool didn't end by an ordinary exit, which no expected status equals.
struct ToolRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs the real program through the shell. Each argument is put in single quotes, so paths with
// spaces work, but an argument must not itself hold a single quote. popen passes on one stream
// only, so standard output comes through the pipe and standard error goes by way of a file.
ToolRun RunReport(const std::vector<std::string>& args) {
  std::string command = TESSARIN_REPORT;
  for (const auto& a : args) command += " '" + a + "'";
  fs::path err = fs::temp_directory_path() / ("report-err-" + std::to_string(getpid()));
  FILE* pipe = popen((command + " 2>" + err.string()).c_str(), "r");
  ToolRun run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Out.append(buffer, n);
  // pclose waits for the tool to end, so the error file is complete when it is read below. The
  // pipe was drained first; a tool with much to print would otherwise be cut off.
  int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  run.Err.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove(err);
  return run;
}

// A newline at the very end adds no empty last line, so the exact line counts in the tests hold.
// Blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A simple CSV reader: fields split at commas outside quotes.
std::vector<std::string> CsvFields(const std::string& line) {
  // Starting with one empty field makes the count one more than the number of separating commas:
  // a,,b gives "a", "" and "b".
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // A doubled quote inside quotes is one literal quote: "a ""b""" reads as a "b". This has to be
    // tested before the single quote, which would otherwise close and reopen the field and lose
    // the character.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Each test gets a newly written class folder, with the process number in its name so that test
// programs running side by side don't share one.
class ClassReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    class_ = fs::temp_directory_path() / ("tessarin-class-" + std::to_string(getpid()));
    fs::remove_all(class_);
    // Ana has completed Numbers and is on page 4 of Fractions; Ben has taken
    // Numbers' tutorial but not yet a Post-Test above 7; Cleo has only started.
    Write(class_ / "ana" / "tessarin.dat",
          Record({Topic{6, 1, 1, {8, 9, 7}, 9}, Topic{4, 0, 4, {10}, 0}, Topic{}}));
    // The file lies several folders below Ben's own, yet the tests expect the student "ben", so
    // naming by folder can't simply take the file's direct parent.
    Write(class_ / "ben" / ".local" / "state" / "tessarin" / "tessarin.dat",
          Record({Topic{3, 1, 1, {5, 6, 4}, 7}, Topic{}, Topic{}}));
    Write(class_ / "cleo" / "tessarin.dat", Record({Topic{5, 0, 2, {}, 0}, Topic{}, Topic{}}));
    // Not progress files: all bytes 0xFF, a short file, a text file.
    Write(class_ / "dan" / "tessarin.dat", std::string(kProgressFileSize, '\xFF'));
    Write(class_ / "eve" / "tessarin.dat", "short");
    Write(class_ / "notes" / "readme.txt", "not looked at");
  }
  void TearDown() override { fs::remove_all(class_); }
  fs::path class_;
};

TEST_F(ClassReportTest, TopicsAreCompletedByTheTutorsRule) {
  auto files = ReadClass({class_.string()}, NameFrom::Folder);
  // This must stop the test on failure, since the checks below index up to files[4]. Files with a
  // problem keep their place in the list.
  ASSERT_EQ(files.size(), 5u);
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.Student);
  EXPECT_EQ(names, (std::vector<std::string>{"ana", "ben", "cleo", "dan", "eve"}));
  EXPECT_TRUE(files[0].Topics[0].Completed);
  EXPECT_FALSE(files[1].Topics[0].Completed);  // a Post-Test of 7 is below 80 %
  EXPECT_FALSE(files[2].Topics[0].Completed);
  EXPECT_EQ(files[0].Topics[1].ResumePage, 4);
  EXPECT_EQ(files[0].Topics[0].Quizzes, (std::vector<int>{8, 9, 7}));
  EXPECT_EQ(files[0].Problem, "");
  // This file has the right size and fails only on its contents; the next one already fails on its
  // length.
  EXPECT_EQ(files[3].Problem, "damaged: topic 1: name longer than 35 characters");
  EXPECT_EQ(files[4].Problem, "not a progress file: 5 bytes, not 234");
}

TEST_F(ClassReportTest, AveragesCountOnlyTheStudentsWhoTookEachPart) {
  auto files = ReadClass({class_.string()}, NameFrom::Folder);
  // Topics are numbered from 1 here, but Topics and Quizzes are indexed from 0. Dan's and Eve's
  // files don't count as students, which leaves three.
  TopicAverage numbers = AverageOf(files, 1);
  EXPECT_EQ(numbers.Students, 3);
  EXPECT_EQ(numbers.Completed, 1);
  EXPECT_DOUBLE_EQ(*numbers.PreTest, (6 + 3 + 5) / 3.0);
  EXPECT_DOUBLE_EQ(*numbers.PostTest, (9 + 7) / 2.0);
  EXPECT_DOUBLE_EQ(*numbers.Quizzes[0], (8 + 5) / 2.0);
  // A fourth quiz that nobody took has no average at all, rather than an average of 0.
  EXPECT_FALSE(numbers.Quizzes[3].has_value());
  TopicAverage equations = AverageOf(files, 3);
  EXPECT_FALSE(equations.PreTest.has_value());
  EXPECT_EQ(equations.Completed, 0);
}

TEST_F(ClassReportTest, TheTableHasARowForEachStudentAndTopicThenTheAverages) {
  ToolRun run = RunReport({"--name-from", "folder", class_.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  auto lines = Lines(run.Out);
  // Header, three topics for each of three readable students, three averages. It is a lower bound
  // because the list of unused files follows.
  ASSERT_GE(lines.size(), 1u + 9 + 3);
  EXPECT_EQ(lines[0].rfind("Student", 0), 0u);
  auto columns = [](const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  };
  // ana, Numbers: name, three words of topic, Pre-Test, tutorial, quizzes, Post-Test, completed.
  EXPECT_EQ(columns(lines[1]), (std::vector<std::string>{"ana", "introduction", "to", "Numbers",
                                                         "6", "done", "8", "9", "7", "9", "yes"}));
  EXPECT_EQ(columns(lines[2]), (std::vector<std::string>{"ana", "introduction", "to", "Fractions",
                                                         "4", "page", "4", "10", "-", "no"}));
  EXPECT_EQ(columns(lines[7]), (std::vector<std::string>{"cleo", "introduction", "to", "Numbers",
                                                         "5", "page", "2", "-", "-", "no"}));
  // Row 10 is the first after the header and nine student rows. The Pre-Test average 14 / 3 is
  // rounded to 4.7, and Cleo, without a Post-Test, is left out of (9 + 7) / 2 = 8.0.
  EXPECT_EQ(columns(lines[10]),
            (std::vector<std::string>{"Class", "average", "introduction", "to", "Numbers", "4.7",
                                      "6.5", "7.5", "5.5", "8.0", "1", "of", "3"}));
  EXPECT_NE(run.Out.find("Files not used:\n"), std::string::npos);
  EXPECT_NE(run.Out.find((class_ / "eve" / "tessarin.dat").string() +
                         " (eve): not a progress file: 5 bytes, not 234"),
            std::string::npos);
  EXPECT_EQ(run.Out.find("notes"), std::string::npos);
}

TEST_F(ClassReportTest, TheCsvOpensAsTheExpectedRows) {
  ToolRun run = RunReport({"--csv", "--name-from", "folder", class_.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  auto lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 1u + 9 + 2 + 3);  // header, 3 x 3 rows, 2 unused files, 3 averages
  std::vector<std::vector<std::string>> rows;
  for (const auto& line : lines) rows.push_back(CsvFields(line));
  // Rows for unused files and averages must be as wide as the header too, or a spreadsheet would
  // show them out of line.
  for (const auto& row : rows) EXPECT_EQ(row.size(), rows[0].size()) << row[0];
  EXPECT_EQ(rows[0][0], "student");
  EXPECT_EQ(rows[0][3], "pre-test");
  const auto& ana = rows[1];
  EXPECT_EQ(ana[0], "ana");
  EXPECT_EQ(ana[2], "introduction to Numbers");
  EXPECT_EQ(ana[3], "6");
  EXPECT_EQ(ana[4], "done");
  // Six quiz columns, 5 to 10, are present however many quizzes were taken; the rest stay empty so
  // that the Post-Test keeps column 11.
  EXPECT_EQ(std::vector<std::string>(ana.begin() + 5, ana.begin() + 11),
            (std::vector<std::string>{"8", "9", "7", "", "", ""}));
  EXPECT_EQ(ana[11], "9");
  EXPECT_EQ(ana[12], "yes");
  EXPECT_EQ(rows[10][0], "dan");
  EXPECT_EQ(rows[10][13], "damaged: topic 1: name longer than 35 characters");
  EXPECT_EQ(rows[12][0], "class average");
  EXPECT_EQ(rows[12][12], "1 of 3");
}

TEST_F(ClassReportTest, TheWebPageIsSelfContained) {
  // The page is written inside the class folder, so TearDown removes it too.
  fs::path page = class_ / "report.html";
  ToolRun run = RunReport({"--html", page.string(), "--name-from", "folder", class_.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  std::ifstream in(page);
  std::string html(std::istreambuf_iterator<char>(in), {});
  size_t charts = 0;
  for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1))
    ++charts;
  EXPECT_EQ(charts, 3u);
  // Each of these would make the page load or run something besides its own markup.
  for (const char* absent : {"<script", "src=", "href=", "url(", "@import"})
    EXPECT_EQ(html.find(absent), std::string::npos) << absent;
  EXPECT_NE(html.find("<td>ana</td><td>6</td><td>done</td><td>8 9 7</td><td>9</td><td>yes</td>"),
            std::string::npos);
  // Ana's Post-Test bar is 9 of 10 on the scale.
  EXPECT_NE(html.find("width=\"270\" height=\"9\" class=\"post\""), std::string::npos);
  EXPECT_NE(html.find("not a progress file"), std::string::npos);
}

TEST_F(ClassReportTest, StudentsAreNamedByTheFilesOwner) {
  fs::path file = class_ / "ana" / "tessarin.dat";
  // Without --name-from the owner is used, and a single file may be given in place of a folder.
  ToolRun run = RunReport({"--csv", file.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  auto rows = Lines(run.Out);
  ASSERT_GE(rows.size(), 2u);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The expected name is worked out from the file's real owner, so the test passes under root,
  // under a login named by USER, and under a bare user number.
  std::string login = st.st_uid == 0 ? "root" : std::to_string(st.st_uid);
  if (const char* user = getenv("USER"); user && st.st_uid == getuid() && st.st_uid != 0)
    login = user;
  EXPECT_EQ(CsvFields(rows[1])[0], login);
}

TEST_F(ClassReportTest, AMistypedPathBesideTheClassIsListedAndTheReportStands) {
  ToolRun run = RunReport({"--name-from", "folder", class_.string(), "/no/such/folder"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("/no/such/folder (?): cannot read"), std::string::npos) << run.Out;
}

TEST(ClassReportCommandLine, MistakesAndMissingPaths) {
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string ErrStart;
  };
  // Status 2 is for a mistaken command line, 1 for a correct one whose work failed. In the last
  // case the input is missing as well, but the message about the output must come first.
  const Case cases[] = {
      {{}, 2, "tessarin-report: no progress file or folder given"},
      {{"--csv", "--html", "x.html", "."}, 2, "tessarin-report: --csv and --html"},
      {{"--name-from", "group", "."}, 2, "tessarin-report: --name-from takes owner or folder"},
      {{"--bogus", "."}, 2, "Usage: tessarin-report"},
      {{"--html", "/no/such/folder/r.html", "/no/such/file"}, 1, "tessarin-report: cannot write"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunReport(c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.ErrStart;
    EXPECT_EQ(run.Err.rfind(c.ErrStart, 0), 0u) << run.Err;
  }
  // A path that is not there is listed and the report still comes out; with
  // no readable file at all that is a failure, not a report of nobody.
  ToolRun run = RunReport({"/no/such/file"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find("/no/such/file (?): cannot read: No such file or directory"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Err.find("no readable progress file"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace tess::report
