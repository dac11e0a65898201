// Test doubles for the installer's contacts with the user and the clock: message boxes are
// recorded and answered, dialogs answered or run for real, beeps counted, and the tick count
// advances by itself, so the installer's busy waits end at once.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct InstallBox {
  std::string Text;
  std::string Caption;
  UINT Style;
};

struct InstallFakeState {
  std::vector<InstallBox> Boxes;
  std::deque<int> Answers;                 // IDOK when empty
  std::vector<std::string> Dialogs;        // templates run
  std::deque<INT_PTR> DialogResults;       // answers for dialogs; when empty the dialog runs for real
  // Optional: answers a dialog in place of the queue (for example the OVERWRITE question).
  std::function<INT_PTR(const std::string& name, HWND owner, LPARAM param)> DialogAnswer;
  int MessageBeeps = 0;
  DWORD Ticks = 1000;
  DWORD AutoTick = 1;                      // added at every read of the clock
};
extern InstallFakeState InstallFake;

// Fresh recorder and the fakes in the installer's hooks.
void InstallFakesReset();

class InstallTest : public testing::Test {
 protected:
  void SetUp() override { InstallFakesReset(); }
};

// A folder of its own under the temporary directory, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  // The folder's path with a trailing backslash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

bool FileWrite(const std::string& path, const std::string& bytes);
std::string FileRead(const std::string& path);
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);

// Runs the thread's messages until done() holds or the time runs out; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 10000);

// Steps that drive a dialog run for real on this thread: on a timer, the next step is called
// with the thread's front dialog until it returns true, then the one after it.
using DialogStep = std::function<bool(HWND dialog)>;
void DialogStepsSet(std::vector<DialogStep> steps);
// The visible dialog of this thread in front of the others, or null.
HWND ThreadDialog();

// Distribution fixtures: the Unix path of a Wine path; file compressed by Debian's mscompress
// into file + "_"; an SZDD file made by hand (every byte a literal), for files under the 16
// bytes mscompress needs; and compressible bytes of the given length.
std::string UnixPath(const std::string& path);
bool MsCompress(const std::string& file);
std::string SzddOf(const std::string& bytes);
std::string Pattern(size_t n);
