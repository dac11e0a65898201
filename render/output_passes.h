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

// Services that the passes call: the print progress display and the info line's counter of the
// file code above (filled in by its links; by default nothing), and the key state, the preview
// switch, the canvas's screen context and the fresh-region count of the shared state, which tests
// replace.
struct OutputPassHooks {
  void (*PrintProgress)(int step);      // advances the print box's progress display
  void (*ProgressStep)(int code);       // the info line's object counter (0 reset, 1 count one)
  int (*KeyDown)(int virtual_key);      // non-zero while the key is held down
  int (*PreviewShown)();                // non-zero while the print preview is shown
  HDC (*CanvasDc)();                    // the canvas's screen device context (the preview's)
  int (*RegionBitsValidTo)();            // records 1..n have up-to-date RegionBits
};
extern OutputPassHooks OutputPassLinks;
// The defaults of every hook, for tests that replace some.
extern const OutputPassHooks OutputPassLinksDefault;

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
