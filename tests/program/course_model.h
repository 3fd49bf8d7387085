// What a student needs to know about a compiled course to answer everything
// right: read back from the content files themselves (through the lesson
// compiler's unpacker), never from a hand-kept list of answers.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tess::testing {

struct CourseBranch {
  std::string Start;
  std::vector<std::string> Targets;
  std::string Continue;
};

struct CourseTopic {
  std::vector<int> PreTestRight;  // the right answer of each Pre-Test question
  std::vector<int> PostTestRight;
  std::vector<std::string> Tutorial;     // the unpacked lines from the tutorial on
  std::map<std::string, size_t> Labels;  // label name -> its line in Tutorial
  std::map<int, CourseBranch> Branches;
  std::vector<std::string> PageTitles;  // the title bar of each page, page 1 first
};

// A multiple-choice question of the sample test: #QE, or #QT (guided).
struct SampleQuestion {
  bool Guided = false;
  int Count = 0;
  int Right = 0;
  std::vector<std::string> Hint;  // the lines between a guided question's answers and #X
};

struct CourseModel {
  std::vector<CourseTopic> Topics;  // topics 1 to 3
  std::vector<SampleQuestion> SampleTest;
};

// Reads tessarin.001 to .003 and kvreview.tst in dir; fails the test when one
// cannot be unpacked.
CourseModel ReadCourse(const std::filesystem::path& dir);

// The fields of a command line after its letters: "#QQ,R,2" gives {"#QQ","R","2"}.
std::vector<std::string> SplitFields(const std::string& line);

// A script line as the screen shows it: escapes (~ and a letter) taken out.
std::string WithoutEscapes(const std::string& line);

}  // namespace tess::testing
