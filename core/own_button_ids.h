// The control ids of the program's owner-drawn tool buttons: group x 100 + index. Every layer
// that names a button (the canvas switches its modes by clicking shortcut buttons) uses these.
#pragma once
#include <cstdint>

enum OwnButtonGroup {
  ButtonGroupSwitch = 100,     // 100 chemistry palette ("=> Grafik"), 101 graphics palette
  ButtonGroupBond = 200,       // bond types 0-12
  ButtonGroupAtom = 300,       // 0 plain carbon, 1-8 short symbols, 9-40 long symbols 0-31
  ButtonGroupRing = 400,       // ring sizes 3-7, 5 the polygon size
  ButtonGroupGraphic = 500,    // graphic tool = index + 1
  ButtonGroupArrow = 700,      // arrow styles 0-32
  ButtonGroupAromatic = 900,
  ButtonGroupShortcut = 1000,  // shortcut bar 0-34
  ButtonGroupCompass = 1100,   // compass types 0-5
  ButtonGroupTemplate = 1200,  // one on each palette, pressed and released together
};

enum {
  BondButtonCount = 13, AtomButtonCount = 41, ShortAtomButtons = 9, RingButtonCount = 6,
  GraphicButtonCount = 8, ArrowButtonCount = 33, ShortcutButtonCount = 35, CompassButtonCount = 6,
};

// Shortcut buttons by index.
enum ShortcutIndex {
  ShortcutMicro = 0, ShortcutRuler = 1, ShortcutBoxSelect = 2, ShortcutQuick = 3, ShortcutPreview = 4,
  ShortcutAutoChem = 5, ShortcutPointMove = 6, ShortcutPrint = 7, ShortcutGrid1 = 8, ShortcutGrid2 = 9,
  ShortcutGridSquare = 10, ShortcutGridHexLying = 11, ShortcutGridHexStanding = 12, ShortcutGridFiner = 13,
  ShortcutGridPosition = 14, ShortcutGridOrientation = 15, ShortcutMagnifierOut = 16, ShortcutMagnifierIn = 17,
  ShortcutWholeDrawing = 18, ShortcutNormalView = 19, ShortcutZoomBox = 20, ShortcutMove = 21,
  ShortcutRotate = 22, ShortcutZoom = 23, ShortcutEmptyPlace = 24, ShortcutCancel = 25, ShortcutOpen = 26,
  ShortcutSave = 27, ShortcutNew = 28, ShortcutDelete = 29, ShortcutRotate3D = 30, ShortcutRotateZ = 31,
  ShortcutPlane = 32, ShortcutJoin = 33, ShortcutBondAlign = 34,
};

// The buttons as the layers below the shell reach them: start-up installs the shell's
// ButtonClickSend, ShortcutButtonRelease, ShortcutButtonPress, RingButtonRelease and
// ToolPaletteEnable. While null nothing happens.
struct OwnButtonHooks {
  void (*ClickSend)(int n);                 // a sent left click on shortcut button n: its mode switches
  void (*Release)(int n);                   // shortcut button n released without its action
  void (*PaletteEnable)();                  // the shown tool palette enabled again
  void (*Press)(int n, uint16_t state);     // shortcut button n shown pressed, without its action
  void (*RingRelease)(int button);          // ring button 0-5 of the chemistry palette released
  // shown 1: both template buttons pressed and the current bond, atom and graphic buttons
  // released, so that the palettes show the template as the tool; 0: the reverse.
  void (*TemplateTool)(int shown);
};
extern OwnButtonHooks OwnButtonLinks;
inline void ShortcutClick(int n) {
  if (OwnButtonLinks.ClickSend) OwnButtonLinks.ClickSend(n);
}
inline void ShortcutRelease(int n) {
  if (OwnButtonLinks.Release) OwnButtonLinks.Release(n);
}
inline void ToolPaletteEnableLink() {
  if (OwnButtonLinks.PaletteEnable) OwnButtonLinks.PaletteEnable();
}
inline void ShortcutPress(int n, uint16_t state) {
  if (OwnButtonLinks.Press) OwnButtonLinks.Press(n, state);
}
inline void RingRelease(int button) {
  if (OwnButtonLinks.RingRelease) OwnButtonLinks.RingRelease(button);
}

inline void TemplateToolShow(int shown) {
  if (OwnButtonLinks.TemplateTool) OwnButtonLinks.TemplateTool(shown);
}

inline int OwnButtonId(int group, int index) { return group + index; }
inline int OwnButtonGroupOf(int id) { return id - id % 100; }
inline int OwnButtonIndexOf(int id) { return id % 100; }
