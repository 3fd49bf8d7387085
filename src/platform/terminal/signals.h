// Signals while the program holds the terminal. A fatal signal (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) gives the terminal back with bytes prepared in
// advance and ends the program with 128 + the signal; a crash gives it back
// and then takes its course; Ctrl-Z, SIGCONT and a resized window are noted
// and wake the input wait. Nothing here draws or reads input.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>
#include <vector>

namespace tess::terminal_signals {

// The wake-up pipe and the handlers; false, with the reason, when the pipe
// cannot be made.
bool Open(std::string& error);
// The handlers removed, the pipe closed. Harmless when not open.
void Close();

// From Arm on, a fatal signal or a crash writes restoreBytes and puts back
// the settings; Disarm when the terminal has been given back another way.
void Arm(const std::string& restoreBytes, const termios& settings);
void Disarm();
bool Armed();

// Readable when a noted signal came.
int WakeFd();

struct Noted {
  bool Stop = false;       // Ctrl-Z: give the terminal back and stop
  bool Continued = false;  // continued after a stop that was not ours
  bool Resized = false;
};
// What came since the last call; empties the pipe.
Noted TakeNoted();
// Forgets a stop or a continue that came while the terminal was away.
void ForgetStops();

// Stops the process as Ctrl-Z does; returns when it is continued.
void StopUntilContinued();

// While another program runs on the terminal, Ctrl-C and Ctrl-\ are its
// business and Ctrl-Z stops us with it; the handlers come back at the end.
class ForeignProgram {
 public:
  ForeignProgram();
  ~ForeignProgram();
  ForeignProgram(const ForeignProgram&) = delete;
  ForeignProgram& operator=(const ForeignProgram&) = delete;

 private:
  struct sigaction int_ {
  }, quit_{}, tstp_{};
};

// The signals that another program must start with in their default actions.
std::vector<int> HandledSignals();

}  // namespace tess::terminal_signals
