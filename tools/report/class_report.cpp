/*
 * Reads the progress files of a class and writes their results as a text table, CSV or an HTML
 * page with charts. ReadClass turns the given paths into a flat list of StudentFile entries, and
 * ReadStudent checks and decodes the bytes of one file. An entry whose Problem is set carries no
 * usable scores: the averages and the score rows skip it, and the writers report it separately.
 * The writers take that list as it stands and get the class figures from AverageOf, topic by
 * topic. Reading has a side effect, since ReadStudent stores each accepted record in the shared
 * ProgressTable to have its completion judged.
 */
#include "class_report.h"

#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "progress/tutor.h"
#include "records/progress_file.h"

namespace tess::report {
namespace fs = std::filesystem;

namespace {

// Both the limit in the damage check and the right end of the chart axis. Because a higher score
// is rejected on reading, no bar can run past the last grid line.
constexpr int kMaxScore = 10;

// Falls back step by step: the login name, then the numeric user id when the account has no passwd
// entry, then "?" when the file cannot be examined.
std::string OwnerOf(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return "?";
  if (const passwd* user = ::getpwuid(st.st_uid)) return user->pw_name;
  return std::to_string(st.st_uid);
}

// The first folder below the path given: class/ana/tessarin.dat is ana's. A
// file named directly is named by its own folder.
std::string FolderOf(const fs::path& given, const fs::path& file) {
  // Needs at least two path parts below given. With given "class", class/ana/tessarin.dat becomes
  // ana/tessarin.dat and yields "ana", while class/tessarin.dat has one part and takes the name of
  // the folder it lies in. The path is made absolute first so that a bare file name still has a
  // parent folder.
  fs::path relative = file.lexically_relative(given);
  if (relative.empty() || relative == "." || std::distance(relative.begin(), relative.end()) < 2)
    return fs::absolute(file).parent_path().filename().string();
  return relative.begin()->string();
}

std::string Describe(const std::error_code& error) { return error.message(); }

// Why the record cannot be one the tutor wrote, or nothing.
std::optional<std::string> DamageOf(const TopicRecord& r, int topic) {
  // The order matters: the quiz count is checked before the loop that uses it as a bound.
  // ReadStudent also relies on these checks before it takes the name and copies the quiz scores.
  // The first fault found is the one reported.
  std::string where = "topic " + std::to_string(topic) + ": ";
  if (r.NameLength > kTopicNameMax) return where + "name longer than 35 characters";
  if (r.PreTestScore > kMaxScore || r.PostTestScore > kMaxScore) return where + "score above 10";
  if (r.QuizCount > kMaxQuizzes) return where + "more than 6 quizzes";
  // Quiz scores are numbered from 1 in the record, so slot 0 is neither checked here nor copied
  // later.
  for (int q = 1; q <= r.QuizCount; ++q) {
    if (r.QuizScore[static_cast<size_t>(q)] > kMaxScore) return where + "quiz score above 10";
  }
  if (r.TutorialDone > 1) return where + "tutorial mark is neither 0 nor 1";
  return std::nullopt;
}

// Adds exactly one entry, whether or not the file can be read, so that a bad file shows up in the
// report instead of vanishing.
void AddFile(const fs::path& given, const fs::path& file, NameFrom names,
             std::vector<StudentFile>& out) {
  std::ifstream in(file, std::ios::binary);
  StudentFile student;
  if (!in) {
    student.Problem = std::string("cannot read: ") + std::strerror(errno);
  } else {
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    student = ReadStudent(bytes);
  }
  // Set after the reading because the result of ReadStudent replaces the whole entry, and so that
  // failed files carry a path and a name too.
  student.Path = file.string();
  student.Student = names == NameFrom::Folder ? FolderOf(given, file) : OwnerOf(file);
  out.push_back(std::move(student));
}

// Collects the matching files first and reads them afterwards. Folders closed to the user are
// passed over without a message; any other failure of the walk becomes an entry for the folder
// itself, and the files found until then are still read.
void AddFolder(const fs::path& given, NameFrom names, std::vector<StudentFile>& out) {
  std::error_code error;
  fs::recursive_directory_iterator it(given, fs::directory_options::skip_permission_denied, error);
  std::vector<fs::path> found;
  // A failed increment sets error and ends the loop. The error from is_regular_file does not,
  // because the increment that follows overwrites it.
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().filename() == ProgressFileName && it->is_regular_file(error))
      found.push_back(it->path());
  }
  if (error) {
    StudentFile problem;
    problem.Path = given.string();
    problem.Student = "?";
    problem.Problem = "cannot search the folder: " + Describe(error);
    out.push_back(problem);
  }
  // Directory order is unspecified, so sorting keeps the order of students the same from run to
  // run.
  std::sort(found.begin(), found.end());
  for (const auto& file : found) AddFile(given, file, names, out);
}

