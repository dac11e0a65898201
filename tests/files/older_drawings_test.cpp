// Drawings of versions 2, 3 and 4, built byte by byte below from their layouts: every object
// type, the old font codes, the dropped circle arrows, file objects becoming lines, the turned-over
// version-2 drawings with their atom template, appending, comments, and damaged streams.
#include "tests/files/drawing_file_fixture.h"
#include "files/comment_preview.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/view.h"
#include "tests/files/exchange/guarded_block.h"
#include <array>
#include <cmath>
#include <cstring>

namespace {

class OlderDrawings : public DrawingFileTest {};

// The generator of old streams. Field by field:
//  versions 2, 3: magic "#!Nx\0"; u16 n and n bytes of the 331-byte header block (identification
//    40, four date and time fields of 9, comment 255); u8 keep-circle-arrows switch; u8 unused;
//    three u16 unused; u16 L and L label bytes; u16 k and k objects.
//  version 4: magic; u16 n and the comment; four u16 unused; u16 c and c 33-byte face records
//    (pitch-and-family byte, 32-byte name); labels; objects.
//  objects: the 6-byte header (file type, colour, u16 width word, foreground, group), then the
//    payload of the type and version (see each builder).
struct OldStream : StreamBuilder {
  OldStream& V23(int version, const char* comment, uint8_t keep = 1, uint16_t header_bytes = 331) {
    Magic(version);
    Bytes header(std::max<size_t>(header_bytes, 331), 0);
    memcpy(header.data(), "Alte Kennung", 12);
    memcpy(header.data() + 40, "01.02.93", 8);
    strncpy((char*)header.data() + 76, comment, 255);
    for (size_t i = 331; i < header.size(); ++i) header[i] = 'X';
    U16(header_bytes).Raw(header.data(), header_bytes);
    U8(keep).U8(7).U16(1).U16(2).U16(3);
    return *this;
  }
  OldStream& V4(const char* comment, std::initializer_list<const char*> faces) {
    Magic(4).U16((uint32_t)strlen(comment)).Text(comment).U16(9).U16(9).U16(9).U16(9);
    U16((uint32_t)faces.size());
    for (const char* f : faces) {
      char name[32] = {};
      strncpy(name, f, 31);
      U8(0x22).Raw(name, 32);
    }
    return *this;
  }
  OldStream& LabelBlock(std::initializer_list<const char*> labels) {
    Bytes block;
    for (const char* l : labels) block.insert(block.end(), l, l + strlen(l) + 1);
    U16((uint32_t)block.size()).Raw(block.data(), block.size());
    return *this;
  }
  OldStream& Count(uint16_t k) { return (OldStream&)U16(k); }
  OldStream& P(float x = 10, float y = 20) { return (OldStream&)Placement(x, y); }
  // Versions 2, 3 text (31): placement, label offset, old font codes 1 and 2, proportional,
  // kerning, index size; an atom (32) adds the clearance in the old scale.
  OldStream& OldText(uint16_t label, uint8_t code1, uint8_t code2) {
    Header(ObjText).Placement().U16(label).U8(code1).U8(code2).U8(1).U8(80).U8(60);
    return *this;
  }
  OldStream& OldAtom(uint16_t label, uint8_t code1, uint8_t clearance, float x = 10, float y = 20) {
    Header(ObjAtom).Placement(x, y).U16(label).U8(code1).U8(21).U8(0).U8(90).U8(70).U8(clearance);
    return *this;
  }
  // Versions 2, 3 circle (39): placement, radius, start and end angle in radians, direction, DashWord;
  // circle arrow (48) adds head type, width, length; aromatic circle (54) a byte and 7 ordinals.
  OldStream& CircleFields(uint8_t type) {
    Header(type).Placement().F32(5).F32(0.5f).F32(1.5f).U8(1).U16(0x4005);
    return *this;
  }
  OldStream& OldCircle() { return CircleFields(ObjCircle); }
  OldStream& OldArcArrow() { return (OldStream&)CircleFields(ObjArcArrow).U8(3).F32(1.5f).F32(2.5f); }
  OldStream& OldRing(std::initializer_list<uint16_t> ordinals) {
    CircleFields(ObjAromaticCircle).U8(0xEE);
    for (int i = 0; i < 7; ++i) U16(i < (int)ordinals.size() ? ordinals.begin()[i] : 0);
    return *this;
  }
  // Version 5 layouts, shared by every old version for these types.
  OldStream& Line() { return (OldStream&)LineObject(); }
  OldStream& Frame() { return (OldStream&)Header(ObjFrame).Placement().F32(30).F32(15).U16(0); }
  OldStream& Bezier() {
    Header(ObjBezier);
    for (int i = 0; i < 8; ++i) F32((float)i);
    return (OldStream&)U16(0);
  }
  OldStream& Anchor() { return (OldStream&)Header(ObjAnchor).F32(3).F32(4); }
  OldStream& BezierArrow() { return (OldStream&)BezierArrowObject(1, 2, 3); }
  OldStream& Bond(uint16_t a1, uint16_t a2) { return (OldStream&)BondObject(a1, a2, 2); }
  // File object (54): six flag bytes, six points (f32 x, f32 y).
  OldStream& FileObject(std::initializer_list<uint8_t> flags, std::initializer_list<std::pair<float, float>> points) {
    Header(ObjFileObject);
    for (int i = 0; i < 6; ++i) U8(i < (int)flags.size() ? flags.begin()[i] : 0);
    for (int i = 0; i < 6; ++i) {
      auto p = i < (int)points.size() ? points.begin()[i] : std::pair<float, float>(0, 0);
      F32(p.first).F32(p.second);
    }
    return *this;
  }
  // Version 4 (as version 5): atom 49 with faces from the list, circle 35.
  OldStream& V4Atom(uint16_t label, uint8_t face) { return (OldStream&)AtomObject(label, face, face); }
  OldStream& V4Circle() { return (OldStream&)Header(ObjCircle).Placement().F32(5).U16(100).U16(200).U8(0).U16(0); }
};

std::string FaceOf(int index) {
  FontFaceRecord face = {};
  return FontTableGet(index, &face) ? face.FaceName : "?";
}

// Version 3 with one object of each type.
Bytes Version3Every(uint8_t keep = 1) {
  OldStream s;
  s.V23(3, "Alt\r\nzweite Zeile", keep).LabelBlock({"C", "Text", "O"});
  s.Count(14)
      .OldAtom(0, 39, 100)                            // 1
      .OldText(2, 21, 200)                            // 2  code 200 is past the table
      .OldCircle()                                    // 3
      .OldArcArrow()                                  // 4
      .OldRing({1, 14})                               // 5
      .Line()                                         // 6
      .Frame()                                        // 7
      .Bezier()                                       // 8
      .Anchor()                                       // 9
      .BezierArrow()                                  // 10
      .FileObject({1, 2, 1}, {{0, 0}, {3, 4}, {9, 9}, {9, 12}})   // 11: two lines
      .FileObject({0}, {})                           // 12: none
      .Bond(1, 14)                                    // 13
      .OldAtom(7, 0, 10, 40, 50);                     // 14
  return s.Data;
}

TEST_F(OlderDrawings, Version3EveryTypeFromAFileAndFromMemory) {
  for (int source : {(int)StreamFileChosen, (int)StreamMemory}) {
    SCOPED_TRACE(source);
    Empty();
    UiFakesReset();
    CommentBufferSet("vorher");
    if (source == StreamFileChosen) {
      FileWrite(PathOf("alt3.qvz"), Version3Every());
      SelectFile("alt3.qvz");
      ASSERT_EQ(1, FDrawingRead(HFILE_ERROR, 0, 0, nullptr, StreamFileChosen, 0));
    } else {
      ASSERT_EQ(1, ReadMemory(Version3Every(), 0, 0));
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(3, DrawingVersion);
    EXPECT_STREQ("Alt\r\nzweite Zeile", FileHeaderBlock.Comment);
    EXPECT_STREQ("01.02.93", FileHeaderBlock.CreationDate);
    char comment[64];
    CommentBufferGet(comment, sizeof comment);
    EXPECT_STREQ(source == StreamFileChosen ? "Alt\r\nzweite Zeile" : "vorher", comment);
    if (source == StreamFileChosen) {
      EXPECT_EQ(2, CommentLineCount);
    }
    // 14 objects: the first file object became two lines, the second none.
    ASSERT_EQ(14, ObjectBuffer.Count);
    const ObjectRecord& atom = Rec(1);
    EXPECT_EQ(ObjAtom, atom.Type);
    EXPECT_EQ("C", Label(1));
    EXPECT_EQ("Arial", FaceOf(atom.Atom.FontIndex1));   // code 39: Arial italic
    EXPECT_EQ(1, atom.Atom.Italic1);
    EXPECT_EQ(400, atom.Atom.Weight1);
    EXPECT_EQ("Arial", FaceOf(atom.Atom.FontIndex2));    // code 21: Arial upright
    EXPECT_EQ(0, atom.Atom.Italic2);
    EXPECT_FLOAT_EQ(0.82f, atom.Matrix[0]);
    EXPECT_FLOAT_EQ(1.0f, atom.Matrix[3]);
    EXPECT_EQ(111, atom.Atom.ClearancePercent);          // floor(100 x 1.1163)
    EXPECT_EQ(100, atom.Atom.Font2HeightPercent);
    EXPECT_EQ(100, atom.Atom.Font2WidthPercent);
    EXPECT_EQ(50, atom.Atom.SuperShiftPercent);
    EXPECT_EQ(50, atom.Atom.SubShiftPercent);
    EXPECT_EQ(90, atom.Atom.Kerning);
    EXPECT_EQ(70, atom.Atom.IndexSizePercent);
    const ObjectRecord& text = Rec(2);
    EXPECT_EQ("Text", Label(2));
    EXPECT_EQ("Arial", FaceOf(text.Text.FontIndex1));
    EXPECT_EQ(400, text.Text.Weight1);                   // code 21: Arial upright
    EXPECT_EQ(0, text.Text.Italic1);
    EXPECT_EQ("Modern", FaceOf(text.Text.FontIndex2));   // 200 reads as code 0
    EXPECT_EQ(400, text.Text.Weight2);
    EXPECT_EQ(1, text.Text.Proportional);
    const ObjectRecord& circle = Rec(3);
    EXPECT_EQ(2500, circle.Circle.StartAngle);
    EXPECT_EQ(7500, circle.Circle.EndAngle);
    EXPECT_EQ(0x4005, circle.Circle.DashWord);
    EXPECT_EQ(1, circle.Circle.Direction);
    EXPECT_EQ(3, circle.Circle.Step);
    EXPECT_EQ(ColorInvisible, circle.Circle.FillColor);
    const ObjectRecord& arrow = Rec(4);
    EXPECT_EQ(ObjArcArrow, arrow.Type);
    EXPECT_EQ(3, arrow.ArcArrow.HeadType);
    EXPECT_FLOAT_EQ(2.5f, arrow.ArcArrow.HeadLength);
    EXPECT_EQ(7500, arrow.ArcArrow.EndAngle);
    const ObjectRecord& ring = Rec(5);
    EXPECT_EQ(ObjAromaticCircle, ring.Type);
    // Ordinal 14 is the last atom, which sits in record 14 after the file objects moved it.
    EXPECT_EQ(1, ring.Aromatic.RingAtoms[0]);
    EXPECT_EQ(14, ring.Aromatic.RingAtoms[1]);
    EXPECT_EQ(0, ring.Aromatic.RingAtoms[2]);
    EXPECT_EQ(0.0f, ring.Aromatic.Z);
    EXPECT_EQ(ObjLine, Rec(6).Type);
    EXPECT_EQ(ObjFrame, Rec(7).Type);
    EXPECT_EQ(ColorInvisible, Rec(7).Frame.FillColor);
    EXPECT_EQ(ObjBezier, Rec(8).Type);
    EXPECT_EQ(ObjAnchor, Rec(9).Type);
    EXPECT_EQ(ObjBezierArrow, Rec(10).Type);
    EXPECT_EQ(ObjLine, Rec(11).Type);
    EXPECT_EQ(ObjLine, Rec(12).Type);
    EXPECT_FLOAT_EQ(5.0f, Rec(11).Line.Length);
    EXPECT_FLOAT_EQ(9.0f, Rec(12).Line.OriginX);
    const ObjectRecord& bond = Rec(13);
    EXPECT_EQ(ObjBond, bond.Type);
    EXPECT_EQ(1, bond.Bond.Atom1);
    EXPECT_EQ(14, bond.Bond.Atom2);
    EXPECT_EQ(ObjAtom, Rec(14).Type);
    EXPECT_EQ("O", Label(14));
  }
}

TEST_F(OlderDrawings, AKeepSwitchOfZeroEmptiesTheCircleArrows) {
  Empty();
  ASSERT_EQ(1, ReadMemory(Version3Every(0), 0, 0));
  ASSERT_EQ(14, ObjectBuffer.Count);
  EXPECT_EQ(ObjEmpty, Rec(4).Type);
  EXPECT_EQ(ObjCircle, Rec(3).Type);
  EXPECT_EQ(ObjAromaticCircle, Rec(5).Type);
}

TEST_F(OlderDrawings, FileObjectsBecomeOneLinePerFlagOfOne) {
  GraphicParameters.DashSpacing = 1.5f;
  GraphicParameters.LineType = 2;
  struct Case {
    const char* name;
    std::initializer_list<uint8_t> flags;
    std::vector<std::array<float, 4>> lines;   // origin x, y, length, direction in degrees
  } cases[] = {
      {"1, 0: point 0 to 1", {1, 0, 1}, {{0, 0, 5, 53.1301f}}},
      {"1, 2, 1: points 0 to 1 and 2 to 3", {1, 2, 1}, {{0, 0, 5, 53.1301f}, {6, 4, 4, -90}}},
      {"zero-length segment", {0 + 1, 1}, {{0, 0, 5, 53.1301f}}},
      {"no flag of value 1", {2, 3}, {}},
      {"flag at the last position has no point to reach", {2, 2, 2, 2, 2, 1}, {}},
      {"every flag: the sixth has no point to reach",
       {1, 1, 1, 1, 1, 1},
       {{0, 0, 5, 53.1301f}, {3, 4, 3, 0}, {6, 4, 4, -90}, {6, 0, 6, 180}, {0, 0, 1, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty();
    UiFakesReset();
    OldStream s;
    s.V23(3, "").LabelBlock({}).Count(2);
    if (std::string(c.name) == "zero-length segment")
      s.FileObject(c.flags, {{0, 0}, {3, 4}, {3, 4}});
    else
      s.FileObject(c.flags, {{0, 0}, {3, 4}, {6, 4}, {6, 0}, {0, 0}, {0, 1}});
    s.Line();
    ASSERT_EQ(1, ReadMemory(s.Data, 0, 0));
    ASSERT_EQ(c.lines.size() + 1, ObjectBuffer.Count);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const ObjectRecord& r = Rec((int)i + 1);
      EXPECT_EQ(ObjLine, r.Type);
      EXPECT_EQ(3, r.Color);                              // the file object's header fields
      EXPECT_EQ(25, r.WidthWord);
      EXPECT_EQ(150 + 2 * 16384, r.Line.DashWord);
      EXPECT_FLOAT_EQ(c.lines[i][0], r.Line.OriginX);
      EXPECT_FLOAT_EQ(c.lines[i][1], r.Line.OriginY);
      EXPECT_NEAR(c.lines[i][2], r.Line.Length, 1e-5);
      const double a = c.lines[i][3] * 3.14159265358979 / 180;
      EXPECT_NEAR(std::cos(a), r.Matrix[0], 1e-5);
      EXPECT_NEAR(std::sin(a), r.Matrix[1], 1e-5);
      EXPECT_NEAR(-std::sin(a), r.Matrix[2], 1e-5);
      EXPECT_NEAR(std::cos(a), r.Matrix[3], 1e-5);
    }
    EXPECT_EQ(ObjLine, Rec(ObjectBuffer.Count).Type);     // the object after it, right behind
    EXPECT_FLOAT_EQ(10.0f, Rec(ObjectBuffer.Count).Line.OriginX);
  }
}

TEST_F(OlderDrawings, FileObjectsInNewerStreamsBecomeLinesAndBondsKeepTheirAtoms) {
  for (int version : {5, 6, 4}) {
    SCOPED_TRACE(version);
    Empty();
    UiFakesReset();
    OldStream s;
    if (version == 4) {
      s.V4("", {}).LabelBlock({"N", "C"});
    } else {
      s.Magic(version).Labels({"N", "C"}).Objects(5);
    }
    if (version == 4) s.Count(5);
    s.FileObject({1, 1, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}).V4Atom(0, 0).FileObject({}, {}).V4Atom(2, 0).Bond(2, 4);
    if (version != 4) s.End();
    ASSERT_EQ(1, ReadMemory(s.Data, 0, 0));
    ASSERT_EQ(6, ObjectBuffer.Count);
    EXPECT_EQ(ObjLine, Rec(3).Type);
    EXPECT_EQ("N", Label(4));
    EXPECT_EQ("C", Label(5));
    EXPECT_EQ(ObjBond, Rec(6).Type);
    EXPECT_EQ(4, Rec(6).Bond.Atom1);
    EXPECT_EQ(5, Rec(6).Bond.Atom2);
    EXPECT_TRUE(BoxTexts().empty());
  }
}

TEST_F(OlderDrawings, Version2IsTurnedOverAndTakesTheAtomTemplate) {
  View view = CanvasView;
  view.ClientHeightMm = 200;
  FontParameters.Width[FontRoleText1] = 3;
  FontParameters.Height[FontRoleText1] = 4;
  FontParameters.Direction[LabelKindText] = 0;
  FontParameters.Kerning[LabelKindText] = 33;
  BondParameters.AtomBond = 42.7f;
  {
    SCOPED_TRACE("an atom without a label before any labelled atom");
    Empty();
    OldStream s;
    s.V23(2, "dos").LabelBlock({""}).Count(1).OldAtom(0, 5, 10, 10, 20);
    Bytes bytes = s.Data;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    StreamBlockLock(block);
    ASSERT_EQ(1, FDrawingRead(HFILE_ERROR, 0, 0, &view, StreamMemory, 0));
    StreamBlockUnlock();
    GlobalFree(block);
    const ObjectRecord& a = Rec(1);
    EXPECT_FLOAT_EQ(3, a.Matrix[0]);
    EXPECT_FLOAT_EQ(4, a.Matrix[3]);
    EXPECT_EQ(1, a.Atom.FontIndex1);
    EXPECT_EQ(33, a.Atom.Kerning);
    EXPECT_EQ(42, a.Atom.ClearancePercent);
    EXPECT_FLOAT_EQ(180, a.Atom.OriginY);
  }
  Empty();
  UiFakesReset();
  OldStream s;
  s.V23(2, "dos").LabelBlock({"N", ""});
  s.Count(7).Line().Frame().OldText(0, 3, 3).OldCircle().OldAtom(0, 39, 50, 1, 2).OldAtom(2, 0, 0, 5, 6);
  s.FileObject({1}, {{1, 2}, {1, 5}});
  Bytes bytes = s.Data;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  StreamBlockLock(block);
  ASSERT_EQ(1, FDrawingRead(HFILE_ERROR, 0, 0, &view, StreamMemory, 0));
  StreamBlockUnlock();
  GlobalFree(block);
  EXPECT_TRUE(BoxTexts().empty());
  ASSERT_EQ(7, ObjectBuffer.Count);
  // Line and frame: m1 and m3 negated, y from the top.
  for (int i : {1, 2}) {
    EXPECT_FLOAT_EQ(1, Rec(i).Matrix[0]);
    EXPECT_FLOAT_EQ(-1, Rec(i).Matrix[3]);
    EXPECT_FLOAT_EQ(180, Rec(i).Line.OriginY);
  }
  // A text has m1 and m2 negated and m3 as it was.
  EXPECT_FLOAT_EQ(1, Rec(3).Matrix[0]);
  EXPECT_FLOAT_EQ(1, Rec(3).Matrix[3]);
  EXPECT_FLOAT_EQ(180, Rec(3).Text.OriginY);
  EXPECT_EQ(1, Rec(3).Text.Italic1);   // code 3: Modern italic
  EXPECT_EQ("Modern", FaceOf(Rec(3).Text.FontIndex1));
  EXPECT_FLOAT_EQ(180, Rec(4).Circle.OriginY);
  EXPECT_EQ(3, Rec(4).Circle.Step);
  // The labelled atom (narrow Arial) gives the unlabelled one after it its matrix and fonts.
  const ObjectRecord& n = Rec(5);
  EXPECT_FLOAT_EQ(0.82f, n.Matrix[0]);
  EXPECT_FLOAT_EQ(1, n.Matrix[3]);
  EXPECT_FLOAT_EQ(198, n.Atom.OriginY);
  const ObjectRecord& c = Rec(6);
  EXPECT_EQ(0, std::memcmp(n.Matrix, c.Matrix, sizeof c.Matrix));
  EXPECT_EQ(n.Atom.FontIndex1, c.Atom.FontIndex1);
  EXPECT_EQ(n.Atom.ClearancePercent, c.Atom.ClearancePercent);
  EXPECT_EQ(55, c.Atom.ClearancePercent);   // floor(50 x 1.1163)
  EXPECT_FLOAT_EQ(194, c.Atom.OriginY);
  // The file object's line is turned over as well.
  EXPECT_EQ(ObjLine, Rec(7).Type);
  EXPECT_FLOAT_EQ(198, Rec(7).Line.OriginY);
  EXPECT_NEAR(-1, Rec(7).Matrix[1], 1e-5);   // upwards before, downwards now
  EXPECT_NEAR(1, Rec(7).Matrix[2] * -1, 1e-5);
}

TEST_F(OlderDrawings, Version2ObjectsWithoutAConversionFailWithTheirMessage) {
  struct Case {
    const char* name;
    void (*add)(OldStream&);
  } cases[] = {
      {"Bezier curve", [](OldStream& s) { s.Bezier(); }},
      {"anchor", [](OldStream& s) { s.Anchor(); }},
      {"circle arrow", [](OldStream& s) { s.OldArcArrow(); }},
      {"Bezier arrow", [](OldStream& s) { s.BezierArrow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty();
    AtomAdd(0, 0, "vorher");
    const uint16_t used = TextBuffer.Used;
    UiFakesReset();
    OldStream s;
    s.V23(2, "").LabelBlock({"C"}).Count(2).Line();
    c.add(s);
    EXPECT_EQ(0, ReadMemory(s.Data, 1, used));
    EXPECT_EQ(std::vector<std::string>{"Konvertierte Qorvanta für DOS Datei ist fehlerhaft!"}, BoxTexts());
    EXPECT_EQ(1, ObjectBuffer.Count);
    EXPECT_EQ(used, TextBuffer.Used);
  }
}

TEST_F(OlderDrawings, Version4ReadsItsFacesAndAppendsAtTheBase) {
  Empty();
  AtomAdd(0, 0, "vorher");
  const uint16_t used = TextBuffer.Used;
  UiFakesReset();
  OldStream s;
  s.V4("vier", {"Courier New", "Symbol"}).LabelBlock({"Cl", "Br"});
  s.Count(4).V4Atom(0, 1).V4Atom(3, 0).V4Circle().Bond(1, 2);
  FileWrite(PathOf("alt4.qvz"), s.Data);
  SelectFile("alt4.qvz");
  ASSERT_EQ(1, FDrawingRead(HFILE_ERROR, 1, used, nullptr, StreamFileChosen, 0));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(4, DrawingVersion);
  EXPECT_STREQ("vier", FileHeaderBlock.Comment);
  ASSERT_EQ(5, ObjectBuffer.Count);
  EXPECT_EQ("vorher", Label(1));
  EXPECT_EQ("Cl", Label(2));
  EXPECT_EQ("Br", Label(3));
  EXPECT_EQ("Symbol", FaceOf(Rec(2).Atom.FontIndex1));
  EXPECT_EQ("Courier New", FaceOf(Rec(3).Atom.FontIndex1));
  EXPECT_EQ(ColorInvisible, Rec(4).Circle.FillColor);
  EXPECT_EQ(100, Rec(4).Circle.StartAngle);
  EXPECT_EQ(2, Rec(5).Bond.Atom1);
  EXPECT_EQ(3, Rec(5).Bond.Atom2);
}

TEST_F(OlderDrawings, TheCommentOfEveryVersionIsPreviewed) {
  struct Case {
    int version;
    Bytes bytes;
  } cases[] = {
      {2, OldStream().V23(2, "zwei").LabelBlock({}).Count(0).Data},
      {3, OldStream().V23(3, "drei").LabelBlock({}).Count(0).Data},
      {4, OldStream().V4("vier", {}).LabelBlock({}).Count(0).Data},
  };
  const char* expected[] = {"zwei", "drei", "vier"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].version);
    FileWrite(PathOf("vorschau.qvz"), cases[i].bytes);
    CommentBufferSet("");
    HFILE f = _lopen(PathOf("vorschau.qvz").c_str(), OF_READ);
    ASSERT_NE(HFILE_ERROR, f);
    FileCommentRead(f);
    _lclose(f);
    char text[64];
    CommentBufferGet(text, sizeof text);
    EXPECT_STREQ(expected[i], text);
    EXPECT_EQ(cases[i].version, DrawingVersion);
  }
}

TEST_F(OlderDrawings, ALongHeaderBlockIsCutToItsSizeAndTheCommentEnds) {
  Empty();
  UiFakesReset();
  Bytes comment(300, 'K');
  comment.push_back(0);
  OldStream s;
  s.V23(3, (const char*)comment.data(), 1, 1000).LabelBlock({"C"}).Count(1).OldAtom(0, 0, 0);
  ASSERT_EQ(1, ReadMemory(s.Data, 0, 0));
  EXPECT_EQ(254u, strlen(FileHeaderBlock.Comment));
  EXPECT_EQ(1, ObjectBuffer.Count);
  EXPECT_EQ("C", Label(1));
}

// Cuts and byte changes of the fixtures: the read ends with 1, or with 0 and at most one message
// of its own, and never reads past the block.
TEST_F(OlderDrawings, DamagedStreamsEndCleanly) {
  const Bytes fixtures[] = {
      Version3Every(),
      [] {
        OldStream s;
        s.V23(2, "d").LabelBlock({"N", ""}).Count(4).Line().OldText(0, 3, 3).OldAtom(0, 39, 50).OldAtom(2, 0, 0);
        return s.Data;
      }(),
      [] {
        OldStream s;
        s.V4("v", {"Arial"}).LabelBlock({"Cl"}).Count(3).V4Atom(0, 0).V4Circle().Bond(1, 1);
        return s.Data;
      }(),
  };
  const std::vector<std::string> known = {"Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft",
                                          "Unbekanntes Grafikobjekt, QVZ-Datei ist fehlerhaft",
                                          "Konvertierte Qorvanta für DOS Datei ist fehlerhaft!",
                                          "Nicht genügend Speicher für Grafikpuffer", "Kein Platz im Textpuffer!",
                                          // an object beyond the reach of a drawing
                                          "Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: \n (-1000000 <-> 1000000) mm"};
  auto check = [&](const std::string& bytes) {
    Empty();
    UiFakesReset();
    GuardedBlock block(bytes);
    StreamPointer = (uint8_t*)block.Data();
    StreamEnd = StreamPointer + block.Size();
    const int r = FDrawingRead(HFILE_ERROR, 0, 0, nullptr, StreamMemory, 0);
    StreamPointer = StreamEnd = nullptr;
    const std::vector<std::string> boxes = BoxTexts();
    EXPECT_LE(boxes.size(), 1u);
    for (const std::string& b : boxes) EXPECT_NE(known.end(), std::find(known.begin(), known.end(), b)) << b;
    if (!r) {
      EXPECT_EQ(0, ObjectBuffer.Count);
      EXPECT_EQ(0, TextBuffer.Used);
    }
  };
  // Pieces that stress the counts and lengths: big words, file-object flags, font codes past the
  // table, a stray magic.
  const std::vector<std::string> pieces = {std::string("\xFF\xFF", 2), std::string("\x01\x00", 2),
                                           std::string("\x07\x03\x19\x00\x00\x00\x01\x01", 8),
                                           std::string("\x34\xC8", 2), std::string("#!2x\0", 5)};
  Mutator mutator(42);
  for (const Bytes& f : fixtures) {
    const std::string text(f.begin(), f.end());
    for (size_t cut = 5; cut < text.size(); ++cut) check(text.substr(0, cut));
    for (int run = 0; run < 400; ++run) {
      // The magic stays, so that every run reaches the reader of its version.
      std::string m = text.substr(0, 5) + mutator.Mutate(text.substr(5), pieces);
      check(m);
      // Byte changes alone keep the layout and reach deeper into the objects.
      std::string b = text;
      for (int c = 0; c < 1 + run % 3; ++c) b[5 + mutator.Next((unsigned)b.size() - 5)] = (char)mutator.Next(256);
      check(b);
    }
  }
}

}  // namespace
