// The native drawing file: the bytes the writer produces for every target, the reader's round
// trip and appending, parameter sets, the save that never loses the old file, and crafted
// streams that must be refused or repaired without reading out of bounds.
#include "tests/files/drawing_file_fixture.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "render/font_table.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "files/snapshots.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "tests/support/dib.h"
#include "tests/files/temp_folder.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The golden files were made by this writer; drawing_golden_test.cpp decodes them field by field
// with the tests' own decoder and compares them with the drawing they were made from.
std::string GoldenPath(const char* name) { return std::string(QV_TEST_DATA) + "/golden/" + name; }

// The check does not stop the test, so with a missing golden file the comparison goes on against
// an empty vector. ExpectGolden then reports a difference from byte 0 and still keeps the written
// bytes.
Bytes Golden(const char* name) {
  Bytes bytes = DrawingFileTest::FileRead(GoldenPath(name));
  EXPECT_FALSE(bytes.empty()) << "missing golden file " << name;
  return bytes;
}

// On a difference the written bytes are left in the artefacts for a look.
void ExpectGolden(const char* name, const Bytes& written, const char* target) {
  // Compares length and content at once. Only after a mismatch is the first differing position
  // looked for, so a matching stream leaves no artefact behind.
  Bytes golden = Golden(name);
  if (written == golden) return;
  // The target number goes in front of the golden name, as in "5_empty.qvz", so that mismatches of
  // several targets against one golden file do not overwrite each other.
  std::string keep = ArtefactPath(std::string(target) + "_" + name);
  DrawingFileTest::FileWrite(keep, written);
  // Ends at the first differing index, or at the shorter length when one stream is a prefix of the
  // other: 98 equal bytes against a golden file of 100 give 98.
  size_t at = 0;
  while (at < written.size() && at < golden.size() && written[at] == golden[at]) ++at;
  ADD_FAILURE() << name << " written to " << target << " differs from byte " << at << " on (" << written.size()
                << " bytes against " << golden.size() << "); kept in " << keep;
}

// Fixture for the writer's tests. Its parameter sets and comment have to be those the golden files
// were written with; changing either here makes the golden comparison fail for each target.
class Writing : public DrawingFileTest {
 protected:
  void SetUp() override {
    // The base class brings buffers and sets into their known state first; pattern and comment are
    // laid over that. In the other order the base setup could undo them.
    DrawingFileTest::SetUp();
    SetsPatternFill();
    CommentBufferSet("Gold");
  }
  // Every target the writer has, each read back through the way its owner reads it.
  Bytes WriteTo(int target) {
    // The two file targets write through FileSelection and are read back from disk. The others go
    // to memory, where WriteMemory runs the measuring and the writing pass.
    if (target == StreamFileKnown || target == StreamFileChosen) {
      SelectFile("golden.qvz");
      UiFake.Answers.push_back(IDYES);   // target 1 asks before it overwrites
      uint32_t size = 0;
      EXPECT_EQ(1, FDrawingWrite(target, 0, 1, &size));
      Bytes bytes = FileRead(PathOf("golden.qvz"));
      // The size reported to the caller has to match what really lies on disk, not just what was
      // gathered for writing.
      EXPECT_EQ(size, bytes.size());
      return bytes;
    }
    return WriteMemory(target);
  }
};

