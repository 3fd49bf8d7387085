/*
 * Runs the whole program from its first screen to Quit on a headless host, and checks which
 * screens appear, in what order and at what millisecond. The fixture writes the progress and
 * course files before the run, because the program stops without its progress file. Scripted keys
 * end the timed screens early, while a long wait lets them run out. The last two tests leave the
 * start-up sequence aside: one resets the shared program state, the other plays a course section
 * directly.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "widgets/pick_list.h"
#include "records/answer_marks.h"
#include "records/progress_file.h"
#include "quiz/matching.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "shell/help_viewer.h"
#include "shell/menu_tree.h"
#include "shell/program_state.h"
#include "shell_fixture.h"

namespace tess::testing {
namespace {

const char* const kNames[] = {"introduction to Numbers", "introduction to Fractions",
                              "introduction to Equations"};

class StartupTest : public ShellTest {
 protected:
  // Lays out one record for each name, so ProgressTable[3] is the third. Section 1 of the course
  // file holds a #U line, which the host records, so a test can tell that the section was played.
  explicit StartupTest(HeadlessPlatform::Options options = HostOptions()) : ShellTest(options) {
    std::string progress;
    for (const char* name : kNames) progress += EncodeTopicRecord(InitialTopicRecord(name));
    WriteFile("tessarin.dat", progress);
    WriteCourseFile({{"#X"}, {"#Uabout", "#X"}});
  }
  int Run() { return RunTutor("tessarin"); }
};

class StartupWithoutMouseTest : public StartupTest {
 protected:
  StartupWithoutMouseTest() : StartupTest(HostOptions(false)) {}
};

constexpr const char* kNotice = "TESSARIN offers full MOUSE support.";
constexpr const char* kMainTitle = "* * *  HALVORN  * * *";

TEST_F(StartupTest, TheScreensInTheirOrderAndTimes) {
  // The logo and the title take 9900 ms each, 19800 together, so after a wait of 30000 the Q comes
  // when the menu is already up.
  host.AddScript("wait 30000\nkey Q\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(host.FirstShowing(kNotice), nullptr);
  EXPECT_EQ(host.FirstShowing("appears to be damaged"), nullptr);
  // The logo first, with the cursor hidden; then the title after the logo's
  // wait; then the main menu after the title's.
  ASSERT_FALSE(host.Frames.empty());
  const FrameHost::Shown& logo = host.Frames.front();
  EXPECT_EQ(logo.AtMs, 0);
  // Code page 437 characters above 127 may be negative as a plain char, hence the cast before
  // comparing with 201, the double-line corner.
  EXPECT_EQ(static_cast<uint8_t>(logo.Chars(4, 5, 5)[0]), 201);
  EXPECT_FALSE(logo.Cursor.Shape.Visible);
  const FrameHost::Shown* title = host.FirstShowing("\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xB0");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->AtMs, 9900);
  const FrameHost::Shown* menu = host.FirstShowing(kMainTitle);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->AtMs, 19800);
  EXPECT_TRUE(menu->Shows("about Tessarin"));
  // The progress file was loaded before the menu.
  EXPECT_EQ(ProgressTable[3].Name(), kNames[2]);
  // Quit leaves a cleared screen and the cursor on.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Chars(row), std::string(80, ' ')) << row;
  EXPECT_TRUE(VisibleCursor().Shape.Visible);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(StartupTest, KeysDuringTheTitleScreensAreNotSeenByTheMenu) {
  // "I" would open the instructions menu, and "Q" then leave it, not the program.
  host.AddScript("key I\nkey I\nkey Q\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(host.FirstShowing(kMainTitle)->AtMs, 200);
  EXPECT_EQ(host.FirstShowing(InstructionsMenuTitle.data()), nullptr);
  EXPECT_FALSE(host.InputLeft());
}

TEST_F(StartupTest, TheMenuPlaysTheCourseFile) {
  // The two x keys end the title screens; T then picks the entry that plays section 1, and Q
  // leaves the menu once the section is over.
  host.AddScript("key x\nkey x\nkey T\nkey Q\n");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(host.ProgramsRun().size(), 1u);
  EXPECT_EQ(host.ProgramsRun()[0].Path, "about");
}

TEST_F(StartupTest, AMissingProgressFileStopsTheProgram) {
  // Takes away the file that the fixture has just written.
  std::remove("tessarin.dat");
  try {
    Run();
    // Without this a run that throws nothing would pass over the check of the error number.
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number, kErrorFileNotFound);
  }
  // It stopped after the title screens, before the menu.
  EXPECT_NE(host.FirstShowing("\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xB0"), nullptr);
  EXPECT_EQ(host.FirstShowing(kMainTitle), nullptr);
}

TEST_F(StartupWithoutMouseTest, TheMouseNoticeComesFirst) {
  // The notice adds 4900 ms, so the menu comes at 24700, still within the wait.
  host.AddScript("wait 30000\nkey Q\n");
  EXPECT_EQ(Run(), 0);
  const FrameHost::Shown* notice = host.FirstShowing(kNotice);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->AtMs, 0);
  EXPECT_EQ(notice->Chars(10, 20, 56), "  TESSARIN offers full MOUSE support.");
  EXPECT_EQ(notice->Chars(12, 20, 58), "If you want to use a MOUSE, please load");
  EXPECT_EQ(notice->Chars(14, 20, 56), "  the driver before running TESSARIN.");
  EXPECT_EQ(notice->Cells[CellIndex(20, 12)].Attr, MakeAttr(0, 3));
  // Opposite corners of the window, top left at column 18, row 8 and bottom right at column 62,
  // row 16. The blank at column 17 shows that the frame starts no further left.
  EXPECT_EQ(notice->Cells[CellIndex(18, 8)].Ch, 201);
  EXPECT_EQ(notice->Cells[CellIndex(62, 16)].Ch, 188);
  EXPECT_EQ(notice->Cells[CellIndex(18, 8)].Attr, MakeAttr(0, 3));
  EXPECT_EQ(notice->Cells[CellIndex(17, 8)].Ch, ' ');
  // The logo after the notice's 4.9 seconds, and the notice gone.
  const FrameHost::Shown* logo = host.FirstShowing("A N   I N T E R A C T I V E");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->AtMs, 4900);
  EXPECT_FALSE(logo->Shows(kNotice));
  EXPECT_EQ(host.FirstShowing(kMainTitle)->AtMs, 4900 + 19800);
}

TEST_F(StartupWithoutMouseTest, AKeyEndsTheNotice) {
  // One key for each timed screen: a ends the notice at 100, b the logo at 200 and c the title at
  // 300, which leaves Q for the menu.
  host.AddScript("key a\nkey b\nkey c\nkey Q\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(host.FirstShowing("A N   I N T E R A C T I V E")->AtMs, 100);
  EXPECT_EQ(host.FirstShowing(kMainTitle)->AtMs, 300);
}

TEST_F(StartupTest, ResetProgramStateUndoesARun) {
  // Each value set here differs from the one expected after the reset, so a variable that the
  // reset passed over would fail its check. They belong to several modules: display, title bar,
  // pick list, menus, progress, help and answers.
  DisplayState.SlowType = true;
  DisplayState.NormalFg = 3;
  SetScriptLine("an old title");
  ShowTitleBar();
  PickSettings.MarkingOn = 0;
  PickEndKeys = {13};
  MainMenu.Items[1] = "changed";
  ProgressTable[1].PreTestScore = 9;
  HelpTopicCount = 4;
  AnswerMarks[1] = 'T';
  ResultComments[1] = "an old comment";
  ResetProgramState();
  EXPECT_FALSE(DisplayState.SlowType);
  EXPECT_EQ(DisplayState.NormalFg, 14);
  EXPECT_EQ(DisplayState.Fg, 14);
  EXPECT_TRUE(LastTitle.empty());
  EXPECT_EQ(PickSettings.MarkingOn, 1);
  EXPECT_EQ(PickEndKeys, (std::vector<uint8_t>{13, 133}));
  EXPECT_EQ(MainMenu.Items[1], "about Tessarin");
  EXPECT_EQ(ProgressTable[1].PreTestScore, 0);
  EXPECT_EQ(HelpTopicCount, 0);
  EXPECT_EQ(AnswerMarks[1], ' ');
  EXPECT_TRUE(ResultComments[1].empty());
  EXPECT_EQ(ConsoleAttr(), MakeAttr(14, 0));
}

TEST_F(StartupTest, TheButtonBarIsTheCommandW) {
  // Replaces the fixture's course file. The N after #W asks for the lone CONTINUE, which ignores
  // Esc and takes Enter; the #U line behind it is recorded only if the section goes on after the
  // bar.
  WriteCourseFile({{"#X"}, {"#WN", "#Uafter", "#X"}});
  host.AddScript("key Esc\nkey Enter\n");
  PlayCourseSection(1);
  EXPECT_FALSE(host.InputLeft());
  ASSERT_EQ(host.ProgramsRun().size(), 1u);
  EXPECT_EQ(Chars(25, 35, 44), " CONTINUE ");
}

}  // namespace
}  // namespace tess::testing
