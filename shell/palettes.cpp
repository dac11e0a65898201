// The chemistry and graphics palettes: creating their owner-drawn buttons with the tool state's
// current choices pressed, laying the groups out in a column, painting the background, the atom
// button labels, and the extents of the button bitmaps.
#include "shell/palettes.h"
#include "core/app_state.h"
#include "shell/dialog_helpers.h"
#include "shell/gdi_resources.h"
#include "shell/main_frame.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "shell/own_buttons.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include <algorithm>
#include <cstring>

// Backs the chemistry and graphics palette windows, whose two window procedures follow the same
// course. On WM_CREATE the child buttons are made at size zero and their handles stored in
// OwnButtonHandles; on WM_SIZE a layout function fills an array of places, which PlacesApply turns
// into window moves; on WM_DESTROY the palette clears its own handles again. The layout functions
// touch no window: they compute places from the button sizes, the border width and, for chemistry,
// the client height. The atom label tables hold built-in texts from program start, and creating
// the chemistry palette overlays them with the string resources.
uint16_t PaletteShown = 0;
char PaletteShortSymbols[ShortSymbolCount][ShortSymbolBytes];
char PaletteLongSymbols[LongSymbolCount][LongSymbolBytes];

namespace {

// PaletteSymbolsReset copies these with strcpy into entries of ShortSymbolBytes (3), so a label
// here may have two characters at most.
const char* const ShortBuiltIn[ShortSymbolCount] = {"", "C", "H", "O", "N", "S", "OH", "Cl", "R"};
const char* const LongBuiltIn[] = {"CH_3", "HO&", "COOH", "NH_2", "OAc", "Me", "Et"};
enum { ExtentMargin = 5 };
// The file object button: made for old drawings' sake, never given a place.
enum { FileObjectButton = 6 };

// Runs during static initialization, before a palette window can exist, so the labels are there
// even when the string resources are not found later.
struct Init {
  Init() { PaletteSymbolsReset(); }
} init;

// The button stays at size zero until its palette handles WM_SIZE. For a child window the menu
// argument carries the control id, which GetDlgItem later searches for. The two window words are
// cleared so that the button starts from a known state; a failed creation returns null, which
// PlacesApply skips.
HWND ButtonCreate(HWND parent, int id, bool visible = true) {
  HWND b = CreateWindowA("QorvantaOwnButtonWClass", nullptr, WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 0, 0,
                         parent, (HMENU)(INT_PTR)id, (HINSTANCE)GetWindowLongPtrA(parent, GWLP_HINSTANCE), nullptr);
  if (b) {
    SetWindowWord(b, 0, 0);
    SetWindowWord(b, 2, 0);
  }
  return b;
}

// An index outside the group leaves all its buttons as they were created.
void Press(HWND* buttons, int count, int current) {
  if (current >= 0 && current < count) OwnButtonStateInit(buttons[current], ButtonPressed);
}

// The current atom symbol is the label of the current atom button.
void CurrentAtomTextTake() {
  const int i = ToolState.CurrentAtomSymbol;
  // Indices run on from the short table into the long one: with nine short entries, 8 is the last
  // short label and 9 is long entry 0. A negative index is read as entry 0.
  const char* label = i < ShortSymbolCount ? PaletteShortSymbols[std::max(i, 0)] : PaletteLongSymbols[i - ShortSymbolCount];
  lstrcpynA(ToolState.CurrentAtomText, label, sizeof ToolState.CurrentAtomText);
}

void ChemistryCreate(HWND window) {
  OwnButtonHandleSet& h = OwnButtonHandles;
  h.Switch[0] = ButtonCreate(window, ButtonGroupSwitch);
  for (int i = 0; i < BondButtonCount; ++i) h.Bond[i] = ButtonCreate(window, OwnButtonId(ButtonGroupBond, i));
  Press(h.Bond, BondButtonCount, ToolState.CurrentBondType);
  for (int i = 0; i < AtomButtonCount; ++i) h.Atom[i] = ButtonCreate(window, OwnButtonId(ButtonGroupAtom, i));
  Press(h.Atom, AtomButtonCount, ToolState.CurrentAtomSymbol);
  // Has to come before CurrentAtomTextTake, which copies the label out of these tables; the other
  // way round the tool state would keep the built-in text while the table held the one from the
  // resources.
  PaletteSymbolsInit();
  CurrentAtomTextTake();
  h.Template[0] = ButtonCreate(window, ButtonGroupTemplate);
  for (int i = 0; i < RingButtonCount; ++i) h.Ring[i] = ButtonCreate(window, OwnButtonId(ButtonGroupRing, i));
  h.Aromatic = ButtonCreate(window, ButtonGroupAromatic);
}

void GraphicsCreate(HWND window) {
  OwnButtonHandleSet& h = OwnButtonHandles;
  h.Switch[1] = ButtonCreate(window, ButtonGroupSwitch + 1);
  for (int i = 0; i < GraphicButtonCount; ++i) h.Graphic[i] = ButtonCreate(window, OwnButtonId(ButtonGroupGraphic, i));
  Press(h.Graphic, GraphicButtonCount, ToolState.CurrentGraphicButton);
  h.Template[1] = ButtonCreate(window, ButtonGroupTemplate);
  for (int i = 0; i < ArrowButtonCount; ++i) h.Arrow[i] = ButtonCreate(window, OwnButtonId(ButtonGroupArrow, i));
  Press(h.Arrow, ArrowButtonCount, ToolState.CurrentArrowStyle);
}

// The palette's buttons by id, for moving them to their places.
HWND ButtonOf(int id) {
  const OwnButtonHandleSet& h = OwnButtonHandles;
  const int group = OwnButtonGroupOf(id), i = OwnButtonIndexOf(id);
  // The template group is not resolved here, because its id does not tell which of the two buttons
  // is meant. An index past the end of its group gives null.
  switch (group) {
    case ButtonGroupSwitch: return i < 2 ? h.Switch[i] : nullptr;
    case ButtonGroupBond: return i < BondButtonCount ? h.Bond[i] : nullptr;
    case ButtonGroupAtom: return i < AtomButtonCount ? h.Atom[i] : nullptr;
    case ButtonGroupRing: return i < RingButtonCount ? h.Ring[i] : nullptr;
    case ButtonGroupGraphic: return i < GraphicButtonCount ? h.Graphic[i] : nullptr;
    case ButtonGroupArrow: return i < ArrowButtonCount ? h.Arrow[i] : nullptr;
    case ButtonGroupAromatic: return h.Aromatic;
    default: return nullptr;
  }
}

void PlacesApply(HWND palette, const ButtonPlace* places, int count) {
  for (int i = 0; i < count; ++i) {
    const ButtonPlace& p = places[i];
    // Both palettes create their template button with the same id, so it is looked up among the
    // children of the palette being laid out; the other buttons come from the handle table.
    HWND b = p.Id == ButtonGroupTemplate ? GetDlgItem(palette, ButtonGroupTemplate) : ButtonOf(p.Id);
    if (b) MoveWindow(b, p.X, p.Y, p.Width, p.Height, TRUE);
  }
}

void BackgroundPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  MenuBackgroundDraw(dc, &client, 1);
  EndPaint(window, &paint);
}

