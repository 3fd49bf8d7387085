// The terminal host's screen: what the program presents, drawn through the
// display's bytes; repaints after a resize or a stop; the notice when the
// window is too small.
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_internal.h"

namespace tess {

using terminal::Cap;
using terminal::CursorStyle;
using terminal::WrapToWidth;
using terminal::WriteAll;

namespace {

const char kHowToEnlarge[] = "Drag the window's corner, or in tmux turn the status line off.";

}  // namespace

std::vector<std::string> terminal::WrapToWidth(std::string_view text, int width) {
  std::vector<std::string> lines;
  const auto w = static_cast<size_t>(std::max(1, width));
  while (!text.empty()) {
    size_t cut = text.size() <= w ? text.size() : text.rfind(' ', w);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(w, text.size());
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

// The bytes that show each character: its UTF-8 form where the locale is
// UTF-8 and the glyph takes one column, else an ASCII stand-in.
std::array<std::string, 256> TerminalPlatform::GlyphBytes() const {
  std::array<std::string, 256> glyphs;
  for (int ch = 0; ch < 256; ++ch) {
    char32_t glyph = ch == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(ch));
    std::string& out = glyphs[static_cast<size_t>(ch)];
    if (utf8_ && wcwidth(static_cast<wchar_t>(glyph)) == 1) {
      AppendUtf8(out, glyph);
    } else {
      out = std::string(1, static_cast<char>(Cp437ToAscii(static_cast<uint8_t>(ch))));
    }
  }
  return glyphs;
}

// The colours the terminal can show, the display that writes to it, and the
// first (blank) screen, which also takes the terminal to the program's modes.
// mono (or NO_COLOR) asks for the monochrome display on a colour terminal.
void TerminalPlatform::SetUpScreen(bool mono) {
  const char* noColour = std::getenv("NO_COLOR");
  bool colours = !mono && has_colors() && !(noColour && *noColour);
  if (colours) start_color();
  palette_ = ChoosePalette(colours ? COLORS : 0, colours ? COLOR_PAIRS : 0, !colours);
  for (const ColourPair& p : PairsOf(palette_)) {
    init_pair(static_cast<short>(p.Number), static_cast<short>(p.Fg), static_cast<short>(p.Bg));
  }
  display_ = DisplayEncoder(CapsOfTerminal(), palette_, GlyphBytes());
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
}

// Many terminals take the xterm window operation that sets the size in
// characters; asked once, so that a user who makes the window smaller again
// is not fought. Terminals that do not take it ignore it.
void TerminalPlatform::AskForFullSize() {
  if (askedFullSize_ || LargeEnough()) return;
  askedFullSize_ = true;
  WriteAll("\x1b[8;25;80t");
}

void TerminalPlatform::Resize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  tooSmallShown_ = false;
  AskForFullSize();
  if (!LargeEnough()) {
    ShowTooSmall();
  } else {
    RepaintAll();
  }
}

bool TerminalPlatform::LargeEnough() const {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  return rows >= kScreenRows && cols >= kScreenCols;
}

void TerminalPlatform::ShowTooSmall() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  char message[160];
  std::snprintf(message, sizeof message,
                "Please enlarge this window to at least 80 x 25 characters (it is %d x %d).", cols,
                rows);
  // Drawn by the terminal library, which does not know what the display
  // wrote: the whole window is cleared first.
  werase(stdscr);
  // Both sentences wrapped to the window, the last column left free.
  std::vector<std::string> lines = WrapToWidth(message, std::max(1, cols - 1));
  for (std::string& line : WrapToWidth(kHowToEnlarge, std::max(1, cols - 1)))
    lines.push_back(std::move(line));
  for (int row = 0; row < rows && row < static_cast<int>(lines.size()); ++row)
    mvwaddstr(stdscr, row, 0, lines[static_cast<size_t>(row)].c_str());
  curs_set(0);
  cursorVisibility_ = 0;
  leaveok(stdscr, TRUE);
  clearok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  display_.Forget();
  shownValid_ = false;
  tooSmallShown_ = true;
}

void TerminalPlatform::WaitUntilLargeEnough() {
  if (toneHz_ != 0) speaker_->Tone(0, NowMs());
  while (Held() && !LargeEnough()) {
    if (!tooSmallShown_) ShowTooSmall();
    pollfd p{terminal_signals::WakeFd(), POLLIN, 0};
    poll(&p, 1, -1);
    HandleSignals();
  }
  if (toneHz_ != 0) speaker_->Tone(toneHz_, NowMs());
}

void TerminalPlatform::Present(const ScreenCells& cells, const CursorState& cursor) {
  wanted_ = cells;
  wantedCursor_ = cursor;
  presented_ = true;
  if (!Held()) return;
  HandleSignals();
  if (!LargeEnough()) {
    WaitUntilLargeEnough();  // the repaint on enlarging shows these cells
    return;
  }
  // The toolkit presents before every poll; most of them change nothing.
  if (shownValid_ && cells == shown_ && cursor == shownCursor_) return;
  Draw();
}

void TerminalPlatform::RepaintAll() {
  display_.Forget();
  shownValid_ = false;
  Draw();
}

// Every cell is sent again after a resize or a stop, over whatever the
// terminal shows then; without clearing first, so nothing flickers.
void TerminalPlatform::Draw() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  std::string out = display_.Update(shownValid_ ? &shown_ : nullptr, wanted_, rows, cols);
  shown_ = wanted_;
  shownCursor_ = wantedCursor_;
  shownValid_ = true;
  bool visible = wantedCursor_.Shape.Visible;
  int visibility = visible ? 1 : 0;
  if (visibility != cursorVisibility_) {
    out += Cap(visible ? "cnorm" : "civis");
    cursorVisibility_ = visibility;
  }
  if (visible) {
    out += display_.MoveTo(std::clamp(wantedCursor_.Row, 1, kScreenRows) - 1,
                           std::clamp(wantedCursor_.Col, 1, kScreenCols) - 1);
    // A blinking underline for the normal cursor, a block for a tall one.
    const CursorShape& s = wantedCursor_.Shape;
    int style = s.EndLine >= s.StartLine && s.EndLine - s.StartLine >= 3 ? 1 : 3;
    if (style != cursorStyle_) {
      out += CursorStyle(style);
      cursorStyle_ = style;
    }
  }
  WriteAll(out);
}

}  // namespace tess
