// Stand-ins for services that other parts of the program provide (see pending_services.h, and
// the statistics and groups of the drawing model). Each does the least its callers here rely on.
#include "shell/pending_services.h"
#include "shell/dialog_helpers.h"
#include "shell/main_frame.h"
#include "core/seams.h"
#include "files/document_state.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "files/snapshots.h"
#include "model/statistics.h"
#include "render/view.h"
#include <algorithm>

View ZoomPreviousView = {};
View ShortcutViewCopy = {};

void CompassFollowFrame() {}

int KeyCommand(UINT, WPARAM, LPARAM, View*) { return 1; }

// The bar's 35 buttons in rows as wide as the bar allows.
int HorzShCutLayout(HWND, int width, int) {
  const int per_row = std::max(1, (width - 1) / (int)(ShortcutButtonSize.cx + 2));
  return (35 + per_row - 1) / per_row;
}

SIZE BitmapExtent(const char* name) {
  SIZE size = {0, 0};
  HBITMAP bitmap = LoadBitmapA(ResourceInstance(), name);
  if (!bitmap) return size;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  DeleteObject(bitmap);
  size.cx = info.bmWidth;
  size.cy = info.bmHeight;
  return size;
}

