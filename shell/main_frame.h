// The main frame window: what lives as long as the program (the global blocks, the layout
// metrics, the child windows), the layout of the children for a client size, the close query,
// and the routing of menus, commands, keys and dropped files.
#pragma once
#include <windows.h>
#include <cstdint>
#include "files/document_record.h"
#include "files/recent_files.h"

// Layout metrics in pixels, computed once at creation (the shortcut button size is
// ShortcutButtonSize of shell/dialog_helpers.h).
extern int BorderWidth;
extern SIZE BondButtonSize;
extern SIZE GraphicButtonSize;
extern int TextRowHeight;
extern int LabelRowHeight;
extern int PaletteWidth;
extern int InfoLineHeight;
extern int ShortcutRows;

// Frame state.
// SplashCountdown and AppActive are in core/app_state.h.
extern uint16_t SkipNextCommand;           // F1 in a menu: the next command is ignored
extern uint16_t DefaultTemplateAvailable;  // the default template file exists
extern POINT DropPoint;                    // canvas client position of the last drop
// DocumentTitle is in files/document_record.h.
// The canvas view as the frame set it up at its creation (zoom 1); the normal-view button returns
// to it.
struct View;
extern View InitialView;

// The global blocks the frame allocates at creation (movable).
// The recent-file entries are RecentFileBlocks of files/recent_files.h.
extern HGLOBAL SymbolListBlock;
// The substitution table is SubstitutionTable of render/labels.h, the comment's saved copy
// SavedComment of files/snapshots.h.
enum { SubstitutionTableBytes = 1000, SymbolListBytes = 2048 };

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Places of the children for a client area of width x height: shortcut_rows from the bar's own
// layout, caption the platform's caption height, info_line the InfoLine switch.
struct ChildPlace {
  int X, Y, Width, Height;
};
struct FrameLayoutRecord {
  ChildPlace NumPanel, ParamDisplay, ShortcutBar, Palette, InfoLine, Canvas;
};
FrameLayoutRecord FrameLayoutCompute(int width, int height, int caption, int shortcut_rows, bool info_line);

// True while a change flag that the close query consults is set (the grid's is not consulted).
bool FrameChangesPending();
// The blocks allocated at creation beyond those ResourcesUpdate frees at exit (the buffers and the
// snapshots): recent files, font faces, comments, substitution table, symbol list.
void FrameBlocksFree();
