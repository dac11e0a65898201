// Keys whose menu item cannot be chosen because of the state the program is in do what the greyed
// item does, nothing: in the print preview, which greys Bearbeiten, Ansicht and Parameter as a
// whole, and in the template view, which greys the File commands that would replace or write the
// drawing. The menu bar the user sees and the keys' judgement agree.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/clipboard_text.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_file_steps.h"
#include "files/file_dialog_state.h"
#include "files/named_open.h"
#include "files/paths.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "shell/command_handler.h"
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";

int DialogsAsked = 0;
int CountDialog(int, const char*) {
  ++DialogsAsked;
  return 0;
}

class GreyedMenuKeysTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    DialogsAsked = 0;
    saved_paths_ = Paths;
    SessionStart(CountDialog);
  }
  void TearDown() override {
    ToolState.PreviewSwitch = 0;
    FileKinds[KindTemplate].Name[0] = 0;
    Paths = saved_paths_;
    FrameSessionTest::TearDown();
  }
  PathsRecord saved_paths_;
  static std::string DrawingNow() {
    return std::string((const char*)&Rec(0), (ObjectBuffer.Count + 2) * sizeof(ObjectRecord)) +
           std::string(TextBuffer.Text, TextBuffer.Used);
  }
  static std::string UndoBytes() {
    SnapshotSlot* s = SnapshotSlotGet(StreamUndo);
    if (!s->Valid || !s->Block) return "";
    std::string out((const char*)GlobalLock(s->Block), s->ByteCount);
    GlobalUnlock(s->Block);
    return out;
  }
  bool MenuGreyed(int menu) { return (GetMenuState(GetMenu(Frame), menu, MF_BYPOSITION) & MF_GRAYED) != 0; }
  // Each top-level menu of the bar is greyed exactly when the keys' judgement says so.
  void BarAgreesWithTheKeys() {
    BufferStatistics();
    const MenuStateInputs in = MenuStateInputsCurrent();
    for (int menu = MenuFile; menu < MenuTest; ++menu)
      EXPECT_EQ(MenuGreyed(menu), MenuGreyedByState(menu, in)) << "menu " << menu;
  }
  // Benzol opened from the drawings folder, its aromatic circle deleted by Entf (Rückgängig holds
  // it) and the rest selected.
  void BenzolSelected() {
    const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
    ASSERT_EQ(StartDatei(benzol.c_str(), 0), 1);
    BuffersLock();
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAromaticCircle) RecFlags(i) |= FlagSelected;
    Key(VK_DELETE);
    ASSERT_EQ(Live(), 12);
    ASSERT_TRUE(SnapshotHasData(StreamUndo));
    Command(CmdSelectAll);
    BufferStatistics();
    ASSERT_EQ(ObjectStatistics.Selected, 12);
  }
};

struct Press {
  const char* Name;
  int Key;
  bool Ctrl, Shift, Alt;
};
// Every key of Bearbeiten's items (and Backspace, which takes back what was drawn last).
const Press EditKeys[] = {
    {"Entf", VK_DELETE, false, false, false},        {"Shift+Entf", VK_DELETE, false, true, false},
    {"Ctrl+X", 'X', true, false, false},             {"Ctrl+C", 'C', true, false, false},
    {"Ctrl+Einfg", VK_INSERT, true, false, false},   {"Ctrl+Shift+C", 'C', true, true, false},
    {"Ctrl+V", 'V', true, false, false},             {"Shift+Einfg", VK_INSERT, false, true, false},
    {"Alt+BkSp", VK_BACK, false, false, true},       {"BkSp", VK_BACK, false, false, false},
    {"F2", VK_F2, false, false, false},              {"F3", VK_F3, false, false, false},
    {"F4", VK_F4, false, false, false},              {"Ctrl+F4", VK_F4, true, false, false},
    {"Shift+F4", VK_F4, false, true, false},         {"Ctrl+Shift+F4", VK_F4, true, true, false},
    {"F5", VK_F5, false, false, false},              {"F6", VK_F6, false, false, false},
    {"Ctrl+F6", VK_F6, true, false, false},          {"F7", VK_F7, false, false, false},
    {"F8", VK_F8, false, false, false},
};

}  // namespace

