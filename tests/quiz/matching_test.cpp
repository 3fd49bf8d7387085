// The matching exercise: shuffle, layout, the pick and answer loop in its
// three modes, and the score it leaves in the topic's record.
#include "quiz/matching.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "quiz/selector.h"
#include "quiz_fixture.h"

namespace tess::testing {
namespace {

// A random source that plays back a list of draws, then keeps drawing 0.
RandomDraw Draws(std::vector<int> draws) {
  return [draws = std::move(draws), next = size_t{0}](int) mutable {
    return next < draws.size() ? draws[next++] : 0;
  };
}

bool IsPermutation(const std::vector<int>& order, int count) {
  if (static_cast<int>(order.size()) != count + 1) return false;
  std::set<int> seen(order.begin() + 1, order.end());
  return static_cast<int>(seen.size()) == count && *seen.begin() == 1 && *seen.rbegin() == count;
}

TEST(ShuffleOrder, FollowsTheDrawsAndSkipsZeroAndRepeats) {
  EXPECT_EQ(ShuffleOrder(4, Draws({0, 2, 2, 4, 0, 1, 4, 3})), (std::vector<int>{0, 2, 4, 1, 3}));
  EXPECT_EQ(ShuffleOrder(1, Draws({0, 0, 1})), (std::vector<int>{0, 1}));
  // A source that never offers a free number still gives a permutation.
  EXPECT_TRUE(IsPermutation(ShuffleOrder(5, [](int) { return 1; }), 5));
  EXPECT_TRUE(IsPermutation(ShuffleOrder(5, [](int) { return 99; }), 5));
}

TEST(ShuffleOrder, UniformDrawsAlwaysGiveAPermutationAndEveryOrder) {
  std::mt19937 generator(12345);
  RandomDraw uniform = [&](int upper) {
    return std::uniform_int_distribution<int>(0, upper)(generator);
  };
  std::set<std::vector<int>> seen;
  for (int round = 0; round < 200; ++round) {
    for (int count = 1; count <= kMaxPairs; ++count) {
      std::vector<int> order = ShuffleOrder(count, uniform);
      ASSERT_TRUE(IsPermutation(order, count)) << count;
      if (count == 4) seen.insert(order);
    }
  }
  // All 24 orders of four appear: the first row is not always the first answer.
  EXPECT_EQ(seen.size(), 24u);
}

class MatchingTest : public QuizTest {
 protected:
  static std::vector<std::string> Exercise(const std::string& command, int count) {
    std::vector<std::string> lines = {command};
    for (int i = 1; i <= count; ++i) lines.push_back("question " + std::to_string(i));
    for (int i = 1; i <= count; ++i) lines.push_back("answer " + std::to_string(i));
    for (int i = 1; i <= kResultComments; ++i) lines.push_back("comment " + std::to_string(i));
    lines.push_back("after");
    lines.push_back("#X");
    return lines;
  }
  // The draws that give the identity order (right item i on row i).
  static RandomDraw Identity(int count) {
    std::vector<int> d;
    for (int i = 1; i <= count; ++i) d.push_back(i);
    return Draws(d);
  }
  // Picks question q and matches it with row r; a right match is followed by
  // a beep and a second's wait, so the next key is held back until they are over.
  static std::string Match(int q, int r, bool right) {
    return Choose(q) + Choose(r) + (right ? "wait 1200\n" : "");
  }
};

// Order 2, 4, 1, 3: right item 2 on row 1, 4 on row 2, 1 on row 3, 3 on row 4;
// so question 1's answer is on row C, 2 on A, 3 on D and 4 on B.
const std::vector<int> kOrderDraws = {2, 4, 1, 3};
const int kRowOf[] = {0, 3, 1, 4, 2};

TEST_F(MatchingTest, LayoutOfFourPairs) {
  SetMatchingRandom(Draws(kOrderDraws));
  std::string keys;
  for (int q = 1; q <= 4; ++q) keys += Match(q, kRowOf[q], true);
  Keys(keys);
  Play(Exercise("#QP,4,1,5,45,2", 4));
  const auto& first = host_.Frames.front().Cells;
  for (int i = 1; i <= 4; ++i) {
    int row = 8 + 2 * i;  // 10, 12, 14, 16
    SCOPED_TRACE(i);
    EXPECT_EQ(Chars(first, row, 5, 6), std::string(1, char('A' + i - 1)) + ".");
    EXPECT_EQ(Chars(first, row, 45, 46), std::string(1, char('a' + i - 1)) + ".");
    EXPECT_EQ(Chars(first, row, 9, 18), "question " + std::to_string(i));
    EXPECT_EQ(Chars(first, row, 49, 56), "answer " + std::to_string(kOrderDraws[i - 1]));
    EXPECT_EQ(first[CellIndex(9, row)].Attr, MakeAttr(14, 0));
    EXPECT_EQ(first[CellIndex(49, row)].Attr, MakeAttr(14, 0));
    EXPECT_EQ(first[CellIndex(46, row)].Attr, MakeAttr(15, 0));
    EXPECT_EQ(Chars(first, row + 1, 1, 80), std::string(80, ' '));
  }
  EXPECT_EQ(first[CellIndex(5, 10)].Attr, MakeAttr(15, 4));  // the cursor on A
  EXPECT_EQ(Chars(first, 23, 2, 78), std::string(kSelectPrompt));
  EXPECT_EQ(first[CellIndex(2, 23)].Attr, MakeAttr(14, 4));
  EXPECT_FALSE(VisibleCursor().Shape.Visible);
  // Mode 1: no results screen; every question ends white, the exercise stays.
  for (int row = 10; row <= 16; row += 2) EXPECT_EQ(AttrAt(9, row), MakeAttr(15, 0));
  EXPECT_EQ(Beeps(), 4);
  EXPECT_EQ(Buzzes(), 0);
  EXPECT_EQ(ResultComments[1], "comment 1");
  EXPECT_EQ(ResultComments[12], "comment 12");
  EXPECT_TRUE(OnScreen("after"));
}

TEST_F(MatchingTest, TenPairsUseRowsWithoutGaps) {
  SetMatchingRandom(Identity(10));
  std::string keys;
  for (int q = 1; q <= 10; ++q) keys += Match(q, q, true);
  Keys(keys);
  Play(Exercise("#QP,10,1,2,42,1", 10));
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Chars(9 + i, 2, 3), std::string(1, char('A' + i - 1)) + ".");
    std::string answer = "answer " + std::to_string(i);
    EXPECT_EQ(Chars(9 + i, 46, 45 + static_cast<int>(answer.size())), answer);
  }
}

