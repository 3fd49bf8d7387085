// The content files and the one channel through which they are read: the
// course file, the topic files and the sample test. Script text is delivered
// a line at a time into ScriptLine; the header readers fill TopicHeader and
// SampleTest.
//
// Every file failure throws RuntimeError: 2 when the file does not exist, 5
// when it exists but cannot be read, 100 when a read runs past the end of the
// file, 106 when a header count is over its limit. Positions are not checked
// when the file is positioned: a position outside the file (beyond its end or
// negative) fails with 100 at the first read from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime_error.h"
#include "script/content_format.h"

namespace tess {

constexpr std::string_view CourseFileName = "tessarin.bin";
constexpr std::string_view SampleTestFileName = "kvreview.tst";
constexpr int kMaxFileName = 40;

// "tessarin.001" to "tessarin.003" for topics 1 to 3 ("tessarin.00" and the
// digit of n; n is taken modulo 10).
std::string MakeTopicFileName(int n);
// The topic number 1 to 3 whose topic file name is name, else 0.
int TopicOfFileName(std::string_view name);

// A read-only content file, read through a buffer (no system call a byte).
class ContentFile {
 public:
  ContentFile() = default;
  ContentFile(const ContentFile&) = delete;
  ContentFile& operator=(const ContentFile&) = delete;
  ~ContentFile();

  void Open(const std::string& name);  // closes first; throws 2 or 5
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  void Seek(int64_t position);  // never fails; see the note at the top
  uint8_t ReadByte();           // throws 100 past the end
  int64_t Position() const { return position_; }
  // A reader of header bytes from the current position, for content_format.h.
  ByteReader Reader();
  // Runs parse(Reader()); a format error it throws names this file.
  template <typename Parse>
  auto Parsed(Parse parse) {
    try {
      return parse(Reader());
    } catch (const RuntimeError& e) {
      if (!e.Reason.empty()) throw;
      throw RuntimeError(e.Number, Damaged(e.Number));
    }
  }
  // Why the file failed, for a format error of the given number.
  std::string Damaged(int number) const;

 private:
  void Fill();

  static constexpr int kBufferSize = 4096;
  int fd_ = -1;
  std::string name_;
  int64_t position_ = 0;     // of the next byte to read
  int64_t bufferStart_ = 0;  // file position of buffer_[0]
  int bufferLength_ = 0;
  std::array<uint8_t, kBufferSize> buffer_{};
};

struct ScriptFileRecord {
  std::string Name;  // relative to the current directory, up to 40 characters
  ContentFile Handle;
  int32_t SectionStart = 0;
  bool SectionEnded = false;
  int16_t PageCounter = 0;
};

// The program-wide channel: one content file open at a time.
extern ScriptFileRecord ScriptFile;

// The current script line: code-page-437 bytes, at most 120 characters.
extern std::string ScriptLine;
constexpr size_t kScriptLineMax = kMaxScriptLine;

// Puts text into ScriptLine, cut to 120 characters (for callers that show a
// title or a longer text through the script helpers).
void SetScriptLine(std::string_view text);

// The in-memory form of a topic file's header (fields 2 to 18). Arrays are
// indexed from 1 as the file's entries are numbered; PagePos[0] is the start of
// the tutorial. Entries the file does not have are 0.
struct TopicHeaderRecord {
  std::string PreTestTitle;
  uint8_t PreTestIntroCount = 0;
  std::array<std::string, kMaxIntroLines + 1> PreTestIntro;
  std::string PostTestTitle;
  uint8_t PostTestIntroCount = 0;
  std::array<std::string, kMaxIntroLines + 1> PostTestIntro;
  uint8_t PreTestCount = 0;
  std::array<int32_t, kMaxTestQuestions + 1> PreTestPos{};
  uint8_t PostTestCount = 0;
  std::array<int32_t, kMaxTestQuestions + 1> PostTestPos{};
  std::array<int32_t, kMaxTutorialPages + 1> PagePos{};
  std::array<BranchPoint, kMaxBranchPoints + 1> BranchPoints{};
  // The number of tutorial pages the file has, so that a page it does not have
  // is never played from position 0 (the header itself).
  uint8_t PageCount = 0;
};

// The last loaded topic header and sample test block; each load replaces it.
extern TopicHeaderRecord TopicHeader;
extern SampleTestBlock SampleTest;

// Reads the next script line from the current position into ScriptLine. Sets
// ScriptFile.SectionEnded when the last "#"-plus-character pair of the line is
// "#X". A line longer than 120 characters keeps its first 120; the rest is
// read up to the terminator and still counts for the "#X" rule.
void ReadScriptLine();

// Opens ScriptFile.Name, reads the section index, and leaves the file open at
// section n with SectionEnded cleared. A section number the index does not
// have is a format error (106).
void OpenCourseSection(int n);

// Opens ScriptFile.Name, reads its header into TopicHeader and closes it.
void LoadTopicHeader();

// Opens the tutorial of the loaded TopicHeader at page p (1 to 150):
// PageCounter := p - 1, page 1 starts at PagePos 0. A page outside 1 to 150 or
// beyond the file's page count starts the tutorial from its beginning.
void OpenTutorialPage(int p);

// Opens ScriptFile.Name, reads the SampleTestBlock into SampleTest and closes it.
void LoadSampleTest();

// Reopens ScriptFile.Name from its start and positions it at position.
void OpenAt(int32_t position);

// Repositions the topic file at the start of the previous tutorial page.
void PageBack();

void CloseScriptFile();

}  // namespace tess
