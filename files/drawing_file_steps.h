// The steps between the drawing and the file chosen in FileSelection: reading it, saving to it
// and remembering it as the drawing file.
#pragma once
#include <cstdint>
#include "render/view.h"

// Writes the whole drawing to the chosen FileSelection file after the save dialog (target 1,
// with the overwrite question) and, on success, makes it the remembered drawing file: name,
// directory, header copy, document title and caption. 1 written.
int DrawingSaveChosen(int only_selected);
// FDrawingRead of FileSelection's file (source 1) after checking that it is a drawing at all:
// a file that cannot be opened is reported with its name (926), one of another kind as damaged
// (931), instead of failing without a word.
int DrawingFileRead(View* view, uint16_t base, uint16_t text_base, uint16_t adopt);
// Message 926 (the file could not be opened) with its name.Öffnen von: " with the name.
void OpenFailedShow(const char* name);
// 1 while the document is the remembered drawing file, so that Save may write it back without
// asking; set by DrawingFileRemember, cleared by the shell when something else replaces it.
extern uint16_t DrawingFileHeld;
// The drawing was opened read-only: Save refuses (966).
extern uint16_t DrawingReadOnly;
// Remembers FileSelection's file as the drawing file with its header, title and caption.
void DrawingFileRemember();
// The text now in CommentBuffer becomes the drawing's comment wherever the drawing's comment is
// kept: the working header, the drawing's header copy (the text the save dialog offers) and the
// saved comment that the file dialogs give back when they end.
void DrawingCommentAdopt();
