// One page or question of the lessons played on its own, for authors: the
// lesson tool's preview and the runners' --play. A target is written
//   topicN:page:P  topicN:pretest:Q  topicN:posttest:Q   (N 1 to 3)
//   course:S       help:T            sample:Q
// with pages, questions and help topics counted from 1 and course sections
// from 0, as the lesson sources number them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tess {

struct PlayTarget {
  enum class Kind { Course, TopicPage, PreTest, PostTest, Help, Sample };
  Kind What = Kind::Course;
  int Topic = 0;  // 1 to 3 for the topic kinds
  int Number = 0;
};

// The target a text names; nullopt with a message in error when it is not
// one of the forms above.
std::optional<PlayTarget> ParsePlayTarget(std::string_view text, std::string& error);

// Empty when the content files in the current folder have the target; else a
// message that names the valid range ("topic1 has pages 1 to 22"). A file
// that cannot be read throws RuntimeError, as when the program reads it.
std::string CheckPlayTarget(const PlayTarget& target);

// Sets the start-up values (the program state reset, screen cleared, cursor
// at 1, 1, the progress file loaded when there is one) and plays the target
// until that page or question ends. File failures throw RuntimeError.
void PlayTargetAlone(const PlayTarget& target);

}  // namespace tess
