// The command handler: routing of every id, the menu's layout by position, greying over
// statistics, check marks and the help line of menus and items.
#include "tests/shell/frame_fixture.h"
#include "core/app_state.h"
#include "shell/command_handler.h"
#include "core/command_ids.h"
#include "shell/info_line.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "render/view.h"
#include <set>
#include <string>

namespace {

// Checks the menu and the code behind it from two sides. The MenuResource tests load the menu or
// string resources themselves and compare texts, ids and positions, because the code addresses
// some items by position. The FrameTest tests mostly pass window messages to MenuCommand for the
// fixture's frame and read the outcome from globals such as RoutedCommands, MenuHelpState and
// InfoMessageCurrent, or from the state of the menu items. Those globals outlive a single call, so
// loops clear or set them before each step. The small helpers walk menus recursively or by a path
// of positions.
void MenuIds(HMENU menu, std::set<uint16_t>* ids) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // A submenu has no id of its own (GetMenuItemID gives -1) and a separator has 0, so neither
    // enters the set. An id used twice, such as 323 in the select menu, is kept once.
    if (HMENU sub = GetSubMenu(menu, i)) MenuIds(sub, ids);
    else if (UINT id = GetMenuItemID(menu, i); id != 0 && id != (UINT)-1) ids->insert((uint16_t)id);
  }
}

// Reading by position also works for submenus, which have no id. The buffer starts empty, so a
// position that does not exist gives "".
std::string ItemText(HMENU menu, int position) {
  char text[128] = "";
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Follows positions down from the bar: {1, 12} is the second top menu and then the submenu at its
// position 12. An empty path gives the bar itself.
HMENU Sub(HMENU bar, std::initializer_list<int> path) {
  HMENU m = bar;
  for (int p : path) m = GetSubMenu(m, p);
  return m;
}

// GetMenuState returns -1 for an item it cannot find, and that value has all bits set. The
// separate test keeps the meaning clear: an item that is not there counts as not enabled.
bool Enabled(HMENU menu, UINT item, UINT by = MF_BYCOMMAND) {
  UINT state = GetMenuState(menu, item, by);
  return state != (UINT)-1 && !(state & (MF_GRAYED | MF_DISABLED));
}
// A search by command goes through the submenus too, so passing the bar is enough.
bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

// One menu as "id text" per item, "-" per separator and "{submenu:items}", joined by "|".
std::string MenuLayout(HMENU menu) {
  std::string layout;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (i) layout += '|';
    // The submenu test must come before the separator test. For a submenu GetMenuState returns the
    // number of items in its high byte, where the MF_SEPARATOR bit (0x800) lies too: the nine
    // items of "Grafik" give 0x900 and would read as a separator.
    if (HMENU sub = GetSubMenu(menu, i)) layout += "{" + ItemText(menu, i) + ":" + MenuLayout(sub) + "}";
    else if (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) layout += "-";
    else layout += std::to_string(GetMenuItemID(menu, i)) + " " + ItemText(menu, i);
  }
  return layout;
}

}  // namespace

