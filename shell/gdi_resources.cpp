// The resource manager of the long-lived GDI objects, the bitmap drawer and the canvas redraw.
#include "shell/gdi_resources.h"
#include "files/paths.h"
#include "model/object_buffer.h"
#include "files/snapshots.h"
#include "render/screen_colors.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include <cstdio>
#include <initializer_list>

// Each handle is cleared after deletion, so a second call, or one after a creation that stopped
// halfway, passes over the empty entries.
static void BrushesDelete() {
  for (HBRUSH* brush : {&ShellGdiObjects.InfoBrush, &ShellGdiObjects.BackgroundBrush, &ShellGdiObjects.MenuBrush}) {
    if (*brush) DeleteObject(*brush);
    *brush = nullptr;
  }
}

// Stops at the first brush that fails and leaves the earlier ones in place. The handles are
// overwritten undeleted, so brushes already held must go through BrushesDelete first.
static bool BrushesCreate() {
  ShellGdiObjects.InfoBrush = CreateSolidBrush(RealizedColors.InfoBackColor);
  if (!ShellGdiObjects.InfoBrush) return false;
  ShellGdiObjects.BackgroundBrush = CreateSolidBrush(RealizedColors.BackgroundColor);
  if (!ShellGdiObjects.BackgroundBrush) return false;
  ShellGdiObjects.MenuBrush = CreateSolidBrush(RealizedColors.MenuColor);
  return ShellGdiObjects.MenuBrush != nullptr;
}

static void PensDelete() {
  ScreenPensDelete();
  for (HPEN& pen : ShellGdiObjects.RulerPens) {
    if (pen) DeleteObject(pen);
    pen = nullptr;
  }
}

// An empty list counts as complete, and a Count above ShadeListMax is checked only up to that
// limit.
static bool ShadePensComplete(const ShadeList& list) {
  for (int i = 0; i < list.Count && i < ShadeListMax; ++i)
    if (!list.Pens[i]) return false;
  return true;
}

// Success is judged by looking for null pens in the shade lists after ScreenPensCreate. The ruler
// pens are made in between, so a failure there returns before the remaining lists are checked.
static bool PensCreate() {
  ScreenPensCreate();
  if (!ShadePensComplete(RealizedColors.GraphicsShades)) return false;
  const COLORREF ruler_colors[3] = {RealizedColors.BackgroundColor, RealizedColors.DialogColor,
                                    RealizedColors.RulerColor};
  for (int i = 0; i < 3; ++i) {
    ShellGdiObjects.RulerPens[i] = CreatePen(PS_SOLID, 1, ruler_colors[i]);
    if (!ShellGdiObjects.RulerPens[i]) return false;
  }
  return ShadePensComplete(RealizedColors.XorShades) && RealizedColors.MovingPens[0] &&
         RealizedColors.MovingPens[1] && ShadePensComplete(RealizedColors.SelectedShades) &&
         ShadePensComplete(RealizedColors.GridShades);
}

// A window that does not exist yet is passed over, so the brushes can be made before all windows
// are.
static void ClassBackgroundSet(HWND window, HBRUSH brush) {
  if (window) SetClassLongPtrA(window, GCLP_HBRBACKGROUND, (LONG_PTR)brush);
}

