// Fills the hook records of the output passes and the 3D effects (see the header).
#include "shell/output_services_install.h"
#include "canvas/tool_state.h"
#include "files/progress.h"
#include "model/effects_3d.h"
#include "render/output_passes.h"
#include "shell/app_state.h"
#include "shell/gdi_resources.h"
#include "shell/seams.h"

static int KeyDown(int key) { return KeyStateAsync(key) < 0 ? 1 : 0; }

void OutputServicesInstall() {
  OutputServices.ProgressStep = ProgressStep;
  OutputServices.KeyDown = KeyDown;
  OutputServices.PreviewShown = [] { return ToolState.PreviewSwitch ? 1 : 0; };
  OutputServices.CanvasDc = [] { return ShellGdiObjects.CanvasDC; };
  OutputServices.FreshRegionCount = [] { return (int)FreshRegionCount; };
  Effects3DServices.KeyDown = KeyDown;
  Effects3DServices.ProgressStep = ProgressStep;
}
