// What the open and save dialogs share: the import and export tables, the dialogs' state and
// platform record, and the hooks that start-up fills in.
#include "files/file_dialogs.h"
#include "core/seams.h"
#include <cstring>
#include <string>

// SD files (.sdf) are MOLfiles one after the other, and .mol2 is the usual ending of MOL2 files.
const ExchangeFormatRow ImportFormatTable[ExchangeFormatRows] = {
    {"MDL MOLfile", "mol", "*.mol;*.sdf"}, {"HyperChem  ", "hin", nullptr},
    {"HPGL       ", "hpg", nullptr},       {"ALCHEMY    ", "mol", nullptr},
    {"SYBYL MOL  ", "mol", nullptr},       {"SYBYL MOL2 ", "ml2", "*.ml2;*.mol2"},
    {nullptr, "tst", nullptr}};
const ExchangeFormatRow ExportFormatTable[ExchangeFormatRows] = {
    {"WMF Files  ", "wmf", nullptr}, {"MDL MOLfile", "mol", nullptr}, {"HyperChem  ", "hin", nullptr},
    {"ALCHEMY    ", "mol", nullptr}, {"SYBYL MOL  ", "mol", nullptr}, {"SYBYL MOL2 ", "ml2", nullptr},
    {nullptr, "tst", nullptr}};

bool ImportRowMatches(int row, const char* path) {
  if (row < 0 || row >= ExchangeFormatRows || !path) return false;
  const ExchangeFormatRow& r = ImportFormatTable[row];
  const std::string patterns = r.Patterns ? r.Patterns : std::string("*.") + r.Extension;
  const size_t n = strlen(path);
  for (size_t at = 0; at < patterns.size();) {
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    // "*.sdf" matches a path that ends in ".sdf".
    const std::string ending = patterns.substr(at + 1, end - at - 1);
    if (n > ending.size() && lstrcmpiA(path + n - ending.size(), ending.c_str()) == 0) return true;
    at = end + 1;
  }
  return false;
}

FileDialogStateRecord FileDialogState;
OPENFILENAMEA FileDialogRecord;

namespace {

BOOL PlatformRun(OPENFILENAMEA* record, int save) {
  return save ? GetSaveFileNameA(record) : GetOpenFileNameA(record);
}

void NoPlace(HWND, int) {}
int NoControlHint(HWND, HWND, int, int32_t) { return 0; }
void NoHint(HWND, int32_t) {}
void NoHelp(int) {}
INT_PTR NoPage(const char*, HWND, LPARAM) { return 0; }
int NoCompass() { return 0; }
void NoHold(int) {}

}  // namespace

FileDialogHooks FileDialogLinks = {NoPlace, NoControlHint, NoHint, NoHelp, NoPage, NoCompass, NoHold};
BOOL (*FileDialogRun)(OPENFILENAMEA* record, int save) = PlatformRun;
int (*FileDialogAnswer)(int save, const char* kind) = nullptr;
