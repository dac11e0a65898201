// The join mode: see join_molecules.h.
#include "canvas/join_molecules.h"
#include <cmath>
#include <cstdio>
#include <vector>
#include "canvas/active_objects.h"
#include "canvas/autochem_placement.h"
#include "canvas/canvas_context.h"
#include "canvas/handle_search.h"
#include "canvas/ring_tool.h"
#include "canvas/screen_regions.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "files/document_state.h"
#include "model/atom_merge.h"
#include "model/autochem_geometry.h"
#include "model/buffer_maintenance.h"
#include "model/fragments.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "model/ring_search.h"
#include "render/object_renderer.h"
#include "render/view.h"

JoinAtomsRecord JoinAtoms = {0, 0, 0, 0};
int32_t JoinCandidateIndex = 0;
JoinCompassSeenRecord JoinCompassSeen = {0, 0.0f};

namespace {

enum : int {
  StateOff = 0, StateFirstPick = 1, StateFirstDrag = 2, StateJoined = 3, StateSecondDrag = 4,
  StateSecondJoin = 5, StateEnding = 99,
};
enum : int { AngleFieldId = 4, AutoAngleBit = 2 };
enum : int {
  FilterMarkedAtoms = NeighboursMarkedOnly,
  FilterBondsToMarked = NeighboursMarkedOnly | NeighboursAsBonds,       // 9: the target's bonds count
  FilterBondsToUnmarked = NeighboursUnmarkedOnly | NeighboursAsBonds,   // 10: the source's bonds count
};
constexpr float Degenerate = 1e-6f;

ToolStateRecord& T() { return ToolState; }
bool AutoAngle() { return (T().AutoChemFlags & AutoAngleBit) != 0; }

bool IsAtom(uint16_t i) { return i && i <= ObjectBuffer.Count && IsLive(Rec(i)) && Rec(i).Type == ObjAtom; }
bool Marked(uint16_t i) { return (Rec(i).ObjectFlags & FlagActive) != 0; }

void Prompt(int state) { InfoLineMessage(PromptJoinBase + state); }

void RedrawLater() {
  BackgroundRedrawIndex = ObjectBuffer.Count;
  RegionBitsValidTo = 0;
}

// Every neighbour (or bond) the filter lists, however many the atom has.
std::vector<uint16_t> Neighbours(uint16_t atom, int filter) {
  std::vector<uint16_t> list(16);
  int count = 0;
  const int found = AtomNeighboursList(atom, &count, list.data(), (int)list.size(), filter);
  if (found > (int)list.size()) {
    list.resize(found);
    AtomNeighboursList(atom, &count, list.data(), (int)list.size(), filter);
  }
  list.resize(count);
  return list;
}

// The marked bonds take their ends from their atoms at the next normal drawing.
void MarkedBondsRecompute() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (IsLive(r) && r.Type == ObjBond && (r.ObjectFlags & FlagActive)) r.Bond.Recompute = 1;
  }
}

// Candidate k (1 = the first) of the list AtomCandidatesCompute filled last.
void Candidate(int k, float out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = AutoChemCandidates.Points[k][j];
}
// The candidate the index chooses among count > 0.
int Chosen(int count) {
  int k = JoinCandidateIndex % count;
  if (k < 0) k += count;
  return k + 1;
}

void ActiveAtomsScaleAbout(RecordsChange& change, const float centre[3], float factor) {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjAtom || !(r.ObjectFlags & FlagActive)) continue;
    float p[3];
    AtomCoordsGet((uint16_t)i, p);
    PointScaleAbout(p, p, centre, factor);
    AtomCoordsSet(change.Alter((uint16_t)i), p[0], p[1], p[2]);
  }
}

void EraseTarget(HDC dc, uint16_t atom, const View* view) {
  if (dc) DrawObject(dc, atom, view, DrawErase);
  MoleculeDraw(1, dc, atom, view, DrawErase);
}

