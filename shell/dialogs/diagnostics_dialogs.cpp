// BUFFCHECK and CHECKPOINTS.
#include "shell/dialogs/diagnostics_dialogs.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "core/diagnostics.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "core/gdi_objects.h"
#include "core/memory.h"
#include "render/font_table.h"
#include "render/screen_colors.h"
#include "shell/dialog_helpers.h"

namespace {

// Turns the object records, the text buffer, the statistics and the fonts into lines of text and
// shows them in a dialog or draws them on a device context; a second dialog flips the trace
// switches. The functions that build lines return strings and touch no window, while ListFill and
// LinesDraw bring them to the screen. The record list has one line per record in index order, so
// the selected line's number is the record that BuffCheckFieldLines expands. RecordLimit and
// TextLimit hold the reading within the memory blocks. Format cuts its result at 255 characters.
std::string Format(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Type numbers from 16 on, as in a damaged record, lie beyond the names that may be looked up.
const char* TypeName(uint8_t type) { return type < 16 ? ObjectTypeNames[type] : "??????"; }

// The records the buffer really holds: a listing never reads past its block.
int RecordLimit() {
  if (!ObjectBuffer.Records || !ObjectBuffer.Handle) return 0;
  // Two records past Count are listed as well if the block has room: a Count of 10 gives 12 lines
  // with a capacity of 64, but 11 with a capacity of 11.
  return (int)std::min<uint32_t>((uint32_t)ObjectBuffer.Count + 2, ObjBufCapacity());
}

// The smaller of the used length and the size of the block, so a wrong Used cannot lead past the
// memory; 0 when there is no buffer.
size_t TextLimit() {
  if (!TextBuffer.Text || !TextBuffer.Handle) return 0;
  return std::min<size_t>(TextBuffer.Used, GlobalSize(TextBuffer.Handle));
}

// Angles are stored in steps of 0.0002 radian: 7854 is 1.5708 radian, or 90 degrees.
double Degrees(int16_t angle) { return angle * 0.0002 * 57.29578; }

DialogPlacement BuffPlacement = {1, {0, 0, 0, 0}};
PlacementCode BuffCode = "RZ";
DialogPlacement CheckPlacement = {1, {0, 0, 0, 0}};
PlacementCode CheckCode = "RU";

void ListFill(HWND dialog, int id, const std::vector<std::string>& lines) {
  HWND list = GetDlgItem(dialog, id);
  // Redrawing is off while the list is filled, so it is painted once at the end and not after each
  // line.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // Room for every line at once: a list that grows line by line copies itself again and again.
  SendMessageA(list, LB_INITSTORAGE, lines.size(), lines.size() * 48);
  for (const std::string& line : lines) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line.c_str());
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

}  // namespace

// A colon after the number means that DeletionGeneration is 0, a minus sign that it is not; an
// empty record shows <DEL> in place of its type. The index is not checked here, so it must lie
// below RecordLimit.
std::string BuffCheckRecordLine(int i) {
  const ObjectRecord& r = Rec(i);
  unsigned colour = r.Color, top = r.WidthWord >> 14, width = r.WidthWord & ~0x3000u, flags = r.ObjectFlags;
  int group = r.Group;
  if (r.Type == ObjEmpty)
    return Format("%3.3u--  <DEL> %3.3u %1.1u %3.3u %4.4x %3.3d", (unsigned)i, colour, top, width, flags, group);
  return Format(r.DeletionGeneration == 0 ? "%3.3u: %2.2x %s  %3.3u %1.1u %3.3u %4.4x %3.3d"
                                          : "%3.3u- %2.2x %s  %3.3u %1.1u %3.3u %4.4x %3.3d",
                (unsigned)i, (unsigned)r.DeletionGeneration, TypeName(r.Type), colour, top, width, flags, group);
}

std::vector<std::string> BuffCheckRecordLines() {
  std::vector<std::string> lines;
  int limit = RecordLimit();
  lines.reserve(limit);
  for (int i = 0; i < limit; ++i) lines.push_back(BuffCheckRecordLine(i));
  return lines;
}

std::vector<std::string> BuffCheckTextLines() {
  std::vector<std::string> lines;
  size_t used = TextLimit();
  for (size_t at = 0; at < used;) {
    size_t n = strnlen(TextBuffer.Text + at, used - at);
    lines.push_back(Format("%3.3u: '%s'", (unsigned)at, std::string(TextBuffer.Text + at, n).c_str()));
    at += n + 1;
  }
  return lines;
}

std::vector<std::string> BuffCheckFieldLines(int i) {
  std::vector<std::string> lines;
  // Without a selection the list box reports -1, which gives an empty field list.
  if (i < 0 || i >= RecordLimit()) return lines;
  const ObjectRecord& r = Rec(i);
  // Bonds leave early: they show two end points and their atoms, and not the matrix lines that
  // follow for the other types.
  if (r.Type == ObjBond) {
    const BondBody& b = r.Bond;
    lines.push_back(Format("Start:%7.2f,%7.2f  SP:%d", b.StartX, b.StartY, r.ForegroundLevel));
    lines.push_back(Format("Ziel :%7.2f,%7.2f", b.EndX, b.EndY));
    lines.push_back(Format("Typ: %u  Reg: %4x", (unsigned)b.BondType, (unsigned)r.ObjectFlags));
    lines.push_back(Format("Atome1/2: %4.4u/%4.4u", (unsigned)b.Atom1, (unsigned)b.Atom2));
    lines.push_back(Format("Changed: %d", b.Recompute));
    return lines;
  }
  float origin[2];
  // The first two floats of the raw body are shown as the start point whatever the type, so a
  // damaged type still gets its common lines.
  std::memcpy(origin, r.Raw, sizeof origin);
  lines.push_back(Format("Shear:%9.4f,%9.4f", r.Matrix[0], r.Matrix[1]));
  lines.push_back(Format("Shear:%9.4f,%9.4f", r.Matrix[2], r.Matrix[3]));
  lines.push_back(Format("Start:%7.1f,%7.1f  SP:%d", origin[0], origin[1], r.ForegroundLevel));
  switch (r.Type) {
    case ObjLine: lines.push_back(Format("Strichl.: %u", (unsigned)r.Line.DashWord)); break;
    case ObjFrame: lines.push_back(Format("Strichl.: %u", (unsigned)r.Frame.DashWord)); break;
    case ObjArrow:
      lines.push_back(Format("Laenge : %7.1f", r.Arrow.Length));
      lines.push_back(Format("Strichl.: %u", (unsigned)r.Arrow.DashWord));
      lines.push_back(Format("Laenge: %6.2f  Breite: %6.2f", r.Arrow.HeadLength, r.Arrow.HeadWidth));
      lines.push_back(Format("Schaft: %6.2f  Typ: %d", r.Arrow.ShaftWidth, r.Arrow.HeadStyle));
      break;
    case ObjText:
    case ObjAtom: {
      const TextBody& t = r.Text;
      if (r.Type == ObjText)
        lines.push_back(Format("Aufsatzp: %5.1f,%5.1f", t.OriginX, t.OriginY));
      else
        lines.push_back(Format("Aufsatzp: %5.1f,%5.1f,%5.1f", t.OriginX, t.OriginY, t.Z));
      lines.push_back(Format("Font1/2: %d/%d  Reg: %4x", t.FontIndex1, t.FontIndex2, (unsigned)r.ObjectFlags));
      lines.push_back(Format("Pointer: %6.6u", (unsigned)t.LabelOffset));
      lines.push_back(Format("Prop:%d Sp:%d Ind:%d", t.Proportional, t.Kerning, t.IndexSizePercent));
      break;
    }
    case ObjCircle:
    case ObjArcArrow:
    case ObjAromaticCircle: {
      const CircleBody& c = r.Circle;
      lines.push_back(Format("Radius: %7.1f", c.Radius));
      lines.push_back(Format("Azimut:%6.1f,%6.1f", Degrees(c.StartAngle), Degrees(c.EndAngle)));
      if (r.Type == ObjCircle) break;
      // The aromatic circle shows what lies at the arc arrow's head fields.
      lines.push_back(Format("l:%5.2f br:%5.2f Typ:%d", r.ArcArrow.HeadLength, r.ArcArrow.HeadWidth, r.ArcArrow.HeadType));
      if (r.Type == ObjAromaticCircle) {
        std::string atoms;
        // Stops at the first 0 or after seven entries, so a ring of six atoms needs a 0 in the
        // seventh place.
        for (int k = 0; k < 7 && r.Aromatic.RingAtoms[k]; ++k) atoms += Format("%d, ", r.Aromatic.RingAtoms[k]);
        lines.push_back(atoms);
      }
      break;
    }
    case ObjBezier:
    case ObjBezierArrow:
      for (int k = 0; k < 4; ++k)
        lines.push_back(Format("Punkt%d: %6.1f,%6.1f", k + 1, r.Bezier.PointX[k], r.Bezier.PointY[k]));
      break;
    default:
      break;   // 7, 8, 13, 15 and damaged types: the common lines only
  }
  return lines;
}

std::string BuffCheckSummary() {
  // Runs before the counts in ObjectStatistics are read for the line.
  BufferStatistics();
  return Format("El:%d  Aktiv:%d Grp:%d Del:%d A%d,M%d", ObjectBuffer.Count, ObjectStatistics.Selected,
                ObjectStatistics.GroupsInUse, ObjectStatistics.Deleted, ToolState.ConstructionIndex,
                ToolState.ConstructionCheckpoint);
}

std::vector<std::string> TestStatusLines() {
  unsigned long block = ObjectBuffer.Handle ? (unsigned long)GlobalSize(ObjectBuffer.Handle) : 0;
  unsigned long text_block = TextBuffer.Handle ? (unsigned long)GlobalSize(TextBuffer.Handle) : 0;
  // Each record counts as 64 bytes, so 100 objects show 6400 used; the total is the real size of
  // the block, or 0 without one.
  return {Format(" Objects: %d    used: %ld     total: %ld  ", ObjectBuffer.Count, (long)ObjectBuffer.Count * 64, (long)block),
          Format(" TextBuffer: %4d (0x%4x)     total: %ld (0x%4x) ", TextBuffer.Used, TextBuffer.Used, (long)text_block,
                 (unsigned)text_block)};
}

std::vector<std::string> TestFontLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < FontCount && i < FontFaceBlocks; ++i) {
    const FontFaceRecord* face = FontFaces[i] ? (const FontFaceRecord*)MemLock(FontFaces[i]) : nullptr;
    // A font without a block, or one that cannot be locked, is left out, but the others keep their
    // numbers, so the listing may have gaps.
    if (!face) continue;
    // One byte longer than the field and filled with zeros, so a face name that takes up the whole
    // field still ends properly.
    char name[sizeof face->FaceName + 1] = "";
    std::memcpy(name, face->FaceName, sizeof face->FaceName);
    lines.push_back(Format("%2d: %8x,  ", i + 1, (unsigned)face->PitchAndFamily) + name + "  ");
    GlobalUnlock(FontFaces[i]);
  }
  return lines;
}

