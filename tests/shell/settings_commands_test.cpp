// Einstellungen speichern and Einstellungen laden through their commands, and the program's own
// settings file at start-up: whatever the program's own commands put into a setting is saved and
// loads again without a box; a file's value is taken whole, within what every producer of its key
// makes, and every key not taken is named once, by its section where two sections share its name.
#include <gtest/gtest.h>
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "tests/shell/scripted_dialogs.h"
#include "core/command_ids.h"
#include "files/document_state.h"
#include "files/exchange/import_driver.h"
#include "files/file_dialog_state.h"
#include "files/file_names.h"
#include "files/paths.h"
#include "files/selection_from_path.h"
#include "files/settings_groups.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "shell/startup.h"
#include "shell/own_buttons.h"
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string Older = QV_TEST_DATA "\\older_builds\\";
const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";
const std::string NotTaken = "Nicht \xfc" "bernommene Einstellungen (zul\xe4ssiger Bereich):";

struct Answer {
  std::string Path;
  uint8_t Groups;   // what Optionen auswählen leaves chosen
  bool Sets;        // "Parametersatz mit einlesen"
  int Format = 0;   // the format row Importieren's dialog leaves chosen
};
std::deque<Answer> Answers;

int AnswerDialog(int, const char* kind) {
  if (Answers.empty()) return 0;
  const Answer a = Answers.front();
  Answers.pop_front();
  if (kind && !strcmp(kind, "ini")) ParameterGroupMask = a.Groups;
  if (!FileDialogChoose(a.Path, a.Sets)) return 0;
  FileSelection.ImportFormat = a.Format;
  return 1;
}

// The settings a load may change, all of them, to be put back after each test.
struct SettingsKept {
  ParameterShadowSets Current, Shadows;
  float RotationFactor_, RotationHotSpot_, DepthCueing_[4];
  int16_t RotationSkips_, Flag1_, SkipRegistration_, BigGridPoints_;
  TestParameterValues Test;
  void Keep() {
    Current = {FontParameters, BondParameters, GraphicParameters, PrintParameters,
               SystemParameters, ColorParameters, GridParameters, ImportExportParameters};
    Shadows = ParameterShadows;
    RotationFactor_ = RotationFactor, RotationHotSpot_ = RotationHotSpot;
    memcpy(DepthCueing_, DepthCueing, sizeof DepthCueing_);
    RotationSkips_ = RotationSkips, Flag1_ = Flag1, SkipRegistration_ = SkipRegistration, BigGridPoints_ = BigGridPoints;
    Test = TestParameters;
  }
  void Restore() const {
    FontParameters = Current.FontParameters, BondParameters = Current.BondParameters;
    GraphicParameters = Current.GraphicParameters, PrintParameters = Current.PrintParameters;
    SystemParameters = Current.SystemParameters, ColorParameters = Current.ColorParameters;
    GridParameters = Current.GridParameters, ImportExportParameters = Current.ImportExportParameters;
    ParameterShadows = Shadows;
    RotationFactor = RotationFactor_, RotationHotSpot = RotationHotSpot_;
    memcpy(DepthCueing, DepthCueing_, sizeof DepthCueing_);
    RotationSkips = RotationSkips_, Flag1 = Flag1_, SkipRegistration = SkipRegistration_, BigGridPoints = BigGridPoints_;
    TestParameters = Test;
  }
};

// The bytes a key fills in the program: its field of the current set, or a loose setting.
std::string SettingBytes(const std::string& section, const std::string& key) {
  for (const ParameterSetInfo& info : ParameterSetTable)
    for (int f = 0; f < info.FieldCount; ++f) {
      const ParameterField& field = info.Fields[f];
      if (section != info.Section || (key != field.Key && !(key == "x-Posistion" && !strcmp(field.Key, "x-Position"))))
        continue;
      size_t size = 0;
      switch (field.Form) {
        case FormInt16Array: size = 2u * field.Count; break;
        case FormByteArray: size = field.Count; break;
        case FormFloatArray: size = 4u * field.Count; break;
        case FormDoubleArray: size = 8u * field.Count; break;
        case FormColor: size = 4; break;
        case FormString: size = 32; break;
        case FormLogFont: size = sizeof(LOGFONTA); break;
        case FormFontName: size = sizeof(FontFaceRecord); break;
      }
      return std::string((const char*)info.Current + field.Offset, size);
    }
  const struct {
    const char* Key;
    const void* At;
    size_t Size;
  } loose[] = {{"RotationFactor", &RotationFactor, 4}, {"RotationHotSpot", &RotationHotSpot, 4},
               {"RotationSkips", &RotationSkips, 2},   {"DepthCueing", DepthCueing, 16},
               {"Flag1", &Flag1, 2},                   {"Perspective", &TestParameters.Perspective, 2}};
  for (const auto& l : loose)
    if (key == l.Key) return std::string((const char*)l.At, l.Size);
  ADD_FAILURE() << "no setting " << section << " " << key;
  return "";
}

class SettingsCommandsTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    Answers.clear();
    SessionStart(AnswerDialog);
    kept_.Keep();
    // The directories a settings file carries, as an installed program has them: a load reads them.
    paths_ = Paths;
    for (char* path : {Paths.GraphicPath, Paths.LibraryPath, Paths.TemplatePath})
      lstrcpynA(path, folder_.Path().c_str(), PathLength);
    settings_name_ = FileKinds[KindSettings];
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    FileSelection.ReadParameterSets = 0;
    kept_.Restore();
    Paths = paths_;
    FileKinds[KindSettings] = settings_name_;
    FrameSessionTest::TearDown();
  }
  // Einstellungen speichern into a new file of every group; its path.
  std::string Saved() {
    const std::string file = folder_.File("gespeichert" + std::to_string(++saves_) + ".ini");
    Answers.push_back({file, ParamGroupsEverything, false});
    Command(CmdSettingsSave);
    EXPECT_TRUE(TempFolder::Exists(file));
    return file;
  }
  // Einstellungen laden of file with the groups chosen; the boxes it showed.
  std::vector<std::string> Loaded(const std::string& file, uint8_t groups = ParamGroupsEverything) {
    ToldBoxes();
    Answers.push_back({file, groups, false});
    Command(CmdSettingsLoad);
    return ToldBoxes();
  }
  void SelectAll() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
  }
  // Parameter > übernehmen of every entry from the selection.
  void Take() {
    for (auto& e : CommandSelection.Entry) e = 1;
    DialogScriptsInstall({{"SELPAR", [](HWND d) { DlgPress(d, IDOK); }}});
    Command(CmdParametersTake);
    UiFake.DialogDriver = nullptr;
  }
  SettingsKept kept_;
  PathsRecord paths_;
  FileKindMemory settings_name_;
  int saves_ = 0;
};

// What the program's own commands put into the settings, Einstellungen speichern, the settings
// put back to what they were, Einstellungen laden: no box, and every value is back as it was made.
TEST_F(SettingsCommandsTest, WhatTheCommandsMakeIsSavedAndLoadsAgainWithoutABox) {
  struct Producer {
    const char* Name;
    std::function<void()> Make;
    std::function<bool()> Made;
  } producers[] = {
      {"a right click on the first ring-size button",
       [] {
         SendMessageA(OwnButtonHandles.Ring[0], WM_RBUTTONDOWN, 0, 0);
         SendMessageA(OwnButtonHandles.Ring[0], WM_RBUTTONUP, 0, 0);
       },
       [] { return SystemParameters.Keep_PolyMode == 2; }},
      {"Öffnen of 940874c's double150 and übernehmen from its double bond",
       [&] {
         UiFake.Answers = {IDNO};
         Answers.push_back({Older + "940874c_double150.qvz", 0, false});
         Command(CmdOpen);
         SelectAll();
         Take();
       },
       [] { return BondParameters.Double == 150.0f; }},
      {"Öffnen of 940874c's halo and übernehmen from its bonds",
       [&] {
         UiFake.Answers = {IDNO};
         Answers.push_back({Older + "940874c_halo.qvz", 0, false});
         Command(CmdOpen);
         SelectAll();
         Take();
       },
       [] { return GraphicParameters.HiddenSpacing == 0.0f; }},
      {"Öffnen of 339690d's print_centred with its sets",
       [&] {
         UiFake.Answers = {IDNO};
         Answers.push_back({Older + "339690d_print_centred.qvz", 0, true});
         Command(CmdOpen);
       },
       [] { return PrintParameters.XShift < -1400; }},
  };
  for (const Producer& p : producers) {
    SCOPED_TRACE(p.Name);
    kept_.Restore();
    p.Make();
    ToldBoxes();
    ASSERT_TRUE(p.Made());
    const ParameterShadowSets made = {FontParameters, BondParameters, GraphicParameters, PrintParameters,
                                      SystemParameters, ColorParameters, GridParameters, ImportExportParameters};
    const std::string file = Saved();
    EXPECT_EQ(ToldBoxes(), std::vector<std::string>{}) << "Einstellungen speichern";
    kept_.Restore();
    EXPECT_EQ(Loaded(file), std::vector<std::string>{}) << "Einstellungen laden";
    EXPECT_TRUE(p.Made()) << "back as it was made";
    EXPECT_EQ(SystemParameters.Keep_PolyMode, made.SystemParameters.Keep_PolyMode);
  }
}

