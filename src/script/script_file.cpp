/*
 * Reads content files through one shared channel. A position is set first, and bytes then come
 * through ContentFile's buffer, either decoded into ScriptLine a line at a time or handed to the
 * header parsers through a ByteReader. LoadTopicHeader must run before OpenTutorialPage or
 * PageBack, since both take their positions from TopicHeader. ScriptFile.Name must be set before a
 * file is opened, and failures leave as RuntimeError from opening, parsing or reading.
 */
#include "script/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/runtime_error.h"

namespace tess {

ScriptFileRecord ScriptFile;
std::string ScriptLine;
TopicHeaderRecord TopicHeader;
SampleTestBlock SampleTest;

std::string MakeTopicFileName(int n) {
  // The second modulo brings negative numbers into range: 12 gives 2, and -3 gives 7.
  int digit = ((n % 10) + 10) % 10;
  return "tessarin.00" + std::string(1, static_cast<char>('0' + digit));
}

int TopicOfFileName(std::string_view name) {
  for (int t = 1; t <= 3; ++t) {
    if (name == MakeTopicFileName(t)) return t;
  }
  return 0;
}

void SetScriptLine(std::string_view text) { ScriptLine.assign(text.substr(0, kScriptLineMax)); }

// --- ContentFile -----------------------------------------------------------

ContentFile::~ContentFile() { Close(); }

void ContentFile::Open(const std::string& name) {
  Close();
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // errno is copied at once, since building the message could change it.
    int error = errno;
    throw RuntimeError(error == ENOENT ? kErrorFileNotFound : kErrorFileAccess,
                       FileFailure("read", name, error));
  }
  fd_ = fd;
  name_ = name;
  position_ = 0;
  bufferStart_ = 0;
  // An empty buffer makes the first ReadByte call Fill.
  bufferLength_ = 0;
}

void ContentFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Dropping the buffered bytes makes a read after closing reach Fill, which throws because there
  // is no descriptor. The name is kept for messages.
  bufferLength_ = 0;
}

std::string ContentFile::Damaged(int number) const {
  std::string shown = name_.empty() ? std::string("a lesson file") : ShownPath(name_);
  if (number == kErrorReadPastEnd) return shown + " is damaged: it ends before its data does";
  return shown + " is damaged: a count or position in it is out of range";
}

// Only the position moves. ReadByte decides whether it still lies in the buffer, so a jump within
// the buffered bytes needs no system call.
void ContentFile::Seek(int64_t position) { position_ = position; }

void ContentFile::Fill() {
  // Emptied before anything can throw, so a failed refill leaves no old bytes to be taken for the
  // new position.
  bufferLength_ = 0;
  bufferStart_ = position_;
  if (fd_ < 0 || position_ < 0) throw RuntimeError(kErrorReadPastEnd, Damaged(kErrorReadPastEnd));
  ssize_t n;
  do {
    // pread takes its offset from position_, so the descriptor's own offset plays no part. Fewer
    // bytes than asked for are fine; only 0 means the end of the file.
    n = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(position_));
  } while (n < 0 && errno == EINTR);
  if (n < 0) throw RuntimeError(kErrorFileAccess, FileFailure("read", name_, errno));
  if (n == 0) throw RuntimeError(kErrorReadPastEnd, Damaged(kErrorReadPastEnd));
  bufferLength_ = static_cast<int>(n);
}

uint8_t ContentFile::ReadByte() {
  if (position_ < bufferStart_ || position_ >= bufferStart_ + bufferLength_) Fill();
  uint8_t b = buffer_[static_cast<size_t>(position_ - bufferStart_)];
  ++position_;
  return b;
}

ByteReader ContentFile::Reader() {
  // The reader holds a pointer to this object and must not outlive it. It shares position_, so a
  // Seek during parsing redirects the bytes that follow.
  return [this]() { return ReadByte(); };
}

// --- The line reader ---------------------------------------------------------

void ReadScriptLine() {
  ScriptLine.clear();
  // The "#X" memory: after a "#" the next byte is paired with it; a "#" always
  // starts a new pair, so "##X" pairs the second "#" with the X.
  bool afterHash = false;
  uint8_t paired = 0;
  bool havePair = false;
  for (;;) {
    // Bytes are decoded before any test, so "#" and the line end are compared in their decoded
    // form.
    uint8_t b = UnshiftByte(ScriptFile.Handle.ReadByte());
    if (afterHash) {
      // When "#" is the last character, the line end itself becomes its pair, so an earlier "#X"
      // no longer counts: "#A#X" ends the section, "#X#A" and "#X#" do not.
      paired = b;
      havePair = true;
      afterHash = false;
    }
    if (b == '#') {
      afterHash = true;
      havePair = false;
    }
    if (b == kLineEnd) break;
    if (ScriptLine.size() < kScriptLineMax) ScriptLine += static_cast<char>(b);
  }
  if (havePair && paired == 'X') ScriptFile.SectionEnded = true;
}

// --- Positioning ---------------------------------------------------------------

