/*
 * Runs the button bar on scripted keys and mouse moves, first by direct calls and then through
 * tutorial pages that hold #W lines. A test queues its input before the call, since the bar takes
 * it while it runs, and afterwards reads row 25, ScriptFile.SectionEnded and the saved progress.
 * Input left over would mean that the bar closed too early. The topic tests depend on
 * ScriptFile.Name, CurrentTopic and PageCounter being set first, because QUIT uses them to decide
 * what to store.
 */
#include "shell/button_bar.h"

#include <gtest/gtest.h>

#include "records/progress_file.h"
#include "script/interpreter.h"
#include "script/script_file.h"
#include "shell/help_viewer.h"
#include "shell_fixture.h"

namespace tess::testing {
namespace {

class ButtonBarTest : public ShellTest {
 protected:
  // What row 25 shows: each button's column and whether it is the red one.
  struct Shown {
    int Col;
    const char* Label;
    bool Red;
  };
  // Looks only at the buttons listed. A label is ten cells wide, so the colour is read at its
  // first and last cell, Col and Col + 9.
  void ExpectBar(const std::vector<Shown>& buttons, const std::string& why) {
    for (const Shown& b : buttons) {
      EXPECT_EQ(Chars(25, b.Col, b.Col + 9), b.Label) << why << " at " << b.Col;
      EXPECT_EQ(CellAt(b.Col, 25).Attr, b.Red ? MakeAttr(15, 4) : MakeAttr(0, 7))
          << why << " at " << b.Col;
      EXPECT_EQ(CellAt(b.Col + 9, 25).Attr, b.Red ? MakeAttr(15, 4) : MakeAttr(0, 7))
          << why << " at " << b.Col;
    }
  }
};

constexpr const char* kContinue = " CONTINUE ";
constexpr const char* kQuit = "   QUIT   ";
constexpr const char* kHelp = "   HELP   ";
constexpr const char* kPageBack = " PAGEBACK ";

// The rows agree with a sum in which H counts 1, N 2 and P 4: HH makes 2 and gives the bar of N,
// while the order of letters and the comma make no difference. HNP, which makes 7, has PAGEBACK
// last, unlike HP.
TEST_F(ButtonBarTest, TheLettersPickTheBar) {
  struct Row {
    const char* args;
    std::vector<Shown> buttons;
  };
  const Row rows[] = {
      {"", {{20, kContinue, true}, {45, kQuit, false}}},
      {"h p n", {{20, kContinue, true}, {45, kQuit, false}}},  // small letters count nothing
      {"H", {{10, kHelp, false}, {35, kContinue, true}, {60, kQuit, false}}},
      {"N", {{35, kContinue, true}}},
      {"HH", {{35, kContinue, true}}},
      {"HN", {{20, kHelp, false}, {45, kContinue, true}}},
      {"P", {{10, kPageBack, false}, {35, kContinue, true}, {60, kQuit, false}}},
      {"HP",
       {{5, kHelp, false}, {25, kPageBack, false}, {45, kContinue, true}, {65, kQuit, false}}},
      {"PH",
       {{5, kHelp, false}, {25, kPageBack, false}, {45, kContinue, true}, {65, kQuit, false}}},
      {"N,P", {{20, kPageBack, false}, {45, kContinue, true}}},
      {"HNP", {{10, kHelp, false}, {35, kContinue, true}, {60, kPageBack, false}}},
  };
  for (const Row& r : rows) {
    // Wipes the bar of the row before, so that its buttons cannot pass for those of this one.
    ClearRow(25, 7, 0);
    host.AddScript("key Enter\n");
    ButtonBar(r.args);
    ExpectBar(r.buttons, std::string("\"") + r.args + "\"");
    EXPECT_FALSE(ScriptFile.SectionEnded) << r.args;
    EXPECT_FALSE(host.InputLeft()) << r.args;
  }
}

TEST_F(ButtonBarTest, ASumAboveEightShowsNothing) {
  // Over a pattern even a blanked row 25 would show up as a change. By the same count PPP makes 12
  // and HNPP 11.
  FillWithPattern();
  ScreenCells before = VisibleCells();
  ButtonBar("PPP");
  ButtonBar("HNPP");
  EXPECT_EQ(VisibleCells(), before);
  EXPECT_TRUE(host.Frames.empty());  // and waited for nothing
}

TEST_F(ButtonBarTest, TheLoneContinueWaitsForEnterOrTheLeftButton) {
  // Enter comes last, so the input is used up only if the four events before it were passed over.
  host.AddScript("key Esc\nkey Space\nmouse right\nkey Right\nkey Enter\n");
  ButtonBar("N");
  EXPECT_FALSE(host.InputLeft());
  host.AddScript("key a\nmouse left\n");
  ButtonBar("N");
  EXPECT_FALSE(host.InputLeft());
  EXPECT_FALSE(ScriptFile.SectionEnded);
}

TEST_F(ButtonBarTest, KeysMoveTheRedButtonAround) {
  struct Row {
    const char* keys;
    bool quits;  // the bar "" is CONTINUE, QUIT
  };
  // CONTINUE is red at the start. With two buttons one step either way reaches QUIT, and a second
  // step returns to CONTINUE.
  const Row rows[] = {
      {"key Enter\n", false},
      {"key Right\nkey Enter\n", true},
      {"key Right\nkey Right\nkey Enter\n", false},  // after the last, the first
      {"key Left\nkey Enter\n", true},               // before the first, the last
      {"key Space\nmouse left\n", true},
      {"key Down\nkey Up\nkey Enter\n", false},
      {"mouse move 0 2\nkey Enter\n", true},
      {"mouse move 2 0\nkey Enter\n", true},
      {"mouse move 0 -2\nkey Enter\n", true},
      {"mouse move -2 0\nkey Enter\n", true},
      {"mouse move 0 2\nmouse move 0 -2\nkey Enter\n", false},
      {"key Esc\nmouse right\nkey Enter\n", false},  // Esc and the right button move nothing
  };
  for (const Row& r : rows) {
    // A row that quits leaves this set, and the next row would then seem to quit too.
    ScriptFile.SectionEnded = false;
    host.AddScript(r.keys);
    ButtonBar("");
    EXPECT_EQ(ScriptFile.SectionEnded, r.quits) << r.keys;
    // The bar stays on the screen after the choice, with the chosen button still red.
    ExpectBar({{20, kContinue, !r.quits}, {45, kQuit, r.quits}}, r.keys);
  }
}

TEST_F(ButtonBarTest, QuitOnATutorialPageKeepsThePageAndSaves) {
  ProgressTable[2] = InitialTopicRecord("introduction to Fractions");
  ScriptFile.Name = "tessarin.002";
  DisplayState.CurrentTopic = 2;
  ScriptFile.PageCounter = 7;
  host.AddScript("key Right\nkey Enter\n");
  ButtonBar("");
  EXPECT_TRUE(ScriptFile.SectionEnded);
  EXPECT_EQ(ProgressTable[2].ResumePage, 7);
  std::string saved = ReadFileBytes("tessarin.dat");
  // Three records of 78 bytes. The table counts topics from 1, so topic 2 starts at byte 78, and
  // its resume page is at byte 76 of the record, which is 154 in the file.
  ASSERT_EQ(saved.size(), 234u);
  EXPECT_EQ(saved[78 + 76], 7);
  EXPECT_EQ(saved.substr(78, 78), EncodeTopicRecord(ProgressTable[2]));
}

TEST_F(ButtonBarTest, QuitInACourseSectionKeepsNoProgress) {
  // Apart from the missing topic record, the file name is what differs from the test before: with
  // the course file, the 7 in PageCounter must not reach ProgressTable[2].
  ScriptFile.Name = "tessarin.bin";
  DisplayState.CurrentTopic = 2;  // the section's number
  ScriptFile.PageCounter = 7;
  host.AddScript("key Right\nkey Enter\n");
  ButtonBar("");
  EXPECT_TRUE(ScriptFile.SectionEnded);
  EXPECT_EQ(ProgressTable[2].ResumePage, 1);
  EXPECT_FALSE(FileExists("tessarin.dat"));
}

// A topic file of three pages, each ending with a button bar.
class TutorialBarTest : public ButtonBarTest {
 protected:
  TutorialBarTest() {
    ProgressTable[1] = InitialTopicRecord("introduction to Numbers");
    TopicFileSpec topic;
    const std::string mark(1, static_cast<char>(kPageMark));
    // Page one has no page before it, so its bar is the plain CONTINUE and QUIT; the other two add
    // PAGEBACK.
    topic.Pages = {{mark, "#EF", "Page one", "#W"},
                  {mark, "#EF", "Page two", "#WP"},
                  {mark, "#EF", "Page three", "#WP", "#X"}};
    // Goes in before the closing #X, so the line is shown only if the script runs on after
    // CONTINUE.
    topic.Pages.back().insert(topic.Pages.back().end() - 1, "after the bar");
    WriteTopicFile(topic, "tessarin.001");
    ScriptFile.Name = "tessarin.001";
    DisplayState.CurrentTopic = 1;
  }
};

TEST_F(TutorialBarTest, PageBackReplaysThePreviousPage) {
  // Page 2: PAGEBACK to page 1; page 1: CONTINUE; page 2: CONTINUE; page 3:
  // CONTINUE, the text after the bar, then the end of the section.
  host.AddScript(
      "key Left\nkey Enter\n"
      "key Enter\n"
      "key Enter\n"
      "key Enter\n");
  PlayTutorial(2);
  EXPECT_FALSE(host.InputLeft());
  // The pages as they were shown, each once per visit.
  std::vector<std::string> visits;
  for (const FrameHost::Shown& f : host.Frames) {
    std::string page = f.Chars(1, 1, 10);
    // Several frames may show the same page, so a name is kept only when it differs from the last
    // one kept. Frames with no page name in row 1 are passed over.
    if (page.rfind("Page", 0) == 0 && (visits.empty() || visits.back() != page)) {
      visits.push_back(page);
    }
  }
  EXPECT_EQ(visits,
            (std::vector<std::string>{"Page two  ", "Page one  ", "Page two  ", "Page three"}));
  EXPECT_EQ(Chars(1, 1, 10), "Page three");
  EXPECT_EQ(Chars(2, 1, 13), "after the bar");
  EXPECT_EQ(ScriptFile.PageCounter, 3);
}

TEST_F(TutorialBarTest, QuitAfterPageBackStoresTheReplayedPage) {
  // Left leads from CONTINUE to PAGEBACK on page 2. Page 1 has only two buttons, and there Right
  // leads to QUIT.
  host.AddScript("key Left\nkey Enter\nkey Right\nkey Enter\n");
  PlayTutorial(2);
  EXPECT_EQ(ProgressTable[1].ResumePage, 1);
  // Topic 1 is the first record, so its resume page is at byte 76 of the file itself.
  EXPECT_EQ(ReadFileBytes("tessarin.dat")[76], 1);
  EXPECT_EQ(Chars(1, 1, 8), "Page one");
}

TEST_F(TutorialBarTest, TheInterpreterRunsTheBarForW) {
  host.AddScript("key Right\nkey Enter\n");  // QUIT on page 1
  PlayTutorial(1);
  EXPECT_TRUE(ScriptFile.SectionEnded);
  EXPECT_EQ(ProgressTable[1].ResumePage, 1);
  ExpectBar({{20, kContinue, false}, {45, kQuit, true}}, "page 1");
  host.AddScript("key Right\nkey Enter\n");  // QUIT on page 3
  // SectionEnded is still set from the first run and nothing here clears it, so the second run has
  // to start afresh by itself.
  PlayTutorial(3);
  EXPECT_EQ(ProgressTable[1].ResumePage, 3);
}

}  // namespace
}  // namespace tess::testing