// Every drawing that this program's earlier builds saved with their own commands, opened with its
// sets: Einstellungen speichern and Einstellungen laden say nothing and give the sets back.
TEST_F(SettingsCommandsTest, TheSetsOfEveryEarlierBuildsDrawingAreSavedAndLoadAgain) {
  int opened = 0;
  for (const char* build : {"940874c", "339690d"})
    for (const char* name : {"halo", "double150", "print_centred", "print_right_bottom", "dialogs_smallest",
                             "dialogs_largest", "take_text_wavy"}) {
      const std::string drawing = Older + build + "_" + name + ".qvz";
      if (!TempFolder::Exists(drawing)) continue;   // a drawing that build could not make
      SCOPED_TRACE(drawing);
      ++opened;
      kept_.Restore();
      UiFake.Answers = {IDNO};
      Answers.push_back({drawing, 0, true});
      Command(CmdOpen);
      EXPECT_EQ(ToldBoxes(), std::vector<std::string>{}) << "Öffnen";
      const ParameterShadowSets held = {FontParameters,   BondParameters,  GraphicParameters, PrintParameters,
                                        SystemParameters, ColorParameters, GridParameters,    ImportExportParameters};
      const std::string file = Saved();
      kept_.Restore();
      EXPECT_EQ(Loaded(file), std::vector<std::string>{}) << "Einstellungen laden";
      EXPECT_EQ(memcmp(&held.BondParameters, &BondParameters, sizeof BondParameters), 0);
      EXPECT_NEAR(PrintParameters.XShift, held.PrintParameters.XShift, 0.0005f);   // to three decimals
      for (int role = 0; role < 4; ++role)
        EXPECT_EQ(FontParameters.LogFont[role].lfHeight, held.FontParameters.LogFont[role].lfHeight) << role;
      EXPECT_EQ(GraphicParameters.HiddenSpacing, held.GraphicParameters.HiddenSpacing);
    }
  EXPECT_GE(opened, 7);
}

// Parameter > übernehmen from the atoms of a drawing whose records hold a font weight of 5000 and
// 1200 and a spacing switch of 2 (a record's fields are not bounded by the drawing reader): the
// set takes them, and Einstellungen speichern and Einstellungen laden say nothing and give them
// back.
TEST_F(SettingsCommandsTest, WhatUebernehmenTakesFromALabelLoadsAgain) {
  const std::string drawing = folder_.File("schwer.qvz");
  UiFake.Answers = {IDNO};
  Answers.push_back({Samples + "Benzol.qvz", 0, false});
  Command(CmdOpen);
  ASSERT_EQ(Boxes(), std::vector<std::string>{});
  int atoms = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) {
      RecWrite(i).Text.Weight1 = 5000, RecWrite(i).Text.Weight2 = 1200, RecWrite(i).Text.Proportional = 2;
      ++atoms;
    }
  ASSERT_GT(atoms, 0);
  Answers.push_back({drawing, 0, false});
  Command(CmdSaveAs);
  ASSERT_EQ(Boxes(), std::vector<std::string>{});
  UiFake.Answers = {IDNO};
  Answers.push_back({drawing, 0, false});
  Command(CmdOpen);
  ASSERT_EQ(Boxes(), std::vector<std::string>{});
  FontParameters.LogFontAtom1.lfHeight = FontParameters.LogFontAtom2.lfHeight = 1;
  SelectAll();
  Take();
  EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "übernehmen";
  EXPECT_NE(FontParameters.LogFontAtom1.lfHeight, 1) << "the atom fonts taken";
  EXPECT_EQ(FontParameters.LogFontAtom1.lfWeight, 5000);
  EXPECT_EQ(FontParameters.LogFontAtom2.lfWeight, 1200);
  EXPECT_EQ(FontParameters.Proportional[LabelKindAtom], 2);
  const FontParameterSet taken = FontParameters;
  const std::string file = Saved();
  EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "Einstellungen speichern";
  kept_.Restore();
  EXPECT_EQ(Loaded(file), std::vector<std::string>{}) << "Einstellungen laden";
  for (int role = 0; role < 4; ++role) {
    EXPECT_EQ(FontParameters.LogFont[role].lfWeight, taken.LogFont[role].lfWeight) << role;
    EXPECT_EQ(FontParameters.LogFont[role].lfHeight, taken.LogFont[role].lfHeight) << role;
  }
  EXPECT_EQ(FontParameters.Proportional[LabelKindAtom], 2);
}

