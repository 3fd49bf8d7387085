// build after unpack is the identity: on small sources written by hand, on a
// larger generated set, and unpack refuses what the sources cannot say.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lessons/compile.h"
#include "lessons/script_check.h"
#include "lessons/source_file.h"
#include "lessons/unpack.h"
#include "lessons_test_support.h"
#include "script/content_format.h"

namespace tess::lessons::testing {
namespace {

// Compiles, unpacks and compiles again; the two compilations must agree, and
// unpacking the second gives the same source as the first.
void ExpectRoundTrip(const std::string& sourceName, const std::string& text) {
  Compiled first = CompileText(sourceName, text);
  // Empty bytes mean the compiler gave no file; two empty results would agree with each other, so
  // the comparison must not go on from here.
  ASSERT_FALSE(first.Bytes.empty()) << first.Messages() << text;
  std::string binary;
  for (const auto& f : LessonFiles()) {
    if (sourceName == f.Source) binary = f.Binary;
  }
  Reporter r;
  auto unpacked = UnpackByName(binary, first.Bytes, binary, r);
  ASSERT_TRUE(unpacked.has_value()) << (r.All().empty() ? "" : FormatDiagnostic(r.All()[0]));
  EXPECT_TRUE(r.All().empty());
  Compiled second = CompileText(sourceName, *unpacked);
  ASSERT_EQ(second.Bytes, first.Bytes) << "unpacked source:\n" << *unpacked;
  Reporter again;
  // The unpacked text is compared with an earlier unpacked text, not with the original, which may
  // be laid out differently. Comparing the optionals also fails if the second unpacking is
  // refused.
  EXPECT_EQ(UnpackByName(binary, second.Bytes, binary, again), unpacked);
}

TEST(RoundTrip, SmallSources) {
  // Edge cases written out: one @section line naming several numbers, a section without lines,
  // section 24 ahead of section 0, repeated empty questions, directives without an argument, and a
  // source that holds only a stray line.
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"course.lesson", "@section 0\n#X\n@section 1\nHi\n#X\n"},
      {"course.lesson", "@section 24\nA#X\n@section 0 1 2 3\n@@at\n\n#X\n@section 9\n"},
      {"topic1.lesson",
       "@pretest-title T1\n@pretest-intro Line one\n@pretest-intro\n@posttest-title T2\n"
       "@posttest-intro-mark 89\n@branch 2 start=menu targets=left,right continue=after\n"
       "@branch 4 start=after targets=menu continue=menu\n"
       "@posttest-question\n#QE,2,2,1\na\nb\n@tutorial\n@page Choose\n@label "
       "menu\n#QM,A,2\nLeft\nRight\n"
       "@label left\nL\n#QM,C\n@label right\n@pretest-question\n#QE,2,1,1\na\nb\n@label "
       "after\n@page\n#F\n#X\n"},
      {"topic2.lesson", "@pretest-intro-mark 7\n@tutorial\n@page x\n"},
      {"topic3.lesson", "@pretest-question\n@pretest-question\n#QE,1,1,1\na\n@posttest-question\n"},
      {"help.lesson",
       "stray\n@topic First\nLine 1\n@@ at\n@topic Second\nX\n]more\n\nafter\n@topic Third\n"},
      {"help.lesson", "@topic Only\n]\n"},
      {"sample-test.lesson",
       "@title Sample\n@intro Hello\n@question\n#QE,2,1,1\na\nb\n@question\n@question\n"},
      {"sample-test.lesson", "lines before\n"},
      {"topics.lesson", "@topic-name A\n@topic-name  B \n@topic-name\n"},
  };
  for (const auto& [name, text] : sources) {
    SCOPED_TRACE(name + ":\n" + text);
    ExpectRoundTrip(name, text);
  }
}

