// The print job: progress box, abort procedure, job end, label quoting and printing the drawing.
#include "files/print/print_job.h"
#include "files/print/pending_catalog.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "files/print/print_links.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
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

static HBITMAP CylinderFromResources() { return LoadBitmapA(GetModuleHandleA(nullptr), "Zylinder"); }
HBITMAP (*PrintCylinderLoad)() = CylinderFromResources;

INT_PTR CALLBACK PrintDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OutputAbortFlag = 0;
      if (PrintServices.DialogPlace) PrintServices.DialogPlace(dialog);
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
      ResourceFailureReport(ErrorBitmap, 916);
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

void PrintProgressStep(int step) { PrintProgress(step, 0); }

void PrintEnd(HDC dc, int end_document, int document_started) {
  if (AppState.MainWindow) EnableWindow(AppState.MainWindow, TRUE);
  if (!PrintCancelled) {
    // A document that was started and not ended is abandoned, so the spooler holds no open job.
    if (end_document) EndDoc(dc);
    else if (document_started) AbortDoc(dc);
    if (PrintBox) DestroyWindow(PrintBox);
    PrintBox = nullptr;
    PrintBoxPictureWindow = nullptr;
    PrintBoxPercentWindow = nullptr;
  } else if (document_started) {
    AbortDoc(dc);
  }
  DeleteDC(dc);
  CursorSwitch(nullptr);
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
  if (catalog) snprintf(name, size, "%s <*.qvz>", title);
  else if (PrintDocumentName[0]) snprintf(name, size, "%s <%s>", title, PrintDocumentName);
  else snprintf(name, size, "%s %s", title, StringLoad(1006, unnamed) ? unnamed : "");
}

int PrintDrawing(HWND owner, HWND file_list, const int32_t* items, int count) {
  // Catalogs of several files are not printed yet.
  if (count >= 1 && file_list && items) return CatalogPrintPending(owner, file_list, items, count);
  PrintParameterSet& p = PrintParameters;
  HDC dc = PrinterGetDC(1, p.Portrait);
  if (!dc) {
    MsgBoxId(GetFocus(), TitleStringId, 938);
    return 0;
  }
  OutputAbortFlag = 0;
  const int horzres = GetDeviceCaps(dc, HORZRES), vertres = GetDeviceCaps(dc, VERTRES);
  const int horzsize = GetDeviceCaps(dc, HORZSIZE), vertsize = GetDeviceCaps(dc, VERTSIZE);
  const float dx = horzsize > 0 ? (float)horzres / horzsize : 1.0f;
  const float dy = vertsize > 0 ? (float)vertres / vertsize : 1.0f;
  View view = {};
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
  const int catalog = count >= 1;
  const int background = p.Backgroundtyp;
  const float page_mm[4] = {0, 0, (float)horzsize, (float)vertsize};
  int result = 0;

  // Layout of the one drawing of the page.
  PrintExtentsCompute(p.SelectedOnly);
  PrintOffsetsSet(&p, page_mm);
  const float xmin = PrintExtents[0], ymin = PrintExtents[1], xmax = PrintExtents[2], ymax = PrintExtents[3];

  char name[400];
  DocumentNameBuild(catalog, name, sizeof name);
  DOCINFOA doc = {};
  doc.cbSize = 20;
  doc.lpszDocName = name;
  doc.lpszOutput = PrintOutputFile;
  if (StartDocA(dc, &doc) <= 0) {
    if (!PrintCancelled) MsgBoxId(owner, TitleStringId, 925);
    PrintEnd(dc, 0, 0);
  } else {
    StartPage(dc);
    PrintProgress(-1, 0);
    const RECT page = {0, 0, horzres, vertres};
    if (background == 1) {
      FillGradientRect(dc, &page, PaletteColor(p.BackgroundColors[0]), PaletteColor(p.BackgroundColors[1]), 0,
                       nullptr, nullptr);
    }
    BufferStatistics();
    PrintProgress(0, PrintProgressTotal());
    bool ended = false;
    if (OutputAbortFlag) {
      PrintEnd(dc, 0, 1);
      ended = true;
    } else {
      if (PrintBox) SetDlgItemTextA(PrintBox, PrintBoxFileLine, PrintDocumentName);
      view.ViewOriginX = xmin - p.XShift / p.Faktor;
      view.ViewOriginY = ymin - p.YShift / p.Faktor;
      view.FarX = view.ViewOriginX + horzres * view.MmPerPixelX;
      view.FarY = view.ViewOriginY + vertres * view.MmPerPixelY;
      RECT clip = page;
      if (background == 2 && xmin <= xmax && ymin <= ymax) {
        clip.left = ViewDeviceX(&view, xmin);
        clip.top = ViewDeviceY(&view, ymin);
        clip.right = ViewDeviceX(&view, xmax);
        clip.bottom = ViewDeviceY(&view, ymax) - 1;
        if (clip.left < 0) clip.left = 0;
        if (clip.right > horzres) clip.right = horzres;
        FillGradientRect(dc, &clip, PaletteColor(p.BackgroundColors[0]), PaletteColor(p.BackgroundColors[1]), 0,
                         nullptr, nullptr);
      }
      DrawAllObjects(dc, &view, &clip, DrawPrint);
    }
    if (!ended) {
      const int r = PrintEndPage(dc);
      if (r < 0) {
        if (!PrintCancelled) {
          if (r == SP_OUTOFMEMORY) MsgBoxId(owner, TitleStringId, 949);
          else if (r == SP_OUTOFDISK) MsgBoxId(owner, TitleStringId, 948);
          else if (r == SP_ERROR) MsgBoxId(owner, TitleStringId, 925);
        }
        PrintEnd(dc, 0, 1);
      } else {
        PrintEnd(dc, 1, 1);
        result = 1;
      }
    }
  }
  if (locked_here) BuffersUnlock();
  return result;
}