// A score of 0 counts as not taken, as it does in AverageOf, which leaves it out.
std::string Score(int score) { return score == 0 ? "-" : std::to_string(score); }

// Resume pages 0 and 1 both show as "-", since the student has not got beyond the start; page 2 is
// the first one shown.
std::string Tutorial(const TopicRow& t) {
  if (t.TutorialDone) return "done";
  return t.ResumePage > 1 ? "page " + std::to_string(t.ResumePage) : "-";
}

// Gives scores in quiz order, such as "7 0 9". A 0 stays visible here, unlike in Score, because
// the entry exists only if the quiz was recorded.
std::string Quizzes(const TopicRow& t) {
  std::string text;
  for (int s : t.Quizzes) text += (text.empty() ? "" : " ") + std::to_string(s);
  return text.empty() ? "-" : text;
}

// One decimal: 22 points over 3 students is 7.333 and prints as "7.3". The buffer has ample room,
// as averages of valid scores end at "10.0".
std::string Average(const std::optional<double>& value) {
  if (!value) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", *value);
  return text;
}

// Quotes a field only when it holds a comma, a quote or a line feed, and doubles the quotes
// inside: a "b" becomes "a ""b""".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Works byte by byte. UTF-8 text passes through intact, since no byte of a multi-byte character
// equals one of the four ASCII characters replaced.
std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The topic names of the class: the first good file's.
std::array<std::string, kTopicCount> TopicNames(const std::vector<StudentFile>& files) {
  std::array<std::string, kTopicCount> names;
  for (int t = 1; t <= kTopicCount; ++t) names[t - 1] = "topic " + std::to_string(t);
  for (const auto& f : files) {
    if (!f.Problem.empty()) continue;
    for (int t = 0; t < kTopicCount; ++t) names[t] = f.Topics[t].Name;
    break;
  }
  return names;
}

// Width counts bytes. Longer text is written whole and moves the rest of the line to the right.
void Pad(std::ostream& out, const std::string& text, size_t width) {
  out << text;
  for (size_t n = text.size(); n < width; ++n) out << ' ';
}

}  // namespace

// Returns at the first fault with Problem set. Topics before the damaged one are already filled in
// by then, so callers must test Problem before using any row. Path and Student are left for
// AddFile to fill.
StudentFile ReadStudent(const std::string& bytes) {
  StudentFile student;
  // The exact size is required before any record is cut out of the bytes, as the offsets below are
  // computed without a further check.
  if (bytes.size() != static_cast<size_t>(kProgressFileSize)) {
    student.Problem = "not a progress file: " + std::to_string(bytes.size()) + " bytes, not " +
                      std::to_string(kProgressFileSize);
    return student;
  }
  for (int t = 1; t <= kTopicCount; ++t) {
    TopicRecord r = DecodeTopicRecord(
        std::string_view(bytes).substr(static_cast<size_t>((t - 1) * kTopicRecordSize)));
    // Must come before the record enters ProgressTable, and before its name and quiz count are
    // used.
    if (auto damage = DamageOf(r, t)) {
      student.Problem = "damaged: " + *damage;
      return student;
    }
    // The tutor's own rule decides whether the topic is completed.
    ProgressTable[t] = r;
    // Topics are numbered from 1 in ProgressTable and in messages, but from 0 in student.Topics;
    // topic 1 is row 0.
    TopicRow& row = student.Topics[static_cast<size_t>(t - 1)];
    row.Name = r.Name();
    row.PreTest = r.PreTestScore;
    row.TutorialDone = r.TutorialDone != 0;
    row.ResumePage = r.ResumePage;
    for (int q = 1; q <= r.QuizCount; ++q)
      row.Quizzes.push_back(r.QuizScore[static_cast<size_t>(q)]);
    row.PostTest = r.PostTestScore;
    // IsUncompleted is given just the topic number, so the record has to be in ProgressTable by
    // now. The table keeps the last file's records after the return.
    row.Completed = !IsUncompleted(t);
  }
  return student;
}

