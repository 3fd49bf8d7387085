// help.lesson: topics, each a page of plain lines closed by a "]" line, and
// the index with each page's rows and width.
#include <algorithm>

#include "lessons/compile_common.h"
#include "script/content_format.h"

namespace tess::lessons {

// Collects the topics in file order; the last one is the page being read. First and Close are
// indexes into Text.Lines, and the page is the lines from First up to but not including Close.
struct HelpReader : FileReader {
  using FileReader::FileReader;
  struct Topic {
    std::string Name;
    int Line = 0;
    size_t First = 0;  // the page's first line
    size_t Close = 0;  // its closing "]" line
    bool Closed = false;
    bool WarnedAfterEnd = false;
    // The source line of the latest line read for this topic, given to a "]" that the compiler
    // adds.
    int LastLine = 0;
    int Rows = 0;
    int Width = 0;
  };
  std::vector<Topic> Topics;
  bool WarnedLeading = false;
};

namespace {

// Closes a topic's page (with a "]" of the compiler's when it has none) and
// measures it.
void FinishTopic(HelpReader& h, HelpReader::Topic& t) {
  // May append a line, so it has to run before the next topic records its First, or the "]" would
  // open that topic's page.
  if (!t.Closed) {
    t.Close = h.Text.Size();
    h.Text.Add(std::string(1, static_cast<char>(kHelpPageEnd)), t.LastLine, true);
  }
  t.Rows = static_cast<int>(t.Close - t.First);
  for (size_t i = t.First; i < t.Close; ++i) {
    const StoredLine& line = h.Text.Lines[i];
    t.Width = std::max(t.Width, static_cast<int>(line.Text.size()));
    if (line.Text.size() > 75) {
      h.Warning(line.SourceLine, "the line is " + Num(static_cast<long>(line.Text.size())) +
                                     " characters long; help lines hold at most 75");
    }
  }
  std::string name = "help topic \"" + Show(t.Name) + "\"";
  if (t.Rows == 0) h.Warning(t.Line, name + " has no lines");
  if (t.Rows > 17)
    h.Warning(t.Line, name + " has " + Num(t.Rows) + " lines; a help page holds at most 17");
  // The Rows test also keeps Close - 1 from falling before the page's first line.
  if (t.Rows > 0 && h.Text.Lines[t.Close - 1].Text.empty()) {
    h.Warning(h.Text.Lines[t.Close - 1].SourceLine,
              name +
                  " ends with an empty line, shown as an empty row at the foot of its page "
                  "(use @-- to space topics)");
  }
}

void ReadTopic(HelpReader& h, const SourceEntry& e) {
  if (!h.Topics.empty()) FinishTopic(h, h.Topics.back());
  // Testing for equality reports the limit once, at the eleventh topic. The topic is still added,
  // so the lines that follow are measured as its own and not as part of the tenth.
  if (h.Topics.size() == static_cast<size_t>(kMaxHelpTopics)) {
    h.Error(e.Line, "the help file holds at most 10 topics");
  }
  if (e.Argument.size() > static_cast<size_t>(kHelpNameFieldSize - 1)) {
    h.Warning(e.Line, "the topic name is " + Num(static_cast<long>(e.Argument.size())) +
                          " characters long; only the first 30 are kept");
  }
  HelpReader::Topic t;
  t.Name = e.Argument;
  t.Line = t.LastLine = e.Line;
  t.First = h.Text.Size();
  h.Topics.push_back(t);
}

// A line falls before the first topic, into an open page or behind a closed one. It is stored in
// all three cases, so it counts in the byte positions; only the open page grows by it.
void ReadPageLine(HelpReader& h, const SourceEntry& e) {
  WarnIndentedDirective(h.Source, e, h.R);
  if (h.Topics.empty()) {
    h.Text.Add(e.Text, e.Line);
    // Blank lines pass without a warning, and the flag limits the message to the first line with
    // text.
    if (!e.Text.empty() && !h.WarnedLeading) {
      h.Warning(e.Line, "this line stands before the first @topic and is never shown");
      h.WarnedLeading = true;
    }
    return;
  }
  HelpReader::Topic& t = h.Topics.back();
  t.LastLine = e.Line;
  if (t.Closed) {
    h.Text.Add(e.Text, e.Line);
    if (!t.WarnedAfterEnd && !e.Text.empty()) {
      h.Warning(e.Line, "this line comes after the page's closing ] and is never shown");
      t.WarnedAfterEnd = true;
    }
    return;
  }
  // Add may cut the line in several pieces, and any of them can start with "]". The first that
  // does closes the page, and the later pieces stay outside it.
  size_t before = h.Text.Size();
  h.Text.Add(e.Text, e.Line);
  // A line that starts with "]" closes the page; the compiler then adds none.
  for (size_t i = before; i < h.Text.Size() && !t.Closed; ++i) {
    const std::string& line = h.Text.Lines[i].Text;
    if (!line.empty() && static_cast<uint8_t>(line[0]) == kHelpPageEnd) {
      t.Closed = true;
      t.Close = i;
    }
  }
}

std::string EncodeHelp(const HelpReader& h) {
  HelpIndex index;
  // The text starts behind the index, which takes 5 bytes and kHelpTopicSize more for each topic.
  auto positions = h.Text.Positions(5 + kHelpTopicSize * static_cast<int64_t>(h.Topics.size()));
  for (const auto& t : h.Topics) {
    // Rows and Width are stored in one byte each. Without the limit a page of 300 lines would be
    // written as 44.
    index.Topics.push_back({t.Name, static_cast<uint8_t>(std::min(t.Rows, 255)),
                            static_cast<uint8_t>(std::min(t.Width, 255)), positions[t.First]});
  }
  return EncodeHelpIndex(index) + h.Text.Encode();
}

}  // namespace

const std::vector<DirectiveEntry<HelpReader>>& HelpDirectives() {
  static const std::vector<DirectiveEntry<HelpReader>> table = {
      {{"topic", "@topic NAME", "help.lesson",
        "a help topic (at most 10, name at most 30 characters); its page lines follow"},
       ReadTopic},
  };
  return table;
}

std::string CompileHelp(const SourceFile& source, Reporter& r) {
  int errorsBefore = r.ErrorCount();
  HelpReader h(source, r);
  ReadEntries(h, HelpDirectives(), ReadPageLine);
  if (h.Topics.empty()) {
    h.Error(kWholeFile, "no help topic is defined (@topic NAME)");
    return {};
  }
  // ReadTopic finishes a topic only when another follows, so the last one is closed here. This
  // comes after the check for no topics, because back() needs one, and before encoding, which
  // needs its Rows and Width.
  FinishTopic(h, h.Topics.back());
  if (r.ErrorCount() > errorsBefore || source.Faulty) return {};
  return EncodeHelp(h);
}

}  // namespace tess::lessons
