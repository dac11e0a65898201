// The reading side of the native drawing stream as the section readers share it: the byte source
// with its bounds, and the state one read carries from section to section (label block, face map,
// bases). The readers of the older versions build on the same pieces.
#pragma once
#include <windows.h>
#include <cstdint>

struct DrawingInput {
  HFILE File = HFILE_ERROR;
  int Source = 0;
  int Version = 0;
  uint16_t Base = 0;        // objects go to records Base + 1 ...
  uint16_t TextBase = 0;    // labels go to this offset of the TextBuffer
  uint16_t Adopt = 0;

  // Labels: LabelLength is the "/t/" length that label offsets are checked against; LabelBytes
  // what the TextBuffer gains (one more when the block had to be terminated).
  bool LabelsRead = false;
  bool LabelsCommitted = false;
  uint32_t LabelLength = 0;
  uint32_t LabelBytes = 0;

  // File face number -> FontTable index, for the faces the "/f/" section listed.
  uint16_t FaceCount = 0;
  uint8_t FaceMap[256] = {};

  // Read-ahead of file sources (memory sources are read straight through their stream).
  enum { ChunkBytes = 32768 };
  uint8_t* Chunk = nullptr;
  int ChunkFill = 0;
  int ChunkAt = 0;
  bool SourceEnded = false;
};

// Reads up to n bytes; returns the bytes obtained (fewer only at the end of the data).
int InputRead(DrawingInput& in, void* buffer, int n);
// Reads exactly n bytes; false when the data ends first.
bool InputExact(DrawingInput& in, void* buffer, int n);
bool InputU16(DrawingInput& in, uint16_t* value);
// Passes over n bytes; false when the data ends first.
bool InputSkip(DrawingInput& in, uint32_t n);

// Section readers after their tag: 1, or 0 after their message (931 for data that ends inside the
// section or does not fit the drawing, 930 for an unknown object type, 923 and 933 from the
// buffers). An object section appends its objects and, the first time, the labels.
int CommentSectionRead(DrawingInput& in);
int FaceSectionRead(DrawingInput& in);
int LabelSectionRead(DrawingInput& in);
int ObjectSectionRead(DrawingInput& in);

// The readers of versions 2 to 4, after the magic: 1 or 0 as FDrawingRead returns.
struct View;
int DrawingReadOlder(DrawingInput& in, View* view);