// Random sources of every kind: any code-page-437 character in the lines (the
// line end too, which splits a line), lines that start with "@", blank lines,
// directives in any order.
class Generator {
 public:
  // The seed fixes the whole run of draws, so the seed in a failure message is enough to rebuild
  // the source. Adding or removing a draw changes what follows it for that seed.
  explicit Generator(unsigned seed) : rng_(seed) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }

  std::string Cp437Text(int maxLength) {
    std::string s;
    int n = Int(0, maxLength);
    for (int i = 0; i < n; ++i) {
      int kind = Int(1, 100);
      int b = kind <= 70 ? Int(32, 126) : kind <= 99 ? Int(0, 255) : 234;
      s += static_cast<char>(b);
    }
    if (Chance(5)) s.insert(0, "@");
    return s;
  }
  // Most lines draw at most 40 characters; 3 in 100 may draw up to 130. ScriptLineToSource puts
  // the raw text into source form, since a bare "@" at the start could be taken for a directive.
  std::string ScriptLine() { return ScriptLineToSource(Cp437Text(Chance(3) ? 130 : 40)) + "\n"; }
  std::string Lines(int max) {
    std::string out;
    for (int n = Int(0, max); n > 0; --n) {
      out += Chance(10) ? "\n" : Chance(5) ? "@-- a comment\n" : ScriptLine();
    }
    return out;
  }
  // A guided question (in a question section) and its hint lines.
  std::string Guided() {
    int answers = Int(0, 6);
    // The number before the last is the count of answer lines that follow, so it must equal the
    // number of lines written below; zero is possible.
    std::string out = "#QT," + std::string(Chance(50) ? "H" : "N") + "," +
                      std::to_string(Int(1, 3)) + ",1," + std::to_string(answers) + ",1\n";
    // One source line an answer: no line-end character that would cut one in two.
    for (int k = 0; k < answers; ++k) {
      std::string answer = Cp437Text(30);
      std::replace(answer.begin(), answer.end(), static_cast<char>(kLineEnd), 'x');
      out += ScriptLineToSource(answer) + "\n";
    }
    for (int k = Int(0, 4); k > 0; --k) {
      std::string hint = Cp437Text(30);
      // A hint that ReaderEndsSection matches is changed by a full stop, because hints are stored
      // among the script lines, where it could cut the section short.
      if (!hint.empty() && ReaderEndsSection(hint)) hint += ".";
      out += "@hint" + (hint.empty() ? std::string() : " " + TextToSource(hint)) + "\n";
    }
    return out;
  }
  std::string Arg(int maxLength) {
    std::string t = Cp437Text(maxLength);
    return t.empty() ? "" : " " + TextToSource(t);
  }

  std::string Course() {
    // Shuffling 0 to 50 and keeping the first 1 to 51 gives section numbers in random order with
    // no number twice.
    std::vector<int> numbers(51);
    for (int i = 0; i <= 50; ++i) numbers[i] = i;
    std::shuffle(numbers.begin(), numbers.end(), rng_);
    numbers.resize(static_cast<size_t>(Int(1, 51)));
    std::string out = Lines(2);
    for (size_t i = 0; i < numbers.size();) {
      out += "@section";
      // The inner loop takes at least one number, because k starts at 1 or more and i is still in
      // range; this is what moves the outer loop on. Kept numbers 17, 3, 40 may give "@section 17
      // 3" and then "@section 40".
      for (int k = Int(1, 3); k > 0 && i < numbers.size(); --k)
        out += " " + std::to_string(numbers[i++]);
      out += "\n" + Lines(6);
    }
    return out;
  }

  std::string Topic() {
    std::string header;
    for (const char* t : {"pretest", "posttest"}) {
      if (Chance(80)) header += std::string("@") + t + "-title" + Arg(79) + "\n";
      int intros = Int(0, 16);
      for (int k = 0; k < intros; ++k) header += std::string("@") + t + "-intro" + Arg(70) + "\n";
      if (intros == 0 && Chance(30))
        header += std::string("@") + t + "-intro-mark " + std::to_string(Int(0, 255)) + "\n";
    }
    std::vector<std::string> labels;
    std::string body;
    int pre = 0, post = 0, pages = 0;
    bool tutorial = false;
    for (int n = Int(0, 40); n > 0; --n) {
      int what = Int(1, 100);
      // A kind that has reached its limit drops through to the next range: a draw of 10 with ten
      // pretest questions already written adds a posttest question while there is room, and
      // otherwise tries the tutorial.
      if (what <= 15 && pre < 10) {
        body += "@pretest-question\n" + (Chance(40) ? Lines(2) + Guided() : ""), ++pre;
      } else if (what <= 30 && post < 10) {
        body += "@posttest-question\n" + (Chance(40) ? Guided() : ""), ++post;
      } else if (what <= 35 && !tutorial) {
        body += "@tutorial\n", tutorial = true;
      } else if (what <= 60 && pages < 150) {
        body += "@page" + Arg(20) + "\n", ++pages;
      } else if (what <= 80) {
        labels.push_back("l" + std::to_string(labels.size()));
        body += "@label " + labels.back() + "\n";
      }
      body += Lines(4);
    }
    // A branch has to name labels, so a source without labels gets none. The lambda any also
    // relies on a list that is not empty, as its upper bound is the size less one.
    if (!labels.empty()) {
      std::vector<int> points;
      // Walking 1 to 18 once gives no branch point twice; the shuffle then puts the directives out
      // of order.
      for (int p = 1; p <= 18; ++p) {
        if (Chance(30)) points.push_back(p);
      }
      std::shuffle(points.begin(), points.end(), rng_);
      auto any = [&] {
        return labels[static_cast<size_t>(Int(0, static_cast<int>(labels.size()) - 1))];
      };
      for (int p : points) {
        header += "@branch " + std::to_string(p) + " start=" + any() + " targets=" + any();
        for (int k = Int(0, 5); k > 0; --k) header += "," + any();  // six at most fit
        header += " continue=" + any() + "\n";
      }
    }
    // Header directives may stand anywhere; put some among the lines.
    return Chance(50) ? header + body : body + header;
  }

  std::string Help() {
    std::string out = Chance(20) ? Lines(2) : "";
    for (int t = Int(1, 10); t > 0; --t) {
      out += "@topic" + Arg(30) + "\n";
      for (int n = Int(0, 20); n > 0; --n) {
        std::string line = Cp437Text(80);
        // A leading ] closes a help page, so it is replaced here, and closing lines are added on
        // purpose below, where more script lines may follow them.
        if (!line.empty() && line[0] == ']') line[0] = 'x';
        out += ScriptLineToSource(line) + "\n";
      }
      if (Chance(30)) out += "]" + TextToSource(Cp437Text(5)) + "\n" + Lines(3);
    }
    return out;
  }

  std::string SampleTest() {
    std::string out = Lines(2);
    if (Chance(80)) out += "@title" + Arg(255) + "\n";
    for (int k = Int(0, 16); k > 0; --k) out += "@intro" + Arg(70) + "\n";
    for (int q = Int(0, 10); q > 0; --q)
      out += "@question\n" + (Chance(50) ? Lines(2) + Guided() : "") + Lines(6);
    return out;
  }

  std::string TopicNames() {
    std::string out;
    for (int t = 0; t < 3; ++t) out += "@topic-name" + Arg(35) + "\n";
    return out;
  }

 private:
  std::mt19937 rng_;
};

