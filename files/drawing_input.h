// The reading side of the native drawing stream as the section readers share it: the byte source
// with its bounds, and the state one read carries from section to section (label block, face map,
// bases). The readers of the older versions build on the same pieces.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/message_ids.h"

struct View;
struct ObjectRecord;

struct DrawingInput {
  HFILE File = HFILE_ERROR;
  int Source = 0;
  int Version = 0;
  uint16_t Base = 0;        // objects go to records Base + 1 ...
  uint16_t TextBase = 0;    // labels go to this offset of the TextBuffer
  uint16_t Adopt = 0;
  View* Target = nullptr;        // turns version-2 coordinates
  bool KeepArcArrows = true;     // versions 2 and 3 can drop their circle arrows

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

  // The read has told the user that the stream is damaged: whatever else it finds is not told again.
  bool DamageTold = false;
  // The group bits of the sets left out because they held a real the program cannot use.
  uint8_t SetsLeftOut = 0;
};

// Reads up to n bytes; returns the bytes obtained (fewer only at the end of the data).
int InputRead(DrawingInput& in, void* buffer, int n);
// Reads exactly n bytes; false when the data ends first.
bool InputExact(DrawingInput& in, void* buffer, int n);
bool InputU16(DrawingInput& in, uint16_t* value);
// Passes over n bytes; false when the data ends first.
bool InputSkip(DrawingInput& in, uint32_t n);

// Message 931 (or the message given) for a stream that is cut short or names what it does not
// hold, unless the read has told its damage before; returns 0.
int InputDamaged(DrawingInput& in, int message = MsgGraphicObjectDamaged);

// Section readers after their tag: 1, or 0 after their message (931 for data that ends inside the
// section or does not fit the drawing, or for an object whose coordinates, sizes or matrix are no
// finite numbers; 930 for an unknown object type; 923 and 933 from the buffers). An object section appends its objects and, the first time, the labels.
int CommentSectionRead(DrawingInput& in);
int FaceSectionRead(DrawingInput& in);
int LabelSectionRead(DrawingInput& in);
int ObjectSectionRead(DrawingInput& in);

// The readers of versions 2 to 4, after the magic: 1 or 0 as FDrawingRead returns.
int DrawingReadOlder(DrawingInput& in);

// The payloads of versions 2 and 3 that differ from the newer layouts (texts and atoms with their
// old font codes, circles, circle arrows and aromatic circles): 1 taken, 0 for a label offset
// outside the label block, -1 for a type the newer layout serves.
int OlderPayloadTake(DrawingInput& in, ObjectRecord& r, int file_type, const uint8_t* payload);
// The payload length of a file type in versions 2 to 4; 0 when the type has none.
int OlderPayloadBytes(int file_type, int version);
// The lines a file object becomes from record at on: how many (0 to 5).
int FileObjectLines(int at, const uint8_t* payload);
