// The Edit menu and the internal editing commands.
#include "shell/edit_commands.h"
#include "model/bond_length_align.h"
#include "canvas/end_modes.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "core/string_ids.h"
#include "files/document_record.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/buffer_maintenance.h"
#include "model/deletion.h"
#include "canvas/screen_regions.h"
#include "model/aromatic_circles.h"
#include "model/effects_3d.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/record_finite.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/record_init.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "render/labels.h"
#include "render/view.h"
#include "shell/command_handler.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "files/exchange/clipboard.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "shell/dialogs/align_dlg.h"
#include "shell/dialogs/perspective_dlg.h"
#include "shell/dialogs/settings_dialogs.h"
#include "shell/own_buttons.h"
#include "canvas/extents.h"
#include <cmath>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

enum { RingAtomsMax = 7 };   // atom references of an aromatic circle

namespace {

enum { CompactPurge = 13 };

HWND Canvas() { return ShellWindows.Canvas; }

// Undo, cut, paste and the Backspace deletion wait while a view, select or edit mode is on.
bool ModeGuardPasses() { return !IsViewModeActive() && !ToolState.SelectMode && !IsEditModeActive(); }

void UndoPoint() { SnapshotSave(StreamUndo); }

void NextSlotInit() {
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjectParamsSet(ToolState.ConstructionIndex, 2);
}

void Undo() {
  if (!ModeGuardPasses() || !SnapshotHasData(StreamUndo)) return;
  // Undo in a transform (Esc, the panel's Abbrechen) takes the transform back; one that has
  // changed nothing yet has nothing to take back, and the undo of the command before stays.
  const bool transform = IsTransformModeActive();
  EndPendingModes(PendingAll);
  if (transform && ModeUndoGaveBack()) return;
  ObjectBuffer.Count = 0;
  ToolState.ConstructionCheckpoint = 0;
  TextBuffer.Used = 0;
  ToolState.ConstructionIndex = 1;
  DeletionCounterReset();
  if (!SnapshotRestore(StreamUndo, 0, 0)) return;
  if (AlignDialogOpen != 1) SnapshotFree(StreamUndo);
  // The group table follows the restored records, and the drawing differs from what was saved.
  GroupsUpdate(3);
  FDirtySet(1);
  NextSlotInit();
  RegionBitsValidTo = 0;
  if (Canvas()) InvalidateRect(Canvas(), nullptr, TRUE);
}

void SelectedDelete(View* view) {
  ObjectsDelete(0, 0, view, 1, DeleteSelected);
  HCURSOR previous = CursorSwitch(WaitCursor);
  ObjBufCompact(CompactPurge);
  FDirtySet(1);
  CursorSwitch(previous);
  NextSlotInit();
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

void Cut(View* view) {
  if (!ModeGuardPasses()) return;
  EndPendingModes(PendingAll);
  HCURSOR previous = CursorSwitch(WaitCursor);
  if (Cliphdl(view, ClipMenuMode, 0)) {
    UndoPoint();
    SelectedDelete(view);
  }
  CursorSwitch(previous);
}

void Copy(View* view) {
  if (IsViewModeActive() || ToolState.SelectMode) return;
  EndPendingModes(PendingAll);
  HCURSOR previous = CursorSwitch(WaitCursor);
  Cliphdl(view, ClipMenuMode, 0);
  CursorSwitch(previous);
}

// The shift d of objects from low to high along an axis, changed as little as keeps them within
// the reach (a millimetre inside it, for the rounding of the move); objects wider than the reach
// keep their low end within it, and the move's check refuses them.
static float PlacedWithinTheReach(float d, float low, float high) {
  const float edge = DrawingReach - 1;
  if (!(high >= low)) return d;
  if (high + d > edge) d = edge - high;
  if (low + d < -edge) d = -edge - low;
  return d;
}

// Paste (204) and the placement of objects handed over whole (227).
void PlaceNew(uint16_t id, View* view) {
  int first = 1;
  HCURSOR previous = nullptr;
  DocumentRecord kept;
  SnapshotSlot undo_before = {};
  if (id == CmdPaste) {
    if (!ModeGuardPasses()) return;
    // Data that cannot be read leave the drawing as it was, its selection too.
    if (!DocumentKeep(&kept)) return;
    Activate(nullptr, view, 0, ActivateSaveSelection, 0);
    HDC dc = Canvas() ? GetDC(Canvas()) : nullptr;
    Activate(dc, view, 0, ActivateDeselectAll, dc ? 1 : 0);
    if (dc) ReleaseDC(Canvas(), dc);
    first = ObjectBuffer.Count + 1;
    previous = CursorSwitch(WaitCursor);
    // The undo point is taken before the clipboard is read; a paste that adds nothing gives back
    // the undo state it found, so that Undo still undoes the change before it.
    undo_before = SnapshotTakeOut(StreamUndo);
    UndoPoint();
    if (!ClipPaste()) {
      SnapshotPutBack(StreamUndo, &undo_before);
      DocumentPutBack(&kept);
      DrawingRedraw(1);
      CursorSwitch(previous);
      return;
    }
    GroupsRenumber(first);
    Activate(nullptr, view, (uint16_t)first, ActivateFromIndex, 0);
  } else {
    if (!ShellWindows.Main || !IsWindowVisible(ShellWindows.Main)) return;
    HDC dc = Canvas() ? GetDC(Canvas()) : nullptr;
    ViewSetup(dc, view, ViewReset);
    if (dc) ReleaseDC(Canvas(), dc);
    previous = CursorSwitch(WaitCursor);
  }
  NextSlotInit();
  ExtentsCompute(id == CmdPaste ? 1 : 0, 0, 1, &PrintParameters, 0);
  // The x scale serves both axes: the new objects' top-left corner lands 5 pixels inside the view,
  // unless they would reach past the drawing's reach there: then they lie as near it as the reach
  // lets them (a drawing as wide as the reach comes in whole wherever the view is).
  const float dx = PlacedWithinTheReach(view->ViewOriginX - DrawingExtents[0] + 5 * view->MmPerPixelX,
                                        DrawingExtents[0], DrawingExtents[2]);
  const float dy = PlacedWithinTheReach(view->ViewOriginY - DrawingExtents[1] + 5 * view->MmPerPixelX,
                                        DrawingExtents[1], DrawingExtents[3]);
  RegionBitsValidTo = 0;
  RecordsChange placed(RecordsChange::Whole);
  if (first <= ObjectBuffer.Count) ObjectsMove(placed, (uint16_t)first, ObjectBuffer.Count, dx, dy, MoveFilterAll);
  const bool finite = placed.Holds();
  if (id == CmdPaste) {
    if (!finite) {
      // Objects that would not be finite in the view are not pasted: the drawing, its selection
      // and its undo stay as they were.
      SnapshotPutBack(StreamUndo, &undo_before);
      DocumentPutBack(&kept);
      DrawingRedraw(1);
      CursorSwitch(previous);
      CoordinatesRefused();
      return;
    }
    SnapshotLetGo(&undo_before);
    DocumentKeepEnd(&kept);
    // The paste is the last drawing action: BkSp takes it back whole.
    ToolState.ConstructionCheckpoint = (uint16_t)first;
  }
  // Objects handed over whole that would not be finite in the view stay where they came.
  ExtentsCompute(0, 0, 1, &PrintParameters, 0);
  ViewZoomToRect(DrawingExtents, view, ZoomChosen);
  DrawingRedraw(1);
  FDirtySet(1);
  CursorSwitch(previous);
}

struct TransformFacts {
  uint16_t Id;
  uint16_t* Mode;
  uint16_t Start;
  int Button;
  int32_t Prompt;
};

bool TransformFactsOf(uint16_t id, TransformFacts* f) {
  const TransformFacts table[] = {
      {CmdMove, &ToolState.MoveMode, 1, 21, PromptMoveChooseRef},
      {CmdRotate, &ToolState.RotateMode, 1, 22, PromptRotateChooseCentre},
      {CmdZoom, &ToolState.ZoomMode, 1, 23, PromptZoomChooseCentre},
      {CmdZoomRotate, &ToolState.RotateMode, 11, 0, PromptZoomChooseCentre},
      {CmdStretchHorizontal, &ToolState.ZoomMode, 11, 0, PromptZoomChooseCentre},
      {CmdStretchVertical, &ToolState.ZoomMode, 21, 0, PromptZoomChooseCentre},
      {CmdMirror, &ToolState.MirrorMode, 1, 0, PromptMirrorFirst},
      {CmdCentreFrame, &ToolState.MoveMode, 11, 0, 0},
      {CmdCentreCentroid, &ToolState.MoveMode, 11, 0, PromptMoveDragRef},
  };
  for (const TransformFacts& t : table)
    if (t.Id == id) {
      *f = t;
      return true;
    }
  return false;
}

// The selected objects' foreground level set on (from the hidden-line spacing) or off.
void ForegroundSet(uint16_t id) {
  const uint8_t level =
      id == CmdForegroundOn ? (uint8_t)((int)std::trunc(GraphicParameters.HiddenSpacing * 10.0f) + 1) : (uint8_t)0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (IsLive(r) && (r.ObjectFlags & FlagSelected)) r.ForegroundLevel = level;
  }
  if (ToolState.PreviewSwitch) DrawingRedraw(1);
}

void Foreground(uint16_t id) {
  EndPendingModes(PendingAll);
  HeldUndo undo = {};
  UndoPointTentative(&undo);
  ForegroundSet(id);
  UndoPointSettle(&undo);
}

void Effects(View*) {
  for (;;) {
    const INT_PTR r = DialogRun("EFFECTS", Canvas(), EffectsDlgProc, 0);
    if (r <= 0) return;
    if (r == 16) {
      DialogRun("PERSPECTIVE", Canvas(), PerspectiveDlgProc, 0);
      continue;
    }
    HeldUndo undo = {};
    if (r & 12) EndPendingModes(PendingAll);
    UndoPointTentative(&undo);
    if (r & 1) Effects3DDepthScale(1);
    if (r & 2) Effects3DCrossings(1);
    if ((r & 3) && !(r >= 4 && ToolState.PreviewSwitch)) DrawingRedraw(1);
    if (r & 4) ForegroundSet(CmdForegroundOn);
    else if (r & 8) ForegroundSet(CmdForegroundOff);
    UndoPointSettle(&undo);
    return;
  }
}

// Each live selected text or atom gets a substituted copy of its label at the end of the
// TextBuffer and its old label is removed. The buffer is rebuilt in one pass with the result of
// doing that label by label: the remaining labels keep their order, the new ones follow in
// record order.
void SubstituteTexts() {
  EndPendingModes(PendingAll);
  HeldUndo undo = {};
  UndoPointTentative(&undo);
  const int count = ObjectBuffer.Count;
  std::vector<std::pair<uint16_t, int>> kept;   // offset, record
  std::vector<int> substituted;
  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!OwnsLabel(r) || r.Text.LabelOffset >= TextBuffer.Used) continue;
    if (IsLive(r) && (r.ObjectFlags & FlagSelected) && IsLabelled(r)) substituted.push_back(i);
    else kept.push_back({r.Text.LabelOffset, i});
  }
  if (!substituted.empty()) {
    std::stable_sort(kept.begin(), kept.end(),
                     [](const std::pair<uint16_t, int>& a, const std::pair<uint16_t, int>& b) { return a.first < b.first; });
    std::string out;
    out.reserve((size_t)TextBuffer.Used + 256);
    std::vector<std::pair<int, uint32_t>> offsets;
    uint16_t previous_offset = 0xFFFF;
    uint32_t previous_new = 0;
    for (const auto& k : kept) {
      // Records sharing one label keep sharing it.
      if (k.first == previous_offset) {
        offsets.push_back({k.second, previous_new});
        continue;
      }
      previous_offset = k.first;
      previous_new = (uint32_t)out.size();
      offsets.push_back({k.second, previous_new});
      out += RecLabel(Rec(k.second));
      out += '\0';
    }
    for (int i : substituted) {
      char text[LabelMaxBytes];
      lstrcpynA(text, RecLabel(Rec(i)), sizeof text);
      SubstituteText(text, sizeof text);
      offsets.push_back({i, (uint32_t)out.size()});
      out += text;
      out += '\0';
    }
    // Room first (the growth keeps the present labels); without it nothing changes.
    const size_t room = GlobalSize(TextBuffer.Handle);
    const bool fits = out.size() < TextBufLimit &&
                      (room > out.size() || TextBufAppend(nullptr, (int)(out.size() - TextBuffer.Used)));
    if (fits && GlobalSize(TextBuffer.Handle) > out.size()) {
      memcpy(TextBuffer.Text, out.data(), out.size());
      TextBuffer.Text[out.size()] = 0;
      TextBuffer.Used = (uint16_t)out.size();
      for (const auto& o : offsets) RecWrite(o.first).Text.LabelOffset = (uint16_t)o.second;
    } else if (!TextBuffer.FullMessageShown) {
      MsgBoxId(Canvas(), TitleStringId, MsgTextBufferFull);
      TextBuffer.FullMessageShown = 1;
    }
  }
  BondsRecomputeSet(1);
  DrawingRedraw(1);
  UndoPointSettle(&undo);
}