TEST_F(FrameTest, EveryCommandReachesItsMenusHandler) {
  std::set<uint16_t> ids;
  // This copy of the menu belongs to no window, so Windows does not free it and the test has to
  // destroy it.
  HMENU full = LoadMenuA(GetModuleHandleA(nullptr), "QorvantaMenu");
  MenuIds(full, &ids);
  DestroyMenu(full);
  // Guards the loop below: if the menu failed to load, the set would be empty and only the ids
  // added by hand would be tested.
  EXPECT_GT(ids.size(), 120u);
  // These ids are routed although no item of the menu carries them, so the walk cannot find them.
  for (uint16_t internal : {120, 122, 123, 124, 125, 126, 127, 128, 129, 130, 610, 613, 1112, 215, 216, 226, 227,
                            230, 1107, 20001})
    ids.insert(internal);
  // This item is in the menu but has no handler, whereas the expectation below would fall through
  // to TestCommand for it.
  ids.erase(CmdTestPrintExtStr);
  // The order of the tests matters. The exceptions 610, 613 and 1112 must be taken out before the
  // ranges by hundreds, or 610 would count as a parameter command. 1107 passes all the lower
  // ranges and is caught with the modes; what is left at the end goes to TestCommand.
  auto expected = [](uint16_t id) -> CommandHandler {
    if (id == 610 || id == 613 || id == 1112 || id < 200) return FileCommand;
    if (id < 300) return EditCommand;
    if (id < 400) return SelectCommand;
    if (id < 500) return ViewCommand;
    if (id < 600) return GridCommand;
    if (id < 700) return ParameterCommand;
    if (id < 800 || id == 1107) return ModeCommand;
    if (id >= 901 && id <= 904) return SetupCommand;
    if ((id >= 1001 && id <= 1003) || id == 20001) return HelpCommand;
    return TestCommand;
  };
  for (uint16_t id : ids) {
    EXPECT_EQ(CommandHandlerFor(id), expected(id)) << id;
    // The record is emptied for each id, so exactly one entry proves that this call was routed
    // once.
    RoutedCommands.clear();
    if (id == CmdExit) continue;   // would close the frame
    MenuCommand(Frame, WM_COMMAND, id, 0, &CanvasView);
    // Stops the test on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(RoutedCommands.size(), 1u) << id;
    EXPECT_EQ(RoutedCommands[0].Id, id);
  }
  // Ids without a handler do nothing, the Test menu's "print extstr" among them.
  for (uint16_t id : {0, 104, 214, 223, 317, 332, 925, 999, 1113, 20000}) {
    RoutedCommands.clear();
    EXPECT_EQ(CommandHandlerFor(id), nullptr) << id;
    // An id without a handler gives 0 and leaves no record.
    EXPECT_EQ(MenuCommand(Frame, WM_COMMAND, id, 0, &CanvasView), 0);
    EXPECT_TRUE(RoutedCommands.empty()) << id;
  }
}

