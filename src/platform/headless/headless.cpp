/*
 * Plays an input script to a program on a virtual clock and records what the program shows, sounds
 * and runs. ParseInputScript turns the text into events, and AddEvents parts them into script_,
 * offered in order, and timed_, sorted by due time. Calls that read input first make due events
 * pending through Offer or OfferTimed, and a key or mouse event from script_ holds back the next
 * one until Taken is called for it. The clock now_ moves only in SleepUntil and WaitForInput, so
 * waiting costs no real time.
 */
#include "platform/headless/headless.h"


#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/run_program.h"
#include "platform/scan_codes.h"

namespace tess {
namespace {

// The table is built on first use and kept until the process ends, so the returned reference stays
// valid. Keys that type a character carry its code and a scan code; the others have character 0
// and are told apart by the scan code alone.
const std::map<std::string, KeyEvent>& NamedKeys() {
  static const auto* keys = [] {
    auto* m = new std::map<std::string, KeyEvent>{
        {"Enter", {13, scan::Enter}},   {"Esc", {27, scan::Esc}},
        {"Space", {32, scan::Space}},   {"Tab", {9, scan::Tab}},
        {"Backspace", {8, scan::Backspace}}, {"Up", {0, scan::Up}},
        {"Down", {0, scan::Down}},      {"Left", {0, scan::Left}},
        {"Right", {0, scan::Right}},    {"Home", {0, scan::Home}},
        {"End", {0, scan::End}},        {"PgUp", {0, scan::PgUp}},
        {"PgDn", {0, scan::PgDn}},      {"Ins", {0, scan::Ins}},
        {"Del", {0, scan::Del}},        {"Shift-Tab", {0, scan::ShiftTab}},
    };
    // Relies on the scan codes of each group of ten being consecutive: "Shift-F3" is scan::ShiftF1
    // + 2.
    for (int i = 1; i <= 10; ++i) {
      auto n = std::to_string(i);
      (*m)["F" + n] = {0, static_cast<uint8_t>(scan::F1 + i - 1)};
      (*m)["Shift-F" + n] = {0, static_cast<uint8_t>(scan::ShiftF1 + i - 1)};
      (*m)["Ctrl-F" + n] = {0, static_cast<uint8_t>(scan::CtrlF1 + i - 1)};
      (*m)["Alt-F" + n] = {0, static_cast<uint8_t>(scan::AltF1 + i - 1)};
    }
    // Alt and a letter: the letter key's scan code alone.
    for (char c = 'A'; c <= 'Z'; ++c) (*m)[std::string("Alt-") + c] = {0, scan::Letter(c)};
    return m;
  }();
  return *keys;
}

// Splits at any white space, so no word is empty and words[n][0] can be read for every word there
// is. A blank line gives an empty vector, which ParseInputScript tests before it looks at
// words[0].
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

int64_t ParseMs(const std::string& word, int line) {
  try {
    size_t used = 0;
    long long v = std::stoll(word, &used);
    // stoll stops at the first character that is no digit, so the whole word must have been used:
    // "12x" yields 12 with used 2 of 3 and is refused. A number too large throws in stoll itself
    // and ends in the same handler.
    if (used != word.size() || v < 0) throw std::invalid_argument(word);
    return v;
  } catch (const std::exception&) {
    throw ScriptSyntaxError(line, "not a number of milliseconds: " + word);
  }
}

// Unlike ParseMs this lets negative numbers through, since a mouse move may go left or up.
int ParseCells(const std::string& word, int line) {
  try {
    size_t used = 0;
    int v = std::stoi(word, &used);
    if (used != word.size()) throw std::invalid_argument(word);
    return v;
  } catch (const std::exception&) {
    throw ScriptSyntaxError(line, "not a number of cells: " + word);
  }
}

// A comment ends the words of an event line: a word starting with '#' after
// the event's own words.
void NoMoreWords(const std::vector<std::string>& words, size_t used, int line) {
  if (words.size() > used && words[used][0] != '#') {
    throw ScriptSyntaxError(line, "unexpected '" + words[used] + "'");
  }
}

// A cell of the printed screens (from 1), as the host counts it (from 0).
int ParseCell(const std::string& word, int last, int line) {
  int v = ParseCells(word, line);
  if (v < 1 || v > last) {
    throw ScriptSyntaxError(line, "not a cell of the screen: " + word);
  }
  // With last 80, "1" gives 0 and "80" gives 79; "0" and "81" have been refused above.
  return v - 1;
}

ScriptedEvent CellEvent(ScriptedEvent::Kind kind, const std::vector<std::string>& words,
                        size_t first, int line) {
  if (words.size() < first + 2) throw ScriptSyntaxError(line, "a cell needs COL ROW");
  ScriptedEvent e;
  e.Type = kind;
  e.Col = ParseCell(words[first], kScreenCols, line);
  e.Row = ParseCell(words[first + 1], kScreenRows, line);
  NoMoreWords(words, first + 2, line);
  return e;
}

// Parses one event (key, text, mouse) from words starting at index first;
// text events use the raw rest of the line.
void ParseEvent(const std::vector<std::string>& words, size_t first, std::string_view rawText,
                int line, std::vector<ScriptedEvent>& out) {
  // A "text" line appends one key event a character, possibly none; every other verb appends
  // exactly one event or throws. Callers therefore look at the range of events added, not at a
  // single one.
  const std::string& verb = words[first];
  if (verb == "key") {
    if (words.size() <= first + 1) throw ScriptSyntaxError(line, "key needs a name");
    auto key = KeyEventForName(words[first + 1]);
    if (!key) throw ScriptSyntaxError(line, "unknown key '" + words[first + 1] + "'");
    NoMoreWords(words, first + 2, line);
    ScriptedEvent e;
    e.Type = ScriptedEvent::Kind::Key;
    e.Key = *key;
    out.push_back(e);
  } else if (verb == "text") {
    auto text = Utf8ToCp437(rawText);
    if (!text) throw ScriptSyntaxError(line, "text has a character without a code-page-437 form");
    for (char c : *text) {
      ScriptedEvent e;
      e.Type = ScriptedEvent::Kind::Key;
      // Characters typed by "text" have scan code 0, even those that NamedKeys lists with one,
      // such as the space.
      e.Key = {static_cast<uint8_t>(c), 0};
      out.push_back(e);
    }
  } else if (verb == "click") {
    out.push_back(CellEvent(ScriptedEvent::Kind::Click, words, first + 1, line));
  } else if (verb == "mouse" && words.size() > first + 1 && words[first + 1] == "at") {
    // Has to be tested before the plain "mouse" branch, which would refuse "at" as an unknown
    // word.
    out.push_back(CellEvent(ScriptedEvent::Kind::MouseAt, words, first + 2, line));
  } else if (verb == "mouse") {
    if (words.size() <= first + 1) throw ScriptSyntaxError(line, "mouse needs left, right or move");
    ScriptedEvent e;
    const std::string& what = words[first + 1];
    // Index of the first word not belonging to the event; "move" pushes it past DX and DY before
    // NoMoreWords checks the rest.
    size_t used = first + 2;
    if (what == "left") {
      e.Type = ScriptedEvent::Kind::MouseLeft;
    } else if (what == "right") {
      e.Type = ScriptedEvent::Kind::MouseRight;
    } else if (what == "move") {
      if (words.size() < first + 4) throw ScriptSyntaxError(line, "mouse move needs DX DY");
      e.Type = ScriptedEvent::Kind::MouseMove;
      e.Dx = ParseCells(words[first + 2], line);
      e.Dy = ParseCells(words[first + 3], line);
      used = first + 4;
    } else {
      throw ScriptSyntaxError(line, "mouse needs left, right, move or at");
    }
    NoMoreWords(words, used, line);
    out.push_back(e);
  } else {
    throw ScriptSyntaxError(line, "unknown event '" + verb + "'");
  }
}

// The raw text after the first occurrence of word and one blank.
std::string_view TextAfter(std::string_view line, std::string_view word) {
  size_t at = line.find(word);
  if (at == std::string_view::npos) return {};
  at += word.size();
  // Only one blank is dropped, so further blanks belong to the text: "text  hi" with two blanks
  // types a blank, h and i.
  if (at < line.size() && line[at] == ' ') ++at;
  return line.substr(std::min(at, line.size()));
}


}  // namespace

// Names in the table win, then "Scan-N", then any single character of code page 437. "Enter" gives
// 13 with its scan code, "a" gives 97 with scan code 0.
std::optional<KeyEvent> KeyEventForName(std::string_view name) {
  const auto& named = NamedKeys();
  if (auto it = named.find(std::string(name)); it != named.end()) return it->second;
  // "Scan-N": an extended key by its scan code, for keys with no name.
  if (name.rfind("Scan-", 0) == 0) {
    try {
      int scan = std::stoi(std::string(name.substr(5)));
      // Scan code 0 is refused because the event would then carry neither a character nor a scan
      // code.
      if (scan >= 1 && scan <= 255) return KeyEvent{0, static_cast<uint8_t>(scan)};
    } catch (const std::exception&) {
    }
    return std::nullopt;
  }
  auto ch = Utf8ToCp437(name);
  if (ch && ch->size() == 1 && (*ch)[0] != 0) return KeyEvent{static_cast<uint8_t>((*ch)[0]), 0};
  return std::nullopt;
}

std::vector<ScriptedEvent> ParseInputScript(std::string_view text) {
  std::vector<ScriptedEvent> events;
  // Waits add up until an event without "at" uses them: "wait 100" and "wait 200" hold the next
  // such event back 300 ms. A wait with no such event after it has no effect.
  int64_t pendingWait = 0;
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++lineNumber;
    auto words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    // Events from this index on came from the current line; the loops below use it to set their
    // times.
    size_t before = events.size();
    const std::string& verb = words[0];
    if (verb == "wait") {
      if (words.size() < 2) throw ScriptSyntaxError(lineNumber, "wait needs MS");
      pendingWait += ParseMs(words[1], lineNumber);
      NoMoreWords(words, 2, lineNumber);
    } else if (verb == "snap") {
      NoMoreWords(words, 1, lineNumber);
      ScriptedEvent e;
      e.Type = ScriptedEvent::Kind::Snap;
      events.push_back(e);
    } else if (verb == "at") {
      if (words.size() < 3) throw ScriptSyntaxError(lineNumber, "at needs MS and an event");
      int64_t at = ParseMs(words[1], lineNumber);
      // Peels the raw line so that blanks inside a text survive: "at 500 text hi" becomes "500
      // text hi", then "text hi", and the call below passes on "hi".
      std::string_view rest = TextAfter(TextAfter(line, "at"), words[1]);
      ParseEvent(words, 2, words[2] == "text" ? TextAfter(rest, "text") : rest, lineNumber,
                 events);
      // All characters of an "at ... text" line fall due at the same moment; the stable sort in
      // AddEvents keeps them in typing order.
      for (size_t i = before; i < events.size(); ++i) events[i].AtMs = at;
    } else {
      ParseEvent(words, 0, verb == "text" ? TextAfter(line, "text") : line, lineNumber, events);
    }
    // A wait holds back the next event offered in order ("at" events keep their own time).
    for (size_t i = before; i < events.size(); ++i) {
      // Only the first event takes the wait. After "wait 100", "text ab" holds back a by 100 ms,
      // and b follows as soon as a is taken.
      if (!events[i].AtMs) {
        events[i].WaitMs = pendingWait;
        pendingWait = 0;
        break;
      }
    }
    if (end == text.size()) break;
  }
  return events;
}

