// Every check on a small faulty source: the right file, line, severity and
// message, and nothing else reported; and silence on the project's lessons.
#include <gtest/gtest.h>

#include "lessons/lesson_files.h"
#include "lessons_test_support.h"

namespace tess::lessons::testing {
namespace {

// The caller supplies the line end: Repeat("t\n", 15) makes fifteen lines, while a text without
// "\n" would grow into one long line.
std::string Repeat(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

// Course sections 0 and 2 to 23 on lines 1 and 2, then "@section 1" on line 3:
// the body's first line is line 4. The body ends section 1 itself.
std::string Course(const std::string& body) {
  std::string out = "@section 0";
  for (int n = 2; n <= 23; ++n) out += " " + std::to_string(n);
  return out + "\n#X\n@section 1\n" + body;
}
// Must follow the number of lines Course puts in front. A fault on the body's second line is
// expected at kCourseBody + 1, and so on.
constexpr int kCourseBody = 4;

// A clean topic: headers (lines 1 and 2), one question in each test (lines 3 to
// 10), extra header directives, then "@tutorial" and the body.
std::string Topic(const std::string& body, const std::string& extra = "") {
  return "@pretest-title Pre\n"
         "@posttest-title Post\n"
         "@pretest-question\n#QE,2,1,1\na\nb\n"
         "@posttest-question\n#QE,2,1,1\na\nb\n" +
         extra + "@tutorial\n" + body;
}
constexpr int kTopicBody = 12;  // with no extra lines

// One faulty source and the finding it must cause. The rows of the tables fill the fields by
// position, so a new field belongs at the end, with a default.
struct CheckCase {
  // Becomes part of the test's name, so it holds only letters, digits or underscores and is unique
  // within its table.
  const char* Name;
  // The name the source is compiled under. It matters to the result: @page is an error in
  // course.lesson and accepted in topic1.lesson.
  std::string File;
  std::string Source;
  // Counted from 1 in Source, or kWholeFile for a finding that belongs to no single line, such as
  // a missing title.
  int Line;
  std::string Message;  // a part of the message
  // Compared exactly: a warning that turns into an error fails its case.
  Severity Level = Severity::Warning;
  // False where one fault sets off further findings. Then only the expected one is looked for, and
  // the others may change freely.
  bool Alone = true;  // nothing else is reported
};

// Lets GoogleTest print a failing case by its name. Without this operator it would fall back to
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& o, const CheckCase& c) { return o << c.Name; }

// Has no state of its own. It only ties the one test body below to the four tables of cases.
class CheckFires : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFires, AtItsLine) {
  const CheckCase& c = GetParam();
  // Compiles the text of the row in place of a lesson from the project, so a case depends on
  // nothing but its own row.
  Compiled compiled = CompileText(c.File, c.Source);
  bool found = false;
  for (const auto& d : compiled.Diagnostics) {
    // One and the same diagnostic has to match in file, line, severity and text. The right message
    // on the wrong line does not count.
    if (d.File == c.File && d.Line == c.Line && d.Level == c.Level &&
        d.Message.find(c.Message) != std::string::npos) {
      found = true;
    }
  }
  // An EXPECT, so the checks below still run after a miss. The output lists what was reported
  // instead, which shows whether the line or the wording is off.
  EXPECT_TRUE(found) << "expected " << c.File << ":" << c.Line << ": " << c.Message << "\ngot:\n"
                     << compiled.Messages();
  if (c.Alone) {
    // Together with the match above, a count of one means that the expected finding is the only
    // one.
    EXPECT_EQ(compiled.Diagnostics.size(), 1u) << compiled.Messages();
  }
  // Only errors are checked for this. For a warning the case says nothing about the bytes.
  if (c.Level == Severity::Error) {
    EXPECT_TRUE(compiled.Bytes.empty()) << "an error writes nothing";
  }
}

// Keeps the rows short. Level stands before Alone, so a row that sets Alone to false has to spell
// out its severity, even when that is the default Warning.
const Severity E = Severity::Error;

// Many rows lie just past a limit: 121 characters for 120, column 81 for 80, 15 robot lines for
// 14. LowByte expects 300 - 256 = 44. BoxRows has a box from row 5 to row 7, which leaves one row
// between its edges for two lines. Sources that end in a #QE or #QT question need no #X, because
// the question closes the section. In LineEndCharacter the literal is split in two, since a hex
// escape takes in every hex digit that follows and "b" is one.
const std::vector<CheckCase> kCourseCases = {
    {"LineOver120", "course.lesson", Course(std::string(121, 'x') + "\n#X\n"), kCourseBody,
     "121 characters long; script lines hold at most 120"},
    {"LineEndCharacter", "course.lesson",
     Course("a\xCE\xA9"
            "b\n#X\n"),
     kCourseBody, "is the line end of the content files"},
    {"SectionRunsToEndOfFile", "course.lesson", Course("Hello\n"), 3,
     "section 1 has no end marker (#X): it runs to the end of the file"},
    {"SectionRunsIntoNext", "course.lesson",
     "@section 1\nHello\n@section 0 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
     "23\n#X\n",
     1, "it runs on into sections 0, 2 to 23 (line 3)"},
    {"LineAfterTheEnd", "course.lesson", Course("#X\n\nafter\n"), kCourseBody + 2,
     "never played: section 1 ends at line 4"},
    {"MissingSections", "course.lesson", "@section 1\n#X\n@section 3\n#X\n", kWholeFile,
     "sections 2, 4 to 23 are not defined"},
    {"UnknownCommand", "course.lesson", Course("#K\n#X\n"), kCourseBody, "#K is not a command"},
    {"LowerCaseCommand", "course.lesson", Course("#x\n#X\n"), kCourseBody,
     "command letters are capitals"},
    {"UnknownSubLetter", "course.lesson", Course("#AZ,1\n#X\n"), kCourseBody,
     "is not a form of #A (#AH, #AR, #AP, #AL or #AC)"},
    {"FormMismatch", "course.lesson", Course("#D3,4\n#X\n"), kCourseBody,
     "does not match #Dseconds"},
    {"NotANumber", "course.lesson", Course("#C1o\n#X\n"), kCourseBody,
     "col \"1o\" is not a number and counts as 0"},
    {"EmptyNumber", "course.lesson", Course("#ES,,1,5,5\n#X\n"), kCourseBody,
     "x1 is empty and counts as 0", Severity::Warning, false},
    {"LowByte", "course.lesson", Course("#C300\n#X\n"), kCourseBody,
     "300 is kept as its low byte, 44"},
    {"ColumnOffScreen", "course.lesson", Course("#C81\n#X\n"), kCourseBody,
     "col 81 is off the screen (columns 1 to 80)"},
    {"RowOffScreen", "course.lesson", Course("#R0\n#X\n"), kCourseBody,
     "row 0 is off the screen (rows 1 to 25)"},
    {"RectangleTurned", "course.lesson", Course("#ES,10,5,5,8\n#X\n"), kCourseBody,
     "x2 5 is left of x1 10"},
    {"Background", "course.lesson", Course("#EF,14,9\n#X\n"), kCourseBody,
     "background 9 is not 0 to 7"},
    {"PauseOver32", "course.lesson", Course("#D33\n#X\n"), kCourseBody,
     "33 seconds is more than 32"},
    {"RobotLines", "course.lesson", Course("#AH,0,15\n" + Repeat("t\n", 15) + "#X\n"), kCourseBody,
     "15 lines; the picture has room for 14"},
    {"ReminderLines", "course.lesson", Course("#AR,0,10\n" + Repeat("t\n", 10) + "#X\n"),
     kCourseBody, "10 lines; the picture has room for 9"},
    {"HandLines", "course.lesson", Course("#AP,0,14\n" + Repeat("t\n", 14) + "#X\n"), kCourseBody,
     "14 lines; the picture has room for 13"},
    {"BannerLines", "course.lesson", Course("#AL,8\n" + Repeat("t\n", 8) + "#X\n"), kCourseBody,
     "8 lines; the banner has room for 7"},
    {"CentredCommand", "course.lesson", Course("#AH,1,1\n#D1\n#X\n"), kCourseBody + 1,
     "is printed as text, not acted on"},
    {"CentredLineCut", "course.lesson", Course("#AH,1,1\n" + std::string(39, 'w') + "\n#X\n"),
     kCourseBody + 1, "longer than 38 characters and is cut"},
    {"FigureRow", "course.lesson", Course("#AC,10,21\n#X\n"), kCourseBody, "row 21 is not 2 to 20"},
    {"FigureColumn", "course.lesson", Course("#AC,77,10\n#X\n"), kCourseBody,
     "runs off the screen"},
    {"MessageBoxShape", "course.lesson", Course("#BO,10,5,50,10,2,2,0,0\n#X\n"), kCourseBody,
     "shape 2 is not 0 or 1"},
    {"BoxTooNarrow", "course.lesson", Course("#BN,10,5,11,10,1,0,1,0\n#X\n"), kCourseBody,
     "too narrow to centre in"},
    {"BoxLineTooLong", "course.lesson", Course("#BN,10,5,20,10,1,0,0,1\n123456789\n#X\n"),
     kCourseBody + 1, "longer than the box's 8 text columns: it runs over the frame"},
    {"BoxRows", "course.lesson", Course("#BN,10,5,50,7,1,0,0,2\na\nb\n#X\n"), kCourseBody,
     "2 lines do not fit in the box's 1 row"},
    {"BoxCommandLine", "course.lesson", Course("#BN,10,5,50,10,1,0,0,1\n#D1\n#X\n"),
     kCourseBody + 1, "are text only: this one is printed"},
    {"ReadsPastTheFile", "course.lesson", Course("#BN,10,5,50,10,1,0,0,3\na\n#X\n"), kCourseBody,
     "reads lines past the end of the file", Severity::Warning, false},
    {"ReadsAcrossADirective", "course.lesson",
     "@section 0 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
     "23\n#BN,10,5,50,10,1,0,0,1\n"
     "@section 1\n#X\n",
     2, "reads the line after @section 1 (line 3) as one of its own lines", Severity::Warning,
     false},
    {"RightAnswer", "course.lesson", Course("#QE,2,3,1\na\nb\n"), kCourseBody,
     "the right answer 3 is not one of the 2 answers"},
    {"AnswerSlot", "course.lesson", Course("#QE,2,1,11\na\nb\n"), kCourseBody,
     "slot 11 is not 1 to 10"},
    {"GuidedSlot", "course.lesson", Course("#QT,N,1,0,2,1\na\nb\n"), kCourseBody,
     "slot 0 is not 1 to 10"},
    {"AnswersOverSix", "course.lesson", Course("#QE,7,1,1\n" + Repeat("a\n", 7)), kCourseBody,
     "7 answers; the answer list has room for six, so the others can never be chosen", E},
    {"GuidedAnswersOverSix", "course.lesson", Course("#QT,N,2,1,7,1\n" + Repeat("a\n", 7)),
     kCourseBody, "7 answers; the answer list has room for six", E},
    {"GuidedModeZero", "course.lesson", Course("#QT,N,0,1,2,1\na\nb\n"), kCourseBody,
     "#QT: extra 0 is not a checking mode (1, 2 or 3): no answer ends the question", E},
    {"GuidedModeFour", "course.lesson", Course("#QT,N,4,1,2,1\na\nb\n"), kCourseBody,
     "extra 4 is not a checking mode", E},
    {"GuidedModeLetter", "course.lesson", Course("#QT,N,x,1,2,1\na\nb\n"), kCourseBody,
     "extra x is not a checking mode", E},
    {"RobotQuestionLines", "course.lesson", Course("#QQ,R,4\nq\nq\nq\nq\nshown\nxy\n#X\n"),
     kCourseBody, "the robot layout has room for 3"},
    {"WindowQuestionLines", "course.lesson",
     Course("#QQ,B,13\n" + Repeat("q\n", 13) + "shown\nx\n#X\n"), kCourseBody, "only 12 are read"},
    {"EmptyAcceptedEntry", "course.lesson", Course("#QQ,B,1\nq\nshown\n,7\n#X\n"), kCourseBody + 3,
     "has an empty entry: every answer counts as right"},
    {"EmptyAcceptedLine", "course.lesson", Course("#QQ,B,1\nq\nshown\n\n#X\n"), kCourseBody + 3,
     "has an empty entry"},
    {"SixAcceptedEntries", "course.lesson", Course("#QQ,B,1\nq\nshown\n10,20,30,40,50,60\n#X\n"),
     kCourseBody + 3, "only the first five count"},
    {"ShownAnswerCut", "course.lesson",
     Course("#QQ,B,1\nq\n" + std::string(39, 's') + "\nxy\n#X\n"), kCourseBody + 2,
     "only the first 38 are kept"},
    {"QuestionLineEscapes", "course.lesson", Course("#QQ,B,1\n~Cq\nshown\nxy\n#X\n"),
     kCourseBody + 1, "question lines take no escapes"},
    {"ButtonLettersOver8", "course.lesson", Course("#WPPP\n#X\n"), kCourseBody,
     "the letters add up to 13"},
    {"ButtonLowerCase", "course.lesson", Course("#Wh\n#X\n"), kCourseBody,
     "only the capitals H, N and P"},
    {"PageBackInCourse", "course.lesson", Course("#WP\n#X\n"), kCourseBody,
     "it works only in topic files"},
    {"BranchMenuInCourse", "course.lesson", Course("#QM,A,1\na\n#X\n"), kCourseBody,
     "branch menus work only in topic files"},
    {"UnknownEscape", "course.lesson", Course("Hello ~Q\n#X\n"), kCourseBody,
     "~Q is not an escape"},
    {"TitleComma", "course.lesson", Course("#THello, world\n#X\n"), kCourseBody,
     "must start with a colour pair"},
    {"TitleTooLong", "course.lesson", Course("#T" + std::string(79, 't') + "\n#X\n"), kCourseBody,
     "only the first 78 are kept"},
    {"ScreenSlot", "course.lesson", Course("#SK,S,13\n#X\n"), kCourseBody,
     "slot 13 is not 1 to 12"},
    {"ShiftDirection", "course.lesson", Course("#SS,X,1,1,2,2,1\n#X\n"), kCourseBody,
     "dir \"X\" is not L, R, U or D"},
    {"PartWithoutPlace", "course.lesson", Course("#SK,P,N,1,1,1,10,10\n#X\n"), kCourseBody,
     "the place x,y to show the part at is missing"},
    {"BlockOffScreen", "course.lesson", Course("#SM,C,1,1,10,2,75,10\n#X\n"), kCourseBody,
     "the block's new place runs off the screen"},
    {"ArrowKind", "course.lesson", Course("#HP,X,U,10,10\n#X\n"), kCourseBody,
     "is not A (arrow) or T"},
    {"MatchingMode", "course.lesson", Course("#QP,1,4,5,40,1\nq\na\n" + Repeat("c\n", 12) + "#X\n"),
     kCourseBody, "mode 4 is not 1, 2 or 3: the exercise runs as mode 1"},
    {"MatchingQuiz", "course.lesson", Course("#QP,1,2,5,40,7\nq\na\n" + Repeat("c\n", 12) + "#X\n"),
     kCourseBody, "quiz 7 is not 1 to 6"},
    {"MatchingCount", "course.lesson",
     Course("#QP,11,2,5,40,1\n" + Repeat("q\n", 22) + Repeat("c\n", 12) + "#X\n"), kCourseBody,
     "count 11 is not 1 to 10"},
    {"MatchingLineCut", "course.lesson",
     Course("#QP,1,2,5,40,1\n" + std::string(36, 'q') + "\na\n" + Repeat("c\n", 12) + "#X\n"),
     kCourseBody + 1, "only the first 35 are kept"},
    {"TypedPageMark", "course.lesson", Course("\xC3\xAA page\n#X\n"), kCourseBody,
     "starts with the page mark"},
    {"IndentedDirective", "course.lesson", Course("  @section 3\n#X\n"), kCourseBody,
     "a directive starts in column 1"},
    {"UnknownDirective", "course.lesson", Course("@sektion 4\n#X\n"), kCourseBody,
     "unknown directive @sektion", E},
    {"DirectiveOfAnotherFile", "course.lesson", Course("@page\n#X\n"), kCourseBody,
     "@page belongs in topicN.lesson", E},
    {"NoCodePage437Form", "course.lesson", Course("x \xE2\x9C\x93\n#X\n"), kCourseBody,
     "column 3: the character \"\xE2\x9C\x93\" (U+2713) has no code-page-437 form", E},
    {"TabCharacter", "course.lesson", Course("\tx\n#X\n"), kCourseBody,
     "column 1: a tab (U+0009) has no code-page-437 form: use blanks instead", E},
    {"MalformedUtf8", "course.lesson", Course("ab\xFF\n#X\n"), kCourseBody,
     "column 3: bytes that are not valid UTF-8", E},
    {"OverlongUtf8", "course.lesson", Course("ab\xC1\x81\n#X\n"), kCourseBody,
     "column 3: bytes that are not valid UTF-8", E},
    {"SurrogateUtf8", "course.lesson", Course("x\xED\xA0\x80y\n#X\n"), kCourseBody,
     "column 2: bytes that are not valid UTF-8", E},
    {"BlankAfterAComma", "course.lesson", Course("#BN,10, 12,70,16,2,0,1,0\n#X\n"), kCourseBody,
     "#BN: y1 \" 12\" holds a blank: remove the blank after the comma"},
    {"BlankBeforeAComma", "course.lesson", Course("#EF,15 ,1\n#X\n"), kCourseBody,
     "#EF: fg \"15 \" holds a blank: remove the blank before the comma"},
    {"BlankAfterTheLetter", "course.lesson", Course("#D 3\n#X\n"), kCourseBody,
     "#D: seconds \" 3\" holds a blank: remove the blank before it"},
    {"BlankBreaksTheForm", "course.lesson", Course("#QM, C\n#X\n"), kCourseBody,
     "does not match #QM,A,point or #QM,L or #QM,C (a blank inside the field list: remove the "
     "blank after the comma)"},
    {"NearestDirective", "course.lesson", Course("@sektion 4\n#X\n"), kCourseBody,
     "unknown directive @sektion: did you mean @section?", E},
    {"NearestDirectiveSwapped", "course.lesson", Course("@sectoin 4\n#X\n"), kCourseBody,
     "did you mean @section?", E},
    {"NearestDirectiveOfAnotherFile", "course.lesson", Course("@pag\n#X\n"), kCourseBody,
     "unknown directive @pag: did you mean @page?", E},
    {"NoDirectiveNearEnough", "course.lesson", Course("@xyz\n#X\n"), kCourseBody,
     "unknown directive @xyz (a script line that starts with @ is written @@)", E},
    {"SectionOver50", "course.lesson", Course("#X\n@section 51\n#X\n"), kCourseBody + 1,
     "section \"51\" is not a number from 0 to 50", E, false},
    {"SectionTwice", "course.lesson", Course("#X\n@section 1\n#X\n"), kCourseBody + 1,
     "section 1 is already defined at line 3", E, false},
    {"NoSection", "course.lesson", "Hello\n", kWholeFile, "no section is defined", E, false},
    {"LinesBeforeTheFirstSection", "course.lesson", "\nHello\n" + Course("#X\n"), 2,
     "stands before the first section directive: it belongs to no section"},
};

const std::vector<CheckCase> kTopicCases = {
    {"QuestionWithoutTest", "topic1.lesson",
     "@pretest-title P\n@posttest-title "
     "Q\n@pretest-question\nHello\n#X\n@posttest-question\n#QE,2,1,1\na\nb\n"
     "@tutorial\n#F\n#X\n",
     3, "pre-test question 1 does not end with a test question (#QE): it marks no answer"},
    {"QuestionRunsOn", "topic1.lesson",
     "@pretest-title P\n@posttest-title "
     "Q\n@pretest-question\nHello\n@posttest-question\n#QE,2,1,1\na\nb\n"
     "@tutorial\n#F\n#X\n",
     3, "has no test question (#QE) and no end: it runs on into post-test question 1 (line 5)"},
    {"QuestionEndsEarly", "topic1.lesson",
     "@pretest-title P\n@posttest-title Q\n@pretest-question\nDone #X\n#QE,2,1,1\na\nb\n"
     "@posttest-question\n#QE,2,1,1\na\nb\n@tutorial\n#F\n#X\n",
     3, "it ends at line 4, before its test question", Severity::Warning, false},
    {"QuestionSlot", "topic1.lesson",
     "@pretest-title P\n@posttest-title Q\n@pretest-question\n#QE,2,1,2\na\nb\n@posttest-question\n"
     "#QE,2,1,1\na\nb\n@tutorial\n#F\n#X\n",
     4, "pre-test question 1 marks slot 2; its test counts and retries question 1 by slot 1"},
    {"BranchChoiceCount", "topic1.lesson",
     Topic("@page\n@label m\n#QM,A,1\nA\nB\nC\n@label x\n#F\n#X\n",
           "@branch 1 start=m targets=x,x continue=x\n"),
     kTopicBody + 3, "branch point 1 has 2 choices, but 3 answer lines follow"},
    {"BranchDoesNotExist", "topic1.lesson",
     Topic("@page\n@label m\n#QM,A,3\nA\n@label x\n#F\n#X\n",
           "@branch 1 start=m targets=x continue=x\n"),
     kTopicBody + 3, "branch point 3 does not exist"},
    {"BranchOverSix", "topic1.lesson",
     Topic("@label x\n#F\n#X\n", "@branch 1 start=x targets=x,x,x,x,x,x,x continue=x\n"), 11,
     "has 7 choices; the answer list has room for six"},
    {"BranchOverTen", "topic1.lesson",
     Topic("@label x\n#F\n#X\n", "@branch 1 start=x targets=x,x,x,x,x,x,x,x,x,x,x continue=x\n"),
     11, "a branch point holds at most 10", E},
    {"BranchUnknownLabel", "topic1.lesson",
     Topic("@label x\n#F\n#X\n", "@branch 1 start=x targets=y continue=x\n"), 11, "no @label y", E},
    {"BranchMissingKey", "topic1.lesson",
     Topic("@label x\n#F\n#X\n", "@branch 1 start=x targets=x\n"), 11, "needs continue=", E},
    {"BranchGap", "topic1.lesson",
     Topic("@label x\n#F\n#X\n", "@branch 2 start=x targets=x continue=x\n"), 11,
     "branch point 1 is not defined"},
    {"LabelTwice", "topic1.lesson", Topic("@label x\n#F\n@label x\n#X\n"), kTopicBody + 2,
     "label x is already defined at line 12", E},
    {"LabelAtTheEnd", "topic1.lesson", Topic("#F\n#X\n@label end\n"), kTopicBody + 2,
     "label end names no line"},
    {"TutorialNeverFinished", "topic1.lesson", Topic("#X\n"), 11,
     "never marks itself finished (#F)"},
    {"TutorialWithoutEnd", "topic1.lesson", Topic("#F\n"), 11,
     "the tutorial has no end marker (#X): it runs to the end of the file"},
    {"PageAfterTheEnd", "topic1.lesson", Topic("@page\n#F\n#X\n@page\nmore\n"), kTopicBody + 3,
     "page 2 has no end marker (#X) after it"},
    {"PageOutsideTutorial", "topic1.lesson",
     "@pretest-title P\n@posttest-title "
     "Q\n@pretest-question\n@page\n#QE,2,1,1\na\nb\n@posttest-question\n"
     "#QE,2,1,1\na\nb\n@tutorial\n#F\n#X\n",
     4, "@page stands outside the tutorial"},
    {"NoPreTest", "topic1.lesson",
     "@pretest-title P\n@posttest-title Q\n@posttest-question\n#QE,2,1,1\na\nb\n"
     "@tutorial\n#F\n#X\n",
     kWholeFile, "no @pretest-question: the Pre-Test scores 0"},
    {"NoTutorial", "topic1.lesson",
     "@pretest-title P\n@posttest-title Q\n@pretest-question\n#QE,2,1,1\na\nb\n"
     "@posttest-question\n#QE,2,1,1\na\nb\n",
     kWholeFile, "no @tutorial", Severity::Warning, false},
    {"NoTitle", "topic1.lesson",
     Topic("#F\n#X\n").substr(std::string("@pretest-title Pre\n").size()), kWholeFile,
     "no @pretest-title"},
    {"TestTitleComma", "topic1.lesson",
     "@pretest-title Numbers, fractions\n" +
         Topic("#F\n#X\n").substr(std::string("@pretest-title Pre\n").size()),
     1, "a title with a \",\" must start with a colour pair"},
    {"IntroLineCut", "topic1.lesson",
     Topic("#F\n#X\n", "@pretest-intro " + std::string(71, 'i') + "\n"), 11,
     "only the first 70 are kept"},
    {"IntroOver16", "topic1.lesson", Topic("#F\n#X\n", Repeat("@pretest-intro i\n", 17)), 27,
     "an introduction holds at most 16 lines", E},
    {"QuestionsOver10", "topic1.lesson",
     Topic("#F\n#X\n", Repeat("@pretest-question\n#QE,2,1,1\na\nb\n", 10)), 47,
     "a test holds at most 10 questions", E, false},
    {"PagesOver150", "topic1.lesson", Topic(Repeat("@page\n", 151) + "#F\n#X\n"), kTopicBody + 150,
     "a tutorial holds at most 150 pages", E},
    {"IntroMarkWithLines", "topic1.lesson",
     Topic("#F\n#X\n", "@pretest-intro i\n@pretest-intro-mark 89\n"), 12,
     "@pretest-intro-mark is for an introduction without lines", E},
    {"TutorialTwice", "topic1.lesson", Topic("#F\n#X\n@tutorial\n"), kTopicBody + 2,
     "@tutorial is given twice", E},
};

// A topic whose Pre-Test question is the guided question given.
std::string GuidedTopic(const std::string& question, const std::string& tutorial = "#F\n#X\n") {
  return "@pretest-title P\n@posttest-title Q\n@pretest-question\n" + question +
         "@posttest-question\n#QE,2,1,1\na\nb\n@tutorial\n" + tutorial;
}

const std::vector<CheckCase> kHintCases = {
    {"HintButtonWithoutHint", "topic1.lesson", GuidedTopic("#QT,H,2,1,2,1\na\nb\n"), 4,
     "#QT: the HINT button shows \"No hint for this question.\": add @hint lines"},
    {"HintAfterAQuestionLine", "topic1.lesson", GuidedTopic("#QT,H,2,1,2,1\na\n@hint x\nb\n"), 6,
     "@hint belongs directly after the answer lines of a guided question", E, false},
    {"HintAfterOtherLines", "topic1.lesson", GuidedTopic("#QT,N,2,1,2,1\na\nb\nmore\n@hint x\n"), 8,
     "@hint belongs directly after the answer lines", E, false},
    {"HintAfterATestQuestion", "topic1.lesson", GuidedTopic("#QE,2,1,1\na\nb\n@hint x\n"), 7,
     "@hint belongs directly after the answer lines", E},
    {"HintInTheTutorial", "topic1.lesson",
     GuidedTopic("#QE,2,1,1\na\nb\n", "#QT,N,2,1,2,1\na\nb\n@hint x\n"), 15,
     "@hint belongs directly after the answer lines", E, false},
    {"HintInTheCourse", "course.lesson", Course("#QT,N,2,1,2,1\na\nb\n@hint x\n"), kCourseBody + 3,
     "@hint belongs in topicN.lesson, sample-test.lesson", E},
    {"HintThatEndsTheSection", "sample-test.lesson",
     "@title S\n@question\n#QT,N,2,1,2,1\na\nb\n@hint then press #X\n", 6,
     "this hint line ends with #X", E},
    {"ModeOneMarksNothing", "sample-test.lesson", "@title S\n@question\n#QT,N,1,1,2,1\na\nb\n", 2,
     "it marks no answer"},
};

// Limits are tested with one entry too many, and the line is that of the entry which breaks them.
// Eleven help topics of two lines put the last at 1 + 10 * 2 = 21. Eleven sample questions of four
// lines after a title put the last at 2 + 10 * 4 = 42. A help page that is too long is reported at
// its @topic line, but a help line that is too wide at the line itself. SampleSlot shows that the
// second question may not mark slot 1.
const std::vector<CheckCase> kOtherCases = {
    {"HelpPageOver17", "help.lesson", "@topic Long\n" + Repeat("line\n", 18), 1,
     "has 18 lines; a help page holds at most 17"},
    {"HelpLineOver75", "help.lesson", "@topic Wide\nok\n" + std::string(76, 'w') + "\n", 3,
     "help lines hold at most 75"},
    {"HelpTopicsOver10", "help.lesson", Repeat("@topic T\nx\n", 11), 21, "at most 10 topics", E},
    {"HelpTopicWithoutLines", "help.lesson", "@topic Empty\n@topic Full\nx\n", 1, "has no lines"},
    {"HelpTrailingEmptyLine", "help.lesson", "@topic A\nx\n\n@topic B\ny\n", 3,
     "ends with an empty line"},
    {"HelpLineAfterClose", "help.lesson", "@topic A\nx\n]\nlost\n", 4,
     "after the page's closing ]"},
    {"HelpNameOver30", "help.lesson", "@topic " + std::string(31, 'n') + "\nx\n", 1,
     "only the first 30 are kept"},
    {"HelpNoTopic", "help.lesson", "@-- nothing\n", kWholeFile, "no help topic is defined", E},
    {"HelpLineBeforeFirstTopic", "help.lesson", "stray\n@topic A\nx\n", 1,
     "before the first @topic"},
    {"SampleNoQuestion", "sample-test.lesson", "@title S\n", kWholeFile, "no @question"},
    {"SampleSlot", "sample-test.lesson",
     "@title S\n@question\n#QE,2,1,1\na\nb\n@question\n#QE,2,1,1\na\nb\n", 7,
     "sample question 2 marks slot 1"},
    {"SampleQuestionsOver10", "sample-test.lesson",
     "@title S\n" + Repeat("@question\n#QE,2,1,1\na\nb\n", 11), 42, "at most 10 questions", E,
     false},
    {"SampleBranchMenu", "sample-test.lesson", "@title S\n@question\n#QM,C\n#QE,2,1,1\na\nb\n", 3,
     "branch menus work only in topic files"},
    {"TopicNamesTwo", "topics.lesson", "@topic-name A\n@topic-name B\n", kWholeFile,
     "three @topic-name lines are needed", E},
    {"TopicNamesFour", "topics.lesson", Repeat("@topic-name A\n", 4), 4, "a fourth @topic-name", E},
    {"TopicNameOver35", "topics.lesson",
     "@topic-name " + std::string(36, 'n') + "\n@topic-name B\n@topic-name C\n", 1,
     "only the first 35 are kept"},
    {"TopicNamesScriptLine", "topics.lesson",
     "@topic-name A\n@topic-name B\n@topic-name C\nstray\n", 4, "holds only @topic-name lines", E},
};

// Gives tests names such as Course/CheckFires.AtItsLine/LineOver120. Without it GoogleTest would
// number the cases, and a row added in the middle would rename those after it.
std::string CaseName(const ::testing::TestParamInfo<CheckCase>& info) { return info.param.Name; }

// A table without such a line would never run. The first argument starts the test names, so it has
// to differ between the four.
INSTANTIATE_TEST_SUITE_P(Course, CheckFires, ::testing::ValuesIn(kCourseCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Topic, CheckFires, ::testing::ValuesIn(kTopicCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Other, CheckFires, ::testing::ValuesIn(kOtherCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Hint, CheckFires, ::testing::ValuesIn(kHintCases), CaseName);

// The counterpart of the tables: forms that come close to a reported fault but are right. The
// title has a comma but starts with a colour pair, the #SK,P names the place to show the part at,
// and the branch point has two targets for two answer lines. #WHP and the #QM menus stand in the
// topic, where they are allowed. A check that becomes too strict fails here.
TEST(Checks, SilentOnCleanSources) {
  for (const auto& [file, source] : std::vector<std::pair<std::string, std::string>>{
           {"course.lesson",
            Course("#EF\n#T14,1,Numbers, fractions\n#BN,10,5,50,10,2,0,1,2\nHello\n"
                   "~Yyellow~N back\n#AH,1,3\none\ntwo\nthree\n#QQ,R,1\n2 + 2 = ?\n4\nfour,4\n"
                   "#C10,R5\n#EL,5,\n#SK,P,N,1,1,1,10,10,5,5\n#WN\n#X\n")},
           {"topic1.lesson",
            Topic("@page One\n@label m\n#QM,A,1\nA\nB\n@label a\n#QM,C\n@label b\n#QM,L\n"
                  "@label c\n#WHP\n#F\n#X\n",
                  "@branch 1 start=m targets=a,b continue=c\n")},
       }) {
    Compiled c = CompileText(file, source);
    EXPECT_TRUE(c.Diagnostics.empty()) << file << ":\n" << c.Messages();
    // Without this, a compile that gave up without a message would pass as clean.
    EXPECT_FALSE(c.Bytes.empty());
  }
}

// The accepted answers of a typed question, judged as the program judges a
// student's answer: the decimal form a student types for a fraction, and
// answers of one character.
TEST(Checks, AcceptedAnswerForms) {
  // Each row becomes the accepted line of one typed question. Entries are separated by commas, and
  // the decimal has to be listed with its leading 0.
  struct Row {
    const char* Accepted;
    const char* Warning;  // a part of the one warning; empty for none
  };
  // A fraction draws the warning when its decimal is not listed as well: 6/4 needs 1.5, and 4/2
  // needs 2. Silent are 1/3 and 2/6, whose decimals never end, 3/0, which has no value, and "x =
  // 4/2", which is more than a fraction. The one-character warning needs every entry to be that
  // short, so the 10 in "5,10" prevents it, and "-5" already has two characters.
  const Row rows[] = {
      {"3/4", "the accepted answer 3/4 is 0.75 as a decimal, and that is marked wrong: list 0.75"},
      {"3/4,.75", "3/4 is 0.75 as a decimal"},  // ".75" does not accept "0.75"
      {"3/4,0.75,.75", ""},
      {"3/4, 0.75", "3/4 is 0.75 as a decimal"},  // the blank is part of the entry
      {"-3/4", "-3/4 is -0.75 as a decimal"},
      {"6/4,1.5", ""},
      {"6/4", "6/4 is 1.5 as a decimal"},
      {"x = 4/2", ""},
      {"4/2,10", "4/2 is 2 as a decimal"},
      {"1/8,0.125", ""},
      {"7/20", "7/20 is 0.35"},
      {"1/3,2/6", ""},
      {"3/0,12", ""},
      {"5", "every accepted answer on this line is one character long"},
      {"5, x", "one character long"},
      {"5,10", ""},
      {"-5", ""},
  };
  for (const auto& row : rows) {
    Compiled c = CompileText("course.lesson",
                             Course(std::string("#QQ,B,1\nq\nshown\n") + row.Accepted + "\n#X\n"));
    std::string expected = row.Warning;
    if (expected.empty()) {
      EXPECT_TRUE(c.Diagnostics.empty()) << row.Accepted << "\n" << c.Messages();
      // A silent row has no diagnostic to look into, so the checks below are skipped for it.
      continue;
    }
    // Has to be an ASSERT, because the next lines read element 0. It leaves the whole test, so the
    // rows after a failing one are not tried.
    ASSERT_EQ(c.Diagnostics.size(), 1u) << row.Accepted << "\n" << c.Messages();
    EXPECT_EQ(c.Diagnostics[0].Line, kCourseBody + 3);
    EXPECT_NE(c.Diagnostics[0].Message.find(expected), std::string::npos) << row.Accepted << "\n"
                                                                          << c.Messages();
  }
}

TEST(Checks, SilentOnTheProjectsLessons) {
  // Loading and compiling report into the same object, so a finding from either step fails the
  // test.
  Reporter r;
  // TESSARIN_SOURCE_DIR comes from the build, so the test reads the lessons of the source tree
  // whatever directory it is started in.
  auto set = LoadLessonSet(std::filesystem::path(TESSARIN_SOURCE_DIR) / "lessons", r);
  // The set is dereferenced next, so a failed load has to stop the test here.
  ASSERT_TRUE(set.has_value());
  BuildOutput out = CompileSet(*set, Syntax(), r);
  std::string messages;
  // Gathered only for the failure text, which then names every finding at once.
  for (const auto& d : r.All()) messages += FormatDiagnostic(d) + "\n";
  EXPECT_TRUE(r.All().empty()) << messages;
  // Guards against silence because little was built. The number has to change when the lessons
  // produce more or fewer files.
  EXPECT_EQ(out.Files.size(), 7u);
}

}  // namespace
}  // namespace tess::lessons::testing