TEST(MenuResource, ItemsSitWhereTheCodeAddressesThem) {
  HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "QorvantaMenu");
  ASSERT_NE(bar, nullptr);
  // The loop below reads ten titles by position, so another count ends the test here.
  ASSERT_EQ(GetMenuItemCount(bar), 10);
  const char* tops[] = {"&Datei", "&Bearbeiten", "&Selektieren", "&Ansicht", "&Raster",
                        "&Parameter", "&Modi", "Set&up", "  &?", "&Test"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ItemText(bar, i), tops[i]);
  // Positions count separators as well: in the File menu "Exportieren" is at 9 although only six
  // items come before it. Adding or removing an item or a separator shifts the ones after it, and
  // code that uses the position then reaches a different item.
  struct Case { std::initializer_list<int> Menu; int Position; const char* Text; } cases[] = {
      {{0}, 9, "&Exportieren..."},
      {{0}, 11, "&Drucken... \bF9"},
      {{1}, 11, "&Strecken"},
      {{1}, 12, "Zen&trieren"},
      {{1, 12}, 0, "&Rahmen\bF6"},
      {{1}, 16, "&Schichtung"},
      {{1}, 23, "&Gruppe"},
      {{1}, 26, "&Bindungslängen anpassen"},
      {{2}, 4, "A&ttribut"},
      {{2}, 8, "&Typ selektieren"},
      {{2, 8}, 1, "&Atome"},
      {{2, 8}, 2, "&Bindungen"},
      {{2, 8}, 3, "&Grafik"},
      {{2}, 12, "T&yp deselektieren"},
      {{2, 12}, 3, "&Grafik"},
      {{4}, 4, "&Auflösung"},
      {{4}, 6, "&Typ"},
      {{4, 6}, 0, "&Orthogonal "},
      {{4}, 10, "&Zentrieren"},
      {{7}, 1, "S&ystem"},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemText(Sub(bar, c.Menu), c.Position), c.Text) << c.Text;
  // The File menu ends with two separators, after which the recent files are appended.
  HMENU file = GetSubMenu(bar, 0);
  int n = GetMenuItemCount(file);
  EXPECT_EQ(GetMenuState(file, n - 1, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(file, n - 2, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
  DestroyMenu(bar);
}

// What the user reads in each menu: texts, key names after the alignment mark, ids and order.
TEST(MenuResource, EveryItemShowsItsTextKeyAndId) {
  HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "QorvantaMenu");
  ASSERT_NE(bar, nullptr);
  struct Menu { const char* Title; const char* Items; } menus[] = {
      {"&Datei",
       "101 &Neu|-|102 Ö&ffnen... \bCtrl+F12|103 Bib&liothek...|114 &Importieren...|-|"
       "105 &Speichern \bShift+F12|106 Speichern &unter... \bF12|-|107 &Exportieren...|-|"
       "108 &Drucken... \bF9|109 Dateien d&rucken...|110 Dru&ckereinrichtung...|-|"
       "111 Einstellun&gen laden...|112 Einstellungen s&peichern...|-|113 &Beenden \bAlt+F4|-|-"},
      {"&Bearbeiten",
       "201 &Rückgängig \bAlt+BkSp|-|202 &Ausschneiden \bCtrl+X|203 &Kopieren \bCtrl+C|"
       "204 &Einfügen \bCtrl+V|-|205 &Verschieben \bF2|206 &Drehen \bF3|207 &Zoomen \bF4|"
       "208 Z&oomen && Drehen \bCtrl+Shift+F4|-|{&Strecken:209 &Horizontal \bCtrl+F4|"
       "210 &Vertikal \bShift+F4}|{Zen&trieren:211 &Rahmen\bF6|212 &Schwerpunkt \bCtrl+F6}|"
       "213 S&piegeln \bF5|224 3D-E&ffekte...|-|{&Schichtung:233 &Nach hinten|234 &Nach vorne}|-|"
       "217 &Texte ersetzen|-|218 D&uplizieren \bF7|219 &Löschen \bDel|220 Pa&rameter anpassen... \bF8|"
       "{&Gruppe:221 &definieren|225 &aufheben}|-|222 Aro&matenkreis einfügen|"
       "{&Bindungslängen anpassen:229 &Normieren (AutoChem)|228 &Übernehmen}|232 Ausric&hten..."},
      {"&Selektieren",
       "301 &Objekt \bF11|302 &Gruppe \bShift+F11|303 &Molekül \bCtrl+F11|-|{A&ttribut:304 &Farbe|"
       "305 &Linienbreite|306 Fontgröße|307 &Atomsymbol|308 &Vordergrund}|-|309 &Box selektieren|-|"
       "{&Typ selektieren:323 A&lle|322 &Atome|321 &Bindungen|{&Grafik:311 &Linie|312 &Rahmen|314 &Text|"
       "315 Kr&eis/Bogen|316 &Bezierkurve|313 &Pfeil (Linie)|319 Kreisp&feil|320 Be&zierpfeil|"
       "318 &Ankerpunkt}}|323 &Alles selektieren \bCtrl+Shift+F11|-|324 Bo&x deselektieren|"
       "{T&yp deselektieren:338 A&lle|337 &Atome|336 &Bindungen|{&Grafik:326 &Linie|327 &Rahmen|"
       "329 &Text|330 Kr&eis/Bogen|331 &Bezierkurve|328 &Pfeil (Linie)|334 Kreisp&feil|335 Be&zierpfeil|"
       "333 &Ankerpunkt}}|338 A&lles deselektieren \bF10|-|339 Selektion &umkehren|-|"
       "340 Selektion &speichern|341 Selektion la&den"},
      {"&Ansicht",
       "401 &Lupe|402 &Alles sehen|403 &Normalisieren|404 Au&sschnitt|-|405 &Vorige Ansicht"},
      {"&Raster",
       "501 Raster &1|502 Raster &2|-|513 Numerische &Eingabe...|{&Auflösung:503 &feiner|504 &gröber}|-|"
       "{&Typ:505 &Orthogonal |506 Hexagonal &Kante oben|507 Hexagonal &Ecke oben}|-|508 &Position|"
       "509 &Orientierung|{&Zentrieren:510 &Rahmen|511 &Schwerpunkt}|512 &Normalisieren|-|514 &Lineal"},
      {"&Parameter",
       "601 &Fonts...|602 &Bindungen...|603 &Grafik...|-|604 Parameter &extrahieren...|"
       "605 Parameter &anzeigen"},
      {"&Modi",
       "701 &Mikro Modus|702 &Quick Modus|703 &Druckvorschau|-|704 Auto&Chem Modus|"
       "705 Auto&Distanz Modus|706 Auto&Winkel Modus"},
      {"Set&up",
       "904 &Verzeichnisse...|{S&ystem:901 &Parameter...|902 &Bildschirm...}|903 &Textersetzung..."},
      {"  &?",
       "1001 &Hilfe \bF1|1002 Hilfe &benutzen \bShift+F1|-|1003 &Info..."},
      {"&Test",
       "1101 List buffer|1111 List MinMax|1102 Set protokoll|1103 List actual fonts|1104 Draw in loop|"
       "1105 List status|1106 Compress|-|918 LL_Prot On/Off|919 Break_LL_Prot|920 Atoms --> numbers|"
       "921 Add Info IDs    |922 debug stringhdl|923 Paint as bitmap|924 CharSet|925 print extstr"}
  };
  // The table is indexed by the position in the bar, so both must have the same length before the
  // loop starts.
  ASSERT_EQ(GetMenuItemCount(bar), (int)(sizeof menus / sizeof menus[0]));
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    EXPECT_EQ(ItemText(bar, i), menus[i].Title);
    // One string covers a whole menu with its submenus, so a change of order, id, key name or
    // separator shows up as a difference. Blanks at the end of a text count too, as in
    // "&Orthogonal ".
    EXPECT_EQ(MenuLayout(GetSubMenu(bar, i)), menus[i].Items) << menus[i].Title;
  }
  DestroyMenu(bar);
}

