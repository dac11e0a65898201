// Full output of a drawing (printing, the print preview, the clipboard picture and the metafile
// export): DrawAllObjects draws every object through DrawObject in an output mode, with the print
// effects of the print options: a shadow copy and a highlight copy offset from the drawing, and
// foreground objects standing free on a halo of the page background. The work is four passes over
// the object buffer (DrawOutputPass); DrawHalo paints one object's halo by its type.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// The clip region of one DrawAllObjects call: its output rectangle.
extern HRGN OutputClipRegion;
// Raised while printing and previewing; the print progress display follows it.
extern uint16_t OutputProgress;
// Set by the print box's cancel button; the passes stop while it is set, DrawAllObjects clears it.
extern uint16_t OutputAbortFlag;
// 0 while printing without banding: only then do the passes report print progress.
extern uint16_t BandingFlag;
// While set, the labels around a foreground bond are drawn again without the bond's clip region.
extern uint16_t ClipRegionsOff;
// Where the filled outline of a bond junction starts during the output passes: 1 in pass 3, 2 in
// pass 4, else 0.
extern int JunctionStartShift;

// What the passes ask of the file code above: the print box's progress display and the info
// line's object counter. Start-up fills both through the file code's links (FilesLinksInstall);
// tests install recorders. A null member does nothing. (The S key that aborts, the preview switch,
// the canvas's screen context and the fresh-region count are read from the layers below.)
struct OutputPassHooks {
  void (*PrintProgress)(int step);      // advances the print box's progress display
  void (*ProgressStep)(int code);       // the info line's object counter (0 reset, 1 count one)
};
extern OutputPassHooks OutputPassLinks;

// The shift d (mm) of the shadow copy; the highlight copy moves 0.6 d the other way.
float OutputShadowShift();

// Draws the drawing through view into the device rectangle out_rect in mode 12 (printing and the
// preview) or 16 (metafile and clipboard picture); the highlight copy uses mode + 1, the shadow
// copy mode + 2. Callers hold the buffers locked and keep the slot count + 2 free.
void DrawAllObjects(HDC dc, const View* view, const RECT* out_rect, int mode);
// One pass (1 to 4) over the objects: draw_view is shifted for a copy, base_view the unshifted
// View. foreground 0: pass 1 draws everything and the other passes nothing.
void DrawOutputPass(HDC dc, const View* draw_view, const View* base_view, int mode, int foreground,
                    const RECT* out_rect, int pass);
// Paints the halo of object index with the page background; index 0 does nothing. Returns 0.
int DrawHalo(HDC dc, int index, const View* view, const RECT* out_rect);
