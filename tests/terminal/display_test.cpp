// The display's bytes fed to a terminal emulator (libvterm): whatever the
// cells and the terminal's strings, the emulator must end up showing the
// cells, and an update must send no more than the cells that changed need.
#include "platform/terminal/display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "probe_run.h"

namespace tess::pty {
namespace {

DisplayCaps XtermCaps() {
  DisplayCaps c;
  c.Cup = "\x1b[%i%p1%d;%p2%dH";
  c.Hpa = "\x1b[%i%p1%dG";
  c.Cuf = "\x1b[%p1%dC";
  c.Cuf1 = "\x1b[C";
  c.Cub = "\x1b[%p1%dD";
  c.Cub1 = "\b";
  c.El = "\x1b[K";
  c.Ed = "\x1b[J";
  c.Sgr0 = "\x1b(B\x1b[m";
  c.Bold = "\x1b[1m";
  c.Blink = "\x1b[5m";
  c.Rev = "\x1b[7m";
  c.Setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.Setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.Smam = "\x1b[?7h";
  c.Rmam = "\x1b[?7l";
  c.Bce = true;
  c.Xenl = true;
  return c;
}

// An older terminal's strings: attributes one sequence each (the bold one
// not an SGR), delays, no column moves, no erasing in colour.
DisplayCaps PlainCaps() {
  DisplayCaps c;
  c.Cup = "\x1b[%i%p1%d;%p2%dH$<5>";
  c.Cuf1 = "\x1b[C";
  c.El = "\x1b[K$<3>";
  c.Sgr0 = "\x1b[m\x0f$<2>";
  c.Bold = "\x1b[1m\x1b[1m";  // two SGRs in one: not one parameter list
  c.Blink = "\x1b[5m";
  c.Rev = "\x1b[7m";
  c.Setaf = "\x1b[3%p1%dm";
  c.Setab = "\x1b[4%p1%dm";
  c.Xenl = true;
  return c;
}

std::array<std::string, 256> Glyphs() {
  std::array<std::string, 256> g;
  for (int ch = 0; ch < 256; ++ch) {
    AppendUtf8(g[static_cast<size_t>(ch)],
               ch == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(ch)));
  }
  return g;
}

// Screens that change in the ways programs change them: blocks of text in
// one colour, recoloured runs, blank rows, every attribute bit.
class Screens {
 public:
  explicit Screens(uint32_t seed) : state_(seed) { cells_.fill(Cell{' ', 0x07}); }
  const ScreenCells& Next() {
    int kind = static_cast<int>(Random(4));
    int row = static_cast<int>(Random(25));
    int col = static_cast<int>(Random(80));
    int width = 1 + static_cast<int>(Random(kind == 3 ? 80 : 20));
    uint8_t attr = static_cast<uint8_t>(Random(256));
    for (int c = col; c < std::min(80, col + width); ++c) {
      Cell& cell = cells_[static_cast<size_t>(row * 80 + c)];
      if (kind == 0) cell.Attr = attr;  // recoloured
      if (kind == 1) cell = Cell{static_cast<uint8_t>(32 + Random(224)), attr};
      if (kind >= 2) cell = Cell{' ', static_cast<uint8_t>(attr & 0x70)};  // blanks
    }
    return cells_;
  }

