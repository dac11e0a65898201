#pragma once
#include <windows.h>
#include <functional>

// Dispatches this thread's messages until done() holds or bound_ms have passed; whether it held.
// A test waits this way for what a timer or a posted message brings about, never for a time: the
// wait ends as soon as the state is there, and the bound is generous for a loaded machine.
bool PumpUntil(const std::function<bool()>& done, DWORD bound_ms = 20000);
