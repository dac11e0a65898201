// The commands whose writes meet a full disk (the small disk S: of the test prefix, filled to the
// room each case leaves), sent to the main frame as the menu sends them, with the file dialogs
// answered by the test: Einstellungen speichern, the exit query's settings button and the recent
// list that Beenden writes keep the old file and say so once, Drucken to a file port says so
// once; Einstellungen speichern into a file with a byte-order mark; and Einstellungen laden of a
// file that is no settings file, or one that names none or some of the directories, keeps the
// directories it does not name.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/scripted_dialogs.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/small_disk.h"
#include "tests/files/print/test_printer.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "files/document_state.h"
#include "files/exit_query.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "files/selection_from_path.h"
#include "files/settings_format.h"
#include "shell/startup.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include <cstring>
#include <deque>
#include <string>

int CancelFileDialog(int, const char*);

namespace {

std::deque<std::string> Chosen;   // what the next file dialogs answer; empty: cancelled

// Gives file exactly these bytes; false when they could not all be written.
bool FileWrite(const std::string& file, const std::string& bytes) {
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const bool written = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr) && done == bytes.size();
  return CloseHandle(h) && written;
}

int ChosenFile(int, const char*) {
  if (Chosen.empty()) return 0;
  const std::string path = Chosen.front();
  Chosen.pop_front();
  return FileSelectionSet(path.c_str(), nullptr) ? 1 : 0;
}

class FullDiskCommands : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    Chosen.clear();
    FileDialogAnswer = ChosenFile;
    kept_paths_ = Paths;
    kept_kind_ = FileKinds[KindSettings];
    // The program in the background and its splash shown: no repaint of the canvas shows the
    // about box, whichever window the platform activates for the dialogs.
    kept_active_ = AppActive;
    kept_splash_ = SplashCountdown;
    AppActive = 0;
    SplashCountdown = 0;
    strcpy(Paths.GraphicPath, "C:\\Zeichnungen");
    strcpy(Paths.LibraryPath, "C:\\Bibliothek");
    strcpy(Paths.TemplatePath, "C:\\Vorlagen");
    strcpy(Paths.CatalogPath, "C:\\Kataloge");
    UiFake.Boxes.clear();   // the frame's start without a settings file
    BuffersLock();
  }
  void TearDown() override {
    BuffersUnlock();
    FileDialogAnswer = CancelFileDialog;
    Paths = kept_paths_;
    FileKinds[KindSettings] = kept_kind_;
    FrameTest::TearDown();
    AppActive = kept_active_;
    SplashCountdown = kept_splash_;
  }
  // The boxes shown whose text begins with lead.
  static int BoxesStartingWith(const std::string& lead) {
    int n = 0;
    for (const ShownBox& b : UiFake.Boxes) n += b.Text.compare(0, lead.size(), lead) == 0;
    return n;
  }
  static std::string Text(int id) {
    char text[StringLimit + 1] = "";
    StringLoad(id, text);
    return text;
  }
  // Einstellungen laden of a settings file that holds Portrait=0: taken, without a word.
  void LoadWithoutAWord(const std::string& file) {
    PrintParameters.Portrait = 1;
    UiFake.Boxes.clear();
    Chosen.push_back(file);
    Command(CmdSettingsLoad);
    EXPECT_TRUE(UiFake.Boxes.empty());
    EXPECT_EQ(PrintParameters.Portrait, 0);
  }
  // Beenden, as the menu sends it, and the frame's messages until it is gone.
  void Exit() {
    Command(CmdExit);   // posts the close
    MSG msg;
    while (IsWindow(Frame) && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  PathsRecord kept_paths_;
  FileKindMemory kept_kind_;
  uint16_t kept_active_ = 0, kept_splash_ = 0;
};

// An older settings file on the disk, then Einstellungen speichern over it ("Ja") with only the
// room the old file takes (the new one is cut in its [ColorParameters]) or none at all: the old
// file stays byte for byte, nothing temporary is left, one "Fehler beim Schreiben von: ", and the
// changes still count as unsaved. The exit query's settings button writes the same way. With
// room the same save writes the whole file.
TEST_F(FullDiskCommands, ASettingsSaveThatDoesNotFitKeepsTheOldFileAndSaysSoOnce) {
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  const std::string ini = disk.File("mine.ini");
  struct Case {
    const char* Name;
    ULONGLONG Room;
  } cases[] = {{"room for the old file only", 4096}, {"no room", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string older = "[Header]\r\nComment=alt\r\n[PrintParameters]\r\nPortrait=0\r\n";
    disk.Empty();
    ASSERT_TRUE(FileWrite(ini, older)) << SmallDisk::Missing();
    ASSERT_TRUE(disk.Leave(c.Room)) << SmallDisk::Missing();
    PrintParamsChanged = 1;
    UiFake.Boxes.clear();
    Chosen.push_back(ini);
    UiFake.Answers.push_back(IDYES);   // replace it
    Command(CmdSettingsSave);
    EXPECT_EQ(TempFolder::Read(ini), older);
    EXPECT_FALSE(TempFolder::Exists(ini + "~.tmp"));
    EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), 1);
    EXPECT_EQ(PrintParamsChanged, 1);

    // The exit query's button: the same.
    HWND query = CreateDialogParamA(GetModuleHandleA(nullptr), "QUERYALL", Frame, QueryAllDlgProc, 0);
    ASSERT_NE(query, nullptr);
    UiFake.Boxes.clear();
    Chosen.push_back(ini);
    UiFake.Answers.push_back(IDYES);
    SendMessageA(query, WM_COMMAND, QuerySettingsButton, 0);
    DestroyWindow(query);
    EXPECT_EQ(TempFolder::Read(ini), older);
    EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), 1);
  }
  disk.Empty();
  UiFake.Boxes.clear();
  Chosen.push_back(ini);
  UiFake.Answers.push_back(IDYES);
  Command(CmdSettingsSave);
  EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), 0);
  const std::string whole = TempFolder::Read(ini);
  EXPECT_NE(whole.find("Color[175]="), std::string::npos);
  EXPECT_NE(whole.find("GraphicPath=C:\\Zeichnungen"), std::string::npos);
  EXPECT_EQ(PrintParamsChanged, 0);
}

