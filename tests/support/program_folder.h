// The program folder of a test process. The program keeps its settings file, its symbol and
// substitution files and its recent list beside its executable; a test executable of the build
// that ran where the build put it would share them with every other process of that executable
// (another suite's run beside this one, in another prefix). So each test process runs from a
// folder of its own: a link to (or copy of) the executable in a new folder in the prefix's
// temporary folder, removed when the process ends.
#pragma once

// True when this process already runs from a program folder of its own: it runs the tests. Else
// it runs itself from one, with the same command line, waits, removes the folder and gives the
// copy's exit code in *exit_code; the copy, and every process it starts, ends with this process.
// Where no such folder can be made it says so and runs the tests where it is.
bool ProgramFolderOwn(int* exit_code);
