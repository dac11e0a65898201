// The owner-drawn buttons: their bitmaps and colour legends, the painting, press / release /
// toggle with the menu greying, the window procedure's common handling and the clicks from code.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "core/app_state.h"
#include "shell/info_line.h"
#include "core/messages.h"
#include "shell/own_buttons.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/dib.h"

namespace {

// Checks the owner-drawn buttons on two levels. The drawing tests paint into an off-screen bitmap
// and compare single pixels with the button's own bitmap, whose bottom row is a legend of the
// colours used for painting. The tests on the main frame send mouse messages or call the click
// helpers, then read the button state, the menu greying, the capture and the tool state. An action
// hook records what each click set off, and the shared globals are reset between cases so that one
// case does not colour the next.
const COLORREF Black = RGB(0, 0, 0), White = RGB(255, 255, 255), Grey = RGB(128, 128, 128);
const COLORREF Face = RGB(192, 192, 192), FaceDown = RGB(224, 224, 224);

// The bitmap's pixels, top-down, as COLORREFs.
std::vector<COLORREF> BitmapPixels(HBITMAP bitmap, int* w, int* h) {
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  *w = info.bmWidth;
  *h = info.bmHeight;
  BITMAPINFO bi = {};
  // The negative height asks for the rows top-down, and 32 bits a pixel leave no padding at the
  // row ends, so pixel (x, y) is simply raw[y * w + x].
  bi.bmiHeader = {sizeof bi.bmiHeader, *w, -*h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> raw((size_t)*w * *h);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bitmap, 0, *h, raw.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  std::vector<COLORREF> out;
  // A DIB pixel holds red in bits 16 to 23, a COLORREF holds it in the lowest byte, so red and
  // blue change places: 0x000A141E becomes RGB(10, 20, 30).
  for (uint32_t p : raw) out.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  return out;
}

// A bitmap of w x h of one colour with the legend row given (the rest of the row face grey).
HBITMAP LegendBitmap(int w, int h, COLORREF picture, const std::vector<COLORREF>& legend) {
  std::vector<uint32_t> raw((size_t)w * h);
  auto put = [&](int x, int y, COLORREF c) {
    raw[(size_t)y * w + x] = (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
  };
  for (int y = 0; y < h - 1; ++y)
    for (int x = 0; x < w; ++x) put(x, y, picture);
  // The last row is the legend; columns beyond the given entries are filled with the face colour,
  // which also makes them pairs of equal colours.
  for (int x = 0; x < w; ++x) put(x, h - 1, x < (int)legend.size() ? legend[x] : Face);
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof bi.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  // The handle passes to the caller, who has to delete it.
  HBITMAP b = CreateCompatibleBitmap(screen, w, h);
  SetDIBits(screen, b, 0, h, raw.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return b;
}

// Every bitmap the buttons name, from the button table itself.
std::vector<std::string> ButtonBitmapNames() {
  struct Group { int Id, Count; } groups[] = {{ButtonGroupBond, BondButtonCount}, {ButtonGroupGraphic, GraphicButtonCount},
                                              {ButtonGroupArrow, ArrowButtonCount}, {ButtonGroupShortcut, ShortcutButtonCount},
                                              {ButtonGroupCompass, CompassButtonCount}};
  std::vector<std::string> names;
  for (const Group& g : groups)
    for (int i = 0; i < g.Count; ++i) {
      char text[256];
      int is_bitmap = 0;
      UINT alignment = 0;
      OwnButtonFace(g.Id, i, text, &is_bitmap, &alignment);
      // Buttons that show text, and those without a name, are left out, so the list can be shorter
      // than the sum of the group counts.
      if (is_bitmap && text[0]) names.push_back(text);
    }
  return names;
}

TEST(ButtonArt, EveryBitmapLoadsWithItsLegendAndOneSizePerFamily) {
  std::vector<std::string> names = ButtonBitmapNames();
  // 94 names in all. A button added to the table with a bitmap of its own changes this sum.
  EXPECT_EQ(13u + 8 + 33 + 34 + 6, names.size());
  names.push_back("TextButton");
  std::map<char, SIZE> family_size;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), name.c_str());
    ASSERT_TRUE(b);
    int w, h;
    std::vector<COLORREF> px = BitmapPixels(b, &w, &h);
    DeleteObject(b);
    ASSERT_GE(w, 20);
    // The legend starts at the first pixel of the last row. Its first ten entries have fixed
    // places; from index 10 on it holds pairs, the colour to replace followed by the colour shown
    // while pressed.
    const COLORREF* legend = &px[(size_t)(h - 1) * w];
    EXPECT_EQ(Black, legend[0]);
    EXPECT_EQ(White, legend[2]);
    EXPECT_EQ(Grey, legend[4]);
    EXPECT_EQ(Face, legend[6]);
    EXPECT_EQ(FaceDown, legend[7]);
    EXPECT_EQ(Black, legend[8]);
    EXPECT_NE(legend[10], legend[11]);   // the face lightens while pressed
    // The text button must have a proper legend too, but its size belongs to no family.
    if (name == "TextButton") continue;
    // Bonds, arrow styles and compass types share one size; shortcuts and graphic tools their own.
    const char family = name[0] == 'N' || name[0] == 'K' || name[0] == 'B' || name[0] == 'C' ? 'B' : name[0];
    auto known = family_size.find(family);
    // The first bitmap of a family sets the size and each later one has to match it. Names
    // starting with N, K, B or C count as one family, any other name goes by its first letter.
    if (known == family_size.end()) family_size[family] = {w, h};
    else EXPECT_TRUE(known->second.cx == w && known->second.cy == h);
  }
  EXPECT_EQ(3u, family_size.size());
}

class ButtonPaint : public UiTest {};

TEST_F(ButtonPaint, ReleasedAndPressedFramesAndTheContentOffset) {
  HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), "B_sb");
  int w, h;
  std::vector<COLORREF> picture = BitmapPixels(b, &w, &h);
  // The picture is w by h - 1 without its legend row. Released it starts at 2, leaving 3 pixels on
  // the right and below (2 + w + 3); pressed it starts at 3 and leaves 2. Both add up to w + 5 by
  // h + 4, so the picture moves by one pixel without being cut.
  const RECT client = {0, 0, w + 5, h + 4};
  const int right = client.right - 1, bottom = client.bottom - 1;
  for (uint16_t state : {0, 1}) {
    SCOPED_TRACE(state);
    // The odd background colour shows up any frame pixel the painting leaves out.
    TestDib dib(client.right, client.bottom, RGB(1, 2, 3));
    OwnButtonDrawBitmap(dib.Dc, client, state, b, nullptr, 0);
    EXPECT_EQ(Black, dib.Pixel(0, 0));
    EXPECT_EQ(Black, dib.Pixel(right, bottom));
    const int offset = state ? 3 : 2;
    if (!state) {
      EXPECT_EQ(White, dib.Pixel(1, 5));           // highlight up the left
      EXPECT_EQ(Grey, dib.Pixel(5, bottom - 1));   // double shadow along the bottom
      EXPECT_EQ(Grey, dib.Pixel(5, bottom - 2));
    } else {
      EXPECT_EQ(White, dib.Pixel(5, bottom - 1));    // pressed: light edge at the bottom
      EXPECT_EQ(Grey, dib.Pixel(1, 5));              // dark edge up the left
      EXPECT_EQ(FaceDown, dib.Pixel(2, 5));          // and the second highlight inside it
    }
    // The picture stands at the offset; pressed, its face colour is replaced by the legend's pair.
    int differ = 0;
    // The legend row is not part of the visible picture, hence h - 1. Differences are counted so
    // that a wrong picture gives one failure instead of one for every pixel.
    for (int y = 0; y < h - 1; ++y)
      for (int x = 0; x < w; ++x) {
        COLORREF want = picture[(size_t)y * w + x];
        if (state && want == Face) want = FaceDown;
        if (dib.Pixel(offset + x, offset + y) != want) ++differ;
      }
    EXPECT_EQ(0, differ);
    if (state) dib.SaveBmp(ArtefactPath("button_pressed.bmp"));
  }
  DeleteObject(b);
}