TEST_F(Writing, EveryTargetGetsTheGoldenBytes) {
  // Number 2 is missing because in these tests it occurs only as a source: a file handle that the
  // caller has opened for the reader.
  for (int target : {1, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(target);
    // The round before left the 15 records of EveryTypeBuild in the buffers. Without emptying them
    // the next "empty" drawing would carry those objects.
    Empty();
    ExpectGolden("empty.qvz", WriteTo(target), std::to_string(target).c_str());
    EveryTypeBuild();
    ExpectGolden("every_type.qvz", WriteTo(target), std::to_string(target).c_str());
  }
}

// The first object header of a stream that ends with objects of the given payload lengths.
size_t FirstObjectAt(const Bytes& bytes, std::initializer_list<int> payloads) {
  // Counts back from the end: 3 bytes for the closing "/e/", then a 6-byte header plus payload for
  // each object. Two lines of 30 payload bytes give size - 3 - 36 - 36, so the first header starts
  // 75 bytes before the end.
  size_t at = bytes.size() - 3;
  for (int p : payloads) at -= 6 + p;
  return at;
}

// Checks the flag twice: as the top bit of the type byte in the written stream, and as ObjectFlags
// after reading the stream back from the same target number.
TEST_F(Writing, SelectedFlagIsKeptOnlyForUndoAndBrowsingSlots) {
  for (int target : {3, 4, 5, 6, 7}) {
    SCOPED_TRACE(target);
    Empty();
    LineAdd(true);
    LineAdd(false);
    Bytes bytes = WriteTo(target);
    // FirstObjectAt subtracts 75 from an unsigned size. A shorter stream would wrap around and
    // index far outside the vector, so the test stops here instead.
    ASSERT_GT(bytes.size(), 80u);
    const bool kept = target == StreamUndo || target == StreamKept;
    size_t first = FirstObjectAt(bytes, {30, 30});
    // Type 1 with bit 0x80 set gives 0x81 for a selected line. The other targets have to write the
    // plain type, although the record in the buffer is selected.
    EXPECT_EQ(kept ? 0x81 : 0x01, bytes[first]);
    // The second header lies 6 + 30 = 36 bytes further on. Its line is not selected, so the bit
    // must be clear for every target tried.
    EXPECT_EQ(0x01, bytes[first + 36]);
    // The bytes of this target came from a file, and ReadMemory has no memory source with that
    // number, so the round ends after the byte checks.
    if (target == StreamFileKnown) continue;
    Empty();
    ASSERT_EQ(1, ReadMemory(bytes, 0, 0, target));
    EXPECT_EQ(kept ? FlagSelected : 0, Rec(1).ObjectFlags);
    EXPECT_EQ(0, Rec(2).ObjectFlags);
  }
}

// Written are records 2, 5, 6 and 8, which become 1 to 4. The bond's atoms 5 and 6 must therefore
// be stored as 2 and 3. Numbering by buffer position would point them at the wrong objects.
TEST_F(Writing, OnlySelectedWritesWholeBondsAndCirclesAndCountsOrdinalsOverWrittenObjects) {
  LineAdd(false);                                  // 1 left out
  // The atoms follow further down. Since the bond goes out before them, their ordinals have to be
  // known before the first object is written.
  BondAdd(5, 6, BondDouble, true);                 // 2 written before its atoms
  BondAdd(6, 7, BondDouble, true);                 // 3 left out: atom 7 is not selected
  // Zero-initialised, so the ring atom entries that are not set below stay 0 and end the list.
  ObjectRecord ring{};
  ring.Type = ObjAromaticCircle;
  ring.ObjectFlags = FlagSelected;
  ring.Aromatic.Step = 3;
  ring.Aromatic.RingAtoms[0] = 5;
  ring.Aromatic.RingAtoms[1] = 6;
  ring.Aromatic.RingAtoms[2] = 7;
  Add(ring);                                       // 4 left out: atom 7 again
  AtomAdd(0, 0, "C", true);                        // 5
  AtomAdd(10, 0, "N", true);                       // 6
  AtomAdd(5, 8, "O", false);                       // 7 left out
  // With the third entry cleared the same circle names only atoms 5 and 6, both selected, and is
  // therefore written.
  ring.Aromatic.RingAtoms[2] = 0;
  Add(ring);                                       // 8 written
  Bytes bytes = WriteMemory(StreamMemory, true);
  Empty();
  ASSERT_EQ(1, ReadMemory(bytes, 0, 0));
  // Stops the test before the checks below index records that were not read.
  ASSERT_EQ(4, ObjectBuffer.Count);
  EXPECT_EQ(ObjBond, Rec(1).Type);
  EXPECT_EQ(2, Rec(1).Bond.Atom1);
  EXPECT_EQ(3, Rec(1).Bond.Atom2);
  EXPECT_EQ("C", Label(2));
  EXPECT_EQ("N", Label(3));
  EXPECT_EQ(ObjAromaticCircle, Rec(4).Type);
  EXPECT_EQ(2, Rec(4).Aromatic.RingAtoms[0]);
  EXPECT_EQ(3, Rec(4).Aromatic.RingAtoms[1]);
  EXPECT_EQ(0, Rec(4).Aromatic.RingAtoms[2]);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

// A save to the known file clears the flag only while the drawing is not embedded. Copies into
// memory targets leave it set, since the file on disk is no newer for them.
TEST_F(Writing, OnlyASaveToAFileClearsTheChangedFlag) {
  struct Case { int target; uint16_t embedded; bool cleared; } cases[] = {
      {StreamFileKnown, 0, true}, {StreamFileKnown, 1, false}, {StreamUndo, 0, false},
      {StreamMemory, 0, false},   {StreamLibrary, 0, false},  {StreamKept, 0, false},
  };
  LineAdd();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    AppState.Embedded = c.embedded;
    FDirtySet(1);
    // Makes sure that the flag is really set beforehand. Otherwise the cases that expect it
    // cleared would pass without the save doing anything.
    ASSERT_EQ(1, AppState.Dirty);
    ASSERT_FALSE(WriteTo(c.target).empty());
    EXPECT_EQ(c.cleared ? 0 : 1, AppState.Dirty);
    // The changed state is held twice: AppState.Dirty is 1 and DrawingChangedFlag is 2 while there
    // are unsaved changes. A save has to bring both to 0 together.
    EXPECT_EQ(c.cleared ? 0 : 2, DrawingChangedFlag);
  }
}

// Fails the write of the filter's n-th call short by one byte.
int short_write_at = 0;
// Counts the calls within one round. The test sets it back to 0 before each save, so the call
// numbers start again at 1.
int write_calls = 0;
// Gets the requested byte count and returns the count to go on with. Calls are counted from 1, so
// short_write_at = 2 lets the first write through whole and takes one byte off the second, while 0
// matches no call.
int ShortWrite(int requested) { return ++write_calls == short_write_at ? requested - 1 : requested; }
// Switch for FaceLockFilter. While it is true, every lock goes through, so the filter may stay
// installed for the faults that do not concern the faces.
bool faces_lock = true;
// Refuses only the memory block of the first font face. Other blocks still lock, so the save gets
// as far as the faces before it fails.
bool FaceLockFilter(HGLOBAL block) { return faces_lock || block != FontFaces[0]; }

// For each fault the save must return 0, leave the old bytes in place, leave no second file in the
// folder, keep the drawing marked as changed and show exactly one message.
TEST_F(Writing, SaveKeepsTheOldFileWhenAnythingFails) {
  enum Fault { FirstWriteShort, LaterWriteShort, FaceUnlockable, TargetReadOnly };
  char open_error[100];
  // The open error is loaded from the program's own strings, and the path is appended to it in the
  // check below.
  StringLoad(MsgOpenFailed, open_error);
  for (Fault fault : {FirstWriteShort, LaterWriteShort, FaceUnlockable, TargetReadOnly}) {
    SCOPED_TRACE(fault);
    UiFakesReset();
    Empty();
    // 1200 lines of 36 bytes each make 43,200 bytes of objects. Without a second flush the
    // LaterWriteShort round would have no second write to cut short.
    for (int i = 0; i < 1200; ++i) LineAdd();   // more than one gathering buffer of bytes
    SelectFile("drawing.qvz");
    const std::string path = PathOf("drawing.qvz");
    // FileWrite below has to be able to replace the file, so a read-only attribute is taken off
    // first. In the first round the file does not exist yet and the call has no effect.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A small valid stream, magic and end tag only, that differs from anything the 1200 lines
    // could produce. A replaced or truncated file is thus noticed at once.
    const Bytes old = {'#', '!', '6', 'x', 0, '/', 'e', '/'};
    FileWrite(path, old);
    FDirtySet(1);
    write_calls = 0;
    // Maps the fault to a write call: 1 for the first, 2 for a later one, 0 for the faults that
    // happen outside writing. With 0 no write filter is installed at all.
    short_write_at = fault == FirstWriteShort ? 1 : fault == LaterWriteShort ? 2 : 0;
    DrawingFileWriteFilter = short_write_at ? ShortWrite : nullptr;
    faces_lock = fault != FaceUnlockable;
    MemFaultLinks.Lock = FaceLockFilter;
    // Set only after the old content has been written, since FileWrite would otherwise be refused
    // by the same attribute.
    if (fault == TargetReadOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);

    uint32_t size = 0;
    EXPECT_EQ(0, FDrawingWrite(StreamFileKnown, 0, 1, &size));
    EXPECT_EQ(old, FileRead(path));
    // The folder may hold nothing but the old drawing. A partial or temporary file left behind by
    // the failed save would show up in this list.
    EXPECT_EQ(std::vector<std::string>{"drawing.qvz"}, FolderFiles());
    EXPECT_EQ(1, AppState.Dirty);
    ASSERT_EQ(1u, UiFake.Boxes.size());
    // A read-only target is reported with the open message, whereas the other three faults come up
    // during writing and give the write message with the path in it.
    if (fault == TargetReadOnly) {
      EXPECT_EQ(open_error + path, UiFake.Boxes[0].Text);
    } else {
      EXPECT_EQ("Error writing to " + path + ".", UiFake.Boxes[0].Text);
      EXPECT_EQ(MB_OK | MB_ICONHAND, UiFake.Boxes[0].Style);
    }
    // Both hooks are global. Left in place they would also act on the next round's preparations
    // and on later tests.
    MemFaultLinks = {};
    DrawingFileWriteFilter = nullptr;
    // Without this the read-only round would leave a file that can be neither rewritten nor
    // deleted.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST_F(Writing, AFolderThatCannotTakeTheFileIsReportedAndNothingIsCreated) {
  LineAdd();
  // Set beforehand to show that the flag is reset even when the save fails. Left at 1 it would
  // still be set when the next save begins.
  FileSelection.SelectedOnly = 1;
  // This subfolder is not created anywhere in the test, so opening a file in it has to fail.
  lstrcpyA(FileSelection.Directory, (Folder() + "fehlt\\").c_str());
  lstrcpyA(FileSelection.FileName, "x.qvz");
  uint32_t size = 0;
  EXPECT_EQ(0, FDrawingWrite(StreamFileKnown, 1, 1, &size));
  char open_error[100];
  StringLoad(MsgOpenFailed, open_error);
  // The path in the message is put together from Directory and FileName, the two fields set above.
  EXPECT_EQ(std::vector<std::string>{open_error + Folder() + "fehlt\\x.qvz"}, BoxTexts());
  EXPECT_EQ(0, FileSelection.SelectedOnly);
  EXPECT_TRUE(FolderFiles().empty());
}

// IDNO must give result 0 and leave the 3 old bytes. IDYES must give result 1 and a file of the
// reported size.
TEST_F(Writing, SaveAsAsksBeforeItOverwrites) {
  LineAdd();
  SelectFile("alt.qvz");
  const Bytes old = {'a', 'l', 't'};
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    // Written anew for each answer, so that the question comes up in both rounds and starts from
    // the same old content.
    FileWrite(PathOf("alt.qvz"), old);
    UiFakesReset();
    UiFake.Answers.push_back(answer);
    uint32_t size = 0;
    EXPECT_EQ(answer == IDYES ? 1 : 0, FDrawingWrite(StreamFileChosen, 0, 1, &size));
    // One box for either answer: the question itself. Declining is not an error and gets no
    // further message.
    ASSERT_EQ(1u, UiFake.Boxes.size());
    Bytes now = FileRead(PathOf("alt.qvz"));
    EXPECT_EQ(answer == IDNO ? old.size() : size, now.size());
  }
}

// Folders nested deeper than the 127 characters the platform's OpenFile keeps: the save still
// asks before it replaces a drawing there, and the drawing it wrote opens again.
TEST_F(Writing, ADrawingInADeepFolderIsAskedForAndOpensAgain) {
  TempFolder top;
  std::string deep = top.Path();
  // Each round adds 29 characters, backslash included, so from a shorter start the path ends up
  // between 150 and 178 characters: beyond 127, yet with the file name still below the 260 of
  // MAX_PATH.
  while (deep.size() < 150) {
    deep += "\\Unterordner_mit_langem_Namen";
    // CreateDirectoryA makes only the last level of a path, so each level is created before the
    // next is appended.
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
  }
  // SelectFile points into the scratch folder, so the three fields are filled by hand here.
  // Directory, FileName and FullPath must name the same file.
  lstrcpyA(FileSelection.Directory, (deep + "\\").c_str());
  lstrcpyA(FileSelection.FileName, "tief.qvz");
  lstrcpyA(FileSelection.FullPath, (deep + "\\tief.qvz").c_str());
  LineAdd();
  uint32_t size = 0;
  ASSERT_EQ(1, FDrawingWrite(StreamFileChosen, 0, 1, &size));
  // The file does not exist at the first save, so there is nothing to ask about. A question here
  // would find no queued answer.
  EXPECT_TRUE(UiFake.Boxes.empty());
  UiFake.Answers.push_back(IDNO);
  // The second save finds the drawing of the first. Declining has to end in result 0 and leave
  // that drawing for the read below.
  EXPECT_EQ(0, FDrawingWrite(StreamFileChosen, 0, 1, &size));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  // 0xDC is the capital U umlaut in the Windows code page. The literal is split because a hex
  // escape takes in all hex digits that follow, and "be" would become part of it. Position 0 means
  // that the text begins with the word.
  EXPECT_EQ(0u, UiFake.Boxes[0].Text.find("\xDC" "berschreibe")) << UiFake.Boxes[0].Text;
  Empty();
  // HFILE_ERROR says that the caller has no open handle; the reader opens the selected file
  // itself.
  EXPECT_EQ(1, FDrawingRead(HFILE_ERROR, 0, 0, nullptr, StreamFileChosen, 0));
  EXPECT_EQ(1, ObjectBuffer.Count);
}

// The stored object count has to leave out the marker too. If it still said 3, the reader would
// look for a third object where the end tag stands.
TEST_F(Writing, AMarkerIsLeftOutWithAMessageAndTheStreamStaysReadable) {
  LineAdd();
  ObjectRecord marker{};
  marker.Type = ObjMarker;
  Add(marker);
  LineAdd();
  Bytes bytes = WriteMemory();
  // WriteMemory runs a measuring and a writing pass, but the message may appear only once.
  EXPECT_EQ(std::vector<std::string>{"Unbekanntes Grafikobjekt, QVZ-Datei ist fehlerhaft"}, BoxTexts());
  Empty();
  // Clears away the writer's message, so that the last check sees only what the reader reports.
  UiFakesReset();
  ASSERT_EQ(1, ReadMemory(bytes, 0, 0));
  EXPECT_EQ(2, ObjectBuffer.Count);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

// A face whose table entry holds bytes behind its name (a name read over a longer one) is still
// written as its name and zeros.
TEST_F(Writing, FaceRecordsArePaddedWithZeros) {
  FontFaceRecord face{0x02, {}};
  // Copies 6 + 1 + 9 = 16 bytes, so the second word stays behind the zero byte that ends the name,
  // as after a longer name was overwritten.
  memcpy(face.FaceName, "Symbol\0Chemistry", 16);
  // The table already holds two faces at 0 and 1, so the new one gets index 2.
  ASSERT_EQ(2, FontTableFindOrAdd(&face));
  Bytes bytes = WriteMemory();
  const char name[] = "Symbol";
  // Searches for the 6 letters without the literal's zero byte, so the hit does not depend on the
  // padding that is being checked.
  auto at = std::search(bytes.begin(), bytes.end(), name, name + 6);
  ASSERT_NE(bytes.end(), at);
  // The byte before the name is the record's first field, 0x02 from above. This confirms that the
  // hit really is a face record and not some other text.
  ASSERT_EQ(0x02, at[-1]);
  // 6 letters and 26 zeros fill the 32 bytes of the name. The second word from the table entry
  // must not appear among them.
  EXPECT_EQ(Bytes(26, 0), Bytes(at + 6, at + 32));
}

// ---- reading -----------------------------------------------------------------------------------

class Reading : public DrawingFileTest {};

// Records as the reader gives them back: the writer's ordinals in the atoms' scratch words are
// not stored.
std::vector<ObjectRecord> Snapshot() {
  std::vector<ObjectRecord> records;
  // Records are numbered from 1, so record i ends up at index i - 1 of the vector. The comparisons
  // rely on this shift.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    records.push_back(Rec(i));
    if (Rec(i).Type == ObjAtom) records.back().Atom.AtomScratch = 0;
  }
  return records;
}

// Compares the raw bytes of the whole record, including those its object type does not use. The
// expected records must therefore be in exactly the state the reader leaves. Only the first
// difference is reported, to keep the output short.
void ExpectRecordsEqual(const ObjectRecord& expected, const ObjectRecord& actual, int index) {
  const uint8_t* e = (const uint8_t*)&expected;
  const uint8_t* a = (const uint8_t*)&actual;
  for (size_t b = 0; b < sizeof(ObjectRecord); ++b)
    if (e[b] != a[b]) {
      ADD_FAILURE() << "record " << index << " (type " << (int)expected.Type << ") differs at byte " << b << ": "
                    << (int)e[b] << " written, " << (int)a[b] << " read";
      return;
    }
}

TEST_F(Reading, EveryObjectTypeComesBackRecordForRecordFromEverySource) {
  for (int source : {1, 2, 4, 5, 6, 7}) {
    SCOPED_TRACE(source);
    Empty();
    EveryTypeBuild();
    Bytes bytes;
    if (source == StreamFileChosen || source == StreamFileHandle) {
      SelectFile("rund.qvz");
      uint32_t size = 0;
      // Written to the known file, which asks no question, so the test needs no queued answer.
      ASSERT_EQ(1, FDrawingWrite(StreamFileKnown, 0, 1, &size));
    } else {
      // The drawing is written to the same number it is read from afterwards, so slots 4, 6 and 7
      // go through their own storage.
      bytes = WriteMemory(source);
    }
    const std::vector<ObjectRecord> written = Snapshot();
    std::vector<std::string> labels;
    for (int i : {4, 11, 12, 13}) labels.push_back(Label(i));
    Empty();
    // Set to 0 so that the fixed time found below can only have come from the stream.
    DrawingTimeStamp = 0;
    if (source == StreamFileHandle) {
      HFILE file = _lopen(PathOf("rund.qvz").c_str(), OF_READ);
      ASSERT_EQ(1, FDrawingRead(file, 0, 0, nullptr, source, 0));
      // With a handle as source the file belongs to the caller: the test opened it and closes it
      // after the read.
      _lclose(file);
    } else if (source == StreamFileChosen) {
      ASSERT_EQ(1, FDrawingRead(HFILE_ERROR, 0, 0, nullptr, source, 0));
      // Windows refuses to delete a file that is still open without delete sharing, so a
      // successful delete shows that the reader has closed its own handle.
      EXPECT_TRUE(DeleteFileA(PathOf("rund.qvz").c_str())) << "the reader keeps the file open";
    } else {
      ASSERT_EQ(1, ReadMemory(bytes, 0, 0, source));
    }
    ASSERT_EQ(written.size(), ObjectBuffer.Count);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) ExpectRecordsEqual(written[i - 1], Rec(i), i);
    // Label bytes are counted with their zero bytes: "Hallo @Welt" in record 4 takes 12 of the 20,
    // "O_2" in record 13 another 4.
    EXPECT_EQ(20, TextBuffer.Used);
    std::vector<std::string> read;
    for (int i : {4, 11, 12, 13}) read.push_back(Label(i));
    EXPECT_EQ(labels, read);
    EXPECT_EQ(FixedTime, DrawingTimeStamp);
    EXPECT_EQ(6, DrawingVersion);
    EXPECT_EQ(BondSingle, Rec(14).Bond.BondType);
    // The word packs three numbers: the head type 3 in the top 4 bits, 123 in the middle 14 and
    // 200 in the low 14.
    EXPECT_EQ(0x3u << 28 | 123u << 14 | 200u, Rec(9).BezierArrow.ArrowHeadWord);
    EXPECT_TRUE(UiFake.Boxes.empty());
  }
}

