// The tool palettes: their buttons and start states, the column layout, the atom button labels
// and the extents of the button bitmaps.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include "core/tool_state.h"
#include "core/app_state.h"
#include "shell/dialog_helpers.h"
#include "shell/main_frame.h"
#include "core/messages.h"
#include "shell/own_buttons.h"
#include "shell/palettes.h"
#include "tests/shell/frame_fixture.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Metrics of the program's bitmaps (bond 24 x 21, shortcut 22 x 21, graphic 38 x 25, plus 5 each)
// and a text row of 18 pixels.
struct Metrics {
  // The layout functions read these globals, so the old values are saved before fixed ones are
  // set, which makes the expected coordinates independent of the loaded bitmaps.
  Metrics() {
    saved = {BorderWidth, BondButtonSize, ShortcutButtonSize, GraphicButtonSize, LabelRowHeight, PaletteWidth};
    BorderWidth = 1;
    BondButtonSize = {29, 26};
    ShortcutButtonSize = {27, 26};
    GraphicButtonSize = {43, 30};
    LabelRowHeight = 18;
    PaletteWidth = 91;
  }
  // Puts the globals back when the test's local object goes out of scope, so later tests in the
  // same process see the values they had before.
  ~Metrics() {
    BorderWidth = saved.b;
    BondButtonSize = saved.bond;
    ShortcutButtonSize = saved.shortcut;
    GraphicButtonSize = saved.graphic;
    LabelRowHeight = saved.t;
    PaletteWidth = saved.w;
  }
  // The brace list in the constructor fills these fields by position, so their order must match
  // the order of the values there.
  struct { int b; SIZE bond, shortcut, graphic; int t, w; } saved;
};

using Places = std::map<int, RECT>;
// The result is keyed by button ID. A button that is not shown still gets an entry, with all four
// numbers 0, so the count is the same at any tested height.
Places Chemistry(int height) {
  ButtonPlace p[ChemistryButtonCount];
  const int n = ChemistryPaletteLayout(height, p);
  EXPECT_EQ(ChemistryButtonCount, n);
  Places out;
  for (int i = 0; i < n; ++i) out[p[i].Id] = {p[i].X, p[i].Y, p[i].Width, p[i].Height};
  return out;
}
Places Graphics() {
  ButtonPlace p[GraphicsButtonCount];
  const int n = GraphicsPaletteLayout(p);
  EXPECT_EQ(GraphicsButtonCount, n);
  Places out;
  for (int i = 0; i < n; ++i) out[p[i].Id] = {p[i].X, p[i].Y, p[i].Width, p[i].Height};
  return out;
}
// Places as (x, y, width, height).
bool Is(const Places& places, int id, RECT want) {
  // A lookup with find keeps a missing button apart from a hidden one: it fails even when the
  // wanted place is all zeros.
  auto found = places.find(id);
  if (found == places.end()) return false;
  const RECT& r = found->second;
  return r.left == want.left && r.top == want.top && r.right == want.right && r.bottom == want.bottom;
}

TEST(PaletteLayout, ChemistryPaletteByHeight) {
  Metrics m;
  // A tall palette shows the 32 long symbols there are, the rings right below them.
  struct Row { int Height; int LongShown; int RingY; } rows[] = {{600, 15, 557}, {300, 1, 319}, {100, 1, 319}, {2000, 32, 846}};
  // The ring row lies at 302 + 17 * LongShown, so 15 symbols give 557. At height 600 the second
  // ring row ends at 557 + 17 + 18 = 592, and one more symbol would push it to 609. Heights 300
  // and 100 still show one symbol, although the rings then end below the palette.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Height);
    const Places p = Chemistry(row.Height);
    EXPECT_TRUE(Is(p, 100, {2, 2, 87, 25}));
    // Neighbours overlap by the border of 1: columns are 29 - 1 = 28 apart (3, 31, 59) and rows 25
    // - 1 = 24 apart, which puts the fourth row at 50 + 3 * 24 = 122.
    EXPECT_TRUE(Is(p, 200, {3, 50, 29, 25}));
    EXPECT_TRUE(Is(p, 202, {59, 50, 29, 25}));
    EXPECT_TRUE(Is(p, 211, {59, 122, 29, 25}));
    EXPECT_TRUE(Is(p, 212, {31, 148, 29, 25}));   // alone in the middle of the fifth row, 2 lower
    EXPECT_TRUE(Is(p, 300, {3, 184, 29, 18}));
    EXPECT_TRUE(Is(p, 308, {59, 218, 29, 18}));
    EXPECT_TRUE(Is(p, 1200, {2, 243, 86, 18}));
    EXPECT_TRUE(Is(p, 309, {2, 268, 86, 18}));
    for (int i = 0; i < 32; ++i) {
      if (i < row.LongShown) EXPECT_TRUE(Is(p, 309 + i, {2, 268 + 17 * i, 86, 18})) << i;
      else EXPECT_TRUE(Is(p, 309 + i, {0, 0, 0, 0})) << i;
    }
    EXPECT_TRUE(Is(p, 400, {2, row.RingY, 18, 18}));
    EXPECT_TRUE(Is(p, 404, {70, row.RingY, 18, 18}));
    // Five narrow rings fill the first row at steps of 17. The second row uses double-width
    // buttons of 18 + 17 = 35, one at each edge.
    EXPECT_TRUE(Is(p, 405, {2, row.RingY + 17, 35, 18}));
    EXPECT_TRUE(Is(p, 900, {53, row.RingY + 17, 35, 18}));
  }
}

