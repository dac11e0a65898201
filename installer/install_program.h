// The installer program: its entry point, its backdrop window, the control script in memory, and
// the conversation with Program Manager that creates the program group at the end of a run.
#pragma once
#include <windows.h>
#include <cstdint>

// The control script INSTALL.CTL in memory: the file's bytes, then CR LF and a NUL, with every CR
// turned into a blank, so each line ends with a blank (CR LF files) or directly with LF. The
// interpreter edits the text in place.
struct InstallScript {
  HLOCAL Block;      // movable local block, locked for the whole run
  char* Text;
  uint32_t Length;   // the file's size
  char* Cursor;      // the next character to interpret
};
extern InstallScript InstallCtl;

struct InstallerState {
  HINSTANCE Instance;
  HWND Backdrop;
  char Title[256];   // set by TITL; the caption of every message box of the installer
  int FirstPaint;
  int Completed;     // the INSTALL dialog ended with success
  int DdeStep;       // -1 no conversation, 0 initiate sent, 1 to 9 running
  HWND DdeServer;    // the window that answered the initiate first
};
extern InstallerState Installer;

// Internal commands posted to the backdrop window.
enum InstallCommand {
  kCmdLoadScript = 1,   // 0 does the same
  kCmdRunDialog = 2,    // 3 does the same
  kCmdEnd = 99,
};

// Runs the installer; returns the exit code (always 0).
int InstallerMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
LRESULT CALLBACK InstallWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Takes the source directory from the command line: the whole line (at most 255 characters), or
// ".\" for an empty one.
void SourceFromCommandLine(const char* command_line);
// Loads INSTALL.CTL of the source directory into InstallCtl. Returns 1, or 0 after showing
// message 19 when the file cannot be opened, read or held in memory.
int ScriptLoad();
// Releases the script's text.
void ScriptRelease();

// Posts one Program Manager command to the server window; 1 when the request was posted.
int ProgmanExecute(const char* command, HWND server, HWND client);
