// Exportieren whose last step fails, after every byte was written: the temporary cannot take the
// older file's place (another program holds it open). The older file stays byte for byte, no
// temporary is left, the failure is told once, and the export does not count as done: the name of
// the last export and the caption stay as they were.
#include <windows.h>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "files/document_record.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

const char Two[] =
    "Zwei Atome\r\n  Test\r\n\r\n  2  1  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    1.5000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "  1  2  1  0  0  0  0\r\n";

class ExportFinishTest : public MoleculeImportTest {};

TEST_F(ExportFinishTest, AnExportWhoseFileCannotTakeTheOlderOnesPlaceIsNotDone) {
  Import("zwei.mol", Two, 0);
  const struct {
    int Row;
    const char* Name;
  } rows[] = {{1, "y.mol"}, {2, "y.hin"}, {3, "y.alc"}, {4, "y.sy"}, {5, "y.ml2"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string target = folder_.Write(row.Name, "alte Datei\r\n");
    lstrcpynA(FileKinds[KindExchange].Name, "vorher.mol", sizeof FileKinds[KindExchange].Name);
    lstrcpynA(DocumentTitle, "Vorher", sizeof DocumentTitle);
    // Held open by another program that lets others read and write it, but not take its place.
    const HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Said();
    CommandAnswered(CmdExport, target, row.Row, false, {IDYES});   // "Überschreibe existierende Datei"
    CloseHandle(held);
    std::vector<std::string> said = Said();
    ASSERT_FALSE(said.empty());
    said.erase(said.begin());   // the question
    EXPECT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_EQ("alte Datei\r\n", TempFolder::Read(target));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((target + "~.tmp").c_str()));
    EXPECT_STREQ(FileKinds[KindExchange].Name, "vorher.mol");
    EXPECT_STREQ(DocumentTitle, "Vorher");
    // Let go, the same export takes its place.
    CommandAnswered(CmdExport, target, row.Row, false, {IDYES});
    Said();
    EXPECT_NE("alte Datei\r\n", TempFolder::Read(target));
    EXPECT_STREQ(FileKinds[KindExchange].Name, row.Name);
    DeleteFileA(target.c_str());
  }
}

}  // namespace