template <size_t N>
void Forget(HWND (&handles)[N]) {
  for (HWND& h : handles) h = nullptr;
}

}  // namespace

void MenuBackgroundDraw(HDC dc, const RECT* rects, int count) {
  // Without a menu brush the stock light grey one is used, so the background can be drawn in
  // either case.
  HBRUSH brush = ShellGdiObjects.MenuBrush ? ShellGdiObjects.MenuBrush : (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (int i = 0; i < count; ++i) Rectangle(dc, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  // The former pen and brush go back into the device context so that the menu brush does not stay
  // selected in it; GDI does not delete a brush while it is selected.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
}

void PaletteSymbolsReset() {
  // Clearing first matters for the long table: only its first seven entries have a built-in label,
  // and the others must not keep a text taken from the resources.
  memset(PaletteShortSymbols, 0, sizeof PaletteShortSymbols);
  memset(PaletteLongSymbols, 0, sizeof PaletteLongSymbols);
  for (int i = 0; i < ShortSymbolCount; ++i) strcpy(PaletteShortSymbols[i], ShortBuiltIn[i]);
  for (size_t i = 0; i < sizeof LongBuiltIn / sizeof LongBuiltIn[0]; ++i) strcpy(PaletteLongSymbols[i], LongBuiltIn[i]);
}

int SymbolFieldsTake(const char* text, char* table, int entry_bytes, int first, int count) {
  if (!text) return 0;
  const size_t length = strlen(text);
  size_t p = 0;
  int fields = 0;
  // Because the search starts one character in, a comma at the start of a field becomes part of
  // it: "C,,H" gives the two fields "C" and ",H". A comma at the very end adds no field, since p
  // then equals length.
  while (p < length && fields < count) {
    // The comma that ends a field is looked for from its second character on: no field is empty.
    const char* comma = strchr(text + p + 1, ',');
    const size_t end = comma ? (size_t)(comma - text) : length;
    const size_t n = end - p;
    // A field that is too long still uses up its position, so the later ones stay aligned. With
    // 3-byte entries and first 1, "C,Phe,O" sets entries 1 and 3, leaves entry 2 alone and returns
    // 3.
    if (n < (size_t)entry_bytes) {
      char* entry = table + (size_t)(first + fields) * entry_bytes;
      memcpy(entry, text + p, n);
      memset(entry + n, 0, entry_bytes - n);
    }
    ++fields;
    p = comma ? end + 1 : length;
  }
  return fields;
}

void PaletteSymbolsInit() {
  char text[StringLimit + 1];
  // A missing string leaves the table as it is (StringLoad notes the missing string).
  if (StringLoad(ShortSymbolsStringId, text))
    SymbolFieldsTake(text, &PaletteShortSymbols[0][0], ShortSymbolBytes, 1, ShortSymbolCount - 1);
  // The long list fills from entry 0, whereas the short one starts at 1 to spare entry 0. A list
  // with fewer fields than entries leaves the remaining labels unchanged.
  if (StringLoad(LongSymbolsStringId, text))
    SymbolFieldsTake(text, &PaletteLongSymbols[0][0], LongSymbolBytes, 0, LongSymbolCount);
}

int BitmapExtent(const char* name, SIZE* size) {
  HBITMAP bitmap = LoadBitmapA(ResourceInstance(), name);
  if (!bitmap) {
    ResourceFailureReport(ErrorBitmap, MsgBitmapLoadFailed);
    return 0;
  }
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  // The bitmap is loaded only to be measured, so it is freed as soon as its dimensions are in
  // info.
  DeleteObject(bitmap);
  size->cx = info.bmWidth + ExtentMargin;
  size->cy = info.bmHeight + ExtentMargin;
  return 1;
}

int ChemistryPaletteLayout(int height, ButtonPlace places[ChemistryButtonCount]) {
  const int b = BorderWidth, W = PaletteWidth, Bw = BondButtonSize.cx, Bh = BondButtonSize.cy;
  const int Sh = ShortcutButtonSize.cy, T = LabelRowHeight;
  int n_places = 0;
  auto place = [&](int id, int x, int y, int w, int h) { places[n_places++] = {id, x, y, w, h}; };

  place(ButtonGroupSwitch, 2, 2, W - 4, Sh - 1);
  // Columns and rows advance by the button size less the border, so neighbours overlap by one
  // border width instead of showing a double line. Lb centres the three columns: with W 100, b 1
  // and Bw 30, qx is 29 and Lb is 6, the buttons start at 6, 35 and 64, and the last ends at 94,
  // leaving 6 on either side.
  const int qx = Bw - b, qy = Bh - 1 - b, Lb = b + (W - 3 * qx - 3 * b) / 2;
  int Y = Bh + qy;
  for (int k = 0; k < 12; ++k) place(ButtonGroupBond + k, Lb + (k % 3) * qx, Y + (k / 3) * qy, Bw, Bh - 1);
  // The invisible bond stands alone in the middle of the fifth row, a little apart.
  Y += 2;
  place(ButtonGroupBond + 12, Lb + qx, Y + 4 * qy, Bw, Bh - 1);

  // Skips the five bond rows and leaves half a row as a gap before the atom labels.
  Y += 5 * qy + qy / 2;
  const int ty = T - b;
  for (int i = 0; i < ShortAtomButtons; ++i) place(ButtonGroupAtom + i, Lb + (i % 3) * qx, Y + (i / 3) * ty, Bw, T);

  Y += 3 * ty + ty / 2;
  const int Wl = W - 5 * b, Ll = b + (W - (Wl - b) - 3 * b) / 2;
  place(ButtonGroupTemplate, Ll, Y, Wl, T);
  Y += ty + ty / 2;

  const int long_count = AtomButtonCount - ShortAtomButtons;
  // As many as fit, at least one; never more than there are buttons, so that a tall palette keeps
  // the rings right below the last one.
  const int n = std::min(long_count, std::max(1, (height - Y) / ty - 4));
  for (int i = 0; i < long_count; ++i) {
    // Labels that do not fit are given size zero rather than left out, so that a button visible
    // before the palette shrank disappears.
    if (i < n) place(ButtonGroupAtom + ShortAtomButtons + i, Ll, Y + i * ty, Wl, T);
    else place(ButtonGroupAtom + ShortAtomButtons + i, 0, 0, 0, 0);
  }
  Y += (n + 2) * ty;

  // The last rows use a grid of five cells. The sixth ring button spans the first two cells of the
  // second row, and the aromatic button starts at the fourth cell and spans the last two.
  const int Cw = b + (W - 5 * b) / 5, rx = Cw - b, Lr = b + (W - 5 * rx - 3 * b) / 2;
  for (int i = 0; i < 5; ++i) place(ButtonGroupRing + i, Lr + i * rx, Y, Cw, T);
  place(ButtonGroupRing + 5, Lr, Y + ty, rx + Cw, T);
  place(ButtonGroupAromatic, Lr + 3 * rx, Y + ty, 2 * Cw - 1, T);
  return n_places;
}

int GraphicsPaletteLayout(ButtonPlace places[GraphicsButtonCount]) {
  const int b = BorderWidth, W = PaletteWidth, Bw = BondButtonSize.cx, Bh = BondButtonSize.cy;
  const int Gw = GraphicButtonSize.cx, Gh = GraphicButtonSize.cy, Sh = ShortcutButtonSize.cy, T = LabelRowHeight;
  int n_places = 0;
  auto place = [&](int id, int x, int y, int w, int h) { places[n_places++] = {id, x, y, w, h}; };

  place(ButtonGroupSwitch + 1, 2, 2, W - 4, Sh - 1);
  const int px = Gw - b, py = Gh - 1 - b, L = b + (W - 2 * px - 3 * b) / 2, Y = Sh + Bh / 2 + 2;
  // Positions follow from the index, so skipping the file object button leaves its cell empty and
  // button 7 still goes to the right-hand column of the fourth row.
  for (int i = 0; i < GraphicButtonCount; ++i)
    if (i != FileObjectButton) place(ButtonGroupGraphic + i, L + (i % 2) * px, Y + (i / 2) * py, Gw, Gh - 1);
  place(ButtonGroupTemplate, L, Y + 9 * py / 2, W - 5 * b, T);

  const int qx = Bw - b, qy = Bh - 1 - b, left = b + (W - 3 * qx - 5 * b) / 2;
  int top = Sh + 11 * py / 2 + Bh;
  for (int i = 0; i < ArrowButtonCount; ++i) {
    // The straight, circle and Bezier families stand a little apart.
    if (i == 15 || i == 24) top += 2;
    place(ButtonGroupArrow + i, left + (i % 3) * qx, top + (i / 3) * qy, Bw, Bh - 1);
  }
  return n_places;
}

bool ArrowStylesShown(int tool) { return tool == 3 || tool == 9 || tool == 10; }

void ArrowStylesShow() {
  const int show = ArrowStylesShown(ToolState.CurrentTool) ? SW_SHOW : SW_HIDE;
  // The handles are null while no graphics palette exists, so calling this at such a time does
  // nothing.
  for (HWND b : OwnButtonHandles.Arrow)
    if (b) ShowWindow(b, show);
}

LRESULT CALLBACK ChMenuWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: ChemistryCreate(window); return 0;
    case WM_SIZE: {
      RECT client;
      GetClientRect(window, &client);
      ButtonPlace places[ChemistryButtonCount];
      PlacesApply(window, places, ChemistryPaletteLayout(client.bottom, places));
      return 0;
    }
    case WM_PAINT: BackgroundPaint(window); return 0;
    // The system destroys the child buttons along with their parent, so the stored handles are
    // cleared before they go stale. Only this palette's slots are touched; the graphics palette
    // owns Switch[1] and Template[1].
    case WM_DESTROY: {
      OwnButtonHandleSet& h = OwnButtonHandles;
      h.Switch[0] = h.Template[0] = h.Aromatic = nullptr;
      Forget(h.Bond);
      Forget(h.Atom);
      Forget(h.Ring);
      break;
    }
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK GrMenuWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: GraphicsCreate(window); return 0;
    case WM_SIZE: {
      ButtonPlace places[GraphicsButtonCount];
      PlacesApply(window, places, GraphicsPaletteLayout(places));
      // The arrow buttons are created visible, so the sizing that follows creation is also what
      // hides them when the current tool does not use them.
      ArrowStylesShow();
      return 0;
    }
    case WM_PAINT: BackgroundPaint(window); return 0;
    case WM_DESTROY: {
      OwnButtonHandleSet& h = OwnButtonHandles;
      h.Switch[1] = h.Template[1] = nullptr;
      Forget(h.Graphic);
      Forget(h.Arrow);
      break;
    }
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
