// The main frame driven by messages: creation and its blocks, the layout of the children, the
// caption when minimised, activation, commands, dropped files, closing and the exit.
#include "render/font_table.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/dib.h"
#include "tests/support/value_kept.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "shell/dialog_helpers.h"
#include "shell/main_frame.h"
#include "core/messages.h"
#include "shell/startup.h"
#include "files/document_state.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "files/snapshots.h"
#include "render/labels.h"
#include <cstring>

namespace {

// The platform's drop record: the file list follows it, each name NUL-terminated, then a NUL.
bool SameRect(const RECT& r, const ChildPlace& p) {
  return r.left == p.X && r.top == p.Y && r.right - r.left == p.Width && r.bottom - r.top == p.Height;
}

bool Visible(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; }

bool QuitPosted(WPARAM* code) {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT) {
      *code = m.wParam;
      return true;
    }
  return false;
}

}  // namespace

TEST_F(FrameTest, CreationMakesBlocksChildrenAndFirstSettings) {
  EXPECT_EQ(AppState.MainWindow, Frame);
  EXPECT_EQ(ShellWindows.Main, Frame);
  for (auto& list : RecentFileBlocks)
    for (HGLOBAL b : list) EXPECT_GE(GlobalSize(b), 260u);
  for (HGLOBAL b : FontFaces) EXPECT_NE(b, nullptr);
  EXPECT_GE(GlobalSize(ObjectBuffer.Handle), 32000u);
  EXPECT_GE(GlobalSize(TextBuffer.Handle), 4000u);
  EXPECT_GE(GlobalSize(SubstitutionTable.Handle), 1000u);
  EXPECT_GE(GlobalSize(SymbolListBlock), 2048u);
  EXPECT_NE(CommentBuffer.Handle, nullptr);
  EXPECT_NE(SavedComment, nullptr);
  EXPECT_EQ(BuffersLocked, 0);

  // Children in their order, visible or hidden as made; the compass comes later.
  struct { HWND Window; const char* Class; bool Shown; } children[] = {
      {ShellWindows.GraphicsPalette, "QorvantaGrMenuWClass", false},
      {ShellWindows.ChemistryPalette, "QorvantaChMenuWClass", true},
      {ShellWindows.ShortcutBar, "QorvantaHorzShCutWClass", true},
      {ShellWindows.InfoLine, "QorvantaInfoWClass", true},
      {ShellWindows.Canvas, "QorvantaDrawWClass", true},
      {ShellWindows.NumPanel, "QorvantaNumWClass", false},
      {ShellWindows.ParamDisplay, "QorvantaShowParWClass", false},
  };
  for (auto& c : children) {
    char name[64] = "";
    GetClassNameA(c.Window, name, sizeof name);
    EXPECT_STREQ(name, c.Class);
    EXPECT_EQ(GetParent(c.Window), Frame) << c.Class;
    EXPECT_EQ(Visible(c.Window), c.Shown) << c.Class;
  }
  EXPECT_EQ(ShellWindows.Compass, nullptr);
  EXPECT_TRUE(GetWindowLongA(ShellWindows.Canvas, GWL_STYLE) & WS_HSCROLL);

  // The start-up commands in their order, the splash armed, the Test menu gone outside test mode.
  ASSERT_GE(RoutedCommands.size(), 3u);
  EXPECT_EQ(RoutedCommands[0].Id, CmdPathsRead);
  EXPECT_EQ(RoutedCommands[1].Id, CmdDefaultSettingsLoad);
  EXPECT_EQ(RoutedCommands[2].Id, CmdDefaultSymbolsLoad);
  EXPECT_EQ(SplashCountdown, 5);
  EXPECT_EQ(GetMenuItemCount(GetMenu(Frame)), 9);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);   // 943: no settings file with directories
  // Metrics: rows of text from the frame's font, the palette three bond buttons wide.
  EXPECT_EQ(PaletteWidth, 3 * BondButtonSize.cx + 4 * BorderWidth);
  EXPECT_EQ(InfoLineHeight, 3 * TextRowHeight / 2 + 1);
  EXPECT_GT(TextRowHeight, 2 * BorderWidth + 4);
  // The label font cache is primed once with a 1-pixel font of face 0.
  EXPECT_EQ(FontCacheNext, 1);
  EXPECT_TRUE(FontCache[0].Valid);
  EXPECT_NE(FontCache[0].Font, nullptr);
}

