#include "tests/files/exchange/exchange_fixture.h"
#include "files/document_state.h"
#include "files/exchange/exchange_links.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/export_driver.h"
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

std::string ExchangeTest::DataPath(const std::string& name) {
  return std::string(QV_TEST_DATA) + "\\exchange\\" + name;
}

std::string ExchangeTest::DataRead(const std::string& name) { return TempFolder::Read(DataPath(name)); }

int ExchangeTest::AtomAt(float x, float y, const char* label, float z) {
  ObjectDescription d = {};
  d.Kind = ObjAtom;
  d.X1 = x;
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
  ExportCursor = 0;
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  const int r = ExportByFormat(&ImportExportParameters, &refs);
  ExportTargetClose();
  return r;
}

std::string ExchangeTest::UnixPath(const std::string& wine_path) {
  std::string p = wine_path;
  if (p.size() > 1 && (p[0] == 'Z' || p[0] == 'z') && p[1] == ':') p = p.substr(2);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string ExchangeTest::Peer(const std::string& command_line, DWORD* code) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &sa, 0);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = write;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi = {};
  std::string line = command_line;
  std::string out;
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(read);
    CloseHandle(write);
    if (code) *code = (DWORD)-1;
    return out;
  }
  CloseHandle(write);
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(read, chunk, sizeof chunk, &got, nullptr) && got) out.append(chunk, got);
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD exit_code = 0;
  GetExitCodeProcess(pi.hProcess, &exit_code);
  if (code) *code = exit_code;
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(read);
  return out;
}
