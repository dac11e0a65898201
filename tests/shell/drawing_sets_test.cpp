// The parameter sets that drawings carry, through the ways a user brings a drawing in and keeps
// it: every drawing that this program or its earlier builds saved opens on every way in, with
// every object, and saves again; whatever a command, a dialog or the print layout puts into a set
// is saved and opens again as it was; a set holding a value that no computation can use is left
// out with one message that names it, and the drawing's objects still come in.
#include <gtest/gtest.h>
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "tests/files/print/test_printer.h"
#include "tests/shell/scripted_dialogs.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "canvas/canvas_window.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/file_dialog_state.h"
#include "files/named_open.h"
#include "files/paths.h"
#include "files/selection_from_path.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "files/parameter_set_check.h"
#include "files/settings_format.h"
#include "files/settings_groups.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/record_finite.h"
#include "model/statistics.h"
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

int CancelFileDialog(int, const char*);

namespace {

// Drawings that earlier builds of the program saved with their own commands (see the table below).
const std::string Older = QV_TEST_DATA "\\older_builds\\";
const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";
const char SetsLeftOutLead[] = "Parameter der Zeichnung nicht \xfc" "bernommen (ein Wert ist unbrauchbar): ";

struct Answer {
  std::string Path;
  bool Sets;   // "Parametersatz mit einlesen"
};
std::deque<Answer> Answers;

int AnswerDialog(int, const char* kind) {
  if (kind && !strcmp(kind, "ini")) ParameterGroupMask = ParamGroupsEverything;   // as the dialog sets it
  if (Answers.empty()) return 0;
  const Answer a = Answers.front();
  Answers.pop_front();
  return FileDialogChoose(a.Path, a.Sets);
}

// The four sets a drawing file carries, byte for byte (the font set without the face indices the
// font table gives each run).
std::string SetsNow() {
  FontParameterSet font = FontParameters;
  memset(font.FaceIndex, 0, sizeof font.FaceIndex);
  return std::string((const char*)&GraphicParameters, sizeof GraphicParameters) +
         std::string((const char*)&BondParameters, sizeof BondParameters) +
         std::string((const char*)&font, sizeof font) +
         std::string((const char*)&PrintParameters, sizeof PrintParameters);
}

class DrawingSetsTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    Answers.clear();
    SessionStart(AnswerDialog);
    graphic_ = GraphicParameters, bond_ = BondParameters, font_ = FontParameters, print_ = PrintParameters;
    system_ = SystemParameters, grid_ = GridParameters, colors_ = ColorParameters, exchange_ = ImportExportParameters;
    shadows_ = ParameterShadows;
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    FileSelection.ReadParameterSets = 0;
    GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
    SystemParameters = system_, GridParameters = grid_, ColorParameters = colors_, ImportExportParameters = exchange_;
    ParameterShadows = shadows_;
    FrameSessionTest::TearDown();
  }
  void Painted() {
    BuffersUnlock();
    InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
    UpdateWindow(ShellWindows.Canvas);
    BuffersLock();
  }
  static void ClipboardPut(const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(AppState.ClipFormat, block);
    CloseClipboard();
  }
  void New() {
    UiFake.Answers = {IDNO};
    Command(CmdNew);
    ToldBoxes();
  }
  // The ways a drawing comes in: Öffnen (with "Parametersatz mit einlesen" or without), a drop on
  // the window, Einfügen of its bytes from the clipboard, and the command line.
  enum Way { Opened, OpenedWithSets, Dropped, Pasted, CommandLine };
  void Bring(Way way, const std::string& file) {
    UiFake.Answers = {IDNO};   // not saved first
    switch (way) {
      case Opened:
      case OpenedWithSets:
        Answers.push_back({file, way == OpenedWithSets});
        Command(CmdOpen);
        break;
      case Dropped:
        BuffersUnlock();
        FilesDrop(Frame, {file}, {300, 200});
        BuffersLock();
        break;
      case Pasted:
        ClipboardPut(TempFolder::Read(file));
        Command(CmdPaste);
        break;
      case CommandLine:
        BuffersUnlock();
        StartDatei(file.c_str(), 0);
        BuffersLock();
        break;
    }
  }
  // Speichern unter a new name, then Öffnen of it with its sets: nothing said, every object back.
  void SavedAndOpenedAgain() {
    const int live = Live();
    const std::string file = folder_.File("gespeichert" + std::to_string(++saves_) + ".qvz");
    Answers.push_back({file, false});
    Command(CmdSaveAs);
    EXPECT_EQ(ToldBoxes(), std::vector<std::string>{}) << "Speichern unter";
    ASSERT_TRUE(TempFolder::Exists(file));
    Bring(OpenedWithSets, file);
    EXPECT_EQ(ToldBoxes(), std::vector<std::string>{}) << "Öffnen of what was saved";
    EXPECT_EQ(Live(), live);
  }
  // Alles selektieren, Kopieren and Einfügen: nothing said (but the question whether to make a
  // drawing larger than the canvas's smallest zoom smaller, answered Nein), the objects twice.
  void CopiedAndPasted() {
    const int live = Live();
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
    Key('C', true);
    UiFake.Answers = {IDNO};
    Key('V', true);
    std::vector<std::string> boxes = ToldBoxes();
    if (!boxes.empty() && boxes[0].rfind("Ausma\xdf" "e der Zeichnung zu gro\xdf", 0) == 0) boxes.erase(boxes.begin());
    EXPECT_EQ(boxes, std::vector<std::string>{}) << "Kopieren, Einfügen";
    EXPECT_EQ(Live(), 2 * live);
  }
  GraphicParameterSet graphic_;
  BondParameterSet bond_;
  FontParameterSet font_;
  PrintParameterSet print_;
  SystemParameterSet system_;
  GridParameterSet grid_;
  ColorParameterSet colors_;
  ImportExportParameterSet exchange_;
  ParameterShadowSets shadows_;
  int saves_ = 0;
};

