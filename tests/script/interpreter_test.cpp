// The line loop, text with escapes, key click and slow typing, and the
// argument helpers every command cuts its fields with.
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "script/command_table.h"
#include "script/script_file.h"
#include "script_test_support.h"

namespace tess::testing {
namespace {

// --- Number fields -----------------------------------------------------------

TEST(NumberFields, ConvertByTheFieldRules) {
  // Blanks may lead but not trail, a sign comes before the "$", and a field that breaks the rules
  // gives 0. Valid values are kept modulo 256: 300 - 256 = 44, -200 + 256 = 56, and "$100" wraps
  // to 0. The last case gives 255, because 100000000000 is a multiple of 256.
  const std::pair<const char*, int> cases[] = {
      {"12", 12},
      {" 7", 7},
      {"   42", 42},
      {"12 ", 0},
      {"+5", 5},
      {"-1", 255},
      {"-200", 56},
      {"$1F", 31},
      {"$ff", 255},
      {"$100", 0},
      {"$", 0},
      {"", 0},
      {" ", 0},
      {"1a", 0},
      {"300", 44},
      {"-", 0},
      {"+", 0},
      {"+$10", 16},
      {"-$1", 255},
      {"$-1", 0},
      {"1 2", 0},
      {"0x10", 0},
      {"$G", 0},
      {"007", 7},
      {"99999999999", static_cast<int>(99999999999LL % 256)},
  };
  for (auto [field, value] : cases)
    EXPECT_EQ(NumberFieldValue(field), value) << '"' << field << '"';
}

// Shared by the tests of TakeNumber and TakePair. Rest is what must remain in ScriptLine after the
// cut, with the comma behind the last field taken gone as well.
struct TakeCase {
  const char* Line;
  int A, B;  // ArgN is A for TakeNumber
  const char* Rest;
};

TEST(NumberFields, TakeNumberCutsTheFirstField) {
  // In "12 ,3" the blank before the comma belongs to the field and makes it invalid, so it counts
  // as 0. The cut still happens, and "3" is left for the next helper.
  const TakeCase cases[] = {
      {"12 ,3", 0, 0, "3"}, {" 7", 7, 0, ""},  {"5,6,7", 5, 0, "6,7"},
      {"", 0, 0, ""},       {",9", 0, 0, "9"}, {"x", 0, 0, ""},
  };
  for (const auto& c : cases) {
    ScriptLine = c.Line;
    EXPECT_EQ(TakeNumber(), c.A) << c.Line;
    // The value is both returned and left in DisplayState, and the two must agree.
    EXPECT_EQ(DisplayState.ArgN, c.A) << c.Line;
    EXPECT_EQ(ScriptLine, c.Rest) << c.Line;
  }
}

TEST(NumberFields, TakePairCutsTwoFields) {
  // A line without a comma gives its only field to B, not to A: "7" yields 0 and 7. In "$A,-2,"
  // the values are 10 and 256 - 2 = 254, and the trailing comma leaves an empty rest.
  const TakeCase cases[] = {
      {"10,5,Hello", 10, 5, "Hello"}, {"10,5", 10, 5, ""},  {"7", 0, 7, ""},
      {"1,2,3,4", 1, 2, "3,4"},       {",", 0, 0, ""},      {"", 0, 0, ""},
      {"$A,-2,", 10, 254, ""},        {"a,b,c", 0, 0, "c"},
  };
  for (const auto& c : cases) {
    ScriptLine = c.Line;
    // 99 is expected by no case, so a field that TakePair failed to write would show, even where
    // the right value is 0.
    DisplayState.ArgA = DisplayState.ArgB = 99;
    ArgPair pair = TakePair();
    EXPECT_EQ(pair.A, c.A) << c.Line;
    EXPECT_EQ(pair.B, c.B) << c.Line;
    EXPECT_EQ(DisplayState.ArgA, c.A) << c.Line;
    EXPECT_EQ(DisplayState.ArgB, c.B) << c.Line;
    EXPECT_EQ(ScriptLine, c.Rest) << c.Line;
  }
}

TEST(NumberFields, TakeRectCutsTwoPairsAsCorners) {
  struct RectCase {
    const char* Line;
    int X1, Y1, X2, Y2;
    const char* Rest;
  };
  // The corners are cut as two pairs in a row, so the rules for pairs hold for each. In the last
  // case "x" is no number and gives X2 = 0, but it still uses up its field, so Y2 is 5.
  const RectCase cases[] = {
      {"2,3,40,12,7", 2, 3, 40, 12, "7"},
      {"2,3,40,12", 2, 3, 40, 12, ""},
      {"2,3,9", 2, 3, 0, 9, ""},  // the second pair has no first field
      {"", 0, 0, 0, 0, ""},
      {"$10,-1,x,5,1,2", 16, 255, 0, 5, "1,2"},
  };
  for (const auto& c : cases) {
    ScriptLine = c.Line;
    ArgRect r = TakeRect();
    EXPECT_EQ(r.X1, c.X1) << c.Line;
    EXPECT_EQ(r.Y1, c.Y1) << c.Line;
    EXPECT_EQ(r.X2, c.X2) << c.Line;
    EXPECT_EQ(r.Y2, c.Y2) << c.Line;
    EXPECT_EQ(ScriptLine, c.Rest) << c.Line;
    // What ArgA and ArgB last held is the second corner.
    EXPECT_EQ(DisplayState.ArgA, c.X2) << c.Line;
    EXPECT_EQ(DisplayState.ArgB, c.Y2) << c.Line;
  }
}

TEST(NumberFields, LetterFieldTakesTheLetterAndEverythingToTheComma) {
  // The first character is taken whatever it is, then everything through the first comma goes. In
  // ",5" the comma is both the letter and the end of the field, so "5" remains. An empty line
  // gives 0.
  const std::tuple<const char*, uint8_t, const char*> cases[] = {
      {"N,1,2", 'N', "1,2"}, {"Left,3", 'L', "3"}, {"W", 'W', ""}, {"", 0, ""}, {",5", ',', "5"}};
  for (auto [line, letter, rest] : cases) {
    ScriptLine = line;
    EXPECT_EQ(TakeLetterField(), letter) << line;
    EXPECT_EQ(ScriptLine, rest) << line;
  }
}

// --- Centring -----------------------------------------------------------------

TEST(Centring, PadsTheVisibleTextWithTheOddSpaceLeft) {
  // The padding is the width less the visible length. "abc" in 10 leaves 7 blanks, 4 on the left
  // and 3 on the right. In a width of 300 the left side alone gets 149 blanks, so the cut at 120
  // leaves none of the text.
  const std::tuple<std::string, int, std::string> cases[] = {
      {"abc", 10, "    abc   "},
      {"abcdefghijkl", 10, "abcdefghij"},
      {"abcd", 10, "   abcd   "},
      {"~Rab", 6, "  ~Rab  "},  // an escape takes no column
      {"~~", 3, "  ~~ "},       // each "~" of a pair counts: visible 0
      {"", 4, "    "},
      {"abc", 3, "abc"},
      {"abc", -4, ""},                      // a box narrower than its centring
      {"abc", 300, std::string(120, ' ')},  // cut to the line's 120 characters
  };
  for (const auto& [line, width, result] : cases) {
    ScriptLine = line;
    CentreLine(width);
    EXPECT_EQ(ScriptLine, result) << line << " in " << width;
  }
  ScriptLine = "a~~~~";
  // Each "~" takes two off the length, itself and the character after it. Here that is 5 - 8, and
  // a result below zero is reported as 0, although the line would print more than nothing.
  EXPECT_EQ(VisibleLength(), 0);
  ScriptLine = "~Yyellow";
  EXPECT_EQ(VisibleLength(), 6);
}

// --- Lines on the screen ----------------------------------------------------------

class InterpreterTest : public ScriptTest {};

TEST_F(InterpreterTest, StartValues) {
  EXPECT_EQ(DisplayState.Fg, 14);
  EXPECT_EQ(DisplayState.Bg, 0);
  EXPECT_EQ(DisplayState.NormalFg, 14);
  EXPECT_EQ(DisplayState.NormalBg, 0);
  EXPECT_EQ(DisplayState.HighlightFg, 15);
  EXPECT_EQ(DisplayState.HighlightBg, 0);
  EXPECT_FALSE(DisplayState.KeyClick);
  EXPECT_FALSE(DisplayState.SlowType);
  // The console's own attribute must match the stored colours, or the first text would come out in
  // the toolkit's start colours, 7 on 0.
  EXPECT_EQ(ConsoleAttr(), Attr(14, 0));
}

TEST_F(InterpreterTest, TextLinesFormABlockAtTheColumnOfTheFirst) {
  MoveCursor(10, 5);
  PlaySection({"first line", "2nd", "", "after the gap", "#X"});
  EXPECT_EQ(ScreenText(10, 5, 10), "first line");
  EXPECT_EQ(ScreenText(10, 6, 3), "2nd");
  EXPECT_EQ(ScreenText(10, 7, 13), std::string(13, ' '));
  EXPECT_EQ(ScreenText(10, 8, 13), "after the gap");
  EXPECT_EQ(AttrAt(10, 5), Attr(14, 0));
  EXPECT_EQ(CursorColumn(), 10);
  // Four lines, the empty one included, lead from row 5 to row 9. The "#X" takes no row.
  EXPECT_EQ(CursorRow(), 9);
}

TEST_F(InterpreterTest, EmptyLineMovesDownInTheSameColumn) {
  MoveCursor(7, 3);
  Interpret("");
  EXPECT_EQ(CursorColumn(), 7);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(ScreenText(1, 3, 80), std::string(80, ' '));
}

// A line starting with "#" is never shown as text, even if no command answers to it. Letters count
// by case, and an unknown command must neither move the cursor nor end the section.
TEST_F(InterpreterTest, CommandLinesThatDoNothing) {
  for (const char* line : {"#", "#?", "#a", "#q,1,2", "#Z"}) {
    MoveCursor(4, 4);
    Interpret(line);
    EXPECT_EQ(ScreenText(1, 4, 80), std::string(80, ' ')) << line;
    EXPECT_EQ(CursorColumn(), 4) << line;
    EXPECT_EQ(CursorRow(), 4) << line;
    EXPECT_FALSE(ScriptFile.SectionEnded) << line;
  }
}

TEST_F(InterpreterTest, TextEndingWithTheMarkerIsPrintedAndEndsTheSection) {
  // The marker counts at the end of a text line too. The line is shown whole, marker included, and
  // nothing after it is played.
  PlaySection({"one", "The end #X", "never shown"});
  EXPECT_EQ(ScreenText(1, 2, 10), "The end #X");
  EXPECT_EQ(ScreenText(1, 3, 11), std::string(11, ' '));
}

TEST_F(InterpreterTest, ConsoleLineIsWrittenAsItStandsAndEndsAtTheLeftEdge) {
  MoveCursor(20, 3);
  PlaySection({"{raw ~Y text", "next", "#X"});
  // The brace itself is dropped and the rest is not searched for escapes, so "~Y" appears as two
  // characters and changes no colour. The blank at the end shows that nothing follows the text.
  EXPECT_EQ(ScreenText(20, 3, 12), "raw ~Y text ");
  EXPECT_EQ(AttrAt(25, 3), Attr(14, 0));
  EXPECT_EQ(ScreenText(1, 4, 4), "next");
}

TEST_F(InterpreterTest, PageMarkCountsAndLeavesTheCursor) {
  std::string mark(1, static_cast<char>(kPageMark));
  MoveCursor(6, 6);
  // A start value other than 0 shows that the mark adds to the counter and does not set it.
  ScriptFile.PageCounter = 4;
  PlaySection({mark + "ignored text", "here", "#X"});
  EXPECT_EQ(ScriptFile.PageCounter, 5);
  EXPECT_EQ(ScreenText(6, 6, 4), "here");
}

TEST_F(InterpreterTest, EndCommandStopsAfterItsLine) {
  PlaySection({"a", "#X", "b", "#X"});
  EXPECT_EQ(ScreenText(1, 1, 1), "a");
  EXPECT_EQ(ScreenText(1, 2, 1), " ");
}

// --- Escapes and colours ---------------------------------------------------------

struct EscapeCase {
  const char* Line;
  std::string Shown;
  std::vector<uint8_t> Attrs;  // one per shown character
};

// Repeat and Join build the expected attributes run by run: "yellow back" is six cells in 6 on 0,
// then five in the normal colours.
std::vector<uint8_t> Repeat(int n, uint8_t attr) {
  return std::vector<uint8_t>(static_cast<size_t>(n), attr);
}
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(InterpreterTest, EscapesSetColoursAndTakeNoColumn) {
  const uint8_t normal = Attr(14, 0);
  // Capitals set the foreground and small letters the background, in the order Z B G C R M Y W for
  // 0 to 7. "~I" adds 8 to the foreground, so "~Y~I" gives 6 + 8 = 14. A "~" with nothing after it
  // is printed as it is.
  const EscapeCase cases[] = {
      {"~Yyellow~N back", "yellow back", Join(Repeat(6, Attr(6, 0)), Repeat(5, normal))},
      {"~Y~Iyellow", "yellow", Repeat(6, Attr(14, 0))},
      {"~R~bred on blue", "red on blue", Repeat(11, Attr(4, 1))},
      {"~Zk~Bb~Gg~Cc~Rr~Mm~Yy~Ww",
       "kbgcrmyw",
       {Attr(0, 0), Attr(1, 0), Attr(2, 0), Attr(3, 0), Attr(4, 0), Attr(5, 0), Attr(6, 0),
        Attr(7, 0)}},
      {"~zk~bb~gg~cc~rr~mm~yy~ww",
       "kbgcrmyw",
       {Attr(14, 0), Attr(14, 1), Attr(14, 2), Attr(14, 3), Attr(14, 4), Attr(14, 5), Attr(14, 6),
        Attr(14, 7)}},
      {"~Hhigh~Nnorm", "highnorm", Join(Repeat(4, Attr(15, 0)), Repeat(4, normal))},
      {"~W~I~Iblink", "blink", Repeat(5, Attr(23, 0))},  // 7 + 8 + 8: bright past 15 blinks
      {"~Fblink", "blink", Repeat(5, Attr(30, 0))},      // 14 + 16
      {"~~", "~", {normal}},
      {"end~", "end~", Repeat(4, normal)},
      {"~U~Q~9x", "x", {normal}},  // unknown escapes do nothing
      {"~K~kab", "ab", Repeat(2, normal)},
  };
  for (const auto& c : cases) {
    ClearScreen();
    // Colours last beyond a line, so without this each case would start in those the case before
    // had set.
    SetColours(14, 0);
    MoveCursor(1, 1);
    Interpret(c.Line);
    // One cell more than the text is read and must be blank, so an escape that printed something
    // would be caught.
    ASSERT_EQ(ScreenText(1, 1, static_cast<int>(c.Shown.size()) + 1), c.Shown + " ") << c.Line;
    for (size_t i = 0; i < c.Attrs.size(); ++i) {
      EXPECT_EQ(AttrAt(static_cast<int>(i) + 1, 1), c.Attrs[i]) << c.Line << " at " << i;
    }
  }
}

TEST_F(InterpreterTest, ColoursOutliveTheSection) {
  PlaySection({"~G~y", "#X"});
  EXPECT_EQ(DisplayState.Fg, 2);
  EXPECT_EQ(DisplayState.Bg, 6);
  PlaySection({"later", "#X"});
  // The first section printed nothing but was still a text line, so "later" stands on row 2.
  EXPECT_EQ(AttrAt(1, 2), Attr(2, 6));
}

TEST_F(InterpreterTest, SetColoursStoresTheValueAndShowsBackgroundModulo8) {
  SetColours(20, 12);
  EXPECT_EQ(DisplayState.Fg, 20);
  EXPECT_EQ(DisplayState.Bg, 12);
  // The attribute has room for backgrounds 0 to 7 only, so 12 shows as 12 - 8 = 4, while
  // DisplayState keeps the 12.
  EXPECT_EQ(ConsoleAttr(), Attr(20, 4));
}

TEST_F(InterpreterTest, TakeColoursUsesTheDefaultsOnlyOnAnEmptyLine) {
  ScriptLine = "";
  TakeColours(3, 5);
  EXPECT_EQ(DisplayState.Fg, 3);
  EXPECT_EQ(DisplayState.Bg, 5);
  // The defaults depend on whether the line is empty, not on whether its fields are valid. "x" is
  // cut as a pair of two zeros, giving 0 on 0 and not 3 on 5.
  ScriptLine = "x";  // a field that is not a number still counts
  TakeColours(3, 5);
  EXPECT_EQ(DisplayState.Fg, 0);
  EXPECT_EQ(DisplayState.Bg, 0);
  ScriptLine = "9,1,rest";
  TakeColours(3, 5);
  EXPECT_EQ(ConsoleAttr(), Attr(9, 1));
  EXPECT_EQ(ScriptLine, "rest");
}

// --- Key click and slow typing -------------------------------------------------------

TEST_F(InterpreterTest, KeyClickTakes31MsAndClicksEachCharacter) {
  int64_t start = host_.NowMs();
  Interpret("~Kab~k");
  // Each character costs 1 ms of tone and 30 ms of quiet, so two take 62 ms and the second click
  // starts 31 ms after the first. The escapes cost no time.
  EXPECT_EQ(host_.NowMs() - start, 62);
  ASSERT_EQ(host_.Tones().size(), 2u);
  EXPECT_EQ(host_.Tones()[0], (ToneRecord{start, 100, 1}));
  EXPECT_EQ(host_.Tones()[1], (ToneRecord{start + 31, 100, 1}));
  EXPECT_FALSE(DisplayState.KeyClick);
}

TEST_F(InterpreterTest, SlowTypingTakes100MsEachAndKeyClickWins) {
  const std::tuple<const char*, int64_t, size_t> cases[] = {
      {"~Sabc", 300, 0},   // slow typing, no clicks
      {"~S~Kabc", 93, 3},  // both on: the click's 31 ms, not 100
      {"~S~s~K~kabc", 0, 0},
      {"~S~~", 100, 0},  // the printed "~" is typed too
  };
  for (auto [line, ms, clicks] : cases) {
    // Both switches outlast a line, so a "~S" from one case would slow down the next.
    DisplayState.KeyClick = DisplayState.SlowType = false;
    host_.ClearTones();
    int64_t start = host_.NowMs();
    Interpret(line);
    EXPECT_EQ(host_.NowMs() - start, ms) << line;
    EXPECT_EQ(host_.Tones().size(), clicks) << line;
  }
}

TEST_F(InterpreterTest, SwitchesOutliveTheLine) {
  Interpret("~S");
  EXPECT_TRUE(DisplayState.SlowType);
  int64_t start = host_.NowMs();
  Interpret("xy");
  // The time comes from the two characters alone, 100 ms each. The earlier line set the switch but
  // typed nothing.
  EXPECT_EQ(host_.NowMs() - start, 200);
}

// --- Dispatch ---------------------------------------------------------------------------

std::string seenArguments;
// Handlers take no parameters: they find their arguments in ScriptLine, with the "#" and the
// letter already cut off, and use them up there.
void RecordArguments() {
  seenArguments = ScriptLine;
  ScriptLine.clear();
}

TEST_F(InterpreterTest, LaterBoundHandlerGetsTheArgumentText) {
  SetCommandHandler('Q', RecordArguments);
  Interpret("#QE,3,2,1");
  // A null handler unbinds the letter. This comes before the checks, so the letter is free again
  // whatever they find.
  SetCommandHandler('Q', nullptr);
  EXPECT_EQ(seenArguments, "E,3,2,1");
  // A value no handler would store tells "not called" apart from "called with the same arguments
  // as before".
  seenArguments = "untouched";
  Interpret("#QE,3,2,1");  // unbound again: nothing
  EXPECT_EQ(seenArguments, "untouched");
}

TEST_F(InterpreterTest, ResetScriptStateRestoresEveryStartValue) {
  // The section leaves both typing switches on and the colours at 4 on 1, so the checks below
  // cannot pass on values that never changed.
  PlaySection({"~K~S~R~b", "#T Title", "#X"});
  ResetScriptState();
  EXPECT_EQ(DisplayState.Fg, 14);
  EXPECT_FALSE(DisplayState.KeyClick);
  EXPECT_FALSE(DisplayState.SlowType);
  EXPECT_TRUE(ScriptFile.Name.empty());
  EXPECT_FALSE(ScriptFile.Handle.IsOpen());
  EXPECT_EQ(ConsoleAttr(), Attr(14, 0));
}

}  // namespace
}  // namespace tess::testing