std::string FormatScreen(const ScreenCells& cells, const CursorState& cursor, int64_t timeMs) {
  std::string out;
  // Room for 25 rows of 80 glyphs and a newline at three bytes each, 25 rows of 160 hex digits and
  // a newline, and the header lines.
  out.reserve(25 * 81 * 3 + 25 * 161 + 100);
  out += "=== screen t=" + std::to_string(timeMs) + " cursor=" + std::to_string(cursor.Col) + "," +
         std::to_string(cursor.Row) + (cursor.Shape.Visible ? " on" : " off") + " ===\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t ch = cells[CellIndex(col, row)].Ch;
      AppendUtf8(out, ch == 0 ? U' ' : Cp437ToUnicode(ch));
    }
    out += '\n';
  }
  out += "=== attributes ===\n";
  static const char kHex[] = "0123456789abcdef";
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t a = cells[CellIndex(col, row)].Attr;
      // High half first, so attribute 0x1f prints as "1f" and column n starts at offset 2 * (n -
      // 1) of its line.
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options{}) {}

HeadlessPlatform::HeadlessPlatform(Options options) : options_(options) {
  cells_.fill(Cell{' ', 0x07});
  mouse_.Col = 40;
  mouse_.Row = 12;
}

void HeadlessPlatform::AddEvents(const std::vector<ScriptedEvent>& events) {
  for (const auto& e : events) {
    if (e.Type == ScriptedEvent::Kind::MouseAt || e.Type == ScriptedEvent::Kind::Click) {
      // Set when the event is loaded, not when it falls due, and not cleared later, so
      // PointerAbsolute gives one answer for the whole run if the script is added before the
      // program starts.
      absolute_ = true;
    }
    if (e.AtMs) {
      timed_.push_back(e);
    } else {
      script_.push_back(e);
    }
  }
  // Stable, so events due at the same time keep the order of the script. OfferTimed relies on the
  // earliest one being in front.
  std::stable_sort(timed_.begin(), timed_.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return *a.AtMs < *b.AtMs; });
}