// 1. The first source atom: its molecule gets the active mark.
void FirstPress(int draw, uint16_t atom) {
  const uint16_t options = (uint16_t)(AutoAngle() || T().CompassType != 0
                                           ? FragmentWithGroups
                                           : FragmentWithGroups | FragmentGroupsAllTypes);
  FragmentMark(atom, options, 1, 0);
  if (draw) ActiveObjectsDraw(DrawErase, DrawXor);
  JoinAtoms = {atom, 0, 0, 0};
  T().JoinMode = StateFirstDrag;
  Prompt(StateFirstDrag);
}

// 2. The molecule follows the pointer by its first atom.
void FirstDrag(const float point[3]) {
  float s[3];
  AtomCoordsGet(JoinAtoms.source1, s);
  // Only the marked molecule moves: only it is kept and checked.
  RecordsChange change(RecordsChange::Some);
  ActiveObjectsDraw(DrawXor, 0);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || !(r.ObjectFlags & FlagActive)) continue;
    RecordMove(change.Alter((uint16_t)i), point[0] - s[0], point[1] - s[1]);
  }
  const bool held = change.Holds();
  ActiveObjectsDraw(DrawXor, 0);
  if (!held) {
    CoordinatesRefused();
    return;
  }
  FDirtySet(1);
  T().DuplicatePending = 0;
}

// 3. Dropped where no target is: the molecule stays there, drawn normally.
void FirstDropNowhere() {
  InsideBondsUpdate(1);
  ActiveObjectsDraw(DrawXor, DrawNormal);
  MarksClear();
  RedrawLater();
  T().JoinMode = StateFirstPick;
  Prompt(StateFirstPick);
}

void Orient(RecordsChange& change, int code);

// 4. The first join: the source atom takes the target's place and bonds, and the source turns.
void FirstJoin(RecordsChange& change, int draw, const float point[3], uint16_t atom, const View* view) {
  RegionBitsValidTo = 0;
  if (atom && Marked(atom)) return;
  if (draw) ActiveObjectsDraw(DrawXor, 0);
  JoinAtoms.target1 = atom;
  JoinAtoms.source2 = JoinAtoms.target2 = 0;
  if (atom) InfoLineSignal(1);
  float s[3], t[3] = {0, 0, 0};
  AtomCoordsGet(JoinAtoms.source1, s);
  if (atom)
    AtomCoordsGet(atom, t);
  else if (point)
    for (int k = 0; k < 3; ++k) t[k] = point[k];
  else
    for (int k = 0; k < 3; ++k) t[k] = s[k];
  HDC dc = CanvasFeedbackDc();
  if (atom) EraseTarget(dc, atom, view);
  AtomsMerge(change, JoinAtoms.source1, atom);
  JoinAtoms.target1 = JoinAtoms.source1;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& seen = Rec(i);
    if (!IsLive(seen) || seen.Type != ObjAtom || !(seen.ObjectFlags & FlagActive)) continue;
    ObjectRecord& r = change.Alter((uint16_t)i);
    r.Atom.OriginX += t[0] - s[0];
    r.Atom.OriginY += t[1] - s[1];
    r.Atom.Z += t[2] - s[2];
    r.ObjectFlags |= RegionBitsMask;
  }
  MarkedBondsRecompute();
  JoinCandidateIndex = 0;
  MoleculeDraw(2, dc, JoinAtoms.source1, view, DrawNormal);
  Orient(change, -1);
}