// Keeps the order of the paths given, with the files of a folder sorted among themselves. Nothing
// removes duplicates: a file reached through two paths gives two entries and counts twice in the
// averages.
std::vector<StudentFile> ReadClass(const std::vector<std::string>& paths, NameFrom names) {
  std::vector<StudentFile> files;
  for (const auto& path : paths) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
      AddFolder(path, names, files);
    } else if (fs::exists(status)) {
      // Passing the parent as the given folder leaves one path part, which makes FolderOf use the
      // file's own folder.
      AddFile(fs::path(path).parent_path(), path, names, files);
    } else {
      StudentFile missing;
      missing.Path = path;
      missing.Student = "?";
      // The fallback gives the message a reason even if status reports a missing path without
      // setting an error code.
      missing.Problem =
          "cannot read: " +
          Describe(error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
      files.push_back(missing);
    }
  }
  return files;
}

// Takes a topic number from 1. Each average has its own divisor: Pre-Test scores 8, 0 and 5 give
// 13 / 2 = 6.5, while Students is still 3.
TopicAverage AverageOf(const std::vector<StudentFile>& files, int topic) {
  TopicAverage average;
  double pre = 0, post = 0;
  int preCount = 0, postCount = 0;
  std::array<double, kMaxQuizzes> quizSum{};
  std::array<int, kMaxQuizzes> quizCount{};
  for (const auto& f : files) {
    if (!f.Problem.empty()) continue;
    const TopicRow& t = f.Topics[static_cast<size_t>(topic - 1)];
    ++average.Students;
    if (t.Completed) ++average.Completed;
    if (t.PreTest > 0) pre += t.PreTest, ++preCount;
    if (t.PostTest > 0) post += t.PostTest, ++postCount;
    // Averages by quiz position over those who have that quiz, zeros included. Students with
    // quizzes 6 9 and 10 give 8 for the first quiz and 9 for the second. DamageOf limits the count
    // to kMaxQuizzes, which keeps q inside both arrays.
    for (size_t q = 0; q < t.Quizzes.size(); ++q) quizSum[q] += t.Quizzes[q], ++quizCount[q];
  }
  // With nobody to count, the value stays empty instead of dividing by zero, and the writers show
  // "-" or a blank cell.
  if (preCount) average.PreTest = pre / preCount;
  if (postCount) average.PostTest = post / postCount;
  for (size_t q = 0; q < kMaxQuizzes; ++q) {
    if (quizCount[q]) average.Quizzes[q] = quizSum[q] / quizCount[q];
  }
  return average;
}

namespace {

// Skipping empty averages does not shift the others: quizzes are filled from the first one up, so
// the gaps are all at the end.
std::string AverageQuizzes(const TopicAverage& a) {
  std::string text;
  for (const auto& q : a.Quizzes) {
    if (q) text += (text.empty() ? "" : " ") + Average(q);
  }
  return text.empty() ? "-" : text;
}

}  // namespace

void WriteTable(const std::vector<StudentFile>& files, std::ostream& out) {
  // The average rows share this column, so it is at least as wide as their label. The 2 added on
  // output is the gap between columns.
  size_t studentWidth = std::string("Class average").size();
  for (const auto& f : files) studentWidth = std::max(studentWidth, f.Student.size());
  const auto names = TopicNames(files);
  size_t topicWidth = 5;
  for (const auto& n : names) topicWidth = std::max(topicWidth, n.size());
  auto header = [&] {
    Pad(out, "Student", studentWidth + 2);
    Pad(out, "Topic", topicWidth + 2);
    out << "Pre-Test  Tutorial  Quizzes            Post-Test  Completed\n";
  };
  auto row = [&](const std::string& student, const std::string& topic, const std::string& pre,
                 const std::string& tutorial, const std::string& quizzes, const std::string& post,
                 const std::string& completed) {
    Pad(out, student, studentWidth + 2);
    Pad(out, topic, topicWidth + 2);
    // These widths must match the spacing in the header text: "Pre-Test" and "Tutorial" with two
    // blanks take 10 each. Six quiz scores need at most 17 characters (six times "10" and five
    // blanks), which fits in 19.
    Pad(out, pre, 10);
    Pad(out, tutorial, 10);
    Pad(out, quizzes, 19);
    Pad(out, post, 11);
    out << completed << "\n";
  };
  header();
  for (const auto& f : files) {
    if (!f.Problem.empty()) continue;
    for (int t = 0; t < kTopicCount; ++t) {
      const TopicRow& r = f.Topics[static_cast<size_t>(t)];
      row(f.Student, r.Name, Score(r.PreTest), Tutorial(r), Quizzes(r), Score(r.PostTest),
          r.Completed ? "yes" : "no");
    }
  }
  for (int t = 1; t <= kTopicCount; ++t) {
    TopicAverage a = AverageOf(files, t);
    row("Class average", names[static_cast<size_t>(t - 1)], Average(a.PreTest), "",
        AverageQuizzes(a), Average(a.PostTest),
        std::to_string(a.Completed) + " of " + std::to_string(a.Students));
  }
  bool first = true;
  for (const auto& f : files) {
    if (f.Problem.empty()) continue;
    if (first) out << "\nFiles not used:\n";
    first = false;
    out << "  " << f.Path << " (" << f.Student << "): " << f.Problem << "\n";
  }
}