// The drawing is read behind itself, 15 records and 20 label bytes on. The bond in record 10 names
// atom 11, so its copy in record 25 has to name atom 26.
TEST_F(Reading, AppendingShiftsAtomReferencesAndLabelOffsets) {
  EveryTypeBuild();
  Bytes bytes = WriteMemory();
  const std::vector<ObjectRecord> first = Snapshot();
  const uint16_t n = ObjectBuffer.Count, t = TextBuffer.Used;
  // The base values are the current counts, so the section is appended and the first 15 records
  // must stay as they are.
  ASSERT_EQ(1, ReadMemory(bytes, n, t));
  ASSERT_EQ(2 * n, ObjectBuffer.Count);
  EXPECT_EQ(2 * t, TextBuffer.Used);
  for (int i = 1; i <= n; ++i) {
    ObjectRecord expected = first[i - 1];
    if (expected.Type == ObjBond) {
      expected.Bond.Atom1 += n;
      expected.Bond.Atom2 += n;
    } else if (expected.Type == ObjAromaticCircle) {
      // Entries of 0 are the end of the ring list and not atoms. They stay 0, since shifting them
      // would turn them into references to record 15.
      for (uint16_t& a : expected.Aromatic.RingAtoms)
        if (a) a += n;
    } else if (IsLabelled(expected)) {
      // Atoms hold their label offset at the same place as texts, so the Text view serves for both
      // kinds.
      expected.Text.LabelOffset += t;
      EXPECT_EQ(Label(i), Label(n + i));
    }
    ExpectRecordsEqual(expected, Rec(n + i), n + i);
  }
}

