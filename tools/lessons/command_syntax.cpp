/*
 * Turns the forms of the command table into small pattern trees and matches the arguments of
 * script lines against them. The constructor parses each form once into literals, fields and
 * optional parts; Match then tries the forms of one letter in table order, backtracking over the
 * optional parts, and returns the text cut out for each field. Where a field ends depends on its
 * kind in the glossary, so that list steers the matching as well as describing the fields.
 * Matching does not look at whether a number field holds a number; NumberValue answers that
 * separately. Results point into the CommandSyntax object, which in turn points into the caller's
 * table, so both must outlive them.
 */
#include "lessons/command_syntax.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tess::lessons {
namespace {

// The names must be spelled as in the forms. The kind is more than documentation: changing a field
// to Rest makes it swallow the commas and fields after it. Number and Word are cut alike.
const std::vector<FieldInfo> kGlossary = {
    {"x1", FieldKind::Number, "left column of a rectangle, 1 to 80"},
    {"y1", FieldKind::Number, "top row of a rectangle, 1 to 25"},
    {"x2", FieldKind::Number, "right column of a rectangle, 1 to 80, not left of x1"},
    {"y2", FieldKind::Number, "bottom row of a rectangle, 1 to 25, not above y1"},
    {"col", FieldKind::Number, "a screen column, 1 to 80"},
    {"row", FieldKind::Number, "a screen row, 1 to 25"},
    {"x", FieldKind::Number, "column of a block's new top-left corner, 1 to 80"},
    {"y", FieldKind::Number, "row of a block's new top-left corner, 1 to 25"},
    {"leftcol", FieldKind::Number, "column of the question labels, 1 to 80"},
    {"rightcol", FieldKind::Number, "column of the answer labels, 1 to 80"},
    {"fg", FieldKind::Number,
     "foreground colour: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light "
     "grey, "
     "8 to 15 their bright forms; 16 and more blink"},
    {"bg", FieldKind::Number, "background colour, 0 to 7 (as fg)"},
    {"style", FieldKind::Number,
     "frame or line style: 0 blank, 1 single, 2 double, 3 double sides, 4 double top and bottom; "
     "any other value is the character code of the whole outline"},
    {"shape", FieldKind::Number, "0 drawn at once, 1 growing from the centre"},
    {"centre", FieldKind::Number, "1 centres each line, any other value leaves them as written"},
    {"count", FieldKind::Number, "how many lines (answers, pairs) follow the command"},
    {"lines", FieldKind::Number, "how many question lines follow"},
    {"seconds", FieldKind::Number, "0 to 32"},
    {"char", FieldKind::Number, "a character code, 0 to 255"},
    {"times", FieldKind::Number, "how many cells to shift"},
    {"slot", FieldKind::Number,
     "questions: the answer slot 1 to 10 (question k of a test marks slot k); stored screens: 1 to "
     "12"},
    {"right", FieldKind::Number, "number of the right answer, 1 to count"},
    {"point", FieldKind::Number, "number of a branch point of the topic file (@branch), 1 to 18"},
    {"mode", FieldKind::Number,
     "1 practice (wrong matches retried, no score), 2 two tries per question, 3 one try"},
    {"quiz", FieldKind::Number, "the topic's quiz number, 1 to 6"},
    {"kind", FieldKind::Word, "A an arrow, T a triangle"},
    {"dir", FieldKind::Word, "a direction letter: U up, D down, L left, R right (N: at once)"},
    {"hint", FieldKind::Word, "N for no HINT button; anything else shows one"},
    {"extra", FieldKind::Word,
     "the checking mode of a guided question: 1 no mark, open until right; 2 marked, two tries; 3 "
     "marked, one try (any other value is an error)"},
    {"path", FieldKind::Word, "the program file to run (at most 40 characters)"},
    {"parameters", FieldKind::Rest, "its command line (at most 40 characters)"},
    {"text", FieldKind::Rest, "the rest of the line"},
    {"caption", FieldKind::Rest, "the rest of the line, written above the figure"},
    {"letters", FieldKind::Rest, "H adds HELP, P adds PAGEBACK, N takes QUIT away"},
};

// Only a lower-case letter starts a field name, so capitals, commas and leading digits in a form
// are literal text. Digits may follow: "x1" is one field, but "1x" is the literal "1" and the
// field "x".
bool IsFieldStart(char c) { return c >= 'a' && c <= 'z'; }
bool IsFieldChar(char c) { return IsFieldStart(c) || (c >= '0' && c <= '9'); }

// The position is shared by reference, so after an optional part the outer call goes on behind its
// "]". For example "N,x1[,fg]" gives the literal "N,", the field x1 and an optional part holding
// the literal "," and the field fg.
std::vector<FormPart> ParseParts(std::string_view text, size_t& i, bool nested) {
  std::vector<FormPart> parts;
  while (i < text.size()) {
    char c = text[i];
    if (c == ']') {
      if (!nested) throw std::invalid_argument("unbalanced ] in form");
      ++i;
      return parts;
    }
    FormPart part;
    if (c == '[') {
      ++i;
      part.Type = FormPart::Kind::Optional;
      part.Parts = ParseParts(text, i, true);
    } else if (IsFieldStart(c)) {
      part.Type = FormPart::Kind::Field;
      while (i < text.size() && IsFieldChar(text[i])) part.Text += text[i++];
    } else {
      part.Type = FormPart::Kind::Literal;
      // The first character is known to be none of the stopping ones, so at least one is taken and
      // the outer loop always moves on.
      while (i < text.size() && !IsFieldStart(text[i]) && text[i] != '[' && text[i] != ']') {
        part.Text += text[i++];
      }
    }
    parts.push_back(std::move(part));
  }
  // The text ended inside an optional part, so its "[" was never closed.
  if (nested) throw std::invalid_argument("unbalanced [ in form");
  return parts;
}

// A field name missing from the glossary counts as a number and ends at the next comma.
FieldKind KindOf(const std::string& name) {
  const FieldInfo* info = FindField(name);
  return info ? info->Kind : FieldKind::Number;
}

using Fields = std::map<std::string, std::string>;

// Backtracking match of parts[k..] followed by tail against text[pos..].
bool MatchParts(const std::vector<const FormPart*>& parts, size_t k, std::string_view text,
                size_t pos, Fields& fields) {
  // The whole line must be used up. Text left over fails this path and sends the search back to
  // the nearest optional part.
  if (k == parts.size()) return pos == text.size();
  const FormPart& part = *parts[k];
  switch (part.Type) {
    case FormPart::Kind::Literal:
      // The position never passes the end of the text, where substr would throw: it moves only
      // over a literal that matched in full or to the end of a field.
      if (text.substr(pos, part.Text.size()) != part.Text) return false;
      return MatchParts(parts, k + 1, text, pos + part.Text.size(), fields);
    case FormPart::Kind::Field: {
      // A field may be empty: in "1,,3" the middle one is "". The comma that ends a field is left
      // for the literal that follows.
      size_t end = text.size();
      if (KindOf(part.Text) != FieldKind::Rest) {
        end = text.find(',', pos);
        if (end == std::string_view::npos) end = text.size();
      }
      // Works on a copy, so a path that fails later leaves the caller's fields as they were.
      Fields tried = fields;
      tried[part.Text] = std::string(text.substr(pos, end - pos));
      if (!MatchParts(parts, k + 1, text, end, tried)) return false;
      fields = std::move(tried);
      return true;
    }
    // Tries the line with the optional part first, its contents placed ahead of the remaining
    // parts, then without it. For "fg[,bg]" the text "7,1" gives fg 7 and bg 1; for "7" the
    // literal "," finds nothing, so the second try matches with fg alone.
    case FormPart::Kind::Optional: {
      std::vector<const FormPart*> with;
      for (const auto& p : part.Parts) with.push_back(&p);
      with.insert(with.end(), parts.begin() + static_cast<long>(k) + 1, parts.end());
      Fields tried = fields;
      if (MatchParts(with, 0, text, pos, tried)) {
        fields = std::move(tried);
        return true;
      }
      return MatchParts(parts, k + 1, text, pos, fields);
    }
  }
  return false;
}

}  // namespace

