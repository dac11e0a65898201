// The few services of the canvas and the shell that the exchange code calls: the tool settings
// that object creation writes and the import restores, the slot of the object under construction,
// the info line, the device context labels are measured on and the window the clipboard belongs
// to. Start-up fills the record (ExchangeLinksInstall); a null entry does nothing.
#pragma once
#include <windows.h>
#include <cstdint>

// The part of the canvas's tool state that object creation sets and the import keeps.
struct ExchangeToolSettings {
  uint16_t Tool;          // object type of the next object
  int32_t BondType;
  int32_t ArrowStyle;
  uint8_t Step;           // construction step
};

struct ExchangeHooks {
  void (*ToolRead)(ExchangeToolSettings* tool);
  void (*ToolWrite)(const ExchangeToolSettings* tool);
  // The object under construction becomes record index, the checkpoint index too.
  void (*ConstructionSet)(uint16_t index);
  void (*InfoMessage)(int32_t id);
  HDC (*MeasureDc)();
  HWND (*MainWindow)();
};
extern ExchangeHooks ExchangeLinks;

// Fills ExchangeLinks with the canvas's and the shell's services (defined by the shell).
void ExchangeLinksInstall();

void ExchangeToolRead(ExchangeToolSettings* tool);
void ExchangeToolWrite(const ExchangeToolSettings* tool);
void ExchangeConstructionSet(uint16_t index);
void ExchangeInfoMessage(int32_t id);
HDC ExchangeMeasureDc();
HWND ExchangeMainWindow();