// Drawings saved by the builds 940874c and 339690d, each made there by that build's own commands
// (a throw-away test of UndoKeptTest's fixture in a checkout of that build, run with
// scripts/wine-run.sh build/tests/tests_shell.exe):
// - halo: two crossing bonds, 3D-Effekte "Berechnen" at the smallest halo the Grafikparameter
//   take (0.01 mm), then Parameter > übernehmen of every entry from them: HiddenSpacing 0;
// - double150: übernehmen from a double bond 150 mm wide: the double-bond spacing 150 mm;
// - print_centred, print_right_bottom: a bond across 3 m in x and y, Druckvorschau shown with the
//   drawing centred (x-Shift -1403.56 mm, y-Shift -1360.4) or at the right and bottom (-2807.11,
//   -2720.79);
// - dialogs_smallest, dialogs_largest: a C=O with every real of the graphic, bond and print
//   dialogs at the smallest and the largest they take;
// - take_text_wavy: übernehmen from a text 200 m high and a wavy bond 1,900 m wide.
struct OlderDrawing {
  const char* Name;
  int Objects;
  std::function<void()> SetsTaken;   // what "Parametersatz mit einlesen" takes, as it stands
};

const OlderDrawing OlderDrawings[] = {
    {"halo.qvz", 6, [] { EXPECT_EQ(GraphicParameters.HiddenSpacing, 0.0f); }},
    {"double150.qvz", 3, [] { EXPECT_EQ(BondParameters.Double, 150.0f); }},
    {"print_centred.qvz", 3,
     [] {
       EXPECT_NEAR(PrintParameters.XShift, -1403.56f, 0.01f);
       EXPECT_NEAR(PrintParameters.YShift, -1360.4f, 0.01f);
     }},
    {"print_right_bottom.qvz", 3,
     [] {
       EXPECT_NEAR(PrintParameters.XShift, -2807.11f, 0.01f);
       EXPECT_NEAR(PrintParameters.YShift, -2720.79f, 0.01f);
     }},
    {"dialogs_smallest.qvz", 3,
     [] {
       EXPECT_EQ(BondParameters.Wedge, 0.01f);
       EXPECT_EQ(PrintParameters.Faktor, 0.01f);
     }},
    {"dialogs_largest.qvz", 3,
     [] {
       EXPECT_EQ(GraphicParameters.HiddenSpacing, 25.0f);
       EXPECT_EQ(PrintParameters.XShift, 1000.0f);
     }},
    {"take_text_wavy.qvz", 4,
     [] {
       EXPECT_EQ(BondParameters.Waves, 1.9e6f);
       EXPECT_EQ(FontParameters.Height[2], 2e5f);
     }},
};

// The stream with the value at offset of its parameter set section tag ("/F/", "/B/" ...) set.
template <typename T>
std::string WithSetValue(std::string bytes, const char* tag, size_t offset, T value) {
  const size_t at = bytes.find(tag, 5);
  EXPECT_NE(at, std::string::npos) << tag;
  if (at != std::string::npos) memcpy(&bytes[at + 3 + 2 + offset], &value, sizeof value);
  return bytes;
}
std::string WithSetFloat(const std::string& bytes, const char* tag, size_t offset, float value) {
  return WithSetValue(bytes, tag, offset, value);
}