void Duplicate(View* view) {
  ObjBufCompact(CompactPurge);
  BufferStatistics();
  if (!ObjBufEnsure((uint16_t)(ObjectBuffer.Count + ObjectStatistics.Selected), 0)) return;
  EndPendingModes(PendingAll);
  const int first = ObjectBuffer.Count + 1;
  // Copies that do not fit, records or labels, are refused whole with one message: nothing is
  // added, the selection and the saved selection stay, and no move mode starts.
  if (!SelectionDuplicate()) return;
  ToolState.ConstructionCheckpoint = (uint16_t)first;   // BkSp takes the copies back whole
  // The copies carry their originals' flags: the selection saved after copying is the one the
  // originals had.
  Activate(nullptr, view, 0, ActivateSaveSelection, 0);
  GroupsRenumber(first);
  Activate(nullptr, view, 0, ActivateDeselectAll, 0);
  if (first <= ObjectBuffer.Count) Activate(nullptr, view, (uint16_t)first, ActivateFromIndex, 0);
  ToolState.DuplicatePending = 1;
  TransformModeEnter(CmdMove, view);
}

void Delete(View* view) {
  EndPendingModes(PendingAll);
  HeldUndo undo = {};
  UndoPointTentative(&undo);
  SelectedDelete(view);
  ToolState.DuplicatePending = 0;
  UndoPointSettle(&undo);
}