TEST_F(ButtonPaint, RecolouringStopsAtTheFirstEqualPairAndNeverAccumulates) {
  // In the first row A becomes B, then the equal pair C, C ends the list and A to D is never
  // reached. In the second the equal pair comes first, so A stays A. In the third both pairs match
  // A and the earlier one decides, giving B.
  const COLORREF A = RGB(10, 20, 30), B = RGB(40, 50, 60), C = RGB(70, 80, 90), D = RGB(0, 200, 0);
  struct Row { const char* Name; std::vector<COLORREF> Pairs; COLORREF Picture, Shown; } rows[] = {
      {"first pair applies", {A, B, C, C, A, D}, A, B},
      {"after an equal pair nothing applies", {C, C, A, B}, A, A},
      {"the first matching pair wins", {A, B, A, D}, A, B},
      {"no pair: own colours", {A, A}, A, A},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // These ten entries fill the fixed places 0 to 9, so that the pairs of the row start at index
    // 10.
    std::vector<COLORREF> legend = {Black, Black, White, Grey, Grey, White, Face, FaceDown, Black, Face};
    // The padding up to 20 entries consists of face colour pairs, which are equal and so end the
    // list after the row's own pairs. The 20 entries fit into the bitmap's width of 24.
    legend.insert(legend.end(), row.Pairs.begin(), row.Pairs.end());
    while (legend.size() < 20) legend.push_back(Face);
    HBITMAP b = LegendBitmap(24, 12, row.Picture, legend);
    for (int round = 0; round < 2; ++round) {   // painted twice: the same picture
      TestDib dib(30, 16);
      OwnButtonDrawBitmap(dib.Dc, {0, 0, 30, 16}, 1, b, nullptr, 0);
      // With the pressed offset of 3 this is picture pixel (7, 5), well inside the 11 picture
      // rows.
      EXPECT_EQ(row.Shown, dib.Pixel(10, 8));
    }
    // Drawn released after two pressed paintings, the same bitmap must still show its original
    // colour: recolouring must not be written back into the bitmap.
    TestDib released(30, 16);
    OwnButtonDrawBitmap(released.Dc, {0, 0, 30, 16}, 0, b, nullptr, 0);
    EXPECT_EQ(row.Picture, released.Pixel(10, 8));
    DeleteObject(b);
  }
}