TEST_F(DrawingSetsTest, EveryDrawingOfTheEarlierBuildsOpensOnEveryWayInAndSavesAgain) {
  for (const char* build : {"940874c", "339690d"})
    for (const OlderDrawing& d : OlderDrawings)
      for (Way way : {Opened, OpenedWithSets, Dropped, Pasted, CommandLine}) {
        const std::string file = Older + build + "_" + d.Name;
        if (!TempFolder::Exists(file)) continue;   // a drawing that build could not make
        SCOPED_TRACE(testing::Message() << build << " " << d.Name << ", way " << way);
        New();
        Bring(way, file);
        EXPECT_EQ(ToldBoxes(), std::vector<std::string>{});
        EXPECT_EQ(Live(), d.Objects);
        if (way == OpenedWithSets) d.SetsTaken();
        SavedAndOpenedAgain();
        if (way == OpenedWithSets) d.SetsTaken();
        GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
      }
}

// Every command that writes a set, at its extremes, then Speichern unter, Öffnen with the sets and
// Kopieren / Einfügen: nothing is said, the objects and the sets are as they were. What a record
// within the reach gives beyond it (a head along a stretched matrix, a second font hundreds of
// times the first) is not taken: übernehmen keeps the set's value there. The print layout keeps
// its offsets within what the print dialog takes, on every side of a drawing far larger than the
// sheet (and for a factor that is no number), so that the dialog's OK takes them.
TEST_F(DrawingSetsTest, WhatEveryCommandPutsIntoASetIsSavedAndOpensAgain) {
  auto take = [&]() {
    for (auto& e : CommandSelection.Entry) e = 1;
    DialogScriptsInstall({{"SELPAR", [](HWND d) { DlgPress(d, IDOK); }}});
    Command(CmdParametersTake);
    UiFake.DialogDriver = nullptr;
  };
  auto selectAll = [&]() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
  };
  // Druckvorschau of the drawing at the side shown and left: the offsets within the dialog's range.
  auto previewLaidOut = [&](int16_t side) {
    PrintParameters.XPosition = PrintParameters.YPosition = side;
    Command(CmdPrintPreview);
    Painted();
    Command(CmdPrintPreview);
    Painted();
    EXPECT_LE(std::fabs(PrintParameters.XShift), PrintShiftLimit);
    EXPECT_LE(std::fabs(PrintParameters.YShift), PrintShiftLimit);
  };
  // That, then Drucken's options closed with OK.
  auto printLaidOut = [&](int16_t side) {
    previewLaidOut(side);
    {
      const TestPrinterToFile printer(folder_.File("druck.ps"));
      DialogScriptsInstall({{"PRINTOPTIONS", [](HWND d) { DlgPress(d, IDOK); }}});
      UiFake.Answers = {IDYES, IDYES};   // printed although it lies partly outside the sheet
      Command(CmdPrint);
      UiFake.DialogDriver = nullptr;
    }
    std::vector<std::string> boxes = ToldBoxes();
    if (!boxes.empty() && boxes[0].rfind("Die Zeichnung liegt teilweise", 0) == 0) boxes.erase(boxes.begin());
    EXPECT_EQ(boxes, std::vector<std::string>{}) << "Drucken";
  };
  struct Producer {
    const char* Name;
    std::function<void()> Make;
  } producers[] = {
      {"übernehmen from a double bond 150 mm wide",
       [&] {
         const int bond = MolBond(MolAtom(0, 0, "C"), MolAtom(30, 0, "C"), BondDouble);
         RecWrite(bond).Bond.BondWidth1 = 150;
         RecFlags(bond) |= FlagSelected;
         take();
         EXPECT_EQ(BondParameters.Double, 150.0f);
       }},
      {"übernehmen from a wavy bond at the largest width a record holds",
       [&] {
         const int bond = MolBond(MolAtom(0, 0, "C"), MolAtom(30, 0, "C"), BondWavy);
         RecWrite(bond).Bond.BondWidth1 = 2 * DrawingReach;
         RecWrite(bond).Bond.BondWidth2 = 0;
         RecFlags(bond) |= FlagSelected;
         take();
         EXPECT_EQ(BondParameters.Waves, 2 * DrawingReach);
         EXPECT_EQ(BondParameters.WaveLength, 0.0f);
       }},
      {"übernehmen from an arrow whose head a stretched matrix makes 2.8 km wide",
       [&] {
         const float width = GraphicParameters.ArrowWidth;
         const int arrow = MolRecordAdd(ObjArrow);
         ObjectRecord& r = RecWrite(arrow);
         r.Arrow.OriginX = 0, r.Arrow.OriginY = 0, r.Arrow.Length = 1;
         r.Matrix[0] = 1, r.Matrix[1] = 0, r.Matrix[2] = r.Matrix[3] = 1.5e6f;
         r.Arrow.HeadWidth = 1.3f, r.Arrow.HeadLength = 1;
         ASSERT_TRUE(RecordFinite(r));
         r.ObjectFlags |= FlagSelected;
         take();
         EXPECT_EQ(GraphicParameters.ArrowWidth, width) << "kept";
         EXPECT_NEAR(GraphicParameters.ArrowLength, 1.0f, 0.001f);
       }},
      {"übernehmen from a text 200 m high whose second font is 655 times its first",
       [&] {
         const float second = FontParameters.Height[3];
         const int text = MolRecordAdd(ObjText);
         ObjectRecord& r = RecWrite(text);
         r.Text.OriginX = 0, r.Text.OriginY = 0;
         r.Text.LabelOffset = TextBuffer.Used;
         TextBufAppend("Riese", 0);
         r.Matrix[0] = r.Matrix[3] = 2e5f, r.Matrix[1] = r.Matrix[2] = 0;
         r.Text.Font2HeightPercent = 65535;
         r.ObjectFlags |= FlagSelected;
         take();
         EXPECT_EQ(FontParameters.Height[2], 2e5f);
         EXPECT_EQ(FontParameters.Height[3], second) << "kept";
       }},
      {"übernehmen from a dashed line, an atom and an aromatic circle at the largest their records hold",
       [&] {
         const int line = MolRecordAdd(ObjLine);
         RecWrite(line).Line.OriginX = RecWrite(line).Line.OriginY = 0, RecWrite(line).Line.Length = 40;
         RecWrite(line).WidthWord = 0x7FFF;                   // 327.67 mm wide
         RecWrite(line).Line.DashWord = 1 << 14 | 0x3FFF;     // dashed, 163.83 mm apart
         const std::vector<int> ring = MolRingAtoms(6, 100, 100, 8);
         MolRingBonds(ring, {BondSingle});
         RecWrite(ring[0]).Atom.ClearancePercent = 255;
         const int circle = MolAromaticCircle(ring);
         RecWrite(circle).Aromatic.SizePercent = 255;
         selectAll();
         take();
         EXPECT_NEAR(GraphicParameters.LineWidth, 327.67f, 0.001f);
         EXPECT_NEAR(GraphicParameters.DashSpacing, 163.83f, 0.001f);
         EXPECT_EQ(BondParameters.AtomBond, 255.0f);
         EXPECT_EQ(BondParameters.AromCircle, 255.0f);
       }},
      {"3D-Effekte at the smallest halo, then übernehmen",
       [&] {
         GraphicParameters.HiddenSpacing = 0.01f;
         const int a = MolAtom(0, 0, "C"), b = MolAtom(20, 20, "C"), c = MolAtom(0, 20, "C"), d = MolAtom(20, 0, "C");
         RecWrite(c).Atom.Z = RecWrite(d).Atom.Z = 5;
         MolBond(a, b);
         MolBond(c, d);
         selectAll();
         DialogScriptsInstall({{"EFFECTS", [](HWND dlg) { DlgPress(dlg, 4444); DlgPress(dlg, IDOK); }}});
         Command(CmdEffects3D);
         UiFake.DialogDriver = nullptr;
         take();
         EXPECT_EQ(GraphicParameters.HiddenSpacing, 0.0f);
       }},
      {"the print layout of a drawing 3 m wide and tall, centred",
       [&] {
         MolBond(MolAtom(0, 0, "C"), MolAtom(3000, 3000, "C"));
         printLaidOut(2);
       }},
      {"the print layout of a drawing 3 m wide and tall, at the right and bottom",
       [&] {
         MolBond(MolAtom(0, 0, "C"), MolAtom(3000, 3000, "C"));
         printLaidOut(3);
       }},
      {"Grafikparameter closed with OK at the largest of every field",
       [&] {
         MolBond(MolAtom(0, 0, "C"), MolAtom(30, 0, "C"), BondDouble);
         DialogScriptsInstall({{"GRAPHIKPARAMETER", [](HWND d) {
                                  DlgPress(d, GpLineTypeFirst + 1);   // dashed: the spacing counts
                                  for (int id : {GpLineWidth, GpDashSpacing, GpArrowWidth, GpArrowLength, GpArrowShaft})
                                    DlgType(d, id, "100");
                                  DlgType(d, GpHiddenSpacing, "25");
                                  DlgPress(d, IDOK);
                                }}});
         Command(CmdGraphicParameters);
         UiFake.DialogDriver = nullptr;
         EXPECT_EQ(GraphicParameters.HiddenSpacing, 25.0f);
         EXPECT_EQ(GraphicParameters.DashSpacing, 100.0f);
       }},
      {"Bindungsparameter closed with OK at the smallest of every field",
       [&] {
         MolBond(MolAtom(0, 0, "C"), MolAtom(30, 0, "C"), BondDouble);
         DialogScriptsInstall({{"BONDDLG", [](HWND d) {
                                  for (int k = 0; k < BondFieldCount; ++k) DlgType(d, BondFieldFirst + k, k < 9 ? "0.01" : "0");
                                  DlgPress(d, IDOK);
                                }}});
         Command(CmdBondParameters);
         UiFake.DialogDriver = nullptr;
         EXPECT_EQ(BondParameters.Double, 0.01f);
       }},
      {"Einstellungen laden of every real of the four sets at the bound of its range",
       [&] {
         MolBond(MolAtom(0, 0, "C"), MolAtom(30, 0, "C"), BondDouble);
         std::string text;
         for (uint8_t group : {ParamGroupFont, ParamGroupBond, ParamGroupGraphic, ParamGroupPrint}) {
           const ParameterSetInfo* info = ParameterSetFor(group);
           text += std::string("[") + info->Section + "]\r\n";
           for (int f = 0; f < info->FieldCount; ++f) {
             const ParameterField& field = info->Fields[f];
             if (field.Form != FormFloatArray) continue;
             text += std::string(field.Key) + "=";
             for (int k = 0; k < field.Count; ++k) {
               char number[48];
               snprintf(number, sizeof number, "%.9g ", (f + k) % 2 ? field.Upper : field.Lower);
               text += number;
             }
             text += "\r\n";
           }
         }
         Answers.push_back({folder_.Write("grenzen.ini", text), false});
         Command(CmdSettingsLoad);
         EXPECT_EQ(ToldBoxes(), std::vector<std::string>{}) << "every value taken";
         EXPECT_EQ(FontParameters.Height[1], 2 * DrawingReach);
       }},
      {"the print layout at the right and bottom of a drawing whose print factor, brought with its sets, is -100",
       [&] {
         // (A finite factor is taken as it stands: the drawing's width times it is negative, and
         // the offset that puts it at the right lies beyond what the print dialog takes.)
         const std::string benzol = TempFolder::Read(Samples + "Benzol.qvz");
         Bring(OpenedWithSets, folder_.Write("kehrt.qvz", WithSetFloat(benzol, "/D/", 16, -100)));
         ASSERT_EQ(PrintParameters.Faktor, -100.0f);
         previewLaidOut(3);
       }},
      {"the print layout with a factor that is no number",
       [&] {
         MolBond(MolAtom(0, 0, "C"), MolAtom(30, 30, "C"));
         PrintParameters.Faktor = std::numeric_limits<float>::quiet_NaN();
         previewLaidOut(2);
         PrintParameters.Faktor = 1;   // (a planted value: no command makes it)
       }},
  };
  for (const Producer& p : producers) {
    SCOPED_TRACE(p.Name);
    New();
    GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
    p.Make();
    EXPECT_EQ(ToldBoxes(), std::vector<std::string>{});
    for (uint8_t group : {ParamGroupFont, ParamGroupBond, ParamGroupGraphic, ParamGroupPrint})
      EXPECT_TRUE(ParameterSetHeld(group, ParameterSetFor(group)->Current)) << "set " << (int)group;
    const std::string sets = SetsNow();
    SavedAndOpenedAgain();
    EXPECT_TRUE(SetsNow() == sets) << "the sets as they were";
    CopiedAndPasted();
  }
}