void ParametersApplyCommand() {
  EndPendingModes(PendingConstructions);
  InfoMessage(PromptMenuBase + CmdParametersApply);
  const INT_PTR r = DialogRun("SELPAR", Canvas(), SelParDlgProc, SelParApplyCaptionStringId);
  InfoMessage(InfoClear);
  ReleaseCapture();
  if (r <= 0) return;
  HeldUndo undo = {};
  UndoPointTentative(&undo);
  if (ParametersApply(&CommandSelection, 1)) {
    FDirtySet(1);
    DrawingRedraw(1);
  }
  UndoPointSettle(&undo);
}

void DeleteSinceCheckpoint(View* view) {
  const uint16_t checkpoint = ToolState.ConstructionCheckpoint;
  if (!checkpoint || ToolState.ConstructionIndex <= checkpoint || !ModeGuardPasses()) return;
  EndPendingModes(PendingAll);
  if (checkpoint <= ObjectBuffer.Count) ObjectsDelete(checkpoint, ObjectBuffer.Count, view, 1, DeleteAll);
  ToolState.ConstructionCheckpoint = ToolState.ConstructionIndex;
  BackgroundRedrawIndex = ObjectBuffer.Count;
  FDirtySet(1);
}

void BondMode(int mode, HCURSOR cursor) {
  EndPendingModes(PendingAll);
  ToolState.BondMode = (uint16_t)mode;
  CursorSwitch(cursor);
}

}  // namespace