// Greying over statistics: each row names the counters and the items it expects.
TEST_F(FrameTest, GreyingFollowsTheStatisticsLaterRulesWin) {
  // The frame's menu is used for all cases in turn and is not reset between them. The greying
  // therefore has to enable items again as well as grey them.
  HMENU bar = GetMenu(Frame);
  // Item has two meanings: without a Path it is a command id looked up from the bar, with a Path
  // it is a position in the menu the path leads to. Submenus can only be named in the second way.
  struct Expect { UINT Item; bool Enabled; std::initializer_list<int> Path = {}; };
  struct Case {
    const char* Name;
    ObjectStatisticsRecord Stats;
    MenuStateInputs Flags;
    std::vector<Expect> Items;
  };
  // Nine counters of the same type follow each other here, so a swapped pair compiles without
  // complaint. The order is live, selected, groups, atoms, bonds, other graphics, labels,
  // foreground, selected chemistry.
  auto stats = [](uint16_t live, uint16_t selected, uint16_t groups, uint16_t atoms, uint16_t bonds,
                  uint16_t other, uint16_t labels, uint16_t foreground, uint16_t chem) {
    ObjectStatisticsRecord s = {};
    s.Live = live; s.Selected = selected; s.GroupsInUse = groups; s.Atoms = atoms; s.Bonds = bonds;
    s.OtherGraphics = other; s.Labels = labels; s.ForegroundObjects = foreground; s.SelectedChemistry = chem;
    return s;
  };
  auto flags = [](bool table, bool undo, bool paste, bool preview) {
    MenuStateInputs in = {};
    in.SubstitutionTableFilled = table;
    in.UndoAvailable = undo;
    in.PasteAvailable = paste;
    in.PrintPreview = preview;
    return in;
  };
  // Neighbouring cases differ in few inputs, so each shows what an item depends on. Item 217 is
  // grey with three objects selected and turns on once the substitution table is filled; 222 is on
  // with two selected chemistry objects and grey with none. With one group but no selection, 225
  // and 302 are on while 205 stays grey.
  const Case cases[] = {
      {"empty drawing", stats(0, 0, 0, 0, 0, 0, 0, 0, 0), {},
       {{105, false}, {106, false}, {301, false}, {402, false}, {703, false}, {605, false}, {9, false, {0}},
        {4, false, {2}}, {8, false, {2}}, {9, false, {2}}, {13, false, {2}}, {205, false}, {225, false}, {201, false}, {204, false}, {101, true},
        {102, true}}},
      {"nothing selected, one group", stats(5, 0, 1, 2, 1, 1, 2, 0, 0), {},
       {{105, true}, {205, false}, {219, false}, {11, false, {1}}, {12, false, {1}}, {12, false, {2}},
        {10, false, {4}}, {225, true}, {302, true}, {221, false}, {222, false}, {9, true, {0}}}},
      {"selected, no group", stats(5, 3, 0, 2, 1, 1, 2, 0, 2), {},
       {{205, true}, {219, true}, {11, true, {1}}, {9, true, {2}}, {13, true, {2}}, {225, false}, {302, false}, {222, true}, {217, false}}},
      {"selected with a substitution table", stats(5, 3, 0, 2, 1, 1, 2, 0, 0), flags(true, false, false, false),
       {{217, true}, {222, false}}},
      {"graphics only", stats(4, 1, 0, 0, 0, 4, 0, 1, 0), {},
       {{303, false}, {307, false}, {306, false}, {308, true}, {1, false, {2, 8}}, {2, false, {2, 8}},
        {3, true, {2, 8}}, {1, false, {2, 12}}, {3, true, {2, 12}}}},
      {"chemistry only", stats(6, 0, 0, 4, 2, 0, 4, 0, 0), {},
       {{303, true}, {306, true}, {308, false}, {1, true, {2, 8}}, {2, true, {2, 12}}, {3, false, {2, 12}}}},
      {"undo, paste, preview", stats(2, 0, 0, 0, 0, 2, 0, 0, 0), flags(false, true, true, true),
       {{201, true}, {204, true}, {605, false}, {402, true}}},
  };
  for (const Case& c : cases) {
    // The flags come from the case and the counters are put in afterwards, as the two are kept
    // apart in the table.
    MenuStateInputs in = c.Flags;
    in.Stats = c.Stats;
    MenuGreyingApply(bar, in);
    for (const Expect& e : c.Items) {
      HMENU menu = e.Path.size() ? Sub(bar, e.Path) : bar;
      EXPECT_EQ(Enabled(menu, e.Item, e.Path.size() ? MF_BYPOSITION : MF_BYCOMMAND), e.Enabled)
          << c.Name << ": item " << e.Item;
    }
  }
}