// The hint lines of guided questions come back as the @hint lines they were
// written as, and the "#X" the compiler adds after them is not written out.
TEST(RoundTrip, HintsOfGuidedQuestions) {
  const std::string hints = "@hint Think of the sign first.\n@hint\n@hint   ~Y indented\n";
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"topic1.lesson",
       "@pretest-title P\n@posttest-title Q\n@pretest-question\n#EW\n#QT,H,2,1,2,1\na\nb\n" +
           hints +
           "@pretest-question\n#QT,N,3,2,1,1\nonly\n@posttest-question\n#QT,H,2,1,1,1\nz\n" +
           hints + "@tutorial\n#F\n#X\n"},
      {"sample-test.lesson",
       "@title S\n@question\n#QT,H,2,1,2,2\nx\ny\n" + hints + "@question\n#QE,2,1,2\na\nb\n"},
  };
  for (const auto& [name, text] : sources) {
    SCOPED_TRACE(name + ":\n" + text);
    ExpectRoundTrip(name, text);
    Compiled compiled = CompileText(name, text);
    EXPECT_EQ(compiled.Diagnostics.size(), 0u) << compiled.Messages();
    Reporter r;
    std::string binary = name == "topic1.lesson" ? "tessarin.001" : "kvreview.tst";
    auto unpacked = UnpackByName(binary, compiled.Bytes, binary, r);
    ASSERT_TRUE(unpacked);
    // The line end in front and the "@" behind pin the hints as one unbroken block in their
    // written order, followed at once by the next directive.
    EXPECT_NE(unpacked->find("\n" + hints + "@"), std::string::npos) << *unpacked;
    // In the sources above no #X stands right before a directive, so one found there could only
    // come from the compiler.
    EXPECT_EQ(unpacked->find("#X\n@"), std::string::npos) << *unpacked;
  }
}

// What the compiler writes for a guided question: its answers, its hint lines
// as plain lines, then a "#X" of its own that ends the section.
TEST(RoundTrip, GuidedQuestionSectionsEndAfterTheirHints) {
  Compiled c = CompileText("sample-test.lesson",
                           "@title S\n@question\n#QT,H,2,1,2,1\na\nb\n@hint One\n@hint\n"
                           "@question\n#QT,H,2,2,1,1\nc\n");
  ASSERT_FALSE(c.Bytes.empty()) << c.Messages();
  // Stored gives the shifted bytes, so the match is on the exact file content of both sections in
  // a row. The second question has no hints and still gets its #X, right after answer c.
  EXPECT_NE(c.Bytes.find(
                Stored({"#QT,H,2,1,2,1", "a", "b", "One", "", "#X", "#QT,H,2,2,1,1", "c", "#X"})),
            std::string::npos);
}