// 5. Orientation of the source at the joined atom J: its bonds there along a free direction of
// the target, then the turn about the new bond that the compass torsion asks for.
void Orient(RecordsChange& change, int code) {
  ToolStateRecord& t = T();
  const uint16_t j = JoinAtoms.source1;
  if (!IsAtom(j)) return;
  if (code >= JoinCodeFirstDirection && code <= JoinCodeTorsion) ActiveObjectsDraw(DrawXor, 0);
  float pj[3];
  AtomCoordsGet(j, pj);
  const int user_type = t.CompassType;
  const float user_torsion = t.CompassTorsion;
  t.CompassType = CompassLinear;
  t.CompassTorsion = 0;

  // Where the source's bonds leave J: the linear candidate of those bonds, reflected through J.
  float x[3] = {0, 0, 0};
  const bool have_x = AtomCandidatesCompute(j, FilterBondsToUnmarked, CompassLinear) > 0;
  if (have_x) {
    Candidate(1, x);
    PointScaleAbout(x, x, pj, -1);
  }
  const int n = (int)Neighbours(j, FilterBondsToMarked).size();
  if (n == 1) t.CompassType = user_type;
  // The target's free directions; with none left the source keeps its place and no turn is made.
  float c[3] = {0, 0, 0};
  const int target_count = AtomCandidatesCompute(j, FilterBondsToMarked, t.CompassType);
  if (target_count > 0) Candidate(n == 1 ? Chosen(target_count) : 1, c);
  if (AutoAngle() && have_x && target_count > 0) ActiveAtomsFrameMap(change, pj, c, c, pj, x, x);
  t.CompassType = user_type;
  t.CompassTorsion = user_torsion;
  AtomCoordsGet(j, pj);

  const std::vector<uint16_t> near_j = Neighbours(j, FilterMarkedAtoms);
  const size_t m = near_j.size();
  float target[3][3] = {}, source[3][3] = {};
  bool turn = false;
  if (m == 1 && target_count > 0) {
    const uint16_t nb = near_j[0];
    RecFlags(j) &= ~FlagActive;
    const int type = t.CompassType == CompassLinear || t.CompassType == CompassInverting ? CompassTrigonal
                                                                                          : t.CompassType;
    const int around = AtomCandidatesCompute(nb, FilterBondsToMarked, type);
    const std::vector<uint16_t> further = Neighbours(nb, FilterMarkedAtoms);
    RecFlags(j) |= FlagActive;
    if (around > 0) {
      float pn[3], pf[3];
      AtomCoordsGet(nb, pn);
      if (further.empty())
        for (int k = 0; k < 3; ++k) pf[k] = pn[k];
      else
        AtomCoordsGet(further[0], pf);
      for (int k = 0; k < 3; ++k) {
        target[0][k] = source[0][k] = pj[k];
        target[1][k] = source[1][k] = pn[k];
        target[2][k] = AutoChemCandidates.Points[1][k];
        source[2][k] = pf[k];
      }
      turn = true;
    }
  } else if (m >= 2 && target_count > 0) {
    int around = AtomCandidatesCompute(j, FilterBondsToMarked, t.CompassType);
    if (around == 1) around = AtomCandidatesCompute(j, FilterBondsToMarked, CompassInverting);
    if (around > 0) {
      float c2[3], p1[3];
      Candidate(Chosen(around), c2);
      AtomCoordsGet(near_j[0], p1);
      for (int k = 0; k < 3; ++k) {
        target[0][k] = source[0][k] = pj[k];
        target[1][k] = source[1][k] = c[k];
        target[2][k] = c2[k];
        source[2][k] = p1[k];
      }
      turn = true;
    }
  }
  if (turn && AutoAngle())
    ActiveAtomsFrameMap(change, target[0], target[1], target[2], source[0], source[1], source[2]);

  JoinCompassSeen = {(uint16_t)t.CompassType, t.CompassTorsion};
  t.JoinMode = StateJoined;
  Prompt(StateJoined);
  t.DuplicatePending = 0;
  BondsRecomputeSet(1);
  AtomZRange(0);
  InsideBondsUpdate(1);
  ActiveObjectsDraw(DrawXor, 0);
  RedrawLater();
  CursorSwitch(Rot3DaCursor);
}

// 6. The second source atom.
void SecondPress(uint16_t atom) {
  ToolStateRecord& t = T();
  JoinAtoms.source2 = atom;
  JoinAtoms.target2 = 0;
  t.JoinMode = StateSecondDrag;
  Prompt(StateSecondDrag);
  t.CompassTorsion = 0;
  if (ShellWindows.Compass) {
    char text[16];
    snprintf(text, sizeof text, "%.1f", t.CompassTorsion * 180.0 / 3.141593);
    SetDlgItemTextA(ShellWindows.Compass, AngleFieldId, text);
  }
  CursorSwitch(Match2Cursor);
}

