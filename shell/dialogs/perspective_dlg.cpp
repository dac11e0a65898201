// PERSPECTIVE: eye point and picture plane picked in a box, the projection applied on release.
#include "shell/dialogs/perspective_dlg.h"
#include "shell/dialog_helpers.h"
#include "shell/gdi_resources.h"
#include "shell/info_panes.h"
#include "canvas/extents.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/record_finite.h"
#include "model/buffer_maintenance.h"
#include "model/drawing_copy.h"
#include "model/object_buffer.h"
#include <algorithm>
#include <cmath>

// Lets the user drag an eye point and a picture plane in a box and projects the selected atoms
// accordingly. The two marks are stored as fractions of the box and last from one run to the next.
// Opening the dialog measures the selection and saves the drawing in the undo slot. Each release
// of a dragged mark first brings that drawing back and then projects it, so successive tries do
// not add up. Cancel brings it back without projecting, while OK keeps what is there.
PerspectiveSettingsRecord PerspectiveSettings = {0.5f, 0.9f, 0.5f};

namespace {

enum { IdBox = 5041, TimerFirstPaint = 1 };
const COLORREF BoxGrey = RGB(128, 128, 128);

DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "+-";

// Holds one run's state and is reset at WM_INITDIALOG. The marks are in screen pixels like the
// box, because all drawing goes to a device context for the whole display.
struct DialogState {
  PerspectiveFrame Frame = {};
  bool Painted = false;
  bool VanishingPicked = false, HorizonPicked = false;
  RECT Box = {0, 0, 0, 0};     // screen pixels
  RECT Inner = {0, 0, 0, 0};
  POINT Vanishing = {0, 0};
  int HorizonRow = 0;
} S;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Round(float v) { return (int)std::floor(v + 0.5f); }

RECT BoxRect(HWND dialog) {
  RECT r = {0, 0, 0, 0};
  GetWindowRect(GetDlgItem(dialog, IdBox), &r);
  return r;
}

// Turns the stored fractions into pixels and must follow every change of the box or the settings.
// With a top of 50, a height of 200 and a horizon of 0.5 the row is 150.
void MarksPlace() {
  const RECT& b = S.Box;
  S.HorizonRow = b.top + Round((b.bottom - b.top) * PerspectiveSettings.horizon);
  S.Vanishing.x = b.left + Round((b.right - b.left) * PerspectiveSettings.vanishingX);
  S.Vanishing.y = b.top + Round((b.bottom - b.top) * PerspectiveSettings.vanishingY);
}

// LineTo leaves out its end point, so -2 to +3 draws five pixels centred on the mark. The caller's
// pen decides whether this draws or wipes out.
void MarksDraw(HDC dc) {
  const RECT& b = S.Box;
  MoveToEx(dc, b.left, S.HorizonRow, nullptr);
  LineTo(dc, b.right, S.HorizonRow);
  MoveToEx(dc, S.Vanishing.x, S.Vanishing.y - 2, nullptr);
  LineTo(dc, S.Vanishing.x, S.Vanishing.y + 3);
  MoveToEx(dc, S.Vanishing.x - 2, S.Vanishing.y, nullptr);
  LineTo(dc, S.Vanishing.x + 3, S.Vanishing.y);
}

void InnerDraw(HDC dc, int stock_brush) {
  if (!S.Frame.Usable) return;
  HBRUSH brush = (HBRUSH)GetStockObject(stock_brush);
  FillRect(dc, &S.Inner, brush);
  FrameRect(dc, &S.Inner, brush);
}

void BoxPaint(HWND dialog) {
  S.Painted = true;
  S.Box = BoxRect(dialog);
  const float h = (S.Box.right - S.Box.left) * 0.5f;
  if (S.Frame.Usable) {
    // The larger of the frame's width and depth takes up the share PerspectiveScale of the box.
    // PerspectiveProject inverts the same relation, so both must use the same scale.
    const float s = h * PerspectiveScale / S.Frame.S;
    S.Inner = {(LONG)(S.Box.left + h - s * S.Frame.W), (LONG)(S.Box.top + h - s * S.Frame.D),
               (LONG)(S.Box.left + h + s * S.Frame.W), (LONG)(S.Box.top + h + s * S.Frame.D)};
  }
  MarksPlace();
  if (HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {
    InnerDraw(dc, LTGRAY_BRUSH);
    MarksDraw(dc);
    DeleteDC(dc);
  }
  KillTimer(dialog, TimerFirstPaint);
}

// PtInRect leaves out the right and bottom edges, so a fraction taken from a point inside is at
// least 0 and below 1.
bool InBox(POINT p) { return PtInRect(&S.Box, p) != FALSE; }

POINT ScreenPoint(HWND dialog, LPARAM lparam) {
  // The casts keep the sign: 0xFFFF is -1, a point just left of the client area, and not 65535.
  POINT p = {(short)LOWORD(lparam), (short)HIWORD(lparam)};
  ClientToScreen(dialog, &p);
  return p;
}

void OnPress(HWND dialog, LPARAM lparam) {
  const POINT p = ScreenPoint(dialog, lparam);
  // A press can come before the first-paint timer has run, and the marks must be on screen before
  // one can be picked.
  if (!S.Painted) BoxPaint(dialog);
  // Below 2 means at most one pixel off. If the eye point lies on the horizon row both marks are
  // picked and move together.
  S.VanishingPicked = std::abs(p.x - S.Vanishing.x) < 2 && std::abs(p.y - S.Vanishing.y) < 2;
  S.HorizonPicked = std::abs(p.y - S.HorizonRow) < 2;
  if (S.VanishingPicked) SignalBeep(SignalSnapHandle);
  if (S.HorizonPicked) SignalBeep(SignalSnapHandle);
}

void OnDrag(HWND dialog, WPARAM keys, LPARAM lparam) {
  const POINT p = ScreenPoint(dialog, lparam);
  // Only the left button alone drags. Another button, Shift or Ctrl suspends the movement but not
  // the pick.
  if ((keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) != MK_LBUTTON) return;
  if (!InBox(p) || !(S.VanishingPicked || S.HorizonPicked)) return;
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return;
  HPEN grey = CreatePen(PS_SOLID, 1, BoxGrey);
  HGDIOBJ old = SelectObject(dc, grey);
  // The old marks are overdrawn in grey while their positions are still known. Changing the
  // settings first would leave them standing.
  MarksDraw(dc);
  const float w = (float)(S.Box.right - S.Box.left), h = (float)(S.Box.bottom - S.Box.top);
  if (S.VanishingPicked) {
    PerspectiveSettings.vanishingX = (p.x - S.Box.left) / w;
    PerspectiveSettings.vanishingY = (p.y - S.Box.top) / h;
  }
  if (S.HorizonPicked) PerspectiveSettings.horizon = (p.y - S.Box.top) / h;
  MarksPlace();
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // The inner rectangle is filled before the marks are drawn, or it would cover them.
  InnerDraw(dc, WHITE_BRUSH);
  MarksDraw(dc);
  // A pen cannot be deleted while it is selected, so the old one goes back in first.
  SelectObject(dc, old);
  DeleteObject(grey);
  DeleteDC(dc);
  (void)dialog;
}

void OnRelease(HWND dialog, LPARAM lparam) {
  const POINT p = ScreenPoint(dialog, lparam);
  if (!InBox(p) || !(S.VanishingPicked || S.HorizonPicked)) return;
  S.VanishingPicked = S.HorizonPicked = false;
  PerspectiveRelease(S.Frame, PerspectiveSettings);
  DrawingRedraw(1);
}

// Slot 4 back into an emptied buffer; on failure the drawing before it is put back and reported.
// Without the memory for that copy (told by the copy) nothing is read.
bool DrawingFromUndoSlot() {
  DrawingCopy kept;
  if (!DrawingCopyTake(&kept)) return false;
  ObjectBuffer.Count = 0;
  if (SnapshotRestore(StreamUndo, 0, 0) == 1) {
    DrawingCopyFree(&kept);
    return true;
  }
  DrawingCopyPutBack(&kept);
  DrawingCopyFree(&kept);
  MsgBoxId(GetFocus(), TitleStringId, MsgMemoryLockFailed);
  return false;
}

void OnInit(HWND dialog) {
  DlgPlace(dialog, &Placement, Code);
  S = DialogState{};
  // Measured once, before any projection. Later tries use the same frame, since a projected
  // drawing would have other extents.
  S.Frame = PerspectiveFrameOfSelection();
  ObjBufCompact(CompactLooseAtoms | CompactEmpty);
  // Saved after the compaction, so a restored drawing is the compacted one.
  SnapshotSave(StreamUndo);
  SetTimer(dialog, TimerFirstPaint, 300, nullptr);
  S.Box = BoxRect(dialog);
  MarksPlace();
}

}  // namespace

PerspectiveFrame PerspectiveFrameOfSelection() {
  ExtentsCompute(1, 0, 0, nullptr, 0);
  const float* e = DrawingExtents;
  PerspectiveFrame f = {e[0], e[1], e[4], e[2] - e[0], e[3] - e[1], e[5] - e[4], 0.0f, 0};
  // The box shows width against depth, so the height has no part in the scale.
  f.S = std::max(f.W, f.D);
  // No selection leaves a minimum above its maximum; one atom, or atoms on one point, no extent.
  const bool empty = !(e[0] <= e[2]) || !(e[1] <= e[3]) || !(e[4] <= e[5]);
  f.Usable = !empty && std::isfinite(f.S) && f.S >= 1e-6f;
  return f;
}

int PerspectiveProject(RecordsChange& change, const PerspectiveFrame& fr, const PerspectiveSettingsRecord& ps) {
  if (!fr.Usable) return 0;
  const float k = PerspectiveScale;
  // Undoes the box mapping: fraction 0.5 is the middle of the frame, and a step of
  // PerspectiveScale is one full frame size.
  const float vx = (ps.vanishingX - 0.5f) / k * fr.S + fr.W * 0.5f + fr.X0;
  const float cy = fr.H * 0.5f + fr.Y0;
  const float vz = (ps.vanishingY - 0.5f) / k * fr.S + fr.D * 0.5f + fr.Z0;
  const float hz = (ps.horizon - 0.5f) / k * fr.S + fr.D * 0.5f + fr.Z0;
  const float d = vz - hz;
  const float cx = fr.W * 0.5f + fr.X0;
  // With the eye at the frame's smallest depth the reference factor has no value: no shift.
  const float ez = vz - fr.Z0;
  // Moves the result back sideways so that the frame's centre at its smallest depth stays put.
  // With vx 2, cx 0, vz 10, hz 5 and Z0 0 the factor is 0.5 and the shift 1, and the point 0 lands
  // at (0 - 2) * 0.5 + 2 - 1 = 0.
  const float shift = std::fabs(ez) > 1e-6f ? (cx - vx) * (d / ez) + vx - cx : 0.0f;
  int moved = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& seen = Rec(i);
    if (seen.Type != ObjAtom || !IsLive(seen) || !(seen.ObjectFlags & FlagSelected)) continue;
    const float depth = vz - seen.Atom.Z;
    // Atoms at the eye or on its far side from the picture plane stay where they are, because
    // their factor would be unbounded or negative.
    if (!(d > 0 ? depth > 1e-6f : depth < -1e-6f)) continue;
    // An atom on the picture plane has depth d and factor 1. At twice that distance from the eye
    // its offsets are halved.
    const float f = d / depth;
    ObjectRecord& r = change.Alter((uint16_t)i);
    r.Atom.OriginX = (r.Atom.OriginX - vx) * f + vx - shift;
    r.Atom.OriginY = (r.Atom.OriginY - cy) * f + cy;
    ++moved;
  }
  // Bonds depend on the atoms' positions, so they are recomputed once, after the last atom has
  // moved.
  if (moved) BondsRecomputeSet(1);
  return moved;
}

