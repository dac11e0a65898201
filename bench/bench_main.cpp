// Runs every registered benchmark, or those whose names contain the first argument.
#include "bench/bench.h"
#include "shell/shell_links.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/deletion.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/folder_remove.h"
#include "shell/gdi_resources.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

// Collects the benchmarks, runs them from main and gives them their clock, report rows, canvas,
// scratch folder and test drawings. BenchRegister fills a list that is a local static, so it
// exists however early the first registration comes. Message boxes met on the way are noted in
// BoxSeen and printed with the next row by BenchReport. A noted box or a failed BenchCheck sets
// RowFaulty, which main turns into the exit code after removing the scratch folder.
static std::vector<std::pair<std::string, std::function<void()>>>& Benchmarks() {
  static std::vector<std::pair<std::string, std::function<void()>>> list;
  return list;
}

// The result is always true, so that the call can stand as the initializer of a variable.
bool BenchRegister(const char* name, std::function<void()> run) {
  Benchmarks().emplace_back(name, std::move(run));
  return true;
}

double BenchNow() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart / (double)f.QuadPart;
}

// Changes one byte in every 64 of a 32 MB block, 524,288 in all, so that earlier data is pushed
// out of caches no larger than that. The block is allocated at the first call only.
void CachesEvict() {
  static std::vector<char> scratch(32 << 20);
  static char sink;
  for (size_t i = 0; i < scratch.size(); i += 64) scratch[i] = (char)(scratch[i] + 1);
  sink = (char)(sink + scratch[scratch.size() / 2]);
}

// Every run is timed, with no warm-up, and fewer than one run counts as one. Five runs give the
// third smallest time; four give the mean of the second and third.
double BenchMedian(int runs, const std::function<void()>& work) {
  std::vector<double> t;
  for (int i = 0; i < std::max(runs, 1); ++i) {
    double t0 = BenchNow();
    work();
    t.push_back(BenchNow() - t0);
  }
  std::sort(t.begin(), t.end());
  size_t n = t.size();
  return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

// The first message box since the last reported row, and whether any row had one.
static std::string BoxSeen;
// Set by BenchCheck as well and never cleared, so one bad row makes the whole program return 1.
static bool RowFaulty = false;

bool BenchCheck(bool held, const char* what) {
  if (held) return true;
  printf("  ! %s\n", what);
  fflush(stdout);
  RowFaulty = true;
  return false;
}

void BenchMessageNote(const char* text) {
  // An empty BoxSeen means no box, so a null or empty text is kept as "?". Later boxes do not
  // replace the first.
  if (BoxSeen.empty()) BoxSeen = text && *text ? text : "?";
}

// Notes a message box instead of showing it (nobody would answer it): the refusing answer.
static int BoxNoted(HWND, const char* text, const char*, UINT style) {
  BenchMessageNote(text);
  // The mask drops the icon and default-button bits, so MB_YESNO with MB_ICONQUESTION still
  // answers IDNO.
  switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
  }
}

void BenchReport(const char* name, long long size, long long items, double seconds, double bytes) {
  // 0.5 s over 1,000 items gives 500 us an item; with no items the figure is 0 instead of a
  // division by zero.
  double per_item = items ? seconds * 1e6 / items : 0;
  if (bytes > 0)
    printf("%-28s size %9lld  items %9lld  %9.4f s  %10.3f us/item  %8.1f MB/s", name, size, items, seconds,
           per_item, bytes / seconds / 1e6);
  else
    printf("%-28s size %9lld  items %9lld  %9.4f s  %10.3f us/item", name, size, items, seconds, per_item);
  // The box belongs to whatever ran since the last row, timed or not. Clearing it here keeps it
  // out of the next row, and the cut and the replaced line breaks keep the row on one line.
  if (!BoxSeen.empty()) {
    std::string shown = BoxSeen.substr(0, 60);
    for (char& c : shown)
      if (c == '\n' || c == '\r') c = ' ';
    printf("  ! timed a message: %s", shown.c_str());
    BoxSeen.clear();
    RowFaulty = true;
  }
  printf("\n");
  fflush(stdout);
}

// The run's own folder, once made.
static std::string ScratchFolder;


BenchDib BenchDibCreate() {
  BITMAPINFO info = {};
  // The negative height makes the rows run from the top down.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 800, -600, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  return {dc, bitmap, SelectObject(dc, bitmap)};
}

void BenchDibDelete(BenchDib& dib) {
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a context.
  SelectObject(dib.Dc, dib.Old);
  DeleteObject(dib.Bitmap);
  DeleteDC(dib.Dc);
}

