#include "widgets/pick_list.h"

#include <gtest/gtest.h>

#include "../shell/shell_fixture.h"

namespace tess::testing {
namespace {

class PickListTest : public ShellTest {
 protected:
  PickListTest() {
    PickSettings.MarkingOn = 0;
    PickEndKeys = {Key::Enter, Key::LeftButton};
  }
  void Run(const std::string& keys, const std::vector<std::string>& entries, int width = 30) {
    host.AddScript(keys);
    PickFromList(entries, width, static_cast<int>(entries.size()));
  }
};

// Thirty entries with hot letters A, B, ..., Z, A, B, C, D.
std::vector<std::string> ThirtyEntries() {
  std::vector<std::string> entries;
  for (int i = 1; i <= 30; ++i) {
    entries.push_back(std::string(1, char('A' + (i - 1) % 26)) + "-entry number " +
                      std::to_string(i));
  }
  return entries;
}

TEST_F(PickListTest, ThreeEntriesMakeACentredBoxOfFiveRows) {
  Run("key Enter\n", {"Numbers", "Fractions", "Equations"});
  // W = 9 + 1, the box 16 columns wide: columns 32 to 47, rows 7 to 11.
  EXPECT_EQ(CellAt(32, 7).Ch, 218);
  EXPECT_EQ(CellAt(47, 7).Ch, 191);
  EXPECT_EQ(CellAt(32, 11).Ch, 192);
  EXPECT_EQ(CellAt(47, 11).Ch, 217);
  EXPECT_EQ(CellAt(32, 7).Attr, MakeAttr(14, 1));
  // The bar: both end characters, a blank mark column, the text padded to W.
  EXPECT_EQ(Chars(8, 33, 46), "\x10  Numbers   \x11");
  EXPECT_EQ(CellAt(40, 8).Attr, MakeAttr(15, 4));
  // Normal rows, the hot letter again in white.
  EXPECT_EQ(Chars(9, 33, 46), "   Fractions  ");
  EXPECT_EQ(CellAt(36, 9).Attr, MakeAttr(15, 1));
  EXPECT_EQ(CellAt(37, 9).Attr, MakeAttr(7, 1));
  // A list that does not scroll shows no arrows.
  EXPECT_EQ(CellAt(47, 8).Ch, 179);
  EXPECT_EQ(CellAt(47, 10).Ch, 179);
}

TEST_F(PickListTest, KeysMoveTheBarInAListThatDoesNotScroll) {
  struct Row {
    const char* keys;
    int current;
  };
  const Row rows[] = {
      {"key Up\n", 3},           // Up on the first entry wraps to the last
      {"mouse move 0 -2\n", 1},  // the mouse moving up does not wrap
      {"key Down\nkey Down\nkey Down\n", 1},
      {"key Down\nkey Down\nmouse move 0 2\n", 3},
      {"key End\n", 3},
      {"key End\nkey Home\n", 1},
      {"key PgDn\n", 3},
      {"key End\nkey PgUp\n", 1},
      {"key e\n", 3},  // letters jump, small ones as capitals
      {"key F\n", 2},
      {"key N\n", 1},  // only the current entry has it: nothing changes
      {"key x\nkey Right\nkey Tab\n", 1},
      {"key Space\n", 1},  // marking is off
  };
  for (const Row& r : rows) {
    Run(std::string(r.keys) + "key Enter\n", {"Numbers", "Fractions", "Equations"});
    EXPECT_EQ(PickCurrent, r.current) << r.keys;
    EXPECT_EQ(PickLastKey, Key::Enter) << r.keys;
    EXPECT_EQ(Chars(7 + r.current, 33, 33), "\x10") << r.keys;
  }
}

TEST_F(PickListTest, ScrollingPagesAndArrows) {
  struct Row {
    const char* keys;
    int current, top;
  };
  const Row rows[] = {
      {"", 1, 1},
      {"key PgDn\n", 11, 11},
      {"key End\n", 30, 21},
      {"key End\nkey PgUp\n", 20, 11},
      {"key PgDn\nkey PgUp\n", 1, 1},
      {"key PgDn\nkey PgDn\n", 21, 21},
      {"key PgDn\nkey PgDn\nkey PgDn\n", 30, 21},
      {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
       "key Down\nkey Down\nkey Down\nkey Down\nkey Down\n",
       11, 2},
      {"key End\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n"
       "key Up\nkey Up\nkey Up\nkey Up\nkey Up\n",
       20, 20},
      {"key Up\n", 1, 1},  // a scrolling list does not wrap
      {"key End\nkey Down\n", 30, 21},
      {"key End\nkey Home\n", 1, 1},
      {"key N\n", 14, 14},  // off the page: the page starts there
      {"key b\n", 2, 1},    // on the page: only the bar moves
      {"key A\n", 27, 21},  // after the last entry the search goes on from the first
      {"key End\nkey A\n", 1, 1},
      {"key End\nkey E\n", 5, 5},
  };
  const std::vector<std::string> entries = ThirtyEntries();
  for (const Row& r : rows) {
    Run(std::string(r.keys) + "key Enter\n", entries);
    EXPECT_EQ(PickCurrent, r.current) << r.keys;
    EXPECT_EQ(PickTop, r.top) << r.keys;
    // W = 18 (the longest entry and 1): the box spans columns 28 to 51, rows 7 to 18.
    EXPECT_EQ(Chars(8, 32, 47), entries[size_t(r.top - 1)].substr(0, 16)) << r.keys;
    EXPECT_EQ(Chars(17, 32, 47), entries[size_t(r.top + 8)].substr(0, 16)) << r.keys;
    EXPECT_EQ(Chars(8 + r.current - r.top, 29, 29), "\x10") << r.keys;
    EXPECT_EQ(CellAt(51, 8).Ch, r.top > 1 ? 24 : 179) << r.keys;
    EXPECT_EQ(CellAt(51, 17).Ch, r.top + 9 < 30 ? 25 : 179) << r.keys;
    EXPECT_EQ(CellAt(51, 8).Attr, MakeAttr(14, 1)) << r.keys;
  }
}

TEST_F(PickListTest, AnEntryWithoutACapitalIsNeverReachedByALetter) {
  Run("key o\nkey Enter\n", {"Alpha", "only small letters", "Omega"});
  EXPECT_EQ(PickCurrent, 3);
}

TEST_F(PickListTest, EscAndTheRightButtonEndTheListWithTheirKey) {
  Run("key Down\nkey Esc\n", {"One", "Two", "Three"});
  EXPECT_EQ(PickLastKey, Key::Esc);
  EXPECT_EQ(PickCurrent, 2);
  Run("mouse right\n", {"One", "Two", "Three"});
  EXPECT_EQ(PickLastKey, Key::RightButton);
  Run("mouse left\n", {"One", "Two", "Three"});
  EXPECT_EQ(PickLastKey, Key::LeftButton);
}

TEST_F(PickListTest, EscDoesNothingWhenNotAllowed) {
  PickSettings.EscAllowed = 0;
  Run("key Esc\nkey Down\nkey Enter\n", {"One", "Two", "Three"});
  EXPECT_EQ(PickLastKey, Key::Enter);
  EXPECT_EQ(PickCurrent, 2);
}

TEST_F(PickListTest, MarkKeysToggleMarksWhenMarkingIsOn) {
  PickSettings.MarkingOn = 1;
  Run("key Space\nkey Down\nkey Space\nkey Space\nkey Down\nkey Space\nkey Enter\n",
      {"One", "Two", "Three"});
  EXPECT_TRUE(PickMarks[1]);
  EXPECT_FALSE(PickMarks[2]);
  EXPECT_TRUE(PickMarks[3]);
  // W = 6: the box spans columns 34 to 45; the mark column is 36.
  EXPECT_EQ(CellAt(36, 8).Ch, 251);
  EXPECT_EQ(CellAt(36, 9).Ch, ' ');
  EXPECT_EQ(CellAt(36, 10).Ch, 251);
  // Every call starts without marks.
  Run("key Enter\n", {"One", "Two", "Three"});
  EXPECT_FALSE(PickMarks[1]);
}

TEST_F(PickListTest, SettingsPlaceTheBox) {
  PickSettings.Column = 70;
  PickSettings.LeftEdge = 0;  // Column is the right edge
  PickSettings.TopRow = 20;   // ten rows would pass row 25: the box stops there
  PickSettings.Width = 8;
  Run("key End\nkey Enter\n", ThirtyEntries());
  EXPECT_EQ(CellAt(57, 20).Ch, 218);  // 70 - 8 - 5
  EXPECT_EQ(CellAt(70, 25).Ch, 217);
  EXPECT_EQ(PickCurrent, 30);
  EXPECT_EQ(PickTop, 27);  // four rows: 25 - 20 - 1
  EXPECT_EQ(Chars(24, 61, 68), "D-entry ");
}

TEST_F(PickListTest, MonochromeDefaults) {
  FrameHost mono(HostOptions(true, true));
  InitToolkit(mono);
  InitPickList();
  EXPECT_EQ(PickSettings.FrameFg, 15);
  EXPECT_EQ(PickSettings.FrameBg, 0);
  EXPECT_EQ(PickSettings.NormalBg, 0);
  EXPECT_EQ(PickSettings.BarBg, 0);
  EXPECT_EQ(PickSettings.MarkingOn, 1);
  EXPECT_EQ(PickEndKeys, (std::vector<uint8_t>{13, 133}));
  EXPECT_EQ(PickMarkKeys, (std::vector<uint8_t>{32}));
  InitToolkit(host);
}

TEST_F(PickListTest, NoEntriesEndsAtOnceAsCancelled) {
  PickFromList({}, 30, 0);
  EXPECT_EQ(PickLastKey, Key::Esc);
  EXPECT_FALSE(host.InputLeft());
}

}  // namespace
}  // namespace tess::testing