// Counts events not yet offered and keys not yet read. A mouse event that has been applied but not
// polled is not counted.
bool HeadlessPlatform::InputLeft() const {
  return !script_.empty() || !timed_.empty() || !keys_.empty();
}

std::string HeadlessPlatform::RowText(int row) const {
  std::string out;
  // Rows count from 1; any other row gives an empty string rather than reading outside cells_.
  if (row < 1 || row > kScreenRows) return out;
  for (int col = 1; col <= kScreenCols; ++col) {
    uint8_t ch = cells_[CellIndex(col, row)].Ch;
    AppendUtf8(out, ch == 0 ? U' ' : Cp437ToUnicode(ch));
  }
  return out;
}

// Keeps copies, so Screen, RowText and a snap show what was last presented, not what the program
// has drawn since.
void HeadlessPlatform::Present(const ScreenCells& cells, const CursorState& cursor) {
  cells_ = cells;
  cursor_ = cursor;
}

void HeadlessPlatform::PrintSnap() {
  if (options_.Out) *options_.Out << Screen() << std::flush;
}

// The polled mouse follows the real pointer by the same steps, as a
// terminal's does; only the program's own MoveMouse sets it apart.
void HeadlessPlatform::PointTo(int col, int row) {
  col = std::clamp(col, 0, kScreenCols - 1);
  row = std::clamp(row, 0, kScreenRows - 1);
  // Moves the polled mouse by the pointer's step, not to its cell. If MoveMouse put the mouse at
  // column 10 while the pointer is at 40, pointing at 45 brings the mouse to 15. The old
  // pointerCol_ is needed here, so it is updated afterwards.
  mouse_.Col = std::clamp(mouse_.Col + col - pointerCol_, 0, kScreenCols - 1);
  mouse_.Row = std::clamp(mouse_.Row + row - pointerRow_, 0, kScreenRows - 1);
  pointerCol_ = col;
  pointerRow_ = row;
  if (absolute_) pointerEvents_.push_back({PointerEvent::Kind::Move, 0, col, row});
}