// 7. The second atom follows the pointer: the source turns about the vertical through the first
// joined atom and scales about it.
void SecondDrag(const float point[3]) {
  float s[3], q[3];
  AtomCoordsGet(JoinAtoms.source1, s);
  AtomCoordsGet(JoinAtoms.source2, q);
  const float vx = point[0] - s[0], vy = point[1] - s[1];
  const float wx = q[0] - s[0], wy = q[1] - s[1];
  const float v = std::sqrt(vx * vx + vy * vy), w = std::sqrt(wx * wx + wy * wy);
  if (v < Degenerate || w < Degenerate) return;
  // Only the marked molecule turns: its records are kept, the bonds whose layout it renews too.
  RecordsChange change(RecordsChange::Some);
  ActiveObjectsDraw(DrawXor, 0);
  const float f = v / w;
  const float a = (float)(SafeAtan2(vy, vx) - SafeAtan2(wy, wx));
  const float sn = std::sin(a), cs = std::cos(a);
  const bool like_text = SystemParameters.Atom_like_Text != 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (!IsLive(Rec(i)) || !(Rec(i).ObjectFlags & FlagActive)) continue;
    ObjectRecord& r = change.Alter((uint16_t)i);
    // (Its bonds take their ends from the atoms anew.)
    if (r.Type == ObjBond) r.Bond.Recompute = 1;
    if (r.Type != ObjAtom) continue;
    if (like_text) {
      for (int col = 0; col < 4; col += 2) {
        const float mx = r.Matrix[col] * f, my = r.Matrix[col + 1] * f;
        r.Matrix[col] = mx * cs - my * sn;
        r.Matrix[col + 1] = my * cs + mx * sn;
      }
    }
    const float dx = r.Atom.OriginX - s[0], dy = r.Atom.OriginY - s[1];
    r.Atom.OriginX = (dx * cs - dy * sn) * f + s[0];
    r.Atom.OriginY = (dy * cs + dx * sn) * f + s[1];
    r.Atom.Z = (r.Atom.Z - s[2]) * f + s[2];
  }
  InsideBondsUpdate(1);
  const bool held = change.Holds();
  AtomZRange(0);
  ActiveObjectsDraw(DrawXor, 0);
  if (!held) {
    CoordinatesRefused();
    return;
  }
  FDirtySet(1);
  T().DuplicatePending = 0;
}

// 8. Dropped where no target is: the turn and scale of the drag stay.
void SecondDropNowhere() {
  RedrawLater();
  T().JoinMode = StateJoined;
  Prompt(StateJoined);
}

// The end of a second join: the source drawn normally, the mode ended, the emptied records gone.
void SecondJoinFinish() {
  AtomZRange(0);
  InsideBondsUpdate(1);
  ActiveObjectsDraw(0, DrawNormal);
  RegionBitsValidTo = 0;
  T().JoinMode = StateEnding;
  ShortcutClick(ShortcutJoin);
  BackgroundRedrawIndex = ObjectBuffer.Count;
  ObjBufCompact(CompactLooseAtoms | CompactEmpty);
  BackgroundRedrawIndex = ObjectBuffer.Count;
  DuplicateWarning();
  CursorSwitch(nullptr);
}