// Ink of a text button: pixels in the text colour inside the face, and the leftmost one.
struct Ink { int Count, Left; };
// Draws the text on an 86 by 18 button and counts the black pixels. Only x from 3 to 81 and y from
// 3 to 13 are searched, which keeps the black outline out of the count. Without any ink Left stays
// 999, a value beyond the button's width.
Ink TextInk(const char* text, UINT alignment, uint16_t state = 0) {
  TestDib dib(86, 18);
  HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), "TextButton");
  OwnButtonDrawBitmap(dib.Dc, {0, 0, 86, 18}, state, b, text, alignment);
  DeleteObject(b);
  Ink ink = {0, 999};
  for (int y = 3; y < 14; ++y)
    for (int x = 3; x < 82; ++x)
      if (dib.Pixel(x, y) == Black) {
        ++ink.Count;
        ink.Left = std::min(ink.Left, x);
      }
  return ink;
}

TEST_F(ButtonPaint, TextButtonsLongSymbolsLeftAndTheMiddleDotTwiceAsHigh) {
  TestDib dib(40, 18);
  // Taken after the DIB was made and before the first bitmap is loaded. The DIB lives until the
  // end of the test, so it weighs equally in both counts and only handles left behind by the
  // drawing make a difference.
  const int gdi_free = GdiHandlesFree();
  HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), "TextButton");
  OwnButtonDrawBitmap(dib.Dc, {0, 0, 40, 18}, 0, b, "", DT_CENTER);
  EXPECT_EQ(Face, dib.Pixel(20, 9));
  OwnButtonDrawBitmap(dib.Dc, {0, 0, 40, 18}, 1, b, "", DT_CENTER);
  EXPECT_EQ(FaceDown, dib.Pixel(20, 9));
  DeleteObject(b);

  const Ink left = TextInk("CH_3", DT_LEFT), centred = TextInk("CH_3", DT_CENTER);
  EXPECT_GT(left.Count, 0);
  EXPECT_LT(left.Left, 8);
  // Both texts are the same, so the distance between their left edges comes from the alignment
  // alone.
  EXPECT_GT(centred.Left, left.Left + 15);
  // One middle dot alone is drawn at twice the font height: more ink than two dots of the font.
  EXPECT_GT(TextInk("\xB7", DT_CENTER).Count, TextInk("\xB7\xB7", DT_CENTER).Count);
  for (uint16_t state : {0, 1}) OwnButtonDraw(dib.Dc, {0, 0, 40, 18}, state, "S_au", 1, 0);
  EXPECT_EQ(gdi_free, GdiHandlesFree());   // pens, brushes, fonts and the memory DC all deleted
}