// Version 5 frames, circles and Bezier curves end before their fill: it comes back as none.
TEST_F(Reading, Version5ShapesEndBeforeTheirFill) {
  StreamBuilder v5;
  v5.Magic(5).Labels({}).Objects(4);
  v5.Header(ObjFrame).Placement().F32(20).F32(10).U16(7);
  v5.Header(ObjCircle).Placement().F32(5).U16(100).U16(200).U8(2).U16(7);
  v5.Header(ObjBezier);
  for (int i = 0; i < 8; ++i) v5.F32((float)i);
  v5.U16(7);
  // The line shows that the three short shapes were left at the right byte. If the reader took one
  // byte too many or too few from them, this header would be read as something else.
  v5.LineObject().End();
  ASSERT_EQ(1, ReadMemory(v5.Data, 0, 0));
  ASSERT_EQ(4, ObjectBuffer.Count);
  const ObjectRecord &frame = Rec(1), &circle = Rec(2), &bezier = Rec(3);
  EXPECT_EQ(10.0f, frame.Frame.FrameHeight);
  EXPECT_EQ(7, frame.Frame.DashWord);
  EXPECT_EQ(ColorInvisible, frame.Frame.FillColor);
  EXPECT_EQ(0, frame.Frame.FrameSpare);
  EXPECT_EQ(0.0f, frame.Frame.FrameSpareValue);
  EXPECT_EQ(200, circle.Circle.EndAngle);
  EXPECT_EQ(2, circle.Circle.Direction);
  EXPECT_EQ(7, circle.Circle.DashWord);
  // The stream does not store the construction step. The reader fills it in as for a finished
  // circle, and likewise sets PointsPlaced to 4 for the Bezier curve.
  EXPECT_EQ(3, circle.Circle.Step);
  EXPECT_EQ(ColorInvisible, circle.Circle.FillColor);
  EXPECT_EQ(0, circle.Circle.CircleSpare);
  // The eight coordinates count from 0 to 7, so the last one must land in the last Y value.
  EXPECT_EQ(7.0f, bezier.Bezier.PointY[3]);
  EXPECT_EQ(7, bezier.Bezier.DashWord);
  EXPECT_EQ(4, bezier.Bezier.PointsPlaced);
  EXPECT_EQ(ColorInvisible, bezier.Bezier.FillColor);
  EXPECT_EQ(0, bezier.Bezier.BezierSpare);
  EXPECT_EQ(ObjLine, Rec(4).Type);
  EXPECT_EQ(10.0f, Rec(4).Line.Length);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(Reading, OtherMagicsAreRefusedWithoutAMessage) {
  const Bytes valid = StreamBuilder().Magic().Labels({}).Objects(1).LineObject().End().Data;
  const char* magics[] = {"#!7x", "#!6X", "#!1x", "#!6x!", "6x", ""};
  // One line is already in the drawing. It must still be the only object after each refusal.
  LineAdd();
  for (const char* magic : magics) {
    SCOPED_TRACE(magic);
    // Takes off the 5 bytes of the valid magic, so the rest behind the replaced head is a correct
    // stream and only the magic can be the reason for a refusal.
    Bytes bytes(valid.begin() + 5, valid.end());
    // A magic of 4 characters takes its zero byte along and has the usual 5 bytes. "#!6x!" has
    // another character in that place, and "6x" goes in with just 2 bytes, which shifts all that
    // follows.
    Bytes head(magic, magic + strlen(magic) + (strlen(magic) == 4 ? 1 : 0));
    // The empty entry stands for a stream of no bytes at all, not for a valid stream without its
    // magic.
    if (!strcmp(magic, "")) bytes.clear();
    bytes.insert(bytes.begin(), head.begin(), head.end());
    EXPECT_EQ(0, ReadMemory(bytes, 1, 0));
    FileWrite(PathOf("fremd.qvz"), bytes);
    SelectFile("fremd.qvz");
    EXPECT_EQ(0, FDrawingRead(HFILE_ERROR, 1, 0, nullptr, StreamFileChosen, 0));
    EXPECT_TRUE(DeleteFileA(PathOf("fremd.qvz").c_str())) << "the reader keeps the file open";
    EXPECT_EQ(1, ObjectBuffer.Count);
    EXPECT_TRUE(UiFake.Boxes.empty());
  }
}

TEST_F(Reading, UnknownSectionsArePassedByTheirLength) {
  // A leftover value that the read has to replace: the stream below has no time section, so 0 is
  // expected afterwards.
  DrawingTimeStamp = 7;
  // The unknown sections are chosen to mislead a search for tags: one holds 60 slashes, another
  // has an unprintable tag and the content "/g", which looks like the start of the object section.
  // Only jumping by the stored length reaches the real objects.
  Bytes bytes = StreamBuilder()
                    .Magic()
                    .Section("/Z/", {'a', 'b', 'c', 'd', 'e'})
                    .Labels({"C"})
                    .Section("/C/", Bytes(60, 0x2F))
                    .Text("\x01\x02\x03")
                    .U16(2)
                    .Text("/g")
                    .Objects(1)
                    .AtomObject(0)
                    .Section("/x/", {})
                    .End()
                    .Data;
  ASSERT_EQ(1, ReadMemory(bytes, 0, 0));
  ASSERT_EQ(1, ObjectBuffer.Count);
  EXPECT_EQ("C", Label(1));
  EXPECT_EQ(0u, DrawingTimeStamp);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

// Ordinals count from 1 within the section, so with base 1 ordinal 1 is record 2. An ordinal must
// lie in 1 to 10 here and name an atom.
TEST_F(Reading, ReferencesOutsideTheSectionAreDroppedWithOneMessage) {
  LineAdd();   // the section is read after it: base index 1
  Bytes bytes = StreamBuilder()
                    .Magic()
                    .Labels({"C", "N"})
                    .Objects(10)
                    .AtomObject(0)         // 2
                    .AtomObject(2)         // 3
                    .BondObject(1, 2)      // 4 kept
                    .BondObject(0, 2)      // 5 ordinal 0
                    .BondObject(1, 11)     // 6 beyond the section
                    .BondObject(3, 1)      // 7 a bond, not an atom
                    .RingObject({1, 2})    // 8 kept
                    .RingObject({1, 0, 2}) // 9 kept, the list ends at the 0
                    .RingObject({2, 12})   // 10 beyond the section
                    .RingObject({1, 4})    // 11 a bond
                    .End()
                    .Data;
  ASSERT_EQ(1, ReadMemory(bytes, 1, 0));
  // Five objects have bad references, but the message comes once for the whole section.
  EXPECT_EQ(std::vector<std::string>{"Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft"}, BoxTexts());
  ASSERT_EQ(11, ObjectBuffer.Count);
  EXPECT_EQ(ObjBond, Rec(4).Type);
  EXPECT_EQ(2, Rec(4).Bond.Atom1);
  EXPECT_EQ(3, Rec(4).Bond.Atom2);
  // A dropped object keeps its place as an empty record. Removing it would move the later records
  // and make their ordinals wrong.
  for (int i : {5, 6, 7, 10, 11}) EXPECT_EQ(ObjEmpty, Rec(i).Type) << i;
  // {1, 2} becomes records 2 and 3. In {1, 0, 2} only ordinal 1 counts, since the 0 ends the list,
  // and the entries behind it must be 0.
  const uint16_t kept[7] = {2, 3, 0, 0, 0, 0, 0}, ended[7] = {2, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, memcmp(kept, Rec(8).Aromatic.RingAtoms, sizeof kept));
  EXPECT_EQ(0, memcmp(ended, Rec(9).Aromatic.RingAtoms, sizeof ended));
}

TEST_F(Reading, StoredParameterSetsReachTheCurrentSetsOnlyWhenAdopted) {
  CommentBufferSet("");
  BondParameters.Double = 9.5f;
  GraphicParameters.FillColor = 12;
  GraphicParameters.RoundRad = 3;
  PrintParameters.Faktor = 2;
  FontParameters.FontNameAtom1 = FontFaceRecord{0x31, "Courier New"};
  const Bytes v6 = WriteMemory();
  Bytes v5 = v6;
  // The third byte of the magic is the version digit. Apart from it both streams are identical, so
  // differing results come from the version alone.
  v5[2] = '5';
  const FontFaceRecord default_face = FontParametersDefault.FontNameAtom1;

  struct Case { const Bytes* stream; uint16_t adopt; bool sets_adopted; bool font_adopted; } cases[] = {
      {&v6, 0, false, false}, {&v6, 1, true, true}, {&v5, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.stream == &v5 ? 5 : 6) << " adopt " << c.adopt);
    // Back to the defaults for each case, so that values adopted in the case before cannot make
    // this one pass.
    ParameterSetsInit();
    DrawingParamsChanged = PrintParamsChanged = 1;
    ASSERT_EQ(1, ReadMemory(*c.stream, 0, 0, StreamMemory, c.adopt));
    // The stored sets reach the shadows in every case. Adopting decides only whether they go on to
    // the current sets.
    EXPECT_EQ(9.5f, ParameterShadows.BondParameters.Double);
    EXPECT_STREQ("Courier New", ParameterShadows.FontParameters.FontNameAtom1.FaceName);
    EXPECT_EQ(c.sets_adopted ? 9.5f : BondParametersDefault.Double, BondParameters.Double);
    EXPECT_EQ(c.sets_adopted ? 2.0f : PrintParametersDefault.Faktor, PrintParameters.Faktor);
    // The font set of a version 5 stream stops at the shadow. The current font stays at its
    // default, although the other sets are adopted.
    EXPECT_STREQ(c.font_adopted ? "Courier New" : default_face.FaceName, FontParameters.FontNameAtom1.FaceName);
    if (c.font_adopted) {
      // The stored face name has to be matched with the table of the running program, so FaceIndex
      // must be the index the table gives for that name now.
      EXPECT_EQ(FontTableFindOrAdd(&FontParameters.FontNameAtom1), FontParameters.FaceIndex[0]);
    }
    // For version 5 the reader replaces fill colour and rounding radius by 177 and 0, even though
    // the bytes hold 12 and 3. The replacement already shows in the shadows, and adopting carries
    // it on.
    const bool v5_fill = c.stream == &v5;
    EXPECT_EQ(v5_fill ? 177 : 12, ParameterShadows.GraphicParameters.FillColor);
    EXPECT_EQ(v5_fill ? 0.0f : 3.0f, ParameterShadows.GraphicParameters.RoundRad);
    if (c.sets_adopted) {
      EXPECT_EQ(v5_fill ? 177 : 12, GraphicParameters.FillColor);
    }
    // Adopting clears the change marks of the sets. Without it the current sets are untouched, so
    // the marks must stay.
    EXPECT_EQ(c.sets_adopted ? 0 : 1, DrawingParamsChanged);
    EXPECT_EQ(c.sets_adopted ? 0 : 1, PrintParamsChanged);
  }
}

TEST_F(Reading, ARefusedStreamLeavesTheCurrentSetsAsTheyWereEvenWhenAdopting) {
  CommentBufferSet("");
  EveryTypeBuild();
  BondParameters.Double = 9.5f;
  PrintParameters.Faktor = 2;
  FontParameters.FontNameAtom1 = FontFaceRecord{0x31, "Courier New"};
  const Bytes whole = WriteMemory();
  // Cut inside the objects, behind the parameter sets: those are adopted before the read fails.
  const Bytes cut(whole.begin(), whole.end() - 8);
  // Now the current sets differ from the stored ones, so a set that was adopted and not put back
  // would be seen.
  ParameterSetsInit();
  DrawingParamsChanged = PrintParamsChanged = 1;
  const FontParameterSet font = FontParameters;
  Empty();
  ASSERT_EQ(0, ReadMemory(cut, 0, 0, StreamMemory, 1));
  EXPECT_EQ(BondParametersDefault.Double, ParameterShadows.BondParameters.Double) << "the file copies back too";
  EXPECT_EQ(BondParametersDefault.Double, BondParameters.Double);
  EXPECT_EQ(PrintParametersDefault.Faktor, PrintParameters.Faktor);
  // The whole font set is compared with the copy taken before the read, so its resolved face
  // indexes are covered along with the names.
  EXPECT_EQ(0, memcmp(&font, &FontParameters, sizeof font));
  EXPECT_EQ(1, DrawingParamsChanged);
  EXPECT_EQ(1, PrintParamsChanged);
  // The whole stream adopts them.
  Empty();
  ASSERT_EQ(1, ReadMemory(whole, 0, 0, StreamMemory, 1));
  EXPECT_EQ(9.5f, BondParameters.Double);
}

TEST_F(Reading, SetsThatTheWriterNeverWritesAreReadToo) {
  SystemParameterSet system = SystemParametersDefault;
  system.AutoDistance = 17.5f;
  GridParameterSet grid = GridParametersDefault;
  grid.PointDistance[1] = 4.25f;
  ImportExportParameterSet exchange = ImportExportParametersAtStart;
  exchange.Ang_to_mm = 8;
  // A set is stored as its bare memory image, so the section content is simply the bytes of the
  // structure.
  auto bytes_of = [](const void* p, size_t n) { return Bytes((const uint8_t*)p, (const uint8_t*)p + n); };
  Bytes stream = StreamBuilder()
                     .Magic()
                     .Section("/S/", bytes_of(&system, sizeof system))
                     .Section("/R/", bytes_of(&grid, sizeof grid))
                     .Section("/O/", bytes_of(&exchange, sizeof exchange))
                     .Section("/B/", {})
                     .End()
                     .Data;
  // Marks all three sets as changed to see which marks adopting clears: system and grid go to 0,
  // while the import and export mark stays 1 although its value is adopted.
  SystemParamsChanged = GridParamsChanged = ImportExportParamsChanged = 1;
  ASSERT_EQ(1, ReadMemory(stream, 0, 0, StreamMemory, 1));
  EXPECT_EQ(17.5f, SystemParameters.AutoDistance);
  EXPECT_EQ(4.25f, GridParameters.PointDistance[1]);
  EXPECT_EQ(8.0f, ImportExportParameters.Ang_to_mm);
  EXPECT_EQ(0, memcmp(&BondParameters, &BondParametersDefault, sizeof BondParameters)) << "an empty section is nothing";
  EXPECT_EQ(0, SystemParamsChanged);
  EXPECT_EQ(0, GridParamsChanged);
  EXPECT_EQ(1, ImportExportParamsChanged);
}

TEST_F(Reading, AFileReadSetsTheCommentAndItsLineCount) {
  // The count is the number of line breaks plus one, so two breaks give 3. An empty comment is the
  // exception, with 0 lines.
  struct Case { const char* comment; uint16_t lines; } cases[] = {{"", 0}, {"eine Zeile", 1}, {"a\r\nb\r\nc", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    Empty();
    LineAdd();
    CommentBufferSet(c.comment);
    SelectFile("kommentar.qvz");
    uint32_t size = 0;
    ASSERT_EQ(1, FDrawingWrite(StreamFileKnown, 0, 1, &size));
    // Comment and line count get wrong values before the read, so the expected ones can only come
    // from the file.
    CommentBufferSet("anders");
    CommentLineCount = 99;
    ASSERT_EQ(1, FDrawingRead(HFILE_ERROR, 0, 0, nullptr, StreamFileChosen, 0));
    char text[64];
    CommentBufferGet(text, sizeof text);
    EXPECT_STREQ(c.comment, text);
    // The comment arrives in two places, the comment buffer and the file header block, and they
    // have to agree.
    EXPECT_STREQ(c.comment, FileHeaderBlock.Comment);
    EXPECT_EQ(c.lines, CommentLineCount);
  }
}

TEST_F(Reading, EverySnapshotSlotGivesBackTheDrawingThroughTheRealWriterAndReader) {
  for (int slot : {4, 6, 7}) {   // undo, library hand-over, the drawing kept while browsing
    SCOPED_TRACE(slot);
    Empty();
    EveryTypeBuild();
    // Selects one unlabelled and two labelled records, so the check sees both selected and
    // unselected ones come back.
    for (int i : {1, 11, 12}) RecFlags(i) = FlagSelected;
    std::vector<ObjectRecord> before = Snapshot();
    // The undo and the kept drawing keep the selection; a library hand-over arrives unselected.
    const bool kept = slot == StreamUndo || slot == StreamKept;
    if (!kept)
      for (ObjectRecord& r : before) r.ObjectFlags = 0;
    ASSERT_EQ(1, SnapshotSave(slot));
    EXPECT_TRUE(SnapshotHasData(slot));
    Empty();
    ASSERT_EQ(1, SnapshotRestore(slot, 0, 0));
    ASSERT_EQ(before.size(), ObjectBuffer.Count);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) ExpectRecordsEqual(before[i - 1], Rec(i), i);
    EXPECT_EQ("Hallo @Welt", Label(4));
    EXPECT_EQ("O_2", Label(13));
    // Read twice: the slot stays readable, and an append shifts the references.
    ASSERT_EQ(1, SnapshotRestore(slot, 0, 1));
    EXPECT_EQ(2 * before.size(), ObjectBuffer.Count);
    // Count is now 30, so this is record 27, the copy of the selected record 12.
    EXPECT_EQ(kept ? FlagSelected : 0, Rec(ObjectBuffer.Count - 3).ObjectFlags);
    EXPECT_EQ(15 + 11, Rec(15 + 10).Bond.Atom1);
    EXPECT_EQ("O_2", Label(15 + 13));
    SnapshotFree(slot);
  }
}

// Labels as the text buffer may hold them: several texts naming one empty string (as the labels
// that did not fit a full buffer do), one naming the tail of another's label, one whose offset
// lies outside the used text; and a used text of the whole 65,535 bytes. Every string goes out
// once, however many records name it, and a memory block and the undo slot give every label
// back into an empty drawing.
TEST_F(Reading, LabelsSharingTheirStringsOrFillingTheTextComeBackEachAsItWas) {
  struct Case { const char* Name; int Length; } cases[] = {{"shared strings", 8}, {"a full text", 0xFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Empty();
    ObjectRecord text{};
    text.Type = ObjText;
    text.Matrix[0] = text.Matrix[3] = 1;
    if (c.Length == 8) {
      LabelledAdd(text, "NH_4^+");
      // Taken before the empty label is added, so it is the offset at which that label's single
      // zero byte will stand: 7, behind "NH_4^+" and its zero.
      const uint16_t empty = TextBuffer.Used;
      LabelledAdd(text, "");
      // Two more texts share the empty string, offset 3 names the tail "4^+" of the first label,
      // and 60000 lies far outside the 8 used bytes.
      for (uint16_t offset : {empty, empty, (uint16_t)3, (uint16_t)60000}) {
        text.Text.LabelOffset = offset;
        Add(text);
      }
    } else {
      // Makes room for the full text in one go; the labels are then written straight into the
      // block.
      ASSERT_EQ(1, TextBufAppend(nullptr, 0xFFFF));
      for (int i = 0; i < 257; ++i) {   // 257 labels of 254 characters and their zero bytes
        memset(TextBuffer.Text + 255 * i, 'a' + i % 26, 254);
        TextBuffer.Text[255 * i + 254] = 0;
        // The last offset is 255 * 256 = 65,280 and still fits into 16 bits. All 257 strings
        // together fill 257 * 255 = 65,535 bytes exactly.
        text.Text.LabelOffset = (uint16_t)(255 * i);
        Add(text);
      }
      TextBuffer.Used = 0xFFFF;
    }
    std::vector<std::string> labels;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) labels.push_back(Label(i));
    const Bytes bytes = WriteMemory();
    ASSERT_FALSE(bytes.empty());
    // The end is moved back by one so that the literal's zero byte is not searched for. The check
    // below keeps the two length bytes inside the stream.
    const size_t at = std::search(bytes.begin(), bytes.end(), std::begin("/t/"), std::end("/t/") - 1) - bytes.begin();
    ASSERT_LT(at + 4, bytes.size());
    // The length follows the tag with the low byte first. For the shared strings it is 7 + 1 = 8:
    // the repeated, tail and outside labels add nothing to the block.
    EXPECT_EQ(c.Length, bytes[at + 3] | bytes[at + 4] << 8);
    ASSERT_EQ(1, SnapshotSave(StreamUndo));
    // First the memory block, then the undo slot that was saved above, each into an emptied
    // drawing.
    for (int way = 0; way < 2; ++way) {
      Empty();
      ASSERT_EQ(1, way ? SnapshotRestore(StreamUndo, 0, 0) : ReadMemory(bytes, 0, 0)) << way;
      ASSERT_EQ(labels.size(), ObjectBuffer.Count) << way;
      for (int i = 1; i <= ObjectBuffer.Count; ++i) ASSERT_EQ(labels[i - 1], Label(i)) << way << " " << i;
    }
    SnapshotFree(StreamUndo);
  }
  EXPECT_TRUE(UiFake.Boxes.empty());
}

// ---- hostile streams ---------------------------------------------------------------------------

// Every prefix of a valid stream: either a clean read of what is complete or a refusal with one
// message, never a partial drawing and never a read past the data.
TEST_F(Reading, ACutStreamIsReadToItsLastWholeSectionOrRefused) {
  EveryTypeBuild();
  CommentBufferSet("Schnitt");
  const Bytes whole = WriteMemory();
  Empty();
  // One atom is there beforehand, so a refusal has something to fall back to: 1 record and 2 label
  // bytes.
  AtomAdd(1, 1, "x");
  const uint16_t count = ObjectBuffer.Count, used = TextBuffer.Used;
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    UiFakesReset();
    const Bytes cut(whole.begin(), whole.begin() + n);
    // Lengths 0, 37, 74 and so on go through a file instead of memory. Doing so for every length
    // would mean one file per byte of the stream.
    const bool from_file = n % 37 == 0;
    int result;
    if (from_file) {
      FileWrite(PathOf("cut.qvz"), cut);
      SelectFile("cut.qvz");
      result = FDrawingRead(HFILE_ERROR, count, used, nullptr, StreamFileChosen, 0);
    } else {
      result = ReadMemory(cut, count, used);
    }
    // Only the closing "/e/" may be missing. With any byte less, the last object is incomplete and
    // none of the 15 may be added.
    const bool objects_complete = n >= whole.size() - 3;
    EXPECT_EQ(objects_complete ? count + 15 : count, ObjectBuffer.Count);
    EXPECT_EQ(objects_complete ? used + 20 : used, TextBuffer.Used);
    if (result == 0) {
      std::vector<std::string> expected;
      // Below 5 bytes the magic is incomplete and the stream is refused silently, as any foreign
      // file is. From 5 bytes on it counts as a damaged drawing and gets the message.
      if (n >= 5) expected.push_back("Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft");
      EXPECT_EQ(expected, BoxTexts());
    } else {
      EXPECT_TRUE(UiFake.Boxes.empty());
    }
    // The longest prefixes succeed and append their records. Taking the counts back gives the next
    // prefix the same starting point.
    ObjectBuffer.Count = count;
    TextBuffer.Used = used;
  }
}

