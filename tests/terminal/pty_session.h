// A program run on a pseudo-terminal, its output fed into a terminal
// emulator (libvterm) that stands in for the user's terminal. The real-
// terminal tests and the benchmarks drive the terminal build through it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace tess::pty {

struct ShownCell {
  char32_t Ch = U' ';
  bool FgDefault = true, BgDefault = true;
  int Fg = -1, Bg = -1;  // palette indexes when not default
  bool Bold = false, Blink = false, Reverse = false;
};

// A terminal emulator's screen, fed with what a program writes.
class Emulator {
 public:
  Emulator(int rows, int cols);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(std::string_view bytes);
  void Resize(int rows, int cols);
  // Where the emulator's answers (to device queries) go.
  void AnswerTo(int fd);

  ShownCell CellAt(int row, int col) const;  // rows and columns from 0
  std::string RowText(int row) const;        // UTF-8, trailing blanks kept
  bool CursorVisible() const { return cursorVisible_; }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  bool AltScreen() const { return altScreen_; }

  // Callbacks of the emulator library.
  void OnCursor(int row, int col, bool visible);
  void OnProp(int prop, int value);
  void SetCursor(int row, int col, bool visible) { OnCursor(row, col, visible); }

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int answerFd_ = -1;
  bool cursorVisible_ = true;
  int cursorRow_ = 0, cursorCol_ = 0;
  bool altScreen_ = false;
};

class PtySession {
 public:
  struct Options {
    int Rows = 25;
    int Cols = 80;
    // Environment entries (NAME=VALUE) on top of a minimal environment.
    std::vector<std::string> Env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
    std::string StderrPath;  // where the program's standard error goes; empty: the pty
  };

  PtySession();
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // The terminal's settings are those of a freshly opened pty, in cooked mode.
  bool Start(const std::vector<std::string>& argv, const Options& options);

  // Reads what the program wrote within ms (0: only what is there now).
  void Pump(int ms);
  // Pumps until pred holds or timeoutMs pass; returns pred's last value.
  bool PumpUntil(const std::function<bool()>& pred, int timeoutMs);

  void Send(std::string_view bytes);
  void Resize(int rows, int cols);
  // Blanks the emulated screen, as a terminal may lose what it showed (the
  // shell clears it, a resize reflows it): only a repaint brings it back.
  void ForgetScreen();
  void Signal(int sig);

  // Waits for the program to end; its exit status (128 + signal when it was
  // killed), or -1 when it did not end in time.
  int Wait(int timeoutMs);
  bool Running();

  pid_t Pid() const { return pid_; }
  std::string SlavePath() const { return slavePath_; }
  // `stty -g` of the pty, as the program's shell would see it.
  std::string SttyG() const;
  // The same, taken before the program started.
  const std::string& SttyAtStart() const { return sttyAtStart_; }

  // All bytes the program wrote, and how many so far.
  const std::string& Output() const { return output_; }
  size_t BytesSoFar() const { return output_.size(); }

  // The emulated screen.
  const Emulator& Screen() const { return *emulator_; }
  ShownCell CellAt(int row, int col) const { return emulator_->CellAt(row, col); }
  std::string RowText(int row) const { return emulator_->RowText(row); }
  bool CursorVisible() const { return emulator_->CursorVisible(); }
  int CursorRow() const { return emulator_->CursorRow(); }
  int CursorCol() const { return emulator_->CursorCol(); }
  bool AltScreen() const { return emulator_->AltScreen(); }

 private:
  void Feed(const char* bytes, size_t n);

  int master_ = -1;
  int slaveKeep_ = -1;  // held open so the pty outlives the program
  std::string slavePath_;
  std::string sttyAtStart_;
  pid_t pid_ = -1;
  int status_ = -1;
  bool reaped_ = false;
  std::string output_;
  std::unique_ptr<Emulator> emulator_;
};

// DEC private modes (CSI ? n h / l) in the order set, each with its final
// state, read from a terminal output stream; "keypad" and "cursor-style"
// stand for ESC = / ESC > and CSI n SP q.
struct ModeLog {
  std::map<int, bool> Final;    // mode -> last state
  std::map<int, bool> EverSet;  // modes turned on at some time
  bool KeypadEverOn = false, KeypadFinalOn = false;
  bool CursorStyleChanged = false, CursorStyleFinalDefault = true;
  bool ClearedScreen = false;  // ED 2 anywhere
};
ModeLog ReadModes(std::string_view output);

// A file the program appends lines to (the probe's report).
class ReportFile {
 public:
  ReportFile();
  ~ReportFile();
  const std::string& Path() const { return path_; }
  std::vector<std::string> Lines() const;
  bool Has(const std::string& line) const;

 private:
  std::string path_;
};

std::string TempPath(const std::string& stem);

}  // namespace tess::pty