// With six quizzes every line has 14 fields, thus 13 commas, whichever of the three kinds of row
// it is. A new column has to be added to the header, the problem row, the student row and the
// average row alike.
void WriteCsv(const std::vector<StudentFile>& files, std::ostream& out) {
  out << "student,file,topic,pre-test,tutorial";
  for (int q = 1; q <= kMaxQuizzes; ++q) out << ",quiz " << q;
  out << ",post-test,completed,problem\n";
  // Blank instead of "-" keeps the score columns purely numeric for a spreadsheet.
  auto number = [](int score) { return score == 0 ? std::string() : std::to_string(score); };
  for (const auto& f : files) {
    if (!f.Problem.empty()) {
      // Leaves topic, scores and completion empty so that the message lands in the last column.
      out << CsvField(f.Student) << "," << CsvField(f.Path) << ",,,";
      for (int q = 0; q < kMaxQuizzes; ++q) out << ",";
      out << ",,," << CsvField(f.Problem) << "\n";
      continue;
    }
    for (const auto& r : f.Topics) {
      out << CsvField(f.Student) << "," << CsvField(f.Path) << "," << CsvField(r.Name) << ","
          << number(r.PreTest) << ","
          << (r.TutorialDone     ? "done"
              : r.ResumePage > 1 ? "page " + std::to_string(r.ResumePage)
                                 : "");
      // Missing quizzes become empty cells, which keeps Post-Test in its column. A recorded 0 is
      // written as 0.
      for (size_t q = 0; q < kMaxQuizzes; ++q)
        out << "," << (q < r.Quizzes.size() ? std::to_string(r.Quizzes[q]) : "");
      out << "," << number(r.PostTest) << "," << (r.Completed ? "yes" : "no") << ",\n";
    }
  }
  const auto names = TopicNames(files);
  for (int t = 1; t <= kTopicCount; ++t) {
    TopicAverage a = AverageOf(files, t);
    auto avg = [](const std::optional<double>& v) { return v ? Average(v) : std::string(); };
    out << "class average,," << CsvField(names[static_cast<size_t>(t - 1)]) << "," << avg(a.PreTest)
        << ",";
    for (const auto& q : a.Quizzes) out << "," << avg(q);
    out << "," << avg(a.PostTest) << "," << a.Completed << " of " << a.Students << ",\n";
  }
}

namespace {

// A bar chart of one topic: each student's Pre-Test and Post-Test on the 0 to
// 10 scale, drawn as plain SVG so that the page needs nothing else.
void WriteTopicChart(const std::vector<StudentFile>& files, int topic, std::ostream& out) {
  std::vector<const StudentFile*> good;
  for (const auto& f : files) {
    if (f.Problem.empty()) good.push_back(&f);
  }
  // Pixels: 30 per score point and 26 per student. Three students give a height of 28 + 78 + 30 =
  // 136, and the width is 130 + 300 + 60 = 490. A score of 7 is a bar 210 wide that ends at x =
  // 340.
  const int rowHeight = 26, left = 130, scale = 30, top = 28;
  const int height = top + rowHeight * static_cast<int>(good.size()) + 30;
  const int width = left + scale * kMaxScore + 60;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" role=\"img\" aria-label=\"Pre-Test and Post-Test scores\">\n";
  for (int s = 0; s <= kMaxScore; s += 2) {
    int x = left + s * scale;
    out << "<line x1=\"" << x << "\" y1=\"" << top - 6 << "\" x2=\"" << x << "\" y2=\""
        << height - 24 << "\" class=\"grid\"/><text x=\"" << x << "\" y=\"" << height - 8
        << "\" class=\"axis\">" << s << "</text>\n";
  }
  int y = top;
  for (const StudentFile* f : good) {
    const TopicRow& r = f->Topics[static_cast<size_t>(topic - 1)];
    // Ends 8 pixels left of the axis through the text-anchor rule for .name. That rule and the bar
    // colours come from the style block in WriteHtml, so the class names must agree.
    out << "<text x=\"" << left - 8 << "\" y=\"" << y + 15 << "\" class=\"name\">"
        << Html(f->Student) << "</text>\n";
    // The two bars take y + 2 to y + 11 and y + 12 to y + 21, inside the 26-pixel row. A score of
    // 0 has zero width and draws nothing.
    out << "<rect x=\"" << left << "\" y=\"" << y + 2 << "\" width=\"" << r.PreTest * scale
        << "\" height=\"9\" class=\"pre\"/>\n";
    out << "<rect x=\"" << left << "\" y=\"" << y + 12 << "\" width=\"" << r.PostTest * scale
        << "\" height=\"9\" class=\"post\"/>\n";
    y += rowHeight;
  }
  // The key lies in the 28 pixels kept free above the first row.
  out << "<rect x=\"" << left << "\" y=\"6\" width=\"12\" height=\"10\" class=\"pre\"/>"
      << "<text x=\"" << left + 16 << "\" y=\"15\" class=\"key\">Pre-Test</text>"
      << "<rect x=\"" << left + 100 << "\" y=\"6\" width=\"12\" height=\"10\" class=\"post\"/>"
      << "<text x=\"" << left + 116 << "\" y=\"15\" class=\"key\">Post-Test</text>\n";
  out << "</svg>\n";
}

}  // namespace

