// The recent-file lists: four drawings and four templates, newest first, kept in [FileListe] of
// the program's settings file and shown as the last items of the File menu.
#pragma once
#include <windows.h>
#include <cstdint>

enum { RecentFileLists = 2, RecentFilesPerList = 4, RecentFileBytes = 260 };
// The entries: movable, zero-filled blocks of 260 characters that the main frame allocates at
// creation and frees at exit. List 0 drawings, list 1 templates.
extern HGLOBAL RecentFileBlocks[RecentFileLists][RecentFilesPerList];
struct RecentFileListsRecord {
  uint16_t Counts[RecentFileLists];   // entries in use, 0..4
  uint16_t ChosenList;                // list of the pending entry
  uint16_t PendingEntry;              // 1..4 from a recent-file item, 0 none
};
extern RecentFileListsRecord RecentFiles;

// Operation 0 puts path at the top of the current list (the template list while the template
// chooser mode is on) and rebuilds the menu items; -1 loads both lists and rebuilds; -2 saves
// both lists when they differ from what the file held when they were loaded or last saved (a
// write that cannot be completed keeps the file as it was and says so once); -3
// rebuilds the menu items only; 1..4 copies that entry of the chosen list into path (260
// characters).
void RecentFilesUpdate(char* path, int operation);
// A recent-file item was picked and the next open dialog is to take it.
bool RecentFilesPending();
// Copies the pending entry into path (260 characters) and clears the pending number.
void RecentFilesTakePending(char* path);
