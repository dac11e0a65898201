// The about box (ABOUT): from the help menu it stays until OK or Escape; at start-up the canvas
// shows it as a splash that closes by itself after about five seconds, sooner once the pointer
// has moved over it or the main window four times.
#pragma once
#include <windows.h>
#include <cstdint>

// 1 while the help menu's command runs the box, 0 for the splash.
extern uint16_t AboutFromMenu;
// Timer 2: first after 10 ms, then every 500 ms; the splash closes on the eleventh tick.
enum { AboutTimer = 2, AboutFirstTickMs = 10, AboutTickMs = 500, AboutTicks = 10 };
enum { AboutLogoFrame = 113, AboutAuthorLine = 272 };

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The help menu's "&Info..." (command 1003).
void AboutBoxShow(HWND owner);
