// The drawing-file test fixture: known buffers, sets, faces and clock, and stream builders.
#include "tests/files/drawing_file_fixture.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "render/atoms_aromatic.h"
#include "render/font_table.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "files/snapshots.h"
#include "core/app_state.h"
#include "tests/support/dib.h"
#include <cstring>

// Gives each drawing-file test the same starting point and the tools to build, write and read
// drawings. SetUp resets the program's globals and empties the test folder; the Add methods then
// fill the global object and text buffers directly. WriteMemory and ReadMemory run FDrawingWrite
// and FDrawingRead on memory blocks, either through the global stream pointers or through a
// snapshot slot. StreamBuilder goes the other way and puts streams together byte by byte, so a
// test can hand over data the writer would not produce.
static uint32_t FixedClock() { return FixedTime; }

// Made on the first call and kept for all later tests. It is visible because FDirtySet does
// nothing while the main window is hidden.
static HWND MainWindowForTests() {
  static HWND window = CreateWindowExA(0, "STATIC", "Qorvanta", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                       nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  return window;
}

// The count goes back to 0 before the two faces are added in a fixed order, since the test records
// refer to them by the indexes 0 and 1.
static void FontTableReset() {
  if (!FontFaces[0]) FontTableAllocate();
  FontCount = 0;
  FontFaceRecord arial = {0x22, "Arial"}, times = {0x12, "Times New Roman"};
  FontTableFindOrAdd(&arial);
  FontTableFindOrAdd(&times);
}

void DrawingFileTest::SetUp() {
  DrawingTest::SetUp();
  // Cleared before the comment buffer is created, as an allocation fault left set by a test would
  // make that fail.
  MemFaultLinks = {};
  // The buffer outlives a test; later tests just empty it.
  if (!CommentBuffer.Handle) {
    ASSERT_EQ(1, CommentBufferCreate());
  }
  CommentBufferSet("");
  FileHeaderBlock = FileHeaderRecord{};
  ParameterSetsInit();
  ParamsChangedClear(ParamGroupsAll);
  FontTableReset();
  DrawingClock = FixedClock;
  DrawingFileWriteFilter = nullptr;
  AppState.MainWindow = MainWindowForTests();
  AppState.Embedded = 0;
  AppState.ShowLock = 0;
  AppState.Dirty = 0;
  DrawingChangedFlag = 0;
  lstrcpyA(CurrentFileKind, "qvz");
  FileSelection = FileSelectionRecord{};
  // CreateDirectoryA makes only the last folder of a path, so the parent comes first. If a folder
  // already exists the call fails and nothing changes.
  CreateDirectoryA(ArtefactPath("").c_str(), nullptr);
  CreateDirectoryA(Folder().c_str(), nullptr);
  for (const std::string& f : FolderFiles()) {
    // DeleteFileA refuses read-only files, so that attribute is taken off first. TearDown deletes
    // no files, which leaves those of the last test in the folder.
    SetFileAttributesA(PathOf(f).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(PathOf(f).c_str());
  }
}

void DrawingFileTest::TearDown() {
  MemFaultLinks = {};
  DrawingFileWriteFilter = nullptr;
  StreamBlockUnlock();
  // Frees the snapshots that WriteMemory or a test left in these slots, before the base class
  // clears up.
  for (int slot : {4, 6, 7}) SnapshotFree(slot);
  DrawingTest::TearDown();
}

// Records are numbered from 1, so room is needed for one more than the count: the first record
// asks for places 0 and 1. The count goes up last, once the record is in place. The return value
// is the record number that bonds and rings use. The check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
int DrawingFileTest::Add(const ObjectRecord& r) {
  int i = ObjectBuffer.Count + 1;
  EXPECT_NE(0, ObjBufEnsure((uint16_t)(i + 1), 0));
  RecWrite(i) = r;
  ObjectBuffer.Count = (uint16_t)i;
  return i;
}

int DrawingFileTest::LabelledAdd(ObjectRecord r, const char* label) {
  // The offset is the end of the text buffer before the label is appended. Atoms come through here
  // too, so their label offset has to share its place with the text object's.
  r.Text.LabelOffset = TextBuffer.Used;
  EXPECT_EQ(1, TextBufAppend(label, 0));
  return Add(r);
}

static void Identity(ObjectRecord& r) {
  r.Matrix[0] = 1;
  r.Matrix[1] = 0;
  r.Matrix[2] = 0;
  r.Matrix[3] = 1;
}

int DrawingFileTest::AtomAdd(float x, float y, const char* label, bool selected) {
  ObjectRecord r{};
  r.Type = ObjAtom;
  r.Color = 2;
  r.WidthWord = 30;
  r.ObjectFlags = selected ? FlagSelected : 0;
  // Identity overwrites all four elements, so the scale is set after it. The negative last element
  // turns the y direction round.
  Identity(r);
  r.Matrix[0] = 4.5f;
  r.Matrix[3] = -4.5f;
  r.Atom.OriginX = x;
  r.Atom.OriginY = y;
  r.Atom.FontIndex1 = 0;
  r.Atom.FontIndex2 = 1;
  r.Atom.Italic1 = 0;
  r.Atom.Italic2 = 1;
  r.Atom.Weight1 = 700;
  r.Atom.Weight2 = 400;
  r.Atom.Font2HeightPercent = 70;
  r.Atom.Font2WidthPercent = 80;
  r.Atom.Proportional = 1;
  r.Atom.Kerning = 95;
  r.Atom.IndexSizePercent = 60;
  r.Atom.SuperShiftPercent = 40;
  r.Atom.SubShiftPercent = 30;
  r.Atom.ClearancePercent = 120;
  r.Atom.AromaticFlag = 1;
  r.Atom.Z = -2.5f;
  return LabelledAdd(r, label);
}

// The atom numbers are stored unchecked, so a bond can be added before its atoms exist.
int DrawingFileTest::BondAdd(int a1, int a2, uint8_t bond_type, bool selected) {
  ObjectRecord r{};
  r.Type = ObjBond;
  r.Color = 1;
  r.WidthWord = 25;
  r.Group = 4;
  r.ObjectFlags = selected ? FlagSelected : 0;
  r.Bond.Atom1 = (uint16_t)a1;
  r.Bond.Atom2 = (uint16_t)a2;
  r.Bond.BondType = bond_type;
  // A single bond keeps both widths at zero.
  if (bond_type != BondSingle) {
    r.Bond.BondWidth1 = 0.75f;
    r.Bond.BondWidth2 = 0.5f;
  }
  r.Bond.Recompute = 1;
  return Add(r);
}

int DrawingFileTest::LineAdd(bool selected) {
  ObjectRecord r{};
  r.Type = ObjLine;
  r.Color = 5;
  r.WidthWord = WidthWordFromWidth(0.5f, false);
  r.ObjectFlags = selected ? FlagSelected : 0;
  Identity(r);
  r.Line.OriginX = 1.5f;
  r.Line.OriginY = 2.5f;
  r.Line.Length = 12.25f;
  r.Line.DashWord = 0x4032;
  return Add(r);
}

// Needs empty buffers: the bonds and the ring name their atoms by the record numbers noted at the
// side, which hold only if the line becomes record 1. A new object put in between shifts these
// numbers.
void DrawingFileTest::EveryTypeBuild() {
  LineAdd();                                   // 1
  ObjectRecord r{};
  r.Type = ObjFrame;                           // 2
  r.Color = 6;
  r.WidthWord = 0x8014;
  r.ForegroundLevel = 3;
  r.Group = 7;
  Identity(r);
  r.Frame.OriginX = -3;
  r.Frame.OriginY = 4;
  r.Frame.FrameWidth = 20;
  r.Frame.FrameHeight = 10;
  r.Frame.DashWord = 0x8000;
  r.Frame.FillColor = 17;
  r.Frame.FrameSpare = 2;
  r.Frame.FrameSpareValue = 1.25f;
  Add(r);
  // Starting from a zeroed record keeps values of the previous type out of this one.
  r = ObjectRecord{};
  r.Type = ObjArrow;                           // 3
  r.Color = 7;
  r.WidthWord = 40;
  // A quarter turn instead of the unit matrix, so that all four elements matter and a mix-up of
  // the two signs shows.
  r.Matrix[0] = 0;
  r.Matrix[1] = 1;
  r.Matrix[2] = -1;
  r.Matrix[3] = 0;
  r.Arrow.OriginX = 5;
  r.Arrow.OriginY = 6;
  r.Arrow.Length = 30;
  r.Arrow.HeadStyle = 14;
  r.Arrow.DashWord = 0;
  r.Arrow.HeadWidth = 2;
  r.Arrow.HeadLength = 3;
  r.Arrow.ShaftWidth = 0.5f;
  Add(r);
  r = ObjectRecord{};
  r.Type = ObjText;                            // 4
  r.Color = 8;
  Identity(r);
  r.Matrix[0] = 3.5f;
  r.Matrix[3] = -3.5f;
  r.Text.OriginX = 50;
  r.Text.OriginY = 60;
  r.Text.FontIndex1 = 1;
  r.Text.FontIndex2 = 0;
  r.Text.Italic1 = 1;
  r.Text.Weight1 = 400;
  r.Text.Weight2 = 700;
  r.Text.Font2HeightPercent = 100;
  r.Text.Font2WidthPercent = 90;
  r.Text.Proportional = 1;
  r.Text.Kerning = 100;
  r.Text.IndexSizePercent = 70;
  r.Text.SuperShiftPercent = 35;
  r.Text.SubShiftPercent = 25;
  LabelledAdd(r, "Hallo @Welt");
  r = ObjectRecord{};
  r.Type = ObjCircle;                          // 5
  r.Color = 9;
  Identity(r);
  r.Circle.OriginX = 70;
  r.Circle.OriginY = 80;
  r.Circle.Radius = 8;
  r.Circle.StartAngle = 1000;
  // A negative angle shows whether the sign survives the 16-bit field.
  r.Circle.EndAngle = -2000;
  r.Circle.Direction = 2;
  r.Circle.DashWord = 0x4010;
  r.Circle.Step = 3;
  r.Circle.FillColor = 33;
  r.Circle.CircleSpare = 1;
  Add(r);
  r = ObjectRecord{};
  r.Type = ObjBezier;                          // 6
  r.Color = 10;
  // Gives the points (0, 1), (10, 6), (20, 11) and (30, 16), with no coordinate shared between x
  // and y.
  for (int j = 0; j < 4; ++j) {
    r.Bezier.PointX[j] = 10.0f * j;
    r.Bezier.PointY[j] = 5.0f * j + 1;
  }
  r.Bezier.DashWord = 0xC020;
  r.Bezier.PointsPlaced = 4;
  r.Bezier.FillColor = 177;
  r.Bezier.BezierSpare = 0;
  Add(r);
  r = ObjectRecord{};
  r.Type = ObjAnchor;                          // 7
  r.Color = 11;
  r.Anchor.OriginX = 90;
  r.Anchor.OriginY = 95;
  Add(r);
  r = ObjectRecord{};
  r.Type = ObjArcArrow;                        // 8
  r.Color = 12;
  Identity(r);
  r.ArcArrow.OriginX = 15;
  r.ArcArrow.OriginY = 25;
  r.ArcArrow.Radius = 6;
  r.ArcArrow.StartAngle = 0;
  r.ArcArrow.EndAngle = 15708;
  r.ArcArrow.Direction = 1;
  r.ArcArrow.DashWord = 0;
  r.ArcArrow.Step = 3;
  r.ArcArrow.HeadType = 8;
  r.ArcArrow.HeadWidth = 1.5f;
  r.ArcArrow.HeadLength = 2.5f;
  Add(r);
  r = ObjectRecord{};
  r.Type = ObjBezierArrow;                     // 9
  r.Color = 13;
  Identity(r);
  for (int j = 0; j < 4; ++j) {
    r.BezierArrow.PointX[j] = 1.0f + j;
    r.BezierArrow.PointY[j] = 2.0f - j;
  }
  r.BezierArrow.DashWord = 0x4008;
  r.BezierArrow.PointsPlaced = 4;
  // Both sizes are in hundredths. The length starts at bit 0, the width at bit 14 and the head
  // value at bit 28, which leaves 14 bits per size, or 163.83 at most.
  r.BezierArrow.ArrowHeadWord = 3u << 28 | 123u << 14 | 200u;   // head width 1.23, length 2.00
  Add(r);
  BondAdd(11, 12, BondDouble);                 // 10: before its atoms
  AtomAdd(100, 100, "C");                      // 11
  AtomAdd(110, 100, "N");                      // 12
  AtomAdd(105, 92, "O_2");                     // 13
  BondAdd(12, 13, BondSingle);                 // 14: the plain form
  r = ObjectRecord{};
  r.Type = ObjAromaticCircle;                  // 15
  r.Color = 14;
  Identity(r);
  r.Matrix[0] = 3;
  r.Matrix[3] = 3;
  r.Aromatic.OriginX = 105;
  r.Aromatic.OriginY = 97;
  r.Aromatic.Radius = 1;
  r.Aromatic.Direction = 1;
  r.Aromatic.Step = 3;
  r.Aromatic.Z = -2.5f;
  r.Aromatic.SizePercent = 60;
  // Three of the places are used; the others stay 0, which stands for no atom.
  r.Aromatic.RingAtoms[0] = 11;
  r.Aromatic.RingAtoms[1] = 12;
  r.Aromatic.RingAtoms[2] = 13;
  Add(r);
  // As the program holds it: fitted to its ring atoms, as every drawing and every write of it is.
  UpdateAromaticCircle(ObjectBuffer.Count);
}

// Fills the four parameter sets with known bytes, then replaces the float arrays with values
// inside their limits. The order matters, since the byte pattern runs over the floats as well.
void DrawingFileTest::SetsPatternFill() {
  struct { void* Set; size_t Bytes; const char* Tag; } sets[] = {
      {&FontParameters, sizeof FontParameters, "/F/"},
      {&BondParameters, sizeof BondParameters, "/B/"},
      {&GraphicParameters, sizeof GraphicParameters, "/G/"},
      {&PrintParameters, sizeof PrintParameters, "/D/"},
  };
  for (auto& s : sets) {
    uint8_t* p = (uint8_t*)s.Set;
    // Four bytes take the tag and its closing zero, so the set begins with its own tag.
    memcpy(p, s.Tag, 4);
    // Each byte holds the low part of its offset, so a shifted copy is noticed: offset 300 holds
    // 44.
    for (size_t i = 4; i < s.Bytes; ++i) p[i] = (uint8_t)i;
  }
  // The keyed reals a drawing may carry lie within their ranges: each gets a value of its own.
  for (uint8_t group : {ParamGroupFont, ParamGroupBond, ParamGroupGraphic, ParamGroupPrint}) {
    const ParameterSetInfo* info = ParameterSetFor(group);
    for (int f = 0; f < info->FieldCount; ++f) {
      const ParameterField& field = info->Fields[f];
      // Fields of other forms keep the byte pattern.
      if (field.Form != FormFloatArray) continue;
      for (int k = 0; k < field.Count; ++k) {
        const size_t at = field.Offset + 4u * k;
        // The fraction runs from 0.01 to 0.97, so the value never sits on a limit. At offset 100
        // it is (3 + 1) / 100; with limits 0 and 50 that gives 2.
        const float v = (float)(field.Lower + (field.Upper - field.Lower) * (double)(at % 97 + 1) / 100);
        memcpy((uint8_t*)info->Current + at, &v, 4);
      }
    }
  }
}

// Only the counters go back; the blocks stay allocated and the next Add overwrites the old
// records.
void DrawingFileTest::Empty() {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
}

// Writes twice, as the program's writer expects: a first pass that only measures, then one into a
// block of that size. If the measuring or the allocation fails the result is empty and no check is
// made here, so callers should look at the size.
Bytes DrawingFileTest::WriteMemory(int target, bool only_selected) {
  uint32_t measured = 0, size = 0;
  if (!FDrawingWrite(target, only_selected, 0, &measured)) return {};
  HGLOBAL block = DrawingBlockAlloc(measured);
  if (!block) return {};
  Bytes out;
  if (target == StreamMemory) {
    StreamBlockLock(block);
    // Writing moves StreamPointer on, so the start is kept to mark out the bytes written.
    uint8_t* start = StreamPointer;
    if (FDrawingWrite(target, only_selected, 1, &size)) out.assign(start, StreamPointer);
    StreamBlockUnlock();
    GlobalFree(block);
  } else {
    SnapshotSlot* slot = SnapshotSlotGet(target);
    // Frees what the slot held before its fields are overwritten; otherwise the old block would be
    // lost.
    SnapshotFree(target);
    slot->Block = block;
    slot->Position = (uint8_t*)GlobalLock(block);
    slot->ByteCount = 0;
    slot->Valid = 1;
    // Unlike the stream pointer, Position stays at the start here and ByteCount tells how far the
    // writing got.
    if (FDrawingWrite(target, only_selected, 1, &size)) out.assign(slot->Position, slot->Position + slot->ByteCount);
    // The block stays in the slot, which now owns it, so a test can read the snapshot afterwards.
    // Position is no longer valid once the block is unlocked.
    GlobalUnlock(block);
  }
  // Both passes must agree on the size, and so must the bytes really produced.
  EXPECT_EQ(measured, size);
  EXPECT_EQ(measured, out.size());
  return out;
}

int DrawingFileTest::ReadMemory(const Bytes& bytes, uint16_t base, uint16_t text_base, int source, uint16_t adopt) {
  // A movable block of zero bytes has no memory to lock, so empty input still gets one byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
  uint8_t* p = (uint8_t*)GlobalLock(block);
  if (!bytes.empty()) memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  int result;
  if (source == StreamMemory) {
    StreamBlockLock(block);
    // Hides that one extra byte, so the reader meets an empty stream.
    if (bytes.empty()) StreamEnd = StreamPointer;
    // There is no file behind a memory source, so an invalid handle is passed.
    result = FDrawingRead(HFILE_ERROR, base, text_base, nullptr, source, adopt);
    StreamBlockUnlock();
    GlobalFree(block);
  } else {
    SnapshotSlot* slot = SnapshotSlotGet(source);
    SnapshotFree(source);
    slot->Block = block;
    slot->Position = (uint8_t*)GlobalLock(block);
    slot->ByteCount = 0;
    slot->Valid = 1;
    result = FDrawingRead(HFILE_ERROR, base, text_base, nullptr, source, adopt);
    GlobalUnlock(block);
    // Unlike in WriteMemory the slot is emptied again, and the block goes with it.
    SnapshotFree(source);
  }
  return result;
}

// Ends in a backslash, so names can be appended directly.
std::string DrawingFileTest::Folder() {
  std::string path = ArtefactPath("drawing_file") + "/";
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string DrawingFileTest::PathOf(const std::string& name) { return Folder() + name; }

// Replaces an existing file, and makes an empty one when there are no bytes. A failed ASSERT
// leaves only this function; the test goes on.
void DrawingFileTest::FileWrite(const std::string& path, const Bytes& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, f);
  DWORD done = 0;
  if (!bytes.empty()) WriteFile(f, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
  CloseHandle(f);
}

// A missing file and an empty one both give an empty result. The same happens while another handle
// still has the file open for writing, because only shared reading is allowed here.
Bytes DrawingFileTest::FileRead(const std::string& path) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  Bytes bytes(GetFileSize(f, nullptr));
  DWORD done = 0;
  if (!bytes.empty()) ReadFile(f, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
  CloseHandle(f);
  return bytes;
}

std::vector<std::string> DrawingFileTest::FolderFiles() {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((Folder() + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    // Skips subfolders, and with them the "." and ".." entries.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

// Sets the three path fields together so they agree. The file need not exist yet, as when a test
// is about to write it.
void DrawingFileTest::SelectFile(const std::string& name) {
  lstrcpyA(FileSelection.Directory, Folder().c_str());
  lstrcpyA(FileSelection.FileName, name.c_str());
  lstrcpyA(FileSelection.FullPath, PathOf(name).c_str());
}

std::string DrawingFileTest::Label(int record) { return std::string(RecLabel(Rec(record))); }

// In the order in which the boxes were recorded.
std::vector<std::string> DrawingFileTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const ShownBox& b : UiFake.Boxes) texts.push_back(b.Text);
  return texts;
}

// The source must not lie inside Data, which may move while it grows.
StreamBuilder& StreamBuilder::Raw(const void* p, size_t n) {
  const uint8_t* b = (const uint8_t*)p;
  Data.insert(Data.end(), b, b + n);
  return *this;
}
// Keeps the low byte only, which lets U16 and U32 pass their value on whole. The low byte goes
// first: U16(331) adds 4B 01.
StreamBuilder& StreamBuilder::U8(uint32_t v) {
  Data.push_back((uint8_t)v);
  return *this;
}
StreamBuilder& StreamBuilder::U16(uint32_t v) { return U8(v).U8(v >> 8); }
StreamBuilder& StreamBuilder::U32(uint32_t v) { return U16(v).U16(v >> 16); }
StreamBuilder& StreamBuilder::F32(float v) { return Raw(&v, 4); }
// Five bytes with the version as one digit, so only 0 to 9 make sense: Magic(6) gives "#!6x" and a
// zero.
StreamBuilder& StreamBuilder::Magic(int version) {
  char magic[5] = {'#', '!', (char)('0' + version), 'x', 0};
  return Raw(magic, 5);
}
// The length word has 16 bits, so more than 65535 bytes would give a wrong length. An empty tag
// leaves just length and bytes.
StreamBuilder& StreamBuilder::Section(const char* tag, const Bytes& bytes) {
  Text(tag).U16((uint32_t)bytes.size());
  return Raw(bytes.data(), bytes.size());
}
// Each label keeps its zero, and objects refer to it by byte offset: with "C" and "N" the second
// label lies at 2.
StreamBuilder& StreamBuilder::Labels(std::initializer_list<const char*> labels) {
  Bytes block;
  for (const char* l : labels) block.insert(block.end(), l, l + strlen(l) + 1);
  return Section("/t/", block);
}
StreamBuilder& StreamBuilder::Placement(float x, float y) { return F32(1).F32(0).F32(0).F32(1).F32(x).F32(y); }
// The 28 bytes up to the second face, 17 zeros and the final float make the 49 bytes of an atom
// payload. The count of zeros must change with that layout.
StreamBuilder& StreamBuilder::AtomObject(uint16_t label_offset, uint8_t face1, uint8_t face2) {
  Header(ObjAtom).Placement().U16(label_offset).U8(face1).U8(face2);
  for (int i = 0; i < 17; ++i) U8(0);
  return F32(0);
}
StreamBuilder& StreamBuilder::TextObject(uint16_t label_offset, uint8_t face1, uint8_t face2) {
  Header(ObjText).Placement().U16(label_offset).U8(face1).U8(face2);
  // Fills the text payload up to its 43 bytes.
  for (int i = 0; i < 15; ++i) U8(0);
  return *this;
}
StreamBuilder& StreamBuilder::BondObject(uint16_t a1, uint16_t a2, uint8_t bond_type) {
  return Header(ObjBond).U16(a1).U16(a2).U8(bond_type).F32(0.5f).F32(0.25f);
}
StreamBuilder& StreamBuilder::LineObject() { return Header(ObjLine).Placement().F32(10).U16(0); }
StreamBuilder& StreamBuilder::RingObject(std::initializer_list<uint16_t> ordinals) {
  Header(ObjAromaticCircle).Placement().F32(1).U16(0).U16(0).U8(1).U16(0).F32(0).U8(60);
  int n = 0;
  for (uint16_t o : ordinals) {
    U16(o);
    ++n;
  }
  // A ring payload has seven places, and the unused ones are written as 0. More than seven
  // ordinals are not cut off and would run into the next object.
  for (; n < 7; ++n) U16(0);
  return *this;
}
StreamBuilder& StreamBuilder::BezierArrowObject(float width, float length, uint8_t head_type) {
  Header(ObjBezierArrow).F32(1).F32(0).F32(0).F32(1);
  // The x values are 0 to 3 and the y values 4 to 7, as all x values are stored before the y
  // values.
  for (int i = 0; i < 8; ++i) F32((float)i);
  return U16(0).U8(head_type).F32(width).F32(length);
}
