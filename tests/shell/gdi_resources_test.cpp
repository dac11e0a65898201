// The long-lived GDI objects through create, recreate and exit; the bitmap drawer; the redraw.
#include <gtest/gtest.h>
#include <vector>
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "core/app_state.h"
#include "shell/gdi_resources.h"
#include "core/messages.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/dib.h"

namespace {

// One window per class whose background the resource manager sets, each of a class of its own.
struct ClassWindow {
  // Points at the field of ShellWindows that SetUp filled, so TearDown can clear exactly that
  // field and a test can tell which window it is looking at.
  HWND ShellWindowHandles::*Slot;
  HWND Window;
};

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// Fills the global window handles with real windows. Each needs its own class because a background
// brush belongs to the class, not to the window; with a shared class the last brush set would hide
// the others.
class GdiResources : public ShellTest {
 protected:
  std::vector<ClassWindow> Windows;
  void SetUp() override {
    ShellTest::SetUp();
    // Makes the colour count the same on every screen, whichever device context is passed.
    // TearDown undoes it through ScreenProbeReset.
    ScreenProbe.ColorCount = [](HDC) { return 1 << 24; };
    HWND ShellWindowHandles::*slots[] = {&ShellWindowHandles::GraphicsPalette, &ShellWindowHandles::ChemistryPalette,
                                         &ShellWindowHandles::ShortcutBar,     &ShellWindowHandles::ParamDisplay,
                                         &ShellWindowHandles::Canvas,          &ShellWindowHandles::InfoLine,
                                         &ShellWindowHandles::NumPanel};
    for (int i = 0; i < 7; ++i) {
      char name[32];
      wsprintfA(name, "GdiTestClass%d", i);
      WNDCLASSA wc = {};
      wc.lpfnWndProc = PlainProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      // Black is a background that ExpectClassBackgrounds accepts for no class, so a class the
      // manager forgot to set shows up.
      wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
      wc.lpszClassName = name;
      // Nothing unregisters these classes. When several tests share a process, later registrations
      // fail and CreateWindowA uses the class that is already there.
      RegisterClassA(&wc);
      HWND w = CreateWindowA(name, "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, nullptr, nullptr, wc.hInstance, nullptr);
      ShellWindows.*slots[i] = w;
      Windows.push_back({slots[i], w});
    }
  }
  void TearDown() override {
    // Runs after every test, so exit must also cope with a second call and with a create that
    // failed. It comes before the windows are destroyed, since a class background is reached
    // through a window handle.
    ResourcesUpdate(ResourcesExit, ResourceBrushes | ResourcePens);
    for (ClassWindow& w : Windows) {
      DestroyWindow(w.Window);
      ShellWindows.*w.Slot = nullptr;
    }
    ScreenProbeReset();
    ShellTest::TearDown();
  }
  static HBRUSH ClassBrush(HWND w) { return (HBRUSH)GetClassLongPtrA(w, GCLP_HBRBACKGROUND); }
  // If GetObjectA cannot read the handle, the zeroed LOGBRUSH gives 0, which is black and matches
  // none of the colours the tests expect.
  static COLORREF BrushColor(HBRUSH b) {
    LOGBRUSH lb = {};
    GetObjectA(b, sizeof lb, &lb);
    return lb.lbColor;
  }
  // Every brush and pen the manager holds now.
  static std::vector<HGDIOBJ> Held() {
    // Copies the handle values, so the list can still be checked after the manager has deleted the
    // objects or replaced its own fields.
    std::vector<HGDIOBJ> held = {ShellGdiObjects.InfoBrush, ShellGdiObjects.BackgroundBrush, ShellGdiObjects.MenuBrush};
    for (HPEN p : ShellGdiObjects.RulerPens) held.push_back(p);
    for (const ShadeList* list : {&RealizedColors.GraphicsShades, &RealizedColors.XorShades,
                                  &RealizedColors.SelectedShades})
      for (int i = 0; i < list->Count; ++i) held.push_back(list->Pens[i]);
    for (HPEN p : RealizedColors.MovingPens) held.push_back(p);
    return held;
  }
  // Compares handles rather than colours, so a class still holding an earlier brush fails even
  // when the colour is unchanged.
  void ExpectClassBackgrounds() {
    HBRUSH menu = ShellGdiObjects.MenuBrush;
    EXPECT_EQ(menu, ClassBrush(ShellWindows.GraphicsPalette));
    EXPECT_EQ(menu, ClassBrush(ShellWindows.ChemistryPalette));
    EXPECT_EQ(menu, ClassBrush(ShellWindows.ShortcutBar));
    EXPECT_EQ(menu, ClassBrush(ShellWindows.ParamDisplay));
    EXPECT_EQ(ShellGdiObjects.BackgroundBrush, ClassBrush(ShellWindows.Canvas));
    EXPECT_EQ(ShellGdiObjects.InfoBrush, ClassBrush(ShellWindows.InfoLine));
    EXPECT_EQ(GetStockObject(LTGRAY_BRUSH), ClassBrush(ShellWindows.NumPanel));
  }
};

TEST_F(GdiResources, CreateRecreateAndExitLeaveNoObjectBehind) {
  ColorParameters.DrawBackground = RGB(255, 255, 255);
  ColorParameters.MenuBackground = RGB(192, 192, 192);
  ColorParameters.InfoBackground = RGB(255, 255, 128);
  ASSERT_EQ(1, ResourcesUpdate(ResourcesCreate, 0x1F));
  ASSERT_TRUE(ShellGdiObjects.CanvasDC);
  HDC canvas_dc = ShellGdiObjects.CanvasDC;
  EXPECT_EQ(RGB(255, 255, 255), BrushColor(ShellGdiObjects.BackgroundBrush));
  EXPECT_EQ(RGB(192, 192, 192), BrushColor(ShellGdiObjects.MenuBrush));
  EXPECT_EQ(RGB(255, 255, 128), BrushColor(ShellGdiObjects.InfoBrush));
  ExpectClassBackgrounds();
  std::vector<HGDIOBJ> first = Held();
  // GetObjectType gives 0 for a handle that names no object. The test uses this both ways:
  // non-zero for what is held, 0 for what was replaced.
  for (HGDIOBJ h : first) ASSERT_NE(0u, GetObjectType(h));
  EXPECT_TRUE(UiFake.Boxes.empty());

  // New colours: every object made again, the old ones gone, no class left with a deleted brush.
  ColorParameters.DrawBackground = RGB(0, 0, 64);
  // Both flag values must give the same result: the canvas context stays, while each held brush
  // and pen is replaced.
  for (uint16_t flags : {(uint16_t)0x13, (uint16_t)0x03}) {
    ASSERT_EQ(1, ResourcesUpdate(ResourcesRecreate, flags));
    EXPECT_EQ(canvas_dc, ShellGdiObjects.CanvasDC);
    EXPECT_EQ(RGB(0, 0, 64), BrushColor(ShellGdiObjects.BackgroundBrush));
    ExpectClassBackgrounds();
    std::vector<HGDIOBJ> now = Held();
    for (HGDIOBJ h : now) ASSERT_NE(0u, GetObjectType(h));
    for (HGDIOBJ h : first) EXPECT_EQ(0u, GetObjectType(h));
    // The second round then checks that the objects made by the first recreate are gone too.
    first = now;
  }

  // Exit must free the object buffer as well, so one has to exist before the null handle checked
  // below means anything.
  ASSERT_EQ(1, BuffersCreate());
  ASSERT_EQ(1, ResourcesUpdate(ResourcesExit, ResourceBrushes | ResourcePens));
  for (HGDIOBJ h : first) EXPECT_EQ(0u, GetObjectType(h));
  for (HGDIOBJ h : Held()) EXPECT_EQ(nullptr, h);
  EXPECT_EQ(nullptr, ShellGdiObjects.CanvasDC);
  for (ClassWindow& w : Windows) {
    // The number panel's class carries a stock brush, not one the manager made, so it is left out
    // of the check for null.
    if (w.Slot != &ShellWindowHandles::NumPanel) {
      EXPECT_EQ(nullptr, ClassBrush(w.Window));
    }
  }
  EXPECT_EQ(nullptr, ObjectBuffer.Handle);
  ASSERT_EQ(1u, UiFake.HelpCalls.size());
  EXPECT_EQ((UINT)HELP_QUIT, UiFake.HelpCalls[0].first);
}

// How many more GDI objects the process could make now (Wine gives each process a fixed table).
int GdiCapacity() {
  std::vector<HBRUSH> made;
  // Counts by making brushes until creation fails, then deletes them all so the measurement
  // changes nothing. The upper bound ends the loop where creation does not fail.
  while (made.size() < 200000) {
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    if (!b) break;
    made.push_back(b);
  }
  for (HBRUSH b : made) DeleteObject(b);
  return (int)made.size();
}

TEST_F(GdiResources, RecreatingManyTimesLeaksNoHandle) {
  ASSERT_EQ(1, ResourcesUpdate(ResourcesCreate, 0x1F));
  // Measured with one full set alive. One handle lost per recreate would lower the later figure by
  // 500.
  int before = GdiCapacity();
  for (int round = 0; round < 500; ++round) ASSERT_EQ(1, ResourcesUpdate(ResourcesRecreate, 0x13)) << round;
  ASSERT_EQ(1, ResourcesUpdate(ResourcesRecreate, 0x03));
  EXPECT_EQ(before, GdiCapacity());
  ASSERT_EQ(1, ResourcesUpdate(ResourcesExit, 0x03));
  EXPECT_GT(GdiCapacity(), before);           // exit gave back what create made
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(GdiResources, CanvasWithoutContextIsReported) {
  // A destroyed window gives a handle that is not null but has no device context. Null would not
  // do, because GetDC(nullptr) returns the context of the screen.
  HWND gone = CreateWindowA("GdiTestClass0", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  HWND canvas = ShellWindows.Canvas;
  ShellWindows.Canvas = gone;
  EXPECT_EQ(0, ResourcesUpdate(ResourcesCreate, 0x1F));
  // Put back before the assertions, so that TearDown works on the real canvas even if one of them
  // ends the test early.
  ShellWindows.Canvas = canvas;
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Anlegen einer \"brush\"", UiFake.Boxes[0].Text);
  EXPECT_EQ(nullptr, ShellGdiObjects.MenuBrush);   // stopped before the brushes
}

class BitmapDraw : public ShellTest {
 protected:
  HWND Window = nullptr;
  void SetUp() override {
    ShellTest::SetUp();
    Window = TestWindowCreate(50, 50, 200, 100);
  }
  void TearDown() override {
    DestroyWindow(Window);
    ShellTest::TearDown();
  }
  void Capture(TestDib& dib) {
    HDC dc = GetDC(Window);
    BitBlt(dib.Dc, 0, 0, dib.Width, dib.Height, dc, 0, 0, SRCCOPY);
    ReleaseDC(Window, dc);
  }
  // Paints the window red, so pixels a draw call leaves alone can be told from those it wrote.
  void Stain() {
    HDC dc = GetDC(Window);
    RECT r = {0, 0, 200, 100};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(Window, dc);
  }
};

TEST_F(BitmapDraw, LogoIsCentredStretchedOrCleared) {
  // The logo is 96 x 64: centred in 200 x 100 it covers (52, 18) to (148, 82).
  TestDib shown(200, 100);
  Stain();
  // With 0 as the last argument the logo's area is only cleared to white. Its right and bottom
  // edges are exclusive: 147 is the last column inside, 81 the last row.
  BitmapResourceDraw(Window, nullptr, "TRAMELOX", 0, 0);
  Capture(shown);
  EXPECT_EQ(RGB(255, 0, 0), shown.Pixel(51, 50));
  EXPECT_EQ(RGB(255, 255, 255), shown.Pixel(52, 18));
  EXPECT_EQ(RGB(255, 255, 255), shown.Pixel(147, 81));
  EXPECT_EQ(RGB(255, 0, 0), shown.Pixel(148, 81));
  EXPECT_EQ(RGB(255, 0, 0), shown.Pixel(100, 82));
  EXPECT_EQ(96 * 64, shown.Count(RGB(255, 255, 255)));

  Stain();
  BitmapResourceDraw(Window, nullptr, "TRAMELOX", 0, 1);
  Capture(shown);
  // 20000 - 6144 = 13856 pixels stay red, so nothing outside the logo's area changed.
  EXPECT_EQ(200 * 100 - 96 * 64, shown.Count(RGB(255, 0, 0)));
  EXPECT_GT(shown.CountNot(RGB(255, 0, 0)) - shown.Count(RGB(255, 255, 255)), 200);   // the picture itself
  shown.SaveBmp(ArtefactPath("about_logo.bmp"));

  Stain();
  HDC dc = GetDC(Window);
  // This call passes its own device context and 1 as the fourth argument, which stretches the logo
  // over the whole window; hence no red is left.
  BitmapResourceDraw(Window, dc, "TRAMELOX", 1, 1);
  ReleaseDC(Window, dc);
  Capture(shown);
  EXPECT_EQ(0, shown.Count(RGB(255, 0, 0)));
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(BitmapDraw, MissingBitmapIsReportedOnceAndNothingDrawn) {
  TestDib shown(200, 100);
  Stain();
  BitmapResourceDraw(Window, nullptr, "NOSUCHBITMAP", 0, 1);
  BitmapResourceDraw(Window, nullptr, "NOSUCHBITMAP", 1, 1);
  // The bitmap exists here but the window does not; this must neither draw nor add a second
  // message box.
  BitmapResourceDraw(nullptr, nullptr, "TRAMELOX", 0, 1);
  Capture(shown);
  EXPECT_EQ(200 * 100, shown.Count(RGB(255, 0, 0)));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Laden einer Bitmapdatei", UiFake.Boxes[0].Text);
  EXPECT_EQ(ErrorBitmap, ErrorFlags);
}

// A canvas whose paint unlocks the buffers as the real one does.
int Paints = 0, Erases = 0;
LRESULT CALLBACK CanvasProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ERASEBKGND) Erases++;
  if (m == WM_PAINT) {
    Paints++;
    PAINTSTRUCT ps;
    // BeginPaint sends WM_ERASEBKGND if an erase is due, so Erases rises inside the paint. It also
    // validates the window, without which WM_PAINT would keep coming.
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    BuffersUnlock();
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

TEST_F(BitmapDraw, RedrawPaintsTheCanvasNowAndLocksAgain) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CanvasProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "RedrawTestCanvas";
  RegisterClassA(&wc);
  HWND canvas = CreateWindowA("RedrawTestCanvas", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                              wc.hInstance, nullptr);
  // Delivers the first paint now; left pending, its erase could be counted in the round that
  // expects none.
  UpdateWindow(canvas);
  ShellWindows.Canvas = canvas;
  ASSERT_EQ(1, BuffersCreate());
  BuffersLock();
  for (uint16_t erase : {0, 1}) {
    Paints = Erases = 0;
    // Any non-zero value serves, so that the 0 found afterwards must come from the redraw.
    RegionBitsValidTo = 9;
    // No message loop runs here, so the paint counted below must happen inside the call. That
    // paint unlocks the buffers, and the redraw has to lock them again before it returns.
    DrawingRedraw(erase);
    EXPECT_EQ(1, Paints);
    EXPECT_EQ(erase, Erases);
    EXPECT_EQ(0, RegionBitsValidTo);
    EXPECT_EQ(1, BuffersLocked);
  }
  BuffersUnlock();
  BuffersFree();
  ShellWindows.Canvas = nullptr;
  DestroyWindow(canvas);
}

}  // namespace
