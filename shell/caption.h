// Window captions with the document name, and the build date text of test mode.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

// Set by the command handler while a template or library file is shown on the canvas for picking;
// the main caption then names that file instead of the document.
extern uint16_t BrowsingMode;
extern char BrowsedFileName[260];

// Sets the window's text: for id 1007 the program name and version, otherwise string id; then the
// name ("<unbenannt>" when empty) or, while browsing, "Template: " and the browsed file; in test
// mode the build date follows. Composed in TextScratch.
void CaptionSet(HWND window, int id, const char* name);

// Appends the build date as "24 Jan 00  16:11 3.0f" (day, month, year, time, version).
void BuildDateText(char* text, size_t capacity);
// The same from a date text in the C library's form, "Mon Jan 24 16:11:44 2000".
void BuildDateTextFrom(const char* stamp, char* text, size_t capacity);
