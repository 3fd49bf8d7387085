// One visit of a topic: the results so far, the advice or question that fits
// the topic's record, then the next stage (Pre-Test, tutorial or Post-Test).
// The caller sets DisplayState.CurrentTopic and puts the topic's file name
// into ScriptFile.Name; a current topic outside 1 to 3 makes every operation
// here do nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/content_format.h"

namespace tess {

constexpr int kCompletedScore = 8;  // 80 %: the topic is completed
constexpr int kLowQuizScore = 6;    // a quiz below this is a low quiz

bool IsTopicNumber(int t);

void EnterTopic();
void RunPreTest();
void RunPostTest();

// The window listing a test's introduction, lines 1 to n (at most 16).
void ShowTestIntro(const std::array<std::string, kMaxIntroLines + 1>& lines, int n);

// The slots 1 to PostTestCount marked wrong go into wrongSlots in order; with
// none it returns false without a screen, otherwise it asks (screen H).
bool AskRetryWrongAnswers(std::vector<int>& wrongSlots);
void RetryWrongAnswers(const std::vector<int>& slots);

uint8_t AskRetakeGoodQuizzes();  // screen B; the key that ended it
void AdviseOneLowQuiz();         // screen C
void AdviseLowQuizzes();         // screen D

// Quizzes 1 to QuizCount of topic t scoring below 6.
int LowQuizCount(int t);

}  // namespace tess
