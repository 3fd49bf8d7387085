/*
 * Turns a target text into a PlayTarget, checks it against the counts in the content files and
 * plays it through the script interpreter. Parsing looks at the form alone, the check loads the
 * index or header that holds the count, and playing loads its content again for itself. Playing
 * does not run the check, so a caller that wants a message for a number out of range calls
 * CheckPlayTarget first. Checking and playing both work through shared records such as ScriptFile
 * and TopicHeader and overwrite what those held.
 */
#include "shell/play_target.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/content_format.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "shell/help_viewer.h"
#include "shell/program_state.h"

namespace tess {
namespace {

using Kind = PlayTarget::Kind;

std::optional<int> ParseNumber(std::string_view text) {
  int n = 0;
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops at the first character that does not fit, so the end test is what rejects
  // "12x"; a number too big for int comes back as a fault. A minus sign is accepted: "-1" parses
  // here and is left to the range checks.
  if (fault != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

// The text starts with a space because callers put the file or topic name directly before it. An
// empty range arrives as last below first, such as 1 to 0 for a count of 0, and gives " has no
// pages".
std::string Range(std::string_view what, int first, int last) {
  if (last < first) return std::string(" has no ") + std::string(what);
  return " has " + std::string(what) + " " + std::to_string(first) + " to " + std::to_string(last);
}

// The number of sections in the course file's index (0 to count - 1).
int CourseSectionCount() {
  ContentFile file;
  file.Open(std::string(CourseFileName));
  return static_cast<int>(file.Parsed(ReadCourseIndex).SectionPos.size());
}

std::string CheckTopicTarget(const PlayTarget& target) {
  ScriptFile.Name = MakeTopicFileName(target.Topic);
  LoadTopicHeader();
  std::string topic = "topic" + std::to_string(target.Topic);
  int count = target.What == Kind::TopicPage ? TopicHeader.PageCount
              : target.What == Kind::PreTest ? TopicHeader.PreTestCount
                                             : TopicHeader.PostTestCount;
  std::string_view what = target.What == Kind::TopicPage ? "pages"
                          : target.What == Kind::PreTest ? "Pre-Test questions"
                                                         : "Post-Test questions";
  if (target.Number >= 1 && target.Number <= count) return "";
  return topic + Range(what, 1, count);
}

// Plays one tutorial page: from its page mark to the next one (or to the end
// of the tutorial, or a QUIT).
void PlayTutorialPage(int topic, int page) {
  DisplayState.CurrentTopic = static_cast<uint8_t>(topic);
  ScriptFile.Name = MakeTopicFileName(topic);
  LoadTopicHeader();
  OpenTutorialPage(page);
  bool started = false;
  while (!ScriptFile.SectionEnded) {
    ReadScriptLine();
    if (!ScriptLine.empty() && static_cast<uint8_t>(ScriptLine[0]) == kPageMark) {
      // The first mark opens the page being played and is interpreted like any other line. The
      // second belongs to the next page, so the loop stops before interpreting it.
      if (started) break;
      started = true;
    }
    InterpretLine();
  }
  CloseScriptFile();
}

void PlayQuestion(const std::string& file, int32_t position) {
  ScriptFile.Name = file;
  OpenAt(position);
  // The flag sits in the shared ScriptFile record, so a value left by an earlier run is cleared
  // before the section starts.
  ScriptFile.SectionEnded = false;
  RunSection();
  CloseScriptFile();
}

}  // namespace

std::optional<PlayTarget> ParsePlayTarget(std::string_view text, std::string& error) {
  // The message is set up front so that every early return below carries it; only a fully parsed
  // target clears it.
  error = "'" + std::string(text) +
          "' is not a target: write topicN:page:P, topicN:pretest:Q, topicN:posttest:Q "
          "(N 1 to 3), course:S, help:T or sample:Q";
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view head = text.substr(0, colon), rest = text.substr(colon + 1);
  PlayTarget target;
  if (head == "course" || head == "help" || head == "sample") {
    target.What = head == "course" ? Kind::Course : head == "help" ? Kind::Help : Kind::Sample;
  } else if (head.size() == 6 && head.substr(0, 5) == "topic" && head[5] >= '1' && head[5] <= '3') {
    target.Topic = head[5] - '0';
    size_t second = rest.find(':');
    if (second == std::string_view::npos) return std::nullopt;
    std::string_view kind = rest.substr(0, second);
    // For "topic2:page:5" the kind is "page" and the rest becomes "5". A further colon would stay
    // in the rest and fail as a number.
    rest = rest.substr(second + 1);
    if (kind == "page") {
      target.What = Kind::TopicPage;
    } else if (kind == "pretest") {
      target.What = Kind::PreTest;
    } else if (kind == "posttest") {
      target.What = Kind::PostTest;
    } else {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  std::optional<int> number = ParseNumber(rest);
  if (!number) return std::nullopt;
  target.Number = *number;
  error.clear();
  return target;
}

std::string CheckPlayTarget(const PlayTarget& target) {
  switch (target.What) {
    case Kind::Course: {
      int count = CourseSectionCount();
      // Sections count from 0, so an index of 12 allows 0 to 11. An empty index passes 0 to -1 to
      // Range, which then says there are none.
      if (target.Number >= 0 && target.Number < count) return "";
      return std::string(CourseFileName) + Range("sections", 0, count - 1);
    }
    case Kind::TopicPage:
    case Kind::PreTest:
    case Kind::PostTest:
      return CheckTopicTarget(target);
    case Kind::Help:
      LoadHelpIndex();
      if (target.Number >= 1 && target.Number <= HelpTopicCount) return "";
      return std::string(HelpFileName) + Range("help topics", 1, HelpTopicCount);
    case Kind::Sample: {
      ScriptFile.Name = std::string(SampleTestFileName);
      LoadSampleTest();
      // The count is capped at the limit PlayTargetAlone also applies, so the range named in the
      // message can be played.
      int count = std::min<int>(SampleTest.QuestionCount, kMaxTestQuestions);
      if (target.Number >= 1 && target.Number <= count) return "";
      return std::string(SampleTestFileName) + Range("questions", 1, count);
    }
  }
  return "";
}

void PlayTargetAlone(const PlayTarget& target) {
  bool question = target.What == Kind::PreTest || target.What == Kind::PostTest ||
                  target.What == Kind::Sample;
  // Question numbers index the position arrays, so one beyond the limit returns here, before any
  // state or the screen is touched.
  if (question && (target.Number < 1 || target.Number > kMaxTestQuestions)) return;
  ResetProgramState();
  SetColours(DisplayState.Fg, DisplayState.Bg);
  ClearScreen();
  MoveCursor(1, 1);
  // This has to follow ResetProgramState, which empties the progress table. Without a progress
  // file the target plays on the empty table.
  if (std::filesystem::exists(ProgressFilePath())) LoadProgress();
  switch (target.What) {
    case Kind::Course:
      PlayCourseSection(target.Number);
      break;
    case Kind::TopicPage:
      PlayTutorialPage(target.Topic, target.Number);
      break;
    case Kind::PreTest:
    case Kind::PostTest: {
      DisplayState.CurrentTopic = static_cast<uint8_t>(target.Topic);
      ScriptFile.Name = MakeTopicFileName(target.Topic);
      LoadTopicHeader();
      const auto& positions =
          target.What == Kind::PreTest ? TopicHeader.PreTestPos : TopicHeader.PostTestPos;
      // The number is used as it stands, with no shift to base 0: question 1 is at index 1.
      PlayQuestion(ScriptFile.Name, positions[size_t(target.Number)]);
      break;
    }
    case Kind::Help:
      LoadHelpIndex();
      ShowHelpPage(target.Number);
      break;
    case Kind::Sample:
      ScriptFile.Name = std::string(SampleTestFileName);
      LoadSampleTest();
      PlayQuestion(std::string(SampleTestFileName), SampleTest.QuestionPos[size_t(target.Number)]);
      break;
  }
}

}  // namespace tess