TEST_F(FrameTest, ChecksFollowGridAndModes) {
  HMENU bar = GetMenu(Frame);
  // Bit 1 of Bits checks 705 and bit 2 checks 706. Both together (3) also check 704, but with bit
  // 4 added (7) the check on 704 goes while the other two stay. Grid 0 checks 501 and grid 1
  // checks 502.
  struct Case { int32_t Grid; uint16_t Ruler, Bits, Micro, Preview; bool C501, C502, C514, C704, C705, C706; } cases[] = {
      {0, 0, 0, 0, 0, true, false, false, false, false, false},
      {1, 1, 3, 1, 1, false, true, true, true, true, true},
      {0, 0, 7, 0, 0, true, false, false, false, true, true},   // AutoChem held off
      {0, 0, 1, 0, 0, true, false, false, false, true, false},
      {0, 0, 2, 0, 0, true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    ToolState.CurrentGrid = c.Grid;
    ToolState.RulerShown = c.Ruler;
    ToolState.AutoChemFlags = c.Bits;
    ToolState.MicroMode = c.Micro;
    ToolState.PreviewSwitch = c.Preview;
    // Each row starts without a menu selection left over from an earlier message.
    MenuHelpState = 0;
    // The check marks are set when a menu is about to open, and for that menu. Items 501 to 514
    // need the message for the grid menu, 701 to 706 the one for the modes menu.
    MenuCommand(Frame, WM_INITMENUPOPUP, (WPARAM)GetSubMenu(bar, MenuGrid), MenuGrid, &CanvasView);
    MenuCommand(Frame, WM_INITMENUPOPUP, (WPARAM)GetSubMenu(bar, MenuModes), MenuModes, &CanvasView);
    SCOPED_TRACE(testing::Message() << "bits " << c.Bits);
    EXPECT_EQ(Checked(bar, 501), c.C501);
    EXPECT_EQ(Checked(bar, 502), c.C502);
    EXPECT_EQ(Checked(bar, 514), c.C514);
    EXPECT_EQ(Checked(bar, 704), c.C704);
    EXPECT_EQ(Checked(bar, 705), c.C705);
    EXPECT_EQ(Checked(bar, 706), c.C706);
    EXPECT_EQ(Checked(bar, 701), c.Micro != 0);
    EXPECT_EQ(Checked(bar, 703), c.Preview != 0);
  }
  // ToolState is global, so the values of the last row are replaced before another test runs.
  ToolStateInit();
}

TEST_F(FrameTest, HelpLineOfMenusSubmenusAndItems) {
  HMENU bar = GetMenu(Frame);
  HMENU setup = GetSubMenu(bar, MenuSetup), edit = GetSubMenu(bar, MenuEdit);
  // Setup, then its submenu System.
  MenuCommand(Frame, WM_MENUSELECT, MAKEWPARAM(MenuSetup, MF_POPUP), (LPARAM)bar, &CanvasView);
  // The state tells what was selected last: 1 for a top menu, 2 for a submenu, 0 for an item or a
  // closed menu. Selecting comes first and the opening message then shows the text, which is the
  // order Windows sends them in.
  EXPECT_EQ(MenuHelpState, 1);
  MenuCommand(Frame, WM_INITMENUPOPUP, (WPARAM)setup, MAKELPARAM(MenuSetup, 0), &CanvasView);
  // The text id of a top menu is 3000 plus its position in the bar, here 7.
  EXPECT_EQ(InfoMessageCurrent, 3007);
  MenuCommand(Frame, WM_MENUSELECT, MAKEWPARAM(SetupPosSystem, MF_POPUP), (LPARAM)setup, &CanvasView);
  EXPECT_EQ(MenuHelpState, 2);
  MenuCommand(Frame, WM_INITMENUPOPUP, (WPARAM)GetSubMenu(setup, 1), MAKELPARAM(SetupPosSystem, 0), &CanvasView);
  // For a submenu the id is 5000 plus 100 times the top menu's position plus its own position: 7
  // and 1 give 5701, and 1 and 16 give 5116 for the layering submenu further down.
  EXPECT_EQ(InfoMessageCurrent, 5701);
  // An item shows its command's text; the layering submenu has none.
  MenuCommand(Frame, WM_MENUSELECT, MAKEWPARAM(CmdAbout, MF_STRING), (LPARAM)GetSubMenu(bar, MenuHelpTop), &CanvasView);
  // An item's text id is its command id plus 3000, so 1003 gives 4003. It is shown on selection,
  // without an opening message.
  EXPECT_EQ(InfoMessageCurrent, 4003);
  EXPECT_EQ(MenuHelpState, 0);
  MenuCommand(Frame, WM_MENUSELECT, MAKEWPARAM(MenuEdit, MF_POPUP), (LPARAM)bar, &CanvasView);
  MenuCommand(Frame, WM_INITMENUPOPUP, (WPARAM)edit, MAKELPARAM(MenuEdit, 0), &CanvasView);
  EXPECT_EQ(InfoMessageCurrent, 3001);
  MenuCommand(Frame, WM_MENUSELECT, MAKEWPARAM(EditPosLayering, MF_POPUP), (LPARAM)edit, &CanvasView);
  MenuCommand(Frame, WM_INITMENUPOPUP, (WPARAM)GetSubMenu(edit, EditPosLayering), MAKELPARAM(EditPosLayering, 0), &CanvasView);
  EXPECT_EQ(InfoMessageCurrent, 5116);
  char text[100];
  // The number is recorded even though the resources hold no string for it; a length of 0 confirms
  // that.
  EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 5116, text, sizeof text), 0);
  // The menu closes: the pane is cleared.
  MenuCommand(Frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0, &CanvasView);
  // A menu select message with flags 0xFFFF and no menu handle is how Windows reports that the
  // menu was closed.
  EXPECT_EQ(InfoMessageCurrent, InfoClear);
  EXPECT_EQ(MenuHelpState, 0);
}

