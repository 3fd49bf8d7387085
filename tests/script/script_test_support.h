// Shared fixture of the script engine's tests: a headless host bound to the
// toolkit, the engine at its start values, and a scratch directory that is the
// current directory while a test runs (the program takes every file from there).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "script/content_format.h"

namespace tess::testing {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFileBytes(const std::string& name);
bool FileExists(const std::string& name);

// Code page 437 from UTF-8, for lines that hold box or block characters.
std::string Cp(std::string_view utf8);

// The course file with the given sections (section 0 first), each a run of
// script lines; returns the byte position of each section.
std::vector<int32_t> WriteCourseFile(const std::vector<std::vector<std::string>>& sections,
                                     const std::string& name = "tessarin.bin");

// A topic file: the tutorial is the prologue (from PagePos 0) followed by the
// pages, each page's lines starting at its PagePos. Tests get the positions.
struct TopicFileSpec {
  std::string PreTestTitle = "Pre-Test", PostTestTitle = "Post-Test";
  std::vector<std::string> PreTestIntro, PostTestIntro;
  bool PreTestIntroFlag = true, PostTestIntroFlag = true;
  std::vector<std::vector<std::string>> PreTests, PostTests;
  std::vector<std::string> Prologue;
  std::vector<std::vector<std::string>> Pages;
  std::vector<BranchPoint> BranchPoints;
};
TopicFileHeader WriteTopicFile(const TopicFileSpec& topic, const std::string& name);

// The characters of a run of screen cells as UTF-8, and one cell's attribute.
std::string ScreenText(int col, int row, int length);
uint8_t AttrAt(int col, int row);
uint8_t Attr(int fg, int bg);

class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest();
  ~ScriptTest() override;

  // Writes lines as course section 1 and plays it.
  void PlaySection(const std::vector<std::string>& lines);
  // Interprets one line as if it had been read from a section.
  void Interpret(std::string_view line);

  static HeadlessPlatform::Options HostOptions();
  ScratchDirectory dir_;
  HeadlessPlatform host_;
};

}  // namespace tess::testing
