// The script interpreter: plays a section of a content file line by line, and
// the display bookkeeping and argument helpers that every script command shares.
#pragma once

#include <cstdint>
#include <string_view>

namespace tess {

struct DisplayStateRecord {
  uint8_t Fg = 14;      // 16 or more blinks (colour Fg mod 16)
  uint8_t Bg = 0;       // shown as Bg mod 8
  uint8_t LeftCol = 1;  // column at which the current line began
  uint8_t Row = 1;      // row of the current line
  uint8_t NormalFg = 14, NormalBg = 0;
  uint8_t HighlightFg = 15, HighlightBg = 0;
  uint8_t ArgN = 0;            // last TakeNumber
  uint8_t ArgA = 0, ArgB = 0;  // last TakePair
  uint8_t CurrentTopic = 0;    // topic 1 to 3, or the course section playing
  uint8_t CurrentBranch = 0;   // branch point last chosen
  bool KeyClick = false;
  bool SlowType = false;
};

extern DisplayStateRecord DisplayState;

// The start values of the whole script engine: DisplayState, ScriptLine,
// LastTitle, the channel (closed, no name, counters 0), TopicHeader and
// SampleTest emptied, and the console colours set to the start colours.
// Needs the toolkit to be bound to its host (InitToolkit).
void ResetScriptState();

// Reads and interprets lines until ScriptFile.SectionEnded; the caller has
// positioned the file and cleared the flag.
void RunSection();
// Plays course section n of "tessarin.bin" (CurrentTopic := n).
void PlayCourseSection(int n);
// Plays the tutorial of the topic file in ScriptFile.Name from page p.
void PlayTutorial(int p);

void InterpretLine();
// Runs the handler of the "#" line in ScriptLine (the "#" still in front).
void DispatchCommand();
// Prints what is left of ScriptLine with its escapes, then goes to LeftCol
// on the next row.
void WriteTextLine();
// Acts on the escape letter at the front of ScriptLine (the "~" removed).
void ApplyEscape();
void PutScriptChar(uint8_t ch);

void SetColours(int fg, int bg);
void TakeColours(int defaultFg, int defaultBg);

// Number fields: leading blanks, an optional sign, decimal digits or "$" and
// hexadecimal digits filling the rest; anything else is 0. The low byte is kept.
uint8_t NumberFieldValue(std::string_view field);
// Two number fields in the order they stand, and two pairs of them taken as
// the corners x1,y1 and x2,y2 of a rectangle.
struct ArgPair {
  uint8_t A = 0, B = 0;
};
struct ArgRect {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Cut comma-separated fields from the front of ScriptLine and return what they
// cut. TakeNumber also stores its value in ArgN, TakePair in ArgA and ArgB
// (and TakeRect, made of two TakePair, leaves its second corner there).
uint8_t TakeNumber();
ArgPair TakePair();
ArgRect TakeRect();
// Removes everything up to and including the first "," (all of ScriptLine
// when it has none); returns the first character of what was removed, or 0
// when ScriptLine was empty. Used for the letter fields of the commands.
uint8_t TakeLetterField();

int VisibleLength();
void CentreLine(int width);

}  // namespace tess
