// The syntax of the script commands as the interpreter's command table writes
// it ("BN,x1,y1,x2,y2,style,shape,centre,count[,fg,bg]"), parsed once and
// matched against command lines. The table is taken as data, so the checks
// follow it whatever it holds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_table.h"

namespace tess::lessons {

// How a field of a form is cut from the line.
enum class FieldKind {
  Number,  // up to the next ",": leading blanks, a sign, decimal or "$" hexadecimal digits
  Word,    // up to the next ",": a letter or a name (dir, kind, path ...)
  Rest,    // the rest of the line, commas included (text, caption ...)
};

// What the lesson language calls each field name of the forms.
struct FieldInfo {
  const char* Name;
  FieldKind Kind;
  const char* Meaning;
};
const std::vector<FieldInfo>& FieldGlossary();
const FieldInfo* FindField(std::string_view name);

struct FormPart {
  enum class Kind { Literal, Field, Optional };
  Kind Type = Kind::Literal;
  std::string Text;             // the literal characters or the field name
  std::vector<FormPart> Parts;  // of an optional part
};

struct SyntaxForm {
  char Letter = 0;
  std::string Key;   // the letter and its sub-letter when it has one: "AH", "QM", "C"
  std::string Form;  // the form as the table writes it
  const CommandForm* Source = nullptr;
  const ScriptCommand* Command = nullptr;
  std::vector<FormPart> Parts;  // what follows the letter
};

struct CommandMatch {
  const SyntaxForm* Form = nullptr;
  std::map<std::string, std::string> Fields;  // the fields present, by name
  bool Has(const std::string& name) const { return Fields.count(name) != 0; }
  std::string Get(const std::string& name) const;
};

// Parses a form's text after its letter. Throws std::invalid_argument on an
// unbalanced "[" or "]".
std::vector<FormPart> ParseFormParts(std::string_view text);

class CommandSyntax {
 public:
  explicit CommandSyntax(const std::vector<ScriptCommand>& table);

  const ScriptCommand* Command(char letter) const;
  std::vector<const SyntaxForm*> FormsOf(char letter) const;
  const std::vector<SyntaxForm>& Forms() const { return forms_; }
  // Every field name the forms use, in order of first use.
  std::vector<std::string> FieldNames() const;

  // Matches the argument text (after "#" and the letter) against the letter's
  // forms, in table order; the first that takes the whole text wins.
  std::optional<CommandMatch> Match(char letter, std::string_view arguments) const;
  // The forms of the letter whose sub-letter the argument text starts with,
  // for a message about a line that matches none.
  std::vector<const SyntaxForm*> Candidates(char letter, std::string_view arguments) const;

 private:
  const std::vector<ScriptCommand>* table_;
  std::vector<SyntaxForm> forms_;
};

// The value of a number field as the interpreter reads it, or nullopt when the
// interpreter would read 0 because the field is not a number (an empty field
// is not a number either).
std::optional<long> NumberValue(std::string_view field);

}  // namespace tess::lessons
