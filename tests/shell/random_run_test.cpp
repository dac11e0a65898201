// A seeded run of random actions through the ways a user drives the program: menu commands and
// their keys, palette and shortcut buttons with both mouse buttons, the canvas tools' clicks and
// drags, every dialog closed with OK on values across its fields, the typed panel, Parameter
// übernehmen and anwenden, 3D-Effekte, the print layout, Einfügen of drawings the run saved
// before, Rückgängig and BkSp. After every few actions the drawing is saved and opened again,
// copied and pasted (and the paste taken back), and the settings saved and loaded: each without a
// box, the drawing and the settings as they were. At the end Rückgängig restores the last state.
//
// The suite runs a short run of a fixed seed; scripts/random-run.sh SEED LENGTH runs any other
// (QV_RANDOM_SEED, QV_RANDOM_LENGTH). A failure names the seed, the action and the files that show it, which are kept in
// build/artefacts/random_run/seed-SEED/: the drawing and the settings as the check wrote them and
// the list of the actions done.
#include <gtest/gtest.h>
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/files/print/test_printer.h"
#include "tests/shell/scripted_dialogs.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/named_open.h"
#include "files/paths.h"
#include "files/selection_from_path.h"
#include "files/settings_format.h"
#include "files/settings_groups.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/statistics.h"
#include "shell/own_buttons.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

int CancelFileDialog(int, const char*);

namespace {

const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";

// The next file dialogs' answers (a path; none left: the dialog is cancelled).
std::deque<std::string> Answers;

int AnswerDialog(int, const char* kind) {
  if (kind && !strcmp(kind, "ini")) ParameterGroupMask = ParamGroupsEverything;   // as the dialog sets it
  if (Answers.empty()) return 0;
  const std::string path = Answers.front();
  Answers.pop_front();
  return FileDialogChoose(path, true);
}

int Variable(const char* name, int fallback) {
  const char* v = getenv(name);
  return v && *v ? atoi(v) : fallback;
}

// Whether two saves of a drawing differ only where the reader set a rotation term below 0.0001
// to exactly 0 (as it does for texts and atoms): each difference lies in four bytes that hold
// such a term in the first and 0 in the second.
bool OnlyRotationTermsSettled(const std::string& first, const std::string& second) {
  if (first.size() != second.size()) return false;
  for (size_t p = 0; p < first.size();) {
    if (first[p] == second[p]) {
      ++p;
      continue;
    }
    bool settled = false;
    for (size_t s = p >= 3 ? p - 3 : 0; s <= p && s + 4 <= first.size() && !settled; ++s) {
      float was, now;
      memcpy(&was, first.data() + s, 4);
      memcpy(&now, second.data() + s, 4);
      if (now == 0 && was != 0 && std::fabs(was) < 0.0001f) {
        settled = true;
        p = s + 4;
      }
    }
    if (!settled) return false;
  }
  return true;
}

// A settings file's text without the recent files, which a save of the drawing adds to.
std::string WithoutRecent(const std::string& text) {
  std::string out;
  bool recent = false;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    if (!line.empty() && line[0] == '[') recent = line.find("Recent") != std::string::npos;
    if (!recent) out += line + "\n";
    from = end + 1;
  }
  return out;
}

// The sets the settings file carries, and the program's own settings, each by name.
std::vector<std::pair<const char*, std::string>> SettingsNow() {
  FontParameterSet font = FontParameters;
  memset(font.FaceIndex, 0, sizeof font.FaceIndex);
  auto bytes = [](const void* p, size_t n) { return std::string((const char*)p, n); };
  return {{"GraphicParameters", bytes(&GraphicParameters, sizeof GraphicParameters)},
          {"BondParameters", bytes(&BondParameters, sizeof BondParameters)},
          {"FontParameters", bytes(&font, sizeof font)},
          {"PrintParameters", bytes(&PrintParameters, sizeof PrintParameters)},
          {"SystemParameters", bytes(&SystemParameters, sizeof SystemParameters)},
          {"GridParameters", bytes(&GridParameters, sizeof GridParameters)},
          {"ColorParameters", bytes(&ColorParameters, sizeof ColorParameters)}};
}

