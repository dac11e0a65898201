// Starting a program of the host system (a Linux program such as /bin/sh, named by its Unix path)
// from a test under Wine.
#pragma once
#include <string>

// Starts the command line; false when it could not be started. Wine runs such a program beside
// its own processes, with no process object: there is nothing to wait on, so the program tells its
// end through a file that it writes last. The handles that CreateProcess reports for it are not
// handles at all but what lay in Wine's memory before, often the number of a handle the test
// process holds (its standard output, say): they are never used or closed.
bool HostProgramStart(const std::string& command_line);
