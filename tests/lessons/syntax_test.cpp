// The checks read the command syntax from the interpreter's command table;
// these tests hold the checker's own tables to it and to the interpreter.
#include <gtest/gtest.h>

#include <set>

#include "lessons/command_syntax.h"
#include "lessons/script_check.h"
#include "lessons_test_support.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace tess::lessons::testing {
namespace {

// Holds three views of the script commands to one another: the interpreter's command table as
// parsed by Syntax(), the checker's own lists of fields and line-reading commands, and the values
// the interpreter reads from fields. Some tests walk the whole table, so a new command is covered
// as soon as it is added there; others fix single lines with known results. A command added to the
// table alone fails here until the checker's lists know its fields and whether it reads lines.
TEST(CommandSyntax, EveryFieldOfTheTableIsDescribed) {
  for (const auto& name : Syntax().FieldNames()) {
    EXPECT_NE(FindField(name), nullptr) << "field " << name << " has no entry in FieldGlossary()";
  }
}

TEST(CommandSyntax, TheCommandsThatReadLinesAreTheOnesTheTableSaysRead) {
  std::set<std::string> fromTable;
  for (const auto& form : Syntax().Forms()) {
    if (*form.Source->FollowingLines) fromTable.insert(form.Key);
  }
  // Kept in a variable so that begin and end belong to one container. Sets are compared, so the
  // order of the list does not matter.
  auto reading = LineReadingForms();
  EXPECT_EQ(std::set<std::string>(reading.begin(), reading.end()), fromTable);
}

// A line of each form, every field "1" (a letter field "A", "N" for a
// direction) and optional parts left out or written, must match a form of its
// own key.
void Example(const std::vector<FormPart>& parts, bool optional, std::string& out) {
  for (const auto& p : parts) {
    if (p.Type == FormPart::Kind::Literal) out += p.Text;
    if (p.Type == FormPart::Kind::Field) {
      // A field without a glossary entry falls back to "1" here; the first test of this file is
      // the one that reports it.
      const FieldInfo* info = FindField(p.Text);
      out += info && info->Kind == FieldKind::Word   ? "N"
             : info && info->Kind == FieldKind::Rest ? "Hi"
                                                     : "1";
    }
    // Optional parts may hold fields of their own, hence the recursion. For EL,row,[fg,bg] the
    // arguments are "L,1," without the part and "L,1,1,1" with it; the letter E is passed to Match
    // separately.
    if (p.Type == FormPart::Kind::Optional && optional) Example(p.Parts, optional, out);
  }
}

TEST(CommandSyntax, EachFormMatchesItsOwnExample) {
  for (const auto& form : Syntax().Forms()) {
    for (bool optional : {false, true}) {
      std::string arguments;
      Example(form.Parts, optional, arguments);
      auto m = Syntax().Match(form.Letter, arguments);
      ASSERT_TRUE(m.has_value()) << "#" << form.Letter << arguments << " (" << form.Form << ")";
      // Matching is not enough: a form that is too broad could take a line meant for another, so
      // the key is compared too.
      EXPECT_EQ(m->Form->Key, form.Key) << "#" << form.Letter << arguments;
    }
  }
}

TEST(CommandSyntax, LinesMatchTheirForms) {
  struct Case {
    const char* Line;
    const char* Form;
    std::vector<std::pair<std::string, std::string>> Fields;
  };
  // Fields are listed by name, the order in which a match yields them, and not as written: in
  // "#EL,5,15,1" fg is 15 and comes first in the line, yet bg leads the list.
  const std::vector<Case> cases = {
      {"#C10", "Ccol", {{"col", "10"}}},
      {"#C10,R5", "Ccol,Rrow", {{"col", "10"}, {"row", "5"}}},
      {"#EL,5", "EL,row", {{"row", "5"}}},
      {"#EL,5,", "EL,row,[fg,bg]", {{"row", "5"}}},
      {"#EL,5,15,1", "EL,row,[fg,bg]", {{"bg", "1"}, {"fg", "15"}, {"row", "5"}}},
      {"#T14,1,Numbers, and more",
       "T[fg,bg,]text",
       {{"bg", "1"}, {"fg", "14"}, {"text", "Numbers, and more"}}},
      {"#TNumbers", "T[fg,bg,]text", {{"text", "Numbers"}}},
      {"#T", "T[fg,bg,]text", {{"text", ""}}},
      {"#W", "W[letters]", {{"letters", ""}}},
      {"#WHP", "W[letters]", {{"letters", "HP"}}},
      {"#Uprog.exe,-a, -b", "Upath[,parameters]", {{"parameters", "-a, -b"}, {"path", "prog.exe"}}},
      {"#QM,A,2", "QM,A,point", {{"point", "2"}}},
      {"#QM,C", "QM,C", {}},
      {"#SK,P,N,1,1,1,10,10,5,5",
       "SK,P,dir,slot,x1,y1,x2,y2[,x,y]",
       {{"dir", "N"},
        {"slot", "1"},
        {"x", "5"},
        {"x1", "1"},
        {"x2", "10"},
        {"y", "5"},
        {"y1", "1"},
        {"y2", "10"}}},
  };
  for (const auto& c : cases) {
    std::string_view line = c.Line;
    // Skips the "#": "#C10,R5" is passed as the letter C and the arguments "10,R5".
    auto m = Syntax().Match(line[1], line.substr(2));
    ASSERT_TRUE(m.has_value()) << c.Line;
    EXPECT_EQ(m->Form->Form, c.Form) << c.Line;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Fields(m->Fields.begin(), m->Fields.end()), c.Fields) << c.Line;
  }
  EXPECT_FALSE(Syntax().Match('D', "3,4").has_value());
  EXPECT_FALSE(Syntax().Match('E', "F,14").has_value());
}