Bytes Repeat(uint8_t byte, size_t n) { return Bytes(n, byte); }

// The number behind the tag is a count of faces, not a length in bytes as in other sections, so
// StreamBuilder::Section cannot build it. The names run from F and the three digits of first
// upwards.
Bytes Faces(int count, int first = 0) {
  StreamBuilder b;
  b.Text("/f/").U16((uint32_t)count);
  for (int i = 0; i < count; ++i) {
    FontFaceRecord face = {0x22, ""};
    snprintf(face.FaceName, sizeof face.FaceName, "F%03d", first + i);
    b.Raw(&face, sizeof face);
  }
  return b.Data;
}

TEST_F(Reading, AppendingStopsAtTheRecordLimitWithItsMessage) {
  // Makes room in the buffer, so that the count can be set near the limit without adding each
  // record.
  ASSERT_EQ(1, ObjBufGrow(65300));
  ObjectBuffer.Count = 65130;   // 65,135 records is the most a drawing holds
  // 65,130 + 6 is one record too many and must leave the count unchanged. 65,130 + 5 reaches the
  // limit exactly and must succeed, starting from the same count.
  for (int lines : {6, 5}) {
    SCOPED_TRACE(lines);
    UiFake.Boxes.clear();
    StreamBuilder b;
    b.Magic().Labels({}).Objects((uint16_t)lines);
    for (int i = 0; i < lines; ++i) b.LineObject();
    const int result = ReadMemory(b.End().Data, ObjectBuffer.Count, TextBuffer.Used);
    if (lines == 6) {
      EXPECT_EQ(0, result);
      EXPECT_EQ(65130, ObjectBuffer.Count);
      EXPECT_EQ(std::vector<std::string>{"Nicht genügend Speicher für Grafikpuffer"}, BoxTexts());
    } else {
      EXPECT_EQ(1, result);
      EXPECT_EQ(65135, ObjectBuffer.Count);
      EXPECT_EQ(ObjLine, Rec(65135).Type);
      EXPECT_TRUE(UiFake.Boxes.empty());
    }
  }
}