// The program's settings file on the small disk as the installer leaves it ([Paths]), with the
// settings saved into it since, other entries and the recent list last (or no list yet): a
// drawing opened, then Beenden with no room or room for no more than the file takes: the file
// stays byte for byte, nothing temporary is left and one "Fehler beim Schreiben von: " names it.
// With room the list is written.
TEST_F(FullDiskCommands, ARecentListThatDoesNotFitKeepsTheProgramsSettingsFileAndSaysSoOnce) {
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  TempFolder folder;
  const std::string drawing = folder.File("Benzol.qvz");
  CopyFileA(QV_TEST_DATA "/../../resources/medium/samples/Benzol.qvz", drawing.c_str(), FALSE);
  ASSERT_TRUE(TempFolder::Exists(drawing));
  const std::string ini = disk.File("Qorvanta.ini");
  const std::string installed = "[Paths]\r\nGraphicPath=" + disk.Path() + "\r\nLibraryPath=" + disk.Path() +
                                "\r\nTemplatePath=" + disk.Path() + "\r\n";
  const std::string list =
      "[FileListe]\r\nFile1=C:\\Alt\\a.qvz\r\nFile2=\r\nFile3=\r\nFile4=\r\nTempl1=\r\nTempl2=\r\nTempl3=\r\nTempl4=\r\n";
  // A frame of its own for each start, the program's directory on the small disk.
  auto start = [&] {
    if (IsWindow(Frame)) return;
    ProgramStateClear(nullptr);
    UiFakesReset();
    ProgramStateReset();
    Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
    BuffersLock();
  };
  struct Case {
    const char* Name;
    bool List, RoomForACopy;
  } cases[] = {{"the list last, no room", true, false},
               {"the list last, room for a copy", true, true},
               {"no list yet, no room", false, false},
               {"no list yet, room for a copy", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    start();
    ASSERT_NE(Frame, nullptr);
    strcpy(Paths.ProgramPath, disk.Path().c_str());
    disk.Empty();
    ASSERT_TRUE(FileWrite(ini, installed)) << SmallDisk::Missing();
    ASSERT_EQ(SettingsFileWrite(ini.c_str()), 1);   // a settings save into it
    // Filled up to a few bytes short of its last 4 KB, so that no entry more fits into them.
    std::string older = TempFolder::Read(ini) + "[Fremd]\r\nRest=";
    const size_t tail = 2 + (c.List ? list.size() : 0);
    const size_t pages = (older.size() + tail + 4095) / 4096 + 1;
    older += std::string(pages * 4096 - 8 - older.size() - tail, 'x') + "\r\n" + (c.List ? list : "");
    ASSERT_TRUE(FileWrite(ini, older));
    ASSERT_NE(older.find("Color[175]="), std::string::npos);

    Chosen.push_back(drawing);
    Command(CmdOpen);
    ASSERT_TRUE(disk.Leave(c.RoomForACopy ? pages * 4096 : 0)) << SmallDisk::Missing();
    UiFake.Boxes.clear();
    Exit();
    ASSERT_FALSE(IsWindow(Frame));
    const std::string after = TempFolder::Read(ini);   // (the whole file is too much for a message)
    EXPECT_TRUE(after == older) << after.size() << " bytes, ending "
                                << after.substr(after.size() > 40 ? after.size() - 40 : 0);
    EXPECT_FALSE(TempFolder::Exists(ini + "~.tmp"));
    EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), 1);
    EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: " + ini), 1);
  }

  // With room: the list is written, the drawing first, and the rest stays.
  disk.Empty();
  start();
  ASSERT_NE(Frame, nullptr);
  strcpy(Paths.ProgramPath, disk.Path().c_str());
  Chosen.push_back(drawing);
  Command(CmdOpen);
  UiFake.Boxes.clear();
  Exit();
  EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), 0);
  char first[MAX_PATH] = "";
  GetPrivateProfileStringA("FileListe", "File1", "", first, sizeof first, ini.c_str());
  EXPECT_EQ(lstrcmpiA(first, drawing.c_str()), 0) << first;
  EXPECT_NE(TempFolder::Read(ini).find("Color[175]="), std::string::npos);
}