TEST(CommandSyntax, NumbersAreReadAsTheInterpreterReadsThem) {
  for (const char* field : {"12", " 7", "12 ", "+5", "-1", "$1F", "$1f", "", "abc", "1o", "$", "-",
                            "300", "$FFFF", "0", "007", "1 2", "$G"}) {
    auto v = NumberValue(field);
    // The interpreter keeps one byte, so 300 becomes 300 - 256 = 44, and a field that is no
    // number, such as "12 ", must read as 0.
    uint8_t expected = v ? static_cast<uint8_t>(static_cast<unsigned long>(*v) & 0xFF) : 0;
    EXPECT_EQ(NumberFieldValue(field), expected) << "\"" << field << "\"";
  }
  EXPECT_FALSE(NumberValue("12 ").has_value());
  EXPECT_FALSE(NumberValue("").has_value());
  EXPECT_EQ(NumberValue("300"), 300);
}

TEST(ScriptRules, EndOfSectionMemory) {
  // What follows the last "#" decides: "#XX" ends the section, while "#X#" and "#X then #C5" do
  // not, and the X must be a capital.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"#X", true},           {"text ending #X", true}, {"a ##X", true},
      {"#X then #C5", false}, {"ends with #", false},   {"", false},
      {"#x", false},          {"#X#", false},           {"##", false},
      {"#XX", true},
  };
  for (const auto& [line, ends] : cases) EXPECT_EQ(ReaderEndsSection(line), ends) << line;
}

TEST(ScriptRules, AcceptedAnswersAndVisibleLength) {
  using Entries = std::vector<std::string>;
  // A comma at the end adds no entry, but one at the start or a doubled one gives an empty entry,
  // and empty text gives a single empty entry.
  EXPECT_EQ(SplitAcceptedAnswers("seven,7"), (Entries{"seven", "7"}));
  EXPECT_EQ(SplitAcceptedAnswers("7,"), (Entries{"7"}));
  EXPECT_EQ(SplitAcceptedAnswers(",7"), (Entries{"", "7"}));
  EXPECT_EQ(SplitAcceptedAnswers(""), (Entries{""}));
  EXPECT_EQ(SplitAcceptedAnswers("a,,b"), (Entries{"a", "", "b"}));
  // A "~" and the character after it take no room: 10 characters less two pairs leave the 6 of
  // "yellow".
  EXPECT_EQ(VisibleLength("~Yyellow~N"), 6);
  EXPECT_EQ(VisibleLength("~~"), 0);
}

}  // namespace
}  // namespace tess::lessons::testing
