// The records the file commands, file dialogs, readers and writers share: the outcome of the last
// file dialog, the header block of the program's files with its per-kind copies, the working
// comment text, the remembered names per file kind, and the changed state of drawing and symbols.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

enum { FileTextLength = 260 };   // texts of FileSelection: 259 characters and a NUL

struct FileSelectionRecord {
  char FullPath[FileTextLength];
  char Directory[FileTextLength];   // with its trailing separator
  char FileName[FileTextLength];    // with extension, without folder
  char Extension[FileTextLength];   // without the dot; empty when the name has none
  char FileTitle[FileTextLength];   // FileName cut at its last "."
  int32_t ImportFormat;             // row of the import table; kept for the whole run
  int32_t ExportFormat;             // row of the export table; kept for the whole run
  uint16_t SelectedOnly;            // save: only the selected objects
  uint16_t InsertIntoDrawing;       // open: append instead of replacing
  uint16_t ReadParameterSets;       // open: adopt the parameter sets stored in the drawing
  uint16_t ClipboardImport;
  uint16_t ClipboardExport;
  uint32_t ReadOnly;                // the drawing may not be saved under its name
};
extern FileSelectionRecord FileSelection;

#pragma pack(push, 1)
// Stored whole in symbol files and in drawings of versions 2 and 3: offsets and sizes are part of
// those formats. Dates are "MM/DD/YY", times "HH:MM:SS".
struct FileHeaderRecord {
  char Identification[40];   // 39 characters of the program's fixed text and a NUL
  char CreationDate[9];
  char CreationTime[9];
  char ChangeDate[9];
  char ChangeTime[9];
  char Comment[255];         // also the comment of newer drawings and of settings files
};
#pragma pack(pop)
static_assert(sizeof(FileHeaderRecord) == 331, "header block layout");
static_assert(offsetof(FileHeaderRecord, CreationDate) == 40, "header block layout");
static_assert(offsetof(FileHeaderRecord, CreationTime) == 49, "header block layout");
static_assert(offsetof(FileHeaderRecord, ChangeDate) == 58, "header block layout");
static_assert(offsetof(FileHeaderRecord, ChangeTime) == 67, "header block layout");
static_assert(offsetof(FileHeaderRecord, Comment) == 76, "header block layout");

// The working header, and the copy kept for each kind of file that has one. The file dialogs copy
// the kind's copy into the working block; callers copy it back after a successful read or write.
extern FileHeaderRecord FileHeaderBlock;
enum HeaderCopyIndex { HeaderOfDrawing, HeaderOfSettings, HeaderOfSymbols, HeaderCopyCount };
extern FileHeaderRecord FileHeaderCopies[HeaderCopyCount];

// The program's identification line as written into new headers (39 characters).
extern const char FileHeaderIdentification[40];
// Writes the identification line and the creation date and time (new file), or the change date
// and time, from the local clock.
void FileHeaderStamp(FileHeaderRecord* header, int creation);

// The file kinds of the open and save dialogs. Each remembers the name and filter index its next
// dialog starts from; the directories of the kinds live in Paths.
enum FileKind {
  KindDrawing, KindLibrary, KindCatalog, KindTemplate, KindSettings, KindSymbols,
  KindSubstitution, KindExchange, FileKindCount
};
struct FileKindMemory {
  char Name[FileTextLength];
  int32_t FilterIndex;
};
extern FileKindMemory FileKinds[FileKindCount];
extern char ExchangeDirectory[FileTextLength];   // of the last import or export; empty at start
extern char CurrentFileKind[4];                  // "qvz", "ini", ... of the file command running
// The kind of a kind text ("qvz", "lib", "kat", "tpl", "ini", "sym", "sub", "iex"), compared
// without regard to case; -1 for any other text.
int FileKindFromText(const char* kind);

// The one working comment text: a movable block holding a NUL-terminated text.
struct CommentBufferState {
  HGLOBAL Handle;
  int32_t Length;   // length of the text last stored by CommentBufferSet
};
extern CommentBufferState CommentBuffer;
// Creates the block with an empty text (main frame creation); 1, or 0 when it cannot.
int CommentBufferCreate();
void CommentBufferFree();
// Stores text (resizing the block to its length + 2); the old text stays when the block cannot
// be resized or locked.
void CommentBufferSet(const char* text);
// Copies the text into buffer (size bytes, always terminated). Returns 1, or 0 with an empty
// buffer when the block is missing or cannot be locked.
int CommentBufferGet(char* buffer, size_t size);

// Version (2..6) of the native drawing whose magic was read last.
extern uint16_t DrawingVersion;
// 2 = the drawing changed since it was last loaded or saved, 0 = unchanged; kept by FDirtySet.
extern uint16_t DrawingChangedFlag;
// Non-zero while the symbol list has unsaved changes.
extern uint16_t SymbolsChangedFlag;

// The modeless alignment dialog: its window and the flag that is 1 while it is open.
extern int16_t AlignDialogOpen;
extern HWND AlignDialogWindow;

// Marks the document changed (state 1) or unchanged (0) for the save query and the container.
// Acts only while the main window is visible and AppState.ShowLock is clear; then the dirty flag
// becomes 1 for any non-zero state, DrawingChangedFlag 2 for 1 and 0 for 0, and an open alignment
// dialog is closed. Returns the dirty flag as it was before the call.
uint16_t FDirtySet(uint16_t state);