TEST(MainFrameCreation, TestMenuStaysInTestMode) {
  UiFakesReset();
  ProgramStateReset();
  BetaTestMode = 1;
  HWND frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
  EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 10);
  BetaTestMode = 0;
  ProgramStateClear(frame);
}

// A failed allocation is reported; the blocks, buffers and tables end creation early, so no
// children and no start-up commands follow, while the window itself exists.
TEST(MainFrameCreation, AllocationFailuresAreReported) {
  static SIZE_T failing;
  struct Case { SIZE_T Bytes; const char* Message; bool ChildrenMade; } cases[] = {
      {260, "Nicht genügend Speicher für Grafikpuffer", true},     // a recent-file list
      {32000, "Nicht genügend Speicher für Grafikpuffer", false},  // the object buffer
      {4000, "Nicht genügend Speicher für Textpuffer", false},
      {1000, "Nicht genügend Speicher für Grafikpuffer", false},   // the substitution table
      {2048, "Nicht genügend Speicher für Grafikpuffer", false},   // the symbol list
  };
  for (const Case& c : cases) {
    UiFakesReset();
    ProgramStateReset();
    failing = c.Bytes;
    MemFaultLinks.Alloc = [](SIZE_T bytes) { return bytes != failing; };
    HWND frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
    MemFaultLinks = MemFaultHooks{};
    EXPECT_NE(frame, nullptr) << c.Bytes;
    ASSERT_GE(UiFake.Boxes.size(), 1u) << c.Bytes;
    EXPECT_EQ(UiFake.Boxes[0].Text, c.Message) << c.Bytes;
    EXPECT_EQ(ShellWindows.Canvas != nullptr, c.ChildrenMade) << c.Bytes;
    EXPECT_EQ(BuffersLocked, 0) << c.Bytes;
    ProgramStateClear(frame);
  }
}

TEST_F(FrameTest, ChildrenFollowTheClientSize) {
  struct Case { int Width, Height; int16_t InfoLine; } cases[] = {
      {800, 600, 1}, {1024, 682, 1}, {120, 400, 1}, {800, 600, 0}, {150, 200, 0},
  };
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  int wide_rows = 0;
  for (const Case& c : cases) {
    SystemParameters.InfoLine = c.InfoLine;
    SendMessageA(Frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width, c.Height));
    FrameLayoutRecord l = FrameLayoutCompute(c.Width, c.Height, caption, ShortcutRows, c.InfoLine != 0);
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " info " << c.InfoLine);
    EXPECT_TRUE(SameRect(ChildRect(ShellWindows.Canvas), l.Canvas));
    EXPECT_TRUE(SameRect(ChildRect(ShellWindows.InfoLine), l.InfoLine));
    EXPECT_TRUE(SameRect(ChildRect(ShellWindows.ShortcutBar), l.ShortcutBar));
    EXPECT_TRUE(SameRect(ChildRect(ShellWindows.ChemistryPalette), l.Palette));
    EXPECT_TRUE(SameRect(ChildRect(ShellWindows.GraphicsPalette), l.Palette));
    EXPECT_TRUE(SameRect(ChildRect(ShellWindows.ParamDisplay), l.ParamDisplay));
    EXPECT_TRUE(SameRect(ChildRect(ShellWindows.NumPanel), l.NumPanel));
    // The formulas themselves.
    const int bar = (ShortcutButtonSize.cy + 2) * ShortcutRows + 1;
    EXPECT_EQ(l.Canvas.X, PaletteWidth);
    EXPECT_EQ(l.Canvas.Y, bar);
    EXPECT_EQ(l.Canvas.Width, c.Width - PaletteWidth);
    EXPECT_EQ(l.ShortcutBar.X, PaletteWidth - BorderWidth);
    EXPECT_EQ(l.ShortcutBar.Width, c.Width - PaletteWidth + 2 * BorderWidth - 1);
    EXPECT_EQ(l.NumPanel.Width, std::max(9 * caption / 2, PaletteWidth - 6));
    EXPECT_EQ(l.NumPanel.Height, 17 * caption / 2);
    EXPECT_EQ(l.ParamDisplay.Height, c.Height - InfoLineHeight);
    if (c.InfoLine) {
      // A bar wrapped into more rows than the frame is high leaves the canvas empty, never negative.
      EXPECT_EQ(l.Canvas.Height, std::max(0, c.Height - bar - InfoLineHeight - 1));
      EXPECT_EQ(l.InfoLine.Y, c.Height - InfoLineHeight);
      EXPECT_EQ(l.InfoLine.Width, c.Width);
      EXPECT_EQ(l.Palette.Height, c.Height - InfoLineHeight);
    } else {
      EXPECT_EQ(l.Canvas.Height, std::max(0, c.Height - bar));   // down to the bottom of the frame
      EXPECT_EQ(l.InfoLine.Width + l.InfoLine.Height, 0);
      EXPECT_EQ(l.Palette.Height, c.Height);
    }
    if (c.Width == 800 && c.InfoLine) wide_rows = ShortcutRows;
    if (c.Width == 120) {
      EXPECT_GT(ShortcutRows, wide_rows);   // a narrow frame wraps the bar
    }
    EXPECT_EQ(RegionBitsValidTo, 0);
  }
  SystemParameters.InfoLine = SystemParametersDefault.InfoLine;
}