TEST_F(MatchingTest, ModeOneBlinksUntilMatchedRight) {
  SetMatchingRandom(Identity(2));
  // A is matched with row b (wrong), then with row a while it is still open.
  Keys(Match(1, 2, false) + Choose(1) + "wait 1200\n" + Match(2, 2, true));
  Play(Exercise("#QP,2,1,5,45,1", 2));
  EXPECT_EQ(Buzzes(), 1);
  // While its answer is open the question blinks, after the wrong match too.
  bool blinkAfterBuzz = false;
  for (const auto& f : host_.Frames) {
    if (f.AtMs >= 40 * 22 && f.Cells[CellIndex(9, 10)].Attr == MakeAttr(143, 0))
      blinkAfterBuzz = true;
  }
  EXPECT_TRUE(blinkAfterBuzz);
  // The right answer just matched blinks white on red for a second.
  EXPECT_TRUE(EverShown(49, 10, "answer 1", 143, 4));
  EXPECT_EQ(AttrAt(49, 10), MakeAttr(14, 0));
  EXPECT_EQ(AttrAt(9, 10), MakeAttr(15, 0));
  EXPECT_FALSE(OnScreen("TEST  RESULTS"));
}

TEST_F(MatchingTest, ASettledQuestionIsRefusedAndTheCursorStartsAgainAtA) {
  SetMatchingRandom(Identity(3));
  // A and B are settled; B again is refused; the cursor is back on A, so two
  // Spaces then pick C (from B they would pick A, refused too).
  Keys(Match(1, 1, true) + Match(2, 2, true) + Choose(2) + "wait 2000\n" + Choose(3) + Choose(3) +
       "wait 1200\n");
  Play(Exercise("#QP,3,1,5,45,1", 3));
  const std::string refusal =
      " This question has already been answered.  Try another.                       ";
  EXPECT_TRUE(EverShown(2, 23, refusal, 14, 4));
  EXPECT_EQ(Beeps(), 3);
  EXPECT_FALSE(host_.InputLeft());
  EXPECT_EQ(Chars(23, 2, 78), std::string(kSelectPrompt));
}

TEST_F(MatchingTest, ModeTwoSettlesOnTheSecondWrongTry) {
  SetMatchingRandom(Identity(10));
  std::string keys = Match(1, 2, false) + Choose(3);  // A: rows b, then c; settled as C
  for (int q = 2; q <= 10; ++q) keys += Match(q, q, true);
  keys += "key Enter\n";  // ends the results screen's wait
  Keys(keys);
  PlayInTopic(Exercise("#QP,10,2,2,42,4", 10));
  EXPECT_EQ(Buzzes(), 2);
  // Nine of ten: s = 9, the band of comments 9 and 10, no tune.
  EXPECT_EQ(Chars(7, 40, 48), "comment 9");
  EXPECT_EQ(Chars(22, 40, 49), "comment 10");
  EXPECT_EQ(TuneNotes(), 0);
  EXPECT_EQ(ProgressTable[1].QuizCount, 4);
  EXPECT_EQ(ProgressTable[1].QuizScore[4], 9);
  EXPECT_FALSE(host_.InputLeft());
}

