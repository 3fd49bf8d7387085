// The escape table of the reference against the interpreter itself: exactly
// the letters it lists change how text is printed.
#include <gtest/gtest.h>

#include <tuple>

#include "lessons/script_check.h"
#include "platform/headless/headless.h"
#include "screen/screen.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace tess::lessons::testing {
namespace {

TEST(Escapes, TheTableListsEveryLetterThatDoesSomething) {
  static HeadlessPlatform host;  // the toolkit keeps using it after the test
  InitToolkit(host);
  ResetScriptState();
  auto state = [] {
    return std::tuple(DisplayState.Fg, DisplayState.Bg, DisplayState.KeyClick,
                      DisplayState.SlowType, CursorColumn(), CursorRow());
  };
  // An escape that does something changes the state from one of two starts
  // (switches off and colours in the one, on and other colours in the other).
  auto acts = [&](char e) {
    bool changed = false;
    for (bool on : {false, true}) {
      DisplayState.KeyClick = DisplayState.SlowType = on;
      SetColours(on ? 10 : 9, on ? 2 : 5);
      MoveCursor(10, 10);
      auto before = state();
      ScriptLine = std::string(1, e);
      ApplyEscape();
      changed = changed || state() != before;
    }
    DisplayState.KeyClick = DisplayState.SlowType = false;
    return changed;
  };
  for (int c = 33; c < 127; ++c) {
    char e = static_cast<char>(c);
    bool listed = false;
    for (const auto& x : EscapeTable()) listed = listed || x.Letter == e;
    // ~U is listed because the language defines it, though it does nothing.
    EXPECT_EQ(acts(e), listed && e != 'U') << "~" << e;
  }
}

}  // namespace
}  // namespace tess::lessons::testing
