/*
 * Each course file is unpacked to text, split into lines and scanned once for the directives and #
 * commands the model needs. The topic reader carries its current part from line to line, while the
 * sample test reader looks ahead by index, because a guided question's hint lies beyond its
 * answers. Numbers come from SplitFields through at() and stoi, so a missing or non-numeric field
 * throws.
 */
#include "course_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "lessons/unpack.h"

namespace tess::testing {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A failed unpack is recorded but does not stop the run: the caller gets empty text and builds an
// empty topic or test from it. A file that cannot be opened reaches the unpacker as empty bytes.
std::string Unpacked(const std::filesystem::path& dir, const std::string& name) {
  lessons::Reporter r;
  std::string path = (dir / name).string();
  auto text = lessons::UnpackByName(name, ReadBytes(dir / name), path, r);
  EXPECT_TRUE(text.has_value()) << name << " cannot be unpacked";
  return text.value_or("");
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// "key=value" of a @branch directive.
std::string ValueOf(const std::string& word, std::string_view key) {
  // "start=" and a word with another key both give "", which leaves the branch field as it was.
  return StartsWith(word, std::string(key) + "=") ? word.substr(key.size() + 1) : "";
}

void ReadBranch(const std::string& line, CourseTopic& topic) {
  std::istringstream in(line.substr(std::string_view("@branch ").size()));
  int point = 0;
  in >> point;
  CourseBranch b;
  // Words may come in any order but cannot hold spaces. If the number could not be read, the
  // stream has failed, no word is read, and an empty branch lands under point 0.
  for (std::string word; in >> word;) {
    if (auto v = ValueOf(word, "start"); !v.empty()) b.Start = v;
    if (auto v = ValueOf(word, "continue"); !v.empty()) b.Continue = v;
    if (auto v = ValueOf(word, "targets"); !v.empty()) {
      std::istringstream targets(v);
      for (std::string t; std::getline(targets, t, ',');) b.Targets.push_back(t);
    }
  }
  topic.Branches[point] = b;
}

// The title of a #T line: its text after a leading colour pair, if any.
std::string TitleOf(const std::string& line) {
  std::string text = line.substr(2);
  std::vector<std::string> f = SplitFields("#T," + text);
  // "#T7,1,Keys, etc" splits with 7 in f[1] and 1 in f[2]; cutting 1 + 1 + 2 characters leaves
  // "Keys, etc", commas intact.
  if (f.size() >= 4 && !f[1].empty() && !f[2].empty() &&
      f[1].find_first_not_of("0123456789$") == std::string::npos)
    return text.substr(f[1].size() + f[2].size() + 2);
  return text;
}

CourseTopic ReadTopic(const std::string& source) {
  CourseTopic topic;
  enum { Header, PreTest, PostTest, Tutorial } part = Header;
  bool titleWanted = false;
  for (const std::string& line : Lines(source)) {
    if (StartsWith(line, "@branch ")) ReadBranch(line, topic);
    if (line == "@pretest-question") part = PreTest;
    if (line == "@posttest-question") part = PostTest;
    if (line == "@tutorial") {
      part = Tutorial;
      // Skips the directive itself, so index 0 of Tutorial is the line after it.
      continue;
    }
    if ((part == PreTest || part == PostTest) && StartsWith(line, "#QE,")) {
      std::vector<std::string> f = SplitFields(line);
      (part == PreTest ? topic.PreTestRight : topic.PostTestRight).push_back(std::stoi(f.at(2)));
    }
    if (part != Tutorial) continue;
    // Taken before the push_back below, so the size is the index this @label line is about to get.
    // A repeated name keeps the later line.
    if (StartsWith(line, "@label ")) topic.Labels[line.substr(7)] = topic.Tutorial.size();
    if (line == "@page" || StartsWith(line, "@page ")) {
      topic.PageTitles.emplace_back();
      titleWanted = true;
    }
    // Only the first #T after a @page counts; a page without one keeps its empty title, so later
    // pages stay in step.
    if (titleWanted && StartsWith(line, "#T")) {
      topic.PageTitles.back() = TitleOf(line);
      titleWanted = false;
    }
    topic.Tutorial.push_back(line);
  }
  return topic;
}

std::vector<SampleQuestion> ReadSampleTest(const std::string& source) {
  std::vector<SampleQuestion> questions;
  std::vector<std::string> lines = Lines(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (StartsWith(line, "#QE,")) {
      std::vector<std::string> f = SplitFields(line);
      questions.push_back({false, std::stoi(f.at(1)), std::stoi(f.at(2)), {}});
    } else if (StartsWith(line, "#QT,")) {
      std::vector<std::string> f = SplitFields(line);
      SampleQuestion q{true, std::stoi(f.at(4)), std::stoi(f.at(5)), {}};
      // With #QT at index 10 and a Count of 4, the answers are 11 to 14 and the hint starts at 15.
      for (size_t j = i + 1 + static_cast<size_t>(q.Count);
           j < lines.size() && lines[j] != "#X" && lines[j] != "@question"; ++j) {
        if (StartsWith(lines[j], "@hint "))
          q.Hint.push_back(lines[j].substr(6));
        else if (!StartsWith(lines[j], "@"))
          q.Hint.push_back(lines[j]);
      }
      questions.push_back(q);
    }
  }
  return questions;
}

}  // namespace

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline gives no field after a final comma, so "#QQ,R," needs its empty third one added here.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

std::string WithoutEscapes(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // "~~" becomes "~" and "~Bx" becomes "x"; a lone ~ at the end of the line is kept.
    if (line[i] == '~' && i + 1 < line.size()) {
      if (line[i + 1] == '~') out += '~';
      ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

CourseModel ReadCourse(const std::filesystem::path& dir) {
  CourseModel model;
  for (const char* name : {"tessarin.001", "tessarin.002", "tessarin.003"})
    model.Topics.push_back(ReadTopic(Unpacked(dir, name)));
  model.SampleTest = ReadSampleTest(Unpacked(dir, "kvreview.tst"));
  return model;
}

}  // namespace tess::testing
