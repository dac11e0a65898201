// The recent drawings and templates: adding, loading, saving, the menu items and fetching.
#include "files/recent_files.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/memory.h"
#include "core/tool_state.h"
#include "files/paths.h"
#include "files/settings_format.h"
#include <cstdio>
#include <cstring>
#include <string>

HGLOBAL RecentFileBlocks[RecentFileLists][RecentFilesPerList] = {};
RecentFileListsRecord RecentFiles = {};

namespace {

const char* const KeyPrefix[RecentFileLists] = {"File", "Templ"};
const char Section[] = "FileListe";

// The entries as the settings file holds them, since they were loaded or last written: the lists
// are written only when they differ. (A file that cannot be written would otherwise be reported at
// every end of the program, whether or not a list changed.)
std::string Stored[RecentFileLists][RecentFilesPerList];

int CurrentList() { return ToolState.TemplateChooserMode ? 1 : 0; }

// The entry's text while locked; null when the block is missing or cannot be locked.
char* EntryLock(int list, int entry) {
  HGLOBAL block = RecentFileBlocks[list][entry];
  return block ? (char*)GlobalLock(block) : nullptr;
}
void EntryUnlock(int list, int entry) { GlobalUnlock(RecentFileBlocks[list][entry]); }

void EntryCopy(int list, int to, int from) {
  char* target = EntryLock(list, to);
  char* source = EntryLock(list, from);
  if (target && source) memcpy(target, source, RecentFileBytes);
  if (source) EntryUnlock(list, from);
  if (target) EntryUnlock(list, to);
}

void MenuRebuild() {
  HMENU bar = AppState.MainWindow ? GetMenu(AppState.MainWindow) : nullptr;
  if (!bar) return;
  for (int id = CmdRecentFileFirst + 3; id >= CmdRecentFileFirst; --id) DeleteMenu(bar, (UINT)id, MF_BYCOMMAND);
  HMENU file = GetSubMenu(bar, 0);
  if (!file) return;
  const int list = CurrentList();
  for (int i = 0; i < RecentFiles.Counts[list] && i < RecentFilesPerList; ++i) {
    char* entry = EntryLock(list, i);
    if (!entry) continue;
    // "&", the digit, a blank and as much of the path as an item text holds.
    char text[256];
    snprintf(text, sizeof text, "&%d %.*s", i + 1, (int)sizeof text - 4, entry);
    EntryUnlock(list, i);
    AppendMenuA(file, MF_STRING, (UINT_PTR)(CmdRecentFileFirst + i), text);
  }
}

void Add(const char* path) {
  const int list = CurrentList();
  int c = RecentFiles.Counts[list];
  int k = c < 3 ? c : 3;
  for (int i = 0; i < c; ++i) {
    char* entry = EntryLock(list, i);
    bool same = entry && lstrcmpiA(entry, path) == 0;
    if (entry) EntryUnlock(list, i);
    if (same) {
      k = i;
      --c;
      break;
    }
  }
  for (int j = k; j >= 1; --j) EntryCopy(list, j, j - 1);
  if (char* top = EntryLock(list, 0)) {
    lstrcpynA(top, path, RecentFileBytes);
    EntryUnlock(list, 0);
  }
  RecentFiles.Counts[list] = (uint16_t)((c < 3 ? c : 3) + 1);
  MenuRebuild();
}

void Load() {
  char file[2 * PathLength];
  ProgramSettingsFile(file);
  for (int list = 0; list < RecentFileLists; ++list) {
    RecentFiles.Counts[list] = 0;
    for (int i = 0; i < RecentFilesPerList; ++i) {
      char* entry = EntryLock(list, i);
      if (!entry) continue;
      char key[16];
      snprintf(key, sizeof key, "%s%d", KeyPrefix[list], i + 1);
      // At most 259 characters: a longer value is cut, never written past the entry.
      GetPrivateProfileStringA(Section, key, "", entry, RecentFileBytes, file);
      entry[RecentFileBytes - 1] = 0;
      if (entry[0]) ++RecentFiles.Counts[list];
      Stored[list][i] = entry;
      EntryUnlock(list, i);
    }
  }
  MenuRebuild();
}

// Both lists into [FileListe], through the checked write: a write that cannot be completed
// leaves the program's settings file as it was and is said once.
void ListsWrite(const SettingsTarget& at, void*) {
  for (int list = 0; list < RecentFileLists; ++list)
    for (int i = 0; i < RecentFilesPerList; ++i) {
      char key[16];
      snprintf(key, sizeof key, "%s%d", KeyPrefix[list], i + 1);
      char* entry = EntryLock(list, i);
      SettingsValueWrite(at, Section, key, entry ? entry : "");
      if (entry) EntryUnlock(list, i);
    }
}

// The entry's text; empty for a block that cannot be locked (written as an empty value).
std::string EntryText(int list, int i) {
  char* entry = EntryLock(list, i);
  if (!entry) return "";
  std::string text(entry, strnlen(entry, RecentFileBytes));
  EntryUnlock(list, i);
  return text;
}

void Save() {
  bool changed = false;
  for (int list = 0; list < RecentFileLists; ++list)
    for (int i = 0; i < RecentFilesPerList; ++i) changed = changed || EntryText(list, i) != Stored[list][i];
  if (!changed) return;
  char file[2 * PathLength];
  ProgramSettingsFile(file);
  if (!SettingsFileChecked(file, ListsWrite, nullptr)) {
    SettingsWriteFailedShow(file);
    return;
  }
  for (int list = 0; list < RecentFileLists; ++list)
    for (int i = 0; i < RecentFilesPerList; ++i) Stored[list][i] = EntryText(list, i);
}

void Fetch(char* path, int n) {
  path[0] = 0;
  const int list = RecentFiles.ChosenList < RecentFileLists ? RecentFiles.ChosenList : 0;
  if (char* entry = EntryLock(list, n - 1)) {
    lstrcpynA(path, entry, RecentFileBytes);
    EntryUnlock(list, n - 1);
  }
}

}  // namespace

void RecentFilesUpdate(char* path, int operation) {
  switch (operation) {
    case 0: if (path) Add(path); break;
    case -1: Load(); break;
    case -2: Save(); break;
    case -3: MenuRebuild(); break;
    default:
      if (operation >= 1 && operation <= RecentFilesPerList && path) Fetch(path, operation);
      break;
  }
}

bool RecentFilesPending() { return RecentFiles.PendingEntry >= 1 && RecentFiles.PendingEntry <= RecentFilesPerList; }

void RecentFilesTakePending(char* path) {
  Fetch(path, RecentFiles.PendingEntry);
  RecentFiles.PendingEntry = 0;
}
