// The bot student: a whole-program test that plays the entire course through
// the headless runner, as a student who knows every answer would: every
// topic's Pre-Test, every tutorial page, every typed question, every branch
// of every branch menu, every quiz, the Post-Test, the Electronic Tutor's
// closing pages and the sample test, from start-up to Quit. The right answers
// come from the compiled files; the matching pairs from the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "course_model.h"
#include "records/topic_record.h"
#include "run_support.h"

namespace tess::testing {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

bool Shows(const PrintedScreen& s, const std::string& text) {
  for (const auto& row : s.Rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// What a snap of the play is expected to show.
struct Expectation {
  enum Kind { Page, TypedRight, TypedWrong, Text, Hint } What = Text;
  std::string Detail;  // the page title, the text, or the typed question
  int Topic = 0;
  int PageNumber = 0;
};

// The near miss of the k-th typed answer, so that only matching whole numbers
// can tell it from the right one: in turn the right number with one more
// digit, and the right number with the other sign.
std::string NearMiss(const std::string& answer, int k) {
  if (k % 2 == 0) return answer + "1";
  return answer[0] == '-' ? answer.substr(1) : "-" + answer;
}

// The keys of one play of the whole course, and what its snaps must show.
class Student {
 public:
  Student(const CourseModel& course, bool nearMisses) : course_(course), nearMisses_(nearMisses) {}

  // Plays everything from start-up to Quit; asks the program for the screen
  // of each matching exercise by playing up to it (the shuffle is the
  // program's own). dir holds a freshly built course to copy for each run.
  void PlayCourse(const fs::path& built) {
    built_ = built;
    keys_ = "key Esc\nkey Esc\nkey A\n";  // logo, title, Algebra Tutorial
    for (int t = 1; t <= 3; ++t) PlayTopic(t);
    // Every topic completed: the tutor's closing pages (section 21).
    Key("E");
    Key("Esc");  // its rules
    Key("Esc");  // the report card
    SnapText("C O N G R A T U L A T I O N S !");
    Wait(3100);  // the #D3 of its first page
    Key("Enter");
    SnapText("It has been a pleasure!");
    Key("Enter");
    Key("Q");  // Quit to Main Menu
    PlaySampleTest();
    Key("Q");  // Quit
  }

  const std::string& Keys() const { return keys_; }
  const std::vector<Expectation>& Expectations() const { return expected_; }
  const std::set<std::string>& VisitedTargets() const { return visited_; }
  std::set<std::string>& Visited() { return visited_; }

  // A fresh copy of the built course, its progress in the starting state.
  fs::path FreshCopy(const std::string& name) const {
    fs::path dir = FreshDirectory(name);
    for (const auto& e : fs::directory_iterator(built_)) {
      if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
    }
    return dir;
  }

 private:
  void Key(const std::string& name) { keys_ += "key " + name + "\n"; }
  void Keys(const std::string& name, int times) {
    for (int i = 0; i < times; ++i) Key(name);
  }
  void Wait(int ms) { keys_ += "wait " + std::to_string(ms) + "\n"; }
  void Snap(Expectation e) {
    keys_ += "snap\n";
    expected_.push_back(std::move(e));
  }
  void SnapText(const std::string& text) { Snap({Expectation::Text, text}); }
  // Moves the highlight from the first item to item n and chooses it.
  void Choose(int n) {
    Keys("Down", n - 1);
    Key("Enter");
  }

  void PlayTest(const std::vector<int>& rights) {
    Key("Enter");  // the introduction window
    for (int right : rights) Choose(right);
    SnapText("TEST  RESULTS  FOR  THIS  TOPIC");
    Key("Enter");
  }

  void PlayTopic(int t) {
    const CourseTopic& topic = course_.Topics.at(static_cast<size_t>(t - 1));
    Key("E");               // Electronic Tutor
    Key("Esc");             // its rules
    if (t > 1) Key("Esc");  // the report card, once a topic is started
    Key("Esc");             // its message: the Pre-Test comes next
    PlayTest(topic.PreTestRight);
    SnapText("Do you want to continue with the Tutorial ( Y/N ) ?");
    Key("y");
    PlayTutorial(t, topic);
    SnapText("Do you want to take the Post-Test now ( Y/N ) ?");
    Key("y");
    PlayTest(topic.PostTestRight);
  }

  // Follows the tutorial's lines as the interpreter would, answering as it goes.
  void PlayTutorial(int t, const CourseTopic& topic) {
    const std::vector<std::string>& lines = topic.Tutorial;
    int page = 0;
    int branch = 0;
    size_t i = 0;
    while (i < lines.size()) {
      const std::string& line = lines[i];
      std::vector<std::string> f = SplitFields(line);
      if (line == "@page" || StartsWith(line, "@page ")) {
        ++page;
        ++i;
      } else if (line == "#X") {
        return;
      } else if (StartsWith(line, "#W")) {
        SnapPage(topic, t, page);
        Key("Enter");  // CONTINUE
        ++i;
      } else if (StartsWith(line, "#QQ,")) {
        size_t n = static_cast<size_t>(std::stoi(f.at(2)));
        const std::string& accepted = lines.at(i + n + 2);
        // A wrong line count would make a command the accepted answers.
        EXPECT_FALSE(StartsWith(accepted, "#") || StartsWith(lines.at(i + n + 1), "#"))
            << "topic " << t << " page " << page << ": " << line << " runs into " << accepted;
        std::string answer = SplitFields(accepted).at(0);
        keys_ += "text " + (nearMisses_ ? NearMiss(answer, typed_++) : answer) + "\n";
        Key("Enter");
        Snap({nearMisses_ ? Expectation::TypedWrong : Expectation::TypedRight,
              lines.at(i + 1) + " " + lines.at(i + 2), t, page});
        if (f.at(1) == "B") Key("Enter");  // the window's ten-second wait
        i += n + 3;
      } else if (StartsWith(line, "#QM,A,")) {
        branch = std::stoi(f.at(2));
        const CourseBranch& b = topic.Branches.at(branch);
        int choice = NextChoice(t, branch, b);
        Choose(choice);
        const std::string& target = b.Targets.at(static_cast<size_t>(choice - 1));
        visited_.insert(TargetKey(t, branch, choice));
        i = topic.Labels.at(target);
        pendingText_ = FirstText(lines, i);
      } else if (line == "#QM,L" || line == "#QM,C") {
        const CourseBranch& b = topic.Branches.at(branch);
        i = topic.Labels.at(line == "#QM,L" ? b.Start : b.Continue);
      } else if (StartsWith(line, "#QP,")) {
        SnapPage(topic, t, page);
        i = PlayMatching(lines, i);
      } else {
        ++i;
      }
    }
  }

  // A page at a wait: its title bar, and the first text of a branch target
  // that led to it.
  void SnapPage(const CourseTopic& topic, int t, int page) {
    Snap({Expectation::Page, topic.PageTitles.at(static_cast<size_t>(page - 1)), t, page});
    if (!pendingText_.empty()) SnapText(pendingText_);
    pendingText_.clear();
  }

  static std::string TargetKey(int t, int branch, int choice) {
    return std::to_string(t) + "/" + std::to_string(branch) + "/" + std::to_string(choice);
  }

  // The highest target not yet visited, so that targets that come back to
  // the menu are all seen before one that goes on; once every one was seen,
  // the one that goes on.
  int NextChoice(int t, int branch, const CourseBranch& b) const {
    for (int c = static_cast<int>(b.Targets.size()); c >= 1; --c) {
      if (!visited_.count(TargetKey(t, branch, c))) return c;
    }
    for (size_t c = 0; c < b.Targets.size(); ++c) {
      if (b.Targets[c] == b.Continue) return static_cast<int>(c) + 1;
    }
    return 1;
  }

  // The first text a branch target shows, to be looked for at its first wait.
  static std::string FirstText(const std::vector<std::string>& lines, size_t from) {
    for (size_t j = from; j < lines.size(); ++j) {
      const std::string& l = lines[j];
      if (StartsWith(l, "#W") || StartsWith(l, "#Q")) return "";
      if (l.empty() || l[0] == '@' || l[0] == '{' || l[0] == '#') continue;
      std::string text = Trimmed(WithoutEscapes(l));
      if (!text.empty()) return text;
    }
    return "";
  }

  // Plays a matching exercise: the program is run up to it to see where the
  // shuffle put each answer.
  size_t PlayMatching(const std::vector<std::string>& lines, size_t i) {
    std::vector<std::string> f = SplitFields(lines[i]);
    size_t n = static_cast<size_t>(std::stoi(f.at(1)));
    int rightCol = std::stoi(f.at(4));
    PrintedScreen screen = ScreenAtLastSnap();
    std::vector<std::string> shown;  // the right column, row position 1 first
    for (size_t row = 0; row < n; ++row) {
      int r = 10 + static_cast<int>(row) * (n < 6 ? 2 : 1);
      shown.push_back(Trimmed(CellsFrom(screen.Row(r), rightCol + 4)));
    }
    for (size_t q = 1; q <= n; ++q) {
      std::string answer = lines.at(i + n + q);
      size_t at = 0;
      while (at < shown.size() && shown[at] != Trimmed(answer)) ++at;
      EXPECT_LT(at, shown.size()) << "the answer " << answer << " is not on the screen";
      Choose(static_cast<int>(q));
      Choose(static_cast<int>(at) + 1);
      Wait(1200);  // the right answer blinks for a second
    }
    SnapText("Full marks!");  // the comment of a full score
    Key("Enter");
    return i + 2 * n + 13;
  }

  // The text of a printed row from a column (1-based), counting characters.
  static std::string CellsFrom(const std::string& utf8Row, int col) {
    std::string out;
    int c = 1;
    for (size_t k = 0; k < utf8Row.size();) {
      size_t len = 1;
      auto b = static_cast<unsigned char>(utf8Row[k]);
      if (b >= 0xF0)
        len = 4;
      else if (b >= 0xE0)
        len = 3;
      else if (b >= 0xC0)
        len = 2;
      if (c >= col) out += utf8Row.substr(k, len);
      k += len;
      ++c;
    }
    return out;
  }

  PrintedScreen ScreenAtLastSnap() {
    fs::path dir = FreshCopy("matching");
    RunResult r = RunHeadless(dir, keys_);
    std::vector<PrintedScreen> screens = Screens(r.Out);
    size_t snaps = expected_.size();
    EXPECT_GE(screens.size(), snaps) << r.Out.substr(r.Out.size() > 4000 ? r.Out.size() - 4000 : 0);
    fs::remove_all(dir);
    return screens.size() >= snaps ? screens[snaps - 1] : PrintedScreen{};
  }

  void PlaySampleTest() {
    Key("K");      // about KESTRALE
    Key("S");      // Sample Test for KESTRALE
    Key("Enter");  // the page before it
    Key("Enter");  // its introduction window
    for (const SampleQuestion& q : course_.SampleTest) {
      if (q.Guided) {
        Keys("Down", q.Count);  // to HINT
        Key("Enter");
        Snap({Expectation::Hint, q.Hint.empty() ? "" : Trimmed(q.Hint.front())});
        Key("Enter");     // closes the hint
        Keys("Down", 2);  // past END TEST, back to A
      }
      Choose(q.Right);
    }
    SnapText("Awesome! Looks like you know this stuff well.");  // the comment of a full score
    Key("Enter");
    Key("R");  // Return to Main Menu
  }

  const CourseModel& course_;
  bool nearMisses_;
  fs::path built_;
  std::string keys_;
  std::vector<Expectation> expected_;
  std::set<std::string> visited_;
  std::string pendingText_;  // a branch target's first text, checked at its first wait
  int typed_ = 0;            // typed questions answered so far
};

// The tones of a run, each counted in the stretch of output before a printed
// screen: stretch k ends with screen k.
struct ToneCounts {
  int TuneNotes = 0;
  int BuzzPulses = 0;
};
std::vector<ToneCounts> TonesBeforeScreens(const std::string& out) {
  std::vector<ToneCounts> counts(1);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (StartsWith(line, "=== screen")) {
      counts.emplace_back();
    } else if (StartsWith(line, "tone ")) {
      std::istringstream t(line.substr(5));
      long at = 0, hz = 0, len = 0;
      t >> at >> hz >> len;
      if (hz == 200 && len == 2) ++counts.back().BuzzPulses;
      if (hz >= 300 && hz < 500 && len == 80) ++counts.back().TuneNotes;
    }
  }
  return counts;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BotStudentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    built_ = FreshDirectory("course");
    RunResult r = RunProgramIn(built_, TESSARIN_LESSONS_TOOL,
                               {"build", "--reset-progress", TESSARIN_COURSE, built_.string()});
    ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
    course_ = ReadCourse(built_);
    ASSERT_EQ(course_.Topics.size(), 3u);
  }

  // Checks every snap of a finished play against what the student expected.
  void CheckSnaps(const Student& s, const RunResult& r) {
    std::vector<PrintedScreen> screens = Screens(r.Out);
    std::vector<ToneCounts> tones = TonesBeforeScreens(r.Out);
    const auto& expected = s.Expectations();
    ASSERT_GE(screens.size(), expected.size()) << r.Err;
    for (size_t k = 0; k < expected.size(); ++k) {
      const Expectation& e = expected[k];
      const PrintedScreen& screen = screens[k];
      SCOPED_TRACE("snap " + std::to_string(k) + " (topic " + std::to_string(e.Topic) + ", page " +
                   std::to_string(e.PageNumber) + "): " + e.Detail);
      switch (e.What) {
        case Expectation::Page:
          EXPECT_NE(screen.Row(2).find(e.Detail), std::string::npos) << screen.Row(2);
          shownPages_.insert({e.Topic, e.PageNumber});
          break;
        case Expectation::TypedRight:
          EXPECT_EQ(tones[k].TuneNotes, 10);
          EXPECT_EQ(tones[k].BuzzPulses, 0);
          break;
        case Expectation::TypedWrong:
          EXPECT_EQ(tones[k].TuneNotes, 0);
          EXPECT_EQ(tones[k].BuzzPulses, 40);
          break;
        case Expectation::Text:
          EXPECT_TRUE(Shows(screen, e.Detail));
          break;
        case Expectation::Hint:
          EXPECT_TRUE(Shows(screen, " HINT "));
          EXPECT_FALSE(Shows(screen, "No hint for this question."));
          if (!e.Detail.empty()) {
            EXPECT_TRUE(Shows(screen, e.Detail));
          }
          break;
      }
    }
  }

  fs::path built_;
  CourseModel course_;
  std::set<std::pair<int, int>> shownPages_;
};

TEST_F(BotStudentTest, PlaysTheWholeCourseWithFullScores) {
  std::set<std::string> visited;
  bool allBranches = false;
  for (int play = 1; play <= 4 && !allBranches; ++play) {
    Student s(course_, false);
    s.Visited() = visited;
    s.PlayCourse(built_);
    fs::path dir = s.FreshCopy("play");
    // BOT_KEYS=FILE keeps the play's key script, to watch it with the runner.
    if (const char* keys = std::getenv("BOT_KEYS")) std::ofstream(keys) << s.Keys();
    auto start = std::chrono::steady_clock::now();
    RunResult r = RunHeadless(dir, s.Keys(), {"--tones"});
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    RecordProperty("play_ms", static_cast<int>(ms));
    std::cout << "one play of the whole course, start-up to Quit: " << ms << " ms\n";
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out.substr(r.Out.size() > 6000 ? r.Out.size() - 6000 : 0);
    CheckSnaps(s, r);
    std::string progress = ReadFile(dir / "tessarin.dat");
    ASSERT_EQ(progress.size(), static_cast<size_t>(kProgressFileSize));
    for (int t = 1; t <= 3; ++t) {
      SCOPED_TRACE("topic " + std::to_string(t));
      TopicRecord rec = DecodeTopicRecord(
          std::string_view(progress).substr(static_cast<size_t>(t - 1) * kTopicRecordSize));
      EXPECT_EQ(rec.PreTestScore, 10);
      EXPECT_EQ(rec.PostTestScore, 10);
      EXPECT_EQ(rec.TutorialDone, 1);
      EXPECT_GE(rec.QuizCount, 2);
      for (int q = 1; q <= rec.QuizCount; ++q) EXPECT_EQ(rec.QuizScore[static_cast<size_t>(q)], 10);
    }
    visited = s.VisitedTargets();
    allBranches = true;
    for (int t = 1; t <= 3; ++t) {
      for (const auto& [point, b] : course_.Topics[static_cast<size_t>(t - 1)].Branches) {
        for (size_t c = 1; c <= b.Targets.size(); ++c) {
          allBranches =
              allBranches && visited.count(std::to_string(t) + "/" + std::to_string(point) + "/" +
                                           std::to_string(c));
        }
      }
    }
    if (HasFailure()) break;
  }
  EXPECT_TRUE(allBranches) << "some branch targets were never chosen";
  for (int t = 1; t <= 3; ++t) {
    size_t pages = course_.Topics[static_cast<size_t>(t - 1)].PageTitles.size();
    for (size_t p = 1; p <= pages; ++p)
      EXPECT_TRUE(shownPages_.count({t, static_cast<int>(p)})) << "topic " << t << " page " << p;
  }
}

// The second pass: every typed question answered with a near miss (one more
// digit, or the other sign) is marked wrong, and the play goes on to the same full
// scores elsewhere.
TEST_F(BotStudentTest, NearMissesOfTypedAnswersAreMarkedWrong) {
  Student s(course_, true);
  s.PlayCourse(built_);
  fs::path dir = s.FreshCopy("near-misses");
  RunResult r = RunHeadless(dir, s.Keys(), {"--tones"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  CheckSnaps(s, r);
  int typed = 0;
  for (const Expectation& e : s.Expectations()) typed += e.What == Expectation::TypedWrong;
  EXPECT_GE(typed, 3 * 5);  // every topic has at least five typed questions
}

}  // namespace
}  // namespace tess::testing