TEST(PaletteLayout, GraphicsPaletteArrowFamiliesApartAndTheFileObjectNeverPlaced) {
  Metrics m;
  const Places p = Graphics();
  EXPECT_TRUE(Is(p, 101, {2, 2, 87, 25}));
  EXPECT_TRUE(Is(p, 500, {3, 41, 43, 29}));
  EXPECT_TRUE(Is(p, 501, {45, 41, 43, 29}));
  EXPECT_TRUE(Is(p, 505, {45, 97, 43, 29}));
  // Buttons stand two to a row, 42 apart across and 28 down. 507 keeps the right-hand place of the
  // fourth row, so leaving out 506 makes a gap on the left and moves nothing.
  EXPECT_TRUE(Is(p, 507, {45, 125, 43, 29}));
  EXPECT_EQ(0u, p.count(506));
  EXPECT_TRUE(Is(p, 1200, {3, 167, 86, 18}));
  EXPECT_TRUE(Is(p, 700, {2, 206, 29, 25}));
  // Arrow styles stand three to a row with rows 24 apart: 714 is in the fifth row, 206 + 4 * 24 =
  // 302. The two extra gaps add up, so 724 in the ninth row is at 206 + 8 * 24 + 4 = 402.
  EXPECT_TRUE(Is(p, 714, {58, 302, 29, 25}));
  EXPECT_TRUE(Is(p, 715, {2, 328, 29, 25}));   // 2 pixels before the circle arrows
  EXPECT_TRUE(Is(p, 723, {58, 376, 29, 25}));
  EXPECT_TRUE(Is(p, 724, {2, 402, 29, 25}));   // and 2 before the Bezier arrows
  EXPECT_TRUE(Is(p, 732, {58, 450, 29, 25}));
  for (int tool = 1; tool <= 14; ++tool) EXPECT_EQ(tool == 3 || tool == 9 || tool == 10, ArrowStylesShown(tool)) << tool;
}

class Palettes : public FrameTest {};