TEST_F(ButtonPaint, MissingBitmapsReportOnceAndDrawNothing) {
  // The error flags are global, so they are cleared before the test and again after it.
  ErrorFlags = 0;
  HWND a = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 30, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  // Two windows and two different names, yet one message box: the report is made once altogether,
  // not once for each bitmap or button.
  OwnButtonPaint(a, "NoSuchBitmap", 1, 0);
  OwnButtonPaint(b, "NoSuchBitmapEither", 1, 0);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Laden einer Bitmapdatei", UiFake.Boxes[0].Text);
  EXPECT_TRUE(ErrorFlags & ErrorBitmap);
  RECT update;
  // No update region may remain even though nothing was drawn; Windows would otherwise go on
  // sending WM_PAINT to the window.
  EXPECT_FALSE(GetUpdateRect(a, &update, FALSE));   // validated all the same
  DestroyWindow(a);
  DestroyWindow(b);
  ErrorFlags = 0;
}

TEST(BitmapDrawTest, SourceOffsetOnlyWithCopyAndSixteenBitPlaces) {
  HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), "S_dl");   // a red cross on grey
  int w, h;
  std::vector<COLORREF> px = BitmapPixels(b, &w, &h);
  TestDib dib(64, 64, White);
  // Only the low 16 bits of the place count, so 0x10000 + 5 means 5. With the source offset (2,
  // 3), target (5, 5) shows source (2, 3) and target (11, 9) shows source (8, 7).
  BitmapDraw(dib.Dc, 0x10000 + 5, 5, 2, 3, b, SRCCOPY);
  EXPECT_EQ(px[3 * w + 2], dib.Pixel(5, 5));
  EXPECT_EQ(px[(3 + 4) * w + 2 + 6], dib.Pixel(11, 9));
  // On black an OR leaves the source colours as they are, so the pixels can be compared directly.
  // Without the offset target (11, 9) shows source (6, 4).
  dib.Fill(Black);
  BitmapDraw(dib.Dc, 5, 5, 2, 3, b, SRCPAINT);   // the offset is not used: black | px = px
  EXPECT_EQ(px[0], dib.Pixel(5, 5));
  EXPECT_EQ(px[4 * w + 6], dib.Pixel(11, 9));
  DeleteObject(b);
}

// Button tests on the main frame: its palettes and bar made the buttons.
class Buttons : public FrameTest {
 protected:
  void SetUp() override {
    // The frame is built before the hook is set, so nothing done at its creation gets into the
    // list.
    FrameTest::SetUp();
    Actions.clear();
    OwnButtonActionTrace = [](int group, int index, int right) {
      // The id is the group's base plus the index, 203 for bond button 3. The lock count has to be
      // read here, while the action is running, because it is back at 0 once the click is over.
      Actions.push_back({group + index, right, BuffersLocked});
    };
  }
  void TearDown() override {
    OwnButtonActionTrace = nullptr;
    FrameTest::TearDown();
  }
  struct Action { int Id, Right, Locks; };
  static std::vector<Action> Actions;
  HMENU Menu() const { return GetMenu(Frame); }
  std::string MenuGreying() const {
    std::string s;
    // One character for each of the six menus, '1' for enabled and '0' for greyed, the same
    // notation MenuBarEnable takes. A missing menu also reads as '0', since GetMenuState then
    // returns all bits set.
    for (int i = 0; i < 6; ++i) s += (GetMenuState(Menu(), i, MF_BYPOSITION) & MF_GRAYED) ? '0' : '1';
    return s;
  }
};
std::vector<Buttons::Action> Buttons::Actions;

