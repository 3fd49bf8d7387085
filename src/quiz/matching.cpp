/*
 * Plays a matching exercise, in which lettered items on the left are paired with shuffled texts on
 * the right. MatchingExercise takes the fields and lines from the script, draws an order, works
 * out the right letter of each pair and lays out both columns. It then alternates between picking
 * a left item and answering it until every pair has an answer. The mode decides how many wrong
 * tries are allowed and whether the result is shown and scored.
 */
#include "quiz/matching.h"

#include <algorithm>
#include <random>

#include "quiz/results.h"
#include "quiz/selector.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"
#include "script/sounds.h"
#include "script/topic_progress.h"

namespace tess {

// Filled from index 1 by MatchingExercise on each run and handed to the results screen by
// RecordScore.
ResultCommentLines ResultComments;

namespace {

constexpr int kLabelFg = 15, kTextFg = 14, kBlinkFg = 143, kBlack = 0, kRed = 4;
constexpr int kPromptRow = 23;
constexpr std::string_view kRefusal =
    " This question has already been answered.  Try another.                       ";

RandomDraw& InjectedRandom() {
  static RandomDraw draw;
  return draw;
}

// Seeded from the toolkit's clock, so that a headless run, whose clock is
// virtual, shows the same order every time it is played with the same keys.
RandomDraw ClockSeededRandom() {
  auto seed = static_cast<std::mt19937::result_type>(NowMs());
  // The generator lives inside the returned function, which is mutable because each draw advances
  // it. The range includes 0, a number ShuffleOrder refuses and draws again.
  return [generator = std::mt19937(seed)](int upper) mutable {
    return std::uniform_int_distribution<int>(0, upper)(generator);
  };
}

// A blank means not set yet. Key is the right-hand letter that is correct, Picked the pair's own
// left-hand letter once chosen, and Answer the right-hand letter it was settled with, right or
// wrong.
struct MatchPairRecord {
  char Key = ' ';
  char Picked = ' ';
  char Answer = ' ';
};

struct Exercise {
  int Count = 0;
  int Mode = 1;
  std::vector<SelectorItem> LeftLabels, RightLabels;
  std::vector<SelectorItem> LeftItems, RightItems;  // index i - 1 for item i
  std::vector<int> Order;
  std::vector<MatchPairRecord> Pairs;  // index q - 1 for pair q
};

char Capital(int i) { return static_cast<char>('A' + i - 1); }

void DrawItem(const SelectorItem& item, int fg, int bg) {
  PutText(item.Column, item.Row, fg, bg, item.Label);
}

void Prompt() { PutText(2, kPromptRow, 14, kRed, kSelectPrompt); }

std::vector<std::string> ReadLines(int count, size_t maxLength) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    ReadScriptLine();
    lines.push_back(ScriptLine.substr(0, maxLength));
  }
  return lines;
}

void Lay(Exercise& ex, const std::vector<std::string>& left, const std::vector<std::string>& right,
         int leftCol, int rightCol) {
  // Up to five pairs stand on every second row, so 5 pairs end on row 18; six or more stand close,
  // and 10 end on row 19.
  int gap = ex.Count < 6 ? 1 : 0;
  ex.LeftItems.resize(static_cast<size_t>(ex.Count));
  ex.RightItems.resize(static_cast<size_t>(ex.Count));
  int row = 10;
  // The text on a label's row is part of what the pointer can choose it by.
  auto textEnd = [](int col, const std::string& text) {
    return text.empty() ? 0 : col + static_cast<int>(text.size()) - 1;
  };
  for (int i = 1; i <= ex.Count; ++i) {
    int shown = ex.Order[i];
    ex.LeftLabels.push_back(
        {leftCol, row, std::string(1, Capital(i)) + ".", textEnd(leftCol + 4, left[i - 1])});
    ex.RightLabels.push_back({rightCol, row, std::string(1, static_cast<char>('a' + i - 1)) + ".",
                              textEnd(rightCol + 4, right[shown - 1])});
    ex.LeftItems[i - 1] = {leftCol + 4, row, left[i - 1]};
    // Stored by pair, not by row, while RightLabels goes by row. Reward therefore looks up the
    // text beside label r through Order[r].
    ex.RightItems[shown - 1] = {rightCol + 4, row, right[shown - 1]};
    row += gap + 1;
  }
  for (int i = 0; i < ex.Count; ++i) {
    DrawItem(ex.LeftLabels[i], kLabelFg, kBlack);
    DrawItem(ex.RightLabels[i], kLabelFg, kBlack);
    DrawItem(ex.LeftItems[i], kTextFg, kBlack);
    DrawItem(ex.RightItems[i], kTextFg, kBlack);
  }
}

int PickQuestion(Exercise& ex) {
  for (;;) {
    Prompt();
    int q = RunSelector(ex.LeftLabels, ex.Count, 1, kLabelFg, kBlack);
    MatchPairRecord& pair = ex.Pairs[q - 1];
    // Each picked question is settled before the next pick, and the caller stops once all are
    // settled, so at least one label is still free and this loop can end.
    if (pair.Picked != ' ') {
      PutText(2, kPromptRow, 14, kRed, kRefusal);
      TimedWaitPassingClick(2000);
      continue;
    }
    pair.Picked = Capital(q);
    DrawItem(ex.LeftItems[q - 1], kBlinkFg, kBlack);
    return q;
  }
}

void Settle(Exercise& ex, int q, char letter) {
  ex.Pairs[q - 1].Answer = letter;
  DrawItem(ex.LeftItems[q - 1], kLabelFg, kBlack);
}

