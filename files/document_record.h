// The shell's record of the current document (title, remembered name) that the file commands and
// dialogs share, the hooks through which the document operations reach the layers above, and the
// record of the whole document that the flows swapping the drawing keep and put back. The
// operations themselves: files/named_open.h (StartDatei), files/save_question.h, files/exit_query.h,
// files/drawing_file_steps.h and files/selection_from_path.h.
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

// What the document operations ask of the layers above; start-up fills every member
// (ShellLinksInstall). The operations call them through the functions below, which for a null
// member do nothing and keep no canvas state.
struct DocumentHooks {
  void (*PendingModesEnd)(uint32_t mask);        // EndPendingModes of the canvas
  void (*CaptionShow)();                         // the main caption with DocumentTitle
  void (*ScreenSettingsApply)();                 // resources, palettes, bar, info line, redraw
  void (*GridSettingsApply)();                   // grid points and the grid button, when shown
  // What the canvas keeps about the current drawing beyond the records and the view (the start
  // atom of the bond tool, the drawing extents): kept with the document and put back with it.
  void (*CanvasStateKeep)(uint16_t* start_atom, float extents[6]);
  void (*CanvasStatePutBack)(uint16_t start_atom, const float extents[6]);
};
extern DocumentHooks DocumentLinks;
void DocumentPendingModesEnd(uint32_t mask);
void DocumentCaptionShow();
// The extents of all objects (mm, widened as the view widens them), as the view computes them.
void DocumentExtentsOfAll(float rect[4]);
void DocumentScreenSettingsApply();
void DocumentGridSettingsApply();
void DocumentCanvasStateKeep(uint16_t* start_atom, float extents[6]);
void DocumentCanvasStatePutBack(uint16_t start_atom, const float extents[6]);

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