// The program's own settings file read-only (an installation the user may not write to), with a
// recent list: Beenden after a start that opened nothing, and after one that opened the drawing
// already first in the list, writes nothing and says nothing; Beenden after opening another
// drawing says once that the file could not be written. The file stays byte for byte. The same on
// the small disk with no room: a start that opens nothing ends without a word.
TEST_F(FullDiskCommands, ASettingsFileThatCannotBeWrittenIsToldOnlyWhenTheRecentListChanged) {
  TempFolder folder;
  const std::string benzol = folder.File("Benzol.qvz"), chinolin = folder.File("Chinolin.qvz");
  CopyFileA(QV_TEST_DATA "/../../resources/medium/samples/Benzol.qvz", benzol.c_str(), FALSE);
  CopyFileA(QV_TEST_DATA "/../../resources/medium/samples/Chinolin.qvz", chinolin.c_str(), FALSE);
  char module[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, module, sizeof module);
  std::string ini = module;
  ini = ini.substr(0, ini.rfind('\\') + 1) + "Qorvanta.ini";
  struct Writable {   // given back whatever the outcome: the next start removes the file
    std::string File;
    ~Writable() { SetFileAttributesA(File.c_str(), FILE_ATTRIBUTE_NORMAL); }
  } writable{ini};
  const std::string older = "[Paths]\r\nGraphicPath=" + folder.Path() + "\r\nLibraryPath=" + folder.Path() +
                            "\r\nTemplatePath=" + folder.Path() + "\r\n[FileListe]\r\nFile1=" + benzol +
                            "\r\nFile2=\r\nFile3=\r\nFile4=\r\nTempl1=\r\nTempl2=\r\nTempl3=\r\nTempl4=\r\n";
  auto start = [&] {
    ProgramStateClear(IsWindow(Frame) ? Frame : nullptr);   // the fixture's start read no such file
    UiFakesReset();
    ProgramStateReset();
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(FileWrite(ini, older));
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY);
    Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
    ASSERT_NE(Frame, nullptr);
    BuffersLock();
  };
  struct Case {
    const char* Name;
    const std::string* Opened;   // null: nothing
    int Told;
  } cases[] = {{"nothing opened", nullptr, 0}, {"the first of the list opened", &benzol, 0}, {"another opened", &chinolin, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    start();
    if (c.Opened) {
      Chosen.push_back(*c.Opened);
      Command(CmdOpen);
    }
    UiFake.Boxes.clear();
    Exit();
    ASSERT_FALSE(IsWindow(Frame));
    EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), c.Told);
    EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: " + ini), c.Told);
    EXPECT_TRUE(TempFolder::Read(ini) == older);
    EXPECT_FALSE(TempFolder::Exists(ini + "~.tmp"));
  }
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);

  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  start();
  strcpy(Paths.ProgramPath, disk.Path().c_str());
  disk.Empty();
  const std::string full = disk.File("Qorvanta.ini");
  ASSERT_TRUE(FileWrite(full, older)) << SmallDisk::Missing();
  ASSERT_TRUE(disk.Leave(0)) << SmallDisk::Missing();
  UiFake.Boxes.clear();
  Exit();
  EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), 0);
  EXPECT_TRUE(TempFolder::Read(full) == older);
}