// Benzol whose stored font set has an infinite atom font height, whose bond set a double-bond
// spacing that is not a number, whose print set a factor beyond the reach, or whose bond and
// graphic sets both hold such a value: on every way in, one message names the sets left out, every
// object comes in, and the current sets and their file copies keep what they held. A finite
// value beyond what the dialogs allow (a spacing of a metre, a factor of 0) is taken as it stands.
TEST_F(DrawingSetsTest, ASetThatNoComputationCanUseIsLeftOutAndTheDrawingComesIn) {
  const std::string benzol = TempFolder::Read(Samples + "Benzol.qvz");
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Damage {
    const char* Name;
    std::string Bytes;
    const char* Told;   // null: taken without a word
  } damages[] = {
      {"font height infinite", WithSetFloat(benzol, "/F/", 380, inf), "Fontparameter"},
      {"second atom font height not a number", WithSetFloat(benzol, "/F/", 384, nan), "Fontparameter"},
      {"double-bond spacing not a number", WithSetFloat(benzol, "/B/", 8, nan), "Bindungsparameter"},
      {"print factor beyond the reach", WithSetFloat(benzol, "/D/", 16, 3e6f), "Druckoptionen"},
      {"two sets", WithSetFloat(WithSetFloat(benzol, "/B/", 8, nan), "/G/", 4, -inf),
       "Grafikparameter, Bindungsparameter"},
      {"double-bond spacing of a metre", WithSetFloat(benzol, "/B/", 8, 1000), nullptr},
      {"print factor 0", WithSetFloat(benzol, "/D/", 16, 0), nullptr},
  };
  for (const Damage& d : damages)
    for (Way way : {Opened, OpenedWithSets, Dropped, Pasted, CommandLine}) {
      SCOPED_TRACE(testing::Message() << d.Name << ", way " << way);
      New();
      const std::string file = folder_.Write("teils.qvz", d.Bytes);
      const std::string sets = SetsNow();
      const ParameterShadowSets shadows = ParameterShadows;
      UiFake.Boxes.clear();
      Bring(way, file);
      if (d.Told) {
        EXPECT_EQ(ToldBoxes(), std::vector<std::string>{std::string(SetsLeftOutLead) + d.Told});
        EXPECT_TRUE(SetsNow() == sets);
        if (strstr(d.Told, "Bindung")) {
          EXPECT_EQ(memcmp(&shadows.BondParameters, &ParameterShadows.BondParameters, sizeof shadows.BondParameters), 0);
        }
      } else {
        EXPECT_EQ(ToldBoxes(), std::vector<std::string>{});
        if (way == OpenedWithSets) {
          EXPECT_FALSE(SetsNow() == sets) << "taken as it stands";
        }
      }
      EXPECT_EQ(Live(), 13);
      GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
    }
}

