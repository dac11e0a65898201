// The peers of the exchange tests: Linux programs (Open Babel, RDKit's Python) run from a test
// under Wine, and the Unix paths they are given.
#pragma once
#include <windows.h>
#include <string>

// Runs a Linux program (Unix path and arguments) and gives what it wrote to its standard output
// and standard error; the exit code in *code.
std::string PeerRun(const std::string& command_line, DWORD* code = nullptr);
// The Unix path of a Wine path on drive Z:.
std::string PeerUnixPath(const std::string& wine_path);