TEST_F(Palettes, ButtonsIdsAndStartStates) {
  const OwnButtonHandleSet& h = OwnButtonHandles;
  EXPECT_EQ(100, GetDlgCtrlID(h.Switch[0]));
  EXPECT_EQ(101, GetDlgCtrlID(h.Switch[1]));
  EXPECT_EQ(ShellWindows.ChemistryPalette, GetParent(h.Switch[0]));
  EXPECT_EQ(ShellWindows.GraphicsPalette, GetParent(h.Switch[1]));
  for (int i = 0; i < BondButtonCount; ++i) EXPECT_EQ(200 + i, GetDlgCtrlID(h.Bond[i]));
  for (int i = 0; i < AtomButtonCount; ++i) EXPECT_EQ(300 + i, GetDlgCtrlID(h.Atom[i]));
  for (int i = 0; i < RingButtonCount; ++i) EXPECT_EQ(400 + i, GetDlgCtrlID(h.Ring[i]));
  for (int i = 0; i < GraphicButtonCount; ++i) EXPECT_EQ(500 + i, GetDlgCtrlID(h.Graphic[i]));
  for (int i = 0; i < ArrowButtonCount; ++i) EXPECT_EQ(700 + i, GetDlgCtrlID(h.Arrow[i]));
  for (int i = 0; i < ShortcutButtonCount; ++i) EXPECT_EQ(1000 + i, GetDlgCtrlID(h.Shortcut[i]));
  EXPECT_EQ(900, GetDlgCtrlID(h.Aromatic));
  EXPECT_EQ(1200, GetDlgCtrlID(h.Template[0]));
  // Both template buttons have the same ID, so the ID alone does not tell them apart and code has
  // to use the handles.
  EXPECT_EQ(1200, GetDlgCtrlID(h.Template[1]));
  EXPECT_NE(h.Template[0], h.Template[1]);
  // Single bond, plain carbon, line and arrow style 0 pressed; everything else released.
  auto pressed = [](HWND* b, int n) {
    int mask = 0;
    // One bit stands for each of the first 30 buttons; those from index 30 on share bit 30, which
    // keeps the shift inside an int. A result of 1 therefore means that button 0 is pressed and no
    // other.
    for (int i = 0; i < n; ++i) mask |= OwnButtonState(b[i]) ? 1 << std::min(i, 30) : 0;
    return mask;
  };
  EXPECT_EQ(1, pressed(OwnButtonHandles.Bond, BondButtonCount));
  EXPECT_EQ(1, pressed(OwnButtonHandles.Atom, AtomButtonCount));
  EXPECT_EQ(1, pressed(OwnButtonHandles.Graphic, GraphicButtonCount));
  EXPECT_EQ(1, pressed(OwnButtonHandles.Arrow, ArrowButtonCount));
  EXPECT_EQ(0, pressed(OwnButtonHandles.Ring, RingButtonCount));
  EXPECT_EQ(0, pressed(OwnButtonHandles.Shortcut, ShortcutButtonCount));
  EXPECT_EQ(0, ToolState.CurrentAtomText[0]);
  EXPECT_STREQ("OH", PaletteShortSymbols[6]);
  EXPECT_STREQ("HO&", PaletteLongSymbols[1]);
  // The frame's metrics come from the bitmaps plus 5, and the palette places its buttons.
  EXPECT_EQ(29, BondButtonSize.cx);
  EXPECT_EQ(26, ShortcutButtonSize.cy);
  EXPECT_EQ(43, GraphicButtonSize.cx);
  RECT client;
  GetClientRect(ShellWindows.ChemistryPalette, &client);
  ButtonPlace places[ChemistryButtonCount];
  // The expected places come from the same layout function at the palette's real height, so this
  // loop checks that the windows were moved there and not whether the layout itself is right.
  const int n = ChemistryPaletteLayout(client.bottom, places);
  for (int i = 0; i < n; ++i) {
    HWND b = places[i].Id == 1200 ? h.Template[0] : GetDlgItem(ShellWindows.ChemistryPalette, places[i].Id);
    RECT r;
    GetWindowRect(b, &r);
    // Window rectangles are in screen coordinates, while the layout counts from the palette's
    // client corner. The RECT is converted as two points.
    MapWindowPoints(nullptr, ShellWindows.ChemistryPalette, (POINT*)&r, 2);
    EXPECT_TRUE(r.left == places[i].X && r.top == places[i].Y && r.right - r.left == places[i].Width &&
                r.bottom - r.top == places[i].Height) << places[i].Id;
  }
  // Arrow styles only with an arrow tool.
  EXPECT_FALSE(IsWindowVisible(h.Arrow[0]) || GetWindowLongA(h.Arrow[0], GWL_STYLE) & WS_VISIBLE);
  ToolState.CurrentTool = 9;
  // WM_SIZE makes the palette arrange its buttons again, now with an arrow tool current, and that
  // shows the arrow styles.
  SendMessageA(ShellWindows.GraphicsPalette, WM_SIZE, 0, 0);
  EXPECT_TRUE(GetWindowLongA(h.Arrow[20], GWL_STYLE) & WS_VISIBLE);
}

