/*
 * Writes the Markdown reference of the lesson language into a string, section by section, between
 * two marker lines. The table rows come from the compiler's and checker's own tables and from the
 * command table passed in, so a new directive, command, field or escape appears without a change
 * here. The prose around the tables is fixed text and must be changed by hand when the behaviour
 * it describes changes.
 */
#include "lessons/reference.h"

#include <sstream>

#include "lessons/command_syntax.h"
#include "lessons/compile.h"
#include "lessons/script_check.h"
#include "script/content_format.h"

namespace tess::lessons {
namespace {

// A bare | would end the table cell, even inside a code span, so it is written with a backslash
// before it.
std::string Cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|')
      out += "\\|";
    else
      out += c;
  }
  return out;
}

std::string Code(std::string_view text) { return "`" + Cell(text) + "`"; }

}  // namespace

std::string ReferenceMarkdown(const std::vector<ScriptCommand>& table) {
  CommandSyntax syntax(table);
  std::ostringstream o;
  o << kReferenceBegin << "\n";
  o << "<!-- Printed by `tessarin-lessons reference` from the program's command table and the\n"
       "     compiler's tables; a test keeps this copy equal to it. Change the tables, not this. "
       "-->\n\n";

  o << "### Source files\n\n| Source | Builds |\n|---|---|\n";
  for (const auto& f : LessonFiles()) {
    o << "| " << Code(f.Source) << " | " << Code(f.Binary)
      << (std::string(f.Binary) == kProgressFile ? " (only where the output folder has none)" : "")
      << " |\n";
  }

  o << "\n### Directives\n\n| Directive | In | What it does |\n|---|---|---|\n";
  for (const auto& d : DirectiveTable()) {
    o << "| " << Code(d.Syntax) << " | " << Cell(d.Files) << " | " << Cell(d.Summary) << " |\n";
  }

  o << "\n### Commands\n\n"
       "Each command line starts with `#` and the letter. Upper-case letters and punctuation are\n"
       "written as they stand, lower-case words are fields (see Arguments), `[...]` may be left "
       "out.\n"
       "Fields are separated by commas, with no blanks around them.\n";
  for (const auto& command : table) {
    o << "\n#### #" << command.Letter << " " << Cell(command.Name) << "\n\n"
      << "| Form | What it does | Lines it reads after it |\n|---|---|---|\n";
    for (const auto& form : command.Forms) {
      // FollowingLines must point to a string, if only an empty one, because its first character
      // is read; an empty string prints as -.
      o << "| " << Code(std::string("#") + form.Form) << " | " << Cell(form.Summary) << " | "
        << (*form.FollowingLines ? Cell(form.FollowingLines) : "-") << " |\n";
    }
  }

  o << "\n### Arguments\n\n| Field | Meaning |\n|---|---|\n";
  for (const auto& name : syntax.FieldNames()) {
    // A field that a form uses but the field table lacks still gets a row, marked as not
    // described, so the gap shows in the output.
    const FieldInfo* info = FindField(name);
    o << "| " << Code(name) << " | " << Cell(info ? info->Meaning : "(not described)") << " |\n";
  }
  o << "\nA number field is decimal (or `$` and hexadecimal digits), with an optional sign; "
       "anything\n"
       "else, an empty field or a blank after the digits counts as 0, and only the low byte (0 to\n"
       "255) is kept.\n";

  o << "\n### Escapes\n\nIn text lines, box lines and picture lines, `~` and a letter change how "
       "the\n"
       "following text is printed; the escape itself prints nothing and takes no column.\n\n"
       "| Escape | Effect |\n|---|---|\n";
  for (const auto& e : EscapeTable()) {
    o << "| " << Code(std::string("~") + e.Letter) << " | " << Cell(e.Effect) << " |\n";
  }
  o << "\nA `~` at the very end of a line prints `~`. Any other letter after `~` does nothing.\n";

  // The casts to int print the constants as numbers; a character type would go out as a character,
  // which is wanted only for kHelpPageEnd. The stored form of the line end is computed with
  // ShiftByte, so it follows a change of the shift.
  o << "\n### Content files\n\n"
    << "Script text is stored with `ContentShift` = " << static_cast<int>(kContentShift)
    << ": every stored byte is the script byte minus " << static_cast<int>(kContentShift)
    << ", modulo 256. A line ends with `LineEnd` (byte " << static_cast<int>(kLineEnd)
    << ", stored as " << static_cast<int>(ShiftByte(kLineEnd))
    << "); a tutorial page's first line starts with `PageMark` (byte "
    << static_cast<int>(kPageMark) << "); a help page ends with a line that starts with `"
    << static_cast<char>(kHelpPageEnd) << "`. Headers are stored plain.\n";
  o << kReferenceEnd << "\n";
  return o.str();
}

}  // namespace tess::lessons
