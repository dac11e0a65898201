// Picking a template fragment and placing copies of it: see template_place.h.
#include "canvas/template_place.h"
#include <windows.h>
#include "canvas/activation.h"
#include "canvas/canvas_context.h"
#include "canvas/handle_search.h"
#include "canvas/join_molecules.h"
#include "canvas/end_modes.h"
#include "canvas/screen_regions.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/atom_merge.h"
#include "model/buffer_maintenance.h"
#include "model/deletion.h"
#include "model/fragments.h"
#include "model/geometry.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/record_finite.h"
#include "model/record_init.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "render/object_renderer.h"
#include "render/view.h"

uint16_t TemplatePicked = 0;
uint16_t TemplatePickIndex = 0;
uint16_t TemplateRefIndex = 0;
float TemplateRefPoint[3] = {0, 0, 0};
uint16_t TemplateGraphicsCount = 0;

namespace {

enum : int { AutoAngleBit = 2 };

ToolStateRecord& T() { return ToolState; }

void MainCommand(WPARAM id) {
  if (ShellWindows.Main) SendMessageA(ShellWindows.Main, WM_COMMAND, id, 0);
}

void DefaultCursorSet(HCURSOR cursor) {
  DefaultCursor = cursor;
  CursorSwitch(cursor);
}

// The pointer goes to the reference point, so that the fragment hangs from it.
void CursorTo(const float point[3]) {
  if (!ShellWindows.Canvas) return;
  POINT p = {ViewDeviceX(&CanvasView, point[0]), ViewDeviceY(&CanvasView, point[1])};
  ClientToScreen(ShellWindows.Canvas, &p);
  SetCursorPos(p.x, p.y);
}

}  // namespace

void TemplatePick(float point[3]) {
  ToolStateRecord& t = T();
  if (!ObjectBuffer.Records || !point) return;
  HDC dc = CanvasFeedbackDc();
  HitRectSet(point, HitTolerance);
  const uint16_t hit = ActivateByMouse(dc, ActivateNone, 0, 0, 0);
  if (!hit || hit > ObjectBuffer.Count || Rec(hit).Type == ObjAromaticCircle) return;
  InfoLineSignal(1);
  Activate(dc, &CanvasView, 0, ActivateDeselectAll, 1);

  // The reference: an atom (a bond stands for its nearer end), else the handle under the pointer
  // on the hit object, else the press point.
  const uint8_t type = Rec(hit).Type;
  uint16_t reference = hit;
  float ref[3] = {point[0], point[1], point[2]};
  if (type == ObjAtom || type == ObjBond) {
    reference = type == ObjAtom ? hit : BondNearestEnd(hit, point[0], point[1], point[2]);
    if (!reference) reference = hit;
    FragmentMark(reference, FragmentWithGroups | FragmentGroupsAllTypes, 1, 0);
    Activate(dc, &CanvasView, 0, ActivateMarked, 0);
    MarksClear();
    if (Rec(reference).Type == ObjAtom) AtomCoordsGet(reference, ref);
  } else {
    FragmentMark(hit, FragmentWithGroups | FragmentGroupsAllTypes, 1, 0);
    RecFlags(hit) |= FlagActive;   // a graphic outside any group still makes the fragment
    Activate(dc, &CanvasView, 0, ActivateMarked, 0);
    MarksClear();
    float q[3] = {point[0], point[1], point[2]};
    const uint16_t saved_index = t.HitIndex, saved_type = t.HitType;
    const uint8_t saved_handle = t.HitHandle;
    if (HitCh(q, 0, 0) && t.HitIndex == hit)
      for (int k = 0; k < 3; ++k) ref[k] = q[k];
    t.HitIndex = saved_index;
    t.HitType = saved_type;
    t.HitHandle = saved_handle;
  }
  for (int k = 0; k < 3; ++k) TemplateRefPoint[k] = ref[k];
  CursorTo(ref);
  TemplatePickIndex = hit;

  // Everything but the fragment goes; the reference object keeps the active mark through the
  // compaction so that its place in the fragment is known.
  Activate(dc, &CanvasView, 0, ActivateInvert, 0);
  RecFlags(reference) |= FlagActive;
  ObjectsDelete(1, ObjectBuffer.Count, &CanvasView, 0, DeleteSelected);
  ObjBufCompact(CompactLooseAtoms | CompactEmpty | CompactDeleted);
  t.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjectParamsSet(t.ConstructionIndex, ParamsNewRecord);
  BufferStatistics();
  TemplateGraphicsCount = ObjectStatistics.OtherGraphics;
  TemplateRefIndex = 1;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (!(Rec(i).ObjectFlags & FlagActive)) continue;
    TemplateRefIndex = (uint16_t)i;
    RecFlags(i) &= ~FlagActive;
    break;
  }
  MarksClear();
  MainCommand(CmdTemplatePicked);

  TemplatePicked = 1;
  TemplateToolShow(1);
  t.TemplatePlaced = 1;
  EndPendingModes(PendingConstructions);
  DefaultCursorSet(TempleSetCursor);
}

