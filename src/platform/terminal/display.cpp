#include "platform/terminal/display.h"

#include <curses.h>
#include <term.h>

#include <algorithm>

// term.h defines these as macros over the current terminal's capabilities.
#undef lines
#undef columns

namespace tess {
namespace {

std::string CapString(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

std::string Expand(const std::string& cap, int a) {
  if (cap.empty()) return {};
  char* s = tiparm(cap.c_str(), a);
  return s ? WithoutDelays(s) : std::string();
}

std::string Expand(const std::string& cap, int a, int b) {
  if (cap.empty()) return {};
  char* s = tiparm(cap.c_str(), a, b);
  return s ? WithoutDelays(s) : std::string();
}

// The parameters of an SGR sequence ("1" of CSI 1 m); empty when s is none.
std::string SgrParams(const std::string& s) {
  if (s.size() < 3 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return {};
  std::string params = s.substr(2, s.size() - 3);
  bool plain = std::all_of(params.begin(), params.end(),
                           [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
  return plain && !params.empty() ? params : std::string();
}

}  // namespace

std::string WithoutDelays(std::string s) {
  for (size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
    size_t end = s.find('>', at);
    if (end == std::string::npos) break;
    s.erase(at, end - at + 1);
  }
  return s;
}

DisplayCaps CapsOfTerminal() {
  DisplayCaps c;
  c.Cup = CapString("cup");
  c.Hpa = CapString("hpa");
  c.Cuf = CapString("cuf");
  c.Cuf1 = CapString("cuf1");
  c.Cub = CapString("cub");
  c.Cub1 = CapString("cub1");
  c.El = CapString("el");
  c.Ed = CapString("ed");
  c.Sgr0 = CapString("sgr0");
  c.Bold = CapString("bold");
  c.Blink = CapString("blink");
  c.Rev = CapString("rev");
  c.Setaf = CapString("setaf");
  c.Setab = CapString("setab");
  c.Smam = CapString("smam");
  c.Rmam = CapString("rmam");
  c.Bce = tigetflag("bce") > 0;
  c.Xenl = tigetflag("xenl") > 0;
  return c;
}

DisplayEncoder::DisplayEncoder(DisplayCaps caps, const Palette& palette,
                               std::array<std::string, 256> glyphs)
    : caps_(std::move(caps)), palette_(palette), glyphs_(std::move(glyphs)) {
  for (std::string* cap : {&caps_.Cup, &caps_.Hpa, &caps_.Cuf, &caps_.Cuf1, &caps_.Cub, &caps_.Cub1,
                           &caps_.El, &caps_.Ed, &caps_.Sgr0, &caps_.Bold, &caps_.Blink, &caps_.Rev,
                           &caps_.Setaf, &caps_.Setab, &caps_.Smam, &caps_.Rmam})
    *cap = WithoutDelays(*cap);
  for (const ColourPair& p : PairsOf(palette_)) {
    if (p.Number < 0) continue;
    if (static_cast<size_t>(p.Number) >= pairColours_.size())
      pairColours_.resize(static_cast<size_t>(p.Number) + 1, {-1, -1});
    pairColours_[static_cast<size_t>(p.Number)] = {p.Fg, p.Bg};
  }
  // One SGR for any change needs every attribute to be an SGR of its own.
  bool colours = !caps_.Setaf.empty() && !caps_.Setab.empty();
  ansi_ = caps_.Sgr0.ends_with("\x1b[m") || caps_.Sgr0.ends_with("\x1b[0m");
  for (const std::string* cap : {&caps_.Bold, &caps_.Blink, &caps_.Rev}) {
    if (!cap->empty() && SgrParams(*cap).empty()) ansi_ = false;
  }
  if (colours &&
      (SgrParams(Expand(caps_.Setaf, 1)).empty() || SgrParams(Expand(caps_.Setab, 1)).empty()))
    ansi_ = false;
  // Terminals with colours know the SGRs that turn one attribute off.
  ansiOffs_ = ansi_ && colours;
}

Pen DisplayEncoder::PenOf(Cell cell) const {
  CellStyle style = StyleFor(cell.Attr, palette_);
  Pen pen;
  if (style.Pair >= 0 && static_cast<size_t>(style.Pair) < pairColours_.size()) {
    pen.Fg = pairColours_[static_cast<size_t>(style.Pair)].first;
    pen.Bg = pairColours_[static_cast<size_t>(style.Pair)].second;
  }
  pen.Bold = style.Bold;
  pen.Blink = style.Blink;
  pen.Reverse = style.Reverse;
  return pen;
}

std::string DisplayEncoder::GlyphOf(Cell cell) const {
  if (StyleFor(cell.Attr, palette_).Hidden) return " ";
  return glyphs_[cell.Ch];
}

void DisplayEncoder::Forget() {
  penKnown_ = false;
  row_ = col_ = -1;
}

std::string DisplayEncoder::ColourParams(const std::string& cap, int colour, int resetParam) const {
  if (colour < 0) return std::to_string(resetParam);
  return SgrParams(Expand(cap, colour));
}

std::string DisplayEncoder::AnsiSgr(const Pen& from, const Pen& to, bool reset) const {
  std::string params = reset ? "0" : "";
  auto add = [&](const std::string& p) {
    if (p.empty()) return;
    if (!params.empty()) params += ';';
    params += p;
  };
  if (to.Fg != from.Fg) add(ColourParams(caps_.Setaf, to.Fg, 39));
  if (to.Bg != from.Bg) add(ColourParams(caps_.Setab, to.Bg, 49));
  if (to.Bold != from.Bold) add(to.Bold ? SgrParams(caps_.Bold) : "22");
  if (to.Blink != from.Blink) add(to.Blink ? SgrParams(caps_.Blink) : "25");
  if (to.Reverse != from.Reverse) add(to.Reverse ? SgrParams(caps_.Rev) : "27");
  return "\x1b[" + params + "m";
}

std::string DisplayEncoder::CapSgr(const Pen& from, const Pen& to, bool reset) const {
  std::string s = reset ? caps_.Sgr0 : "";
  if (to.Bold && !from.Bold) s += caps_.Bold;
  if (to.Blink && !from.Blink) s += caps_.Blink;
  if (to.Reverse && !from.Reverse) s += caps_.Rev;
  if (to.Fg != from.Fg && to.Fg >= 0) s += Expand(caps_.Setaf, to.Fg);
  if (to.Bg != from.Bg && to.Bg >= 0) s += Expand(caps_.Setab, to.Bg);
  return s;
}

std::string DisplayEncoder::SgrFor(const Pen& to) {
  if (penKnown_ && to == pen_) return {};
  bool turnsOff = penKnown_ && ((pen_.Bold && !to.Bold) || (pen_.Blink && !to.Blink) ||
                                (pen_.Reverse && !to.Reverse) || (pen_.Fg >= 0 && to.Fg < 0) ||
                                (pen_.Bg >= 0 && to.Bg < 0));
  bool reset = !penKnown_ || (turnsOff && !ansiOffs_);
  Pen from = reset ? Pen{} : pen_;
  std::string s = ansi_ ? AnsiSgr(from, to, reset) : CapSgr(from, to, reset);
  pen_ = to;
  penKnown_ = true;
  return s;
}

std::string DisplayEncoder::MoveBytes(int row, int col) const {
  if (row == row_ && col == col_) return {};
  std::string best = Expand(caps_.Cup, row, col);
  auto consider = [&](std::string s) {
    if (!s.empty() && s.size() < best.size()) best = std::move(s);
  };
  if (row == row_ && col_ >= 0) {
    int n = col - col_;
    if (n == 1) consider(caps_.Cuf1);
    if (n == -1) consider(caps_.Cub1);
    if (n > 0) consider(Expand(caps_.Cuf, n));
    if (n < 0) consider(Expand(caps_.Cub, -n));
    consider(Expand(caps_.Hpa, col));
  }
  return best;
}

std::string DisplayEncoder::MoveTo(int row, int col) {
  std::string s = MoveBytes(row, col);
  row_ = row;
  col_ = col;
  return s;
}

// The cells from the cursor up to col written again, when they are all in
// the pen's look and cost no more than the move over them; empty otherwise.
std::string DisplayEncoder::GapBytes(const ScreenCells& wanted, int row, int col) const {
  if (row != row_ || col_ < 0 || col_ >= col || !penKnown_) return {};
  std::string gap;
  for (int c = col_; c < col; ++c) {
    Cell g = wanted[static_cast<size_t>(row * kScreenCols + c)];
    if (PenOf(g) != pen_) return {};
    gap += GlyphOf(g);
  }
  return gap.size() <= MoveBytes(row, col).size() ? gap : std::string();
}

// Writes one cell where the cursor is. Writing the last column leaves the
// cursor's column unsure (terminals differ), so it is forgotten; the
// bottom-right cell of a terminal that scrolls after it is written with the
// margins off, or left alone.
void DisplayEncoder::Put(std::string& out, const ScreenCells& wanted, int index, int rows,
                         int cols) {
  Cell cell = wanted[static_cast<size_t>(index)];
  int row = index / kScreenCols;
  int col = index % kScreenCols;
  bool lastCell = row == rows - 1 && col == cols - 1;
  if (lastCell && !caps_.Xenl && caps_.Rmam.empty()) return;
  out += MoveTo(row, col);
  out += SgrFor(PenOf(cell));
  if (lastCell && !caps_.Xenl) out += caps_.Rmam;
  out += GlyphOf(cell);
  if (lastCell && !caps_.Xenl) out += caps_.Smam;
  col_ = col + 1 < cols ? col + 1 : -1;
  if (col_ < 0) row_ = -1;
}

void DisplayEncoder::WriteRow(std::string& out, const ScreenCells* shown, const ScreenCells& wanted,
                              int row, int rows, int cols) {
  int first = row * kScreenCols;
  auto changed = [&](int col) {
    return !shown ||
           (*shown)[static_cast<size_t>(first + col)] != wanted[static_cast<size_t>(first + col)];
  };
  // A row ending in blanks of one look: erased in one go when the terminal
  // ends at column 80 and erasing gives that look.
  int tail = kScreenCols;
  Pen tailPen = PenOf(wanted[static_cast<size_t>(first + kScreenCols - 1)]);
  bool erasable =
      !caps_.El.empty() && cols == kScreenCols && !tailPen.Reverse && (caps_.Bce || tailPen.Bg < 0);
  if (erasable) {
    while (tail > 0) {
      Cell c = wanted[static_cast<size_t>(first + tail - 1)];
      if (GlyphOf(c) != " " || PenOf(c) != tailPen) break;
      --tail;
    }
    int changes = 0;
    for (int col = tail; col < kScreenCols; ++col) changes += changed(col) ? 1 : 0;
    // Worth it only where writing the blanks would cost more.
    if (changes <= static_cast<int>(caps_.El.size())) tail = kScreenCols;
  }
  for (int col = 0; col < tail; ++col) {
    if (!changed(col)) continue;
    // A short gap of cells already in the pen's look is cheaper written
    // again than stepped over.
    std::string gap = GapBytes(wanted, row, col);
    if (!gap.empty()) {
      out += gap;
      col_ = col;
    }
    Put(out, wanted, first + col, rows, cols);
  }
  if (tail < kScreenCols) {
    out += MoveTo(row, tail);
    out += SgrFor(tailPen);
    out += caps_.El;
  }
}

std::string DisplayEncoder::Update(const ScreenCells* shown, const ScreenCells& wanted, int rows,
                                   int cols) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) WriteRow(out, shown, wanted, row, rows, cols);
  if (shown) return out;
  // Beyond the program's screen nothing shows, in the terminal's own colours.
  if (cols > kScreenCols && !caps_.El.empty()) {
    for (int row = 0; row < std::min(rows, kScreenRows); ++row) {
      out += MoveTo(row, kScreenCols);
      out += SgrFor(Pen{});
      out += caps_.El;
    }
  }
  if (rows > kScreenRows && !caps_.Ed.empty()) {
    out += MoveTo(kScreenRows, 0);
    out += SgrFor(Pen{});
    out += caps_.Ed;
  }
  return out;
}

}  // namespace tess