// 9. The second join: the source turns and scales about the first joined atom so that the second
// source atom lands on its target, and the two merge.
void SecondJoin(RecordsChange& change, const float point[3], uint16_t atom, const View* view) {
  ToolStateRecord& t = T();
  RegionBitsValidTo = 0;
  JoinAtoms.target2 = atom;
  if (atom && atom != JoinAtoms.source2 && Marked(atom)) return;
  if (atom) InfoLineSignal(1);
  t.JoinMode = StateSecondJoin;
  t.DuplicatePending = 0;
  ActiveObjectsDraw(DrawXor, 0);
  float s[3], q[3], tp[3];
  AtomCoordsGet(JoinAtoms.source1, s);
  AtomCoordsGet(JoinAtoms.source2, q);
  const bool has_target = atom && atom != JoinAtoms.source2;
  HDC dc = CanvasFeedbackDc();
  if (has_target) {
    EraseTarget(dc, atom, view);
    AtomCoordsGet(atom, tp);
  } else {
    for (int k = 0; k < 3; ++k) tp[k] = point ? point[k] : q[k];
  }
  AtomsMerge(change, JoinAtoms.source2, atom);
  JoinAtoms.target2 = JoinAtoms.source2;
  bool qs_small = true, ts_small = true;
  for (int k = 0; k < 3; ++k) {
    qs_small = qs_small && std::fabs(q[k] - s[k]) < Degenerate;
    ts_small = ts_small && std::fabs(tp[k] - s[k]) < Degenerate;
  }
  // A degenerate pair leaves the source as it lies but still ends the join in order.
  if (!qs_small && !ts_small) {
    float qs2 = 0, ts2 = 0;
    for (int k = 0; k < 3; ++k) {
      qs2 += (q[k] - s[k]) * (q[k] - s[k]);
      ts2 += (tp[k] - s[k]) * (tp[k] - s[k]);
    }
    const float f = std::sqrt(ts2 / qs2);
    ActiveAtomsFrameMap(change, s, tp, tp, s, q, q);
    ActiveAtomsScaleAbout(change, s, f);
    MarkedBondsRecompute();
    if (has_target) {
      const uint16_t a2 = JoinAtoms.source2;
      float c2[3], y[3];
      const int target_count = AtomCandidatesCompute(a2, FilterBondsToMarked, CompassLinear);
      if (target_count > 0) Candidate(1, c2);
      const int source_count = AtomCandidatesCompute(a2, FilterBondsToUnmarked, CompassLinear);
      if (source_count > 0) {
        Candidate(1, y);
        PointScaleAbout(y, y, tp, -1);
      }
      if (target_count > 0 && source_count > 0) ActiveAtomsFrameMap(change, s, tp, c2, s, tp, y);
      BondsRecomputeSet(1);
      MoleculeDraw(3, dc, a2, view, DrawNormal);
    }
  }
  SecondJoinFinish();
}

// 10. A right press while waiting for a pick ends the mode.
void End() {
  RingJoinPlacing = 0;
  RedrawLater();
  ShortcutClick(ShortcutJoin);
}

}  // namespace

void MoleculeDraw(int, HDC dc, uint16_t atom, const View* view, int mode) {
  if (!dc || !atom) return;
  for (uint16_t bond : Neighbours(atom, NeighboursAsBonds | NeighboursWithInvisible))
    if (!Marked(bond)) DrawObject(dc, bond, view, mode);
}

void PointScaleAbout(float out[3], const float point[3], const float centre[3], float factor) {
  for (int k = 0; k < 3; ++k) out[k] = (point[k] - centre[k]) * factor + centre[k];
}

int AtomCandidatesCompute(uint16_t atom, int filter, int compass_type) {
  ToolStateRecord& t = T();
  struct Hidden {
    uint16_t Index;
    uint8_t Generation;
  };
  std::vector<Hidden> hidden;
  for (uint16_t i : Neighbours(atom, filter)) {
    hidden.push_back({i, Rec(i).DeletionGeneration});
    RecWrite(i).DeletionGeneration = 1;
  }
  const int saved = t.CompassType;
  t.CompassType = compass_type;
  AutoChemCandidates.Count = 0;
  AutoChemSnap(nullptr, atom, AutoChemCompute, &CanvasView);
  t.CompassType = saved;
  for (const Hidden& h : hidden) RecWrite(h.Index).DeletionGeneration = h.Generation;
  return AutoChemCandidates.Count;
}

namespace {

// A join, second join or turn whose result would not be finite is taken back whole, and with it
// the mode ends: the drawing is as it was before that step, drawn afresh.
void JoinStepCheck(RecordsChange& change) {
  if (change.Holds()) return;
  if (T().JoinMode > 0) {
    T().JoinMode = StateEnding;   // its feedback goes with the redraw
    End();
  }
  MarksClear();
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = ObjectBuffer.Count;
  if (HWND canvas = CanvasWindow()) InvalidateRect(canvas, nullptr, TRUE);
  CursorSwitch(nullptr);
  CoordinatesRefused();
}

void JoinStep(RecordsChange& change, int draw, int code, float point[3], const View* v, uint16_t atom);
void JoinDragStep(int draw, int code, float point[3], uint16_t atom);

}  // namespace