int TransformModeEnter(uint16_t id, View* view) {
  TransformFacts f;
  if (!TransformFactsOf(id, &f)) return 0;
  float reference[3] = {0, 0, 0};
  if (id == CmdCentreFrame) {
    BufferStatistics();
    if (!ObjectStatistics.Selected) return 0;
    ExtentsCompute(1, 0, 1, &PrintParameters, 0);
    reference[0] = (DrawingExtents[0] + DrawingExtents[2]) / 2;
    reference[1] = (DrawingExtents[1] + DrawingExtents[3]) / 2;
    // The frame has no depth: the centre takes the depth of the selection's centroid, so that
    // pressing an atom brings the selection to that atom's depth as the centroid variant does.
    float centroid[3] = {0, 0, 0};
    ObjectsCentroid(centroid, MoveFilterSelected);
    reference[2] = centroid[2];
  } else if (id == CmdCentreCentroid) {
    if (!ObjectsCentroid(reference, MoveFilterSelected)) return 0;
  }
  EndPendingModes(PendingAll);
  // The transform's undo point counts once it has changed the selection; the copies of a
  // duplicate, made before it, count at once.
  if (ToolState.DuplicatePending) UndoPoint();
  else ModeUndoBegin();
  const bool tracked = id == CmdMove || id == CmdCentreFrame || id == CmdCentreCentroid;
  if (tracked) TrackMove(0, WM_LBUTTONDOWN, nullptr, view);
  *f.Mode = f.Start;
  ToolState.SelectionDrawnSolid = 1;   // the moving set is shown solid in the moving colour
  ToolState.TransformChanged = 0;
  SelectionRedraw(5, view);
  HWND palette = ShellWindows.GraphicsPalette && IsWindowVisible(ShellWindows.GraphicsPalette)
                     ? ShellWindows.GraphicsPalette
                     : ShellWindows.ChemistryPalette;
  if (palette) EnableWindow(palette, FALSE);
  if (ShellWindows.NumPanel) ShowWindow(ShellWindows.NumPanel, SW_SHOW);
  if (id != CmdMirror) ++*f.Mode;
  if (f.Button) ShortcutButtonPress(f.Button, ButtonPressed);
  if (f.Prompt) InfoMessage(f.Prompt);
  ToolState.ModePrompt = f.Prompt;
  if (id == CmdCentreFrame || id == CmdCentreCentroid) {
    TrackMove(0, WM_LBUTTONDOWN, reference, view);
    TrackMove(0, WM_LBUTTONUP, reference, view);
  }
  return 1;
}

