// The canvas's and the shell's services for the exchange code.
#include "files/exchange/exchange_links.h"
#include "canvas/canvas_window.h"
#include "canvas/tool_state.h"
#include "shell/app_state.h"
#include "shell/info_line.h"

namespace {

// Copies four fields of the live tool state into the caller's record. ToolWrite puts the same four
// back, so a field added to one belongs in the other too.
void ToolRead(ExchangeToolSettings* tool) {
  tool->Tool = ToolState.CurrentTool;
  tool->BondType = ToolState.CurrentBondType;
  tool->ArrowStyle = ToolState.CurrentArrowStyle;
  tool->Step = ToolState.ConstructionStep;
}

void ToolWrite(const ExchangeToolSettings* tool) {
  ToolState.CurrentTool = tool->Tool;
  ToolState.CurrentBondType = tool->BondType;
  ToolState.CurrentArrowStyle = tool->ArrowStyle;
  ToolState.ConstructionStep = tool->Step;
}

// Index and checkpoint take the same value together.
void ConstructionSet(uint16_t index) {
  ToolState.ConstructionIndex = index;
  ToolState.ConstructionCheckpoint = index;
}

HWND MainWindow() { return AppState.MainWindow; }

}  // namespace

// Stores function pointers and calls none of them. MainWindow reads AppState at each call, so a
// later change of the window is seen.
void ExchangeLinksInstall() {
  ExchangeLinks.ToolRead = ToolRead;
  ExchangeLinks.ToolWrite = ToolWrite;
  ExchangeLinks.ConstructionSet = ConstructionSet;
  ExchangeLinks.InfoMessage = InfoMessage;
  ExchangeLinks.MeasureDc = CanvasFeedbackDc;
  ExchangeLinks.MainWindow = MainWindow;
}
