// The print job: progress box, abort procedure, job end, label quoting and printing the drawing.
#include "files/print/print_job.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/folder_iteration.h"
#include "files/print/catalog_layout.h"
#include "files/print/print_links.h"
#include "files/print/printer_dc.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/record_init.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/gradient_fill.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/primitives.h"
#include "render/view.h"

HWND PrintBox = nullptr;
HWND PrintBoxPictureWindow = nullptr;
HWND PrintBoxPercentWindow = nullptr;
uint16_t PrintCancelled = 0;
PrintProgressRecord PrintProgressState = {0, 0, 0, 1, 48, 1, 0};
char PrintDocumentName[260] = "";
const char* PrintOutputFile = nullptr;
int (WINAPI* PrintEndPage)(HDC dc) = EndPage;
int (WINAPI* PrintAbortDoc)(HDC dc) = AbortDoc;

static HBITMAP CylinderFromResources() { return LoadBitmapA(GetModuleHandleA(nullptr), "Zylinder"); }
HBITMAP (*PrintCylinderLoad)() = CylinderFromResources;

INT_PTR CALLBACK PrintDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OutputAbortFlag = 0;
      if (PrintServiceLinks.DialogPlace) PrintServiceLinks.DialogPlace(dialog);
      PrintBox = dialog;
      PrintBoxPictureWindow = GetDlgItem(dialog, PrintBoxPicture);
      PrintBoxPercentWindow = GetDlgItem(dialog, PrintBoxPercent);
      PrintCancelled = 0;
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) != IDCANCEL) return FALSE;
      OutputAbortFlag = 1;
      PrintCancelled = 1;
      if (AppState.MainWindow) EnableWindow(AppState.MainWindow, TRUE);
      DestroyWindow(dialog);
      PrintBox = nullptr;
      PrintBoxPictureWindow = nullptr;
      PrintBoxPercentWindow = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CALLBACK PrintAbortProc(HDC, int) {
  MSG msg;
  while (!PrintCancelled && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (PrintBox && IsDialogMessageA(PrintBox, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return !PrintCancelled;
}

static void PercentText(HDC percent, int value) {
  if (!percent) return;
  char text[16];
  snprintf(text, sizeof text, "%3d %%   ", value);
  SetBkColor(percent, RGB(192, 192, 192));
  TextOutA(percent, 0, 0, text, (int)strlen(text));
}

void PrintProgressPaint(HDC picture, const RECT* rect, HDC percent, HWND box, int step, int total) {
  PrintProgressRecord& s = PrintProgressState;
  if (step == -1) {
    HBITMAP bitmap = PrintCylinderLoad ? PrintCylinderLoad() : nullptr;
    if (!bitmap) {
      ResourceFailureReport(ErrorBitmap, MsgBitmapLoadFailed);
      return;
    }
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    s.X0 = rect->left + (rect->right - rect->left - info.bmWidth) / 2;
    s.Y0 = rect->top + (rect->bottom - rect->top - info.bmHeight) / 2;
    HDC memory = CreateCompatibleDC(picture);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(picture, s.X0, s.Y0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    if (box) SetWindowTextA(box, "Drucken");
    PercentText(percent, 0);
  } else if (step == 0) {
    const int n = total < 2 ? 1 : total;
    s.Percent = 0;
    s.PercentStep = 100.0f / n;
    s.Level = 48.0f;
    s.LevelStep = 48.0f / n;
    s.StepsShown = 0;
  } else {
    for (int32_t k = s.StepsShown; k < step; ++k) {
      const float old_percent = s.Percent;
      s.Percent += s.PercentStep;
      if (!(s.Percent < 101.0f)) {
        s.Percent = old_percent;   // past the end: nothing changes any more
        break;
      }
      const int rounded = (int)(s.Percent + 0.5f);
      if ((int)s.Percent != (int)old_percent && rounded <= 100) PercentText(percent, rounded);
      const float old_level = s.Level;
      s.Level -= s.LevelStep;
      if ((int)s.Level != (int)old_level && picture) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
        HGDIOBJ old_pen = SelectObject(picture, pen);
        const int old_rop = SetROP2(picture, R2_XORPEN);
        for (int row = (int)old_level - 1; row >= (int)s.Level && row >= 0; --row) {
          MoveToEx(picture, s.X0 + 7, s.Y0 + 14 + row, nullptr);
          LineTo(picture, s.X0 + 18, s.Y0 + 14 + row);
        }
        SetROP2(picture, old_rop);
        SelectObject(picture, old_pen);
        DeleteObject(pen);
      }
    }
    if (step > s.StepsShown) s.StepsShown = step;
  }
}

void PrintProgress(int step, int total) {
  if (!PrintBoxPictureWindow) return;
  HDC picture = GetDC(PrintBoxPictureWindow);
  HDC percent = PrintBoxPercentWindow ? GetDC(PrintBoxPercentWindow) : nullptr;
  RECT rect;
  GetClientRect(PrintBoxPictureWindow, &rect);
  PrintProgressPaint(picture, &rect, percent, PrintBox, step, total);
  if (percent) ReleaseDC(PrintBoxPercentWindow, percent);
  ReleaseDC(PrintBoxPictureWindow, picture);
}

// The renderer reports progress every few objects while a page is drawn, long before the platform
// calls the abort procedure (at the page's end, if at all): the messages of the progress box are
// taken here as well, so that Abbrechen stops the drawing at once. Only the box's own messages:
// a repaint of another window would draw the drawing again in the middle of this one. A look at
// the queue costs about as much as drawing a few lines, so it is taken every 10 ms at most.
static void PrintBoxMessagesTake() {
  static DWORD last_look = 0;
  const DWORD now = GetTickCount();
  if (now - last_look < 10) return;
  last_look = now;
  MSG msg;
  while (PrintBox && !PrintCancelled && PeekMessageA(&msg, PrintBox, 0, 0, PM_REMOVE)) {
    if (IsDialogMessageA(PrintBox, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void PrintProgressStep(int step) {
  PrintProgress(step, 0);
  PrintBoxMessagesTake();
}

int PrintEnd(HDC dc, int end_document, int document_started) {
  if (AppState.MainWindow) EnableWindow(AppState.MainWindow, TRUE);
  int ended = 0;
  DWORD error = 0;
  if (!PrintCancelled) {
    // A document that was started and not ended is abandoned, so the spooler holds no open job.
    if (end_document) {
      SetLastError(0);
      ended = EndDoc(dc) > 0 ? 1 : 0;
      error = GetLastError();
    } else if (document_started) {
      PrintAbortDoc(dc);
    }
    if (PrintBox) DestroyWindow(PrintBox);
    PrintBox = nullptr;
    PrintBoxPictureWindow = nullptr;
    PrintBoxPercentWindow = nullptr;
  } else if (document_started) {
    PrintAbortDoc(dc);
  }
  DeleteDC(dc);
  CursorSwitch(nullptr);
  SetLastError(error);   // why EndDoc failed, for the caller's message
  return ended;
}

void TextQuoteMarkup(char* text) {
  char* cr = strchr(text, '\r');
  if (cr) *cr = ' ';
  for (int i = (int)strlen(text) - 1; i >= 0; --i) {
    const char c = text[i];
    if (c == '&' || c == '^' || c == '@' || c == '_' || c == '"') {
      memmove(text + i + 1, text + i, strlen(text + i) + 1);
    }
  }
}

int PrintProgressTotal() {
  const PrintParameterSet& p = PrintParameters;
  const int c = ObjectStatistics.Live + ObjectStatistics.ForegroundObjects + ObjectStatistics.ForegroundBonds;
  int t = c;
  if (p.Shadow) t += c;
  if (p.Highlight) t += c;
  if (p.Shadow || p.Highlight) t += ObjectStatistics.ForegroundBonds;
  return t / 4 + 1;
}

static void DocumentNameBuild(int catalog, char* name, size_t size) {
  char title[100], unnamed[100];
  if (!StringLoad(TitleStringId, title)) title[0] = 0;
  if (!StringLoad(UntitledStringId, unnamed)) unnamed[0] = 0;
  // The callers name an untitled drawing "<unbenannt>" already: it is not bracketed twice.
  if (catalog) snprintf(name, size, "%s <*.qvz>", title);
  else if (PrintDocumentName[0] && strcmp(PrintDocumentName, unnamed) != 0) snprintf(name, size, "%s <%s>", title, PrintDocumentName);
  else snprintf(name, size, "%s %s", title, unnamed);
}

namespace {

// What one job keeps from page to page.
struct Job {
  HWND Owner;
  HWND List;
  const int32_t* Items;
  HDC Dc;
  int HorzRes, VertRes, HorzSize, VertSize;
  View Print;
  bool Started;    // StartDoc succeeded
};

// Ends the job without EndDoc; the document, when started, is abandoned.
void JobAbandon(Job& job) { PrintEnd(job.Dc, 0, job.Started ? 1 : 0); }

// Catalog: reads item into the emptied drawing; the read's own result is not looked at (a file
// that is no drawing leaves the drawing empty). false, after message 926, when it cannot be opened.
bool CatalogItemRead(Job& job, int item) {
  GroupsUpdate(1);
  char extension[256];
  const HFILE file = DialogListItemOpen(job.Owner, job.List, job.Items[item], extension);
  if (file == HFILE_ERROR) {
    char text[100 + sizeof DialogFileName];
    char prefix[100];
    snprintf(text, sizeof text, "%s%s", StringLoad(MsgOpenFailed, prefix) ? prefix : "", DialogFileName);
    MsgBoxText(job.Owner, TitleStringId, text);
    return false;
  }
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  CommentLineCount = 0;
  FileHeaderBlock.Comment[0] = 0;
  lstrcpynA(CurrentFileKind, "qvz", sizeof CurrentFileKind);
  FDrawingRead(file, 0, 0, &CanvasView, StreamFileHandle, 0);
  _lclose(file);
  return true;
}

// Measures the drawing as it stands and aligns it on the page; its printed size and comment lines.
CatalogDrawing Measure(const Job& job, PrintParameterSet& p, int catalog) {
  const float page_mm[4] = {0, 0, (float)job.HorzSize, (float)job.VertSize};
  PrintExtentsCompute(p.SelectedOnly);
  PrintOffsetsSet(&p, page_mm);
  CatalogDrawing c;
  c.Width = (PrintExtents[2] - PrintExtents[0]) * p.Faktor;
  c.Height = (PrintExtents[3] - PrintExtents[1]) * p.Faktor;
  if (!(c.Width >= 0)) c.Width = 0;
  if (!(c.Height >= 0)) c.Height = 0;
  c.XShift = p.XShift;
  c.YShift = p.YShift;
  c.CommentLines = catalog ? CommentLineCount : 0;
  return c;
}

// A new record after the last one, made like an object of the current tool.
ObjectRecord* HeaderRecordNew(uint16_t type) {
  ToolState.CurrentTool = type;
  ToolKindFlagsSet();
  const uint16_t index = (uint16_t)(ObjectBuffer.Count + 1);
  ObjectParamsSet(index, ParamsNewRecord);
  ObjectBuffer.Count = index;
  return &RecWrite(index);
}

// A header text line at (x, y) world mm with characters of size mm on paper.
void HeaderText(const char* line, float x, float y, float size, float faktor) {
  // Room for every character doubled by the quoting.
  char label[2 * 260 + 2];
  lstrcpynA(label, line, 261);
  TextQuoteMarkup(label);
  ObjectRecord& r = *HeaderRecordNew(ObjText);
  r.Color = 0;
  r.Matrix[0] = r.Matrix[3] = size / faktor;
  r.Matrix[1] = r.Matrix[2] = 0;
  r.Text.OriginX = x;
  r.Text.OriginY = y;
  r.Text.Proportional = 1;
  r.Text.Kerning = 1;
  r.Text.IndexSizePercent = 0;
  r.WidthWord = 1;
  const uint16_t offset = TextBuffer.Used;
  // A full text buffer leaves the line without its text.
  r.Text.LabelOffset = TextBufAppend(label, 0) ? offset : 0xFFFF;
}

// The comment lines, file name and separator line above a catalog drawing; returns the depth by
// which the drawing moves down below the top of its slot. origin_x is the printable area's left
// edge in world mm.
float HeaderObjectsCreate(const Job& job, const PrintParameterSet& p, bool first_of_page, float origin_x) {
  const CatalogOptionsRecord& o = CatalogOptions;
  const int lines = CommentLineCount;
  const CatalogHeader h = CatalogHeaderBuild(o, first_of_page, lines, p.Faktor, p.ScaleLineWidths != 0);
  // The header records go after the last one: make room for them first.
  const uint32_t needed = (uint32_t)h.CommentLines + 2;
  if (!ObjBufRoomFor(needed + 2) || !ObjBufEnsure((uint16_t)(ObjectBuffer.Count + needed + 2), 0)) return h.Depth;
  const float f = p.Faktor;
  // World y of a point mm of paper above the drawing's top edge.
  auto above = [&](float mm) { return PrintExtents[1] - mm / f; };
  if (h.CommentLines) {
    const char* c = FileHeaderBlock.Comment;
    char line[256];
    for (int k = 0; k < h.CommentLines; ++k) {
      const char* end = strchr(c, '\n');
      const size_t n = end ? (size_t)(end - c) : strlen(c);
      const size_t m = n < sizeof line - 1 ? n : sizeof line - 1;
      memcpy(line, c, m);
      line[m] = 0;
      HeaderText(line, origin_x + 5.25f / f, above(h.CommentAbove0 - h.CommentStep * k), 3.5f, f);
      c = end ? end + 1 : c + n;
    }
  }
  if (o.WithFileNames) HeaderText(DialogFileName, origin_x + 2.0f / f, above(h.NameAbove), 4.0f, f);
  if (o.SeparatorLine) {
    ObjectRecord& r = *HeaderRecordNew(ObjLine);
    r.Color = 0;
    r.WidthWord = p.ScaleLineWidths ? (uint16_t)std::lround(70.0f / f) : 70;
    r.Matrix[0] = r.Matrix[3] = 1;
    r.Matrix[1] = r.Matrix[2] = 0;
    r.Line.OriginX = origin_x;
    r.Line.OriginY = above(h.LineAbove);
    r.Line.Length = job.HorzSize / f;
  }
  return h.Depth;
}

// Prints drawing with the extents and offsets as measured: its top edge slot_top + depth mm of
// paper below the printable area's top.
void DrawingPrint(Job& job, const PrintParameterSet& p, const float extents[4], float slot_top, float depth,
                  int background) {
  View& view = job.Print;
  const float xmin = extents[0], ymin = extents[1], xmax = extents[2], ymax = extents[3];
  view.ViewOriginX = xmin - p.XShift / p.Faktor;
  view.ViewOriginY = ymin - (slot_top + depth) / p.Faktor;
  view.FarX = view.ViewOriginX + job.HorzRes * view.MmPerPixelX;
  view.FarY = view.ViewOriginY + job.VertRes * view.MmPerPixelY;
  RECT clip = {0, 0, job.HorzRes, job.VertRes};
  if (background == 2 && xmin <= xmax && ymin <= ymax) {
    clip.left = ViewDeviceX(&view, xmin);
    clip.top = ViewDeviceY(&view, ymin);
    clip.right = ViewDeviceX(&view, xmax);
    clip.bottom = ViewDeviceY(&view, ymax) - 1;
    if (clip.left < 0) clip.left = 0;
    if (clip.right > job.HorzRes) clip.right = job.HorzRes;
    FillGradientRect(job.Dc, &clip, PaletteColor(p.BackgroundColors[0]), PaletteColor(p.BackgroundColors[1]), 0,
                     nullptr, nullptr);
  }
  DrawAllObjects(job.Dc, &view, &clip, DrawPrint);
}

}  // namespace

int PrintDrawing(HWND owner, HWND file_list, const int32_t* items, int count) {
  PrintParameterSet& p = PrintParameters;
  const int catalog = count >= 1 && file_list && items ? 1 : 0;
  Job job = {};
  job.Owner = owner;
  job.List = file_list;
  job.Items = items;
  job.Dc = PrinterGetDC(1, p.Portrait);
  if (!job.Dc) {
    MsgBoxId(GetFocus(), TitleStringId, MsgNoPrinterChosen);
    return 0;
  }
  HDC dc = job.Dc;
  OutputAbortFlag = 0;
  job.HorzRes = GetDeviceCaps(dc, HORZRES);
  job.VertRes = GetDeviceCaps(dc, VERTRES);
  job.HorzSize = GetDeviceCaps(dc, HORZSIZE);
  job.VertSize = GetDeviceCaps(dc, VERTSIZE);
  const float dx = job.HorzSize > 0 ? (float)job.HorzRes / job.HorzSize : 1.0f;
  const float dy = job.VertSize > 0 ? (float)job.VertRes / job.VertSize : 1.0f;
  if (!(p.Faktor > 0)) p.Faktor = 1;
  View& view = job.Print;
  view.PixelsPerMmX = p.Faktor * dx;
  view.PixelsPerMmY = p.Faktor * dy;
  view.MmPerPixelX = 1.0f / view.PixelsPerMmX;
  view.MmPerPixelY = 1.0f / view.PixelsPerMmY;
  view.Zoom = p.Faktor;
  BandingFlag = 0;

  const bool locked_here = !BuffersLocked && BuffersLock();
  if (AppState.MainWindow) EnableWindow(AppState.MainWindow, FALSE);
  PrintCancelled = 0;
  BackgroundFillMode = 2;
  CreateDialogParamA(GetModuleHandleA(nullptr), "PrintDlgBox", owner, PrintDlgProc, 0);
  SetAbortProc(dc, PrintAbortProc);
  // The catalog's options apply to catalogs only.
  const CatalogOptionsRecord options = catalog ? CatalogOptions : CatalogOptionsRecord{0, 0, 0, 0};
  const bool several = options.Continuous != 0;
  const int last = catalog ? count - 1 : 0;
  const int background = several && p.Backgroundtyp == 1 ? 0 : p.Backgroundtyp;
  const float page_height = (float)job.VertSize;
  const RECT page = {0, 0, job.HorzRes, job.VertRes};
  PageSlot slots[CatalogSlotsPerPage];
  int result = 0;

  for (int first = 0; first <= last;) {
    // Layout: which drawings share this page and where their slots lie.
    int placed = first;
    float y = 0;
    bool failed = false;
    for (int i = first; i <= last && i - first < CatalogSlotsPerPage; ++i) {
      if (catalog && !CatalogItemRead(job, i)) {
        failed = true;
        break;
      }
      const CatalogDrawing c = Measure(job, p, catalog);
      if (!CatalogSlotPlace(options, c, i == first, page_height, &y, &slots[i - first])) break;
      placed = i;
      if (!several) break;
    }
    if (failed) {
      JobAbandon(job);
      break;
    }
    // The single drawing keeps the extents and offsets of its layout.
    float extents[4];
    memcpy(extents, PrintExtents, sizeof extents);

    if (!job.Started) {
      char name[400];
      DocumentNameBuild(catalog, name, sizeof name);
      DOCINFOA doc = {};
      doc.cbSize = 20;
      doc.lpszDocName = name;
      doc.lpszOutput = PrintOutputFile;
      if (StartDocA(dc, &doc) <= 0) {
        if (!PrintCancelled) MsgBoxId(owner, TitleStringId, MsgPrinterError);
        JobAbandon(job);
        break;
      }
      job.Started = true;
    }
    StartPage(dc);
    PrintProgress(-1, 0);
    if (background == 1) {
      FillGradientRect(dc, &page, PaletteColor(p.BackgroundColors[0]), PaletteColor(p.BackgroundColors[1]), 0,
                       nullptr, nullptr);
    }
    BufferStatistics();
    PrintProgress(0, PrintProgressTotal());
    bool ended = false;
    for (int i = first; i <= placed; ++i) {
      if (OutputAbortFlag || PrintCancelled) {
        JobAbandon(job);
        ended = true;
        break;
      }
      float depth = 0;
      if (!catalog) {
        if (PrintBox) SetDlgItemTextA(PrintBox, PrintBoxFileLine, PrintDocumentName);
      } else {
        if (!CatalogItemRead(job, i)) {
          JobAbandon(job);
          ended = true;
          break;
        }
        FileHeaderCopies[HeaderOfDrawing] = FileHeaderBlock;
        if (PrintBox) SetWindowTextA(PrintBox, "Drucken");
        lstrcpynA(PrintDocumentName, DialogFileName, sizeof PrintDocumentName);
        if (PrintBox) SetDlgItemTextA(PrintBox, PrintBoxFileLine, DialogFileName);
        BufferStatistics();
        Measure(job, p, catalog);
        memcpy(extents, PrintExtents, sizeof extents);
        PrintProgress(-1, 0);
        PrintProgress(0, PrintProgressTotal());
        depth = HeaderObjectsCreate(job, p, i == first, extents[0] - p.XShift / p.Faktor);
      }
      const float slot_top = several ? slots[i - first].Top : p.YShift;
      DrawingPrint(job, p, extents, slot_top, depth, background);
    }
    if (ended) break;
    // Abbrechen while the page was drawn: the renderer has stopped (and cleared its flag); the
    // page is not put out and the job is abandoned as the abort procedure's answer asks.
    if (PrintCancelled) {
      JobAbandon(job);
      break;
    }
    const int r = PrintEndPage(dc);
    if (r < 0) {
      if (!PrintCancelled) {
        if (r == SP_OUTOFMEMORY) MsgBoxId(owner, TitleStringId, MsgPrintOutOfMemory);
        else if (r == SP_OUTOFDISK) MsgBoxId(owner, TitleStringId, MsgPrintDiskFull);
        else if (r == SP_ERROR) MsgBoxId(owner, TitleStringId, MsgPrinterError);
      }
      JobAbandon(job);
      break;
    }
    if (placed >= last) {
      // The platform may put the pages out only now (a spooled job is played to the port at its
      // end): a document that cannot be ended is a print that did not happen.
      if (PrintEnd(dc, 1, 1)) {
        result = 1;
      } else if (!PrintCancelled) {
        const DWORD error = GetLastError();
        const bool disk_full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
        MsgBoxId(owner, TitleStringId, disk_full ? MsgPrintDiskFull : MsgPrinterError);
      }
      break;
    }
    first = placed + 1;
  }
  if (locked_here) BuffersUnlock();
  return result;
}
