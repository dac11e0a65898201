// A tiny benchmark registry: each benchmark prints its work size and the time per item, for
// several sizes in one run, so growth with size is visible.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>

// Registers a benchmark under a name; it reports its results with BenchReport.
bool BenchRegister(const char* name, std::function<void()> run);
// Prints one line: benchmark, work size, items, total seconds, microseconds per item, and an
// optional throughput in MB/s (bytes 0 = none). A message box shown since the last line means the
// row timed a refusal or an error instead of its operation: the line names the message and the
// run ends with exit code 1.
void BenchReport(const char* name, long long size, long long items, double seconds, double bytes = 0);
// A check of what a row made (the objects read, the records changed, the canvas drawn): false
// means the row timed a refusal or a branch that does nothing instead of what its name says. The
// line "  ! what" is printed and the run ends with exit code 1. Gives held.
bool BenchCheck(bool held, const char* what);
// A message that a row's own box handler met: the next row's line names it, as it names a box.
void BenchMessageNote(const char* text);
// Seconds since an arbitrary start, high resolution.
double BenchNow();
// The median of runs timings of work, in seconds, so that one noisy run decides nothing.
double BenchMedian(int runs, const std::function<void()>& work);

// A Windows path of drive Z: (or without a drive) as the Linux path it stands for.
std::string UnixOf(const std::string& path);
// The Windows path of the molecule corpus (bench/corpus/ligands of the checkout): the variable
// QV_BENCH_CORPUS when set (scripts/bench.sh sets it), else found from the executable's place.
std::string BenchCorpusDir();
// The Windows path of a folder of this run's own, beside the executable (its Linux path is
// UnixOf of it): scratch files of benchmarks and peers go there, and the folder with all it holds
// is removed when the run ends. BenchScratchClear empties (or makes) a folder inside it.
const std::string& BenchScratchDir();
void BenchScratchClear(const std::string& folder);
// Runs a shell command line under /bin/sh and waits for its end (a Linux process cannot be waited
// for through its handle): the seconds it took, -1 when it could not start. Its end is marked by a
// file in the run's folder.
double ShellTimed(const std::string& command);

// A drawing of fresh buffers made of units of four records: atom "N", an unlabelled atom, the bond
// between them, a line, spread 100 units to a row; every unit whose number is divisible by
// select_every is selected. The construction index lies behind the last record.
void BenchUnitsBuild(int records, int select_every);

// The exchange rows' start: parameter sets at their start values, the file code's links, fresh
// buffers locked, and every message box printed and answered Yes; their end frees the buffers.
void ExchangeBenchStart();
void ExchangeBenchEnd();
// The exchange rows' steps: text in a format read into an emptied drawing from memory, and the
// drawing's molecules written in a format into out; each gives the reader's or writer's result.
int BenchImportMemory(const char* format, const std::string& text);
int BenchExportMemory(const char* format, std::string* out);

// A digest of the drawing: the record count, every record's bytes and every label; rows compare
// it before and after what they time to see that their operation changed (or kept) the drawing.
uint64_t BenchDrawingDigest();

// The whole content of a file; empty when it cannot be read.
std::string BenchFileText(const std::string& path);

// An 800 x 600 32-bit memory DIB selected into its own context, for drawing benchmarks.
struct BenchDib {
  HDC Dc;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};
BenchDib BenchDibCreate();
void BenchDibDelete(BenchDib& dib);
// The canvas check of the drawing rows: BenchCanvasMark fills width x height pixels of a context
// with a colour no drawing uses; BenchCanvasMarked counts the pixels that still have it, and
// BenchCanvasColours the colours the others have (counted up to 3). A paint covers the whole mark
// and leaves two colours or more (the background and the drawing); a drawing into a context
// leaves fewer marked pixels than it found.
void BenchCanvasMark(HDC dc, int width, int height);
int BenchCanvasMarked(HDC dc, int width, int height);
int BenchCanvasColours(HDC dc, int width, int height);

// The canvas of the drawing benchmarks: parameter sets and loose settings at their start values,
// a memory DIB as the canvas context with realised screen colours at 4 pixels a millimetre, the
// buffers created and locked, the canvas View reset. BenchCanvasEnd frees what it made.
BenchDib BenchCanvasStart();
void BenchCanvasEnd(BenchDib& dib);

#define QV_BENCH(name) \
  static void name##_run(); \
  static bool name##_registered = BenchRegister(#name, name##_run); \
  static void name##_run()

// Evicts the drawing from the processor caches, so that a small drawing is not measured warm
// against a large one that cannot stay in them.
void CachesEvict();
