// The table of the file kinds and of every directive, topics.lesson, and the
// choice of a compiler by file name.
#include "lessons/compile.h"

#include "lessons/compile_common.h"
#include "records/topic_record.h"
#include "script/content_format.h"

namespace tess::lessons {

// Carries the state of one compile of topics.lesson: the handlers below add to it while
// ReadEntries goes through the source.
struct TopicNamesReader : FileReader {
  using FileReader::FileReader;
  // In file order, so the first entry is the name of topic 1.
  std::vector<std::string> Names;
};

namespace {

// Pairs each source name with the binary made from it. CompileByName tests the source names on its
// own, so a new file kind has to be added in both places.
const std::vector<LessonFileInfo> kFiles = {
    {"course.lesson", "tessarin.bin"}, {"topic1.lesson", "tessarin.001"},
    {"topic2.lesson", "tessarin.002"}, {"topic3.lesson", "tessarin.003"},
    {"help.lesson", "help.bin"},       {"sample-test.lesson", "kvreview.tst"},
    {"topics.lesson", "tessarin.dat"},
};

void ReadTopicName(TopicNamesReader& t, const SourceEntry& e) {
  // A surplus name is reported but not stored, so the list never grows past kTopicCount and
  // CompileTopicNames need only check for too few.
  if (t.Names.size() == static_cast<size_t>(kTopicCount)) {
    t.Error(e.Line, "there are three topics; this is a fourth @topic-name");
    return;
  }
  // Only a warning, so a long name does not stop the output. The message spells out the limit and
  // has to change along with kTopicNameMax.
  if (e.Argument.size() > static_cast<size_t>(kTopicNameMax)) {
    t.Warning(e.Line, "the topic name is " + Num(static_cast<long>(e.Argument.size())) +
                          " characters long; only the first 35 are kept");
  }
  t.Names.push_back(e.Argument);
}

// Called for script lines rather than directives; empty ones are let through so that the source
// may be spaced out.
void RejectScriptLine(TopicNamesReader& t, const SourceEntry& e) {
  if (!e.Text.empty()) t.Error(e.Line, "topics.lesson holds only @topic-name lines");
}

// The directives of every file, in the order of the reference.
std::vector<DirectiveInfo> AllDirectives() {
  std::vector<DirectiveInfo> all = {
      {"--", "@-- TEXT", "every file", "a comment; it never reaches a binary"},
      {"@", "@@TEXT", "every file", "a script line that starts with one @ (@TEXT)"},
  };
  // A directive of several file kinds is listed once, where it first appears.
  auto add = [&](const auto& table) {
    for (const auto& d : table) {
      bool listed = false;
      // Compares the characters through string_view; comparing the two pointers could miss equal
      // names. The description kept is that of the first table to list the directive.
      for (const auto& a : all) listed = listed || std::string_view(a.Name) == d.Info.Name;
      if (!listed) all.push_back(d.Info);
    }
  };
  // The order of these calls sets the order of the finished table.
  add(CourseDirectives());
  add(TopicDirectives());
  add(HelpDirectives());
  add(SampleTestDirectives());
  add(TopicNamesDirectives());
  return all;
}

}  // namespace

// Built on the first call, so AllDirectives can use it whatever the order in which static objects
// are initialised.
const std::vector<DirectiveEntry<TopicNamesReader>>& TopicNamesDirectives() {
  static const std::vector<DirectiveEntry<TopicNamesReader>> table = {
      {{"topic-name", "@topic-name TEXT", "topics.lesson",
        "a topic's name in the initial progress file, three times, topic 1 first (at most 35 "
        "characters)"},
       ReadTopicName},
  };
  return table;
}

const std::vector<LessonFileInfo>& LessonFiles() { return kFiles; }

const std::vector<DirectiveInfo>& DirectiveTable() {
  static const std::vector<DirectiveInfo> table = AllDirectives();
  return table;
}

std::string CompileTopicNames(const SourceFile& source, Reporter& r) {
  // The reporter may already hold errors from earlier work, so only those added from here on
  // decide whether this compile failed.
  int errorsBefore = r.ErrorCount();
  TopicNamesReader t(source, r);
  ReadEntries(t, TopicNamesDirectives(), RejectScriptLine);
  if (t.Names.size() < static_cast<size_t>(kTopicCount)) {
    t.Error(kWholeFile, "three @topic-name lines are needed, topic 1 first; found " +
                            Num(static_cast<long>(t.Names.size())));
  }
  // Failure is shown by an empty string. A source already marked faulty gives no output even when
  // no new error was found.
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  std::string out;
  // One encoded record a name, joined with nothing between them, topic 1 first.
  for (const auto& name : t.Names) out += EncodeTopicRecord(InitialTopicRecord(name));
  return out;
}

// Any name not tested here is compiled as a topic file, a misspelt one included, so callers should
// pass names from LessonFiles.
std::string CompileByName(const std::string& sourceName, const SourceFile& source,
                          const CommandSyntax& syntax, Reporter& reporter) {
  if (sourceName == "course.lesson") return CompileCourse(source, syntax, reporter);
  if (sourceName == "help.lesson") return CompileHelp(source, reporter);
  if (sourceName == "sample-test.lesson") return CompileSampleTest(source, syntax, reporter);
  if (sourceName == "topics.lesson") return CompileTopicNames(source, reporter);
  return CompileTopic(source, syntax, reporter);
}

}  // namespace tess::lessons