// Drucken, with the print options dialog's "Drucken", to the test printer with its output in a
// file on a disk with 60 KB free: the job cannot be ended, and the print error says so once; with
// room the same print ends its document without a word.
TEST_F(FullDiskCommands, APrintThatCannotBeEndedOnAFullDiskSaysSoOnce) {
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  const TestPrinterToFile printer(disk.File("druck.ps"));
  const std::string& ps = printer.File();
  for (int k = 0; k < 3000; ++k) {
    ObjectRecord& r = RecWrite(TestRecordAppend(ObjLine));
    r.WidthWord = 20;
    r.Line.OriginX = (float)(k % 50) * 1.5f;   // 95 x 90 mm, at the page's top left
    r.Line.OriginY = (float)(k / 50) * 1.5f;
    r.Line.Length = 20;
  }
  PrintParameters.Faktor = 1;
  PrintParameters.XPosition = PrintParameters.YPosition = 1;
  PrintParameters.XShift = PrintParameters.YShift = 0;
  DialogScriptsInstall({{"PRINTOPTIONS", [](HWND d) { DlgPress(d, 1116); }}});
  const std::string errors[] = {Text(MsgPrinterError), Text(MsgPrintDiskFull)};
  auto said = [&] {
    int n = 0;
    for (const ShownBox& b : UiFake.Boxes) n += b.Text == errors[0] || b.Text == errors[1];
    return n;
  };

  ASSERT_TRUE(disk.Leave(60 * 1024)) << SmallDisk::Missing();
  // (The dialog's page sample is not painted here, so Drucken asks whether to go on: "Ja".)
  const std::string go_on = Text(MsgOutsidePrintable).substr(0, 20);
  auto others = [&] {
    int n = 0;
    for (const ShownBox& b : UiFake.Boxes) n += b.Text.compare(0, go_on.size(), go_on) != 0;
    return n;
  };
  UiFake.Answers.push_back(IDYES);
  Command(CmdPrint);
  EXPECT_EQ(UiFake.Dialogs.back(), "PRINTOPTIONS");
  EXPECT_EQ(said(), 1);
  EXPECT_EQ(others(), 1);
  const std::string cut = TempFolder::Read(ps);
  EXPECT_GT(cut.size(), 0u);
  EXPECT_EQ(cut.find("%%EOF"), std::string::npos);
  EXPECT_TRUE(IsWindowEnabled(Frame));

  disk.Empty();
  UiFake.Boxes.clear();
  UiFake.Answers.push_back(IDYES);
  Command(CmdPrint);
  EXPECT_EQ(others(), 0);
  EXPECT_NE(TempFolder::Read(ps).find("%%EOF"), std::string::npos);

  UiFake.DialogDriver = nullptr;
}