namespace {

// A drawing that used exactly this colour would be counted as canvas left unpainted.
const COLORREF MarkColour = RGB(3, 251, 7);

// The context's pixels, copied into 32-bit ones of a DIB of the run's own.
std::vector<DWORD> CanvasPixels(HDC dc, int width, int height) {
  std::vector<DWORD> pixels((size_t)width * height);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC copy = CreateCompatibleDC(dc);
  DWORD* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(copy, &info, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
  HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch; the bits are read directly, so it must be finished
  // first.
  GdiFlush();
  std::copy(bits, bits + pixels.size(), pixels.begin());
  SelectObject(copy, old);
  DeleteObject(bitmap);
  DeleteDC(copy);
  // The high byte of a BI_RGB pixel carries no colour, so it is cleared before pixels are
  // compared.
  for (DWORD& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// The mark as a DIB's pixel (blue in the low byte).
DWORD MarkPixel() {
  // A COLORREF keeps red in the low byte, so red and blue change places: RGB(3, 251, 7) becomes
  // 0x03FB07.
  return (DWORD)GetRValue(MarkColour) << 16 | (DWORD)GetGValue(MarkColour) << 8 | GetBValue(MarkColour);
}

}  // namespace

void BenchCanvasMark(HDC dc, int width, int height) {
  HBRUSH brush = CreateSolidBrush(MarkColour);
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  GdiFlush();
}

int BenchCanvasMarked(HDC dc, int width, int height) {
  const DWORD mark = MarkPixel();
  int marked = 0;
  for (DWORD p : CanvasPixels(dc, width, height)) marked += p == mark;
  return marked;
}

// Counts the different colours apart from the mark, stopping at 3, so two remembered colours are
// enough. A canvas with only its background gives 1, and 2 or more means something is drawn on it.
int BenchCanvasColours(HDC dc, int width, int height) {
  const DWORD mark = MarkPixel();
  DWORD seen[2] = {};
  int colours = 0;
  for (DWORD p : CanvasPixels(dc, width, height)) {
    if (p == mark || (colours > 0 && p == seen[0]) || (colours > 1 && p == seen[1])) continue;
    if (colours == 2) return 3;
    seen[colours++] = p;
  }
  return colours;
}


int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : "";
  ShellLinksInstall();   // the layers wired together as start-up wires them
  // Set after the links are installed, so that the installation cannot replace it.
  UiLinks.Box = BoxNoted;
  for (auto& b : Benchmarks())
    if (strstr(b.first.c_str(), filter)) b.second();
  // Whatever the benchmarks and their peers left in the run's folder goes with it.
  if (!ScratchFolder.empty()) FolderRemove(ScratchFolder);
  if (RowFaulty) fprintf(stderr, "a row timed a message box, a refusal or nothing instead of its operation\n");
  return RowFaulty ? 1 : 0;
}

// The context and the calibration must be set before the view is computed from them. The buffers
// are still locked on return, and BenchCanvasEnd frees them and the bitmap.
BenchDib BenchCanvasStart() {
  ParameterSetsInit();
  LooseSettingsInit();
  BenchDib dib = BenchDibCreate();
  ShellGdiObjects.CanvasDC = dib.Dc;
  ScreenColorsRealize(dib.Dc);
  ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
  BuffersCreate();
  BuffersLock();
  ViewSetup(nullptr, &CanvasView, ViewReset);
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  return dib;
}

void BenchCanvasEnd(BenchDib& dib) {
  BuffersFree();
  ShellGdiObjects.CanvasDC = nullptr;
  BenchDibDelete(dib);
}

// Drops the drive and turns the slashes, so Z:\tmp\a becomes /tmp/a. The result is right only for
// a drive that stands for the root of the Unix file system.
std::string UnixOf(const std::string& path) {
  std::string p = path.size() > 1 && path[1] == ':' ? path.substr(2) : path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string BenchCorpusDir() {
  char given[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("QV_BENCH_CORPUS", given, sizeof given);
  // For a value that does not fit, n is the size needed, so the second test refuses a cut path; 0
  // means there is no value.
  if (n > 0 && n < sizeof given) return given;
  // Without the variable: the executable lies in <build>/bench/, the build folder in the checkout.
  char exe[MAX_PATH];
  const DWORD len = GetModuleFileNameA(nullptr, exe, sizeof exe);
  std::string folder(exe, len < sizeof exe ? len : 0);
  // The three cuts take off the file name, bench and the build folder: C:\co\build\bench\x.exe
  // leaves C:\co.
  for (int up = 0; up < 3; up++) {
    const size_t cut = folder.find_last_of("\\/");
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut);
  }
  return folder + "\\bench\\corpus\\ligands";
}

// A folder beside the executable named for this run (process id and start tick), so that two
// checkouts, or two runs in one, never share a file; made at the first call.
const std::string& BenchScratchDir() {
  std::string& folder = ScratchFolder;
  if (folder.empty()) {
    char exe[MAX_PATH];
    const DWORD len = GetModuleFileNameA(nullptr, exe, sizeof exe);
    // A length equal to the buffer means the path was cut; it is then dropped, and the scratch
    // folder is made in the current directory.
    std::string here(exe, len < sizeof exe ? len : 0);
    const size_t cut = here.find_last_of("\\/");
    here = cut == std::string::npos ? std::string(".") : here.substr(0, cut);
    char name[64];
    snprintf(name, sizeof name, "\\scratch-%lu-%lu", (unsigned long)GetCurrentProcessId(), (unsigned long)GetTickCount());
    folder = here + name;
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  return folder;
}

void BenchScratchClear(const std::string& folder) {
  FolderRemove(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
}

// Runs the command in the shell and waits for a file that is touched when it ends, looking every 2
// ms or so. The touch follows a failed command too, so the time says nothing of success. The
// result is -1 if the process does not start, and the wait ends after 600 s. The command stands
// within double quotes and must hold none itself.
double ShellTimed(const std::string& command) {
  static int calls = 0;
  const std::string done = BenchScratchDir() + "\\peer-" + std::to_string(++calls) + ".done";
  // A file left under this name would end the wait at once.
  DeleteFileA(done.c_str());
  std::string line = "/bin/sh -c \"" + command + " >/dev/null 2>&1; touch '" + UnixOf(done) + "'\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  const double t0 = BenchNow();
  // The handles that Wine reports for a Linux program are left-over values, not handles of it:
  // closing them would close a handle of this process (its standard output, say).
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES && BenchNow() - t0 < 600) Sleep(2);
  const double seconds = BenchNow() - t0;
  DeleteFileA(done.c_str());
  return seconds;
}

namespace {

uint64_t Digest(const void* data, size_t n, uint64_t h) {
  const unsigned char* p = (const unsigned char*)data;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

// Takes in the count, the bytes of each record and the labels of atoms and texts. Label offsets
// are part of the records, so a label moved within the text buffer changes the digest even if its
// text is the same.
uint64_t BenchDrawingDigest() {
  uint64_t h = Digest(&ObjectBuffer.Count, sizeof ObjectBuffer.Count, 1469598103934665603ull);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    h = Digest(&r, sizeof r, h);
    if (r.Type == ObjAtom || r.Type == ObjText) {
      const char* label = RecLabel(r);
      // The terminator is included, so that the end of one label cannot pass for the start of what
      // follows.
      h = Digest(label, strlen(label) + 1, h);
    }
  }
  return h;
}

// A file that cannot be opened gives the same empty text as an empty one.
std::string BenchFileText(const std::string& path) {
  std::string text;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return text;
  char chunk[8192];
  DWORD got = 0;
  while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got) text.append(chunk, got);
  CloseHandle(h);
  return text;
}

// Builds units of two atoms, their bond and a line, rounded up to whole units: 10 records asked
// for give 12. Every select_every-th unit is selected, starting with the first, so select_every
// must not be 0. Record numbers are 16 bits wide, which limits the size.
void BenchUnitsBuild(int records, int select_every) {
  BuffersFree();
  BuffersCreate();
  BuffersLock();
  ObjBufEnsure((uint16_t)(records + 1), 0);
  DeletionCounterReset();
  for (int unit = 0; unit * 4 < records; ++unit) {
    const uint16_t flags = unit % select_every == 0 ? FlagSelected : 0;
    const int base = ObjectBuffer.Count;
    for (int k = 1; k <= 4; ++k) {
      ObjectRecord& r = RecWrite(base + k);
      r = ObjectRecord{};
      r.ObjectFlags = flags;
      r.Matrix[0] = r.Matrix[3] = 3.5f;
      // Units lie in rows of 100, so unit 250 is at x 50, y 2.
      r.Line.OriginX = (float)(unit % 100);
      r.Line.OriginY = (float)(unit / 100);
    }
    RecWrite(base + 1).Type = RecWrite(base + 2).Type = ObjAtom;
    // The offset is taken before the append, while Used is still where the label will start.
    RecWrite(base + 1).Atom.LabelOffset = TextBuffer.Used;
    TextBufAppend("N", 0);
    RecWrite(base + 2).Atom.LabelOffset = TextBuffer.Used;
    TextBufAppend("", 0);
    RecWrite(base + 3).Type = ObjBond;
    RecWrite(base + 3).Bond.Atom1 = (uint16_t)(base + 1);
    RecWrite(base + 3).Bond.Atom2 = (uint16_t)(base + 2);
    RecWrite(base + 4).Type = ObjLine;
    ObjectBuffer.Count = (uint16_t)(base + 4);
  }
  // The construction record is the one after the last, which is why one more than asked for was
  // reserved above.
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
}
