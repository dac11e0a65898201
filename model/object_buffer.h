// The drawing in memory: the ObjectBuffer of records and the TextBuffer of labels, two movable
// global blocks locked around their use (BuffersLock / BuffersUnlock), their growth and shrinking,
// copying single records and the small bond queries that most chemistry operations use.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/object_record.h"

struct ObjectBufferState {
  HGLOBAL Handle;
  ObjectRecord* Records;   // valid while the buffers are locked; record n is Records[n]
  uint16_t Count;          // records in use, indices 1..Count
};
extern ObjectBufferState ObjectBuffer;

struct TextBufferState {
  HGLOBAL Handle;
  char* Text;              // valid while the buffers are locked
  uint16_t Used;           // bytes in use; the next string goes here
  uint16_t FullMessageShown;   // message 923 shown, until the next successful append
};
extern TextBufferState TextBuffer;

extern uint16_t BuffersLocked;   // 1 while BuffersLock holds both blocks

enum {
  ObjBufInitialRecords = 500,
  ObjBufSpareRecords = 400,      // growth leaves this many spare records
  ObjBufMaxRequest = 65135,      // 16-bit indices after adding the spare records
  TextBufInitialBytes = 4000,
  TextBufLimit = 60000,          // appends stop once the used size reaches this
};

// Record n (0 .. capacity - 1) while the buffers are locked, to read. A step writes a record of the
// drawing only through the RecordsChange it began (RecordsChange::Alter hands out the record to
// write; see model/record_finite.h), so that no record is altered that the change did not keep.
inline const ObjectRecord& Rec(int n) { return ObjectBuffer.Records[n]; }
// The flags word of record n (selection, activation and screen regions), which holds no place or
// size and which any code may set.
inline uint16_t& RecFlags(int n) { return ObjectBuffer.Records[n].ObjectFlags; }
// Record n to write outside a change: the code that builds records past the count, reads a
// drawing, rearranges the buffer, or marks records with scratch numbers. Every function that
// takes a record this way is named with its reason in tests/record_writes.txt, and the suite's
// record_writes check fails for any other.
inline ObjectRecord& RecWrite(int n) { return ObjectBuffer.Records[n]; }
// The label string of a text or atom record, the one way every reader takes a label: an offset at
// or past the used size (a damaged record) reads as the empty label.
inline const char* RecLabel(const ObjectRecord& r) {
  return r.Text.LabelOffset < TextBuffer.Used ? TextBuffer.Text + r.Text.LabelOffset : "";
}

// Creates both blocks (500 records, 4000 bytes); messages 933 and 932 on failure. Returns 1 or 0.
int BuffersCreate();
// Frees both blocks (at exit).
void BuffersFree();

int BuffersLock();
int BuffersUnlock();
// Capacity of the object buffer in records.
uint32_t ObjBufCapacity();
// Makes room for n records; 0 = failure, 1..7 = the way room was found.
int ObjBufEnsure(uint16_t n, int may_shrink);
// Room for k more records, the rule every adder of records keeps: the count stays at most
// ObjBufMaxRequest (16-bit record numbers, the two scratch records after the last and the spare
// growth never wrap). Otherwise message 933 and 0, and the caller adds nothing. 1 when the room
// is there.
int ObjBufRoomFor(uint32_t k);
// Reallocates the object buffer to exactly records records, keeping records 0 .. count + 1.
int ObjBufGrow(uint32_t records);
// Memory is short: when an undo state is kept, asks (921) whether to free it, and frees it on yes.
void LowMemFreeUndo();
// What LowMemFreeUndo asks of the snapshot slots (of the file code): whether the undo slot holds a
// state, and freeing it. Start-up installs them; while null no undo state is held.
struct UndoSlotHooks {
  bool (*Held)();
  void (*Free)();
};
extern UndoSlotHooks UndoSlotLinks;
void ObjectCopy(int source, int target);
// A record owns a label when it is a text or atom, or an empty slot purged from one (the
// generation byte keeps the old type until compaction removes the label).
bool OwnsLabel(const ObjectRecord& r);
int TextBufAppend(const char* text, int n);
// Whether bytes more (a label and its zero byte) fit the text buffer's limits when used bytes are
// in use, as every append asks before it grows the block.
bool TextBufFits(uint32_t used, uint32_t bytes);
// Message 923 for text that does not fit, marked as shown until the next append that succeeds.
void TextBufFullSay();
// Appends text as the label of the record and gives the record its offset: 1. When it does not
// fit (message 923, once until the next append that succeeds) the record gets an empty string
// that it may share with other such records, and 0.
int TextBufLabelSet(int record, const char* text);
int TextBufDelete(int record);
int IsBond(int atom_a, int atom_b);
int AtomNextBond(int atom, uint16_t* iterator);
void BondsRecomputeSet(uint16_t value);
