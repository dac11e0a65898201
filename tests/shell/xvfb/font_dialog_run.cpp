// A helper program of the display test of the font dialog: it holds a drawing of two atoms, the
// first one selected, runs the font dialog loop with the platform's real dialog, and then prints
// the font settings of atom font 1 and text font 2 and the atoms' weights and heights:
//   role <r> <face> <weight> <height mm>
//   atom <n> <weight> <height mm> <selected>
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "shell/dialogs/font_dialogs.h"
#include "shell/shell_links.h"
#include "shell/startup.h"

static int AtomAdd(const char* label, bool selected) {
  ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0);
  const int i = ++ObjectBuffer.Count;
  ObjectRecord& r = RecWrite(i);
  r = ObjectRecord{};
  r.Type = ObjAtom;
  r.Matrix[0] = r.Matrix[3] = FontParameters.Height[0];
  r.Text.OriginX = 10.0f * i;
  r.Text.OriginY = 10.0f;
  r.Text.LabelOffset = TextBuffer.Used;
  r.Text.Weight1 = r.Text.Weight2 = 400;
  r.Text.Font2HeightPercent = r.Text.Font2WidthPercent = 100;
  if (selected) r.ObjectFlags |= FlagSelected;
  TextBufAppend(label, 0);
  return i;
}

int main() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  ParameterSetsInit();
  ShellLinksInstall();
  if (!WindowClassesRegister(instance) || !FontTableAllocate() || !BuffersCreate() || !BuffersLock()) return 2;
  for (int role = 0; role < 4; ++role) {
    FontParameters.Weight[role] = 400;
    FontParameters.LogFont[role].lfWeight = 400;
    strcpy(FontParameters.LogFont[role].lfFaceName, "Arial");
    strcpy(FontParameters.FontName[role].FaceName, "Arial");
  }
  FontParametersFaceIndexDerive(&FontParameters);
  AtomAdd("N", true);
  AtomAdd("O", false);
  FontParametersDialog(nullptr);
  for (int role : {0, 3})
    printf("role %d %s %d %.3f\n", role, FontParameters.FontName[role].FaceName, (int)FontParameters.Weight[role],
           FontParameters.Height[role]);
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    printf("atom %d %d %.3f %d\n", i, (int)Rec(i).Text.Weight1, std::hypot(Rec(i).Matrix[2], Rec(i).Matrix[3]),
           (Rec(i).ObjectFlags & FlagSelected) ? 1 : 0);
  fflush(stdout);
  return 0;
}
