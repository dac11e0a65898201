// Runs the INSTALL dialog on a control script inside the test process: the script is loaded
// from a distribution folder as the installer loads it, the dialog runs modeless, and at every
// line that waits the test's handler acts, by default pressing continue.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

struct ScriptRun {
  INT_PTR Result = -1;
  int Waits = 0;        // times the dialog waited for the user
  bool Ended = false;
};

// Called at each wait with the dialog and the number of the wait (from 1); returns false to
// leave the dialog waiting and end the run there (the dialog then stays open for inspection
// until the next run or DialogClose).
using WaitHandler = std::function<bool(HWND dialog, int wait)>;

class ScriptRunner {
 public:
  ScriptRunner();
  ~ScriptRunner();
  // Writes script as INSTALL.CTL of the distribution folder (the source directory) and runs it.
  ScriptRun Run(const std::string& script, const WaitHandler& on_wait = nullptr, int max_waits = 100);
  HWND Dialog() const { return dialog_; }
  HWND Owner() const { return owner_; }
  const std::string& Source() const { return source_; }
  void SourceSet(const std::string& source) { source_ = source; }
  void DialogClose();

 private:
  HWND owner_ = nullptr;
  HWND dialog_ = nullptr;
  std::string source_;
};

// Presses the dialog's continue button (or finish, once it replaced continue).
void PressContinue(HWND dialog);
// Runs the thread's pending messages.
void PumpMessages();
std::string ItemText(HWND dialog, int id);
bool ItemVisible(HWND dialog, int id);