TEST(RoundTrip, GeneratedSources) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Generator g(seed);
    // A braced list is evaluated from left to right, so the five calls draw from the shared
    // generator in a fixed order; moving a row changes the sources a seed gives.
    const std::vector<std::pair<std::string, std::string>> set = {
        {"course.lesson", g.Course()},     {"topic1.lesson", g.Topic()},
        {"help.lesson", g.Help()},         {"sample-test.lesson", g.SampleTest()},
        {"topics.lesson", g.TopicNames()},
    };
    for (const auto& [name, text] : set) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " " + name);
      ExpectRoundTrip(name, text);
      // An ASSERT inside ExpectRoundTrip leaves only that function, so the loop has to stop
      // itself, or one fault could be reported for up to 300 sources.
      if (HasFatalFailure()) return;
    }
  }
}

// A refusal and an empty source both come back as "", so the caller must look at message, which
// holds the first diagnostic or is cleared.
std::string Unpacked(const std::string& binary, const std::string& bytes, std::string& message) {
  Reporter r;
  auto text = UnpackByName(binary, bytes, binary, r);
  message = r.All().empty() ? "" : r.All()[0].Message;
  return text.value_or("");
}

TEST(Unpack, RefusesWhatTheSourcesCannotSay) {
  Compiled course = CompileText("course.lesson",
                                "@section 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 "
                                "20 21 22 23\nHello\n#X\n");
  ASSERT_FALSE(course.Bytes.empty());
  struct Case {
    const char* Name;
    std::string Binary, Bytes, Message;
  };
  std::string midLine = course.Bytes;
  // The file begins with the start of section 0, low byte first; raising it by one turns 97 into
  // 98, the number the expected message names.
  midLine[0] = static_cast<char>(midLine[0] + 1);  // section 0 one byte into "Hello"
  std::string cut = course.Bytes.substr(0, course.Bytes.size() - 1);
  Compiled help = CompileText("help.lesson", "@topic A\nx\n@topic B\ny\n");
  std::string unclosed = help.Bytes;
  // The replacement has the same length, so nothing after it moves and only the missing ] is
  // wrong. find returns the first match, the end of page A.
  unclosed.replace(unclosed.find(Stored({"]"})), Stored({"]"}).size(), Stored({"z"}));
  const std::vector<Case> cases = {
      {"MidLine", "tessarin.bin", midLine,
       "section 0 starts at byte 98, which is not the start of a script line"},
      {"CutText", "tessarin.bin", cut, "the script text ends inside a line"},
      {"ShortHeader", "tessarin.bin", course.Bytes.substr(0, 7), "the header is cut short"},
      {"UnclosedHelpPage", "help.bin", unclosed, "has no closing ] line before the next page"},
      {"ShortProgress", "tessarin.dat", std::string(100, '\0'), "a progress file is 234 bytes"},
      {"SampleBlockElsewhere", "kvreview.tst", Le32(0) + Le32(12) + std::string(1440, '\0'),
       "the sample test block is at byte 12"},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(Unpacked(c.Binary, c.Bytes, message), "") << c.Name;
    EXPECT_NE(message.find(c.Message), std::string::npos) << c.Name << ": " << message;
  }
}

// Whatever bytes a file holds, unpack gives a source or an error (never both,
// never a crash).
TEST(Unpack, AnyBytesGiveASourceOrAnError) {
  std::mt19937 rng(7);
  Generator g(7);
  const std::vector<std::pair<std::string, std::string>> valid = {
      {"tessarin.bin", CompileText("course.lesson", g.Course()).Bytes},
      {"tessarin.001", CompileText("topic1.lesson", g.Topic()).Bytes},
      {"help.bin", CompileText("help.lesson", g.Help()).Bytes},
      {"kvreview.tst", CompileText("sample-test.lesson", g.SampleTest()).Bytes},
      {"tessarin.dat", CompileText("topics.lesson", g.TopicNames()).Bytes},
  };
  for (const auto& [binary, bytes] : valid) {
    // For an empty file size() - 1 below would wrap round to a huge number, so the test stops
    // here.
    ASSERT_FALSE(bytes.empty()) << binary;
    for (int round = 0; round < 300; ++round) {
      std::string damaged = bytes;
      // A change may hit the same place twice or write the value already there, so a damaged copy
      // can still be valid; the check below therefore accepts either outcome.
      int flips = std::uniform_int_distribution<int>(1, 4)(rng);
      for (int f = 0; f < flips; ++f) {
        size_t at = std::uniform_int_distribution<size_t>(0, damaged.size() - 1)(rng);
        damaged[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
      }
      if (round % 10 == 0)
        damaged.resize(std::uniform_int_distribution<size_t>(0, damaged.size())(rng));
      Reporter r;
      auto text = UnpackByName(binary, damaged, binary, r);
      // The two must differ: a source together with errors fails, and so does a refusal without an
      // error. Only errors count, so other diagnostics may come with a source.
      EXPECT_NE(text.has_value(), r.HasErrors()) << binary << " round " << round;
    }
  }
}

}  // namespace
}  // namespace tess::lessons::testing