// Importieren of a plot whose line types and pattern length the import takes into the graphic set
// while it makes the lines (a pattern of 10^9 percent of the plot's diagonal): the graphic set is
// as it was after the import, and Einstellungen speichern and Einstellungen laden say nothing.
TEST_F(SettingsCommandsTest, AnImportedPlotsLineTypesStayOutOfTheSets) {
  const GraphicParameterSet before = GraphicParameters;
  const std::string plot = folder_.Write("strich.hpg", "IN;LT1,5;PD400,0,400,400;LT6,1000000000;PD0,400;");
  UiFake.Answers = {IDNO};   // not saved first
  Answers.push_back({plot, 0, false, ImportRowForExtension("hpg")});
  Command(CmdImport);
  Boxes();
  int lines = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) lines += Rec(i).Type == ObjLine;
  ASSERT_EQ(lines, 3);
  EXPECT_EQ(memcmp(&before, &GraphicParameters, sizeof before), 0);
  const std::string file = Saved();
  EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "Einstellungen speichern";
  kept_.Restore();
  EXPECT_EQ(Loaded(file), std::vector<std::string>{}) << "Einstellungen laden";
  EXPECT_EQ(memcmp(&before, &GraphicParameters, sizeof before), 0);
}

// Einstellungen laden of one key: taken whole within what every producer of it makes (every
// command, button and dialog that writes it, the values the program gives a meaning, the reals
// any drawing's set brings in), else kept and named once with its range.
TEST_F(SettingsCommandsTest, AKeyIsTakenWithinWhatItsProducersMakeAndNamedOtherwise) {
  struct Row {
    const char* Section;
    const char* Key;
    std::string Text;
    const char* Told;   // the refusal's line, null when taken
  } rows[] = {
      // The compass's placement, the ring size kept by a right click, the carried keys.
      {"SystemParameters", "AutoMode_at_Start", "2", nullptr},
      {"SystemParameters", "AutoMode_at_Start", "3", nullptr},
      {"SystemParameters", "AutoMode_at_Start", "4", "AutoMode_at_Start (0 <-> 3)"},
      {"SystemParameters", "Keep_PolyMode", "2", nullptr},
      {"SystemParameters", "Keep_PolyMode", "3", "Keep_PolyMode (0 <-> 2)"},
      {"Import/ExportParameters", "Persp_XY", "-7", nullptr},
      {"Import/ExportParameters", "Bondtyp_to_z", "300", nullptr},
      {"Import/ExportParameters", "Persp_Werte", "50 200 50 200 50 200 -5 32767", nullptr},
      {"Import/ExportParameters", "Persp_Werte", "50 200 50 200 50 1000 100 100", "Persp_Werte (1 <-> 999)"},
      // The reals of the sets drawings carry: any the program can use, as a drawing brings them.
      {"BondParameters", "Double", "150", nullptr},
      {"GraphicParameters", "HiddenSpacing", "0.0", nullptr},
      {"PrintParameters", "x-Shift", "-1403.56", nullptr},
      {"SystemParameters", "AutoPhi", "0.0", nullptr},
      {"SystemParameters", "AutoPhi", "3e6", "AutoPhi (-2000000 <-> 2000000)"},
      {"FontParameters", "Height", "1 2 nan 4", "Height (-2000000 <-> 2000000)"},
      // The screen's calibration: 0 or 0.1 to 1000, both axes, compared as the float it becomes.
      {"ColorParameters", "Y_Calibration", "1e-30", "Y_Calibration (0 oder 0.1 <-> 1000)"},
      {"ColorParameters", "X_Calibration", "0.09999999999", nullptr},
      {"ColorParameters", "X_Calibration", "0.0999999", "X_Calibration (0 oder 0.1 <-> 1000)"},
      {"ColorParameters", "Y_Calibration", "1000.00001", nullptr},
      {"ColorParameters", "Y_Calibration", "1000.001", "Y_Calibration (0 oder 0.1 <-> 1000)"},
      // The ranges of the radio buttons, switches and the keys no dialog sets.
      {"GridParameters", "Typ", "0 3", "Typ (0 <-> 2)"},
      {"Import/ExportParameters", "Persp_H", "4", "Persp_H (0 <-> 3)"},
      {"Import/ExportParameters", "Persp_SS", "2", "Persp_SS (0 <-> 1)"},
      {"Import/ExportParameters", "Persp_BG", "2", "Persp_BG (0 <-> 1)"},
      {"Import/ExportParameters", "Persp_BP", "-1", "Persp_BP (0 <-> 1)"},
      {"Import/ExportParameters", "HPGL_ColorTable", "255 0 8 64 38 120 148 148 256", "HPGL_ColorTable (0 <-> 255)"},
      {"PrintParameters", "x-Position", "1284", nullptr},
      {"PrintParameters", "x-Posistion", "40000", "x-Posistion (-32768 <-> 32767)"},
      {"PrintParameters", "x-Position", "3", nullptr},
      {"SystemParameters", "Auto_ShiftMode", "1001", "Auto_ShiftMode (0 <-> 1000)"},
      {"SystemParameters", "FontSize", "201", "FontSize (-200 <-> 200)"},
      {"SystemParameters", "FontSize", "-201", "FontSize (-200 <-> 200)"},
      {"SystemParameters", "RotationHotSpot", "181", "RotationHotSpot (0 <-> 180)"},
      {"SystemParameters", "Flag1", "2", "Flag1 (0 <-> 1)"},
      {"FontParameters", "Weight", "700 700 400 5000", nullptr},
      {"FontParameters", "Width Relation", "100 0", "Width Relation (1 <-> 255)"},
      {"FontParameters", "LogFontAtom1", "-13 0 0 0 5000 0 0 0 1 4 0 0 2 Arial", nullptr},
      {"FontParameters", "LogFontAtom1", "-13 0 0 0 400 0 0 0 256 4 0 0 2 Arial", "LogFontAtom1 (13 ganze Zahlen und ein Name)"},
      {"FontParameters", "LogFontAtom1", "-13 0 0 0 1000 0 0 0 1 4 0 0 2 Arial", nullptr},
      {"FontParameters", "LogFontText1", "-754000 -42667 0 0 400 0 0 0 1 4 0 0 2 Arial", nullptr},
      {"FontParameters", "LogFontText1", "-2147483649 0 0 0 400 0 0 0 1 4 0 0 2 Arial",
       "LogFontText1 (13 ganze Zahlen und ein Name)"},
      // A value is read whole: a NUL, a lone carriage return or a tab inside it, or a word after it.
      {"Import/ExportParameters", "Ang_to_mm", std::string("1\0" "5", 3), "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "1\r5", "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "1\t5", "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "1.5 abc", "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "1.5 ", nullptr},
      {"PrintParameters", "Faktor", "2 x", "Faktor (-2000000 <-> 2000000)"},
      {"PrintParameters", "Background Colors", "3\t5", "Background Colors (-32768 <-> 32767)"},
      {"PrintParameters", "Background Colors", "3 5", nullptr},
      {"FontParameters", "FontNameAtom1", std::string("2 Ar\0ial", 8), "FontNameAtom1 (0 <-> 255 und ein Name)"},
      {"SystemParameters", "FontName", std::string("Ar\0ial", 6), "FontName (ein Name)"},
      {"SystemParameters", "FontName", "Courier New", nullptr},
      // A colour takes all three of red, green and blue, and an empty one is named as one of two.
      {"PrintParameters", "ShadowColor", "10 20", "ShadowColor (0 <-> 255)"},
      {"PrintParameters", "ShadowColor", "", "ShadowColor (0 <-> 255)"},
      {"ColorParameters", "DrawBackground", "  ", "DrawBackground (0 <-> 255)"},
      {"ColorParameters", "DrawBackground", "10 20 30", nullptr},
      // A key two sections share is named with its section.
      {"GridParameters", "Direction", "nan 0", "[GridParameters] Direction (-2000000 <-> 2000000)"},
      {"FontParameters", "Direction", "0 inf", "[FontParameters] Direction (-2000000 <-> 2000000)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "[" << r.Section << "] " << r.Key << "=" << r.Text);
    kept_.Restore();
    const std::string before = SettingBytes(r.Section, r.Key);
    const std::string file =
        folder_.Write("eine.ini", std::string("[Header]\r\nComment=eine\r\n[") + r.Section + "]\r\n" + r.Key + "=" +
                                      r.Text + "\r\n");
    EXPECT_EQ(Loaded(file), r.Told ? std::vector<std::string>{NotTaken + "\n" + r.Told} : std::vector<std::string>{});
    EXPECT_EQ(SettingBytes(r.Section, r.Key) == before, r.Told != nullptr) << "kept when refused, else taken";
  }
}

// A key with fewer numbers than its field keeps the rest: Height=10 sets the first of the four
// heights alone.
TEST_F(SettingsCommandsTest, FewerNumbersThanTheFieldKeepTheRest) {
  for (int k = 0; k < 4; ++k) FontParameters.Height[k] = 5.0f + k;
  const std::string file = folder_.Write("hoehe.ini", "[FontParameters]\r\nHeight=10\r\n");
  EXPECT_EQ(Loaded(file), std::vector<std::string>{});
  EXPECT_EQ(FontParameters.Height[0], 10.0f);
  EXPECT_EQ(FontParameters.Height[1], 6.0f);
  EXPECT_EQ(FontParameters.Height[2], 7.0f);
  EXPECT_EQ(FontParameters.Height[3], 8.0f);
}

// The settings beside the sets are read whatever groups Optionen auswählen leaves chosen, and so
// their refusals are named for every choice of a single group, the first and the last read too.
TEST_F(SettingsCommandsTest, TheLooseSettingsRefusalsAreNamedWhateverGroupIsLoaded) {
  const std::string file = folder_.Write("lose.ini",
                                         "[SystemParameters]\r\nRotationFactor=0\r\n"
                                         "[TestParameters]\r\nPerspective=2\r\n");
  for (uint8_t group : {ParamGroupFont, ParamGroupBond, ParamGroupSystem, ParamGroupGrid, ParamGroupImportExport,
                        ParamGroupColor}) {
    SCOPED_TRACE(testing::Message() << "group " << (int)group);
    kept_.Restore();
    EXPECT_EQ(Loaded(file, group), std::vector<std::string>{NotTaken + "\nRotationFactor (0.001 <-> 1000)" +
                                                            "\nPerspective (0 <-> 1)"});
  }
}

// The program's own settings file as its commands leave it: the next start reads it without a
// box before the main window, and takes every value; a value beyond what any producer makes is
// still named once.
TEST_F(SettingsCommandsTest, TheProgramsOwnSettingsFileStartsWithoutABox) {
  char module[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, module, sizeof module);
  std::string ini = module;
  ini = ini.substr(0, ini.rfind('\\') + 1) + "Qorvanta.ini";
  const std::string paths = "[Paths]\r\nGraphicPath=" + folder_.Path() + "\r\nLibraryPath=" + folder_.Path() +
                            "\r\nTemplatePath=" + folder_.Path() + "\r\n";
  struct Case {
    const char* Name;
    std::string Settings;
    std::vector<std::string> Told;
  } cases[] = {
      {"as the program's own commands leave it",
       "[BondParameters]\r\nDouble=150.0 \r\n[SystemParameters]\r\nKeep_PolyMode=2 \r\n"
       "[Import/ExportParameters]\r\nPersp_XY=5 \r\nBondtyp_to_z=-1 \r\nPersp_Werte=50 200 50 200 50 200 0 0 \r\n",
       {}},
      {"with a ring-size mode no button makes", "[SystemParameters]\r\nKeep_PolyMode=9 \r\n",
       {NotTaken + "\nKeep_PolyMode (0 <-> 2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ProgramStateClear(IsWindow(Frame) ? Frame : nullptr);
    UiFakesReset();
    ProgramStateReset();
    kept_.Restore();
    HANDLE h = CreateFileA(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const std::string text = paths + c.Settings;
    DWORD done = 0;
    WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
    CloseHandle(h);
    DefaultFileNamesBuild();   // as the start names the program's own files
    Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
    ASSERT_NE(Frame, nullptr);
    BuffersLock();
    std::vector<std::string> told;
    for (const ShownBox& b : UiFake.Boxes)
      if (b.Text.rfind(NotTaken, 0) == 0) told.push_back(b.Text);
    EXPECT_EQ(told, c.Told);
    if (c.Told.empty()) {
      EXPECT_EQ(SystemParameters.Keep_PolyMode, 2);
      EXPECT_EQ(BondParameters.Double, 150.0f);
      EXPECT_EQ(ImportExportParameters.Persp_XY, 5);
      EXPECT_EQ(ImportExportParameters.Bondtyp_to_z, -1);
      EXPECT_EQ(ImportExportParameters.Persp_Werte[6], 0);
    }
  }
  DeleteFileA(ini.c_str());
}

}  // namespace