// Writes a single page with its styles inline and one section per topic. Text that comes from
// files, accounts or paths goes through Html before it is output.
void WriteHtml(const std::vector<StudentFile>& files, std::ostream& out) {
  const auto names = TopicNames(files);
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>TESSARIN class report</title>\n<style>\n"
         "body { font-family: sans-serif; margin: 2em; color: #222; }\n"
         "table { border-collapse: collapse; margin-bottom: 1.5em; }\n"
         "th, td { border: 1px solid #999; padding: 0.25em 0.6em; text-align: left; }\n"
         "th { background: #e8e8f0; }\n"
         "tr.average td { font-weight: bold; background: #f4f4f4; }\n"
         "section { page-break-inside: avoid; }\n"
         "svg .grid { stroke: #ccc; } svg .pre { fill: #7a9cc6; } svg .post { fill: #2f5d8a; }\n"
         "svg text { font: 12px sans-serif; } svg .name { text-anchor: end; }\n"
         "svg .axis { text-anchor: middle; fill: #555; }\n"
         ".problems li { color: #a00; }\n"
         "</style>\n</head>\n<body>\n<h1>TESSARIN class report</h1>\n";
  for (int t = 1; t <= kTopicCount; ++t) {
    out << "<section>\n<h2>" << Html(names[static_cast<size_t>(t - 1)]) << "</h2>\n<table>\n"
        << "<tr><th>Student</th><th>Pre-Test</th><th>Tutorial</th><th>Quizzes</th>"
           "<th>Post-Test</th><th>Completed</th></tr>\n";
    for (const auto& f : files) {
      if (!f.Problem.empty()) continue;
      const TopicRow& r = f.Topics[static_cast<size_t>(t - 1)];
      out << "<tr><td>" << Html(f.Student) << "</td><td>" << Score(r.PreTest) << "</td><td>"
          << Tutorial(r) << "</td><td>" << Quizzes(r) << "</td><td>" << Score(r.PostTest)
          << "</td><td>" << (r.Completed ? "yes" : "no") << "</td></tr>\n";
    }
    TopicAverage a = AverageOf(files, t);
    out << "<tr class=\"average\"><td>Class average</td><td>" << Average(a.PreTest)
        << "</td><td></td><td>" << AverageQuizzes(a) << "</td><td>" << Average(a.PostTest)
        << "</td><td>" << a.Completed << " of " << a.Students << "</td></tr>\n</table>\n";
    WriteTopicChart(files, t, out);
    out << "</section>\n";
  }
  // Also records whether the list was opened: it is still true after the loop when every file was
  // used, and then neither heading nor closing tag is written.
  bool first = true;
  for (const auto& f : files) {
    if (f.Problem.empty()) continue;
    if (first) out << "<h2>Files not used</h2>\n<ul class=\"problems\">\n";
    first = false;
    out << "<li>" << Html(f.Path) << " (" << Html(f.Student) << "): " << Html(f.Problem)
        << "</li>\n";
  }
  if (!first) out << "</ul>\n";
  out << "</body>\n</html>\n";
}

}  // namespace tess::report