TEST_F(Buttons, AutoChemButtonHoldsThreeWhenPressed) {
  HWND autochem = OwnButtonHandles.Shortcut[ShortcutAutoChem];
  // Whichever state is asked for, 1 or 2, this button stores 3; toggling it from released gives 3
  // as well.
  for (uint16_t state : {1, 2}) {
    OwnButtonPress(autochem, state);
    EXPECT_EQ(3, OwnButtonState(autochem));
    OwnButtonRelease(autochem);
    EXPECT_EQ(0, OwnButtonState(autochem));
  }
  OwnButtonToggle(autochem);
  EXPECT_EQ(3, OwnButtonState(autochem));
}

TEST_F(Buttons, ModeButtonsGreyTheMenuBarAndPreviewEveryOtherMenu) {
  struct Row { int Index; const char* Pressed; } rows[] = {
      {ShortcutPointMove, "000000"}, {ShortcutRotate3D, "000000"}, {ShortcutRotateZ, "000000"},
      {ShortcutBondAlign, "000000"}, {ShortcutPreview, "101010"}, {ShortcutPlane, "111111"}, {ShortcutMicro, "111111"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Index);
    HWND b = OwnButtonHandles.Shortcut[row.Index];
    // Each row needs a fully enabled bar to start from, or greying left by the previous button
    // would pass for its own.
    ASSERT_EQ("111111", MenuGreying());
    OwnButtonPress(b, 1);
    EXPECT_EQ(1, OwnButtonState(b));
    EXPECT_EQ(row.Pressed, MenuGreying());
    OwnButtonRelease(b);
    EXPECT_EQ("111111", MenuGreying());
  }
  // A button already in the state asked for changes nothing, the menus included.
  HWND move = OwnButtonHandles.Shortcut[ShortcutPointMove];
  OwnButtonPress(move, 1);
  // The bar is enabled by hand while the button stays down. Had the second press gone through, it
  // would have greyed the menus again; the second release below is tried the same way against a
  // greyed bar.
  MenuBarEnable("111111");
  OwnButtonPress(move, 1);
  EXPECT_EQ("111111", MenuGreying());
  OwnButtonRelease(move);
  MenuBarEnable("000000");
  OwnButtonRelease(move);
  EXPECT_EQ("000000", MenuGreying());
  // Starting from "000000", the first and third menus are enabled, the second keeps its state and
  // those beyond the end of the string are left alone, which gives "101000".
  MenuBarEnable("1-1");   // '-' keeps
  EXPECT_EQ("101000", MenuGreying());
  MenuBarEnable("111111111");   // longer than the bar
  EXPECT_EQ("111111", MenuGreying());
}

TEST_F(Buttons, FileMenuEnableGreysTheBrowsingCommandsOnly) {
  HMENU file = GetSubMenu(Menu(), 0);
  FileMenuEnable(0);
  for (UINT id : {101, 102, 114, 105, 106, 107, 109, 113}) EXPECT_TRUE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << id;
  // These commands must stay usable in the same state, so a greying of the whole menu would fail
  // here.
  for (UINT id : {103, 108, 110, 111, 112}) EXPECT_FALSE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << id;
  FileMenuEnable(1);
  for (UINT id : {101, 102, 114, 105, 106, 107, 109, 113}) EXPECT_FALSE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << id;
}

