// The document operations around the native drawing file that have no dialog of their own:
// opening a named drawing (the command line, the OLE server), the question before a changed
// drawing is replaced, and the exit query QUERYALL. Also the shell's record of the current
// document (title, remembered name) that the file commands and dialogs share, and the record of
// the whole document that the flows swapping the drawing keep and put back.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "files/document_state.h"
#include "model/drawing_copy.h"
#include "render/view.h"

// The file title shown in the caption; empty for an unnamed drawing.
extern char DocumentTitle[260];
// The directory of the remembered drawing file (with its separator); bare names are looked for
// there. The name is FileKinds[KindDrawing].Name.
extern char DrawingDirectory[260];

// Fills FullPath, Directory, FileName, Extension and FileTitle of FileSelection from path; a path
// without a directory takes default_directory (when given), a name without "." gets ".qvz".
// 0, with FileSelection unchanged, for a path or result that does not fit its 259 characters.
int FileSelectionSet(const char* path, const char* default_directory);

// What the document operations ask of the layers above; start-up fills them, the defaults do
// nothing (the extents default to those the view computes).
struct DocumentHooks {
  void (*PendingModesEnd)(uint32_t mask);        // EndPendingModes of the canvas
  void (*CaptionShow)();                         // the main caption with DocumentTitle
  void (*ExtentsOfAll)(float rect[4]);           // extents of all objects, widened, mm
  void (*ScreenSettingsApply)();                 // resources, palettes, bar, info line, redraw
  void (*GridSettingsApply)();                   // grid points and the grid button, when shown
  // What the canvas keeps about the current drawing beyond the records and the view (the start
  // atom of the bond tool, the drawing extents): kept with the document and put back with it.
  void (*CanvasStateKeep)(uint16_t* start_atom, float extents[6]);
  void (*CanvasStatePutBack)(uint16_t start_atom, const float extents[6]);
};
extern DocumentHooks DocumentLinks;

// Opens the named drawing in place of the current one; zoom 1 fits the view to it. A bare name
// is looked for in the remembered drawing directory and gets ".qvz" when it has no extension.
// 1 when a drawing was opened; 0 for an empty, overlong or unopenable name (message 926) or a
// reader failure, with an empty drawing left.
int StartDatei(const char* name, int zoom);

// Asks whether a changed drawing with live objects is to be saved (Yes, No, Cancel). 1 go on,
// 0 stop: Cancel, a cancelled save dialog or a failed write.
int SaveChangesQuery(HWND owner);

// The exit query: buttons for the drawing, the settings and the symbols while their changed
// flags are set; IDOK ends the dialog with 1 (close), IDCANCEL with 0.
INT_PTR CALLBACK QueryAllDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
enum { QueryDrawingButton = 200, QuerySettingsButton = 195, QuerySymbolsButton = 198 };

// Writes the whole drawing to the chosen FileSelection file after the save dialog (target 1,
// with the overwrite question) and, on success, makes it the remembered drawing file: name,
// directory, header copy, document title and caption. 1 written.
int DrawingSaveChosen(int only_selected);
// FDrawingRead of FileSelection's file (source 1) after checking that it is a drawing at all:
// a file that cannot be opened is reported with its name (926), one of another kind as damaged
// (931), instead of failing without a word.
int DrawingFileRead(View* view, uint16_t base, uint16_t text_base, uint16_t adopt);
// 1 while the document is the remembered drawing file, so that Save may write it back without
// asking; set by DrawingFileRemember, cleared by the shell when something else replaces it.
extern uint16_t DrawingFileHeld;
// The drawing was opened read-only: Save refuses (966).
extern uint16_t DrawingReadOnly;

// The whole current document as the flows that swap the drawing buffer (open, import, drops,
// paste, the template view, a container's data) keep it until the new drawing is in: the drawing
// byte for byte, its name, title, file and read-only state, changed state, header and comment, the
// view with the screen-region progress, the construction slot and what the canvas keeps.
struct DocumentRecord {
  DrawingCopy Drawing = {};
  char Title[sizeof DocumentTitle];
  char FileName[FileTextLength];     // FileKinds[KindDrawing].Name
  char Directory[sizeof DrawingDirectory];
  char ContainerName[260];           // AppState.DocumentName
  uint16_t Held, ReadOnly, Changed, Dirty, Version, CommentLines;
  FileHeaderRecord Header, HeaderOfDrawingCopy;
  std::string Comment;
  View CanvasView;
  uint16_t RegionsValidTo, BackgroundRedraw;
  uint16_t ConstructionIndex, ConstructionCheckpoint;
  uint8_t ConstructionStep;
  float AtomDepth;
  uint16_t CanvasStartAtom;
  float CanvasExtents[6];
  uint16_t Kept = 0;                 // 1 between DocumentKeep and DocumentPutBack / DocumentKeepEnd
};
// Keeps the document (the buffers locked or lockable). 1, or 0 with message 933 when memory is
// too short for the copy of the drawing: the caller then leaves the drawing alone.
int DocumentKeep(DocumentRecord* kept);
// Makes the kept document the current one again, exactly as it was kept, with its caption; the
// caller redraws. 1, or 0 when the drawing could not be put back (the state is put back all the
// same; the buffers then hold what they held).
int DocumentPutBack(DocumentRecord* kept);
// The new drawing is in: the kept one is let go.
void DocumentKeepEnd(DocumentRecord* kept);
// Remembers FileSelection's file as the drawing file with its header, title and caption.
void DrawingFileRemember();
