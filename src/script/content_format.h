// The binary layouts of the content files: the course file, the topic files,
// the sample test and the help file. This is the one definition of them; the
// player reads through it and the lesson compiler writes and reads through it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// Every stored byte of script text is the script byte minus ContentShift,
// modulo 256. Headers are stored plain.
constexpr uint8_t kContentShift = 77;
constexpr uint8_t kLineEnd = 234;    // after the shift is undone
constexpr uint8_t kPageMark = 136;   // first character of a tutorial page's first line
constexpr uint8_t kHelpPageEnd = ']';

constexpr uint8_t UnshiftByte(uint8_t stored) { return static_cast<uint8_t>(stored + kContentShift); }
constexpr uint8_t ShiftByte(uint8_t script) { return static_cast<uint8_t>(script - kContentShift); }

// Script text as stored: each line shifted and followed by the stored LineEnd.
std::string EncodeScriptLines(const std::vector<std::string>& lines);

constexpr int kMaxScriptLine = 120;
constexpr int kMaxCourseSections = 50;
constexpr int kMaxIntroLines = 16;
constexpr int kMaxTestQuestions = 10;
constexpr int kMaxTutorialPages = 150;
constexpr int kMaxBranchPoints = 18;
constexpr int kMaxBranchChoices = 10;
constexpr int kMaxHelpTopics = 10;

constexpr int kTitleFieldSize = 80;      // length byte + 79
constexpr int kIntroFieldSize = 71;      // length byte + 70
constexpr int kBranchPointSize = 49;
constexpr int kSampleTestBlockSize = 1434;
constexpr int kSampleTitleFieldSize = 256;
constexpr int kHelpTopicSize = 37;
constexpr int kHelpNameFieldSize = 31;

// A reader of header bytes: the player's file channel (which throws on a read
// past the end) or the compiler's view of a file in memory.
using ByteReader = std::function<uint8_t()>;

int32_t ReadInt32(const ByteReader& read);
// A length byte and the characters, the field padded to fieldSize; bytes after
// the length are ignored. A length over fieldSize - 1 is cut to it.
std::string ReadTextField(const ByteReader& read, int fieldSize);

void AppendInt32(std::string& out, int32_t value);
void AppendTextField(std::string& out, std::string_view text, int fieldSize);

// Course file: position of section 0, N, positions 1..N, script text.
struct CourseIndex {
  std::vector<int32_t> SectionPos;   // entries 0..N
};
// Reads the index; a count over 50 is a format error (kErrorBadFormat).
CourseIndex ReadCourseIndex(const ByteReader& read);
std::string EncodeCourseIndex(const CourseIndex& index);
int CourseIndexSize(int sectionCount);   // bytes for sections 0..N, N = sectionCount - 1

struct BranchPoint {
  int32_t StartPos = 0;
  uint8_t ChoiceCount = 0;
  std::array<int32_t, kMaxBranchChoices + 1> TargetPos{};   // 1..10
  int32_t ContinuePos = 0;
  bool operator==(const BranchPoint&) const = default;
};

// A topic file's header as stored (fields 1 to 18), with its counts.
struct TopicFileHeader {
  int32_t Unused = 0;
  std::string PreTestTitle;
  bool PreTestIntroFlag = false;            // field 3 is "Y"
  uint8_t PreTestIntroMarker = 0;           // field 3's byte when it is not "Y"
  std::vector<std::string> PreTestIntro;
  std::string PostTestTitle;
  bool PostTestIntroFlag = false;
  uint8_t PostTestIntroMarker = 0;
  std::vector<std::string> PostTestIntro;
  std::vector<int32_t> PreTestPos;          // 1..PreTestCount
  std::vector<int32_t> PostTestPos;
  std::vector<int32_t> PagePos;             // 1..P
  std::vector<BranchPoint> BranchPoints;    // 1..B
  int32_t TutorialStart = 0;                // PagePos 0
};

// Reads fields 1 to 18 in order. A count over its limit is a format error
// (kErrorBadFormat).
TopicFileHeader ReadTopicFileHeader(const ByteReader& read);
std::string EncodeTopicFileHeader(const TopicFileHeader& header);
size_t TopicFileHeaderSize(const TopicFileHeader& header);

struct SampleTestBlock {
  std::string Title;
  uint8_t IntroCount = 0;
  uint8_t QuestionCount = 0;
  std::array<std::string, kMaxIntroLines + 1> Intro;        // 1..16
  std::array<int32_t, kMaxTestQuestions + 1> QuestionPos{};  // 1..10
};
SampleTestBlock ReadSampleTestBlock(const ByteReader& read);
std::string EncodeSampleTestBlock(const SampleTestBlock& block);

struct HelpTopic {
  std::string TopicName;
  uint8_t Rows = 0;
  uint8_t Width = 0;
  int32_t TextPos = 0;
  bool operator==(const HelpTopic&) const = default;
};
struct HelpIndex {
  int32_t Unused = 0;
  std::vector<HelpTopic> Topics;   // 1..N
};
// A count of 0 or over 10 is a format error (kErrorBadFormat).
HelpIndex ReadHelpIndex(const ByteReader& read);
std::string EncodeHelpIndex(const HelpIndex& index);

// A reader over bytes in memory; a read past the end throws
// RuntimeError(kErrorReadPastEnd).
ByteReader MemoryReader(std::string_view bytes, size_t& position);

}  // namespace tess