void Reward(Exercise& ex, int q, int r) {
  ex.Pairs[q - 1].Answer = Capital(r);
  Beep();
  DrawItem(ex.LeftItems[q - 1], kLabelFg, kBlack);
  const SelectorItem& shown = ex.RightItems[ex.Order[r] - 1];
  DrawItem(shown, kBlinkFg, kRed);
  TimedWaitPassingClick(1000);
  DrawItem(shown, kTextFg, kBlack);
}

// Mode 1 repeats until the match is right. Mode 2 settles on the second wrong letter, mode 3 on
// the first, and that wrong letter is kept as the answer. Only mode 2 counts tries, so the test
// for 2 cannot end the others.
void AnswerQuestion(Exercise& ex, int q) {
  int tries = 0;
  bool settled = false;
  while (!settled) {
    Prompt();
    int r = RunSelector(ex.RightLabels, ex.Count, 1, kLabelFg, kBlack);
    char letter = Capital(r);
    if (ex.Pairs[q - 1].Key == letter) {
      Reward(ex, q, r);
      settled = true;
    } else {
      WrongAnswerBuzz();
      if (ex.Mode == 2) ++tries;
      if (ex.Mode == 3) {
        Settle(ex, q, letter);
        settled = true;
      }
    }
    if (tries == 2) {
      Settle(ex, q, letter);
      settled = true;
    }
  }
  for (const SelectorItem& label : ex.RightLabels) DrawItem(label, kLabelFg, kBlack);
}

bool AllSettled(const Exercise& ex) {
  return std::none_of(ex.Pairs.begin(), ex.Pairs.end(),
                      [](const MatchPairRecord& p) { return p.Answer == ' '; });
}

void RecordScore(const Exercise& ex, int quiz) {
  int wrong =
      static_cast<int>(std::count_if(ex.Pairs.begin(), ex.Pairs.end(),
                                     [](const MatchPairRecord& p) { return p.Key != p.Answer; }));
  ShowExerciseResults(ex.Count, wrong, ResultComments);
  TopicRecord* record = CurrentTopicRecord();
  if (!record || quiz < 1 || quiz > kMaxQuizzes) return;
  // The count becomes this quiz's number, not a running total. The score below is the number of
  // right pairs: 8 pairs with 2 wrong give 6.
  record->QuizCount = static_cast<uint8_t>(quiz);
  record->QuizScore[static_cast<size_t>(quiz)] = static_cast<uint8_t>(ex.Count - wrong);
}

}  // namespace

// Passing an empty function brings back the clock-seeded order.
void SetMatchingRandom(RandomDraw draw) { InjectedRandom() = std::move(draw); }

std::vector<int> ShuffleOrder(int count, const RandomDraw& draw) {
  std::vector<int> order(static_cast<size_t>(count) + 1, 0);
  std::vector<bool> used(static_cast<size_t>(count) + 1, false);
  for (int i = 1; i <= count; ++i) {
    int r = 0;
    // A source that keeps drawing taken numbers must not hang the lesson:
    // after many refusals the lowest free number is taken.
    for (int attempt = 0; attempt < 10000; ++attempt) {
      r = draw(count);
      if (r >= 1 && r <= count && !used[static_cast<size_t>(r)]) break;
      r = 0;
    }
    // Before step i at most i - 1 numbers are used, so a free one exists. The search starts past
    // the unused index 0, and the distance from begin() is the number itself.
    if (r == 0) r = static_cast<int>(std::find(used.begin() + 1, used.end(), false) - used.begin());
    used[static_cast<size_t>(r)] = true;
    order[static_cast<size_t>(i)] = r;
  }
  return order;
}

// A count of 0 or over 10 has no layout: the exercise's lines are read, so the
// script stays in step, and nothing else happens. A mode other than 1 to 3
// could never settle a match and would trap the student, so it runs as
// practice (mode 1): no results screen, no score.
void MatchingExercise() {
  CursorOff();
  TakePair();
  // Copied out before the second TakePair, which delivers its values in the same two fields.
  int count = DisplayState.ArgA;
  int mode = DisplayState.ArgB;
  TakePair();
  int leftCol = DisplayState.ArgA;
  int rightCol = DisplayState.ArgB;
  int quiz = TakeNumber();
  if (count < 1 || count > kMaxPairs) {
    // The length 0 drops the text, but each line is still read.
    ReadLines(2 * count + kResultComments, 0);
    return;
  }
  std::vector<std::string> left = ReadLines(count, kMatchTextMax);
  std::vector<std::string> right = ReadLines(count, kMatchTextMax);
  std::vector<std::string> comments = ReadLines(kResultComments, kResultCommentMax);
  for (int i = 1; i <= kResultComments; ++i)
    ResultComments[static_cast<size_t>(i)] = comments[i - 1];

  Exercise ex;
  ex.Count = count;
  ex.Mode = (mode >= 1 && mode <= 3) ? mode : 1;
  ex.Order = ShuffleOrder(count, InjectedRandom() ? InjectedRandom() : ClockSeededRandom());
  ex.Pairs.resize(static_cast<size_t>(count));
  // Turns the order round: Order[i] is the pair whose right text stands in row i, so that pair's
  // correct letter is the one of row i. With Order 2, 3, 1 from index 1, pair 2 gets A, pair 3
  // gets B and pair 1 gets C.
  for (int i = 1; i <= count; ++i) ex.Pairs[ex.Order[i] - 1].Key = Capital(i);
  Lay(ex, left, right, leftCol, rightCol);
  while (!AllSettled(ex)) AnswerQuestion(ex, PickQuestion(ex));
  if (ex.Mode >= 2) RecordScore(ex, quiz);
}

}  // namespace tess
