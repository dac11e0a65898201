#include "tests/files/exchange/exchange_fixture.h"
#include "files/document_state.h"
#include "files/exchange/exchange_links.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "tests/files/temp_folder.h"

void ExchangeTest::SetUp() {
  DrawingTest::SetUp();
  ExchangeLinksInstall();
  ExchangeLinks.InfoMessage = nullptr;
  ExchangeLinks.MeasureDc = nullptr;
  ParameterSetsInit();
  ImportExportParameters = ImportExportParametersAtStart;
  ToolState = ToolStateRecord{};
  CanvasView.ClientHeightMm = TestCanvasHeight;
  CommentBufferCreate();
  CommentBufferSet("");
  FileSelection = FileSelectionRecord{};
  PlotterState = PlotterStateRecord{};
  ImportBase = 0;
  ExportCursor = 0;
}

void ExchangeTest::TearDown() {
  ImportSourceClose();
  CommentBufferFree();
  DrawingTest::TearDown();
}

int ExchangeTest::ImportText(const char* format, const std::string& text) {
  FormatNameSet(format);
  ImportSourceMemory(text.data(), text.size());
  ImportBase = ObjectBuffer.Count;
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  const int r = ImportByFormat(&ImportExportParameters, &refs);
  ImportSourceClose();
  return r;
}

std::vector<std::string> ExchangeTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const ShownBox& b : UiFake.Boxes) texts.push_back(b.Text);
  UiFake.Boxes.clear();
  return texts;
}

std::string ExchangeTest::DataRead(const std::string& name) {
  return TempFolder::Read(std::string(QV_TEST_DATA) + "\\exchange\\" + name);
}
