// The count in the info line's value pane, which the long operations show while they run: the
// objects written by Speichern unter, the objects drawn by a metafile export, the bonds looked at
// by the crossings of the 3D effects. Each is left in the pane when the operation ends.
#include "tests/shell/frame_fixture.h"
#include "tests/shell/pane_pixels.h"
#include "tests/files/temp_folder.h"
#include "tests/support/dib.h"
#include "tests/support/molecule_builder.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "files/selection_from_path.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include <functional>
#include <string>

int CancelFileDialog(int, const char*);

namespace {

std::string DialogPath;   // what the next file dialog answers; empty: cancelled
int AnswerPath(int, const char*) {
  const bool chosen = !DialogPath.empty() && FileSelectionSet(DialogPath.c_str(), nullptr);
  DialogPath.clear();
  return chosen ? 1 : 0;
}

class ProgressCount : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    RedrawWindow(ShellWindows.InfoLine, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    saved_paths_ = Paths;
    saved_exchange_ = ImportExportParameters;
    FileDialogAnswer = AnswerPath;
    DialogPath.clear();
    BuffersLock();
  }
  void TearDown() override {
    BuffersUnlock();
    FileDialogAnswer = CancelFileDialog;
    DialogPath.clear();
    FrameTest::TearDown();
    Paths = saved_paths_;
    ImportExportParameters = saved_exchange_;
  }
  // The value pane as the user sees it (the info line painted once the frame is shown).
  static std::vector<COLORREF> ValuePane() { return PaneShown(InfoPanes[InfoPaneValue], false); }
  static int Ink(const std::vector<COLORREF>& pane) {
    int n = 0;
    for (COLORREF p : pane) n += (p & 0xFFFFFF) == 0;
    return n;
  }
  TempFolder folder_;
  PathsRecord saved_paths_;
  ImportExportParameterSet saved_exchange_;
};

// A chain of bonds going back in depth, the drawing changed.
void Chain(int bonds) {
  int previous = MolAtom(10.0f, 10.0f);
  for (int k = 1; k <= bonds; ++k) {
    const int atom = MolAtom(10.0f + (k % 20) * 6.0f, 10.0f + (k / 20) * 6.0f + (k % 2) * 2.0f, "", -0.5f * k);
    MolBond(previous, atom);
    previous = atom;
  }
  FDirtySet(1);
}

TEST_F(ProgressCount, TheLongOperationsLeaveTheirCountInTheInfoLine) {
  struct Case {
    const char* Name;
    int Bonds;
    std::function<void()> Run;
  } cases[] = {
      {"Speichern unter", 1, [&] {
         DialogPath = folder_.File("kette.qvz");
         Command(CmdSaveAs);
         EXPECT_TRUE(TempFolder::Exists(folder_.File("kette.qvz")));
       }},
      {"Exportieren as a metafile", 120, [&] {
         FileSelection.ExportFormat = 0;
         DialogPath = folder_.File("kette.wmf");
         Command(CmdExport);
         EXPECT_TRUE(TempFolder::Exists(folder_.File("kette.wmf")));
       }},
      {"the crossings of the 3D effects", 120, [&] {
         ImportExportParameters.Persp_H = 1;   // the crossings switched on
         Command(CmdSelectAll);
         UiFake.DialogResults = {2, 0};   // Kreuzungen, then the dialog closed
         Command(CmdEffects3D);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    UiFake.Answers = {IDNO};   // the drawing before is not saved
    Command(CmdNew);
    InfoShowCount(0);
    ASSERT_EQ(Ink(ValuePane()), 0);
    Chain(c.Bonds);
    UiFake.Boxes.clear();
    c.Run();
    EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
    EXPECT_GT(Ink(ValuePane()), 5) << "the count shows";
  }
}

}  // namespace