// Benzol selected whole, Modi > Druckvorschau: Bearbeiten, Ansicht and Parameter are greyed, and
// every key of Bearbeiten does nothing while the page is shown, with another program's text and
// then a drawing of this program on the clipboard: the drawing, its undo, its changed state and
// the clipboard stay as they were, nothing is asked or said, no mode starts and the preview stays.
// Once the preview ends, Entf deletes and Rückgängig brings the drawing back.
TEST_F(GreyedMenuKeysTest, TheKeysOfTheMenusThePrintPreviewGreysDoNothing) {
  BenzolSelected();
  const std::string text = "Text aus einem anderen Programm";
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "a drawing of this program on the clipboard" : "another program's text on the clipboard");
    if (own) {
      Key('C', true);   // Kopieren before the preview
      ASSERT_TRUE(IsClipboardFormatAvailable(AppState.ClipFormat));
    } else {
      ASSERT_TRUE(ClipboardTextPut(text));
    }
    const std::string clipboard = ClipboardText();
    Command(CmdPrintPreview);
    ASSERT_EQ(ToolState.PreviewSwitch, 1);
    EXPECT_TRUE(MenuGreyed(MenuEdit));
    BarAgreesWithTheKeys();
    const std::string before = DrawingNow(), undo = UndoBytes();
    const uint16_t changed = DrawingChangedFlag;
    ToolState.ConstructionCheckpoint = 1;   // something drawn since the checkpoint, for BkSp
    UiFake.Boxes.clear();
    UiFake.Dialogs.clear();
    for (const Press& p : EditKeys) {
      SCOPED_TRACE(p.Name);
      Key(p.Key, p.Ctrl, p.Shift, p.Alt);
      EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
      EXPECT_TRUE(UiFake.Dialogs.empty()) << UiFake.Dialogs[0];
      EXPECT_TRUE(DrawingNow() == before);
      EXPECT_TRUE(UndoBytes() == undo);
      EXPECT_EQ(DrawingChangedFlag, changed);
      EXPECT_EQ(ClipboardText(), clipboard);
      EXPECT_EQ(IsClipboardFormatAvailable(AppState.ClipFormat) != 0, own);
      EXPECT_EQ(ToolState.PreviewSwitch, 1);
      EXPECT_FALSE(IsTransformModeActive());
      EXPECT_FALSE(IsEditModeActive());
    }
    ToolState.ConstructionCheckpoint = ToolState.ConstructionIndex;
    Command(CmdPrintPreview);
    ASSERT_EQ(ToolState.PreviewSwitch, 0);
    EXPECT_FALSE(MenuGreyed(MenuEdit));
    BarAgreesWithTheKeys();
  }
  Key(VK_DELETE);
  EXPECT_EQ(Live(), 0);
  Key(VK_BACK, false, false, true);   // Alt+BkSp
  EXPECT_EQ(Live(), 12);
}

// While a template is shown the File commands that would replace or write the user's drawing are
// greyed, in the menu as the user opens it too: Speichern unter (F12), Speichern (Shift+F12) and
// Öffnen (Ctrl+F12) by key ask for no file and leave the drawing alone. Drucken (F9) is not greyed.
TEST_F(GreyedMenuKeysTest, TheFileKeysTheTemplateViewGreysDoNothing) {
  BenzolSelected();
  folder_.Write("Chinolin.qvz", TempFolder::Read(Samples + "Chinolin.qvz"));
  strcpy(Paths.TemplatePath, folder_.Path().c_str());
  strcpy(FileKinds[KindTemplate].Name, "Chinolin.qvz");
  Command(CmdTemplateDefault);
  ASSERT_EQ(ToolState.TemplateChooserMode, 1);
  HMENU file = GetSubMenu(GetMenu(Frame), MenuFile);
  SendMessageA(Frame, WM_INITMENUPOPUP, (WPARAM)file, MAKELPARAM(MenuFile, FALSE));
  BuffersLock();
  for (UINT id : {CmdNew, CmdOpen, CmdImport, CmdSave, CmdSaveAs, CmdExport, CmdPrintFiles, CmdExit})
    EXPECT_TRUE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << "item " << id;
  EXPECT_FALSE(GetMenuState(file, CmdPrint, MF_BYCOMMAND) & MF_GRAYED);
  BarAgreesWithTheKeys();
  const int shown = Live();
  const std::string before = DrawingNow();
  for (const Press& p : {Press{"F12", VK_F12, false, false, false}, Press{"Shift+F12", VK_F12, false, true, false},
                         Press{"Ctrl+F12", VK_F12, true, false, false}}) {
    SCOPED_TRACE(p.Name);
    Key(p.Key, p.Ctrl, p.Shift, p.Alt);
    EXPECT_EQ(DialogsAsked, 0);
    EXPECT_EQ(ToolState.TemplateChooserMode, 1);
    EXPECT_EQ(Live(), shown);
    EXPECT_TRUE(DrawingNow() == before);
  }
  Command(CmdTemplateLeave);
  ASSERT_EQ(ToolState.TemplateChooserMode, 0);
  SendMessageA(Frame, WM_INITMENUPOPUP, (WPARAM)file, MAKELPARAM(MenuFile, FALSE));
  BuffersLock();
  EXPECT_FALSE(GetMenuState(file, CmdSaveAs, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(file, CmdExport, MF_BYCOMMAND) & MF_GRAYED);
  Key(VK_F12);   // Speichern unter asks for a name again
  EXPECT_EQ(DialogsAsked, 1);
}
