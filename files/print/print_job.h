// A print job: the modeless progress box with its measuring cylinder and percentage, the abort
// procedure that keeps the program responsive while the platform spools, the end of a job, the
// quoting of plain texts for labels, and PrintDrawing, which prints the drawing on the printer in
// force.
#pragma once
#include <windows.h>
#include <cstdint>

enum { PrintBoxFileLine = 1400, PrintBoxPicture = 1118, PrintBoxPercent = 1114 };

extern HWND PrintBox;             // the progress box of the running job, else null
extern HWND PrintBoxPictureWindow;
extern HWND PrintBoxPercentWindow;
extern uint16_t PrintCancelled;   // the job was cancelled (kept until the next job)

struct PrintProgressRecord {
  int X0, Y0;                     // the cylinder picture's corner in the picture control
  float Percent, PercentStep;
  float Level, LevelStep;         // liquid level, 48 when empty
  int32_t StepsShown;
};
extern PrintProgressRecord PrintProgressState;

// The name of the document being printed; the caller sets it before PrintDrawing.
extern char PrintDocumentName[260];

INT_PTR CALLBACK PrintDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL CALLBACK PrintAbortProc(HDC dc, int code);
// step -1 draws the empty cylinder, 0 sets the total, k > 0 advances to k steps. Nothing while
// no progress box is open.
void PrintProgress(int step, int total);
// PrintProgress(step, 0): the renderer's progress hook.
void PrintProgressStep(int step);
// The same on given device contexts of the picture and percentage controls (picture: the
// picture control's client rectangle); the box's caption is set only when box is given.
void PrintProgressPaint(HDC picture, const RECT* picture_rect, HDC percent, HWND box, int step, int total);
// The picture's bitmap; tests may replace the loader.
extern HBITMAP (*PrintCylinderLoad)();

// Ends the job: enables the main window; EndDoc (end_document set) or AbortDoc; closes the box,
// deletes the context and gives the canvas its default cursor. 1 when EndDoc ended the document;
// 0 otherwise, with the platform's error code of a failed EndDoc left for GetLastError.
int PrintEnd(HDC dc, int end_document, int document_started);
// Doubles & ^ @ _ " in place and turns the first carriage return into a blank; text must have room
// for every character doubled.
void TextQuoteMarkup(char* text);

// Prints the drawing (count below 1) or the listed items of a file dialog's list. Messages report
// failures; 1 when the job ended with EndDoc.
int PrintDrawing(HWND owner, HWND file_list, const int32_t* items, int count);

// Where the spooled job goes: null sends it to the printer's port; tests name a file.
extern const char* PrintOutputFile;
// EndPage and AbortDoc of the job; tests replace them to see the failures handled and the
// abandoned documents.
extern int (WINAPI* PrintEndPage)(HDC dc);
extern int (WINAPI* PrintAbortDoc)(HDC dc);
// Steps of the progress total for the statistics as they stand.
int PrintProgressTotal();