class PaletteSymbols : public ShellTest {
 protected:
  // The symbol tables are globals that a test overwrites, so they are set back to the built-in
  // labels before and after it.
  void SetUp() override {
    ShellTest::SetUp();
    PaletteSymbolsReset();
  }
  void TearDown() override {
    PaletteSymbolsReset();
    ErrorFlags = 0;
    ShellTest::TearDown();
  }
};

TEST_F(PaletteSymbols, StringsFillTheTablesField_by_field) {
  // Entry 0 is empty in all rows because the first field goes to entry 1. A refused field still
  // uses up its place: in "Na+,K,Mg2,F" entries 1 and 3 keep "C" and "O", while "K" goes to 2 and
  // "F" to 4. In ",C,,D" the comma that opens a field is text and the next one ends it, which
  // gives ",C" and ",D".
  struct Row {
    const char* Name;
    const char* Short;   // string 670, null = the program's own
    const char* Long;
    const char* WantShort[9];
    const char* WantLong[3];
    // The long row has 26 small letters and A to E before "X", which makes "X" the 32nd field, and
    // "Y" is dropped.
    int LongAt32;         // entry 31 is "X" when the 32nd field was read
  } rows[] = {
      {"the program's strings reproduce the built-in tables", nullptr, nullptr,
       {"", "C", "H", "O", "N", "S", "OH", "Cl", "R"}, {"CH_3", "HO&", "COOH"}, 0},
      {"fewer fields keep the rest", "B,Si", "Ph",
       {"", "B", "Si", "O", "N", "S", "OH", "Cl", "R"}, {"Ph", "HO&", "COOH"}, 0},
      {"a comma at a field's start belongs to it", ",C,,D", ",x",
       {"", ",C", ",D", "O", "N", "S", "OH", "Cl", "R"}, {",x", "HO&", "COOH"}, 0},
      {"a field over two characters is refused", "Na+,K,Mg2,F", "a",
       {"", "C", "K", "O", "F", "S", "OH", "Cl", "R"}, {"a", "HO&", "COOH"}, 0},
      {"fields after the eighth and the 32nd are ignored", "1,2,3,4,5,6,7,8,9,10",
       "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z,A,B,C,D,E,X,Y",
       {"", "1", "2", "3", "4", "5", "6", "7", "8"}, {"a", "b", "c"}, 1},
      {"missing strings leave both tables", "", "",
       {"", "C", "H", "O", "N", "S", "OH", "Cl", "R"}, {"CH_3", "HO&", "COOH"}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    PaletteSymbolsReset();
    FakeStrings.Texts.clear();
    // A null leaves no entry in the fake, while an empty text is stored there and plays the
    // missing string.
    if (row.Short) FakeStrings.Texts[670] = row.Short;
    if (row.Long) FakeStrings.Texts[671] = row.Long;
    ErrorFlags = 0;
    PaletteSymbolsInit();
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(row.WantShort[i], PaletteShortSymbols[i]) << i;
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(row.WantLong[i], PaletteLongSymbols[i]) << i;
    EXPECT_STREQ(row.LongAt32 ? "X" : "", PaletteLongSymbols[31]);
    for (const auto& entry : PaletteShortSymbols) EXPECT_EQ(0, entry[2]);   // never past the entry
    // An empty string 670 must raise the error flag and nothing else; refused or surplus fields
    // raise none.
    EXPECT_EQ(row.Short && !row.Short[0] ? ErrorString : 0u, ErrorFlags);
  }
}

TEST_F(PaletteSymbols, BitmapExtentAddsFiveAndKeepsTheSizeOnFailure) {
  // The odd start values show later that a failed call left the size untouched.
  SIZE size = {7, 8};
  EXPECT_EQ(1, BitmapExtent("G_Li", &size));
  // The bitmap is 38 x 25, so the extent with 5 added each way is 43 x 30.
  EXPECT_EQ(43, size.cx);
  EXPECT_EQ(30, size.cy);
  size = {7, 8};
  EXPECT_EQ(0, BitmapExtent("NoSuchBitmap", &size));
  EXPECT_EQ(0, BitmapExtent("NoSuchBitmap", &size));
  EXPECT_EQ(7, size.cx);
  EXPECT_EQ(8, size.cy);
  // Two failed loads in a row raise a single message box.
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Laden einer Bitmapdatei", UiFake.Boxes[0].Text);
  EXPECT_TRUE(ErrorFlags & ErrorBitmap);
}

}  // namespace
