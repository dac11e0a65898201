// A drawing in memory prepared for imports and exports: buffers, parameter sets, the tool, a
// canvas of fixed client height, the comment block, the exchange links, and helpers that serve
// texts to the readers.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "core/tool_state.h"
#include "files/exchange/exchange_record.h"
#include "model/object_buffer.h"
#include "tests/support/drawing_fixture.h"

enum { TestCanvasHeight = 200 };

class ExchangeTest : public DrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Runs the reader of format over text served from memory, as the import driver would after
  // opening a source: the reader's result.
  static int ImportText(const char* format, const std::string& text);
  // As ImportText into an emptied drawing, the text served from a block that ends right before a
  // page nobody may read; the milliseconds the reader took in *took.
  static int ImportGuarded(const char* format, const std::string& text, DWORD* took);
  // Drawing y of a description y.
  static float DrawY(float y) { return TestCanvasHeight - y; }
  static std::string Label(int record) { return RecLabel(Rec(record)); }
  // The texts of the boxes shown since the last call.
  static std::vector<std::string> BoxTexts();
  // Test data file (QV_TEST_DATA/exchange/name) as bytes.
  static std::string DataRead(const std::string& name);
  static std::string DataPath(const std::string& name);

  // An atom at drawing position (x, y), z, with a label; a bond between two records.
  static int AtomAt(float x, float y, const char* label, float z = 0);
  static int BondOf(int atom1, int atom2, int bond_type);
  // Runs the writer of format over the drawing into a string, as the export driver would after
  // numbering the objects.
  static int ExportText(const char* format, std::string* text);
  // Runs a Linux program (Unix path and arguments) and gives what it wrote to its standard output
  // and standard error; the exit code in *code.
  static std::string Peer(const std::string& command_line, DWORD* code = nullptr);
  // The Unix path of a Wine path on drive Z:.
  static std::string UnixPath(const std::string& wine_path);
};
