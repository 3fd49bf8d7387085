/*
 * Holds the stored lines of a content file while it is compiled, and derives from them the byte
 * positions, the encoded text and the regions and anchors for the script check. Text enters
 * through TextBuilder::Add, which can store several lines in one call, so callers note Size()
 * first and then handle everything from there on. The Pending state ties CloseGuided, NoteGuided
 * and AddHintLine together and relies on the order in ReadEntries: close, store, note. Messages go
 * to the Reporter, whose error count decides whether the course, help and sample test compilers
 * return bytes.
 */
#include "lessons/compile_common.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "script/content_format.h"

namespace tess::lessons {

std::string Show(std::string_view cp437) { return TextToSource(cp437); }
std::string Num(long v) { return std::to_string(v); }

// Strips spaces only, so a tab at either end stays. "  a b " has b = 2 and e = 4 and gives the
// three characters "a b".
std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// Splits at any white space, tabs included, and a run of blanks yields no empty words.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::optional<int> Integer(std::string_view s) {
  // Six digits keep v at 999999 or less, so the int cannot overflow. Leading zeros count towards
  // the limit, and a sign is refused, so the result is never negative.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int v = 0;
  for (char c : s) {
    // isdigit is undefined for negative values, which characters above 127 become where char is
    // signed.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Runs are found only between neighbours, so the numbers must come in ascending order.
std::string NumberList(const std::vector<int>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += Num(numbers[i]);
    // A run of two is written as a pair: 4, 5 gives "4, 5", while 4, 5, 6 gives "4 to 6".
    if (j > i) out += (j == i + 1 ? ", " : " to ") + Num(numbers[j]);
    i = j + 1;
  }
  return out;
}

// Stores one line even for empty text, and one more for each line-end character in it. All the
// pieces keep the same source line, and the length is checked for each piece, not for the whole
// text.
void TextBuilder::Add(std::string_view text, int sourceLine, bool generated) {
  size_t at = 0;
  bool split = false;
  while (true) {
    size_t end = text.find(static_cast<char>(kLineEnd), at);
    std::string part(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
    if (part.size() > static_cast<size_t>(kMaxScriptLine)) {
      r_.Warning(source_.Path, sourceLine,
                 "the line is " + Num(static_cast<long>(part.size())) +
                     " characters long; script lines "
                     "hold at most 120 (the rest is lost)");
    }
    // An overlong line is stored at full length, so the sizes that Positions adds up are those of
    // the lines Encode passes on.
    Lines.push_back({std::move(part), sourceLine, generated});
    if (end == std::string_view::npos) break;
    split = true;
    at = end + 1;
  }
  if (split) {
    r_.Warning(source_.Path, sourceLine,
               "the character " + Show(std::string(1, static_cast<char>(kLineEnd))) +
                   " is the line end of the content files: the line is cut in two there");
  }
}

// The + 1 counts the line-end byte of each line. With start 100, the lines "ab" and "" give 100,
// 103 and 104.
std::vector<int32_t> TextBuilder::Positions(int64_t start) const {
  std::vector<int32_t> out;
  int64_t at = start;
  for (const auto& l : Lines) {
    out.push_back(static_cast<int32_t>(at));
    at += static_cast<int64_t>(l.Text.size()) + 1;
  }
  // The extra last entry is the end of the text. A section that starts after the last stored line
  // has Size() as its index and looks up this entry.
  out.push_back(static_cast<int32_t>(at));
  return out;
}

std::string TextBuilder::Encode() const {
  std::vector<std::string> texts;
  texts.reserve(Lines.size());
  for (const auto& l : Lines) texts.push_back(l.Text);
  return EncodeScriptLines(texts);
}

namespace {

// Edits (a letter added, dropped, changed, or two swapped) from a to b.
size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance between the first i letters of a and the first j letters of b; row 0
  // and column 0 are pure additions and removals.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Two swapped neighbours cost one edit, not two: "titel" is 1 away from "title".
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The directive name nearest to name, when one is clearly nearest: at most
// two edits away, fewer than half its letters, and no other as near.
std::optional<std::string> NearestDirective(const std::string& name) {
  std::optional<std::string> best;
  // Starting at 3 means that only a distance of 0 to 2 can win. Ties counted at a larger distance
  // are cleared when a nearer name turns up.
  size_t bestDistance = 3, ties = 0;
  for (const auto& d : DirectiveTable()) {
    std::string candidate = d.Name;
    // Any name of one or two characters is within two edits of these two, so they would compete
    // with real names.
    if (candidate == "--" || candidate == "@") continue;
    size_t distance = EditDistance(name, candidate);
    if (distance < bestDistance) {
      best = candidate, bestDistance = distance, ties = 0;
    } else if (distance == bestDistance) {
      ++ties;
    }
  }
  // "hnt" is 1 edit from "hint", and 2 < 4 passes; "hi" is 2 edits from it, and 4 >= 4 is refused.
  if (!best || ties > 0 || 2 * bestDistance >= std::max(name.size(), best->size())) {
    return std::nullopt;
  }
  return best;
}

}  // namespace

// The reader's own table has already failed to match, so an exact match in the full table means
// the directive is one of another file kind. The spelling guess comes only after that.
void UnknownDirective(const SourceFile& source, const SourceEntry& e, Reporter& r) {
  for (const auto& d : DirectiveTable()) {
    if (e.Name == d.Name) {
      r.Error(source.Path, e.Line, "@" + e.Name + " belongs in " + d.Files);
      return;
    }
  }
  if (auto nearest = NearestDirective(e.Name)) {
    r.Error(source.Path, e.Line,
            "unknown directive @" + e.Name + ": did you mean @" + *nearest + "?");
    return;
  }
  r.Error(source.Path, e.Line,
          "unknown directive @" + e.Name +
              " (a script line that starts with @ is "
              "written @@)");
}

void WarnIndentedDirective(const SourceFile& source, const SourceEntry& e, Reporter& r) {
  if (e.Type != SourceEntry::Kind::Script) return;
  size_t b = e.Text.find_first_not_of(' ');
  // An @ in column 1 (b == 0) is not indented, and npos stands for an empty or blank line.
  if (b == 0 || b == std::string::npos || e.Text[b] != '@') return;
  // In "  @section 4" b is 2 and the next space is at 10, so the length is 7. Without a space the
  // length becomes huge and substr stops at the end of the text.
  std::string name = e.Text.substr(b + 1, e.Text.find(' ', b) - b - 1);
  for (const auto& d : DirectiveTable()) {
    if (name == d.Name) {
      r.Warning(source.Path, e.Line, "a directive starts in column 1: this line is a script line");
      return;
    }
  }
}

void CheckTitle(const SourceFile& s, int line, const std::string& text, size_t field, Reporter& r) {
  if (text.size() > field) {
    r.Warning(s.Path, line,
              "the title is " + Num(static_cast<long>(text.size())) +
                  " characters long; only the first " + Num(static_cast<long>(field)) +
                  " are kept");
  } else if (text.size() > 78) {
    r.Warning(s.Path, line, "the title bar shows only the first 78 characters of the title");
  }
  if (text.find(',') != std::string::npos) {
    size_t c1 = text.find(',');
    size_t c2 = text.find(',', c1 + 1);
    // "15,4,Colours" has its commas at 2 and 4, so "15" and "4" are tested as numbers. A title
    // with a single comma can never hold a pair.
    bool pair = c2 != std::string::npos && NumberValue(text.substr(0, c1)) &&
                NumberValue(text.substr(c1 + 1, c2 - c1 - 1));
    if (!pair) {
      r.Warning(s.Path, line,
                "a title with a \",\" must start with a colour pair (15,4,...): otherwise "
                "the title bar takes its first two fields as the colours");
    }
  }
  if (text.find('~') != std::string::npos) {
    r.Warning(s.Path, line, "titles take no escapes: the ~ is printed as it stands");
  }
}

void CheckIntroLine(const SourceFile& s, int line, const std::string& text, Reporter& r) {
  if (text.size() > 70) {
    r.Warning(s.Path, line,
              "the introduction line is " + Num(static_cast<long>(text.size())) +
                  " characters long; only the first 70 are kept");
  }
}

const DirectiveInfo kHintDirective = {
    "hint", "@hint [TEXT]", "topicN.lesson, sample-test.lesson",
    "one line of the hint of the guided question (#QT) whose answer lines it follows, in a test "
    "question; @hint alone is an empty line"};

void FileReader::CloseGuided(const SourceEntry& e) {
  // This runs before the next entry is handled, so the "#X" lands in the question's own section
  // and the next section's start index comes after it.
  if (TakesHint()) Text.Add("#X", Pending.LastLine, true);
  // While answers are still due, a script line is the next answer and the question stays open. A
  // directive at that point drops the question without a "#X".
  if (Pending.Open && Pending.AnswersLeft > 0 && e.Type == SourceEntry::Kind::Script) return;
  Pending = {};
}

void FileReader::NoteGuided(size_t from) {
  for (size_t i = from; i < Text.Size(); ++i) {
    const StoredLine& line = Text.Lines[i];
    if (Pending.Open) {
      // An answer; or a line cut off an answer by the line-end character,
      // which then stands where the hint goes.
      if (Pending.AnswersLeft > 0) --Pending.AnswersLeft;
      Pending.LastLine = line.SourceLine;
      continue;
    }
    auto count = GuidedAnswerCount(line.Text);
    // A count of 3 takes the next three stored lines as answers, after which TakesHint() is true.
    // With a count of 0 it is true at once, and LastLine is then the question's own line.
    if (InQuestion && count) Pending = {true, *count, line.SourceLine};
  }
}

void AddHintLine(FileReader& reader, const SourceEntry& e) {
  if (!reader.TakesHint()) {
    reader.Error(e.Line,
                 "@hint belongs directly after the answer lines of a guided question (#QT) in a "
                 "test question (or after another @hint)");
    return;
  }
  if (ReaderEndsSection(e.Argument)) {
    reader.Error(e.Line, "this hint line ends with #X, which ends the section: write it otherwise");
    return;
  }
  size_t before = reader.Text.Size();
  reader.Text.Add(e.Argument, e.Line);
  // The text may have been cut at a line-end character, so every piece is marked as a hint.
  for (size_t i = before; i < reader.Text.Size(); ++i) reader.Text.Lines[i].Hint = true;
  reader.Pending.LastLine = e.Line;
}

std::string RegionName(const char* kind, int n) { return std::string(kind) + " " + Num(n); }

// Starts at 0, 4 and 9 with end 12 give the regions 0-4, 4-9 and 9-12. Of two starts at the same
// index the earlier one gets an empty region, and its anchor is still added.
void AddRegions(ScriptUnit& unit, std::vector<RegionStart> starts, size_t end) {
  std::stable_sort(starts.begin(), starts.end(), [](const RegionStart& a, const RegionStart& b) {
    return a.Region.Begin < b.Region.Begin;
  });
  for (size_t k = 0; k < starts.size(); ++k) {
    ScriptRegion region = starts[k].Region;
    region.End = k + 1 < starts.size() ? starts[k + 1].Region.Begin : end;
    if (!starts[k].Anchor.empty()) {
      unit.Anchors.push_back({region.Begin, region.DirectiveLine, starts[k].Anchor});
    }
    unit.Regions.push_back(region);
  }
}

void SortAnchors(ScriptUnit& unit) {
  std::stable_sort(unit.Anchors.begin(), unit.Anchors.end(),
                   [](const ScriptAnchor& a, const ScriptAnchor& b) { return a.Index < b.Index; });
}

}  // namespace tess::lessons