TEST_F(Reading, CraftedStreamsAreRefusedOrRepairedWithAMessage) {
  enum { None = 0 };
  const char* damaged = "Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft";
  const char* unknown = "Unbekanntes Grafikobjekt, QVZ-Datei ist fehlerhaft";
  const char* memory = "Nicht genügend Speicher für Grafikpuffer";
  auto M = [] { return StreamBuilder().Magic(); };
  // Each stream has one defect. The label block {"C"} holds 2 bytes, so offsets 0 and 1 are inside
  // and 2 is the first one refused. Defects that can be mended give result 1 without a message;
  // the others give 0 and exactly one message.
  struct Case {
    const char* name;
    Bytes stream;
    int result;
    const char* message;
    int objects;   // objects added
  } cases[] = {
      {"label offset at the end of the block", M().Labels({"C"}).Objects(1).AtomObject(2).End().Data, 0, damaged, 0},
      {"label offset past the block", M().Labels({"C"}).Objects(1).AtomObject(900).End().Data, 0, damaged, 0},
      {"text before any label block", M().Objects(1).TextObject(0).End().Data, 0, damaged, 0},
      {"last label without its zero byte", M().Section("/t/", {'C', 'N'}).Objects(1).AtomObject(0).End().Data, 1,
       nullptr, 1},
      {"label block cut short", M().Text("/t/").U16(100).Text("abc").Data, 0, damaged, 0},
      {"object section cut short", M().Labels({"C"}).Objects(2).AtomObject(0).Data, 0, damaged, 0},
      {"payload cut short", M().Objects(1).Header(ObjLine).F32(1).F32(0).Data, 0, damaged, 0},
      {"unknown object type", M().Objects(2).LineObject().Header(99).Raw(Repeat(0, 40).data(), 40).End().Data, 0,
       unknown, 0},
      {"selected bit outside the snapshots", M().Objects(1).Header(0x81).Placement().F32(1).U16(0).End().Data, 0,
       unknown, 0},
      {"more objects than records can be numbered", M().Objects(65535).LineObject().Data, 0, memory, 0},
      {"set section longer than the set",
       M().Section("/B/", Repeat(0x41, 60)).Objects(1).LineObject().End().Data, 1, nullptr, 1},
      {"set length beyond the data", M().Text("/B/").U16(0xFFFF).Raw(Repeat(1, 10).data(), 10).Data, 0, damaged, 0},
      {"comment longer than the header field",
       M().Section("/c/", Repeat('A', 1000)).Objects(1).LineObject().End().Data, 1, nullptr, 1},
      {"comment length beyond the data", M().Text("/c/").U16(500).Text("abc").Data, 0, damaged, 0},
      {"unknown section beyond the data", M().Text("/Q/").U16(500).Text("abc").Data, 0, damaged, 0},
      {"time cut short", M().Text("/T/").U16(0).Data, 0, damaged, 0},
      {"faces cut short", M().Text("/f/").U16(3).Raw(Repeat('F', 40).data(), 40).Data, 0, damaged, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFakesReset();
    Empty();
    AtomAdd(0, 0, "vorher");
    // Header block and parameter sets are not covered by Empty, so what an earlier stream left in
    // them is cleared here.
    FileHeaderBlock = FileHeaderRecord{};
    ParameterSetsInit();
    // "vorher" takes 6 characters and a zero byte, hence the text base 7 behind the one existing
    // record.
    EXPECT_EQ(c.result, ReadMemory(c.stream, 1, 7));
    EXPECT_EQ(1 + c.objects, ObjectBuffer.Count);
    EXPECT_EQ(c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}, BoxTexts());
    if (!c.result) {
      // A refused stream may already have appended its labels, so the used length has to be back
      // at its old value.
      EXPECT_EQ(7, TextBuffer.Used);
    }
    EXPECT_EQ("vorher", Label(1));
  }
}