void SelectionReorder(int to_front) {
  const int count = ObjectBuffer.Count;
  if (count < 2) return;
  std::vector<uint16_t> order;   // old indices in their new order
  order.reserve((size_t)count);
  auto moved = [](const ObjectRecord& r) { return IsLive(r) && (r.ObjectFlags & FlagSelected); };
  for (int pass = 0; pass < 2; ++pass) {
    const bool take_moved = (pass == 0) != (to_front != 0);
    for (int i = 1; i <= count; ++i)
      if (moved(Rec(i)) == take_moved) order.push_back((uint16_t)i);
  }
  std::vector<uint16_t> new_index((size_t)count + 1, 0);
  bool changed = false;
  for (int n = 0; n < count; ++n) {
    new_index[order[(size_t)n]] = (uint16_t)(n + 1);
    changed = changed || order[(size_t)n] != n + 1;
  }
  if (!changed) return;
  std::vector<ObjectRecord> copy(&Rec(1), &Rec(1) + count);
  for (int n = 0; n < count; ++n) RecWrite(n + 1) = copy[order[(size_t)n] - 1];
  // BkSp takes back the records from the checkpoint on: once the last drawing action's records
  // no longer end the drawing, it takes back nothing.
  uint16_t& checkpoint = ToolState.ConstructionCheckpoint;
  for (int i = checkpoint; checkpoint && i <= count; ++i)
    if (new_index[i] < checkpoint) checkpoint = (uint16_t)(count + 1);
  auto renumber = [&](uint16_t& ref) {
    if (ref >= 1 && ref <= count) ref = new_index[ref];
  };
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjBond) {
      renumber(r.Bond.Atom1);
      renumber(r.Bond.Atom2);
    } else if (r.Type == ObjAromaticCircle) {
      for (int k = 0; k < RingAtomsMax && r.Aromatic.RingAtoms[k]; ++k) renumber(r.Aromatic.RingAtoms[k]);
    }
  }
}

