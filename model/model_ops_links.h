// The few services of the renderer, the canvas and the file code that the whole-buffer operations
// (deletion, groups, compaction, selection, clearing) call, in four records by what they serve:
// drawing on the screen, the canvas's tools, the document, and the progress count. Start-up fills
// each member through the links of the layer that serves it (RenderLinksInstall, CanvasLinksInstall,
// FilesLinksInstall, called by ShellLinksInstall); tests install recorders. With a member null a
// harmless default applies: nothing of the layers above is drawn, marked changed or written or
// read, and what the layer below keeps (the tool state) is kept as the real service would.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;
struct FontFaceRecord;

// Drawing on the screen; the renderer's links fill it.
struct ModelDrawHooks {
  // DrawObject (device context, record index, view, DrawMode).
  void (*DrawObject)(HDC dc, int index, const View* view, int mode);
  // The view's origin to (0, 0) and the view rebuilt (ViewSetup mode 2).
  void (*ViewReset)(View* view);
  // After the drawing was emptied: print preview off, whole canvas redrawn, duplicate-pending
  // flag cleared, ruler redrawn when shown.
  void (*DrawingShown)(View* view);
  // The face of FontTable entry index: 1 with the record filled, 0 when it cannot be had.
  int (*FontFace)(int index, FontFaceRecord* face);
};
extern ModelDrawHooks ModelDrawLinks;

// The canvas's tools: the active records they draw and the extents they measure; the canvas's
// links fill it. (The tool state itself is shared below: the operations read and write it.)
struct ModelToolHooks {
  // ActiveObjectsDraw (first DrawMode, second DrawMode) of the canvas: the records with the active
  // mark drawn on its screen context through its view, in each mode that is not 0.
  void (*ActiveObjectsDraw)(int first_mode, int second_mode);
  // ExtentsCompute of the canvas without line widths or label allowance (selected only, active
  // only): x min, y min, x max, y max written to box.
  void (*Extents)(uint16_t selected_only, uint16_t active_only, float box[4]);
};
extern ModelToolHooks ModelToolLinks;

// The document: its changed mark, the native drawing stream and a new untitled document; the file
// code's links fill it.
struct ModelDocumentHooks {
  // FDirtySet (1 changed, 0 unchanged); returns the previous dirty state.
  uint16_t (*DirtySet)(uint16_t state);
  // FDrawingWrite (target stream, selected only, write, size counter) and FDrawingRead (base
  // index, text base, view, source stream) without adopting the stored parameter sets.
  int (*DrawingWrite)(int target, int selected_only, int write, uint32_t* size);
  int (*DrawingRead)(int base_index, int text_base, View* view, int source);
  // A new untitled document: the name cleared, the caption untitled, the comment emptied in the
  // comment buffer, the canvas's current atom depth 0.
  void (*DocumentUntitled)();
};
extern ModelDocumentHooks ModelDocumentLinks;

// Feedback while an operation runs: the info line's progress count; the file code's links fill it.
// (The wait cursor and the signal are core's: CursorSwitch and InfoLineSignal.)
struct ModelFeedbackHooks {
  // ProgressStep (0 reset, 1 count one, 2 count and show).
  void (*ProgressStep)(int k);
};
extern ModelFeedbackHooks ModelFeedbackLinks;

void OpsDrawObject(HDC dc, int index, const View* view, int mode);
uint16_t OpsDirtySet(uint16_t state);
void OpsProgressStep(int k);
void OpsDocumentUntitled();
void OpsViewReset(View* view);
// Without the renderer's hook only the print preview switch goes off.
void OpsDrawingShown(View* view);
// The face of a FontTable entry: 1, or 0 when its block cannot be locked; -1 when the table holds
// no such entry (the caller then keeps the face it has).
int OpsFontFace(int index, FontFaceRecord* face);
// The native drawing writer and reader unless a hook stands in for them.
int OpsDrawingWrite(int target, int selected_only, int write, uint32_t* size);
int OpsDrawingRead(int base_index, int text_base, View* view, int source);
// Nothing is drawn without the canvas's hook.
void OpsActiveObjectsDraw(int first_mode, int second_mode);
// Without the canvas's hook the box of the records' origins, atoms' positions and curves' points.
void OpsExtents(uint16_t selected_only, uint16_t active_only, float box[4]);
