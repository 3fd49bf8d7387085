/*
 * Builds small course, topic and sample-test files in memory and packs them into named inputs for
 * the script target. Each file starts with a header holding byte positions of the text behind it,
 * so the builders work out the header's size first, note where each piece of text lands, and join
 * the two last. ScriptSeeds writes the script lines, passes them through these builders, and puts
 * four control bytes in front of the joined parts. Nothing is kept between calls.
 */
#include "fuzz_seeds.h"

#include <cstdint>

#include "fuzz_support.h"
#include "script/content_format.h"

namespace tess::fuzz {
namespace {

std::string Course(const std::vector<std::vector<std::string>>& sections) {
  CourseIndex index;
  std::string text;
  // The index size depends on the number of sections alone, so positions can be fixed before the
  // index is encoded. With an index of N bytes and a first section of k bytes, the sections start
  // at N and N + k.
  auto at = static_cast<int32_t>(CourseIndexSize(static_cast<int>(sections.size())));
  for (const auto& lines : sections) {
    index.SectionPos.push_back(at + static_cast<int32_t>(text.size()));
    text += EncodeScriptLines(lines);
  }
  return EncodeCourseIndex(index) + text;
}

std::string Topic(const std::vector<std::string>& prologue,
                  const std::vector<std::vector<std::string>>& pages) {
  TopicFileHeader h;
  h.PreTestTitle = "Pre";
  h.PostTestTitle = "Post";
  h.PreTestIntroFlag = true;
  h.PreTestIntro = {"intro"};
  h.PreTestPos = {0};
  // Zeros hold the places: the header must have its final number of pages, positions and branch
  // points before TopicFileHeaderSize measures it. After that only values may change, or every
  // position would be off.
  h.PagePos.assign(pages.size(), 0);
  BranchPoint bp;
  bp.ChoiceCount = 2;
  h.BranchPoints = {bp};
  auto at = static_cast<int32_t>(TopicFileHeaderSize(h));
  std::string text;
  h.TutorialStart = at;
  text += EncodeScriptLines(prologue);
  for (size_t i = 0; i < pages.size(); ++i) {
    h.PagePos[i] = at + static_cast<int32_t>(text.size());
    text += EncodeScriptLines(pages[i]);
  }
  // The only pre-test position shares the prologue's text, so no separate question has to be
  // encoded.
  h.PreTestPos[0] = h.TutorialStart;
  return EncodeTopicFileHeader(h) + text;
}

std::string SampleTest() {
  SampleTestBlock block;
  block.Title = "Sample";
  block.IntroCount = 1;
  block.Intro[1] = "intro";
  block.QuestionCount = 1;
  std::string head;
  // These two 32-bit values fill bytes 0 to 7, so the block starts at 8, the number the second one
  // holds, and the questions follow at 8 + kSampleTestBlockSize. Intro and QuestionPos are filled
  // from index 1, where the script target's loop also begins.
  AppendInt32(head, 0);
  AppendInt32(head, 8);
  std::string questions = EncodeScriptLines({"Question ~Yone~N", "#X"});
  block.QuestionPos[1] = 8 + kSampleTestBlockSize;
  return head + EncodeSampleTestBlock(block) + questions;
}

// The script target's input: section, page, page counter, flags, then the
// course, the topic file and the sample test (no help file, the walking keys).
std::string Input(uint8_t section, uint8_t page, uint8_t counter, uint8_t flags,
                  const std::string& course, const std::string& topic) {
  // The topic's bytes also go in as the fourth part, which the target writes as the sample test
  // file. The "sample-test" seed calls ScriptInput itself to supply a proper block there.
  return ScriptInput(section, page, counter, flags, {course, topic, "", topic, ""});
}

// A string and not a char, so that kMark + "1" joins text instead of moving a pointer.
const std::string kMark(1, static_cast<char>(kPageMark));

}  // namespace

std::string ScriptInput(uint8_t section, uint8_t page, uint8_t counter, uint8_t flags,
                        const std::vector<std::string>& parts) {
  // The order must match the target, which reads bytes 0 to 3 and splits the rest into five parts.
  std::string out;
  out += static_cast<char>(section);
  out += static_cast<char>(page);
  out += static_cast<char>(counter);
  out += static_cast<char>(flags);
  return out + JoinParts(parts);
}

std::vector<std::pair<std::string, std::string>> ScriptSeeds() {
  // Odd forms stand among the ordinary commands: an argument list ending in a comma, an empty
  // line, and a text line ending in a single ~.
  const std::vector<std::string> layout = {"#EF",
                                           "#T14,1,Title",
                                           "#BN,10,5,50,10,2,0,1,2",
                                           "Boxed",
                                           "~Ycentred~N",
                                           "#BO,10,5,40,10,2,1,0,1",
                                           "message",
                                           "#C10,R5",
                                           "#R7",
                                           "#D1",
                                           "#EW,15,1",
                                           "#ES,5,6,20,9,0,7",
                                           "#EL,5,",
                                           "#HF,2,2,4,3,177",
                                           "#HH,1,4,80,2",
                                           "#HV,6,2,5,1,12,3",
                                           "#HP,A,U,5,5",
                                           "#HS,3,3,5,4,0,6",
                                           "#NE",
                                           "#ND",
                                           "#NC",
                                           "#NB",
                                           "#U/nonexistent,a b",
                                           "#F",
                                           "{console ~Y line",
                                           "",
                                           "~K~Sclick~k~s ~~ ~",
                                           "#X"};
  const std::vector<std::string> pictures = {
      "#AH,1,3", "one",  "#D1",        "three",  "#AR,1,2", "Remember",         "this",
      "#AP,0,1", "hand", "#AL,2,15,1", "Banner", "two",     "#AC,10,5,14,0,Hi", "#X"};
  const std::vector<std::string> effects = {"#SS,L,10,5,20,8,3",
                                            "#SS,R,10,5,20,8,1",
                                            "#SS,U,1,3,80,6,1",
                                            "#SS,D,1,10,80,20,1",
                                            "#SK,S,1",
                                            "#SK,R,U,1",
                                            "#SK,R,N,5",
                                            "#SK,P,N,1,1,1,10,2,30,10",
                                            "#SK,P,L,1,5,5,15,8",
                                            "#SK,D,1",
                                            "#SM,C,1,1,10,2,30,10",
                                            "#SM,D,1,1,10,2,30,10",
                                            "#X"};
  // The first two pages have no #X, so reading on from page 1 runs into the mark of page 2. The
  // third has its #X at the end of a text line, not on a line of its own.
  const std::string tutorial = Topic({"prologue", "#X"}, {{kMark + "1", "page one"},
                                                          {kMark + "2", "#AH,0,1", "page two"},
                                                          {kMark + "3", "page three #X"}});
  const std::string course = Course({{"#X"}, layout, pictures, effects});
  // The flags vary too: 1 is monochrome, 2 is no mouse. Counter 40 goes far beyond the three pages
  // when the target steps back. "unterminated" has a last section without #X and a topic file cut
  // to at most 400 bytes; "overlong-line" puts #X behind 300 other characters and leaves the topic
  // and sample test empty.
  return {
      {"layout", Input(1, 1, 0, 0, course, tutorial)},
      {"pictures", Input(2, 2, 3, 1, course, tutorial)},
      {"effects", Input(3, 3, 40, 2, course, tutorial)},
      {"sample-test", ScriptInput(1, 1, 0, 0, {course, tutorial, "", SampleTest(), ""})},
      {"unterminated", Input(1, 1, 1, 0, Course({{"#X"}, {"no end"}}), tutorial.substr(0, 400))},
      {"overlong-line", Input(1, 1, 1, 0, Course({{"#X"}, {std::string(300, 'x') + "#X"}}), "")},
  };
}

}  // namespace tess::fuzz