// The help line's texts of the menus, the submenus and the commands whose text a shortcut
// button shows as its hint too.
TEST(MenuResource, HelpTextsReadAsWritten) {
  // The ids follow the numbering of the help line: 3000 plus a menu's position, 3000 plus a
  // command id, or 5000 plus 100 times the menu plus the submenu's position. So 3205 belongs to
  // command 205 and 5212 to position 12 of the select menu.
  struct Case { int Id; const char* Text; } cases[] = {
      {3000, "Dateien öffnen, speichern, drucken"},
      {3001, "Zeichnung bearbeiten"},
      {3002, "Objekte zum Bearbeiten selektieren"},
      {3003, "Ansicht verändern, vergrößern, verkleinern"},
      {3004, "Rasterparameter einstellen"},
      {3005, "Schriftart, Fonts, Bindungsparameter und Grafikarameter einstellen"},
      {3006, "Zeichenmodi (AutoChem etc.) einstellen"},
      {3007, "Systemeinstellungen verändern"},
      {3008, "Qorvanta Hilfesystem"},
      {5111, "Selektierte Objekte strecken/stauchen"},
      {5112, "Selektierte Objekte zentrieren"},
      {5204, "Objekte bezüglich ihrer Attribute (de)selektieren"},
      {5208, "Objekte bezüglich ihres Objekttyps selektieren"},
      {5212, "Objekte bezüglich ihres Objekttyps deselektieren"},
      {5404, "Rasterauflösung (Punktabstand) verändern"},
      {5406, "Rastertyp einstellen (orthogonal, hexagonal)"},
      {5410, "Raster zentrieren"},
      {5701, "System/Bildschirmeinstellungen ändern"},
      {3101, "Zeichnung löschen. Neue Zeichnung beginnen."},
      {3102, "Zeichnung von QVZ-Datei laden"},
      {3105, "Zeichnung in QVZ-Datei speichern"},
      {3205, "Selektierte Objekte verschieben"},
      {3206, "Selektierte Objekte drehen"},
      {3207, "Selektierte Objekte vergrößern/verkleinern"},
  };
  for (const Case& c : cases) {
    // The buffer is new and empty on each pass, so a text left from the row before cannot pass for
    // this one.
    char text[StringLimit + 1] = "";
    StringLoad(c.Id, text);
    EXPECT_STREQ(text, c.Text) << c.Id;
  }
}

