/*
 * Turns the headers of the content files into structs and back, one byte at a time. Reading pulls
 * bytes from a ByteReader in stored order, so every Read function leaves the reader just after
 * what it took, and the next call depends on that. Each Encode function mirrors its reader field
 * for field, and a change to one side needs the same change to the other. Counts over their limits
 * raise kErrorBadFormat instead of being cut. Header fields are stored plain; only script text
 * goes through ShiftByte.
 */
#include "script/content_format.h"

#include <algorithm>

#include "platform/runtime_error.h"

namespace tess {

std::string EncodeScriptLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    for (char c : line) out += static_cast<char>(ShiftByte(static_cast<uint8_t>(c)));
    // The line end is shifted like the text: 234 - 77 = 157 is the byte stored, and unshifting it
    // gives 234 again.
    out += static_cast<char>(ShiftByte(kLineEnd));
  }
  return out;
}

// Least significant byte first: the bytes 16, 2, 0, 0 give 16 + 2 * 256 = 528. Collecting in an
// unsigned value keeps the shift into the top bit well defined.
int32_t ReadInt32(const ByteReader& read) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(read()) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string ReadTextField(const ByteReader& read, int fieldSize) {
  uint8_t length = read();
  std::string text;
  // Runs over the whole field even when the text is short, because the padding must be consumed
  // for the next field to start at the right byte.
  for (int i = 1; i < fieldSize; ++i) {
    char c = static_cast<char>(read());
    if (i <= length) text += c;
  }
  return text;
}