namespace {
// Line k is drawn at y = k * step, so the third line stands at 34 for a step of 17. A null dc
// means the canvas. The font is deleted once the drawing is done, after the old one is selected
// again, because a font must not be deleted while a device context holds it; a caller therefore
// passes a font made for this call.
void LinesDraw(HDC dc, const std::vector<std::string>& lines, int step, HFONT font, COLORREF color) {
  if (!dc) dc = ShellGdiObjects.CanvasDC;
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, font);
  COLORREF old_color = SetTextColor(dc, color);
  int rop = SetROP2(dc, R2_COPYPEN);
  for (size_t k = 0; k < lines.size(); ++k) TextOutA(dc, 0, (int)k * step, lines[k].c_str(), (int)lines[k].size());
  SetROP2(dc, rop);
  SetTextColor(dc, old_color);
  SelectObject(dc, old);
  DeleteObject(font);
}
}  // namespace

void TestListStatus(HDC dc) {
  LinesDraw(dc, TestStatusLines(), 17,
            CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Helv"), RGB(0, 0, 0));
}

void TestListFonts(HDC dc) {
  // The negative height asks for characters 10 units high; the positive 12 in TestListStatus is
  // the height of the whole cell.
  LinesDraw(dc, TestFontLines(), 13, CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"),
            RealizedColors.GraphicsColor);
}

INT_PTR CALLBACK BuffCheckDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      DlgPlace(dialog, &BuffPlacement, BuffCode);
      // The lists are filled once at opening; later only the field list changes, with the selected
      // record.
      ListFill(dialog, BuffTextList, BuffCheckTextLines());
      ListFill(dialog, BuffRecordList, BuffCheckRecordLines());
      SetDlgItemTextA(dialog, BuffSummary, BuffCheckSummary().c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == BuffRecordList && HIWORD(wparam) == LBN_SELCHANGE) {
        int line = (int)SendDlgItemMessageA(dialog, BuffRecordList, LB_GETCURSEL, 0, 0);
        ListFill(dialog, BuffFieldList, BuffCheckFieldLines(line));
      } else if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 1);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK CheckpointsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      DlgPlace(dialog, &CheckPlacement, CheckCode);
      // The check box CheckpointFirst + k belongs to switch k; WM_COMMAND relies on the same
      // offset to find the switch again.
      for (int k = 0; k < TraceSwitchCount; ++k)
        CheckDlgButton(dialog, CheckpointFirst + k, TraceSwitches[k] ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND: {
      int k = LOWORD(wparam) - CheckpointFirst;
      if (k >= 0 && k < TraceSwitchCount) {
        // A click takes effect at once. OK and Cancel both merely close the dialog, so Cancel
        // brings no earlier setting back.
        TraceSwitches[k] = !TraceSwitches[k];
        CheckDlgButton(dialog, LOWORD(wparam), TraceSwitches[k] ? BST_CHECKED : BST_UNCHECKED);
      } else if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 1);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void BuffCheckShow(HWND owner) {
  BuffersLock();
  DialogRun("BUFFCHECK", owner, BuffCheckDlgProc, 0);
}
void CheckpointsShow(HWND owner) { DialogRun("CHECKPOINTS", owner, CheckpointsDlgProc, 0); }