TEST_F(Buttons, PressHoldsTheCaptureAndLocksTheBuffersAroundTheAction) {
  HWND bond = OwnButtonHandles.Bond[3];
  // Set beforehand to show that pressing a button clears it.
  ToolState.SwallowNextClick = 1;
  SendMessageA(bond, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(1, ButtonHeld);
  EXPECT_EQ(bond, GetCapture());
  EXPECT_EQ(0, ToolState.SwallowNextClick);
  SendMessageA(bond, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(0, ButtonHeld);
  EXPECT_EQ(nullptr, GetCapture());
  SendMessageA(bond, WM_RBUTTONDOWN, 0, 0);
  SendMessageA(bond, WM_RBUTTONUP, 0, 0);
  // Two full clicks make two actions, one for each press and release, the left one first.
  ASSERT_EQ(2u, Actions.size());
  EXPECT_EQ(203, Actions[0].Id);
  EXPECT_EQ(0, Actions[0].Right);
  EXPECT_EQ(1, Actions[1].Right);
  for (const Action& a : Actions) EXPECT_GT(a.Locks, 0);
  EXPECT_EQ(0, BuffersLocked);
}

TEST_F(Buttons, WhileTheTemplateChooserIsShownOnlyTemplatesAndViewButtonsTakeClicks) {
  ToolState.TemplateChooserMode = 1;
  std::vector<HWND> all;
  const OwnButtonHandleSet& h = OwnButtonHandles;
  for (HWND b : h.Switch) all.push_back(b);
  for (HWND b : h.Bond) all.push_back(b);
  for (HWND b : h.Atom) all.push_back(b);
  for (HWND b : h.Ring) all.push_back(b);
  for (HWND b : h.Graphic) all.push_back(b);
  for (HWND b : h.Arrow) all.push_back(b);
  all.push_back(h.Aromatic);
  for (HWND b : h.Template) all.push_back(b);
  for (HWND b : h.Shortcut) all.push_back(b);
  for (HWND b : all) {
    // A null handle would make SendMessage do nothing, and the button would wrongly count as
    // blocked.
    ASSERT_TRUE(b);
    SendMessageA(b, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(b, WM_LBUTTONUP, 0, 0);
  }
  std::set<int> passed;
  for (const Action& a : Actions) passed.insert(a.Id);
  // Ids from 1000 on are shortcut buttons, 1200 is the template group; no bond, atom, ring,
  // graphic or arrow button gets through.
  EXPECT_EQ((std::set<int>{1007, 1016, 1017, 1018, 1019, 1020, 1026, 1027, 1200}), passed);
  // Both template buttons report index 0, so the set above shows them once and the count has to be
  // taken from the list.
  EXPECT_EQ(2, std::count_if(Actions.begin(), Actions.end(), [](const Action& a) { return a.Id == 1200; }));
  ToolState.TemplateChooserMode = 0;
}

TEST_F(Buttons, HintsByGroupAndTheShortcutRule) {
  // Held is the state of the mouse button. Bond 12 gives hint 13 and compass type 5 gives 1306.
  // The polygon button, ring 5, changes from 52 to 51 once a ring size is set. While held,
  // shortcuts 0 and 25 give 0, meaning no hint, but 21 gives 3205.
  struct Row { int Group, Index; uint16_t Held; int Hint; void (*Set)(); } rows[] = {
      {ButtonGroupSwitch, 1, 0, 151, nullptr},
      {ButtonGroupBond, 12, 0, 13, nullptr},
      {ButtonGroupAtom, 0, 0, 31, nullptr},
      {ButtonGroupAtom, 17, 0, 21, nullptr},
      {ButtonGroupRing, 4, 0, 41, nullptr},
      {ButtonGroupRing, 5, 0, 52, nullptr},
      {ButtonGroupRing, 5, 0, 51, [] { ToolState.PolygonRingSize = 9; }},
      {ButtonGroupGraphic, 7, 0, 137, nullptr},
      {ButtonGroupArrow, 14, 0, 701, nullptr},
      {ButtonGroupArrow, 15, 0, 702, nullptr},
      {ButtonGroupArrow, 32, 0, 703, nullptr},
      {ButtonGroupAromatic, 0, 0, 76, nullptr},
      {ButtonGroupCompass, 5, 0, 1306, nullptr},
      {ButtonGroupTemplate, 0, 0, 1492, nullptr},
      {ButtonGroupTemplate, 0, 0, 1493, [] { ToolState.TemplatePlaced = 1; }},
      {ButtonGroupTemplate, 0, 0, 1494, [] { ToolState.TemplatePlaced = 1; ToolState.TemplateChooserMode = 1; }},
      {ButtonGroupShortcut, 0, 0, 60, nullptr},
      {ButtonGroupShortcut, 0, 1, 0, nullptr},
      {ButtonGroupShortcut, 34, 0, 128, nullptr},
      {ButtonGroupShortcut, 25, 1, 0, nullptr},
      {ButtonGroupShortcut, 18, 1, 112, nullptr},
      {ButtonGroupShortcut, 18, 0, 113, [] { ToolState.PreviewSwitch = 1; }},
      {ButtonGroupShortcut, 21, 1, 3205, nullptr},
      {ButtonGroupShortcut, 22, 1, 3206, nullptr},
      {ButtonGroupShortcut, 23, 1, 3207, nullptr},
      {ButtonGroupShortcut, 26, 1, 3102, nullptr},
      {ButtonGroupShortcut, 27, 1, 3105, nullptr},
      {ButtonGroupShortcut, 28, 1, 3101, nullptr},
  };
  for (const Row& row : rows) {
    // Goes back to the defaults first, so that what one row's Set changes does not reach the next
    // row.
    ToolStateInit();
    if (row.Set) row.Set();
    EXPECT_EQ(row.Hint, OwnButtonHint(row.Group, row.Index, row.Held)) << row.Group + row.Index << " held " << row.Held;
  }
  ToolStateInit();
  // Through the window: a pointer over the button shows the hint, not while another is held.
  SystemParameters.InfoLine = 1;
  SendMessageA(OwnButtonHandles.Shortcut[ShortcutRuler], WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(62, InfoMessageCurrent);
  // With a button held, the second shortcut has no hint and the old message 62 stays, while the
  // save button still brings up its own, 3105.
  ButtonHeld = 1;
  SendMessageA(OwnButtonHandles.Shortcut[ShortcutMicro], WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(62, InfoMessageCurrent);
  SendMessageA(OwnButtonHandles.Shortcut[ShortcutSave], WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(3105, InfoMessageCurrent);
  ButtonHeld = 0;
  SendMessageA(OwnButtonHandles.Bond[2], WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(3, InfoMessageCurrent);
}

TEST_F(Buttons, ClicksFromCode) {
  ButtonClickSend(ShortcutZoomBox);   // complete on return
  EXPECT_EQ(1, ToolState.ZoomBoxMode);
  EXPECT_EQ(1, OwnButtonState(OwnButtonHandles.Shortcut[ShortcutZoomBox]));
  EXPECT_EQ(0, ButtonHeld);
  ButtonClickPost(ShortcutZoomBox);   // only after the loop ran
  EXPECT_EQ(1, ToolState.ZoomBoxMode);
  // The posted click waits in the thread's queue; draining it here delivers the click, which
  // switches the zoom box off again.
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(0, ToolState.ZoomBoxMode);
  EXPECT_EQ(0, OwnButtonState(OwnButtonHandles.Shortcut[ShortcutZoomBox]));
  Actions.clear();
  ButtonRightClickSend(ShortcutGridFiner);
  // A press alone holds the button but runs no action; that comes with the release, so the three
  // pairs here leave three entries in the list.
  ButtonLeftDownSend(ShortcutCancel);
  EXPECT_EQ(1, ButtonHeld);
  ButtonLeftUpSend(ShortcutCancel);
  ButtonRightDownSend(ShortcutRuler);
  ButtonRightUpSend(ShortcutRuler);
  ASSERT_EQ(3u, Actions.size());
  EXPECT_TRUE(Actions[0].Id == 1013 && Actions[0].Right == 1);
  EXPECT_TRUE(Actions[1].Id == 1025 && Actions[1].Right == 0);
  EXPECT_TRUE(Actions[2].Id == 1001 && Actions[2].Right == 1);
  EXPECT_EQ(0, ButtonHeld);
  ButtonClickSend(99);   // no such button: nothing
  ShortcutButtonRelease(ShortcutZoomBox);
  // Pressed and released without an action, as the grid and ring tools show their choice.
  Actions.clear();
  ShortcutButtonPress(ShortcutGridSquare, 1);
  EXPECT_EQ(1, OwnButtonState(OwnButtonHandles.Shortcut[ShortcutGridSquare]));
  // Sets the state directly, without a click, so that the release has something to undo.
  OwnButtonStateInit(OwnButtonHandles.Ring[2], 1);
  RingButtonRelease(2);
  // -1 and 6 lie just outside the ring buttons 0 to 5 and must be ignored.
  RingButtonRelease(-1);
  RingButtonRelease(6);
  EXPECT_EQ(0, OwnButtonState(OwnButtonHandles.Ring[2]));
  EXPECT_TRUE(Actions.empty());
}

}  // namespace