void AppendInt32(std::string& out, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Writes exactly fieldSize bytes: the length, the text cut to fieldSize - 1, then zeros. The
// length fits its byte because the largest field, 256, leaves 255 characters.
void AppendTextField(std::string& out, std::string_view text, int fieldSize) {
  size_t length = std::min(text.size(), static_cast<size_t>(fieldSize - 1));
  out += static_cast<char>(length);
  out.append(text.substr(0, length));
  out.append(static_cast<size_t>(fieldSize - 1) - length, '\0');
}

CourseIndex ReadCourseIndex(const ByteReader& read) {
  CourseIndex index;
  index.SectionPos.push_back(ReadInt32(read));
  // The count leaves out section 0, whose position came before it: a count of 3 gives four entries
  // in SectionPos.
  int count = read();
  if (count > kMaxCourseSections) throw RuntimeError(kErrorBadFormat);
  for (int i = 0; i < count; ++i) index.SectionPos.push_back(ReadInt32(read));
  return index;
}

// An empty index is written as position 0 and count 0, which reads back as an index with the one
// entry 0.
std::string EncodeCourseIndex(const CourseIndex& index) {
  std::string out;
  AppendInt32(out, index.SectionPos.empty() ? 0 : index.SectionPos[0]);
  int count = index.SectionPos.empty() ? 0 : static_cast<int>(index.SectionPos.size()) - 1;
  out += static_cast<char>(count);
  for (int i = 1; i <= count; ++i) AppendInt32(out, index.SectionPos[i]);
  return out;
}

// The 5 is section 0's position plus the count byte. Three sections take 5 + 4 * 2 = 13 bytes.
int CourseIndexSize(int sectionCount) { return 5 + 4 * std::max(0, sectionCount - 1); }

namespace {

// Checks the count before the caller reads a single element, so a bad count cannot start a long
// run of reads.
uint8_t ReadCount(const ByteReader& read, int limit) {
  uint8_t count = read();
  if (count > limit) throw RuntimeError(kErrorBadFormat);
  return count;
}

// Only "Y" is followed by a count and lines. Any other byte is the whole field and is kept in
// marker, so that AppendIntro can write the same byte back.
void ReadIntro(const ByteReader& read, bool& flag, uint8_t& marker, std::vector<std::string>& lines) {
  uint8_t b = read();
  flag = b == 'Y';
  marker = flag ? 0 : b;
  if (!flag) return;
  uint8_t count = ReadCount(read, kMaxIntroLines);
  for (int i = 0; i < count; ++i) lines.push_back(ReadTextField(read, kIntroFieldSize));
}

void AppendIntro(std::string& out, bool flag, uint8_t marker, const std::vector<std::string>& lines) {
  if (!flag) {
    // A marker of "Y" without the flag is written as 0; otherwise ReadIntro would take the next
    // field for a line count.
    out += static_cast<char>(marker == 'Y' ? 0 : marker);
    return;
  }
  out += 'Y';
  out += static_cast<char>(lines.size());
  for (const auto& line : lines) AppendTextField(out, line, kIntroFieldSize);
}

void ReadPositions(const ByteReader& read, int limit, std::vector<int32_t>& positions) {
  uint8_t count = ReadCount(read, limit);
  for (int i = 0; i < count; ++i) positions.push_back(ReadInt32(read));
}

void AppendPositions(std::string& out, const std::vector<int32_t>& positions) {
  out += static_cast<char>(positions.size());
  for (int32_t p : positions) AppendInt32(out, p);
}

}  // namespace

TopicFileHeader ReadTopicFileHeader(const ByteReader& read) {
  TopicFileHeader h;
  h.Unused = ReadInt32(read);
  h.PreTestTitle = ReadTextField(read, kTitleFieldSize);
  ReadIntro(read, h.PreTestIntroFlag, h.PreTestIntroMarker, h.PreTestIntro);
  h.PostTestTitle = ReadTextField(read, kTitleFieldSize);
  ReadIntro(read, h.PostTestIntroFlag, h.PostTestIntroMarker, h.PostTestIntro);
  ReadPositions(read, kMaxTestQuestions, h.PreTestPos);
  ReadPositions(read, kMaxTestQuestions, h.PostTestPos);
  ReadPositions(read, kMaxTutorialPages, h.PagePos);
  uint8_t branches = ReadCount(read, kMaxBranchPoints);
  for (int i = 0; i < branches; ++i) {
    BranchPoint bp;
    bp.StartPos = ReadInt32(read);
    bp.ChoiceCount = read();
    // All ten targets are stored whatever ChoiceCount says, so a branch point takes 4 + 1 + 40 + 4
    // = 49 bytes. Entry 0 of TargetPos is not stored.
    for (int k = 1; k <= kMaxBranchChoices; ++k) bp.TargetPos[k] = ReadInt32(read);
    bp.ContinuePos = ReadInt32(read);
    h.BranchPoints.push_back(bp);
  }
  h.TutorialStart = ReadInt32(read);
  return h;
}

std::string EncodeTopicFileHeader(const TopicFileHeader& h) {
  std::string out;
  AppendInt32(out, h.Unused);
  AppendTextField(out, h.PreTestTitle, kTitleFieldSize);
  AppendIntro(out, h.PreTestIntroFlag, h.PreTestIntroMarker, h.PreTestIntro);
  AppendTextField(out, h.PostTestTitle, kTitleFieldSize);
  AppendIntro(out, h.PostTestIntroFlag, h.PostTestIntroMarker, h.PostTestIntro);
  AppendPositions(out, h.PreTestPos);
  AppendPositions(out, h.PostTestPos);
  AppendPositions(out, h.PagePos);
  out += static_cast<char>(h.BranchPoints.size());
  for (const auto& bp : h.BranchPoints) {
    AppendInt32(out, bp.StartPos);
    out += static_cast<char>(bp.ChoiceCount);
    for (int k = 1; k <= kMaxBranchChoices; ++k) AppendInt32(out, bp.TargetPos[k]);
    AppendInt32(out, bp.ContinuePos);
  }
  AppendInt32(out, h.TutorialStart);
  return out;
}

// The size varies with the intros, positions and branch points, so it is measured on a real
// encoding. A header with none of these takes 174 bytes.
size_t TopicFileHeaderSize(const TopicFileHeader& header) {
  return EncodeTopicFileHeader(header).size();
}

SampleTestBlock ReadSampleTestBlock(const ByteReader& read) {
  SampleTestBlock b;
  b.Title = ReadTextField(read, kSampleTitleFieldSize);
  b.IntroCount = read();
  b.QuestionCount = read();
  // Every intro and position slot is stored, used or not, which fixes the block at 256 + 2 + 16 *
  // 71 + 10 * 4 = 1434 bytes.
  for (int i = 1; i <= kMaxIntroLines; ++i) b.Intro[i] = ReadTextField(read, kIntroFieldSize);
  for (int i = 1; i <= kMaxTestQuestions; ++i) b.QuestionPos[i] = ReadInt32(read);
  // Tested after the last field, so the reader has passed the whole block even when this throws.
  if (b.IntroCount > kMaxIntroLines || b.QuestionCount > kMaxTestQuestions) {
    throw RuntimeError(kErrorBadFormat);
  }
  return b;
}

std::string EncodeSampleTestBlock(const SampleTestBlock& b) {
  std::string out;
  AppendTextField(out, b.Title, kSampleTitleFieldSize);
  out += static_cast<char>(b.IntroCount);
  out += static_cast<char>(b.QuestionCount);
  for (int i = 1; i <= kMaxIntroLines; ++i) AppendTextField(out, b.Intro[i], kIntroFieldSize);
  for (int i = 1; i <= kMaxTestQuestions; ++i) AppendInt32(out, b.QuestionPos[i]);
  return out;
}

HelpIndex ReadHelpIndex(const ByteReader& read) {
  HelpIndex index;
  index.Unused = ReadInt32(read);
  uint8_t count = read();
  if (count == 0 || count > kMaxHelpTopics) throw RuntimeError(kErrorBadFormat);
  // One topic takes 31 + 1 + 1 + 4 = 37 bytes.
  for (int i = 0; i < count; ++i) {
    HelpTopic t;
    t.TopicName = ReadTextField(read, kHelpNameFieldSize);
    t.Rows = read();
    t.Width = read();
    t.TextPos = ReadInt32(read);
    index.Topics.push_back(t);
  }
  return index;
}

std::string EncodeHelpIndex(const HelpIndex& index) {
  std::string out;
  AppendInt32(out, index.Unused);
  out += static_cast<char>(index.Topics.size());
  for (const auto& t : index.Topics) {
    AppendTextField(out, t.TopicName, kHelpNameFieldSize);
    out += static_cast<char>(t.Rows);
    out += static_cast<char>(t.Width);
    AppendInt32(out, t.TextPos);
  }
  return out;
}

// The reader holds a view of the bytes and a reference to position, so both must outlive it and
// all its copies. The caller can read position to see how far the reading got.
ByteReader MemoryReader(std::string_view bytes, size_t& position) {
  return [bytes, &position]() -> uint8_t {
    if (position >= bytes.size()) throw RuntimeError(kErrorReadPastEnd);
    return static_cast<uint8_t>(bytes[position++]);
  };
}

}  // namespace tess