// The stream with a set section of the given tag and bytes put after its print set's section.
std::string WithSetSection(std::string bytes, const char* tag, const void* set, uint16_t size) {
  const size_t at = bytes.find("/D/", 5);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return bytes;
  uint16_t n;
  memcpy(&n, &bytes[at + 3], 2);
  std::string section = std::string(tag) + std::string((const char*)&size, 2) + std::string((const char*)set, size);
  return bytes.insert(at + 5 + n, section);
}

// A set's integer is taken from a drawing by the settings reader's rule, and Einstellungen
// speichern and Einstellungen laden then say nothing and give it back. The integers of the
// graphic, font and print sets take what their forms hold, as every earlier build's writer wrote
// them (a line type 7, a weight of 5000, a print position 9); one the settings reader refuses
// (a stretch of 0 %, a grid type 3) leaves that set out with the one message that names it, and
// the objects come in. The drawings the program ships and the golden drawings of the writer
// open with their sets without a word.
TEST_F(DrawingSetsTest, ASetsIntegerIsTakenByTheSettingsReadersRule) {
  const std::string benzol = TempFolder::Read(Samples + "Benzol.qvz");
  const size_t weight_of_font = offsetof(FontParameterSet, LogFontText1) + offsetof(LOGFONTA, lfWeight);
  GridParameterSet grid3 = GridParameters, grid2 = GridParameters;
  grid3.Typ[1] = 3, grid2.Typ[1] = 2;
  struct Planted {
    const char* Name;
    std::string Bytes;
    const char* Told;   // null: taken without a word
    std::function<bool()> Taken;
  } planted[] = {
      {"line type 7", WithSetValue<int16_t>(benzol, "/G/", offsetof(GraphicParameterSet, LineType), 7), nullptr,
       [] { return GraphicParameters.LineType == 7; }},
      {"font weight 5000", WithSetValue<int16_t>(benzol, "/F/", offsetof(FontParameterSet, Weight) + 2, 5000), nullptr,
       [] { return FontParameters.Weight[1] == 5000; }},
      {"font description weight 5000", WithSetValue<LONG>(benzol, "/F/", weight_of_font, 5000), nullptr,
       [] { return FontParameters.LogFontText1.lfWeight == 5000; }},
      {"print position 9", WithSetValue<int16_t>(benzol, "/D/", offsetof(PrintParameterSet, XPosition), 9), nullptr,
       [] { return PrintParameters.XPosition == 9; }},
      {"stretch 0 %", WithSetValue<uint8_t>(benzol, "/F/", offsetof(FontParameterSet, WidthRelation) + 1, 0),
       "Fontparameter", nullptr},
      {"grid type 3", WithSetSection(benzol, "/R/", &grid3, sizeof grid3), "Rasterparameter", nullptr},
      {"grid type 2", WithSetSection(benzol, "/R/", &grid2, sizeof grid2), nullptr,
       [] { return GridParameters.Typ[1] == 2; }},
  };
  const PathsRecord paths = Paths;   // the directories a settings file carries, as installed
  for (char* path : {Paths.GraphicPath, Paths.LibraryPath, Paths.TemplatePath})
    lstrcpynA(path, folder_.Path().c_str(), PathLength);
  int saves = 0;
  for (const Planted& d : planted) {
    SCOPED_TRACE(d.Name);
    New();
    const std::string file = folder_.Write("ganz.qvz", d.Bytes);
    const std::string sets = SetsNow();
    const GridParameterSet grid = GridParameters;
    UiFake.Boxes.clear();
    Bring(OpenedWithSets, file);
    if (d.Told) {
      EXPECT_EQ(Boxes(), std::vector<std::string>{std::string(SetsLeftOutLead) + d.Told});
      EXPECT_TRUE(SetsNow() == sets);
      EXPECT_EQ(memcmp(&grid, &GridParameters, sizeof grid), 0);
    } else {
      EXPECT_EQ(Boxes(), std::vector<std::string>{});
      EXPECT_TRUE(d.Taken());
    }
    EXPECT_EQ(Live(), 13);
    const std::string ini = folder_.File("sets" + std::to_string(++saves) + ".ini");
    Answers.push_back({ini, false});
    Command(CmdSettingsSave);
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "Einstellungen speichern";
    GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
    GridParameters = grid_;
    Answers.push_back({ini, false});
    Command(CmdSettingsLoad);
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "Einstellungen laden";
    if (d.Taken) {
      EXPECT_TRUE(d.Taken()) << "loaded again";
    }
    GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
    SystemParameters = system_, GridParameters = grid_, ColorParameters = colors_, ImportExportParameters = exchange_;
  }
  Paths = paths;
  for (const std::string& shipped : {Samples + "Benzol.qvz", Samples + "Chinolin.qvz",
                                     std::string(QV_TEST_DATA "\\..\\files\\golden\\empty.qvz"),
                                     std::string(QV_TEST_DATA "\\..\\files\\golden\\every_type.qvz")}) {
    SCOPED_TRACE(shipped);
    ASSERT_TRUE(TempFolder::Exists(shipped));
    New();
    Bring(OpenedWithSets, shipped);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
    SystemParameters = system_, GridParameters = grid_, ColorParameters = colors_, ImportExportParameters = exchange_;
  }
}