void EditCommand(HWND, uint16_t id, WPARAM, LPARAM, View* view) {
  switch (id) {
    case CmdUndo: Undo(); break;
    case CmdCut: Cut(view); break;
    case CmdCopy: Copy(view); break;
    case CmdPaste:
    case CmdPlaceNewObjects: PlaceNew(id, view); break;
    case CmdMove: case CmdRotate: case CmdZoom: case CmdZoomRotate: case CmdStretchHorizontal:
    case CmdStretchVertical: case CmdCentreFrame: case CmdCentreCentroid: case CmdMirror:
      TransformModeEnter(id, view);
      break;
    case CmdForegroundOn: case CmdForegroundOff: Foreground(id); break;
    case CmdEffects3D: Effects(view); break;
    case CmdToBack: case CmdToFront: {
      HeldUndo undo = {};
      UndoPointTentative(&undo);
      SelectionReorder(id == CmdToFront);
      UndoPointSettle(&undo);
      break;
    }
    case CmdSubstituteTexts: SubstituteTexts(); break;
    case CmdDuplicate: Duplicate(view); break;
    case CmdDelete: Delete(view); break;
    case CmdParametersApply: ParametersApplyCommand(); break;
    case CmdGroupDefine:
      EndPendingModes(PendingAll);
      if (GroupCreate()) FDirtySet(1);
      break;
    case CmdGroupDissolve:
      EndPendingModes(PendingAll);
      GroupDissolve();
      FDirtySet(1);
      break;
    case CmdAromaticCircle:
      EndPendingModes(PendingAll);
      if (AromaticCircleInsert(view) == 1) {
        ToolState.ConstructionCheckpoint = ObjectBuffer.Count;   // BkSp takes the circle back
        ElementRegions(ObjectBuffer.Count, view);
        FDirtySet(1);
      }
      break;
    case CmdBondLengthNormalize: {
      HeldUndo undo = {};
      UndoPointTentative(&undo);
      if (BondLengthNormalize(0)) {
        FDirtySet(1);
        DrawingRedraw(1);
      }
      UndoPointSettle(&undo);
      break;
    }
    case CmdBondLengthTake: BondMode(2, BondEditCursor); break;
    case CmdBondAlign: BondMode(1, BondHVCursor); break;
    case CmdAlign: AlignDlgOpen(); break;
    case CmdDeleteSinceCheckpoint: DeleteSinceCheckpoint(view); break;
    default: break;
  }
}
