// The exchange code's calls into the canvas and the shell, through ExchangeLinks.
#include "files/exchange/exchange_links.h"

// Forwards exchange calls through a record of function pointers that starts all null; each wrapper
// tests its entry at every call, so calls made before the record is filled are allowed.
ExchangeHooks ExchangeLinks = {};

// With no entry set, the caller's settings are zeroed rather than left uninitialised.
void ExchangeToolRead(ExchangeToolSettings* tool) {
  if (ExchangeLinks.ToolRead) ExchangeLinks.ToolRead(tool);
  else *tool = ExchangeToolSettings{};
}
void ExchangeToolWrite(const ExchangeToolSettings* tool) {
  if (ExchangeLinks.ToolWrite) ExchangeLinks.ToolWrite(tool);
}
void ExchangeConstructionSet(uint16_t index) {
  if (ExchangeLinks.ConstructionSet) ExchangeLinks.ConstructionSet(index);
}
void ExchangeInfoMessage(int32_t id) {
  if (ExchangeLinks.InfoMessage) ExchangeLinks.InfoMessage(id);
}
// Null when no entry is set, so a caller must test the result.
HDC ExchangeMeasureDc() { return ExchangeLinks.MeasureDc ? ExchangeLinks.MeasureDc() : nullptr; }
HWND ExchangeMainWindow() { return ExchangeLinks.MainWindow ? ExchangeLinks.MainWindow() : nullptr; }