// The undo slot is read by the same rule: a drawing whose sets hold what übernehmen made of a
// bond in the foreground at the smallest halo (0, below what Grafikparameter take) and of a
// double bond 150 mm wide comes back by Rückgängig without a word; a set planted with a value
// that is no number comes back without that set, named once, and every object comes back.
TEST_F(DrawingSetsTest, RueckgaengigTakesTheSetsByTheReadersRule) {
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
  Bring(Opened, benzol);
  ASSERT_EQ(Live(), 13);
  for (int planted = 0; planted < 2; ++planted) {
    SCOPED_TRACE(planted ? "a spacing that is no number" : "what übernehmen made");
    GraphicParameters.HiddenSpacing = 0;
    BondParameters.Double = planted ? std::numeric_limits<float>::quiet_NaN() : 150.0f;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAromaticCircle) RecFlags(i) |= FlagSelected;
    Key(VK_DELETE);
    ASSERT_EQ(Live(), 12);
    UiFake.Boxes.clear();
    BuffersUnlock();
    SendMessageA(Frame, WM_SYSKEYDOWN, VK_BACK, 0x20000000);   // Alt+BkSp
    SendMessageA(Frame, WM_SYSKEYUP, VK_BACK, 0xE0000000);
    BuffersLock();
    EXPECT_EQ(ToldBoxes(), planted ? std::vector<std::string>{std::string(SetsLeftOutLead) + "Bindungsparameter"}
                               : std::vector<std::string>{});
    EXPECT_EQ(Live(), 13);
  }
}

