// GIFT question banks: the reader on each kind of question, the escapes and
// malformed input; the conversion and its report; the tool's exit status; and
// a converted bank built and played in the real program, its right answers
// marked right.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "lessons/gift.h"
#include "lessons/gift_import.h"
#include "lessons_test_support.h"
#include "records/topic_record.h"

namespace tess::lessons::testing {
namespace {

namespace fs = std::filesystem;
using gift::Kind;

// Parses a text meant to hold exactly one question. The count is checked with EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value; the default Question
// stands in for an empty result so that front() is not called on an empty vector.
gift::Question One(const std::string& text) {
  auto questions = gift::Parse(text);
  EXPECT_EQ(questions.size(), 1u) << text;
  return questions.empty() ? gift::Question{} : questions.front();
}

TEST(GiftReader, EachKindOfQuestion) {
  // Answers is the size of the parsed list, not the number of choices a reader would see.
  // True/false shows the difference: {T} gives 0 entries, while the row with feedback gives 2, one
  // for each feedback text. A numerical range such as 1..5 counts as one answer.
  struct Row {
    const char* Text;
    Kind Type;
    size_t Answers;
  };
  const Row rows[] = {
      {"Who is buried in Grant's tomb?{~Grant ~Jefferson =no one}", Kind::MultipleChoice, 3},
      {"Grant is {~buried =entombed ~living} in Grant's tomb.", Kind::MultipleChoice, 3},
      {"The sun rises in the east.{T}", Kind::TrueFalse, 0},
      {"The sun rises in the west.{FALSE#It rises in the east.#Right.}", Kind::TrueFalse, 2},
      {"Two plus two?{=four =4}", Kind::ShortAnswer, 2},
      {"When was he born?{#1822:5}", Kind::Numerical, 1},
      {"A number from 1 to 5?{#1..5}", Kind::Numerical, 1},
      {"Born?{#=1822:0 =%50%1822:2}", Kind::Numerical, 2},
      {"Match.{=cat -> cat food =dog -> dog food}", Kind::Matching, 2},
      {"Write about it.{}", Kind::Essay, 0},
      {"Read this first: it has no answers.", Kind::Description, 0},
  };
  for (const auto& r : rows) {
    gift::Question q = One(r.Text);
    EXPECT_TRUE(q.Error.empty()) << r.Text << ": " << q.Error;
    EXPECT_EQ(q.Type, r.Type) << r.Text;
    EXPECT_EQ(q.Answers.size(), r.Answers) << r.Text;
  }
}

TEST(GiftReader, ThePartsOfAQuestion) {
  // The bank uses CRLF line ends, so the checks below also show that no carriage return is left in
  // a title, text or feedback. The category line must neither become a question nor end up among
  // the comments of the one after it.
  auto questions = gift::Parse(
      "// bank of tests\r\n$CATEGORY: Numbers\r\n\r\n"
      "::Tomb::[markdown]Who is\r\n  buried there?{\r\n ~Grant#No.\r\n =no one # Yes!\r\n"
      " ~%50%Jefferson\r\n####Think about it.}\r\n\r\n\r\n"
      "// second\r\nThe sun rises in the east.{TRUE#wrong#right}\r\n");
  // ASSERT rather than EXPECT, because the lines below index into the list.
  ASSERT_EQ(questions.size(), 2u);
  const auto& q = questions[0];
  EXPECT_EQ(q.Line, 4);
  EXPECT_EQ(q.Title, "Tomb");
  EXPECT_EQ(q.Format, "markdown");
  // The line break inside the text and the indentation after it collapse into a single space.
  EXPECT_EQ(q.Text, "Who is buried there?");
  EXPECT_EQ(q.Comments, std::vector<std::string>{"bank of tests"});
  ASSERT_EQ(q.Answers.size(), 3u);
  EXPECT_FALSE(q.Answers[0].Right);
  EXPECT_EQ(q.Answers[0].Text, "Grant");
  EXPECT_EQ(q.Answers[0].Feedback, "No.");
  EXPECT_TRUE(q.Answers[1].Right);
  EXPECT_EQ(q.Answers[1].Text, "no one");
  EXPECT_EQ(q.Answers[1].Feedback, "Yes!");
  // The weight is kept as the text between the percent signs, without turning it into a number.
  EXPECT_EQ(q.Answers[2].Weight, "50");
  EXPECT_EQ(q.Answers[2].Text, "Jefferson");
  EXPECT_EQ(q.GeneralFeedback, "Think about it.");
  const auto& t = questions[1];
  EXPECT_EQ(t.Line, 13);
  EXPECT_TRUE(t.TrueIsRight);
  EXPECT_EQ(t.Comments, std::vector<std::string>{"second"});
  // For true/false the two entries carry only feedback, in the order of the source: first the one
  // for a wrong reply, then the one for a right reply. The order does not depend on TrueIsRight.
  ASSERT_EQ(t.Answers.size(), 2u);
  EXPECT_EQ(t.Answers[0].Feedback, "wrong");
  EXPECT_EQ(t.Answers[1].Feedback, "right");
}

TEST(GiftReader, EscapesAreUndone) {
  // The backslashes are doubled for C++, so the reader sees \: and \{ and so on. The \\n reaches
  // it as a backslash and the letter n, and must come out as a real line break, whereas the four
  // backslashes reach it as two and come out as one.
  gift::Question q = One(
      "::A\\:B:: Is \\{x\\} \\= 2 \\# 3 \\~ 4 a set\\\\?\\nNext line{=yes\\=no ~no\\~t # a \\# b}");
  EXPECT_TRUE(q.Error.empty()) << q.Error;
  EXPECT_EQ(q.Title, "A:B");
  EXPECT_EQ(q.Text, "Is {x} = 2 # 3 ~ 4 a set\\?\nNext line");
  ASSERT_EQ(q.Answers.size(), 2u);
  EXPECT_EQ(q.Answers[0].Text, "yes=no");
  EXPECT_EQ(q.Answers[1].Text, "no~t");
  EXPECT_EQ(q.Answers[1].Feedback, "a # b");
}

TEST(GiftReader, MalformedInputIsAnErrorAtItsLine) {
  struct Row {
    const char* Text;
    int Line;
    const char* Error;
  };
  const Row rows[] = {
      {"Where?{=here\n~there\n", 1, "the { of the answers is not closed by a }"},
      {"\n\nFirst line\nWhere? {=a {=b}}", 4, "not closed"},
      {"Stray } brace", 1, "a } with no { before it"},
      {"::Title without end Where?{=a}", 1, "the title's :: is not closed"},
      {"Where?\n{here}", 2, "must each start with = (right) or ~ (wrong)"},
      {"Where?{=a ~}", 1, "an answer is empty"},
      {"Two?{=a} and {=b}", 1, "one pair of braces"},
      {"How many?{#}", 1, "has no number"},
  };
  for (const auto& r : rows) {
    gift::Question q = One(r.Text);
    EXPECT_NE(q.Error.find(r.Error), std::string::npos) << r.Text << ": " << q.Error;
    EXPECT_EQ(q.ErrorLine, r.Line) << r.Text;
  }
}

// Whatever the bytes, the reader gives questions (some with an error), never a crash.
TEST(GiftReader, AnyBytesAreReadWithoutACrash) {
  // The fixed seed makes a failing text come up again on the next run with the same library.
  std::mt19937 rng(11);
  // Mostly characters with a meaning in GIFT. The newline is there twice to make blank lines,
  // which separate questions, more frequent. The last two bytes form one UTF-8 letter but are
  // drawn separately, so broken sequences occur too.
  const std::string alphabet = "{}~=#:\\%->/ \n\nabcTF1.\xC3\xA9";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // Both bounds are included, so empty texts are tried as well.
    int n = std::uniform_int_distribution<int>(0, 60)(rng);
    for (int k = 0; k < n; ++k) {
      text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    }
    for (const auto& q : gift::Parse(text)) {
      EXPECT_GE(q.Line, 1);
      if (!q.Error.empty()) {
        EXPECT_GE(q.ErrorLine, 1) << text;
      }
    }
    // The result is dropped: this only drives the same text through the conversion, including the
    // questions that carry an error.
    Reporter r;
    ImportGift(text, "x.gift", ImportAs::PreTest, r);
  }
}

struct Imported {
  std::string Source;
  std::vector<Diagnostic> Report;
  // The line and the text must match in the same diagnostic; a right message at a wrong line does
  // not count.
  bool Reports(int line, const std::string& part) const {
    for (const auto& d : Report) {
      if (d.Line == line && d.Message.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::string Messages() const {
    std::string out;
    for (const auto& d : Report) out += FormatDiagnostic(d) + "\n";
    return out;
  }
};

// Runs the conversion in-process, without the tool. The name bank.gift is only a label here, which
// turns up in the source written; no such file is opened. The diagnostics are stored in the
// result, so they outlive the local Reporter.
Imported Import(const std::string& text, ImportAs as) {
  Reporter r;
  ImportResult result = ImportGift(text, "bank.gift", as, r);
  return {result.Source, r.All()};
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(GiftImport, TestQuestionsWithTheirRightAnswer) {
  Imported i = Import(
      "::Small:: Which is the smallest?{~-2#close =-7#yes ~0}\n\n"
      "// about signs\nMinus times minus is plus.{T}\n\n"
      "The sun rises in the west.{F}\n\n"
      "Is \\{1\\} \\~ a set?{=yes ~no}\n",
      ImportAs::PreTest);
  EXPECT_TRUE(i.Report.empty()) << i.Messages();
  // Title and feedback are carried along as @-- lines, each feedback naming the answer it belongs
  // to by its text.
  EXPECT_TRUE(Has(i.Source,
                  "@pretest-question\n@-- from bank.gift line 1: Small\n"
                  "@-- feedback for \"-2\": close\n@-- feedback for \"-7\": yes\n"))
      << i.Source;
  // The numbers after #QE are the count of answers, the place of the right one from 1, and the
  // question's number in the test: three answers, -7 in second place, question 1.
  EXPECT_TRUE(Has(i.Source, "~NWhich is the smallest?\n#QE,3,2,1\n-2\n-7\n0\n")) << i.Source;
  EXPECT_TRUE(Has(i.Source, "@-- about signs\n")) << i.Source;
  // A true/false question becomes a choice with True first, so {T} gives right answer 1 here and
  // {F} gives 2 in the next check.
  EXPECT_TRUE(Has(i.Source, "#QE,2,1,2\nTrue\nFalse\n")) << i.Source;
  EXPECT_TRUE(Has(i.Source, "#QE,2,2,3\nTrue\nFalse\n")) << i.Source;
  // The escapes undone, and a ~ of the text doubled so that it prints.
  EXPECT_TRUE(Has(i.Source, "~NIs {1} ~~ a set?\n#QE,2,1,4\n")) << i.Source;

  Imported sample = Import("Right?{=yes ~no}", ImportAs::SampleTest);
  EXPECT_TRUE(Has(sample.Source, "@question\n")) << sample.Source;
  Imported post = Import("Right?{=yes ~no}", ImportAs::PostTest);
  EXPECT_TRUE(Has(post.Source, "@posttest-question\n")) << post.Source;
}

TEST(GiftImport, TypedQuestionsOnAPage) {
  Imported i = Import(
      "::Q:: What is 3/4 + 0?{=3/4}\n\n"
      "Half as a decimal?{#0.5}\n\n"
      "Two plus two?{=four =4 #well done}\n\n"
      "Exact?{#=12:0}\n\n"
      "Bare?{#.25}\n\n"
      "Below zero?{=-0.5}\n",
      ImportAs::Page);
  EXPECT_TRUE(i.Report.empty()) << i.Messages();
  EXPECT_TRUE(Has(i.Source, "@page Practice\n#EF\n")) << i.Source;
  // The bank's spelling comes first and is the one shown as the answer. The fraction also gets its
  // decimal value, with and without the leading zero, so that 0.75 and .75 are both accepted.
  EXPECT_TRUE(Has(i.Source, "#QQ,B,1\nWhat is 3/4 + 0?\nThe answer: 3/4\n3/4,0.75,.75\n"))
      << i.Source;
  EXPECT_TRUE(Has(i.Source, "#QQ,B,1\nHalf as a decimal?\nThe answer: 0.5\n0.5,.5\n")) << i.Source;
  EXPECT_TRUE(Has(i.Source, "The answer: four\nfour,4\n")) << i.Source;
  EXPECT_TRUE(Has(i.Source, "@-- feedback for \"4\": well done\n")) << i.Source;
  // A tolerance of 0 means an exact number, so it converts without a report; a tolerance such as
  // 3.14:0.01 does not.
  EXPECT_TRUE(Has(i.Source, "The answer: 12\n12\n")) << i.Source;
  // The added spelling works in both directions: .25 gains 0.25 just as 0.5 gains .5, and the sign
  // is kept for -0.5.
  EXPECT_TRUE(Has(i.Source, "The answer: .25\n.25,0.25\n")) << i.Source;
  EXPECT_TRUE(Has(i.Source, "The answer: -0.5\n-0.5,-.5\n")) << i.Source;
  EXPECT_EQ(i.Source.substr(i.Source.size() - 3), "#W\n");
}

// Each question that cannot be said is reported at its line, and the rest
// still converts.
TEST(GiftImport, WhatCannotBeExpressedIsReportedPerQuestion) {
  struct Row {
    const char* Question;
    ImportAs As;
    const char* Report;
  };
  const Row rows[] = {
      {"Primes?{~%50%2 ~%50%3 ~%-100%4}", ImportAs::PreTest, "answer weights (%50%)"},
      {"Primes?{=2 =3 ~4}", ImportAs::PreTest, "several right answers"},
      {"Pick.{~a ~b}", ImportAs::PreTest, "no answer is right"},
      {"Pick.{=1 ~2 ~3 ~4 ~5 ~6 ~7}", ImportAs::PreTest, "7 answers: the answer list shows six"},
      {"Match.{=a -> b =c -> d}", ImportAs::PreTest, "matching questions cannot be expressed"},
      {"Explain.{}", ImportAs::PreTest, "essay questions cannot be expressed"},
      {"See <img src=\"a.png\"> here.{=a ~b}", ImportAs::PreTest, "a picture or a sound"},
      {"Only words here.", ImportAs::PreTest, "no answers (a description"},
      {"Two plus two?{=4}", ImportAs::PreTest, "belongs on a page (--as page)"},
      {"Pi?{#3.14:0.01}", ImportAs::Page, "a tolerance or a range (3.14:0.01)"},
      {"From one to five?{#1..5}", ImportAs::Page, "a tolerance or a range (1..5)"},
      {"Born?{#=1822:0 =%50%1822:2}", ImportAs::Page, "answer weights (%50%)"},
      {"Pick.{=a ~b}", ImportAs::Page, "a choice question belongs in a test"},
      {"True?{T}", ImportAs::Page, "a choice question belongs in a test"},
  };
  for (const auto& r : rows) {
    // The question stands on line 3, between two that convert.
    std::string good = r.As == ImportAs::Page ? "Four?{=four}\n\n" : "Yes?{=yes ~no}\n\n";
    Imported i = Import(good + r.Question + "\n\n" + good, r.As);
    EXPECT_TRUE(i.Reports(3, r.Report)) << r.Question << "\n" << i.Messages();
    EXPECT_EQ(i.Report.size(), 1u) << r.Question << "\n" << i.Messages();
    // With no report at all the comparison uses Error, so it fails instead of reading an element
    // that is not there.
    EXPECT_EQ(i.Report.empty() ? Severity::Error : i.Report[0].Level, Severity::Warning);
    std::string directive = r.As == ImportAs::Page ? "#QQ,B," : "@pretest-question";
    size_t count = 0;
    // Counts the directive that opens a converted question. Two means that both neighbours came
    // through and that the rejected question left no half-written block behind.
    for (size_t at = i.Source.find(directive); at != std::string::npos;
         at = i.Source.find(directive, at + 1))
      ++count;
    EXPECT_EQ(count, 2u) << r.Question << "\n" << i.Source;
  }
}

TEST(GiftImport, ChangesOnTheWayAreReported) {
  Imported i = Import(
      "Tick \xE2\x9C\x93 or cross?{=\xE2\x9C\x93 ~x}\n\n"
      "Long?{=" +
          std::string(75, 'a') +
          " ~b}\n\n"
          "Commas?{=1,000 =1000}\n\n",
      ImportAs::PreTest);
  EXPECT_TRUE(
      i.Reports(1, "the character \"\xE2\x9C\x93\" has no form on the screen: written as ?"))
      << i.Messages();
  // The three bytes of the tick are one character and give one ?, in the question as well as in
  // the answer.
  EXPECT_TRUE(Has(i.Source, "~NTick ? or cross?\n#QE,2,1,1\n?\nx\n")) << i.Source;
  EXPECT_TRUE(i.Reports(3, "is longer than 70 characters: cut")) << i.Messages();
  // The newlines on both sides pin the length: 75 letters are cut to exactly 70, with nothing left
  // over on the next line.
  EXPECT_TRUE(Has(i.Source, "\n" + std::string(70, 'a') + "\nb\n")) << i.Source;
  Imported page = Import("Commas?{=1,000 =1000}\n", ImportAs::Page);
  EXPECT_TRUE(page.Reports(1, "holds a comma, which separates accepted answers"))
      << page.Messages();
  // Only the spelling with the comma is dropped. Kept, 1,000 would be read as the two accepted
  // answers 1 and 000. The remaining 1000 then also becomes the answer shown.
  EXPECT_TRUE(Has(page.Source, "The answer: 1000\n1000\n")) << page.Source;
}

TEST(GiftImport, ATestTakesTenQuestions) {
  std::string bank;
  for (int k = 1; k <= 12; ++k) bank += "Question " + std::to_string(k) + "?{=yes ~no}\n\n";
  Imported i = Import(bank, ImportAs::PostTest);
  EXPECT_TRUE(Has(i.Source, "#QE,2,1,10\n")) << i.Source;
  EXPECT_FALSE(Has(i.Source, "#QE,2,1,11\n")) << i.Source;
  EXPECT_TRUE(i.Reports(21, "a test holds ten questions")) << i.Messages();
  EXPECT_TRUE(i.Reports(23, "a test holds ten questions")) << i.Messages();
  EXPECT_EQ(i.Report.size(), 2u) << i.Messages();
}

struct ToolRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs a program through the shell and collects its exit status and both output streams, which go
// to files in a fresh folder. Paths are put in single quotes, so they may hold spaces but no
// single quote; arguments are passed as they are, so callers quote their own. With in set, the
// shell changes folder first, so the program and the output folder must then be absolute paths.
ToolRun RunIn(const std::string& program, const std::string& arguments, const fs::path& in = {}) {
  fs::path dir = FreshFolder("run");
  std::string command = (in.empty() ? "" : "cd '" + in.string() + "' && ") + "'" + program + "' " +
                        arguments + " > '" + (dir / "out").string() + "' 2> '" +
                        (dir / "err").string() + "'";
  int raw = std::system(command.c_str());
  // system() returns a wait status, not the exit code, so it has to be unpacked; -1 marks a run
  // that did not exit normally.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(dir / "out"), ReadBytes(dir / "err")};
}

// The headless runner in dir with the key script given.
ToolRun Headless(const fs::path& dir, const std::string& keys, const std::string& options = "") {
  // The key script lies in a folder of its own, apart from the course folder in which the program
  // runs and keeps its progress file.
  fs::path file = FreshFolder("keys") / "keys.txt";
  WriteText(file, keys);
  return RunIn(TESSARIN_HEADLESS, options + " --keys '" + file.string() + "'", dir);
}

ToolRun ImportTool(const std::string& bank, const std::string& options = "") {
  fs::path file = FreshFolder("bank") / "bank.gift";
  WriteText(file, bank);
  return RunIn(TESSARIN_LESSONS_TOOL, "import-gift '" + file.string() + "' " + options);
}

TEST(GiftImport, ExitStatusOfTheTool) {
  // The status tells a calling script how far the conversion got: 0 when the whole bank converts,
  // 1 when part of it does, 2 when nothing is written, be it for the bank, the path or the
  // options.
  ToolRun all = ImportTool("Yes?{=yes ~no}\n\nTrue?{T}\n");
  EXPECT_EQ(all.Status, 0) << all.Err;
  EXPECT_TRUE(Has(all.Out, "#QE,2,1,2\n")) << all.Out;
  EXPECT_TRUE(Has(all.Err, "2 questions converted, 0 reports")) << all.Err;

  // The converted part is still written to standard output, while the reports go to standard
  // error, so redirecting the output gives a clean source file. The report gives both the line, 3,
  // and the question's number, 2.
  ToolRun some = ImportTool("Yes?{=yes ~no}\n\nExplain.{}\n", "--as posttest");
  EXPECT_EQ(some.Status, 1);
  EXPECT_TRUE(Has(some.Out, "@posttest-question\n")) << some.Out;
  EXPECT_TRUE(Has(some.Err, "bank.gift:3: warning: question 2 is not converted: essay"))
      << some.Err;

  ToolRun none = ImportTool("Explain.{}\n\nBroken?{=a\n");
  EXPECT_EQ(none.Status, 2);
  EXPECT_TRUE(none.Out.empty()) << none.Out;
  EXPECT_TRUE(Has(none.Err, "bank.gift:3: error: question 2 cannot be read: the { of the answers"))
      << none.Err;
  EXPECT_TRUE(Has(none.Err, "no question converts")) << none.Err;

  ToolRun missing = RunIn(TESSARIN_LESSONS_TOOL, "import-gift /nonexistent/bank.gift");
  EXPECT_EQ(missing.Status, 2);
  EXPECT_TRUE(Has(missing.Err, "/nonexistent/bank.gift: error: cannot be read")) << missing.Err;

  ToolRun folder =
      RunIn(TESSARIN_LESSONS_TOOL, "import-gift '" + FreshFolder("dir").string() + "'");
  EXPECT_EQ(folder.Status, 2);

  // The bank itself converts, so the status can only come from the unknown value of --as.
  ToolRun bad = ImportTool("Yes?{=yes ~no}\n", "--as quiz");
  EXPECT_EQ(bad.Status, 2);
  EXPECT_TRUE(Has(bad.Err, "--as is pretest, posttest, sample or page, not \"quiz\"")) << bad.Err;
}

// The example of the authoring guide is what the tool does: its bank, the
// source written and the report.
TEST(GiftImport, TheGuidesExampleIsWhatTheToolWrites) {
  std::string guide = ReadBytes(fs::path(TESSARIN_SOURCE_DIR) / "docs" / "authoring.md");
  size_t section = guide.find(". Questions from a GIFT question bank\n");
  ASSERT_NE(section, std::string::npos);
  std::vector<std::string> blocks;
  // Each pass takes one fenced block: at is the opening fence, end the closing one, and the text
  // between keeps its last newline, as the exact comparison below needs. Only a bare fence
  // matches; one with a language name after it would be skipped and its closing fence taken for an
  // opening one.
  for (size_t at = guide.find("```\n", section); at != std::string::npos && blocks.size() < 4;) {
    size_t end = guide.find("```\n", at + 4);
    if (end == std::string::npos) break;
    blocks.push_back(guide.substr(at + 4, end - at - 4));
    at = guide.find("```\n", end + 4);
  }
  ASSERT_EQ(blocks.size(), 4u);  // the command, the bank, the source, the report
  fs::path dir = FreshFolder("guide");
  WriteText(dir / "bank.gift", blocks[1]);
  // The command block is only counted, so a change to the guide's command must be repeated here.
  // Running in the folder with a relative name keeps the temporary path out of the report, which
  // is compared as a whole.
  ToolRun r = RunIn(TESSARIN_LESSONS_TOOL, "import-gift bank.gift --as pretest", dir);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, blocks[2]);
  EXPECT_EQ(r.Err, blocks[3]);
}

// A question bank with every kind of question; the test questions are
// listed with their right answer, so that the play can check the marks.
struct BankQuestion {
  // One entry of the bank in GIFT form, with any comment line that precedes it.
  std::string Gift;
  int Right;  // the right answer's place among the answers; 0 for none that converts
};
// The test below depends on this table. The entries with a place in Right are the ones that become
// test questions, and a test takes at most ten. The two typed ones that convert, 0.75 and then 4,
// are answered in that order on the page, so adding or moving one changes the answers to type.
const std::vector<BankQuestion> kBank = {
    {"// the smallest number\n::Smallest:: Which is the smallest?{~-2 ~0 =-7#yes ~3}", 3},
    {"Minus times minus is plus.{TRUE#Look again.#Right.}", 1},
    {"The sun rises in the west.{F}", 2},
    {"::Set:: Is \\{1\\} \\= \\{1\\} true \\: yes or no?{=yes ~no}", 1},
    {"Grant is {~buried =entombed ~living} in Grant's tomb.", 2},
    {"Primes?{~%50%2 ~%50%3 ~%-100%4}", 0},
    {"Match.{=2 -> two =3 -> three}", 0},
    {"Explain why.{}", 0},
    {"::Typed:: What is 3/4 as a decimal?{=0.75 =3/4}", 0},
    {"::Number:: How many sides has a square?{#4}", 0},
    {"Roughly pi?{#3.14:0.01}", 0},
};

// The blank line after each entry is what separates the questions for the reader.
std::string Bank() {
  std::string out;
  for (const auto& q : kBank) out += q.Gift + "\n\n";
  return out;
}

const fs::path kFixture = fs::path(TESSARIN_LESSON_FIXTURES) / "import-course";

// The fixture course with topic 1 made of the imported Pre-Test and page.
fs::path BuildWithImport(const std::string& preTest, const std::string& page) {
  fs::path src = FreshFolder("src"), out = FreshFolder("out");
  for (const auto& f : fs::directory_iterator(kFixture))
    fs::copy(f.path(), src / f.path().filename());
  // The imported questions follow the titles directly and bring their own @pretest-question lines.
  // The Post-Test gets one question written by hand, and the imported page comes first in the
  // tutorial, which is why it is played as page 1 later.
  WriteText(src / "topic1.lesson",
            "@pretest-title Pre-Test 1\n@posttest-title Post-Test 1\n" + preTest +
                "@posttest-question\n#EW\nWhich is right?\n#QE,2,1,1\n Right\n Wrong\n"
                "@tutorial\n" +
                page + "@page\n#EF\n#TThe end\n#F\n#WN\n#X\n");
  // The converted source has to pass the checker as it stands before it is built, with no touching
  // up in between.
  ToolRun check = RunIn(TESSARIN_LESSONS_TOOL, "check '" + src.string() + "'");
  EXPECT_EQ(check.Status, 0) << check.Out;
  EXPECT_TRUE(Has(check.Out, ": no errors,")) << check.Out;
  ToolRun build =
      RunIn(TESSARIN_LESSONS_TOOL, "build '" + src.string() + "' '" + out.string() + "'");
  EXPECT_EQ(build.Status, 0) << build.Err;
  return out;
}

// From start-up through the Electronic Tutor into topic 1's Pre-Test.
const std::string kToThePreTest = "key Esc\nkey Esc\nkey A\nkey E\nkey Esc\nkey Esc\n";

// Takes the score from the progress file the program leaves in its folder, not from its screen
// output, so a play must have ended before this is called.
int PreTestScore(const fs::path& dir) {
  std::string bytes = ReadBytes(dir / "tessarin.dat");
  EXPECT_EQ(bytes.size(), static_cast<size_t>(kProgressFileSize));
  return DecodeTopicRecord(bytes).PreTestScore;
}

TEST(GiftImport, AConvertedBankBuildsAndPlaysWithItsAnswersMarked) {
  ToolRun pre = ImportTool(Bank());
  ToolRun page = ImportTool(Bank(), "--as page");
  ASSERT_EQ(pre.Status, 1) << pre.Err;  // some kinds are reported
  ASSERT_EQ(page.Status, 1) << page.Err;
  fs::path dir = BuildWithImport(pre.Out, page.Out);
  // A copy of the progress file as built, taken before the first play changes it. Putting it back
  // lets the second play start from the same state instead of from a Pre-Test already done.
  fs::path initial = FreshFolder("initial") / "tessarin.dat";
  fs::copy_file(dir / "tessarin.dat", initial);

  // Every test question answered with the bank's right answer, then with a wrong one.
  int questions = 0;
  std::string right, wrong;
  for (const auto& q : kBank) {
    if (q.Right == 0) continue;
    ++questions;
    // The choice starts on the first answer, so place 3 takes two Downs before Enter and place 1
    // takes none.
    for (int k = 1; k < q.Right; ++k) right += "key Down\n";
    right += "key Enter\n";
    // The nearest wrong answer: the second one if the first is right, otherwise the first.
    wrong += q.Right == 1 ? "key Down\nkey Enter\n" : "key Enter\n";
  }
  const std::string after = "key Enter\nkey n\n";  // the results, no tutorial now
  ToolRun r = Headless(dir, kToThePreTest + right + after);
  EXPECT_EQ(PreTestScore(dir), questions) << r.Out.substr(0, 4000);
  fs::copy_file(initial, dir / "tessarin.dat", fs::copy_options::overwrite_existing);
  Headless(dir, kToThePreTest + wrong + after);
  // The same number of answers is given as before, so a score of 0 shows that the marks follow the
  // answers and not merely the completion of the test.
  EXPECT_EQ(PreTestScore(dir), 0);

  // The typed questions of the page: the right answers play the right-answer
  // tune (ten notes of 80 ms), the wrong ones the buzz (forty of 2 ms).
  auto tunes = [&](const std::string& answers) {
    // Types one answer per line into the page and returns how many right-answer tunes and how many
    // buzzes were heard. Starting directly at the page saves the keys that lead there from
    // start-up.
    std::string keys;
    std::istringstream in(answers);
    for (std::string a; std::getline(in, a);) keys += "text " + a + "\nkey Enter\nkey Enter\n";
    ToolRun play = Headless(dir, keys, "--play topic1:page:1 --tones");
    int rightNotes = 0, buzz = 0;
    std::istringstream lines(play.Out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("tone ", 0) != 0) continue;
      // The space in front of 80 keeps a length such as 180 from matching. The size checks stop
      // the subtraction from wrapping round on a line shorter than the ending.
      rightNotes += line.size() > 3 && line.substr(line.size() - 3) == " 80";
      buzz += line.size() > 6 && line.substr(line.size() - 6) == " 200 2";
    }
    // Whole-number division turns notes into tunes: 20 notes of 80 ms make two, while an
    // unfinished tune of 9 counts as none.
    return std::pair{rightNotes / 10, buzz / 40};
  };
  // The bank gives 0.75 and 3/4, so .75 is accepted only through the spelling added by the import.
  EXPECT_EQ(tunes(".75\n4\n"), std::pair(2, 0));
  EXPECT_EQ(tunes("3/4\nfour sides\n"), std::pair(1, 1));  // "four" is not listed
  EXPECT_EQ(tunes("0.7\n5\n"), std::pair(0, 2));
}

}  // namespace
}  // namespace tess::lessons::testing