// The first set that differs, with the offset of its first byte that does; empty when none does.
std::string SettingsDifference(const std::vector<std::pair<const char*, std::string>>& a,
                               const std::vector<std::pair<const char*, std::string>>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t k = 0; k < a[i].second.size(); ++k)
      if (a[i].second[k] != b[i].second[k]) return std::string(a[i].first) + " at byte " + std::to_string(k);
  return "";
}

class RandomRun : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    Answers.clear();
    SessionStart(AnswerDialog);
    graphic_ = GraphicParameters, bond_ = BondParameters, font_ = FontParameters, print_ = PrintParameters;
    system_ = SystemParameters, grid_ = GridParameters, colors_ = ColorParameters, exchange_ = ImportExportParameters;
    shadows_ = ParameterShadows;
    paths_ = Paths;
    // The folders as a start-up with the program's settings file leaves them.
    for (char* path : {Paths.LibraryPath, Paths.TemplatePath, Paths.CatalogPath}) strcpy(path, folder_.Path().c_str());
    tools_ = ToolState;
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    AppActive = 0;
    for (int key : {VK_CONTROL, VK_SHIFT, VK_LBUTTON, VK_RBUTTON}) UiFakeKey(key, false);
    FileSelection.ReadParameterSets = 0;
    GraphicParameters = graphic_, BondParameters = bond_, FontParameters = font_, PrintParameters = print_;
    SystemParameters = system_, GridParameters = grid_, ColorParameters = colors_, ImportExportParameters = exchange_;
    ParameterShadows = shadows_;
    Paths = paths_;
    ToolState = tools_;
    FrameSessionTest::TearDown();
  }

  // --- the ways in (keys: the session fixture's Key) ---
  // A press on a button with the left or right mouse button, and its release.
  void ButtonClick(HWND button, bool right) {
    if (!button) return;
    BuffersUnlock();
    SendMessageA(button, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, 0);
    SendMessageA(button, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, 0);
    BuffersLock();
  }
  // A press on the canvas at (x, y), drawn to (x + dx, y + dy) and let go there.
  void CanvasPress(int x, int y, int dx, int dy, bool right, bool ctrl, bool shift) {
    const WPARAM keys = (ctrl ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0);
    const WPARAM held = right ? MK_RBUTTON : MK_LBUTTON;
    UiFakeKey(VK_CONTROL, ctrl);
    UiFakeKey(VK_SHIFT, shift);
    HWND canvas = ShellWindows.Canvas;
    BuffersUnlock();
    SendMessageA(canvas, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
    UiFakeKey(right ? VK_RBUTTON : VK_LBUTTON, true);
    SendMessageA(canvas, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, held | keys, MAKELPARAM(x, y));
    if (dx || dy) {
      SendMessageA(canvas, WM_MOUSEMOVE, held | keys, MAKELPARAM(x + dx / 2, y + dy / 2));
      SendMessageA(canvas, WM_MOUSEMOVE, held | keys, MAKELPARAM(x + dx, y + dy));
    }
    UiFakeKey(right ? VK_RBUTTON : VK_LBUTTON, false);
    SendMessageA(canvas, right ? WM_RBUTTONUP : WM_LBUTTONUP, keys, MAKELPARAM(x + dx, y + dy));
    UiFakeKey(VK_CONTROL, false);
    UiFakeKey(VK_SHIFT, false);
    BuffersLock();
  }
  void Painted() {
    BuffersUnlock();
    InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
    UpdateWindow(ShellWindows.Canvas);
    for (MSG m; PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&m);
    BuffersLock();
  }

  // --- the run ---
  std::mt19937 random_;
  int Pick(int n) { return n > 1 ? (int)(random_() % (uint32_t)n) : 0; }
  bool Coin() { return random_() & 1; }
  // A number for a dialog's field: the field's ends, small and large steps between, and now and
  // then what no field takes.
  std::string FieldValue() {
    static const char* const Fixed[] = {"0",   "0.01", "0.1", "1",   "2",     "5",      "10",    "25",
                                        "100", "360",  "-1",  "-45", "1000",  "1e5",    "1e6",   "0.5",
                                        "3",   "99",   "255", "abc", "65535", "1000000", "-1e6", ""};
    if (Coin()) return Fixed[Pick(sizeof Fixed / sizeof *Fixed)];
    char text[32];
    snprintf(text, sizeof text, "%.3g", (random_() % 100000) / 100.0 * (Pick(4) ? 1 : -1));
    return text;
  }
  // Any dialog: its fields typed, its check boxes and radio buttons pressed and its lists chosen
  // at random, then OK.
  void DialogFilled(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!IsWindowEnabled(c) || !IsWindowVisible(c)) continue;
      char kind[32] = "";
      GetClassNameA(c, kind, sizeof kind);
      const int id = GetDlgCtrlID(c);
      const LONG style = GetWindowLongA(c, GWL_STYLE);
      if (!_stricmp(kind, "Edit") && !(style & ES_READONLY)) {
        if (Pick(3)) DlgType(dialog, id, FieldValue().c_str());
      } else if (!_stricmp(kind, "Button")) {
        const LONG type = style & BS_TYPEMASK;
        if ((type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_AUTO3STATE) && !Pick(3))
          DlgPress(dialog, id);
      } else if (!_stricmp(kind, "ComboBox") || !_stricmp(kind, "ListBox")) {
        const bool combo = !_stricmp(kind, "ComboBox");
        const LRESULT n = SendMessageA(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        if (n > 0 && Coin()) {
          SendMessageA(c, combo ? CB_SETCURSEL : LB_SETCURSEL, Pick((int)n), 0);
          DlgCommand(dialog, id, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
        }
      }
      if (!IsWindow(dialog)) return;
    }
    if (IsWindow(dialog)) DlgPress(dialog, IDOK);
  }

  struct Action {
    const char* Name;
    std::function<void(RandomRun&)> Do;
  };
  std::vector<std::string> done_;        // the actions so far, for the log
  std::vector<std::string> drawings_;    // the drawings the run saved, for Einfügen
  std::string failure_;
  int checks_ = 0;
  FILE* log_ = nullptr;   // the actions as they are taken, so that a run that hangs shows where
  // What the action chose, added to its name and logged at once.
  void Note(const std::string& what) {
    done_.back() += what;
    Logged("   " + what);
  }
  void Logged(const std::string& line) {
    if (!log_) return;
    fprintf(log_, "%s\n", line.c_str());
    fflush(log_);
  }

  void Failed(const std::string& what) {
    if (failure_.empty()) failure_ = what;
  }
  std::string Artefacts(int seed) const { return std::string(QV_ARTEFACTS) + "\\random_run\\seed-" + std::to_string(seed); }

  // The check's file name in the scratch folder, with no file of it there yet (a run stopped
  // before its end may have left its folder, whose name a later process gets again).
  std::string Fresh(const std::string& name) {
    const std::string file = folder_.File(name);
    DeleteFileA(file.c_str());
    return file;
  }
  // Speichern unter, Öffnen of it, Speichern unter again: nothing said, the same file.
  void SavedAndOpened() {
    const std::string first = Fresh("check" + std::to_string(checks_) + ".qvz");
    const std::string second = Fresh("check" + std::to_string(checks_) + "b.qvz");
    Boxes();
    Answers = {first};
    Command(CmdSaveAs);
    std::vector<std::string> boxes = Boxes();
    if (!boxes.empty()) return Failed("Speichern unter said \"" + boxes[0] + "\"");
    if (!TempFolder::Exists(first)) return Failed("Speichern unter wrote no file");
    drawings_.push_back(first);
    Answers = {first};
    UiFake.Answers = {IDNO};
    Command(CmdOpen);
    boxes = Boxes();
    if (!boxes.empty() && boxes[0].rfind("Ge\xe4nderte Zeichnung", 0) == 0) boxes.erase(boxes.begin());
    if (!boxes.empty()) return Failed("Öffnen of what was saved said \"" + boxes[0] + "\"");
    Answers = {second};
    Command(CmdSaveAs);
    boxes = Boxes();
    if (!boxes.empty()) return Failed("Speichern unter after Öffnen said \"" + boxes[0] + "\"");
    const std::string saved = WithoutClock(TempFolder::Read(first)), again = WithoutClock(TempFolder::Read(second));
    if (saved == again) return;
    if (!OnlyRotationTermsSettled(saved, again))
      return Failed("the drawing opened again is not the drawing saved (" + first + ", " + second + ")");
    Logged("   (Öffnen set a text's or atom's rotation terms below 0.0001 to 0)");
  }
  // Alles selektieren, Kopieren, Einfügen: the objects twice; Rückgängig: the drawing as before.
  void CopiedAndPasted() {
    const int live = Live();
    if (!live || IsViewModeActive()) return;
    const std::string before = Fresh("check" + std::to_string(checks_) + "c.qvz");
    const std::string after = Fresh("check" + std::to_string(checks_) + "d.qvz");
    Answers = {before};
    Command(CmdSaveAs);
    Boxes();
    Key(VK_F11, true, true);   // Ctrl+Shift+F11: all selected
    Key('C', true);
    UiFake.Answers = {IDNO};   // not made smaller
    Key('V', true);
    std::vector<std::string> boxes = Boxes();
    if (!boxes.empty() && boxes[0].rfind("Ausma\xdf" "e der Zeichnung zu gro\xdf", 0) == 0) boxes.erase(boxes.begin());
    if (!boxes.empty()) return Failed("Kopieren and Einfügen said \"" + boxes[0] + "\"");
    if (Live() != 2 * live)
      return Failed("Einfügen of the copy brought " + std::to_string(Live() - live) + " of " + std::to_string(live) + " objects");
    Key(VK_ESCAPE);
    Key(VK_BACK, false, false, true);   // Alt+BkSp
    boxes = Boxes();
    if (!boxes.empty()) return Failed("Rückgängig of the paste said \"" + boxes[0] + "\"");
    Answers = {after};
    Command(CmdSaveAs);
    Boxes();
    if (WithoutClock(TempFolder::Read(before)) != WithoutClock(TempFolder::Read(after)))
      return Failed("Rückgängig of the paste left another drawing (" + before + ", " + after + ")");
  }
  // Einstellungen speichern, laden, speichern, laden: nothing said, the second file the same as
  // the first, and the second load leaves the settings as the first left them. (The file holds
  // reals to three places, so a load gives back what the file holds, not every bit held before.)
  void SettingsSavedAndLoaded() {
    const std::string first = Fresh("check" + std::to_string(checks_) + ".ini");
    const std::string second = Fresh("check" + std::to_string(checks_) + "b.ini");
    Boxes();
    Answers = {first};
    Command(CmdSettingsSave);
    std::vector<std::string> boxes = Boxes();
    if (!boxes.empty()) return Failed("Einstellungen speichern said \"" + boxes[0] + "\"");
    if (!TempFolder::Exists(first)) return Failed("Einstellungen speichern wrote no file");
    Answers = {first};
    Command(CmdSettingsLoad);
    boxes = Boxes();
    if (!boxes.empty()) return Failed("Einstellungen laden of what was saved said \"" + boxes[0] + "\"");
    const auto loaded = SettingsNow();
    Answers = {second};
    Command(CmdSettingsSave);
    Boxes();
    if (WithoutRecent(TempFolder::Read(first)) != WithoutRecent(TempFolder::Read(second)))
      return Failed("the settings loaded are saved otherwise (" + first + ", " + second + ")");
    Answers = {second};
    Command(CmdSettingsLoad);
    boxes = Boxes();
    if (!boxes.empty()) return Failed("Einstellungen laden of the second file said \"" + boxes[0] + "\"");
    const std::string changed = SettingsDifference(loaded, SettingsNow());
    if (!changed.empty()) return Failed("a second Einstellungen laden changed the settings: " + changed + " (" + second + ")");
  }
  // The view tools (grid position and orientation, the magnifier, the zoom box) wait for their
  // clicks and hold the edit commands back: their buttons, clicked again, end them as the user
  // does.
  void ViewToolsEnded() {
    const struct {
      uint16_t* Mode;
      int Button;
    } tools[] = {{&ToolState.GridPositionMode, ShortcutGridPosition},
                 {&ToolState.GridOrientationMode, ShortcutGridOrientation},
                 {&ToolState.MagnifierMode, ShortcutMagnifierOut},
                 {&ToolState.MagnifierMode, ShortcutMagnifierIn},
                 {&ToolState.ZoomBoxMode, ShortcutZoomBox}};
    for (const auto& t : tools)
      if (*t.Mode) ButtonClick(OwnButtonHandles.Shortcut[t.Button], false);
    if (IsViewModeActive()) Logged("   (a view tool stays on)");
  }
  void Check() {
    ++checks_;
    Key(VK_ESCAPE);
    ViewToolsEnded();
    SavedAndOpened();
    if (failure_.empty()) CopiedAndPasted();
    if (failure_.empty()) SettingsSavedAndLoaded();
  }
  // The last state kept: everything selected and deleted, then Rückgängig, gives it back whole.
  void Ended() {
    ++checks_;
    Key(VK_ESCAPE);
    ViewToolsEnded();
    if (!Live()) return;
    const std::string before = Fresh("end.qvz"), after = Fresh("endb.qvz");
    Answers = {before};
    Command(CmdSaveAs);
    Boxes();
    Key(VK_F11, true, true);
    Key(VK_DELETE);
    if (Live()) return Failed("Entf of everything left " + std::to_string(Live()) + " objects");
    Key(VK_BACK, false, false, true);
    std::vector<std::string> boxes = Boxes();
    if (!boxes.empty()) return Failed("Rückgängig at the end said \"" + boxes[0] + "\"");
    Answers = {after};
    Command(CmdSaveAs);
    Boxes();
    if (WithoutClock(TempFolder::Read(before)) != WithoutClock(TempFolder::Read(after)))
      return Failed("Rückgängig at the end did not restore the last state (" + before + ", " + after + ")");
  }
  // The folder of the run's artefacts, made anew, with the list of the actions begun.
  void LogOpen(int seed) {
    CreateDirectoryA((std::string(QV_ARTEFACTS) + "\\random_run").c_str(), nullptr);
    CreateDirectoryA(Artefacts(seed).c_str(), nullptr);
    log_ = fopen((Artefacts(seed) + "\\actions.txt").c_str(), "wb");
  }
  // The files of the failing check go to the artefacts.
  std::string Kept(int seed) {
    const std::string into = Artefacts(seed);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(folder_.File("*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          CopyFileA(folder_.File(found.cFileName).c_str(), (into + "\\" + found.cFileName).c_str(), FALSE);
      while (FindNextFileA(h, &found));
      FindClose(h);
    }
    return into;
  }
  std::vector<Action> Actions();

  GraphicParameterSet graphic_;
  BondParameterSet bond_;
  FontParameterSet font_;
  PrintParameterSet print_;
  SystemParameterSet system_;
  GridParameterSet grid_;
  ColorParameterSet colors_;
  ImportExportParameterSet exchange_;
  ParameterShadowSets shadows_;
  PathsRecord paths_;
  ToolStateRecord tools_;
  const TestPrinterToFile printer_{folder_.File("druck.ps")};   // Drucken prints into the test's folder
};

// The menu commands the run chooses from: all but those that leave the session (Beenden), reach
// beyond it (help, the folders, the printer set-up, the test menu) or open what the file dialogs'
// answers do not choose (Öffnen, Bibliothek and Importieren are cancelled there).
const uint16_t MenuCommands[] = {
    CmdNew, CmdOpen, CmdSave, CmdSaveAs, CmdExport, CmdPrint, CmdImport, CmdUndo, CmdCut, CmdCopy, CmdPaste,
    CmdMove, CmdRotate, CmdZoom, CmdZoomRotate, CmdStretchHorizontal, CmdStretchVertical, CmdCentreFrame,
    CmdCentreCentroid, CmdMirror, CmdSubstituteTexts, CmdDuplicate, CmdDelete, CmdParametersApply, CmdGroupDefine,
    CmdAromaticCircle, CmdEffects3D, CmdGroupDissolve, CmdBondLengthTake, CmdBondLengthNormalize, CmdAlign, CmdToBack,
    CmdToFront, CmdSelectObject, CmdSelectGroup, CmdSelectMolecule, CmdSelectColor, CmdSelectLineWidth,
    CmdSelectFontSize, CmdSelectAtomSymbol, CmdSelectForeground, CmdSelectBox, CmdSelectLines, CmdSelectFrames,
    CmdSelectArrows, CmdSelectTexts, CmdSelectCircles, CmdSelectBeziers, CmdSelectAnchors, CmdSelectArcArrows,
    CmdSelectBezierArrows, CmdSelectBonds, CmdSelectAtoms, CmdSelectAll, CmdDeselectBox, CmdDeselectLines,
    CmdDeselectBonds, CmdDeselectAtoms, CmdDeselectAll, CmdSelectionInvert, CmdSelectionSave, CmdSelectionLoad,
    CmdMagnifier, CmdViewAll, CmdViewNormal, CmdViewDetail, CmdViewPrevious, CmdGrid1, CmdGrid2, CmdGridFiner,
    CmdGridCoarser, CmdGridOrthogonal, CmdGridHexEdge, CmdGridHexCorner, CmdGridPosition, CmdGridOrientation,
    CmdGridCentreFrame, CmdGridCentreCentroid, CmdGridNormal, CmdGridNumeric, CmdRuler, CmdFonts,
    CmdBondParameters, CmdGraphicParameters, CmdParametersTake, CmdParametersShow, CmdMicroMode, CmdQuickMode,
    CmdPrintPreview, CmdAutoChem, CmdAutoDistance, CmdAutoAngle, CmdSystemParameters, CmdScreenColors,
    CmdSubstitutionEdit,
};

struct Press {
  const char* Name;
  int Key;
  bool Ctrl, Shift, Alt;
};
const Press Keys[] = {
    {"Entf", VK_DELETE, false, false, false},    {"Ctrl+X", 'X', true, false, false},
    {"Ctrl+C", 'C', true, false, false},         {"Ctrl+V", 'V', true, false, false},
    {"Alt+BkSp", VK_BACK, false, false, true},   {"F2", VK_F2, false, false, false},
    {"F3", VK_F3, false, false, false},          {"F4", VK_F4, false, false, false},
    {"Ctrl+F4", VK_F4, true, false, false},      {"Shift+F4", VK_F4, false, true, false},
    {"F5", VK_F5, false, false, false},          {"F6", VK_F6, false, false, false},
    {"Ctrl+F6", VK_F6, true, false, false},      {"F7", VK_F7, false, false, false},
    {"F8", VK_F8, false, false, false},          {"F9", VK_F9, false, false, false},
    {"F10", VK_F10, false, false, false},        {"F11", VK_F11, false, false, false},
    {"Shift+F11", VK_F11, false, true, false},   {"Ctrl+F11", VK_F11, true, false, false},
    {"Ctrl+Shift+F11", VK_F11, true, true, false}, {"Escape", VK_ESCAPE, false, false, false},
    {"Enter", VK_RETURN, false, false, false},
};

std::vector<RandomRun::Action> RandomRun::Actions() {
  std::vector<Action> a;
  a.push_back({"menu command", [](RandomRun& r) {
                 const uint16_t id = MenuCommands[r.Pick(sizeof MenuCommands / sizeof *MenuCommands)];
                 r.Note(" " + std::to_string(id));
                 UiFake.Answers = {r.Coin() ? IDYES : IDNO};
                 r.Command(id);
               }});
  a.push_back({"key", [](RandomRun& r) {
                 const Press& p = Keys[r.Pick(sizeof Keys / sizeof *Keys)];
                 r.Note(std::string(" ") + p.Name);
                 UiFake.Answers = {r.Coin() ? IDYES : IDNO};
                 r.Key(p.Key, p.Ctrl, p.Shift, p.Alt);
               }});
  a.push_back({"BkSp", [](RandomRun& r) { r.Key(VK_BACK); }});
  // The tool palettes' buttons (the ring buttons with the left one: the right one has its own row
  // below, as the runs of earlier seeds chose it).
  a.push_back({"palette button", [](RandomRun& r) {
                 struct Group {
                   HWND* Buttons;
                   int Count;
                 } groups[] = {{OwnButtonHandles.Bond, BondButtonCount},
                               {OwnButtonHandles.Atom, AtomButtonCount},
                               {OwnButtonHandles.Ring, RingButtonCount},
                               {OwnButtonHandles.Graphic, GraphicButtonCount},
                               {OwnButtonHandles.Arrow, ArrowButtonCount},
                               {&OwnButtonHandles.Aromatic, 1},
                               {OwnButtonHandles.Switch, 2}};
                 const int g = r.Pick(sizeof groups / sizeof *groups), i = r.Pick(groups[g].Count);
                 const bool right = groups[g].Buttons != OwnButtonHandles.Ring && r.Coin();
                 r.Note(" " + std::to_string(g) + "/" + std::to_string(i) + (right ? " right" : " left"));
                 r.ButtonClick(groups[g].Buttons[i], right);
               }});
  a.push_back({"ring button with the right mouse button", [](RandomRun& r) {
                 const int i = r.Pick(RingButtonCount);
                 r.Note(" " + std::to_string(i));
                 r.ButtonClick(OwnButtonHandles.Ring[i], true);
               }});
  a.push_back({"shortcut button", [](RandomRun& r) {
                 // (Öffnen and Neu answer the save question; the print button prints to the file.)
                 const int i = r.Pick(ShortcutButtonCount);
                 const bool right = r.Coin();
                 r.Note(" " + std::to_string(i) + (right ? " right" : " left"));
                 UiFake.Answers = {IDNO};
                 r.ButtonClick(OwnButtonHandles.Shortcut[i], right);
               }});
  a.push_back({"compass button", [](RandomRun& r) {
                 const int i = r.Pick(CompassButtonCount);
                 const bool right = r.Coin();
                 r.Note(" " + std::to_string(i) + (right ? " right" : " left"));
                 r.ButtonClick(OwnButtonHandles.Compass[i], right);
               }});
  a.push_back({"canvas click or drag", [](RandomRun& r) {
                 RECT client;
                 GetClientRect(ShellWindows.Canvas, &client);
                 const int w = client.right > 40 ? client.right - 20 : 20, h = client.bottom > 40 ? client.bottom - 20 : 20;
                 const int x = 10 + r.Pick(w), y = 10 + r.Pick(h);
                 const bool drag = r.Coin();
                 const int dx = drag ? r.Pick(160) - 80 : 0, dy = drag ? r.Pick(120) - 60 : 0;
                 const bool right = !r.Pick(5), ctrl = !r.Pick(6), shift = !r.Pick(6);
                 char what[96];
                 snprintf(what, sizeof what, " at %d,%d by %d,%d%s%s%s", x, y, dx, dy, right ? " right" : "",
                          ctrl ? " Ctrl" : "", shift ? " Shift" : "");
                 r.Note(what);
                 AppActive = 1;   // the canvas takes presses only in the active program
                 UiFake.Answers = {r.Coin() ? IDYES : IDNO};
                 r.CanvasPress(x, y, dx, dy, right, ctrl, shift);
                 AppActive = 0;
               }});
  a.push_back({"typed panel", [](RandomRun& r) {
                 static const char* const Modes[] = {"F2", "F3", "F4"};
                 const int m = r.Pick(3);
                 r.Note(std::string(" after ") + Modes[m]);
                 r.Key(VK_F2 + m);
                 if (!NumInputFields[0] || !IsWindowEnabled(NumInputFields[0])) return;
                 const std::string x = r.FieldValue(), y = r.FieldValue();
                 r.Note(" \"" + x + "\" \"" + y + "\"");
                 SetWindowTextA(NumInputFields[0], x.c_str());
                 if (NumInputFields[1]) SetWindowTextA(NumInputFields[1], y.c_str());
                 SendMessageA(ShellWindows.NumPanel, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
               }});
  a.push_back({"Parameter übernehmen", [](RandomRun& r) {
                 for (auto& e : CommandSelection.Entry) e = r.Pick(4) ? 1 : 0;
                 r.Command(CmdParametersTake);
               }});
  a.push_back({"Parameter anwenden", [](RandomRun& r) {
                 for (auto& e : CommandSelection.Entry) e = r.Pick(4) ? 1 : 0;
                 r.Key(VK_F8);
               }});
  a.push_back({"3D-Effekte", [](RandomRun& r) {
                 r.Key(VK_F11, true, true);
                 r.Command(CmdEffects3D);
               }});
  a.push_back({"Druckvorschau", [](RandomRun& r) {
                 PrintParameters.XPosition = (int16_t)r.Pick(4);
                 PrintParameters.YPosition = (int16_t)r.Pick(4);
                 r.Command(CmdPrintPreview);
                 r.Painted();
                 if (r.Coin()) r.Command(CmdViewAll);
                 r.Command(CmdPrintPreview);
                 r.Painted();
               }});
  a.push_back({"Einfügen of a drawing saved before", [](RandomRun& r) {
                 const std::string file = r.drawings_.empty() ? Samples + "Benzol.qvz" : r.drawings_[r.Pick((int)r.drawings_.size())];
                 r.Note(" " + file);
                 const std::string bytes = TempFolder::Read(file);
                 if (bytes.empty() || !OpenClipboard(nullptr)) return;
                 EmptyClipboard();
                 HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
                 memcpy(GlobalLock(block), bytes.data(), bytes.size());
                 GlobalUnlock(block);
                 SetClipboardData(AppState.ClipFormat, block);
                 CloseClipboard();
                 r.Key('V', true);
               }});
  a.push_back({"Öffnen of a sample", [](RandomRun& r) {
                 // (A copy: Speichern writes the drawing back where it came from.)
                 static const char* const Names[] = {"Benzol.qvz", "Chinolin.qvz"};
                 const char* name = Names[r.Pick(2)];
                 Answers = {r.folder_.Write(name, TempFolder::Read(Samples + name))};
                 UiFake.Answers = {IDNO};
                 r.Command(CmdOpen);
               }});
  return a;
}

TEST_F(RandomRun, TheProgramTakesBackWhatItsOwnCommandsMake) {
  const int seed = Variable("QV_RANDOM_SEED", 20261220);
  const int length = Variable("QV_RANDOM_LENGTH", 120);
  const int every = Variable("QV_RANDOM_CHECK_EVERY", 6);
  random_.seed((uint32_t)seed);
  LogOpen(seed);
  const std::vector<Action> actions = Actions();
  // Every dialog is filled at random and closed with OK; the platform's font dialog cannot open.
  DialogScriptsInstall({{"*", [this](HWND d) { DialogFilled(d); }}});
  Painted();
  int failed_at = 0;
  for (int step = 1; step <= length && failure_.empty(); ++step) {
    const Action& a = actions[Pick((int)actions.size())];
    done_.push_back(a.Name);
    Logged(std::to_string(step) + " begun: " + a.Name);
    a.Do(*this);   // (it adds what it chose to its name)
    BuffersLock();
    const std::vector<std::string> boxes = Boxes();
    Logged(std::to_string(step) + " " + done_.back() + (boxes.empty() ? "" : " (said \"" + boxes[0] + "\")"));
    if (step % every == 0 || step == length) {
      Logged("check " + std::to_string(checks_ + 1));
      Check();
      done_.push_back("check " + std::to_string(checks_));
    }
    if (!failure_.empty()) failed_at = step;
  }
  Logged("the end");
  if (failure_.empty()) Ended();
  UiFake.DialogDriver = nullptr;
  if (log_) fclose(log_);
  log_ = nullptr;
  if (!failure_.empty()) {
    const std::string kept = Kept(seed);
    // The files the message names are the copies kept.
    std::string what = failure_;
    const std::string scratch = folder_.Path() + "\\";
    for (size_t at; (at = what.find(scratch)) != std::string::npos;) what.replace(at, scratch.size(), "");
    ADD_FAILURE() << "random run: seed " << seed << ", the check after action " << (failed_at ? failed_at : length) << " ("
                  << (failed_at ? done_[done_.size() - 2] : std::string("the end")) << "): " << what
                  << "\nthe files that show it and the actions done (actions.txt) are in " << kept;
  } else {
    printf("random run: seed %d, %d actions, %d checks, %d objects at the end\n", seed, length, checks_, Live());
  }
}

}  // namespace
