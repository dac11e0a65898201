// A Program Manager of the test's own: a top-level window that answers the DDE initiate for
// PROGMAN / PROGMAN, records every execute string as the bytes it got and acknowledges it, and
// answers the terminate, as Program Manager does. Under Wine's null driver there is none.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct ProgmanServer {
  HWND Window = nullptr;
  HWND Client = nullptr;
  int Initiates = 0;
  std::vector<std::string> Executes;
  std::vector<HGLOBAL> Blocks;       // the execute blocks as they came
  int Terminates = 0;
  std::vector<std::string> Log;      // "initiate", the execute strings, "terminate" in order
  int AckLimit = -1;                 // executes acknowledged before the server goes silent
  bool CloseClientWhenSilent = false;

  ProgmanServer();
  ~ProgmanServer();
  ProgmanServer(const ProgmanServer&) = delete;
  ProgmanServer& operator=(const ProgmanServer&) = delete;
};

// The eight commands a run with the given program directory sends, in order.
std::vector<std::string> ExpectedProgmanCommands(const std::string& program_directory);