namespace {

void Reopen() { ScriptFile.Handle.Open(ScriptFile.Name); }

void OpenAtPosition(int32_t position) {
  Reopen();
  ScriptFile.Handle.Seek(position);
}

template <size_t N>
void CopyPositions(const std::vector<int32_t>& from, std::array<int32_t, N>& to) {
  to.fill(0);
  // Moves entries from index 0 to index 1 and up, leaving slot 0 at zero and dropping what does
  // not fit.
  for (size_t i = 0; i < from.size() && i + 1 < N; ++i) to[i + 1] = from[i];
}

template <size_t N>
uint8_t CopyIntro(const std::vector<std::string>& from, std::array<std::string, N>& to) {
  to.fill(std::string());
  size_t count = 0;
  for (; count < from.size() && count + 1 < N; ++count) to[count + 1] = from[count];
  // This is the number of lines copied, not the number in the file, so it can serve as an index
  // limit for the array.
  return static_cast<uint8_t>(count);
}

}  // namespace

void OpenCourseSection(int n) {
  Reopen();
  CourseIndex index = ScriptFile.Handle.Parsed(ReadCourseIndex);
  ScriptFile.Handle.Close();
  // The sign is tested before the cast, which would turn a negative n into a huge index.
  if (n < 0 || static_cast<size_t>(n) >= index.SectionPos.size()) {
    throw RuntimeError(kErrorBadFormat, ShownPath(ScriptFile.Name) + " has no course section " +
                                            std::to_string(n));
  }
  ScriptFile.SectionStart = index.SectionPos[static_cast<size_t>(n)];
  ScriptFile.SectionEnded = false;
  OpenAtPosition(ScriptFile.SectionStart);
}

void LoadTopicHeader() {
  Reopen();
  TopicFileHeader file = ScriptFile.Handle.Parsed(ReadTopicFileHeader);
  ScriptFile.Handle.Close();

  // TopicHeader is touched only after parsing has succeeded, so a damaged file leaves the previous
  // header whole.
  TopicHeaderRecord& h = TopicHeader;
  h.PreTestTitle = file.PreTestTitle;
  h.PreTestIntroCount = CopyIntro(file.PreTestIntro, h.PreTestIntro);
  h.PostTestTitle = file.PostTestTitle;
  h.PostTestIntroCount = CopyIntro(file.PostTestIntro, h.PostTestIntro);
  CopyPositions(file.PreTestPos, h.PreTestPos);
  h.PreTestCount = static_cast<uint8_t>(file.PreTestPos.size());
  CopyPositions(file.PostTestPos, h.PostTestPos);
  h.PostTestCount = static_cast<uint8_t>(file.PostTestPos.size());
  CopyPositions(file.PagePos, h.PagePos);
  // Must come after CopyPositions, which zeroes slot 0.
  h.PagePos[0] = file.TutorialStart;
  h.PageCount = static_cast<uint8_t>(file.PagePos.size());
  h.BranchPoints.fill(BranchPoint{});
  for (size_t i = 0; i < file.BranchPoints.size() && i < kMaxBranchPoints; ++i) {
    h.BranchPoints[i + 1] = file.BranchPoints[i];
  }
}

void OpenTutorialPage(int p) {
  // The limits keep p inside PagePos and within the pages loaded. With a page count of 0, page 1
  // still works because it uses slot 0.
  if (p < 1 || p > kMaxTutorialPages || p > TopicHeader.PageCount) p = 1;
  ScriptFile.PageCounter = static_cast<int16_t>(p - 1);
  ScriptFile.SectionStart =
      p == 1 ? TopicHeader.PagePos[0] : TopicHeader.PagePos[static_cast<size_t>(p)];
  OpenAtPosition(ScriptFile.SectionStart);
  ScriptFile.SectionEnded = false;
}

void LoadSampleTest() {
  Reopen();
  SampleTest = ScriptFile.Handle.Parsed([](const ByteReader& read) {
    // The first number is read only to get past it; the second is the position of the block. After
    // the Seek, the same reader continues from there.
    ReadInt32(read);
    ScriptFile.Handle.Seek(ReadInt32(read));
    return ReadSampleTestBlock(read);
  });
  ScriptFile.Handle.Close();
}

void OpenAt(int32_t position) { OpenAtPosition(position); }

void PageBack() {
  // From counter 5 this goes to page 4 and leaves the counter at 3, ready for that page's mark to
  // raise it to 4.
  int page = ScriptFile.PageCounter - 1;
  if (page < 1) page = 1;
  // Page marks beyond the file's pages can raise the counter past the header's
  // entries: such a counter goes back to the last page the file has.
  int last = TopicHeader.PageCount;
  if (page > last) page = last;
  ScriptFile.Handle.Close();
  // Page is 0 here only when the header has no pages, and then the tutorial's start is used. The
  // max below keeps the counter from going negative in that case.
  OpenAtPosition(page >= 1 ? TopicHeader.PagePos[static_cast<size_t>(page)]
                           : TopicHeader.PagePos[0]);
  ScriptFile.PageCounter = static_cast<int16_t>(std::max(page, 1) - 1);
}

void CloseScriptFile() { ScriptFile.Handle.Close(); }

}  // namespace tess