// The classes of the palettes, the shortcut bar, the parameter display, the canvas and the info
// line paint with the program's brushes; null takes them away before the brushes go.
static void ClassBackgroundsApply(bool clear) {
  HBRUSH menu = clear ? nullptr : ShellGdiObjects.MenuBrush;
  ClassBackgroundSet(ShellWindows.GraphicsPalette, menu);
  ClassBackgroundSet(ShellWindows.ChemistryPalette, menu);
  ClassBackgroundSet(ShellWindows.ShortcutBar, menu);
  ClassBackgroundSet(ShellWindows.ParamDisplay, menu);
  ClassBackgroundSet(ShellWindows.Canvas, clear ? nullptr : ShellGdiObjects.BackgroundBrush);
  ClassBackgroundSet(ShellWindows.InfoLine, clear ? nullptr : ShellGdiObjects.InfoBrush);
  // A stock brush is not deleted with the program's brushes, so clearing leaves it in the class.
  if (!clear) ClassBackgroundSet(ShellWindows.NumPanel, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
}

// Used on exit only. Beyond PathLength the help path needs at most 105 bytes: the backslash, 99
// characters of name, ".hlp" and the terminator, which the 110 extra cover.
static void BlocksFree() {
  BuffersFree();
  for (int slot : {4, 7, 6}) SnapshotFree(slot);
  char name[100];
  char help_file[PathLength + 110];
  StringLoad(ProgramNameStringId, name);
  snprintf(help_file, sizeof help_file, "%s\\%s.hlp", Paths.ProgramPath, name);
  HelpRun(ShellWindows.Main, help_file, HELP_QUIT, 0);
}

// Returns 0 so that ResourcesUpdate can report the failure and leave in one statement.
static int CreationFailed() {
  MsgBoxId(GetFocus(), TitleStringId, MsgBrushCreateFailed);
  return 0;
}

// The mode chooses between release, creation or both, and the flags choose the kinds of object.
// Returns 1, or 0 after a message; what was made before the failure stays.
int ResourcesUpdate(uint16_t mode, uint16_t flags) {
  HWND canvas = ShellWindows.Canvas;
  // A canvas DC already held is kept, so repeated creation does not take a second one.
  if (mode == ResourcesCreate && (flags & ResourceCanvasDC) && canvas && !ShellGdiObjects.CanvasDC) {
    ShellGdiObjects.CanvasDC = GetDC(canvas);
    if (!ShellGdiObjects.CanvasDC) return CreationFailed();
  }
  // Without a canvas the colours are matched against the screen.
  if (ShellGdiObjects.CanvasDC) {
    // Colours come first because the brushes and pens below are created from RealizedColors.
    ScreenColorsRealize(ShellGdiObjects.CanvasDC);
  } else {
    HDC screen = GetDC(nullptr);
    ScreenColorsRealize(screen);
    ReleaseDC(nullptr, screen);
  }
  const bool release = mode == ResourcesExit || mode == ResourcesRecreate;
  const bool make = mode == ResourcesCreate || mode == ResourcesRecreate;
  // Only exit gives the canvas DC back; a recreate goes on using it.
  if (mode == ResourcesExit) {
    if (canvas && ShellGdiObjects.CanvasDC) ReleaseDC(canvas, ShellGdiObjects.CanvasDC);
    ShellGdiObjects.CanvasDC = nullptr;
    BlocksFree();
  }
  if (flags & ResourceBrushes) {
    if (release) {
      // No class may keep a brush that is about to be deleted.
      ClassBackgroundsApply(true);
      BrushesDelete();
    }
    if (make && !BrushesCreate()) return CreationFailed();
    // The classes lost their brushes just above, so a recreate hands them the new ones even
    // without ResourceClassBackgrounds.
    if (mode == ResourcesRecreate) ClassBackgroundsApply(false);
  }
  if ((flags & ResourceClassBackgrounds) && make) ClassBackgroundsApply(false);
  if (flags & ResourcePens) {
    if (release) PensDelete();
    if (make && !PensCreate()) return CreationFailed();
  }
  return 1;
}

// Stretches the bitmap over the client area or centres it at its own size; with stretch and draw
// both 0 it paints that centred place white instead. A null dc means the window's own is fetched
// and released here.
void BitmapResourceDraw(HWND window, HDC dc, const char* name, uint16_t stretch, uint16_t draw) {
  if (!window) return;
  HDC target = dc ? dc : GetDC(window);
  if (!target) return;
  HBITMAP bitmap = LoadBitmapA(ResourceInstance(), name);
  if (!bitmap) {
    ResourceFailureReport(ErrorBitmap, MsgBitmapLoadFailed);
  } else {
    RECT client;
    GetClientRect(window, &client);
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (stretch) {
      StretchBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    } else {
      // A client width of 200 and a bitmap width of 50 give x = 75. A bitmap larger than the
      // client gets a negative origin, so both sides are cropped: 50 and 80 give -15.
      int x = (client.right - size.bmWidth) / 2, y = (client.bottom - size.bmHeight) / 2;
      if (draw) {
        BitBlt(target, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
      } else {
        RECT place = {x, y, x + size.bmWidth, y + size.bmHeight};
        FillRect(target, &place, (HBRUSH)GetStockObject(WHITE_BRUSH));
      }
    }
    // GDI does not delete a bitmap while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  if (!dc) ReleaseDC(window, target);
}

// The region mark is reset before painting, so the repaint already sees it as 0. UpdateWindow
// paints at once, not when the message queue runs empty, and BuffersLock follows only after that,
// with or without a canvas.
void DrawingRedraw(uint16_t erase) {
  RegionBitsValidTo = 0;
  if (ShellWindows.Canvas) {
    InvalidateRect(ShellWindows.Canvas, nullptr, erase ? TRUE : FALSE);
    UpdateWindow(ShellWindows.Canvas);
  }
  BuffersLock();
}
