/*
 * Fills the tutor's menus and runs them as nested loops, whose choices play course sections, open
 * further menus or start progress functions. InitMenus has to come before the Run functions, which
 * read the menus it fills. A choice goes by reference down to ShowMenu and back, and the Run
 * function maps its number to an action; leaving a menu is a plain return to the loop that opened
 * it. Item numbers are positions in the InitMenus lists, so the lists, the branches and the
 * section constants must change together.
 */
#include "shell/menu_tree.h"

#include <initializer_list>
#include <string>

#include "progress/menu_page.h"
#include "progress/report_card.h"
#include "progress/restart_retake.h"
#include "progress/sample_test.h"
#include "progress/tutor.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/layout.h"
#include "script/script_file.h"
#include "shell/title_screens.h"

namespace tess {

MenuDef MainMenu;
MenuDef InstructionsMenu;
MenuDef OptionHelpMenu;
MenuDef TutorialMenu;
// Serves both RunTopicsOverview and the ChooseTopic call of the tutorial menu.
MenuDef TopicsMenu;
MenuDef CompanionMenu;
MenuDef CompanionTopicsMenu;

namespace {

// Course sections the choices play.
constexpr int kAboutSection = 1;
constexpr int kFirstInstructionSection = 2;  // items 1-3: sections 2-4
constexpr int kOptionIntroSection = 5;
constexpr int kFirstOptionSection = 6;  // items 1-6: sections 6-11
// Looked up by item number less 1, since the sections are not consecutive. Items 1, 2 and 5 of the
// companion topics play the same ones: 1 + 11, 2 + 11 and 5 + 11.
constexpr int kTopicOverviewSections[] = {12, 13, 16};
constexpr int kCompanionAboutSection = 23;
constexpr int kSampleTestIntroSection = 22;
constexpr int kCompanionTopicOffset = 11;  // item i: section i + 11

void FillMenu(MenuDef& menu, std::string_view heading1, std::string_view heading2, int columns,
              std::initializer_list<std::string_view> items) {
  ResetMenuDef(menu);
  menu.Heading1 = heading1;
  menu.Heading2 = heading2;
  menu.Columns = static_cast<uint8_t>(columns);
  int i = 0;
  // Items count from 1, like the choices; slot 0 is not filled here.
  for (std::string_view item : items) menu.Items[size_t(++i)] = item;
  menu.ItemCount = static_cast<int16_t>(i);
  menu.HotKeyStyle = MenuHotKeys::FirstCapital;
  menu.Left = 0;
  menu.Top = 0;
  menu.FrameStyle = 7;
  menu.HighlightFg = 15;
  menu.HighlightBg = 4;
  menu.NormalFg = 0;
  menu.NormalBg = 3;
  menu.FrameFg = 1;
  menu.Gap = 3;
  menu.AllowEsc = false;
}

// Runs a menu page until run(choice) returns false (the way back).
template <typename Run>
void MenuLoop(const MenuDef& menu, std::string_view title, Run run) {
  // Lives outside the loop, so each new round hands ShowMenu the last choice instead of 1.
  int choice = 1;
  do {
    MenuScreen(menu, title, choice);
  } while (run(choice));
}

// The cleared screen is blue like the page; the console then takes the
// script's colours again, which the title bar has put back, so that text of
// the section that follows comes out in them.
void ClearPageForChoice() {
  SetBackground(1);
  ClearScreen();
  SetColours(DisplayState.Fg, DisplayState.Bg);
}

}  // namespace

// The capitals in the item texts go with the FirstCapital hot key style: within each menu the
// first capitals all differ, and a new or reworded item should keep it so.
void InitMenus() {
  FillMenu(MainMenu, "TESSARIN", "Version 2.0", 1,
           {"about Tessarin", "Instructions", "Algebra Tutorial", "about KESTRALE", "Quit"});
  FillMenu(InstructionsMenu, "PROGRAM INSTRUCTIONS ", "", 1,
           {"Program Overview", "Teaching Method", "Artificial Intelligence", "Instructions",
            "Quit to Main Menu"});
  FillMenu(OptionHelpMenu, "MENU OPTION INFORMATION", "Choose an option to view", 2,
           {"Overview of Topics", "Electronic Tutor", "Choose a Topic", "Take a Post Test",
            "Restart a Topic", "Summary of Results", "Quit"});
  FillMenu(TutorialMenu, "TESSARIN TUTORIAL", "", 2,
           {"Overview of Topics", "Electronic Tutor", "Choose a Topic", "Take a Post Test",
            "Restart a Topic", "Summary of Results ", "Quit to Main Menu"});
  FillMenu(TopicsMenu, "TESSARIN  TOPICS", "", 1,
           {"introduction to Numbers", "introduction to Fractions", "introduction to Equations",
            "Return to Tutorial Menu"});
  FillMenu(CompanionMenu, "KESTRALE Overview ", "", 1,
           {"KESTRALE - High School Algebra ", "OverView of KESTRALE Topics ",
            "Sample Test for KESTRALE", "Return to Main Menu"});
  // The first capitals here are N, F, E, A, I, S, D, G, P and Q; a capital Q in "quaDratic" would
  // clash with "Quit".
  FillMenu(CompanionTopicsMenu, "KESTRALE - High School Algebra", "  Topic Overview", 2,
           {"introduction to Numbers", "introduction to Fractions", "Exponents and Roots",
            "Algebraic Functions", "Introduction to Equations", "Simultaneous Equations",
            "quaDratic Equations", "Graphs", "Polynomials", "Quit"});
}

// choice goes in as the number from the round before and comes out as the new one. The page is
// cleared before the return, so that what the choice starts does not draw over the menu.
void MenuScreen(const MenuDef& menu, std::string_view title, int& choice) {
  MenuPageBackground(title);
  int resultCode = 0;
  ShowMenu(menu, false, choice, resultCode);
  ClearPageForChoice();
}

void RunMainMenu() {
  MenuLoop(MainMenu, MainMenuTitle, [](int choice) {
    switch (choice) {
      case 1:
        PlayCourseSection(kAboutSection);
        break;
      case 2:
        RunInstructionsMenu();
        break;
      case 3:
        RunTutorialMenu();
        break;
      case 4:
        RunCompanionMenu();
        break;
      default:
        CursorOn();
        ClearScreen();
        return false;
    }
    return true;
  });
}

void RunInstructionsMenu() {
  MenuLoop(InstructionsMenu, InstructionsMenuTitle, [](int choice) {
    if (choice >= 1 && choice <= 3) {
      PlayCourseSection(kFirstInstructionSection + choice - 1);
    } else if (choice == 4) {
      RunOptionHelpMenu();
    } else {
      return false;
    }
    return true;
  });
}

// Has a loop of its own instead of MenuLoop, since this page draws background 7 and a title bar
// itself. The introduction plays once per visit, before the loop, and not again between choices.
void RunOptionHelpMenu() {
  PlayCourseSection(kOptionIntroSection);
  int choice = 1;
  for (;;) {
    SetBackground(7);
    // The clear comes before the title, which it would otherwise wipe out.
    ClearScreen();
    ShowTitle(OptionHelpMenuTitle);
    int resultCode = 0;
    ShowMenu(OptionHelpMenu, false, choice, resultCode);
    ClearScreen();
    if (choice < 1 || choice > 6) return;
    // Item 6 plays section 6 + 6 - 1 = 11.
    PlayCourseSection(kFirstOptionSection + choice - 1);
  }
}

void RunTutorialMenu() {
  MenuLoop(TutorialMenu, TutorialMenuTitle, [](int choice) {
    switch (choice) {
      case 1:
        RunTopicsOverview();
        break;
      case 2:
        RunElectronicTutor();
        break;
      case 3:
        ChooseTopic(TopicsMenu);
        break;
      case 4:
        RetakePostTest();
        break;
      case 5:
        RestartTopic();
        break;
      case 6:
        ShowSummary();
        break;
      default:
        return false;
    }
    return true;
  });
}

void RunTopicsOverview() {
  MenuLoop(TopicsMenu, TopicsOverviewTitle, [](int choice) {
    // The range test guards the array index below: item 3 reads element 2, section 16, and item 4
    // leaves.
    if (choice < 1 || choice > 3) return false;
    PlayCourseSection(kTopicOverviewSections[choice - 1]);
    return true;
  });
}

void RunCompanionMenu() {
  MenuLoop(CompanionMenu, CompanionMenuTitle, [](int choice) {
    switch (choice) {
      case 1:
        PlayCourseSection(kCompanionAboutSection);
        break;
      case 2:
        RunCompanionTopicsMenu();
        break;
      case 3:
        PlayCourseSection(kSampleTestIntroSection);
        // Set after the introduction section, so that nothing played there can change the name
        // before RunSampleTest starts.
        ScriptFile.Name = std::string(SampleTestFileName);
        RunSampleTest();
        break;
      default:
        return false;
    }
    return true;
  });
}

void RunCompanionTopicsMenu() {
  MenuLoop(CompanionTopicsMenu, CompanionTopicsMenuTitle, [](int choice) {
    // Items 1 to 9 play sections 12 to 20; item 10 goes back.
    if (choice < 1 || choice > 9) return false;
    PlayCourseSection(choice + kCompanionTopicOffset);
    return true;
  });
}

}  // namespace tess