int PerspectiveRelease(const PerspectiveFrame& frame, const PerspectiveSettingsRecord& settings) {
  if (!DrawingFromUndoSlot()) return 0;
  // Saved again before projecting, so the slot holds the unprojected drawing for the next try or
  // for Cancel.
  SnapshotSave(StreamUndo);
  RecordsChangeGuarded([&](RecordsChange& change) { PerspectiveProject(change, frame, settings); });
  return 1;
}

INT_PTR CALLBACK PerspectiveDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return TRUE;
    case WM_TIMER:
      if (wparam == TimerFirstPaint && !S.Painted) BoxPaint(dialog);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      // The box is kept in screen pixels, so a moved dialog needs it measured and drawn anew.
      // Before the first paint the timer takes care of that.
      if (S.Painted) BoxPaint(dialog);
      return TRUE;
    case WM_LBUTTONDOWN: OnPress(dialog, lparam); return TRUE;
    case WM_MOUSEMOVE: OnDrag(dialog, wparam, lparam); return TRUE;
    case WM_LBUTTONUP: OnRelease(dialog, lparam); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        KillTimer(dialog, TimerFirstPaint);
        EndDialog(dialog, 1);
      } else if (LOWORD(wparam) == IDCANCEL) {
        KillTimer(dialog, TimerFirstPaint);
        if (DrawingFromUndoSlot()) SnapshotSave(StreamUndo);
        DrawingRedraw(1);
        EndDialog(dialog, 0);
      }
      return TRUE;
    default: return FALSE;
  }
}

int PerspectiveDialogRun(HWND owner) {
  // Any result other than 1, including a dialog that could not be started, counts as 0.
  return DialogRun("PERSPECTIVE", owner, PerspectiveDlgProc, 0) == 1 ? 1 : 0;
}
