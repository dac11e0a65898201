// A child process of a test executable that shares this process's standard input, output and
// error, run to its end.
#pragma once
#include <string>

// Runs command (application: the executable, or null to take it from the command) with this
// process's standard handles and waits for it; with in_job, in a job that ends it, and what it
// starts, when this process ends. Its exit code, or -1 when it could not start.
long ChildRun(const char* application, std::string command, bool in_job);