TEST_F(FrameTest, MinimisedCaptionIsTitleAndDocument) {
  strcpy(DocumentTitle, "BENZOL");
  SendMessageA(Frame, WM_SIZE, SIZE_MINIMIZED, 0);
  char text[300];
  GetWindowTextA(Frame, text, sizeof text);
  EXPECT_STREQ(text, "Qorvanta_3 BENZOL");
  DocumentTitle[0] = 0;
  SendMessageA(Frame, WM_SIZE, SIZE_MINIMIZED, 0);
  GetWindowTextA(Frame, text, sizeof text);
  EXPECT_STREQ(text, "Qorvanta_3");
  strcpy(DocumentTitle, "BENZOL");
  SendMessageA(Frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
  GetWindowTextA(Frame, text, sizeof text);
  EXPECT_NE(std::string(text).find("BENZOL"), std::string::npos);
  EXPECT_STRNE(text, "Qorvanta_3 BENZOL");
  DocumentTitle[0] = 0;
}

TEST_F(FrameTest, ActivationClearsErrorsAndAsksForRedraw) {
  // The activation stays with the process, not the window: it goes back whatever the outcome.
  const ValueKept<uint16_t> active_kept(AppActive);
  ObjectBuffer.Count = 7;
  ErrorFlags = ErrorCursor | ErrorString;
  SendMessageA(Frame, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(ErrorFlags, 0u);
  EXPECT_EQ(AppActive, 1);
  EXPECT_EQ(BackgroundRedrawIndex, 7);
  SendMessageA(Frame, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(AppActive, 0);
  // While active, cursor messages count the splash down to 1.
  SendMessageA(Frame, WM_ACTIVATEAPP, TRUE, 0);
  SplashCountdown = 3;
  for (int i = 0; i < 4; ++i) SendMessageA(Frame, WM_SETCURSOR, (WPARAM)Frame, HTCLIENT);
  EXPECT_EQ(SplashCountdown, 1);
  ObjectBuffer.Count = 0;
  BackgroundRedrawIndex = 0;
}

TEST_F(FrameTest, CommandAfterF1InMenuIsSkipped) {
  RoutedCommands.clear();
  SkipNextCommand = 1;
  SendMessageA(Frame, WM_COMMAND, CmdOpen, 0);
  EXPECT_TRUE(RoutedCommands.empty());
  EXPECT_EQ(SkipNextCommand, 0);
  SendMessageA(Frame, WM_COMMAND, CmdOpen, 0);
  ASSERT_EQ(RoutedCommands.size(), 1u);
  // Context help is never swallowed, and runs without the buffer lock.
  SkipNextCommand = 1;
  SendMessageA(Frame, WM_COMMAND, CmdContextHelp, 0);
  EXPECT_EQ(RoutedCommands.back().Id, CmdContextHelp);
  EXPECT_EQ(SkipNextCommand, 1);
  // A menu that closes clears the skip.
  SendMessageA(Frame, WM_MENUSELECT, 0, 0);
  EXPECT_EQ(SkipNextCommand, 0);
  EXPECT_EQ(BuffersLocked, 0);
}

TEST_F(FrameTest, DroppedFilesBecomeOneCommandEach) {
  const char* files[] = {"C:\\a.qvz", "C:\\Zeichnungen\\b.qvz", "D:\\c.qvz"};
  RECT canvas = ChildRect(ShellWindows.Canvas);
  RoutedCommands.clear();
  FilesDrop(Frame, {files[0], files[1], files[2]}, {canvas.left + 30, canvas.top + 20});
  ASSERT_EQ(RoutedCommands.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RoutedCommands[i].Id, CmdDroppedFile);
    EXPECT_EQ(RoutedCommands[i].Param, i);
    EXPECT_EQ(RoutedCommands[i].Path, files[i]);
  }
  EXPECT_EQ(DropPoint.x, 30);
  EXPECT_EQ(DropPoint.y, 20);
}

// Closing asks only when something the user would lose changed; the grid alone does not count.
TEST_F(FrameTest, CloseAsksOnlyForChangesThatMatter) {
  struct Case { int16_t* Flag; uint16_t* Flag16; INT_PTR Answer; bool Asked, Closed; } cases[] = {
      {&GridParamsChanged, nullptr, 0, false, true},
      {&DrawingParamsChanged, nullptr, 0, true, false},
      {&PrintParamsChanged, nullptr, 1, true, true},
      {nullptr, &DrawingChangedFlag, 0, true, false},
      {nullptr, &SymbolsChangedFlag, 1, true, true},
      {&ImportExportParamsChanged, nullptr, -1, true, false},   // no dialog could be shown
  };
  for (const Case& c : cases) {
    if (!IsWindow(Frame)) {
      ProgramStateClear(nullptr);
      UiFakesReset();
      ProgramStateReset();
      Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
    }
    UiFake.Dialogs.clear();
    UiFake.DialogResults = {c.Answer};
    if (c.Flag) *c.Flag = 1;
    if (c.Flag16) *c.Flag16 = 2;
    SendMessageA(Frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(!UiFake.Dialogs.empty(), c.Asked);
    if (c.Asked) {
      EXPECT_EQ(UiFake.Dialogs[0], "QUERYALL");
    }
    EXPECT_EQ(!IsWindow(Frame), c.Closed);
    if (c.Flag) *c.Flag = 0;
    if (c.Flag16) *c.Flag16 = 0;
  }
}

TEST_F(FrameTest, ExitFreesEveryBlockAndEndsTheLoop) {
  ObjectBuffer.Count = 3;
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(Frame));
  WPARAM code = 99;
  EXPECT_TRUE(QuitPosted(&code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(ObjectBuffer.Count, 0);
  EXPECT_EQ(ObjectBuffer.Handle, nullptr);
  EXPECT_EQ(TextBuffer.Handle, nullptr);
  EXPECT_EQ(CommentBuffer.Handle, nullptr);
  EXPECT_EQ(SavedComment, nullptr);
  EXPECT_EQ(SubstitutionTable.Handle, nullptr);
  EXPECT_EQ(SymbolListBlock, nullptr);
  for (auto& list : RecentFileBlocks)
    for (HGLOBAL b : list) EXPECT_EQ(b, nullptr);
  for (HGLOBAL b : FontFaces) EXPECT_EQ(b, nullptr);
}

// The main window as the user sees it, kept as an artefact: caption, the German menu bar, the
// palettes, the shortcut bar, the white canvas and the info line.
TEST_F(FrameTest, ScreenshotOfTheMainWindow) {
  ShowWindow(Frame, SW_SHOWNORMAL);
  UpdateWindow(Frame);
  DrawMenuBar(Frame);
  RedrawWindow(Frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Let every window paint what the queue asks for: until nothing waits to be painted, posted or
  // sent (the timers of the frame go on ticking and are not waited for).
  const UINT waiting = QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE;
  for (DWORD start = GetTickCount(); HIWORD(GetQueueStatus(waiting)) && GetTickCount() - start < 10000;) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  EXPECT_EQ(0, HIWORD(GetQueueStatus(waiting))) << "the windows did not finish painting";
  SendMessageA(Frame, WM_NCPAINT, 1, 0);
  RECT r;
  GetWindowRect(Frame, &r);
  TestDib shot(r.right - r.left, r.bottom - r.top, RGB(1, 2, 3));
  HDC dc = GetWindowDC(Frame);
  BitBlt(shot.Dc, 0, 0, shot.Width, shot.Height, dc, 0, 0, SRCCOPY);
  ReleaseDC(Frame, dc);
  EXPECT_TRUE(shot.SaveBmp(ArtefactPath("main_window.bmp")));
  // The canvas shows the drawing background.
  RECT canvas;
  GetWindowRect(ShellWindows.Canvas, &canvas);
  EXPECT_EQ(shot.Pixel(canvas.left - r.left + 20, canvas.top - r.top + 20), ColorParameters.DrawBackground);
  EXPECT_GT(shot.CountNot(ColorParameters.DrawBackground), shot.Width * 20);   // frame, menu, palettes
}
