// The few services of the renderer, the canvas, the shell and the file code that the whole-buffer
// operations (deletion, groups, compaction, selection, clearing) call, in four records by what
// they serve: drawing on the screen, the canvas's tools, the document, and feedback to the user.
// Each goes through a replaceable hook: start-up installs the real services of the layers above
// (the LinksInstall function of each), and tests install recorders. With no hook installed a
// harmless default applies: the tool state and cursors of the layer below are kept as the real
// service would, everything else of the layers above is left alone (nothing drawn, nothing marked
// changed, no face, no drawing written or read).
#pragma once
#include <windows.h>
#include <cstdint>

struct View;
struct FontFaceRecord;

// Drawing on the screen, served by the renderer.
struct ModelDrawHooks {
  // DrawObject (device context, record index, view, DrawMode).
  void (*DrawObject)(HDC dc, int index, const View* view, int mode);
  // The canvas's screen device context, for operations that draw without being given one.
  HDC (*CanvasDc)();
  // The view's origin to (0, 0) and the view rebuilt (ViewSetup mode 2).
  void (*ViewReset)(View* view);
  // After the drawing was emptied: print preview off, whole canvas redrawn, duplicate-pending
  // flag cleared, ruler redrawn when shown.
  void (*DrawingShown)(View* view);
  // The face of FontTable entry index: 1 with the record filled, 0 when it cannot be had.
  int (*FontFace)(int index, FontFaceRecord* face);
};
extern ModelDrawHooks ModelDrawLinks;

// The canvas's tools: the object under construction, point moves, the moving image, the active
// records they draw and the extents they measure, served by the canvas.
struct ModelToolHooks {
  // ObjectParamsSet (record index, mode) on the object under construction.
  void (*ObjectParamsSet)(int index, int mode);
  // True while an object is being constructed on the canvas.
  bool (*Constructing)();
  // True while the canvas's point-move mode is on.
  bool (*PointMoveOn)();
  // The canvas's construction index (the slot of the object under construction).
  void (*ConstructionIndexSet)(int index);
  // Tells the canvas that no moving image of the selection is on the screen.
  void (*MovingImageForget)();
  // The canvas's checkpoint index to 0.
  void (*CheckpointReset)();
  // ActiveObjectsDraw (first DrawMode, second DrawMode) of the canvas: the records with the active
  // mark drawn on its screen context through its view, in each mode that is not 0.
  void (*ActiveObjectsDraw)(int first_mode, int second_mode);
  // ExtentsCompute of the canvas without line widths or label allowance (selected only, active
  // only): x min, y min, x max, y max written to box.
  void (*Extents)(uint16_t selected_only, uint16_t active_only, float box[4]);
};
extern ModelToolHooks ModelToolLinks;

// The document: its changed mark, the native drawing stream and a new untitled document, served by
// the file code.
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

// Feedback to the user while an operation runs: progress, the wait cursor and the signal.
struct ModelFeedbackHooks {
  // ProgressStep (0 reset, 1 count one, 2 count and show).
  void (*ProgressStep)(int k);
  // Shows the wait cursor and returns the cursor to restore, and restores it.
  HCURSOR (*CursorWait)();
  void (*CursorRestore)(HCURSOR previous);
  // SignalBeep (kind) of the info line.
  void (*SignalBeep)(int kind);
};
extern ModelFeedbackHooks ModelFeedbackLinks;

void OpsDrawObject(HDC dc, int index, const View* view, int mode);
HDC OpsCanvasDc();
uint16_t OpsDirtySet(uint16_t state);
void OpsObjectParamsSet(int index, int mode);
void OpsProgressStep(int k);
HCURSOR OpsCursorWait();
void OpsCursorRestore(HCURSOR previous);
bool OpsConstructing();
bool OpsPointMoveOn();
void OpsConstructionIndexSet(int index);
void OpsMovingImageForget();
void OpsDocumentUntitled();
void OpsCheckpointReset();
void OpsViewReset(View* view);
void OpsDrawingShown(View* view);
// The face of a FontTable entry: 1, or 0 when its block cannot be locked; -1 when the table holds
// no such entry (the caller then keeps the face it has).
int OpsFontFace(int index, FontFaceRecord* face);
void OpsSignalBeep(int kind);
// The native drawing writer and reader unless a hook stands in for them.
int OpsDrawingWrite(int target, int selected_only, int write, uint32_t* size);
int OpsDrawingRead(int base_index, int text_base, View* view, int source);
// Nothing is drawn without the canvas's hook.
void OpsActiveObjectsDraw(int first_mode, int second_mode);
// Without the canvas's hook the box of the records' origins, atoms' positions and curves' points.
void OpsExtents(uint16_t selected_only, uint16_t active_only, float box[4]);