// The writer never refuses a set the program holds (a value that is no number planted in the
// double-bond spacing is written; Öffnen leaves that set out and names it), and a drawing it does
// refuse (an atom planted beyond the reach) is told with the bounds of the reach every time, also
// when a refusal was told last and no command came in between: Kopieren and Einfügen of it
// (refused), then the window closed and the drawing saved from the exit query.
TEST_F(DrawingSetsTest, TheWriterWritesEverySetAndTellsEveryRefusalOfADrawing) {
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
  Bring(Opened, benzol);
  BondParameters.Double = std::numeric_limits<float>::quiet_NaN();
  const std::string saved = folder_.File("nan.qvz");
  DeleteFileA(saved.c_str());
  Answers.push_back({saved, false});
  Command(CmdSaveAs);
  EXPECT_EQ(ToldBoxes(), std::vector<std::string>{});
  BondParameters.Double = bond_.Double;
  Bring(OpenedWithSets, saved);
  EXPECT_EQ(ToldBoxes(), std::vector<std::string>{std::string(SetsLeftOutLead) + "Bindungsparameter"});
  EXPECT_EQ(Live(), 13);
  EXPECT_EQ(BondParameters.Double, bond_.Double);

  const std::string reach = std::string("Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: ") +
                            "\n (-1000000 <-> 1000000) mm";
  // The command the first paint of the canvas posts at start-up is handled now, not inside the
  // exit query below, where it would be a command between the refusal and the save.
  StartupCommandPending = 0;
  Painted();
  BuffersUnlock();
  for (MSG m; PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&m);
  BuffersLock();
  int atom = 0;
  for (int i = 1; i <= ObjectBuffer.Count && !atom; ++i)
    if (Rec(i).Type == ObjAtom) atom = i;
  ASSERT_NE(atom, 0);
  const float x = Rec(atom).Atom.OriginX;
  RecWrite(atom).Atom.OriginX = 3 * DrawingReach;
  // Kopieren of it and Einfügen: the paste is refused with the bounds of the reach.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
  Key('C', true);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= ~FlagSelected;
  ToldBoxes();
  Key('V', true);
  EXPECT_EQ(ToldBoxes(), std::vector<std::string>{reach});
  const std::string closed = folder_.File("beim_schliessen.qvz");
  DialogScriptsInstall({{"QUERYALL", [](HWND d) { DlgPress(d, 200); DlgPress(d, IDCANCEL); }}});
  Answers.push_back({closed, false});
  DrawingChangedFlag = 1;   // (the planted atom counts as a change: the exit query offers the drawing)
  UiFake.Boxes.clear();
  BuffersUnlock();
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  BuffersLock();
  UiFake.DialogDriver = nullptr;
  EXPECT_EQ(ToldBoxes(), std::vector<std::string>{reach});
  EXPECT_FALSE(TempFolder::Exists(closed));
  EXPECT_TRUE(IsWindow(Frame));
  RecWrite(atom).Atom.OriginX = x;
}

