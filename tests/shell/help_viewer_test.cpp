#include "shell/help_viewer.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "widgets/pick_list.h"
#include "script/interpreter.h"
#include "shell/button_bar.h"
#include "shell_fixture.h"

namespace tess::testing {
namespace {

struct HelpPage {
  std::string Name;
  int Rows, Width;
  std::vector<std::string> Lines;  // as stored, the "]" line included
};

// help.bin with the pages after the index, in order.
void WriteHelpFile(const std::vector<HelpPage>& pages) {
  HelpIndex index;
  index.Unused = 0x01020304;
  std::string text;
  auto at = static_cast<int32_t>(5 + kHelpTopicSize * pages.size());
  for (const HelpPage& p : pages) {
    index.Topics.push_back(
        {p.Name, uint8_t(p.Rows), uint8_t(p.Width), at + static_cast<int32_t>(text.size())});
    text += EncodeScriptLines(p.Lines);
  }
  WriteFile("help.bin", EncodeHelpIndex(index) + text);
}

std::vector<HelpPage> ThreePages() {
  return {
      {"Adding whole numbers", 3, 20, {"Add the ones first.", "Then the tens.", "]"}},
      {"Common fractions",
       9,
       40,
       {"A fraction has a top and a bottom.", "", "The top counts the parts.",
        "The bottom names them.", "]", "never shown"}},
      {"Solving equations", 1, 30, {"Do the same to both sides.", "]end"}},
  };
}

class HelpViewerTest : public ShellTest {};

TEST_F(HelpViewerTest, LoadHelpIndexKeepsTheTopics) {
  WriteHelpFile(ThreePages());
  LoadHelpIndex();
  ASSERT_EQ(HelpTopicCount, 3);
  EXPECT_EQ(HelpTopics[2].TopicName, "Common fractions");
  EXPECT_EQ(HelpTopics[2].Rows, 9);
  EXPECT_EQ(HelpTopics[2].Width, 40);
  EXPECT_EQ(HelpTopics[3].TopicName, "Solving equations");
}

TEST_F(HelpViewerTest, APageOfNineLinesAndFortyCharacters) {
  WriteHelpFile(ThreePages());
  LoadHelpIndex();
  FillWithPattern();
  ScreenCells before = VisibleCells();
  SetColours(11, 2);
  host.AddScript("key a\nkey Space\nkey Enter\n");
  ShowHelpPage(2);
  EXPECT_FALSE(host.InputLeft());  // only Enter closed it
  const FrameHost::Shown& page = host.Frames.back();
  // The window from column 18 to 61 and row 8 to 20, white on blue, double.
  EXPECT_EQ(page.Cells[CellIndex(18, 8)].Ch, 201);
  EXPECT_EQ(page.Cells[CellIndex(61, 8)].Ch, 187);
  EXPECT_EQ(page.Cells[CellIndex(18, 20)].Ch, 200);
  EXPECT_EQ(page.Cells[CellIndex(61, 20)].Ch, 188);
  EXPECT_EQ(page.Cells[CellIndex(18, 8)].Attr, MakeAttr(15, 1));
  // The text from column 20, row 9, yellow on blue, up to the "]" line.
  EXPECT_EQ(page.Chars(9, 19, 54), " A fraction has a top and a bottom. ");
  EXPECT_EQ(page.Cells[CellIndex(20, 9)].Attr, MakeAttr(14, 1));
  EXPECT_EQ(page.Chars(10, 19, 60), std::string(42, ' '));
  EXPECT_EQ(page.Chars(11, 20, 44), "The top counts the parts.");
  EXPECT_EQ(page.Chars(12, 20, 41), "The bottom names them.");
  EXPECT_FALSE(page.Shows("never shown"));
  for (int row = 9; row <= 19; ++row) {
    EXPECT_EQ(page.Chars(row, 19, 60).find(']'), std::string::npos) << row;
  }
  EXPECT_EQ(page.Cells[CellIndex(60, 19)].Attr, MakeAttr(14, 1));
  EXPECT_EQ(page.Cells[CellIndex(62, 9)], before[CellIndex(62, 9)]);
  // Closed: the screen, the viewport and the console colours are back.
  EXPECT_EQ(VisibleCells(), before);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(ConsoleAttr(), MakeAttr(11, 2));
  MoveCursor(1, 1);
  EXPECT_EQ(VisibleCursor().Col, 1);
  EXPECT_EQ(VisibleCursor().Row, 1);
}

TEST_F(HelpViewerTest, EscAndTheMouseButtonsCloseAPage) {
  WriteHelpFile(ThreePages());
  LoadHelpIndex();
  for (const char* key : {"key Esc\n", "mouse left\n", "mouse right\n"}) {
    host.AddScript(key);
    ShowHelpPage(1);
    EXPECT_FALSE(host.InputLeft()) << key;
    EXPECT_EQ(OpenWindowCount(), 0) << key;
  }
}

TEST_F(HelpViewerTest, TheTopicListLeadsToThePageChosen) {
  WriteHelpFile(ThreePages());
  FillWithPattern();
  ScreenCells before = VisibleCells();
  host.AddScript("key Down\nkey Space\nkey Enter\nkey Enter\n");
  ShowHelp();
  EXPECT_FALSE(host.InputLeft());
  EXPECT_FALSE(PickMarks[2]);  // marking is off in the help list
  const FrameHost::Shown* list = host.FirstShowing("Adding whole numbers");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Shows("Common fractions"));
  const FrameHost::Shown* page = host.FirstShowing("The top counts the parts.");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->Shows("Adding whole numbers"));  // the list was put away first
  EXPECT_EQ(VisibleCells(), before);
  EXPECT_FALSE(SlotInUse(10));
}