const std::vector<FieldInfo>& FieldGlossary() { return kGlossary; }

const FieldInfo* FindField(std::string_view name) {
  for (const auto& f : kGlossary) {
    if (name == f.Name) return &f;
  }
  return nullptr;
}

// An absent field and an empty one both give an empty string; Has tells them apart.
std::string CommandMatch::Get(const std::string& name) const {
  auto it = Fields.find(name);
  return it == Fields.end() ? std::string() : it->second;
}

std::vector<FormPart> ParseFormParts(std::string_view text) {
  size_t i = 0;
  return ParseParts(text, i, false);
}

// Stores the addresses of the table and of its entries, so the table must stay alive and unchanged
// as long as this object is used.
CommandSyntax::CommandSyntax(const std::vector<ScriptCommand>& table) : table_(&table) {
  for (const auto& command : table) {
    for (const auto& form : command.Forms) {
      SyntaxForm f;
      f.Letter = command.Letter;
      f.Form = form.Form;
      f.Source = &form;
      f.Command = &command;
      // Drops the command letter without comparing it, so each form must begin with its command's
      // own letter. An empty form makes substr throw std::out_of_range.
      f.Parts = ParseFormParts(std::string_view(form.Form).substr(1));
      f.Key = std::string(1, command.Letter);
      // A capital at the start of the leading literal is the sub-letter: "BN,x1" gets the key
      // "BN", whereas a form that goes on with a comma keeps the single letter.
      if (!f.Parts.empty() && f.Parts[0].Type == FormPart::Kind::Literal &&
          std::isupper(static_cast<unsigned char>(f.Parts[0].Text[0]))) {
        f.Key += f.Parts[0].Text[0];
      }
      forms_.push_back(std::move(f));
    }
  }
}