void HeadlessPlatform::Press(int button) {
  buttons_.Press(button);
  buttons_.Release(button);  // a scripted click: down and up again before the next poll
  if (!absolute_) return;
  // Pointer events carry the real pointer's cell, which may differ from the polled mouse's after
  // MoveMouse.
  pointerEvents_.push_back({PointerEvent::Kind::Press, button, pointerCol_, pointerRow_});
  pointerEvents_.push_back({PointerEvent::Kind::Release, button, pointerCol_, pointerRow_});
}

void HeadlessPlatform::ApplyMouse(const ScriptedEvent& e) {
  switch (e.Type) {
    case ScriptedEvent::Kind::MouseLeft:
      Press(kMouseLeft);
      break;
    case ScriptedEvent::Kind::MouseRight:
      Press(kMouseRight);
      break;
    case ScriptedEvent::Kind::MouseMove:
      // With absolute pointing the step moves the real pointer and PointTo carries the polled
      // mouse along; otherwise there is only the polled mouse to move.
      if (absolute_) {
        PointTo(pointerCol_ + e.Dx, pointerRow_ + e.Dy);
      } else {
        mouse_.Col = std::clamp(mouse_.Col + e.Dx, 0, kScreenCols - 1);
        mouse_.Row = std::clamp(mouse_.Row + e.Dy, 0, kScreenRows - 1);
      }
      break;
    case ScriptedEvent::Kind::MouseAt:
      PointTo(e.Col, e.Row);
      break;
    case ScriptedEvent::Kind::Click:
      // Pointing comes first because Press stamps its events with the pointer's current cell.
      PointTo(e.Col, e.Row);
      Press(kMouseLeft);
      break;
    default:
      break;
  }
}