 private:
  uint32_t Random(uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }
  uint32_t state_;
  ScreenCells cells_;
};

struct TerminalSetup {
  const char* Name;
  DisplayCaps Caps;
  Palette Shows;
  bool OneSgr;  // every attribute an SGR: one sequence sets them all
};

class DisplayOnEmulator : public ::testing::TestWithParam<TerminalSetup> {};

TEST_P(DisplayOnEmulator, ShowsEveryUpdateExactly) {
  const TerminalSetup& setup = GetParam();
  DisplayEncoder display(setup.Caps, setup.Shows, Glyphs());
  Emulator emulator(25, 80);
  emulator.Feed("\x1b[?25l");
  Screens screens(7);
  ScreenCells shown{};
  for (int step = 0; step < 300; ++step) {
    const ScreenCells& wanted = screens.Next();
    std::string bytes = display.Update(step == 0 ? nullptr : &shown, wanted, 25, 80);
    emulator.Feed(bytes);
    shown = wanted;
    Model model{wanted, CursorState{1, 1, CursorShape{6, 7, false}}};
    ASSERT_EQ(Differences(model, emulator, setup.Shows), "") << "step " << step;
    EXPECT_EQ(display.Update(&shown, wanted, 25, 80), "") << "nothing changed";
  }
}

TEST_P(DisplayOnEmulator, ALabelRecolouredCostsOneMoveOneSgrAndItsGlyphs) {
  const TerminalSetup& setup = GetParam();
  DisplayEncoder display(setup.Caps, setup.Shows, Glyphs());
  ScreenCells shown;
  shown.fill(Cell{'x', 0x1E});
  display.Update(nullptr, shown, 25, 80);
  for (uint8_t attr : {uint8_t{0x30}, uint8_t{0x1E}, uint8_t{0x4F}, uint8_t{0x1E}}) {
    ScreenCells wanted = shown;
    for (int col = 20; col < 30; ++col) wanted[static_cast<size_t>(9 * 80 + col)].Attr = attr;
    std::string bytes = display.Update(&shown, wanted, 25, 80);
    // The move to row 10 column 21, the SGR, ten glyphs: at most 8 + 16 + 10.
    if (setup.OneSgr) {
      EXPECT_LE(bytes.size(), 34u) << int(attr);
    }
    EXPECT_LE(bytes.size(), 50u) << int(attr);
    EXPECT_EQ(bytes.find("\x1b[0"), std::string::npos) << "a reset between two colours";
    shown = wanted;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DisplayOnEmulator,
    ::testing::Values(TerminalSetup{"Xterm256", XtermCaps(), {ColourDepth::Sixteen, 1}, true},
                      TerminalSetup{"XtermEight", XtermCaps(), {ColourDepth::Eight, 0}, true},
                      TerminalSetup{"XtermMono", XtermCaps(), {ColourDepth::Mono, 1}, true},
                      TerminalSetup{"PlainEight", PlainCaps(), {ColourDepth::Eight, 0}, false}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(DisplayOnEmulator, AWiderWindowIsBlankOutsideTheScreenAfterARepaint) {
  DisplayEncoder display(XtermCaps(), {ColourDepth::Sixteen, 1}, Glyphs());
  Emulator emulator(30, 100);
  emulator.Feed("\x1b[?25l\x1b[44m");
  for (int row = 0; row < 30; ++row) emulator.Feed(std::string(100, '#'));  // what was there
  ScreenCells wanted;
  wanted.fill(Cell{' ', 0x4E});  // blanks in colour: erasing would paint beyond column 80
  emulator.Feed(display.Update(nullptr, wanted, 30, 100));
  Model model{wanted, CursorState{1, 1, CursorShape{6, 7, false}}};
  EXPECT_EQ(Differences(model, emulator, {ColourDepth::Sixteen, 1}), "");
  for (int row = 0; row < 30; ++row) {
    for (int col = row < 25 ? 80 : 0; col < 100; ++col) {
      ShownCell c = emulator.CellAt(row, col);
      ASSERT_EQ(c.Ch, U' ') << row << "," << col;
      ASSERT_TRUE(c.BgDefault) << row << "," << col;
    }
  }
}

TEST(DisplayOnEmulator, TheBottomRightCellWithoutDeferredWrapIsWrittenWithTheMarginsOff) {
  DisplayCaps caps = XtermCaps();
  caps.Xenl = false;
  DisplayEncoder display(caps, {ColourDepth::Sixteen, 1}, Glyphs());
  ScreenCells shown;
  shown.fill(Cell{' ', 0x07});
  display.Update(nullptr, shown, 25, 80);
  ScreenCells wanted = shown;
  wanted[static_cast<size_t>(CellIndex(80, 25))] = Cell{'Z', 0x07};
  std::string bytes = display.Update(&shown, wanted, 25, 80);
  EXPECT_NE(bytes.find("\x1b[?7lZ\x1b[?7h"), std::string::npos);
  caps.Rmam.clear();  // and left alone where the margins cannot be turned off
  DisplayEncoder noMargins(caps, {ColourDepth::Sixteen, 1}, Glyphs());
  noMargins.Update(nullptr, shown, 25, 80);
  EXPECT_EQ(noMargins.Update(&shown, wanted, 25, 80).find('Z'), std::string::npos);
}

}  // namespace
}  // namespace tess::pty
