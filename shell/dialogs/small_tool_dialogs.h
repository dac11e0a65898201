// The small dialogs of the palettes and the shortcut bar: SHORTELEMENT edits the short symbol of
// the current atom button (1-8), POLYGON asks for the polygon ring size (3-32), SAVE_OR_ACT asks
// whether the save button writes a file (1) or updates the container of an embedded drawing (2).
#pragma once
#include <windows.h>

// 1 after OK (the short table entry of the current atom button holds the new symbol), 0 cancel.
INT_PTR CALLBACK ShortElementDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// 1 after OK (ToolState.PolygonRingSize holds the new size), 0 cancel.
INT_PTR CALLBACK PolygonDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Ends with the pressed button's id: 1 save to a file, 2 update the container (also Escape).
INT_PTR CALLBACK SaveOrActDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs SAVE_OR_ACT owned by owner and returns 1 or 2.
int SaveOrActAsk(HWND owner);
