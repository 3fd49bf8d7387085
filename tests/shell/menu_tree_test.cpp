/*
 * Walks the shell's menus with scripted keys and checks three things: the fixed texts and colours
 * of the seven menu records, the page a menu is shown on, and which course sections each choice
 * plays. The fixture writes a course file whose sections leave a trace in the host's list of
 * programs run, and Played() turns that list back into section numbers. Each menu loops until its
 * way back is chosen, so a script has to leave every level it enters; a run that needs more input
 * than it was given throws InputExhausted.
 */
#include "shell/menu_tree.h"

#include <gtest/gtest.h>

#include <set>

#include "script/interpreter.h"
#include "script/script_file.h"
#include "shell/title_screens.h"
#include "shell_fixture.h"

namespace tess::testing {
namespace {

// Every course section n runs the program "s<n>" (recorded by the headless
// host), so a test sees which sections were played and in what order.
class MenuTreeTest : public ShellTest {
 protected:
  // Section 0 is written too, so that a section's place in the vector is its number. The highest
  // one the tests play is 23.
  MenuTreeTest() {
    std::vector<std::vector<std::string>> sections;
    for (int n = 0; n <= 23; ++n) sections.push_back({"#Us" + std::to_string(n), "#X"});
    WriteCourseFile(sections);
  }
  std::vector<int> Played() const {
    std::vector<int> sections;
    // Drops the leading "s" of the path, so "s12" gives 12. std::stoi throws if anything but a
    // number follows.
    for (const ProgramRun& run : host.ProgramsRun())
      sections.push_back(std::stoi(run.Path.substr(1)));
    return sections;
  }
  // The last frame that showed the page title.
  const FrameHost::Shown* LastPage(const std::string& title) const {
    // Searches from the newest frame back, since a page is shown again each time its menu is
    // re-entered. The pointer leads into host.Frames, so tests fetch it when the run is over.
    for (auto f = host.Frames.rbegin(); f != host.Frames.rend(); ++f) {
      if (f->Shows(title)) return &*f;
    }
    return nullptr;
  }
  static bool Highlighted(const FrameHost::Shown& frame, const MenuDef& menu, int item) {
    MenuLayout l = LayOutMenu(menu);
    // The marker, character 16, stands one column left of the item's text. Laying out the same
    // record again gives the position the page used.
    return frame.Cells[CellIndex(l.ItemColumn(item) - 1, l.ItemRow(item))].Ch == 16;
  }
};

const std::vector<const MenuDef*>& AllMenus() {
  static const std::vector<const MenuDef*> menus = {
      &MainMenu,   &InstructionsMenu, &OptionHelpMenu,     &TutorialMenu,
      &TopicsMenu, &CompanionMenu,    &CompanionTopicsMenu};
  return menus;
}

TEST_F(MenuTreeTest, TheSevenMenusShareTheirLook) {
  for (const MenuDef* m : AllMenus()) {
    SCOPED_TRACE(m->Heading1);
    EXPECT_EQ(m->HotKeyStyle, MenuHotKeys::FirstCapital);
    EXPECT_EQ(m->Left, 0);
    EXPECT_EQ(m->Top, 0);
    EXPECT_EQ(m->FrameStyle, 7);
    EXPECT_EQ(
        (std::array<int, 5>{m->HighlightFg, m->HighlightBg, m->NormalFg, m->NormalBg, m->FrameFg}),
        (std::array<int, 5>{15, 4, 0, 3, 1}));
    EXPECT_EQ(m->Gap, 3);
    EXPECT_FALSE(m->AllowEsc);
    // The hot keys of a menu are all different.
    std::set<uint8_t> letters;
    // insert().second is false for a letter already in the set. Two items sharing a letter could
    // not both be reached by their hot key.
    for (int i = 1; i <= m->ItemCount; ++i) {
      uint8_t letter = HotLetter(m->Items[size_t(i)]);
      EXPECT_NE(letter, 0) << m->Items[size_t(i)];
      EXPECT_TRUE(letters.insert(letter).second) << m->Items[size_t(i)];
    }
  }
}

TEST_F(MenuTreeTest, TheMenusTexts) {
  struct Row {
    const MenuDef* menu;
    const char* heading1;
    const char* heading2;
    int columns, count;
    const char* last;
    // One letter for each item, in item order. For the last menu D comes seventh because
    // "quaDratic Equations" has its first capital inside the word, which keeps Q free for Quit.
    std::string hotKeys;
  };
  const Row rows[] = {
      {&MainMenu, "TESSARIN", "Version 2.0", 1, 5, "Quit", "TIAKQ"},
      {&InstructionsMenu, "PROGRAM INSTRUCTIONS ", "", 1, 5, "Quit to Main Menu", "PTAIQ"},
      {&OptionHelpMenu, "MENU OPTION INFORMATION", "Choose an option to view", 2, 7, "Quit",
       "OECTRSQ"},
      {&TutorialMenu, "TESSARIN TUTORIAL", "", 2, 7, "Quit to Main Menu", "OECTRSQ"},
      {&TopicsMenu, "TESSARIN  TOPICS", "", 1, 4, "Return to Tutorial Menu", "NFER"},
      {&CompanionMenu, "KESTRALE Overview ", "", 1, 4, "Return to Main Menu", "KOSR"},
      {&CompanionTopicsMenu, "KESTRALE - High School Algebra", "  Topic Overview", 2, 10, "Quit",
       "NFEAISDGPQ"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.heading1);
    EXPECT_EQ(r.menu->Heading1, r.heading1);
    EXPECT_EQ(r.menu->Heading2, r.heading2);
    EXPECT_EQ(r.menu->Columns, r.columns);
    EXPECT_EQ(r.menu->ItemCount, r.count);
    EXPECT_EQ(r.menu->Items[size_t(r.count)], r.last);
    std::string keys;
    for (int i = 1; i <= r.menu->ItemCount; ++i) keys += char(HotLetter(r.menu->Items[size_t(i)]));
    EXPECT_EQ(keys, r.hotKeys);
  }
  // Trailing blanks are part of the texts.
  EXPECT_EQ(TutorialMenu.Items[6], "Summary of Results ");
  EXPECT_EQ(OptionHelpMenu.Items[6], "Summary of Results");
  EXPECT_EQ(CompanionMenu.Items[1], "KESTRALE - High School Algebra ");
  EXPECT_EQ(CompanionMenu.Items[2], "OverView of KESTRALE Topics ");
  EXPECT_EQ(CompanionTopicsMenu.Items[7], "quaDratic Equations");
  EXPECT_EQ(TopicsMenu.Items[1], "introduction to Numbers");
}

TEST_F(MenuTreeTest, AMenuPage) {
  host.AddScript("key Esc\nkey Enter\n");
  int choice = 2;
  MenuScreen(MainMenu, MainMenuTitle, choice);
  EXPECT_EQ(choice, 5);  // Esc highlighted the way back, Enter took it
  // The last recorded frame is still the page with its menu. The clearing that follows the choice
  // shows only on the live screen, which Chars and CellAt read at the end.
  const FrameHost::Shown& page = host.Frames.back();
  EXPECT_EQ(page.Cells[CellIndex(1, 4)].Ch, 178);
  EXPECT_EQ(page.Cells[CellIndex(80, 24)].Attr, MakeAttr(1, 0));
  // The title has 21 characters, so 57 of the 78 columns stay blank: 29 on the left and 28 on the
  // right. The inside starts at column 2, and 2 + 29 = 31.
  EXPECT_EQ(page.Chars(2, 31, 51), "* * *  HALVORN  * * *");  // centred in 78, the odd blank left
  EXPECT_EQ(page.Cells[CellIndex(1, 1)].Ch, 201);
  EXPECT_EQ(page.Chars(25, 2, 78), BottomLineText());
  EXPECT_TRUE(page.Shows("Version 2.0"));
  EXPECT_TRUE(Highlighted(page, MainMenu, 5));
  // Then the screen is cleared for the choice, in blue.
  EXPECT_EQ(Chars(12), std::string(80, ' '));
  // The mask 0x70 keeps the background bits of the attribute and leaves the text colour out of the
  // check.
  EXPECT_EQ(CellAt(40, 12).Attr & 0x70, 0x10);
}

TEST_F(MenuTreeTest, QuitAtOnceEndsWithACleanScreen) {
  host.AddScript("key Q\n");
  RunMainMenu();
  EXPECT_TRUE(Played().empty());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Chars(row), std::string(80, ' ')) << row;
  EXPECT_TRUE(VisibleCursor().Shape.Visible);
}

// AllowEsc is off in these menus, so Esc only moves the highlight to Quit. That Enter was read as
// well shows the menu was still running after Esc.
TEST_F(MenuTreeTest, EscHighlightsTheWayBackWithoutLeaving) {
  host.AddScript("key Esc\nkey Enter\n");
  RunMainMenu();
  EXPECT_TRUE(Played().empty());
  EXPECT_FALSE(host.InputLeft());
}

TEST_F(MenuTreeTest, TheInformationChoices) {
  host.AddScript(
      "key T\n"                       // about Tessarin
      "key I\nkey P\nkey T\nkey A\n"  // Instructions: sections 2, 3, 4
      "key I\n"                       // the option information menu: 5
      "key O\nkey E\nkey C\nkey T\nkey R\nkey S\nkey Q\n"
      "key Q\nkey Q\n");
  // Section 5 has no key of its own: it is played on entering the option menu, before its first
  // page. The six keys from O to S then play 6 to 11, and the three Q's leave the option menu, the
  // instructions and the main menu.
  RunMainMenu();
  EXPECT_EQ(Played(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_FALSE(host.InputLeft());
}

TEST_F(MenuTreeTest, TheOptionInformationPageIsGreyWithoutTheBottomLine) {
  host.AddScript("key Q\n");
  // Started directly, without the menus above it, so a single Q is enough to end the run.
  RunOptionHelpMenu();
  EXPECT_EQ(Played(), (std::vector<int>{5}));
  const FrameHost::Shown* page = LastPage("CHOOSE A MENU OPTION FOR AN EXPLANATION");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Cells[CellIndex(1, 25)].Ch, ' ');
  EXPECT_EQ(page->Cells[CellIndex(1, 25)].Attr & 0x70, 0x70);
  EXPECT_EQ(page->Cells[CellIndex(1, 4)].Ch, ' ');
  EXPECT_TRUE(page->Shows("MENU OPTION INFORMATION"));
  EXPECT_TRUE(Highlighted(*page, OptionHelpMenu, 1));
}

TEST_F(MenuTreeTest, TheTutorialAndTopicsChoices) {
  host.AddScript(
      "key A\n"                              // Algebra Tutorial
      "key O\nkey N\nkey F\nkey E\nkey R\n"  // topics overview: 12, 13, 16
      "key Q\nkey Q\n");   // the tutoring choices are tested with the whole program
  RunMainMenu();
  // The O that opens the topics menu plays nothing itself, nor does R on the way back.
  EXPECT_EQ(Played(), (std::vector<int>{12, 13, 16}));
  EXPECT_FALSE(host.InputLeft());
  const FrameHost::Shown* topics = LastPage("* * *  OVERVIEW  OF  TESSARIN  TOPICS  * * *");
  ASSERT_NE(topics, nullptr);
  EXPECT_TRUE(topics->Shows("TESSARIN  TOPICS"));
}

TEST_F(MenuTreeTest, TheCompanionChoices) {
  host.AddScript(
      "key K\n"  // about KESTRALE
      "key K\n"  // 23
      "key O\nkey N\nkey F\nkey E\nkey A\nkey I\nkey S\nkey D\nkey G\nkey P\nkey Q\n"
      "key R\nkey Q\n");   // the sample test is tested with the whole program
  RunMainMenu();
  // The second K plays 23, and the nine keys from N to P play 12 to 20 in order. A letter's
  // section depends on its menu: E is 14 here but 16 in the tutorial's topics menu.
  EXPECT_EQ(Played(), (std::vector<int>{23, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_FALSE(host.InputLeft());
}

TEST_F(MenuTreeTest, EachMenuHoldsItsChoiceWhileItLoops) {
  // Instructions (item 2); there item 2 twice; back, and Instructions again
  // starts from item 1.
  host.AddScript(
      "key Down\nkey Enter\n"
      "key Down\nkey Enter\nkey Enter\nkey Q\n"
      "key Enter\nkey Enter\nkey Q\n"
      "key Q\n");
  RunMainMenu();
  // The two 3s come from item 2, still highlighted for the second Enter. The main menu also kept
  // its item 2, so Enter alone reopens the instructions, and there the first item plays 2.
  EXPECT_EQ(Played(), (std::vector<int>{3, 3, 2}));
}

TEST_F(MenuTreeTest, ReturningFromAChoiceHighlightsItAgain) {
  host.AddScript("key Down\nkey Down\nkey Down\nkey Enter\nkey R\n");
  // The script stops after R on purpose: the main menu draws its page, asks for a key and gets the
  // exception instead. That makes the page after the return the last frame recorded.
  EXPECT_THROW(RunMainMenu(), InputExhausted);
  // The main page after the companion menu, waiting with item 4 highlighted.
  const FrameHost::Shown* page = LastPage("* * *  HALVORN  * * *");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, &host.Frames.back());
  EXPECT_TRUE(Highlighted(*page, MainMenu, 4));
  EXPECT_FALSE(Highlighted(*page, MainMenu, 1));
  EXPECT_NE(LastPage("* * *  ABOUT  KESTRALE  * * *"), nullptr);
}

}  // namespace
}  // namespace tess::testing