// Only a drawing put on the clipboard by a window of this program can be pasted.
TEST_F(FrameTest, PasteNeedsTheClipboardOwnedByThisProgram) {
  ASSERT_NE(AppState.ClipFormat, 0);
  // This window belongs to the same process, yet its clipboard data must not be pasted. Sharing
  // the process is therefore not enough to count as a window of this program.
  HWND stranger = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  struct Case { HWND Owner; bool Format; bool Paste; } cases[] = {
      {Frame, true, true}, {stranger, true, false}, {Frame, false, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenClipboard(c.Owner));
    // Emptying the clipboard makes the window that opened it the owner. Without this step the
    // owner would still be the one from the row before.
    EmptyClipboard();
    UINT format = c.Format ? AppState.ClipFormat : CF_TEXT;
    // SetClipboardData needs movable memory. The single zero written to it is no drawing, so the
    // first row shows that the answer rests on owner and format, not on the content.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 4);
    *(char*)GlobalLock(data) = 0;
    // The block must be unlocked before it is handed over. Once SetClipboardData succeeds the
    // system owns it, so the test does not free it.
    GlobalUnlock(data);
    SetClipboardData(format, data);
    // The clipboard is closed before the question is asked, because only one window can have it
    // open at a time.
    CloseClipboard();
    EXPECT_EQ(PasteAvailable(), c.Paste);
  }
  // Takes the test data off the clipboard, so that nothing from here can be pasted in a later
  // test.
  OpenClipboard(Frame);
  EmptyClipboard();
  CloseClipboard();
  DestroyWindow(stranger);
}