void TrackJoinMolecules(int draw, int code, LPARAM, float point[3], View* view, const RECT*, uint16_t atom) {
  T().Dragged = 1;
  if (!ObjectBuffer.Records) return;
  const View* v = view ? view : &CanvasView;
  if (atom && !IsAtom(atom)) atom = 0;
  // The drags and presses check each of their steps themselves: they take the records they alter
  // through changes of their own and hand none on.
  if (code == WM_MOUSEMOVE || code == WM_LBUTTONDOWN) {
    JoinDragStep(draw, code, point, atom);
    return;
  }
  // The other steps may alter any record (a join merges atoms and turns the whole source).
  RecordsChange change(RecordsChange::Whole);
  JoinStep(change, draw, code, point, v, atom);
  JoinStepCheck(change);
}

namespace {

void JoinStep(RecordsChange& change, int draw, int code, float point[3], const View* v, uint16_t atom) {
  ToolStateRecord& t = T();
  const int state = t.JoinMode;
  switch (code) {
    case JoinCodeFirstDirection:
    case JoinCodeNextDirection:
      if (state != StateJoined) return;
      JoinCandidateIndex = code == JoinCodeFirstDirection ? 0 : JoinCandidateIndex + 1;
      Orient(change, code);
      return;
    case JoinCodeTorsion:
      if (state != StateJoined || t.CompassType == 0) return;
      if (JoinCompassSeen.Type == t.CompassType && JoinCompassSeen.Torsion == t.CompassTorsion) return;
      Orient(change, code);
      return;
    case JoinCodeOrient: Orient(change, code); return;
    case WM_LBUTTONUP:
      if (state == StateFirstDrag) {
        if (!atom || Marked(atom))
          FirstDropNowhere();
        else
          FirstJoin(change, draw, point, atom, v);
      } else if (state == StateSecondDrag) {
        if (!atom || Marked(atom))
          SecondDropNowhere();
        else
          SecondJoin(change, point, atom, v);
      }
      return;
    case WM_RBUTTONDOWN:
      if (state == StateFirstPick || state == StateJoined)
        End();
      else if (state == StateFirstDrag)
        FirstJoin(change, draw, point, atom, v);
      else if (state == StateSecondDrag || state == StateSecondJoin)
        SecondJoin(change, point, atom, v);
      return;
    default: return;
  }
}

void JoinDragStep(int draw, int code, float point[3], uint16_t atom) {
  const int state = T().JoinMode;
  if (code == WM_MOUSEMOVE) {
    if (!point) return;
    if (state == StateFirstDrag) FirstDrag(point);
    if (state == StateSecondDrag) SecondDrag(point);
    return;
  }
  if (!atom) return;
  if (state == StateFirstPick) FirstPress(draw, atom);
  if (state == StateJoined && Marked(atom) && atom != JoinAtoms.source1) SecondPress(atom);
}

}  // namespace

void TrackJoinPointerMove(uint32_t pos, float point[3], View* view, const RECT* client) {
  TrackJoinMolecules(1, WM_MOUSEMOVE, (LPARAM)pos, point, view, client, 0);
  InfoLineMessage(PromptJoinBase + ToolState.JoinMode);
}

void TrackJoinPress(LPARAM lparam, float point[3], View* view, const RECT* client) {
  const ToolStateRecord& t = ToolState;
  if (t.HitType == ObjAtom) TrackJoinMolecules(1, WM_LBUTTONDOWN, lparam, point, view, client, t.HitIndex);
}

void TrackJoinComplete(UINT message, LPARAM lparam, float point[3], View* view, const RECT* client) {
  const ToolStateRecord& t = ToolState;
  // The atom being dragged lies under the pointer itself: the search leaves it out.
  const uint16_t dragged = t.JoinMode == 2 ? JoinAtoms.source1 : t.JoinMode == 4 ? JoinAtoms.source2 : 0;
  float q[3] = {point[0], point[1], point[2]};
  uint16_t atom = HitCh(q, dragged, 0) == ObjAtom ? t.HitIndex : 0;
  TrackJoinMolecules(1, (int)message, lparam, point, view, client, atom);
}
