// Copying with expansion, the program's INI keys, the registration file and fonts.
#include "installer/install_actions.h"
#include "installer/install_dialog.h"
#include "installer/install_directories.h"
#include "installer/install_helpers.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "installer/install_seams.h"
#include <lzexpand.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

InstallDryRun InstallRecorder = {};

bool DryRunRecord(const char* keyword, const std::string& a, const std::string& b, const std::string& c) {
  if (!InstallRecorder.Record) return false;
  InstallRecorder.Record(keyword, a, b, c);
  return true;
}

namespace {

char* FindOnLine(char* from, const ScriptLine& line, char c) {
  for (char* p = from; p < line.End; ++p) {
    if (*p == c) return p;
  }
  return nullptr;
}

void CopyCut(char* to, size_t size, const char* from) {
  snprintf(to, size, "%s", from);
}

}  // namespace

char* QuotedText(const ScriptLine& line) {
  char* open = FindOnLine(InstallCtl.Cursor, line, '"');
  if (!open) return nullptr;
  char* close = FindOnLine(open + 1, line, '"');
  if (!close) return nullptr;
  *close = 0;
  InstallCtl.Cursor = close + 1;
  return open + 1;
}

bool PathToken(const ScriptLine& line, char* output) {
  char* percent = FindOnLine(InstallCtl.Cursor, line, '%');
  if (!percent) return false;
  InstallCtl.Cursor = percent;
  PathVariableExpand(output);
  return true;
}

LineOutcome KeywordCopy(HWND dialog, const ScriptLine& line) {
  static char source[kExpandedPathMax + 1], target[kExpandedPathMax + 1];
  if (!PathToken(line, source) || !PathToken(line, target)) return LineOutcome::Next;
  char shown[1024];
  snprintf(shown, sizeof shown, " %s --> %s", source, target);
  CharLowerBuffA(shown, (DWORD)strlen(shown));
  SetDlgItemTextA(dialog, kIdCurrentFile, shown);
  StatusIconDraw(dialog, ProgramIcon());
  SetDlgItemTextA(dialog, kIdStatusLine, InstallRun.StatusText);
  if (DryRunRecord("COPY", source, target)) return LineOutcome::Next;

  OFSTRUCT of_source = {};
  INT from = LZOpenFileA(source, &of_source, OF_READ);
  if (from < 0) {
    InstallMessageBeep(0);
    ErrorLineFlash(dialog, kStrSourceFile);
    InstallRun.FileFailed = 1;
    return LineOutcome::Wait;
  }
  if (GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES && InstallRun.Asking) {
    INT_PTR answer = InstallDialogRun("OVERWRITE", dialog, OverwriteDlgProc, (LPARAM)target);
    if (answer == 3) {
      InstallRun.Asking = 0;
    } else if (answer == 4) {
      InstallRun.Result = 0;
      SetDlgItemTextA(dialog, kIdCurrentFile, " ");
      LZClose(from);
      return LineOutcome::End;
    } else if (answer != 1) {
      // Do not overwrite (and a question that could not be asked): the target stays.
      LZClose(from);
      return LineOutcome::Next;
    }
  }
  // The file is expanded beside the target and put in its place only when whole: a full disk
  // leaves no cut program behind, and an older file there stays as it was. The temporary is
  // created directly: the expansion library, refused a name, would create another one (its last
  // character replaced by "_") that nothing removes.
  char partial[kExpandedPathMax + 8];
  snprintf(partial, sizeof partial, "%s~.tmp", target);
  HANDLE to = CreateFileA(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (to == INVALID_HANDLE_VALUE) {
    InstallMessageBeep(0);
    ErrorLineFlash(dialog, kStrTargetFile);
    LZClose(from);
    InstallRun.FileFailed = 1;
    return LineOutcome::Wait;
  }
  // The expansion library writes to a file handle given as HFILE; its errors are negative, and an
  // empty file copies as 0 bytes.
  LONG copied = LZCopy(from, (HFILE)HandleToLong(to));
  LZClose(from);
  const bool closed = CloseHandle(to) != FALSE;
  if (copied < 0 || !closed || !MoveFileExA(partial, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    DeleteFileA(partial);
    InstallMessageBeep(0);
    ErrorLineFlash(dialog, kStrTargetFile);
    InstallRun.FileFailed = 1;
    return LineOutcome::Wait;
  }
  return LineOutcome::Next;
}

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An INI entry's name as its readers match it: section and key without regard to case.
std::string EntryName(const std::string& section, const std::string& key) {
  std::string name = Trimmed(section) + "\n" + Trimmed(key);
  CharLowerBuffA(&name[0], (DWORD)name.size());
  return name;
}

// The entries of an INI text, the first of two of a name counting.
std::map<std::string, std::string> EntriesOf(const std::string& text) {
  std::map<std::string, std::string> entries;
  std::string section;
  bool in_section = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    const size_t close = line.rfind(']');
    if (line[0] == '[' && close != std::string::npos) {
      section = line.substr(1, close - 1);
      in_section = true;
    } else if (in_section) {
      const size_t equals = line.find('=');
      if (equals == std::string::npos) entries.emplace(EntryName(section, line), "\n");
      else entries.emplace(EntryName(section, line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
    }
  }
  return entries;
}

bool TextOfFile(const char* path, std::string* text) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char chunk[4096];
  DWORD got = 0;
  BOOL read = TRUE;
  while ((read = ReadFile(h, chunk, sizeof chunk, &got, nullptr)) && got) text->append(chunk, got);
  CloseHandle(h);
  return read != FALSE;
}

bool TextToFile(const char* path, const std::string& text) {
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const bool written = text.empty() || (WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr) && done == text.size());
  return CloseHandle(h) && written;
}

}  // namespace

