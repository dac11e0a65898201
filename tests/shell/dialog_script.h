// Runs a dialog of the program's resources for real, modal, with a script that drives it by
// messages from inside its modal loop once it is set up. A dialog the script leaves open is ended
// with -99 after three seconds.
#pragma once
#include <windows.h>
#include <functional>

INT_PTR DialogScript(const char* name, DLGPROC proc, std::function<void(HWND)> script, HWND owner = nullptr);
