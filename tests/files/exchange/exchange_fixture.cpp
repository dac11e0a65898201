/*
 * Runs exchange readers and writers on strings instead of files. Set-up puts the globals they
 * share (parameter sets, tool, view height, selection, import base, export cursor) into a known
 * state, and tear-down restores the canvas and closes the source. The import and export helpers
 * name the format, attach a string, run the driver over the current parameter sets and detach the
 * string. AtomAt and BondOf instead build a drawing directly, one description at a time.
 */
#include "tests/files/exchange/exchange_fixture.h"
#include "core/gdi_objects.h"
#include "files/document_state.h"
#include "files/files_links.h"
#include "model/model_ops_links.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "tests/files/exchange/guarded_block.h"
#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"

static HDC CanvasDcBefore = nullptr;

void ExchangeTest::SetUp() {
  DrawingTest::SetUp();
  FilesLinksInstall();
  CanvasDcBefore = ShellGdiObjects.CanvasDC;
  ShellGdiObjects.CanvasDC = nullptr;   // no canvas: labels are not measured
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
  ShellGdiObjects.CanvasDC = CanvasDcBefore;
  ImportSourceClose();
  CommentBufferFree();
  DrawingTest::TearDown();
}

int ExchangeTest::ImportText(const char* format, const std::string& text) {
  FormatNameSet(format);
  ImportSourceMemory(text.data(), text.size());
  // Atom numbers in the text count from this base: with 40 records present, the text's atom 1
  // becomes record 41.
  ImportBase = ObjectBuffer.Count;
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  const int r = ImportByFormat(&ImportExportParameters, &refs);
  ImportSourceClose();
  return r;
}

int ExchangeTest::ImportGuarded(const char* format, const std::string& text, DWORD* took) {
  // The source reads from this block, so it must outlive the run; the source is closed before the
  // block goes out of scope.
  GuardedBlock block(text);
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  UiFake.Boxes.clear();
  FormatNameSet(format);
  ImportSourceMemory(block.Data(), block.Size());
  ImportBase = 0;
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  const DWORD start = GetTickCount();
  const int r = ImportByFormat(&ImportExportParameters, &refs);
  *took = GetTickCount() - start;
  ImportSourceClose();
  return r;
}

std::vector<std::string> ExchangeTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const ShownBox& b : UiFake.Boxes) texts.push_back(b.Text);
  // Emptying the list here makes the next call report only newer boxes.
  UiFake.Boxes.clear();
  return texts;
}

std::string ExchangeTest::DataPath(const std::string& name) {
  return std::string(QV_TEST_DATA) + "\\exchange\\" + name;
}

std::string ExchangeTest::DataRead(const std::string& name) { return TempFolder::Read(DataPath(name)); }

int ExchangeTest::AtomAt(float x, float y, const char* label, float z) {
  ObjectDescription d = {};
  d.Kind = ObjAtom;
  d.X1 = x;
  // Descriptions count y upwards, so the mirroring is undone in advance: drawing y 30 goes in as
  // 170 and is stored as 30.
  d.Y1 = TestCanvasHeight - y;
  d.X2 = z;
  snprintf(d.Label, sizeof d.Label, "%s", label);
  ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  const uint16_t base = ImportBase;
  ImportBase = 0;
  EXPECT_EQ(0, ObjectFromRecord(&d, &refs));
  ImportBase = base;
  return ObjectBuffer.Count;
}

int ExchangeTest::BondOf(int atom1, int atom2, int bond_type) {
  ObjectDescription d = {};
  d.Kind = ObjBond;
  d.Atom1 = (uint16_t)atom1;
  d.Atom2 = (uint16_t)atom2;
  d.BondType = (uint16_t)bond_type;
  ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  const uint16_t base = ImportBase;
  // The callers pass record numbers of the whole drawing, so the base is zeroed for the call; a
  // base left by an import would shift both atoms.
  ImportBase = 0;
  EXPECT_EQ(0, ObjectFromRecord(&d, &refs));
  ImportBase = base;
  return ObjectBuffer.Count;
}

int ExchangeTest::ExportText(const char* format, std::string* text) {
  text->clear();
  ExportTargetMemory(text);
  FormatNameSet(format);
  ExportObjectsNumber();
  // Delivery goes on from the cursor, so without this a second export would start where the last
  // one ended.
  ExportCursor = 0;
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  const int r = ExportByFormat(&ImportExportParameters, &refs);
  ExportTargetClose();
  return r;
}

std::string ExchangeTest::UnixPath(const std::string& wine_path) { return PeerUnixPath(wine_path); }

std::string ExchangeTest::Peer(const std::string& command_line, DWORD* code) { return PeerRun(command_line, code); }