LineOutcome KeywordOutp(HWND dialog) {
  char name[kTextLoadSize];
  TextLoad(kStrProgramName, name);
  char ini[1024];
  snprintf(ini, sizeof ini, "%s%s.ini", InstallDirs.Program, name);
  if (DryRunRecord("OUTP", ini, InstallDirs.Graphic, InstallDirs.Library)) return LineOutcome::Next;
  const char* const keys[][2] = {{"GraphicPath", InstallDirs.Graphic},
                                 {"LibraryPath", InstallDirs.Library},
                                 {"TemplatePath", InstallDirs.Library}};
  // Written into a copy beside the file, which replaces it only when it holds all the file held
  // and the three keys: the profile functions do not tell a write that a full disk cut.
  std::string older;
  bool ok = GetFileAttributesA(ini) == INVALID_FILE_ATTRIBUTES || TextOfFile(ini, &older);
  char partial[sizeof ini + 8];
  snprintf(partial, sizeof partial, "%s~.tmp", ini);
  ok = ok && TextToFile(partial, older);
  if (ok) {
    for (auto& k : keys) ok = WritePrivateProfileStringA("Paths", k[0], k[1], partial) && ok;
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, partial);   // its answer tells nothing
    std::map<std::string, std::string> expected = EntriesOf(older);
    for (auto& k : keys) expected[EntryName("Paths", k[0])] = Trimmed(k[1]);
    std::string text;
    ok = ok && TextOfFile(partial, &text);
    const std::map<std::string, std::string> found = EntriesOf(text);
    for (const auto& e : expected) {
      const auto f = found.find(e.first);
      if (f == found.end() || f->second != e.second) ok = false;
    }
  }
  if (ok && MoveFileExA(partial, ini, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return LineOutcome::Next;
  DeleteFileA(partial);
  InstallMessageBeep(0);
  ErrorLineFlash(dialog, kStrTargetFile);
  InstallRun.FileFailed = 1;
  return LineOutcome::Wait;
}

LineOutcome KeywordIreg(HWND dialog, const ScriptLine& line) {
  char path[kExpandedPathMax + 1];
  if (!PathToken(line, path)) return LineOutcome::Next;
  CopyCut(InstallRun.RegistrationPath, sizeof InstallRun.RegistrationPath, path);
  if (InstallRun.Registration) fclose(InstallRun.Registration);
  InstallRun.Registration = nullptr;
  InstallRun.RegistrationCut = 0;
  InstallRun.RegistrationFailed = 0;
  InstallRun.RegistrationBytes = 0;
  if (DryRunRecord("IREG", path)) return LineOutcome::Next;
  // Written anew: what an older file held must not reach the registry editor.
  InstallRun.Registration = fopen(path, "w+b");
  if (!InstallRun.Registration) {
    // An older file there may name another program: EREG neither imports it nor associates the
    // extension, and the installation is not complete.
    InstallRun.RegistrationFailed = 1;
    InstallRun.FileFailed = 1;
    InstallMessageBeep(0);
    ErrorLineFlash(dialog, kStrRegistrationFile);
    return LineOutcome::Wait;
  }
  return LineOutcome::Next;
}

LineOutcome KeywordWreg(const ScriptLine& line) {
  char* open = FindOnLine(InstallCtl.Cursor, line, '"');
  if (!open) return LineOutcome::Next;
  char* text = open + 1;
  char out[1024];
  size_t n = 0;
  auto append = [&](const char* from, size_t count) {
    if (count > sizeof out - 3 - n) count = sizeof out - 3 - n;   // room for CR LF and a NUL
    memcpy(out + n, from, count);
    n += count;
  };
  char* percent = FindOnLine(text, line, '%');
  char* close;
  if (percent) {
    // The placeholder's token runs to the first blank or the line end and ends with the closing
    // quote; where a blank comes first, the closing quote is the next one on the line.
    char* token_end = percent;
    while (token_end < line.End && *token_end != ' ') ++token_end;
    close = token_end > percent && token_end[-1] == '"' ? token_end - 1 : FindOnLine(percent, line, '"');
    if (!close) return LineOutcome::Next;
    // The placeholder's directory: the token expanded without its quote, cut behind its last
    // backslash. The token is expanded from a copy, so the script text stays as it is.
    char token[kExpandedPathMax + 1];
    size_t token_length = (size_t)((token_end < close ? token_end : close) - percent);
    if (token_length > kExpandedPathMax) token_length = kExpandedPathMax;
    memcpy(token, percent, token_length);
    token[token_length] = 0;
    char* saved = InstallCtl.Cursor;
    InstallCtl.Cursor = token;
    char directory[kExpandedPathMax + 1];
    PathVariableExpand(directory);
    // The text goes on behind the placeholder's closing percent sign.
    char* second = FindOnLine(percent + 1, line, '%');
    char* behind = second && second < close ? second + 1 : percent + 1;
    InstallCtl.Cursor = saved;
    CutToDirectory(directory);
    append(text, percent - text);
    append(directory, strlen(directory));
    if (behind < close) append(behind, close - behind);
  } else {
    close = FindOnLine(text, line, '"');
    if (!close) return LineOutcome::Next;
    append(text, close - text);
  }
  out[n++] = '\r';
  out[n++] = '\n';
  out[n] = 0;
  if (char* hashes = strstr(out, "###")) memcpy(hashes, " %1", 3);
  if (DryRunRecord("WREG", out)) return LineOutcome::Next;
  if (InstallRun.Registration) {
    if (fwrite(out, 1, n, InstallRun.Registration) != n) InstallRun.RegistrationCut = 1;
    InstallRun.RegistrationBytes += n;
  }
  return LineOutcome::Next;
}

LineOutcome KeywordEreg(HWND dialog) {
  char name[kTextLoadSize];
  TextLoad(kStrProgramName, name);
  char command[1024 + 32], program[1024], value[1024 + 8];
  snprintf(command, sizeof command, "REGEDIT /S \"%s\"", InstallRun.RegistrationPath);
  snprintf(program, sizeof program, "%s%s.exe", InstallDirs.Program, name);
  snprintf(value, sizeof value, "%s ^.qvz", program);
  if (InstallRun.Registration) {
    if (fflush(InstallRun.Registration) != 0 || ferror(InstallRun.Registration)) InstallRun.RegistrationCut = 1;
    if (fclose(InstallRun.Registration) != 0) InstallRun.RegistrationCut = 1;
    // The runtime may take a write that the disk then refuses without a word: the file must be
    // as long as what was written into it.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(InstallRun.RegistrationPath, GetFileExInfoStandard, &data) || data.nFileSizeHigh ||
        data.nFileSizeLow != InstallRun.RegistrationBytes)
      InstallRun.RegistrationCut = 1;
  }
  InstallRun.Registration = nullptr;
  if (DryRunRecord("EREG", command, value)) return LineOutcome::Next;
  if (InstallRun.RegistrationFailed) return LineOutcome::Next;   // IREG has said it
  if (InstallRun.RegistrationCut) {
    // A registration file that could not be written whole is neither imported nor left behind.
    InstallRun.RegistrationCut = 0;
    DeleteFileA(InstallRun.RegistrationPath);
    InstallMessageBeep(0);
    ErrorLineFlash(dialog, kStrRegistrationFile);
    InstallRun.FileFailed = 1;
    return LineOutcome::Wait;
  }
  // Drawings open only with a program that is there: a copy that failed leaves no cut program,
  // but without an older one no program at all (and that copy has said it).
  const DWORD attributes = GetFileAttributesA(program);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    InstallRun.FileFailed = 1;
    return LineOutcome::Next;
  }
  WinExec(command, SW_SHOWNORMAL);
  WriteProfileStringA("Extensions", "qvz", value);
  SendMessageA(HWND_BROADCAST, WM_WININICHANGE, 0, 0);
  return LineOutcome::Next;
}

LineOutcome KeywordFont(const ScriptLine& line) {
  static char font_file[kExpandedPathMax + 1], resource_file[kExpandedPathMax + 1];
  if (!PathToken(line, font_file) || !PathToken(line, resource_file)) return LineOutcome::Next;
  char* name = QuotedText(line);
  if (!name) return LineOutcome::Next;
  CopyCut(InstallRun.StatusText, sizeof InstallRun.StatusText, name);
  if (DryRunRecord("FONT", font_file, resource_file, name)) return LineOutcome::Next;
  WriteProfileStringA("fonts", name, resource_file);
  CreateScalableFontResourceA(0, resource_file, font_file, nullptr);
  AddFontResourceA(resource_file);
  SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  return LineOutcome::Next;
}