// Einstellungen laden of a drawing: no settings file, said once (907), and nothing taken from it:
// the directories, the palette and the remembered settings file stay, and the next save writes
// the directories as they were. A settings file without [Paths] loads its settings and keeps
// the directories, without a word.
TEST_F(FullDiskCommands, LoadingNoSettingsFileOrOneWithoutDirectoriesKeepsTheDirectories) {
  TempFolder folder;
  const std::string drawing = folder.File("Benzol.qvz");
  CopyFileA(QV_TEST_DATA "/../../resources/medium/samples/Benzol.qvz", drawing.c_str(), FALSE);
  ASSERT_TRUE(TempFolder::Exists(drawing));
  strcpy(FileKinds[KindSettings].Name, "Qorvanta.ini");
  const PathsRecord before = Paths;
  const COLORREF palette = ColorPalette[5];
  ColorPalette[5] = RGB(1, 2, 3);
  Chosen.push_back(drawing);
  Command(CmdSettingsLoad);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text, Text(MsgExternalFormatError));
  EXPECT_EQ(0, memcmp(&before, &Paths, sizeof Paths));
  EXPECT_EQ(ColorPalette[5], RGB(1, 2, 3));
  EXPECT_STREQ(FileKinds[KindSettings].Name, "Qorvanta.ini");

  const std::string saved = folder.File("neu.ini");
  Chosen.push_back(saved);
  Command(CmdSettingsSave);
  const std::string text = TempFolder::Read(saved);
  EXPECT_NE(text.find("GraphicPath=C:\\Zeichnungen\r\n"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("LibraryPath=C:\\Bibliothek\r\n"), std::string::npos);
  EXPECT_NE(text.find("TemplatePath=C:\\Vorlagen\r\n"), std::string::npos);
  EXPECT_NE(text.find("CatalogPath=C:\\Kataloge\r\n"), std::string::npos);

  // The directories stay; the settings dialogs start where the file came from from now on.
  LoadWithoutAWord(folder.Write("ohne.ini", "[PrintParameters]\r\nPortrait=0\r\n"));
  for (auto field : {&PathsRecord::ProgramPath, &PathsRecord::GraphicPath, &PathsRecord::LibraryPath,
                     &PathsRecord::TemplatePath, &PathsRecord::SymbolPath, &PathsRecord::CatalogPath,
                     &PathsRecord::SubstPath})
    EXPECT_STREQ(Paths.*field, before.*field);
  EXPECT_STREQ(Paths.SettingsPath, folder.Path().c_str());
  EXPECT_STREQ(FileKinds[KindSettings].Name, "ohne.ini");
  ColorPalette[5] = palette;
}

