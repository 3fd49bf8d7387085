// One topic's progress, 78 bytes, the same in memory and in tessarin.dat.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

constexpr int kTopicCount = 3;
constexpr int kTopicRecordSize = 78;
constexpr int kProgressFileSize = kTopicCount * kTopicRecordSize;
constexpr int kTopicNameMax = 35;
constexpr int kMaxQuizzes = 6;

struct TopicRecord {
  uint8_t NameLength = 0;
  std::array<uint8_t, kTopicNameMax> NameChars{};   // beyond the length: kept as read
  uint8_t PreTestScore = 0;
  uint8_t PostTestScore = 0;
  uint8_t QuizCount = 0;
  std::array<uint8_t, kMaxQuizzes + 1> QuizScore{};  // 1..6; [0] unused
  std::array<uint8_t, 31> Reserved{};
  uint8_t ResumePage = 1;
  uint8_t TutorialDone = 0;

  std::string Name() const;
  void SetName(std::string_view name);   // cut to 35 characters
  bool operator==(const TopicRecord&) const = default;
};

// The 78 bytes of a record, and back (bytes must hold at least 78).
std::string EncodeTopicRecord(const TopicRecord& record);
TopicRecord DecodeTopicRecord(std::string_view bytes);

// A record in its initial state with the given name.
TopicRecord InitialTopicRecord(std::string_view name);

}  // namespace tess