TEST_F(MatchingTest, ModeThreeScoresEveryFirstTry) {
  SetMatchingRandom(Draws(kOrderDraws));
  // Question 1 matched wrong (row A): settled at once; the rest right.
  std::string keys = Match(1, 1, false);
  for (int q = 2; q <= 4; ++q) keys += Match(q, kRowOf[q], true);
  Keys(keys);
  PlayInTopic(Exercise("#QP,4,3,5,45,2", 4));
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(ProgressTable[1].QuizCount, 2);
  EXPECT_EQ(ProgressTable[1].QuizScore[2], 3);
  EXPECT_EQ(Chars(7, 40, 48), "comment 9");  // 3 of 4: s = 8
}

struct StoreCase {
  bool InTopic;
  int Quiz;
  bool Stored;
};

TEST_F(MatchingTest, FullScoreAndWhereItIsStored) {
  const StoreCase cases[] = {
      {true, 1, true}, {true, 6, true}, {true, 0, false}, {true, 7, false}, {false, 1, false}};
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Quiz) + (c.InTopic ? " in a topic" : " in a course section"));
    ProgressTable = ProgressTableRecord{};
    host_.ClearTones();
    SetMatchingRandom(Draws(kOrderDraws));
    std::string keys;
    for (int q = 1; q <= 4; ++q) keys += Match(q, kRowOf[q], true);
    Keys(keys + "key Enter\n");
    auto lines = Exercise("#QP,4,3,5,45," + std::to_string(c.Quiz), 4);
    if (c.InTopic) {
      PlayInTopic(lines);
    } else {
      Play(lines);
    }
    EXPECT_FALSE(host_.InputLeft());
    // A full bar, comments 11 and 12, and the tune.
    for (int row = 10; row <= 19; ++row) EXPECT_EQ(CellAt(45, row).Ch, 219) << row;
    EXPECT_EQ(Chars(7, 40, 49), "comment 11");
    EXPECT_EQ(TuneNotes(), 10);
    TopicRecord expected;
    if (c.Stored) {
      expected.QuizCount = static_cast<uint8_t>(c.Quiz);
      expected.QuizScore[c.Quiz] = 4;
    }
    EXPECT_EQ(ProgressTable[1], expected);
    EXPECT_FALSE(FileExists("tessarin.dat"));  // not saved here
  }
}

TEST_F(MatchingTest, TheClockSeededShuffleShowsEveryAnswerOnce) {
  // Every question matched with row a in mode 3: exactly one of them is right,
  // wherever the shuffle put the answers.
  std::string keys;
  for (int q = 1; q <= 5; ++q) keys += Choose(q) + Choose(1) + "wait 1200\n";
  Keys(keys + "key Enter\n");
  PlayInTopic(Exercise("#QP,5,3,5,45,1", 5));
  EXPECT_FALSE(host_.InputLeft());
  EXPECT_EQ(ProgressTable[1].QuizScore[1], 1);
  std::set<std::string> shown;
  for (int row = 10; row <= 18; row += 2)
    shown.insert(Chars(host_.Frames.front().Cells, row, 49, 56));
  EXPECT_EQ(shown,
            (std::set<std::string>{"answer 1", "answer 2", "answer 3", "answer 4", "answer 5"}));
}

TEST_F(MatchingTest, CountsOutsideOneToTenReadTheirLinesAndRunNothing) {
  ResultComments[1] = "kept";
  Play(Exercise("#QP,0,2,5,45,1", 0));
  EXPECT_TRUE(OnScreen("after"));
  EXPECT_FALSE(OnScreen("comment"));
  ClearScreen();
  Play(Exercise("#QP,11,2,5,45,1", 11));
  EXPECT_TRUE(OnScreen("after"));
  EXPECT_FALSE(OnScreen("question"));
  EXPECT_FALSE(OnScreen("comment"));
  EXPECT_EQ(ResultComments[1], "kept");
  EXPECT_TRUE(host_.Frames.empty());
}

TEST_F(MatchingTest, AnUnknownModeRunsAsPractice) {
  SetMatchingRandom(Identity(2));
  Keys(Match(1, 2, false) + Choose(1) + "wait 1200\n" + Match(2, 2, true));
  PlayInTopic(Exercise("#QP,2,9,5,45,1", 2));
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_FALSE(host_.InputLeft());
  EXPECT_FALSE(OnScreen("TEST  RESULTS"));
  EXPECT_EQ(ProgressTable[1].QuizCount, 0);
}

}  // namespace
}  // namespace tess::testing
