// The modeless dialog AUSRICHTEN of menu command 232, with which the user lines up the selected
// molecules in a row or a column, undoes the last alignment and redoes it. While it is open every
// other change of the document and the select modes close it (AlignDialogOpen and
// AlignDialogWindow of files/document_state.h), and Undo keeps the snapshot saved at its opening.
#pragma once
#include <windows.h>

// Ends pending canvas modes, saves the undo snapshot and opens the dialog over the canvas; an open
// dialog is only brought to the front.
void AlignDlgOpen();
INT_PTR CALLBACK AlignDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Controls of AUSRICHTEN.
enum : int {
  AlignHorizontalButton = 1025, AlignVerticalButton = 1026, AlignBackButton = 1024,
  AlignKeepXBox = 1040, AlignKeepYBox = 1041, AlignReferenceFirst = 1042, AlignReferenceLast = 1050,
  AlignDistanceRadio = 1066, AlignGridRadio = 1067, AlignLabelFirst = 1088,
  AlignDistanceField = 1152, AlignGridField = 1153,
};