const ScriptCommand* CommandSyntax::Command(char letter) const {
  for (const auto& command : *table_) {
    if (command.Letter == letter) return &command;
  }
  return nullptr;
}

// The pointers lead into forms_, which is filled only by the constructor. An unknown letter gives
// an empty list.
std::vector<const SyntaxForm*> CommandSyntax::FormsOf(char letter) const {
  std::vector<const SyntaxForm*> out;
  for (const auto& f : forms_) {
    if (f.Letter == letter) out.push_back(&f);
  }
  return out;
}

std::vector<std::string> CommandSyntax::FieldNames() const {
  std::vector<std::string> names;
  // A lambda cannot call itself by name, so it receives itself as a parameter in order to descend
  // into nested optional parts.
  auto collect = [&](const auto& self, const std::vector<FormPart>& parts) -> void {
    for (const auto& p : parts) {
      if (p.Type == FormPart::Kind::Field &&
          std::find(names.begin(), names.end(), p.Text) == names.end()) {
        names.push_back(p.Text);
      }
      if (p.Type == FormPart::Kind::Optional) self(self, p.Parts);
    }
  };
  for (const auto& f : forms_) collect(collect, f.Parts);
  return names;
}

// Each form starts with no fields, so nothing carries over from one that failed. Where two forms
// could take the same line, their order in the table decides.
std::optional<CommandMatch> CommandSyntax::Match(char letter, std::string_view arguments) const {
  for (const auto* form : FormsOf(letter)) {
    std::vector<const FormPart*> parts;
    for (const auto& p : form->Parts) parts.push_back(&p);
    Fields fields;
    if (MatchParts(parts, 0, arguments, 0, fields)) return CommandMatch{form, std::move(fields)};
  }
  return std::nullopt;
}

std::vector<const SyntaxForm*> CommandSyntax::Candidates(char letter,
                                                         std::string_view arguments) const {
  std::vector<const SyntaxForm*> out;
  for (const auto* form : FormsOf(letter)) {
    // A form without a sub-letter always qualifies. One with the key "BN" needs arguments starting
    // with "N", so empty arguments leave only the single-letter forms.
    if (form->Key.size() < 2 || (!arguments.empty() && arguments[0] == form->Key[1])) {
      out.push_back(form);
    }
  }
  return out;
}

// Reads leading blanks, one sign, an optional "$" and then digits to the very end: " -$1F" gives
// -31, while "5 " gives nullopt because of the trailing blank.
std::optional<long> NumberValue(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int base = 10;
  if (i < field.size() && field[i] == '$') {
    base = 16;
    ++i;
  }
  // Catches an empty field as well as a lone sign or "$", which would otherwise come out as 0.
  if (i == field.size()) return std::nullopt;
  long value = 0;
  for (; i < field.size(); ++i) {
    int c = static_cast<unsigned char>(field[i]);
    int d = std::isdigit(c)                    ? c - '0'
            : (base == 16 && std::isxdigit(c)) ? std::tolower(c) - 'a' + 10
                                               : -1;
    if (d < 0) return std::nullopt;
    // Capped at every digit, so a long row of digits stays at 1L << 40 instead of overflowing.
    value = std::min(value * base + d, 1L << 40);
  }
  return negative ? -value : value;
}

}  // namespace tess::lessons