// A settings file as an editor saves it with a byte-order mark (UTF-8, UTF-16), with a comment
// and another program's entry in umlauts: Einstellungen laden takes it, Einstellungen speichern
// into it ("Ja") writes it without a word, the mark and the other entry kept, and it holds what
// was saved, umlauts in the directories included.
TEST_F(FullDiskCommands, ASettingsFileWithAByteOrderMarkTakesASave) {
  TempFolder folder;
  const std::string ini = folder.File("editor.ini");
  const std::string text = "[Header]\r\nComment=Gr\xFC\xDF" "e\r\n[PrintParameters]\r\nPortrait=0\r\n"
                           "[Fremd]\r\nName=M\xFCller\r\n";
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(1252, 0, text.data(), (int)text.size(), &wide[0], (int)wide.size()));
  std::string utf8(4 * wide.size(), '\0');
  utf8.resize(
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &utf8[0], (int)utf8.size(), nullptr, nullptr));
  struct Case {
    const char* Name;
    std::string Mark, Bytes;
  } cases[] = {{"UTF-8", "\xEF\xBB\xBF", utf8},
               {"UTF-16", "\xFF\xFE", std::string((const char*)wide.data(), 2 * wide.size())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(FileWrite(ini, c.Mark + c.Bytes));
    LoadWithoutAWord(ini);

    strcpy(Paths.GraphicPath, "C:\\Zeichnungen\\\xDC" "bersicht");
    PrintParameters.Portrait = 1;
    PrintParamsChanged = 1;
    Chosen.push_back(ini);
    UiFake.Answers.push_back(IDYES);   // replace it
    Command(CmdSettingsSave);
    EXPECT_EQ(BoxesStartingWith("Fehler beim Schreiben von: "), 0);
    EXPECT_EQ(PrintParamsChanged, 0);
    EXPECT_EQ(TempFolder::Read(ini).compare(0, c.Mark.size(), c.Mark), 0);
    char value[MAX_PATH] = "";
    GetPrivateProfileStringA("Fremd", "Name", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "M\xFCller");
    GetPrivateProfileStringA("Paths", "GraphicPath", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, Paths.GraphicPath);
    EXPECT_EQ(GetPrivateProfileIntA("PrintParameters", "Portrait", 0, ini.c_str()), 1);
  }
}

// Einstellungen laden of a file whose [Paths] names some of the directories: no word, those
// directories change, the others keep theirs, and the next save writes them as they are.
TEST_F(FullDiskCommands, LoadingAFileThatNamesSomeDirectoriesChangesOnlyThose) {
  TempFolder folder;
  struct Case {
    const char* Paths;
    const char* Graphic; const char* Library; const char* Template; const char* Catalog;
  } cases[] = {
      {"TemplatePath=D:\\Vorlagen\\\r\n", "C:\\Zeichnungen", "C:\\Bibliothek", "D:\\Vorlagen", "C:\\Kataloge"},
      {"GraphicPath=D:\\Bilder\r\nCatalogPath=D:\\K\r\n", "D:\\Bilder", "C:\\Bibliothek", "C:\\Vorlagen", "D:\\K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Paths);
    strcpy(Paths.GraphicPath, "C:\\Zeichnungen");
    strcpy(Paths.LibraryPath, "C:\\Bibliothek");
    strcpy(Paths.TemplatePath, "C:\\Vorlagen");
    strcpy(Paths.CatalogPath, "C:\\Kataloge");
    const PathsRecord before = Paths;
    LoadWithoutAWord(
        folder.Write("einige.ini", std::string("[PrintParameters]\r\nPortrait=0\r\n[Paths]\r\n") + c.Paths));
    EXPECT_STREQ(Paths.GraphicPath, c.Graphic);
    EXPECT_STREQ(Paths.LibraryPath, c.Library);
    EXPECT_STREQ(Paths.TemplatePath, c.Template);
    EXPECT_STREQ(Paths.CatalogPath, c.Catalog);
    EXPECT_STREQ(Paths.SymbolPath, before.SymbolPath);
    EXPECT_STREQ(Paths.SubstPath, before.SubstPath);
    EXPECT_STREQ(Paths.ProgramPath, before.ProgramPath);

    const std::string saved = folder.File("neu.ini");
    DeleteFileA(saved.c_str());
    Chosen.push_back(saved);
    Command(CmdSettingsSave);
    const std::string text = TempFolder::Read(saved);
    for (const std::string& line : {"GraphicPath=" + std::string(c.Graphic), "LibraryPath=" + std::string(c.Library),
                                   "TemplatePath=" + std::string(c.Template), "CatalogPath=" + std::string(c.Catalog)})
      EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << line;
  }
}

}  // namespace
