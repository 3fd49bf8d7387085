// The seven menus of the program, their pages and what every choice runs.
#pragma once

#include <string_view>

#include "widgets/popup_menu.h"

namespace tess {

extern MenuDef MainMenu;
extern MenuDef InstructionsMenu;
extern MenuDef OptionHelpMenu;
extern MenuDef TutorialMenu;
extern MenuDef TopicsMenu;
extern MenuDef CompanionMenu;
extern MenuDef CompanionTopicsMenu;

// Page titles (the title bar above a menu).
constexpr std::string_view MainMenuTitle = "* * *  HALVORN  * * *";
constexpr std::string_view InstructionsMenuTitle = "* * *  OVERVIEW  OF  PROGRAM  DESIGN  * * *";
constexpr std::string_view OptionHelpMenuTitle = "CHOOSE A MENU OPTION FOR AN EXPLANATION";
constexpr std::string_view TutorialMenuTitle = "* * *  TESSARIN  TUTORIAL  * * *";
constexpr std::string_view TopicsOverviewTitle = "* * *  OVERVIEW  OF  TESSARIN  TOPICS  * * *";
constexpr std::string_view CompanionMenuTitle = "* * *  ABOUT  KESTRALE  * * *";
constexpr std::string_view CompanionTopicsMenuTitle = "* * *  KESTRALE  TOPIC  PREVIEW  * * *";

// Fills in the seven menus.
void InitMenus();

// One menu page: the blue field, the title bar, the bottom line and the menu;
// then the screen is cleared for the choice. choice is held by the caller.
void MenuScreen(const MenuDef& menu, std::string_view title, int& choice);

// The menus' loops; each returns when its way-back item is chosen. The main
// menu's last item (Quit) leaves a cleared screen with the cursor on.
void RunMainMenu();
void RunInstructionsMenu();
void RunOptionHelpMenu();
void RunTutorialMenu();
void RunTopicsOverview();
void RunCompanionMenu();
void RunCompanionTopicsMenu();

}  // namespace tess