void TemplateLeave() {
  MainCommand(CmdTemplateLeave);
  if (TemplatePicked) return;
  TemplateToolShow(0);
  T().TemplatePlaced = 0;
  DefaultCursorSet(StandardCursor);
}

void TemplatePlace(float point[3]) {
  ToolStateRecord& t = T();
  if (!point) return;
  t.Constructing = 0;
  const uint16_t first = (uint16_t)(ObjectBuffer.Count + 1);
  const uint16_t used = TextBuffer.Used;
  const uint16_t hit_atom = t.HitType == ObjAtom ? t.HitIndex : 0;
  // The copy is added past the count: the change checks it whole, and takes it away if need be.
  RecordsChange change(RecordsChange::Some);
  if (!SnapshotRestore(StreamLibrary, 0, 1)) return;
  const uint16_t last = ObjectBuffer.Count;
  if (last < first) return;
  GroupsRenumber(first);
  const float d[3] = {point[0] - TemplateRefPoint[0], point[1] - TemplateRefPoint[1],
                      point[2] - TemplateRefPoint[2]};
  const uint32_t ref = first - 1u + TemplateRefIndex;
  for (int i = first; i <= last; ++i)
    if (Rec(i).Type == ObjBond) change.Alter((uint16_t)i).Bond.Recompute = 1;
  ObjectsMove3D(change, first, last, d, MoveFilterAll);
  // A copy that would not be finite at the point is not placed.
  if (!change.Holds()) {
    TextBuffer.Used = used;
    CoordinatesRefused();
    return;
  }
  const bool join = ref <= last && Rec(ref).Type == ObjAtom && TemplateGraphicsCount == 0 && hit_atom &&
                    hit_atom < first && Rec(hit_atom).Type == ObjAtom;
  if (join) {
    t.ConstructionCheckpoint = (uint16_t)(last + 1);
    t.JoinMode = 1;
    TrackJoinMolecules(0, WM_LBUTTONDOWN, 0, point, &CanvasView, &CanvasClientRect, (uint16_t)ref);
    const int saved_type = t.CompassType;
    if (!(t.AutoChemFlags & AutoAngleBit)) t.CompassType = 0;
    TrackJoinMolecules(0, WM_RBUTTONDOWN, 0, point, &CanvasView, &CanvasClientRect, hit_atom);
    t.CompassType = saved_type;
    // The join mode stays on, with its button shown pressed, for turning the copy further.
    if (t.JoinMode > 0) {
      t.JoinMode = -t.JoinMode;
      ShortcutClick(ShortcutJoin);
    }
  } else {
    HDC dc = CanvasFeedbackDc();
    if (dc)
      for (int i = first; i <= last; ++i)
        if (IsLive(Rec(i))) DrawObject(dc, i, &CanvasView, DrawNormal);
  }
  t.ConstructionStep = 1;
  t.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjectParamsSet(t.ConstructionIndex, ParamsNewRecord);
  RegionBitsValidTo = 0;
  FDirtySet(1);
  SnapshotFree(StreamUndo);
}
