// Shared fixture of the script engine's tests: the program fixture on a plain
// headless host that records #U instead of running it, and writers of the
// content files the engine reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "script/content_format.h"
#include "support/program_fixture.h"
#include "support/scratch_directory.h"

namespace tess::testing {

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

class ScriptTest : public ProgramFixture<HeadlessPlatform> {
 protected:
  ScriptTest();
  ~ScriptTest() override;

  // Writes lines as course section 1 and plays it.
  void PlaySection(const std::vector<std::string>& lines);
  // Interprets one line as if it had been read from a section.
  void Interpret(std::string_view line);

  static HeadlessPlatform::Options HostOptions();
};

}  // namespace tess::testing
