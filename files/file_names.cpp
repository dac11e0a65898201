// File-name helpers.
#include "files/file_names.h"
#include "files/document_state.h"
#include "files/paths.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include <cstdio>
#include <cstring>
#include <string>

void PathSplit(const char* full_path, char* directory, char* name) {
  const char* end = full_path + strlen(full_path);
  const char* p = end;
  // Walk back by characters so that a trail byte of a double-byte character is never taken for
  // a separator.
  while (p > full_path) {
    const char* previous = CharPrevA(full_path, p);
    if (*previous == ':' || *previous == '\\') break;
    if (previous == p) break;
    p = previous;
  }
  size_t cut = (size_t)(p - full_path);
  if (cut >= MAX_PATH) cut = MAX_PATH - 1;
  memcpy(directory, full_path, cut);
  directory[cut] = 0;
  lstrcpynA(name, p, MAX_PATH);
}

void ExtensionDefault(char* name, const char* extension) {
  if (!strchr(name, '.')) strcat(name, extension);
}

void CharsAppend(char* text, const char* chars, int n) {
  size_t at = strlen(text);
  memcpy(text + at, chars, (size_t)n);
  text[at + n] = 0;
}

void ProgramDirSetCurrent(HWND dialog) {
  // DlgDirList changes the current directory to the one named and rewrites the text it is given.
  char spec[MAX_PATH + 2];
  snprintf(spec, sizeof spec, "%s\\", Paths.ProgramPath);
  DlgDirListA(dialog, spec, 0, 0, DDL_DRIVES | DDL_DIRECTORY);
}

// One open-file record for every call, as the platform's OpenFile wants it.
static OFSTRUCT OpenRecord;

// The path FileOpenInDir opens: the name alone when it has a drive letter (given its backslash,
// in the caller's text too), else the directory with its separator and the name.
static void InDirPath(const char* directory, char* name, char* path, size_t size) {
  if (name[0] && name[1] == ':') {
    if (name[2] != '\\' && strlen(name) + 1 < MAX_PATH) {
      memmove(name + 3, name + 2, strlen(name + 2) + 1);
      name[2] = '\\';
    }
    lstrcpynA(path, name, MAX_PATH);
  } else {
    char folder[MAX_PATH + 2];
    lstrcpynA(folder, directory, MAX_PATH);
    PathSlash(folder, 1);
    // A drive root is kept as "X:"; joined as it stands it would name the drive's current
    // directory, so the root's backslash goes back in.
    if (strlen(folder) == 2 && folder[1] == ':') strcat(folder, "\\");
    snprintf(path, size, "%s%s", folder, name);
  }
}

HFILE FileOpenInDir(const char* directory, char* name, UINT mode) {
  char path[2 * MAX_PATH];
  InDirPath(directory, name, path, sizeof path);
  // OpenFile keeps at most 127 characters of a path; refuse a longer one rather than let it open
  // a truncated name.
  if (strlen(path) >= OFS_MAXPATHNAME) return HFILE_ERROR;
  return OpenFile(path, &OpenRecord, mode);
}

int FileOverwriteQuery(const char* directory, char* name, int ask) {
  // The existence test closes the file itself; nothing is left to close. OpenFile cannot test a
  // path longer than it keeps, and the writer saves there all the same: such a file is looked up
  // by its attributes, so that it is never replaced without the question.
  bool exists = FileOpenInDir(directory, name, OF_EXIST) != HFILE_ERROR;
  char path[2 * MAX_PATH];
  InDirPath(directory, name, path, sizeof path);
  if (!exists) {
    DWORD attributes = strlen(path) >= OFS_MAXPATHNAME ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    exists = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  if (!exists) return -1;
  if (!ask) return 0;
  return FileOverwriteAsk(path);
}

int FileOverwriteAsk(const char* path) {
  // The question names the whole path: a file of the same name in another folder must not look
  // like the one the user means.
  char question[100];
  if (!StringLoad(MsgOverwriteFile, question)) question[0] = 0;
  std::string text = std::string(question) + path;
  return AskText(GetFocus(), TitleStringId, text.c_str(), MB_YESNO) == IDYES ? 1 : 0;
}

void DefaultFileNamesBuild() {
  char program[100];
  if (!StringLoad(ProgramNameStringId, program)) program[0] = 0;
  struct { int kind; const char* extension; } names[] = {
      {KindSettings, "ini"}, {KindSymbols, "sym"}, {KindSubstitution, "sub"}, {KindTemplate, "qvz"}};
  for (auto& n : names)
    snprintf(FileKinds[n.kind].Name, sizeof FileKinds[n.kind].Name, "%s.%s", program, n.extension);
}

static inline unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : c;
}

static bool MatchesAt(const char* text, const char* sought, size_t m) {
  for (size_t i = 0; i < m; ++i)
    if (FoldAscii((unsigned char)text[i]) != FoldAscii((unsigned char)sought[i])) return false;
  return true;
}

const char* StrFindNoCase(const char* text, const char* sought) {
  size_t n = strlen(text), m = strlen(sought);
  if (m > n) return nullptr;
  for (size_t p = 0; p + m <= n; ++p)
    if (MatchesAt(text + p, sought, m)) return text + p;
  return nullptr;
}

const char* StrFindLastNoCase(const char* text, const char* sought) {
  size_t n = strlen(text), m = strlen(sought);
  if (m > n) return nullptr;
  for (size_t p = n - m + 1; p-- > 0;)
    if (MatchesAt(text + p, sought, m)) return text + p;
  return nullptr;
}