// Leaves awaitingTake_ and mouseUntaken_ alone: an "at" event neither waits for the ordered events
// nor holds them back. Without a mouse, its mouse events are dropped.
void HeadlessPlatform::OfferTimed() {
  while (!timed_.empty() && *timed_.front().AtMs <= now_) {
    ScriptedEvent e = timed_.front();
    timed_.erase(timed_.begin());
    if (e.Type == ScriptedEvent::Kind::Key) {
      keys_.push_back({e.Key, true, false});
    } else if (e.Type == ScriptedEvent::Kind::Snap) {
      PrintSnap();
    } else if (options_.Mouse) {
      ApplyMouse(e);
    }
  }
}

void HeadlessPlatform::Offer() {
  OfferTimed();
  // At most one ordered key or mouse event is outstanding. If the last one was taken at 1000 and
  // the next has WaitMs 200, it is offered from 1200 on.
  while (!awaitingTake_ && !script_.empty() && now_ >= lastTakenMs_ + script_.front().WaitMs) {
    ScriptedEvent e = script_.front();
    script_.pop_front();
    if (e.Type == ScriptedEvent::Kind::Snap) {
      PrintSnap();
      // A snap needs no taker, so it counts as taken at once and the loop goes on. It is printed
      // at the first Offer after the previous event was taken, showing what the program has
      // presented by then.
      lastTakenMs_ = now_;
    } else if (e.Type == ScriptedEvent::Kind::Key) {
      keys_.push_back({e.Key, false, true});
      awaitingTake_ = true;
    } else if (!options_.Mouse) {
      lastTakenMs_ = now_;   // no mouse driver: the event goes nowhere
    } else {
      ApplyMouse(e);
      awaitingTake_ = true;
      // Marks that the outstanding event is a mouse event, which ReadMouse, ReadPointer or a
      // repeated WaitForInput has to release, not ReadKey.
      mouseUntaken_ = true;
      unpolledMouseWaits_ = 0;
    }
  }
}

// Lets the next ordered event come; its WaitMs runs from this moment.
void HeadlessPlatform::Taken() {
  awaitingTake_ = false;
  lastTakenMs_ = now_;
}

bool HeadlessPlatform::KeyAvailable() {
  Offer();
  return !keys_.empty();
}

bool HeadlessPlatform::ReadKey(KeyEvent& key) {
  Offer();
  if (keys_.empty()) return false;
  PendingKey k = keys_.front();
  keys_.pop_front();
  key = k.Key;
  // Only a key from script_ releases the next event. A key from "at" may be read while an ordered
  // event is still outstanding, and must not release that one.
  if (k.Scripted) Taken();
  return true;
}

void HeadlessPlatform::FlushKeys() {
  OfferTimed();   // flushing is not asking for input: events in order stay back
  // An ordered key already offered stays in keys_. Were it erased, nobody could take it,
  // awaitingTake_ would stay set and the rest of script_ would be stuck.
  std::erase_if(keys_, [](const PendingKey& k) { return k.TypedAhead; });
}

// Offers before it copies the state, so a click that falls due now shows in the same poll that
// takes it.
MouseState HeadlessPlatform::ReadMouse() {
  Offer();
  MouseState state = mouse_;
  state.Buttons = buttons_.Poll();
  if (mouseUntaken_) {
    mouseUntaken_ = false;
    Taken();
  }
  return state;
}