TEST_F(Reading, RepairedStreamsKeepWhatTheyHold) {
  {
    SCOPED_TRACE("last label without its zero byte");
    Empty();
    ASSERT_EQ(1, ReadMemory(StreamBuilder().Magic().Section("/t/", {'C', 'N'}).Objects(1).AtomObject(0).End().Data, 0, 0));
    EXPECT_EQ("CN", Label(1));
    // Two bytes came from the stream and the reader added the missing zero byte.
    EXPECT_EQ(3, TextBuffer.Used);
  }
  {
    SCOPED_TRACE("set section longer than the set");
    Bytes set(60, 0x41);
    ASSERT_EQ(1, ReadMemory(StreamBuilder().Magic().Section("/B/", set).End().Data, 0, 0));
    // Only as many bytes as the set has are taken over. The rest of the 60 must be skipped, or the
    // end tag would not be found.
    EXPECT_EQ(0, memcmp(&ParameterShadows.BondParameters, set.data(), sizeof(BondParameterSet)));
  }
  {
    SCOPED_TRACE("comment longer than the header field");
    Bytes comment(1000, 'A');
    comment.push_back(0);
    ASSERT_EQ(1, ReadMemory(StreamBuilder().Magic().Section("/c/", comment).End().Data, 0, 0));
    // The stored comment is cut to 254 characters, leaving the header field properly ended.
    EXPECT_EQ(std::string(254, 'A'), FileHeaderBlock.Comment);
  }
  {
    SCOPED_TRACE("more faces than the table holds, face numbers past the list");
    Empty();
    Bytes stream = StreamBuilder().Magic().Data;
    Bytes faces = Faces(300);
    stream.insert(stream.end(), faces.begin(), faces.end());
    // Face numbers in objects count within the stream's own list and are translated to table
    // indexes: 2 is F002, which lands at 4 behind the two faces already there. The numbers 200,
    // 250 and 255 have no table entry and fall back to 0.
    Bytes rest = StreamBuilder().Labels({"C"}).Objects(2).AtomObject(0, 250, 2).AtomObject(0, 255, 200).End().Data;
    stream.insert(stream.end(), rest.begin(), rest.end());
    ASSERT_EQ(1, ReadMemory(stream, 0, 0));
    EXPECT_EQ(FontTableLimit, FontCount);
    EXPECT_EQ(0, Rec(1).Atom.FontIndex1);
    EXPECT_EQ(4, Rec(1).Atom.FontIndex2);   // Arial, Times New Roman, F000, F001, F002
    EXPECT_EQ(0, Rec(2).Atom.FontIndex1);
    EXPECT_EQ(0, Rec(2).Atom.FontIndex2);
    Empty();
    stream = StreamBuilder().Magic().Data;
    faces = Faces(1, 7);
    stream.insert(stream.end(), faces.begin(), faces.end());
    // The list has a single face, number 0, so face number 1 lies just past its end and falls back
    // to 0.
    rest = StreamBuilder().Labels({"C"}).Objects(1).AtomObject(0, 1, 0).End().Data;
    stream.insert(stream.end(), rest.begin(), rest.end());
    ASSERT_EQ(1, ReadMemory(stream, 0, 0));
    EXPECT_EQ(0, Rec(1).Atom.FontIndex1);
  }
  {
    SCOPED_TRACE("Bezier arrow heads beyond their bits");
    Empty();
    ASSERT_EQ(1, ReadMemory(StreamBuilder()
                                .Magic()
                                .Objects(2)
                                .BezierArrowObject(1e9f, -5, 0xFF)
                                .BezierArrowObject(NAN, 163.83f, 1)
                                .End()
                                .Data,
                            0, 0));
    // Values are limited to their bits: head type 255 becomes 15, the huge width 16383 and the
    // negative length 0.
    EXPECT_EQ(15u << 28 | 16383u << 14, Rec(1).BezierArrow.ArrowHeadWord);
    // Lengths are stored in hundredths, so 163.83 gives 16383, the largest value 14 bits can hold.
    // The width that is not a number becomes 0.
    EXPECT_EQ(1u << 28 | 16383u, Rec(2).BezierArrow.ArrowHeadWord);
  }
  // Repairs of this kind happen silently; none of the streams above may have raised a message.
  EXPECT_TRUE(UiFake.Boxes.empty());
}

}  // namespace
