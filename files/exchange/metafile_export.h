// The drawing as a Windows metafile at print scale (100 logical units per millimetre of paper
// times Faktor): MetafilePictureMake draws it into a memory metafile, ExportMetafile writes it as
// a placeable metafile file, and the clipboard hands the same picture to other programs.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// The 22-byte header in front of the metafile bits of a placeable metafile file.
#pragma pack(push, 1)
struct PlaceableHeader {
  uint32_t Key;        // 0x9AC6CDD7
  uint16_t Handle;     // 0
  int16_t Left, Top, Right, Bottom;
  uint16_t UnitsPerInch;   // 2540: 0.01 mm
  uint32_t Reserved;
  uint16_t Checksum;   // XOR of the ten words before it
};
#pragma pack(pop)
static_assert(sizeof(PlaceableHeader) == 22, "placeable metafile header");
void PlaceableHeaderBuild(PlaceableHeader* header, int width, int height);

// Which picture a call of MetafilePictureMake asked for, and why none came.
enum MetafileOutcome {
  MetafileMade = 0,
  MetafileNoContext = 1,   // the memory metafile could not be created
  MetafileDeclined = 2,    // too large and the shrinking was declined
};
// Draws the live objects (only the selected ones when selected_only) into a new memory metafile;
// its window extent (W, H) in 0.01 mm of paper goes to *width, *height. A drawing wider or higher
// than 320 mm on paper asks question 922 (owner: the canvas) and shrinks Faktor for the picture on
// Yes. PrintParameters and the output switches are as before afterwards. The closed metafile, or
// null with the reason in *outcome.
// Set by MetafilePictureMake when the drawing's gradient background was left out because the
// drawing has foreground objects and the two colours differ.
extern int MetafileGradientDropped;
HMETAFILE MetafilePictureMake(const View* view, uint16_t selected_only, int* width, int* height,
                              int* outcome);

// Writes the drawing (only its selection when FileSelection.SelectedOnly is set) to the file of
// FileSelection (Directory + FileName) as a placeable metafile; the old file survives a failure.
// 1 when the file was written completely, else 0 (after message 942 or the overwrite question).
int ExportMetafile(View* view);

// How the picture's memory metafile is created; tests replace it to make that fail.
extern HDC(WINAPI* MetafileCreate)(LPCSTR file);
// How the export writes the bits; tests replace it to see the chunks or cut a write short.
extern UINT (*MetafileWrite)(HFILE file, const void* bytes, UINT n);
// Writes the 22-byte header and the bits in chunks of 32000 bytes; 1 when all went out.
int MetafileFileWrite(HFILE file, const PlaceableHeader* header, const uint8_t* bits, uint32_t size);