TEST_F(HelpViewerTest, EscLeavesTheListWithoutAPage) {
  WriteHelpFile(ThreePages());
  FillWithPattern();
  ScreenCells before = VisibleCells();
  host.AddScript("key End\nkey Esc\n");
  ShowHelp();
  EXPECT_EQ(VisibleCells(), before);
  EXPECT_EQ(host.FirstShowing("Do the same to both sides."), nullptr);
  host.AddScript("mouse right\n");
  ShowHelp();
  EXPECT_EQ(VisibleCells(), before);
}

TEST_F(HelpViewerTest, FromTheBarAndBackWithHelpCurrent) {
  WriteHelpFile(ThreePages());
  FillWithPattern();
  // HELP, CONTINUE, QUIT: Left to HELP, the list and Esc, then Right: with
  // HELP still current that is CONTINUE.
  host.AddScript("key Left\nkey Enter\nkey Esc\nkey Right\nkey Enter\n");
  ButtonBar("H");
  EXPECT_FALSE(host.InputLeft());
  EXPECT_FALSE(ScriptFile.SectionEnded);
  EXPECT_NE(host.FirstShowing("Solving equations"), nullptr);
  // The frame after the list shows the bar again with HELP red.
  EXPECT_EQ(CellAt(35, 25).Attr, MakeAttr(15, 4));
  EXPECT_EQ(CellAt(10, 25).Attr, MakeAttr(0, 7));
}

TEST_F(HelpViewerTest, FileFailuresStopTheProgram) {
  struct Row {
    std::string bytes;
    int error;
  };
  std::string index = EncodeHelpIndex({0, {{"Topic", 1, 10, 9999}}});
  const Row rows[] = {
      {"", 2},  // no help.bin at all
      {std::string("\0\0\0", 3), kErrorReadPastEnd},
      {index.substr(0, 20), kErrorReadPastEnd},
  };
  for (const Row& r : rows) {
    if (r.error == 2) {
      std::remove("help.bin");
    } else {
      WriteFile("help.bin", r.bytes);
    }
    try {
      ShowHelp();
      ADD_FAILURE() << "no error " << r.error;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number, r.error);
    }
  }
  // A page whose text lies past the end of the file.
  WriteFile("help.bin", index);
  LoadHelpIndex();
  try {
    ShowHelpPage(1);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number, kErrorReadPastEnd);
  }
}

}  // namespace
}  // namespace tess::testing
