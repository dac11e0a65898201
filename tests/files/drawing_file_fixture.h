// A drawing in the buffers for the tests of the drawing file and the comment preview: buffers,
// comment block, parameter sets and font table in a known state, a fixed clock, a visible main
// window for the changed flag, a scratch folder, and builders for records and crafted streams.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "model/object_record.h"
#include "tests/support/drawing_fixture.h"

using Bytes = std::vector<uint8_t>;

enum : uint32_t { FixedTime = 0x5F5E1000 };   // 2020-09-13 12:26:40 UTC

class DrawingFileTest : public DrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Records from index Count + 1 on; labels are appended to the TextBuffer.
  static int Add(const ObjectRecord& r);
  static int AtomAdd(float x, float y, const char* label, bool selected = false);
  static int LabelledAdd(ObjectRecord r, const char* label);
  static int BondAdd(int a1, int a2, uint8_t bond_type, bool selected = false);
  static int LineAdd(bool selected = false);
  // One object of every type that a drawing file carries, unselected and in the state the
  // reader gives a record (construction steps complete, bond geometry to recompute), 15 records.
  static void EveryTypeBuild();
  // The four written parameter sets filled with a counting pattern behind their tags.
  static void SetsPatternFill();
  static void Empty();   // object count and used label bytes 0

  // Writes to a memory target (5, or a snapshot slot 4, 6, 7) in the measuring and the writing
  // pass; the bytes, or empty when a pass fails.
  static Bytes WriteMemory(int target = 5, bool only_selected = false);
  // Reads bytes from a memory source (a block of exactly their size, or a snapshot slot).
  static int ReadMemory(const Bytes& bytes, uint16_t base, uint16_t text_base, int source = 5, uint16_t adopt = 0);

  // The scratch folder (Wine path with backslashes, trailing separator) and files in it.
  static std::string Folder();
  static std::string PathOf(const std::string& name);
  static void FileWrite(const std::string& path, const Bytes& bytes);
  static Bytes FileRead(const std::string& path);
  static std::vector<std::string> FolderFiles();
  // FileSelection pointing at name in the scratch folder.
  static void SelectFile(const std::string& name);

  static std::string Label(int record);
  static std::vector<std::string> BoxTexts();
};

// Builder of crafted streams.
struct StreamBuilder {
  Bytes Data;
  StreamBuilder& Raw(const void* p, size_t n);
  StreamBuilder& Text(const std::string& s) { return Raw(s.data(), s.size()); }
  StreamBuilder& U8(uint32_t v);
  StreamBuilder& U16(uint32_t v);
  StreamBuilder& U32(uint32_t v);
  StreamBuilder& F32(float v);
  StreamBuilder& Magic(int version = 6);
  // tag, u16 length and the bytes.
  StreamBuilder& Section(const char* tag, const Bytes& bytes);
  StreamBuilder& Labels(std::initializer_list<const char*> labels);
  StreamBuilder& Objects(uint16_t count) { return Text("/g/").U16(count); }
  StreamBuilder& Header(uint8_t file_type) { return U8(file_type).U8(3).U16(25).U8(0).U8(0); }
  StreamBuilder& Placement(float x = 10, float y = 20);   // identity matrix and origin
  StreamBuilder& AtomObject(uint16_t label_offset, uint8_t face1 = 0, uint8_t face2 = 0);
  StreamBuilder& TextObject(uint16_t label_offset, uint8_t face1 = 0, uint8_t face2 = 0);
  StreamBuilder& BondObject(uint16_t a1, uint16_t a2, uint8_t bond_type = 2);
  StreamBuilder& LineObject();
  StreamBuilder& RingObject(std::initializer_list<uint16_t> ordinals);
  StreamBuilder& BezierArrowObject(float width, float length, uint8_t head_type);
  StreamBuilder& End() { return Text("/e/"); }
};