bool HeadlessPlatform::ReadPointer(PointerEvent& event) {
  Offer();
  if (pointerEvents_.empty()) return false;
  event = pointerEvents_.front();
  pointerEvents_.pop_front();
  // One click queues a move, a press and a release; the script goes on only when the last of them
  // has been read.
  if (pointerEvents_.empty() && mouseUntaken_) {
    mouseUntaken_ = false;
    Taken();
  }
  return true;
}

void HeadlessPlatform::MoveMouse(int col, int row) {
  mouse_.Col = std::clamp(col, 0, kScreenCols - 1);
  mouse_.Row = std::clamp(row, 0, kScreenRows - 1);
}

// Offers only "at" events and does not count as taking an ordered one; that is left to ReadMouse
// and ReadPointer.
int HeadlessPlatform::TakeButtonPresses(int button) {
  OfferTimed();
  if (button != kMouseLeft && button != kMouseRight) return 0;
  return buttons_.Take(button);
}

// Presses and releases not yet read are forgotten along with the latch, but queued moves stay,
// since the real pointer did go there. The polled mouse returns to its starting cell; the pointer
// does not.
void HeadlessPlatform::ResetMouse() {
  std::erase_if(pointerEvents_,
                [](const PointerEvent& p) { return p.What != PointerEvent::Kind::Move; });
  buttons_.Reset();
  mouse_.Col = 40;
  mouse_.Row = 12;
}

// Jumps the clock without offering anything; events that fell due meanwhile come at the next input
// call. A deadline already past leaves the clock alone.
void HeadlessPlatform::SleepUntil(int64_t deadlineMs) { now_ = std::max(now_, deadlineMs); }

// Returns at once if input is pending, else moves the clock to the next event or the deadline,
// whichever is earlier. It may return with no key, for instance after a snap, so the caller has to
// look again.
void HeadlessPlatform::WaitForInput(int64_t deadlineMs) {
  Offer();
  if (mouseUntaken_) {
    // A program that waits again without polling the mouse does not want it:
    // the event is dropped so the script goes on.
    if (unpolledMouseWaits_++ == 0) return;
    mouseUntaken_ = false;
    Taken();
    Offer();
  }
  if (!keys_.empty() || mouseUntaken_) return;

  int64_t next = kNoDeadline;
  if (!timed_.empty()) next = *timed_.front().AtMs;
  // An ordered event counts only if nothing is outstanding, as Offer would not release it
  // otherwise.
  if (!awaitingTake_ && !script_.empty()) next = std::min(next, lastTakenMs_ + script_.front().WaitMs);
  // With a deadline of 500, an event due at 300 sets the clock to 300 and is offered; one due at
  // 800 stays back and the clock goes to 500.
  if (next != kNoDeadline && next <= deadlineMs) {
    now_ = std::max(now_, next);
    Offer();
    return;
  }
  if (deadlineMs != kNoDeadline) {
    now_ = std::max(now_, deadlineMs);
    return;
  }
  // Nothing is pending, nothing is due later and there is no deadline, so the wait could not end.
  throw InputExhausted();
}

// A tone is recorded when the next call ends it, so one still sounding is not in tones_. Tone(440,
// 100) followed by Tone(0, 350) records start 100, 440 Hz, length 250.
void HeadlessPlatform::Tone(int hz, int64_t atMs) {
  if (toneHz_ != 0) {
    ToneRecord record{toneStart_, toneHz_, std::max<int64_t>(0, atMs - toneStart_)};
    tones_.push_back(record);
    if (options_.PrintTones && options_.Out) {
      *options_.Out << "tone " << record.StartMs << ' ' << record.Hz << ' ' << record.LengthMs
                    << '\n';
    }
  }
  // Zero or a negative hz means silence, which gets no record of its own.
  toneHz_ = hz > 0 ? hz : 0;
  toneStart_ = atMs;
}

void HeadlessPlatform::RunProgram(const std::string& path, const std::vector<std::string>& args) {
  // Noted before the check, so ProgramsRun lists the call even when programs are not really run.
  programs_.push_back({path, args});
  if (!options_.RunPrograms) return;
  RunAndWait(path, args, RunOptions{true, {}});
}

}  // namespace tess
