/*
 * Turns lists of script lines into content files on disk and reads back from the screen what the
 * engine made of them. Both file writers settle the size of the index or header first, so that
 * positions count from the start of the file, and write everything in one piece at the end. The
 * fixture plays its scripts through the same course writer.
 */
#include "script_test_support.h"

#include <stdexcept>

#include "platform/cp437.h"
#include "records/progress_file.h"
#include "screen/screen.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess::testing {

std::string Cp(std::string_view utf8) {
  auto converted = Utf8ToCp437(utf8);
  if (!converted) throw std::invalid_argument("no code page 437 form");
  return *converted;
}

std::vector<int32_t> WriteCourseFile(const std::vector<std::vector<std::string>>& sections,
                                     const std::string& name) {
  CourseIndex index;
  std::string text;
  // The index size follows from the number of sections alone, so positions are final at once: with
  // a 20-byte index and a first section of 6 bytes, the sections start at 20 and 26.
  auto position = static_cast<int32_t>(CourseIndexSize(static_cast<int>(sections.size())));
  for (const auto& lines : sections) {
    index.SectionPos.push_back(position + static_cast<int32_t>(text.size()));
    text += EncodeScriptLines(lines);
  }
  WriteFile(name, EncodeCourseIndex(index) + text);
  return index.SectionPos;
}

TopicFileHeader WriteTopicFile(const TopicFileSpec& topic, const std::string& name) {
  TopicFileHeader h;
  h.PreTestTitle = topic.PreTestTitle;
  h.PostTestTitle = topic.PostTestTitle;
  h.PreTestIntroFlag = topic.PreTestIntroFlag;
  h.PostTestIntroFlag = topic.PostTestIntroFlag;
  // Intro lines given for a test whose flag is off are left out of the header.
  if (topic.PreTestIntroFlag) h.PreTestIntro = topic.PreTestIntro;
  if (topic.PostTestIntroFlag) h.PostTestIntro = topic.PostTestIntro;
  if (!topic.PreTestIntroFlag) h.PreTestIntroMarker = 'N';
  if (!topic.PostTestIntroFlag) h.PostTestIntroMarker = 'N';
  h.PreTestPos.assign(topic.PreTests.size(), 0);
  h.PostTestPos.assign(topic.PostTests.size(), 0);
  h.PagePos.assign(topic.Pages.size(), 0);
  h.BranchPoints = topic.BranchPoints;
  // The header's size depends only on its counts, so the positions can be
  // filled in after it has been measured once.
  auto at = static_cast<int32_t>(TopicFileHeaderSize(h));
  std::string text;
  // Returns where the lines will start, then appends them, so the order of the calls below is the
  // order of the text in the file.
  auto place = [&](const std::vector<std::string>& lines) {
    int32_t p = at + static_cast<int32_t>(text.size());
    text += EncodeScriptLines(lines);
    return p;
  };
  for (size_t i = 0; i < topic.PreTests.size(); ++i) h.PreTestPos[i] = place(topic.PreTests[i]);
  for (size_t i = 0; i < topic.PostTests.size(); ++i) h.PostTestPos[i] = place(topic.PostTests[i]);
  h.TutorialStart = place(topic.Prologue);
  for (size_t i = 0; i < topic.Pages.size(); ++i) h.PagePos[i] = place(topic.Pages[i]);
  WriteFile(name, EncodeTopicFileHeader(h) + text);
  return h;
}

std::string ScreenText(int col, int row, int length) {
  std::string cp;
  for (int c = col; c < col + length; ++c) cp += static_cast<char>(CellAt(c, row).Ch);
  return Cp437ToUtf8(cp);
}

uint8_t AttrAt(int col, int row) { return CellAt(col, row).Attr; }
uint8_t Attr(int fg, int bg) { return MakeAttr(fg, bg); }

HeadlessPlatform::Options ScriptTest::HostOptions() {
  HeadlessPlatform::Options o;
  o.RunPrograms = false;
  return o;
}

ScriptTest::ScriptTest() : ProgramFixture(HostOptions()) {}

// The hook is not part of the fixture, so one set by a test would otherwise still be there for the
// next.
ScriptTest::~ScriptTest() { SetSaveFaultHook(nullptr); }

void ScriptTest::PlaySection(const std::vector<std::string>& lines) {
  // A lone #X fills section 0, which puts the lines in section 1.
  WriteCourseFile({{"#X"}, lines});
  PlayCourseSection(1);
}

void ScriptTest::Interpret(std::string_view line) {
  ScriptLine = std::string(line);
  InterpretLine();
}

}  // namespace tess::testing
