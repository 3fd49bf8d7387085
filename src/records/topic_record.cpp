/*
 * Converts a topic's record to and from its fixed 78-byte layout, with the encoder's append order
 * and the decoder's offsets describing the same positions, so the two must change together.
 */
#include "records/topic_record.h"

#include <algorithm>

namespace tess {

std::string TopicRecord::Name() const {
  // A decoded length byte can be as high as 255, so it is capped at 35 to stay inside the array.
  return std::string(NameChars.begin(), NameChars.begin() + std::min<int>(NameLength, kTopicNameMax));
}

void TopicRecord::SetName(std::string_view name) {
  auto length = std::min(name.size(), static_cast<size_t>(kTopicNameMax));
  NameLength = static_cast<uint8_t>(length);
  // Old characters past the new length stay, and still count in == and in the encoded bytes.
  std::copy_n(name.begin(), length, NameChars.begin());
}

std::string EncodeTopicRecord(const TopicRecord& r) {
  std::string out;
  out.reserve(kTopicRecordSize);
  out += static_cast<char>(r.NameLength);
  out.append(r.NameChars.begin(), r.NameChars.end());
  out += static_cast<char>(r.PreTestScore);
  out += static_cast<char>(r.PostTestScore);
  out += static_cast<char>(r.QuizCount);
  // Element 0 is skipped, so the six scores fill bytes 39 to 44.
  out.append(r.QuizScore.begin() + 1, r.QuizScore.end());
  out.append(r.Reserved.begin(), r.Reserved.end());
  out += static_cast<char>(r.ResumePage);
  out += static_cast<char>(r.TutorialDone);
  return out;
}

TopicRecord DecodeTopicRecord(std::string_view bytes) {
  TopicRecord r;
  auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  r.NameLength = at(0);
  for (int i = 0; i < kTopicNameMax; ++i) r.NameChars[i] = at(1 + i);
  r.PreTestScore = at(36);
  r.PostTestScore = at(37);
  r.QuizCount = at(38);
  for (int q = 1; q <= kMaxQuizzes; ++q) r.QuizScore[q] = at(38 + q);
  for (int i = 0; i < 31; ++i) r.Reserved[i] = at(45 + i);
  r.ResumePage = at(76);
  r.TutorialDone = at(77);
  return r;
}

TopicRecord InitialTopicRecord(std::string_view name) {
  // The member defaults supply the initial state: page 1, all else zero.
  TopicRecord r;
  r.SetName(name);
  return r;
}

}  // namespace tess
