// The teacher's class report: the progress files of a class, found below the
// paths given, read into one row per student and topic, with the class's
// averages, and written as a text table, CSV or a self-contained web page.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "records/topic_record.h"

namespace tess::report {

enum class NameFrom { Owner, Folder };

struct TopicRow {
  std::string Name;  // the topic's name as the file holds it
  int PreTest = 0;   // 0: not taken
  bool TutorialDone = false;
  int ResumePage = 1;
  std::vector<int> Quizzes;  // scores of quizzes 1 to the topic's quiz count
  int PostTest = 0;          // 0: not taken
  bool Completed = false;
};

// One progress file: a student's three topics, or why it could not be used.
struct StudentFile {
  std::string Student;
  std::string Path;
  std::string Problem;  // empty for a good file: "damaged: ...", "not a progress file ..."
  std::array<TopicRow, kTopicCount> Topics;
};

// The files named, and every tessarin.dat below the folders named, in order
// of path; a path that cannot be read is listed with its problem.
std::vector<StudentFile> ReadClass(const std::vector<std::string>& paths, NameFrom names);

// One file's rows from its 234 bytes; Problem set when the bytes cannot be
// a progress file the tutor wrote.
StudentFile ReadStudent(const std::string& bytes);

// The class's averages for one topic, over the students who took each part.
struct TopicAverage {
  std::optional<double> PreTest;
  std::optional<double> PostTest;
  std::array<std::optional<double>, kMaxQuizzes> Quizzes;
  int Completed = 0;
  int Students = 0;  // good files
};
TopicAverage AverageOf(const std::vector<StudentFile>& files, int topic);

void WriteTable(const std::vector<StudentFile>& files, std::ostream& out);
void WriteCsv(const std::vector<StudentFile>& files, std::ostream& out);
void WriteHtml(const std::vector<StudentFile>& files, std::ostream& out);

}  // namespace tess::report
