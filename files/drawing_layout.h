// The byte layout of the native drawing stream that the writer, the reader and the comment preview
// share: magics, section tags, the 6-byte object header and each object type's payload as a list
// of record fields in stream order.
#pragma once
#include <cstdint>

// 6, 5, 4, 3 or 2 for the five magics ("#!6x" ... "#!2x" and their zero byte), 0 for anything
// else (the five bytes are compared whole, so a missing zero byte matches nothing).
int DrawingMagicVersion(const uint8_t magic[5]);

enum { ObjectHeaderBytes = 6, FileTypeSelectedBit = 0x80, PayloadMaxBytes = 64 };

// How a payload field moves between the stream and the record.
enum PayloadFieldKind : uint8_t {
  FieldPlain,       // the record's bytes as they are
  FieldLabel,       // u16 label offset: numbered afresh when written, the text base added when read
  FieldFace,        // u8 font-table index in the record, position in the "/f/" list in the stream
  FieldAtom,        // u16 atom index in the record, ordinal in the stream
  FieldRing,        // seven u16 ring atoms, ordinals in the stream; the list ends at the first 0
  FieldHeadType,    // u8 head type, bits 28..31 of the ArrowHeadWord
  FieldHeadWidth,   // f32 head width, bits 14..27 x 0.01
  FieldHeadLength,  // f32 head length, bits 0..13 x 0.01
};

struct PayloadField {
  uint8_t RecordOffset;   // byte offset in ObjectRecord
  uint8_t Bytes;          // bytes in the stream
  PayloadFieldKind Kind;
};

struct PayloadLayout {
  const PayloadField* Fields;
  uint8_t FieldCount;
  uint8_t Version5FieldCount;   // version 5 ends the payload after this many fields
  uint8_t Bytes;                // payload length of version 6
  uint8_t Version5Bytes;
};

// The payload of a file type (1..14 except 7); null for a type that the writer cannot write.
const PayloadLayout* PayloadLayoutOf(int file_type);
// The payload length of file type in version (5 or 6); 0 when the type has none. The file
// object of older drawings (type 7) has a length but no layout: it is read past, never written.
int PayloadBytes(int file_type, int version);
