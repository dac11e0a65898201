// Start-up wires the output passes and the 3D effects to the program's own services.
#include <gtest/gtest.h>
#include "canvas/tool_state.h"
#include "files/progress.h"
#include "model/effects_3d.h"
#include "render/output_passes.h"
#include "shell/output_services_install.h"
#include "shell/seams.h"

// Replaces the key-state seam with a fake in which only S is down, installs the services, and
// calls through both service tables to see that they reach that fake, the program's own step
// function and the preview switch. The seam and both tables are globals, so they are put back at
// the end.
TEST(OutputServicesInstall, PassesAndEffectsReachTheKeySeamPreviewAndCounter) {
  const UiHooks saved = UiSeams;
  // The set high bit marks a key as down in a Windows key state; KeyDown must turn it into exactly
  // 1.
  UiSeams.KeyState = [](int key) -> SHORT { return key == 'S' ? (SHORT)0x8000 : 0; };
  OutputServicesInstall();
  EXPECT_EQ(1, OutputServices.KeyDown('S'));
  EXPECT_EQ(0, OutputServices.KeyDown('T'));
  EXPECT_EQ(1, Effects3DServices.KeyDown('S'));
  EXPECT_EQ(&ProgressStep, OutputServices.ProgressStep);
  ToolState.PreviewSwitch = 1;
  EXPECT_EQ(1, OutputServices.PreviewShown());
  ToolState.PreviewSwitch = 0;
  EXPECT_EQ(0, OutputServices.PreviewShown());
  OutputServices = OutputServicesDefault;
  Effects3DServices = Effects3DServicesDefault;
  UiSeams = saved;
}