// Einstellungen laden of a file whose values lie beyond what the program produces (a calibration
// of 1e-30 px/mm, 1e30 mm per Angstrom, a print offset of 5 km), are not wholly a
// number (a decimal comma) or carry exponents: one message names each key not taken with its
// range, those keys keep their values, the rest is taken (the four heights 10, 2, 3.5 and 4.5).
TEST_F(DrawingSetsTest, EinstellungenLadenNamesEveryKeyItDidNotTakeInOneMessage) {
  const std::string ini = folder_.Write("fremd.ini",
                                        "[FontParameters]\r\nHeight=1e1 2e0 3.5 4.5E0\r\n"
                                        "[PrintParameters]\r\nx-Shift=-5e6\r\n"
                                        "[SystemParameters]\r\nRotationFactor=1,5\r\n"
                                        "[Import/ExportParameters]\r\nAng_to_mm=1e30\r\n"
                                        "[ColorParameters]\r\nX_Calibration=1e-30\r\nY_Calibration=3.5\r\n");
  const ImportExportParameterSet exchange = ImportExportParameters;
  const ColorParameterSet colors = ColorParameters;
  const float rotation = RotationFactor;
  Answers.push_back({ini, false});
  Command(CmdSettingsLoad);
  EXPECT_EQ(ToldBoxes(), std::vector<std::string>{"Nicht \xfc" "bernommene Einstellungen (zul\xe4ssiger Bereich):"
                                               "\nx-Shift (-2000000 <-> 2000000)"
                                               "\nRotationFactor (0.001 <-> 1000)"
                                               "\nAng_to_mm (-2000000 <-> 2000000)"
                                               "\nX_Calibration (0 oder 0.1 <-> 1000)"});
  EXPECT_EQ(PrintParameters.XShift, print_.XShift);
  EXPECT_EQ(RotationFactor, rotation);
  EXPECT_EQ(ImportExportParameters.Ang_to_mm, exchange.Ang_to_mm);
  EXPECT_EQ(ColorParameters.X_Calibration, colors.X_Calibration);
  EXPECT_EQ(ColorParameters.Y_Calibration, 3.5f);
  EXPECT_EQ(FontParameters.Height[0], 10.0f);
  EXPECT_EQ(FontParameters.Height[1], 2.0f);
  EXPECT_EQ(FontParameters.Height[2], 3.5f);
  EXPECT_EQ(FontParameters.Height[3], 4.5f);
  ImportExportParameters = exchange;
  ColorParameters = colors;
  RotationFactor = rotation;
}

}  // namespace
