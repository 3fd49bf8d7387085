/*
 * Maps the first letter of a script command to its title, its handler and the descriptions of its
 * forms. The table is built once, on first use, and every access function works on that same copy,
 * so a handler set later shows up through references and pointers handed out earlier. Q and W
 * start with a null handler and stay without one until SetCommandHandler supplies it; a caller
 * that looks them up before that gets an entry it cannot call. Lookup goes by letter alone, while
 * sub-letters such as the N in BN are left to the handler.
 */
#include "script/command_table.h"

#include "script/commands.h"

namespace tess {
namespace {

// Each entry holds letter, title, handler and a list of forms; a form gives its syntax, its effect
// and the script lines that must follow it. These texts are plain data that nothing here parses or
// enforces: the order in which arguments are really read lies in the handler, so a change there
// has to be repeated in the text by hand. Each letter may appear only once, since FindCommand
// stops at the first match.
std::vector<ScriptCommand> BuildTable() {
  // For example, BN,10,5,50,12,1,0,1,3 makes BoxCommand take the pairs 10,5 and 50,12, then style
  // 1, shape 0, centre 1 and count 3, with the colours last. The frame is drawn at once, and the
  // next three script lines are printed from column 12, row 6, centred in 50 - 10 - 2 = 38
  // columns. A shape other than 0 or 1 draws no frame, but the lines are still read and printed.
  return {
      {'A', "Pictures", PictureCommand,
       {{"AH,centre,count", "the large robot with a speech box; centre 1 centres the lines in 38 columns",
         "count lines, each played as a script line (at most 14)"},
        {"AR,centre,count", "a small figure beside a framed REMEMBER note; centre 1 centres in 36 columns",
         "count lines, each played as a script line (at most 9)"},
        {"AP,centre,count", "a pointing hand beside a framed note; centre 1 centres in 48 columns",
         "count lines, each played as a script line (at most 13)"},
        {"AL,count[,fg,bg]", "a wide banner with the lines centred in its middle (default yellow on black)",
         "count text lines (at most 7)"},
        {"AC,col,row[,fg,bg[,caption]]", "a small figure at col, row (2 to 20) with a caption above it", ""}}},
      {'B', "Boxes", BoxCommand,
       {{"BN,x1,y1,x2,y2,style,shape,centre,count[,fg,bg]",
         "a box (shape 0 at once, 1 growing) with the next count lines in it; centre 1 centres them",
         "count text lines"},
        {"BO,x1,y1,x2,y2,style,shape,centre,count[,fg,bg]",
         "a message window with the next count lines; waits up to 60 s for a key, then closes",
         "count text lines"}}},
      {'C', "Cursor column", ColumnCommand,
       {{"Ccol", "moves the cursor to column col of the current row", ""},
        {"Ccol,Rrow", "moves the cursor to column col, row row", ""}}},
      {'D', "Pause", PauseCommand,
       {{"Dseconds", "waits seconds (0 to 32), ended early by a key or mouse button", ""}}},
      {'E', "Erase", EraseCommand,
       {{"EF[,fg,bg]", "clears the whole screen; cursor to 1, 1", ""},
        {"EW[,fg,bg]", "clears rows 4 to 25 below the title bar; cursor to 1, 4", ""},
        {"ES,x1,y1,x2,y2[,fg,bg]", "clears a rectangle; cursor to its top-left", ""},
        {"EL,row", "blanks one row in the current colours", ""},
        {"EL,row,[fg,bg]", "blanks one row in fg on bg (white on black when left empty)", ""}}},
      {'F', "Tutorial finished", FinishedCommand,
       {{"F", "records the topic's tutorial as done and saves the progress", ""}}},
      {'H', "Lines and fills", LineCommand,
       {{"HF,x1,y1,x2,y2,char[,fg,bg]", "fills a rectangle with character code char (default light grey on black)", ""},
        {"HH,x1,row,x2,style[,fg,bg]", "a horizontal line (default white on black)", ""},
        {"HV,col,y1,y2,style[,fg,bg]", "a vertical line (default white on black)", ""},
        {"HP,kind,dir,col,row[,fg,bg]", "an arrow (kind A) or triangle (kind T) pointing U, D, L or R", ""},
        {"HS,x1,y1,x2,y2[,fg,bg]", "recolours a rectangle, its characters kept", ""}}},
      {'N', "Sounds", SoundCommand,
       {{"NE", "the right-answer tune", ""},
        {"ND", "the wrong-answer buzz", ""},
        {"NC", "a beep", ""},
        {"NB", "the console bell", ""}}},
      {'Q', "Questions", nullptr,
       {{"QQ,R,lines", "a typed-answer question beside the robot",
         "lines question lines, the shown answer, the accepted answers"},
        {"QQ,B,lines", "a typed-answer question in a window (at most 12 lines)",
         "lines question lines, the shown answer, the accepted answers"},
        {"QE,count,right,slot", "a test question; marks answer slot 1 to 10 and ends the section",
         "count answer lines (at most 6)"},
        {"QM,A,point", "a branch menu at branch point point", "one answer line per choice of the branch point"},
        {"QM,L", "back to the start of the last branch point", ""},
        {"QM,C", "on to the continuation of the last branch point", ""},
        {"QT,hint,extra,slot,count,right",
         "a guided question with feedback and buttons: extra is the checking mode "
         "(1: no mark, open until right; 2: marked, two tries; 3: marked, one try); "
         "a hint starting with N shows no HINT button",
         "count answer lines (at most 6)"},
        {"QP,count,mode,leftcol,rightcol,quiz", "a matching exercise of count pairs scored as quiz 1 to 6",
         "count left lines, count right lines, 12 comment lines"}}},
      {'R', "Cursor row", RowCommand, {{"Rrow", "moves the cursor to row row in the line's column", ""}}},
      {'S', "Screen effects", EffectCommand,
       {{"SS,dir,x1,y1,x2,y2,times", "shifts a rectangle's contents times cells L, R, U or D", ""},
        {"SK,S,slot", "stores the screen in slot 1 to 12", ""},
        {"SK,D,slot", "drops the screen stored in a slot", ""},
        {"SK,R,dir,slot", "shows a stored screen at once (N) or sliding in (L, R, U, D)", ""},
        {"SK,P,dir,slot,x1,y1,x2,y2[,x,y]", "shows part of a stored screen (at x, y for N)", ""},
        {"SM,C,x1,y1,x2,y2,x,y", "copies a block to top-left x, y", ""},
        {"SM,D,x1,y1,x2,y2,x,y", "moves a block to top-left x, y, blanking the old place", ""}}},
      {'T', "Title bar", TitleCommand,
       {{"T[fg,bg,]text", "the title bar on rows 1 to 3 (white on red by default); empty repeats the last title",
         ""}}},
      {'U', "Run a program", RunProgramCommand,
       {{"Upath[,parameters]", "runs the program at path with the parameters as its arguments", ""}}},
      {'W', "Button bar", nullptr,
       {{"W[letters]", "buttons on row 25: H adds HELP, P adds PAGEBACK, N takes QUIT away", ""}}},
      {'X', "End of section", EndSectionCommand, {{"X", "ends the section", ""}}},
  };
}

std::vector<ScriptCommand>& MutableTable() {
  // A local static is built on the first call, so the table is ready even if a handler is set
  // during the static initialisation of another source file.
  static std::vector<ScriptCommand> table = BuildTable();
  return table;
}

}  // namespace

const std::vector<ScriptCommand>& CommandTable() { return MutableTable(); }

// The match is exact, so a lower-case letter finds nothing. The pointer stays valid because the
// functions here change handlers but never add or remove entries.
const ScriptCommand* FindCommand(char letter) {
  for (const auto& command : MutableTable()) {
    if (command.Letter == letter) return &command;
  }
  return nullptr;
}

void SetCommandHandler(char letter, CommandHandler handler) {
  for (auto& command : MutableTable()) {
    // This replaces a handler already present as well as filling a null one, and a letter without
    // an entry changes nothing. A caller that copied Handler out earlier keeps the old one.
    if (command.Letter == letter) command.Handler = handler;
  }
}

}  // namespace tess
