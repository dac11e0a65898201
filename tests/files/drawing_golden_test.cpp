// The golden drawing files decoded field by field by the tests' own decoder and compared with the
// drawing they were written from, so that a writer fault cannot hide in its own golden bytes.
#include "tests/files/drawing_file_fixture.h"
#include "tests/files/drawing_decoder.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include <cstring>

namespace {

// Checks two stored drawing files against the same drawings rebuilt in memory. The fixture fills
// the parameter sets before each test; a test then decodes a golden file into a DecodedDrawing and
// hands it to ExpectFrame, which compares the header, fonts and sets with the live globals. For
// the objects, Expected turns a record into a map from the decoder's field names to values, and
// the last test matches that map with the decoded fields in both directions.
std::string GoldenPath(const char* name) { return std::string(QV_TEST_DATA) + "/golden/" + name; }

// The payload fields a record must give, by the names of the decoder (atom ordinals are the
// record numbers: every record is written, in order).
std::map<std::string, double> Expected(const ObjectRecord& r, int* file_type) {
  // Integers and floats share one map of doubles. A float or a 32-bit integer widens to double
  // exactly, so the fields can later be compared for equality without a tolerance.
  std::map<std::string, double> f;
  // The matrix belongs to the record as a whole, but the origin sits in the part for its type, so
  // the caller passes the origin in.
  auto placed = [&](float x, float y) {
    for (int k = 0; k < 4; ++k) f["m" + std::to_string(k)] = r.Matrix[k];
    f["origin x"] = x;
    f["origin y"] = y;
  };
  // The decoder counts points from 1: px[0] becomes "x1" and px[3] becomes "x4".
  auto points = [&](const float* px, const float* py) {
    for (int k = 0; k < 4; ++k) {
      f["x" + std::to_string(k + 1)] = px[k];
      f["y" + std::to_string(k + 1)] = py[k];
    }
  };
  auto text = [&](const TextBody& t) {
    f["face 1"] = t.FontIndex1;
    f["face 2"] = t.FontIndex2;
    f["proportional"] = t.Proportional;
    f["kerning"] = t.Kerning;
    f["index size"] = t.IndexSizePercent;
    f["italic 1"] = t.Italic1;
    f["italic 2"] = t.Italic2;
    f["weight 1"] = t.Weight1;
    f["weight 2"] = t.Weight2;
    f["font 2 height"] = t.Font2HeightPercent;
    f["font 2 width"] = t.Font2WidthPercent;
    f["super shift"] = t.SuperShiftPercent;
    f["sub shift"] = t.SubShiftPercent;
  };
  *file_type = r.Type;
  // A type without a case leaves the map empty, so a field decoded for it other than a label fails
  // the lookup in the test.
  switch (r.Type) {
    case ObjLine:
      placed(r.Line.OriginX, r.Line.OriginY);
      f["length"] = r.Line.Length;
      f["dash"] = r.Line.DashWord;
      break;
    case ObjFrame:
      placed(r.Frame.OriginX, r.Frame.OriginY);
      f["width"] = r.Frame.FrameWidth;
      f["height"] = r.Frame.FrameHeight;
      f["dash"] = r.Frame.DashWord;
      f["fill"] = r.Frame.FillColor;
      f["spare"] = r.Frame.FrameSpare;
      f["spare value"] = r.Frame.FrameSpareValue;
      break;
    case ObjArrow:
      placed(r.Arrow.OriginX, r.Arrow.OriginY);
      f["length"] = r.Arrow.Length;
      f["head style"] = r.Arrow.HeadStyle;
      f["dash"] = r.Arrow.DashWord;
      f["head width"] = r.Arrow.HeadWidth;
      f["head length"] = r.Arrow.HeadLength;
      f["shaft"] = r.Arrow.ShaftWidth;
      break;
    case ObjText:
      placed(r.Text.OriginX, r.Text.OriginY);
      text(r.Text);
      break;
    case ObjCircle:
      placed(r.Circle.OriginX, r.Circle.OriginY);
      f["radius"] = r.Circle.Radius;
      f["start"] = r.Circle.StartAngle;
      f["end"] = r.Circle.EndAngle;
      f["direction"] = r.Circle.Direction;
      f["dash"] = r.Circle.DashWord;
      f["fill"] = r.Circle.FillColor;
      f["spare"] = r.Circle.CircleSpare;
      break;
    case ObjBezier:
      // No matrix is expected here, unlike the Bezier arrow below, which gives both a matrix and
      // its four points.
      points(r.Bezier.PointX, r.Bezier.PointY);
      f["dash"] = r.Bezier.DashWord;
      f["fill"] = r.Bezier.FillColor;
      f["spare"] = r.Bezier.BezierSpare;
      break;
    case ObjAnchor:
      f["origin x"] = r.Anchor.OriginX;
      f["origin y"] = r.Anchor.OriginY;
      break;
    case ObjArcArrow:
      placed(r.ArcArrow.OriginX, r.ArcArrow.OriginY);
      f["radius"] = r.ArcArrow.Radius;
      f["start"] = r.ArcArrow.StartAngle;
      f["end"] = r.ArcArrow.EndAngle;
      f["direction"] = r.ArcArrow.Direction;
      f["dash"] = r.ArcArrow.DashWord;
      f["head type"] = r.ArcArrow.HeadType;
      f["head width"] = r.ArcArrow.HeadWidth;
      f["head length"] = r.ArcArrow.HeadLength;
      break;
    case ObjBezierArrow:
      for (int k = 0; k < 4; ++k) f["m" + std::to_string(k)] = r.Matrix[k];
      points(r.BezierArrow.PointX, r.BezierArrow.PointY);
      f["dash"] = r.BezierArrow.DashWord;
      // One word packs the head: the type above bit 28, then 14 bits of width and 14 bits of
      // length, both in hundredths. 0x204B00C8 gives type 2, width 300 * 0.01 = 3 and length 200 *
      // 0.01 = 2.
      f["head type"] = r.BezierArrow.ArrowHeadWord >> 28;
      // The cast drops any extra precision the product was computed with, so that it can equal a
      // value that was held as a float.
      f["head width"] = (float)(((r.BezierArrow.ArrowHeadWord >> 14) & 0x3FFF) * 0.01f);
      f["head length"] = (float)((r.BezierArrow.ArrowHeadWord & 0x3FFF) * 0.01f);
      break;
    case ObjBond:
      f["atom 1"] = r.Bond.Atom1;
      f["atom 2"] = r.Bond.Atom2;
      // A single bond is expected under a file type of its own with its two atoms alone. Leaving
      // here keeps type and widths out of the map, so a file that held them would fail.
      if (r.Bond.BondType == BondSingle) {
        *file_type = ObjPlainBond;
        break;
      }
      f["bond type"] = r.Bond.BondType;
      f["width 1"] = r.Bond.BondWidth1;
      f["width 2"] = r.Bond.BondWidth2;
      break;
    case ObjAtom:
      placed(r.Atom.OriginX, r.Atom.OriginY);
      text(r.Atom);
      f["clearance"] = r.Atom.ClearancePercent;
      f["aromatic"] = r.Atom.AromaticFlag;
      f["z"] = r.Atom.Z;
      break;
    case ObjAromaticCircle:
      placed(r.Aromatic.OriginX, r.Aromatic.OriginY);
      f["radius"] = r.Aromatic.Radius;
      f["start"] = r.Aromatic.StartAngle;
      f["end"] = r.Aromatic.EndAngle;
      f["direction"] = r.Aromatic.Direction;
      f["dash"] = r.Aromatic.DashWord;
      f["z"] = r.Aromatic.Z;
      f["size"] = r.Aromatic.SizePercent;
      for (int k = 0; k < 7; ++k) f["ring " + std::to_string(k + 1)] = r.Aromatic.RingAtoms[k];
      break;
  }
  return f;
}

class GoldenFiles : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    // ExpectFrame compares these bytes with the files, so a change to the pattern needs new golden
    // files as well.
    SetsPatternFill();
  }
  // What every golden file holds besides its objects and labels.
  void ExpectFrame(const DecodedDrawing& d) {
    // Fatal, because after a decoding error the remaining fields say nothing about the writer.
    ASSERT_EQ("", d.Error);
    EXPECT_EQ("#!6x", d.Magic);
    // Comparing whole vectors checks the order of the sections too, and that none occurs twice.
    EXPECT_EQ((std::vector<std::string>{"/c/", "/T/", "/f/", "/F/", "/B/", "/G/", "/D/", "/t/", "/g/", "/e/"}), d.Tags);
    EXPECT_EQ("Gold", d.Comment);
    EXPECT_TRUE(d.CommentTerminated);
    EXPECT_EQ((uint32_t)FixedTime, d.Time);
    // Must be fatal: the loop below indexes Faces up to FontCount.
    ASSERT_EQ((size_t)FontCount, d.Faces.size());
    for (int i = 0; i < FontCount; ++i) {
      FontFaceRecord face;
      ASSERT_EQ(1, FontTableGet(i, &face));
      EXPECT_EQ(face.PitchAndFamily, d.Faces[i].PitchAndFamily) << i;
      EXPECT_EQ(std::string(face.FaceName), d.Faces[i].Name) << i;
      EXPECT_TRUE(d.Faces[i].ZeroPadded) << i;
    }
    // The four sets whole, as SetsPatternFill left them: the tag, its zero byte, then the pattern
    // (with the keyed reals within their ranges).
    const struct { const char* Tag; size_t Bytes; const void* Set; } sets[] = {
        {"/F/", 446, &FontParameters}, {"/B/", 48, &BondParameters}, {"/G/", 41, &GraphicParameters},
        {"/D/", 52, &PrintParameters}};
    for (const auto& s : sets) {
      auto it = d.Sets.find(s.Tag);
      ASSERT_NE(d.Sets.end(), it) << s.Tag;
      // The size is settled first, so that the byte loop cannot run past the end of the decoded
      // set.
      ASSERT_EQ(s.Bytes, it->second.size()) << s.Tag;
      // Both sides use the same offset k. The tag and its zero take the place of the set's own
      // first four bytes, so byte 4 of the file is compared with byte 4 in memory.
      for (size_t k = 0; k < s.Bytes; ++k)
        ASSERT_EQ(k < 3 ? (uint8_t)s.Tag[k] : k == 3 ? 0 : ((const uint8_t*)s.Set)[k], it->second[k]) << s.Tag << " byte " << k;
    }
  }
};

TEST_F(GoldenFiles, EmptyDrawingHoldsItsSectionsAndNoObject) {
  DecodedDrawing d = DrawingDecode(FileRead(GoldenPath("empty.qvz")));
  ExpectFrame(d);
  EXPECT_TRUE(d.LabelBytes.empty());
  EXPECT_TRUE(d.Objects.empty());
}

TEST_F(GoldenFiles, EveryTypeHoldsEachRecordFieldByField) {
  // Rebuilds in the object buffer the drawing that the golden file was written from; the loop
  // below takes its expectations from these records.
  EveryTypeBuild();
  DecodedDrawing d = DrawingDecode(FileRead(GoldenPath("every_type.qvz")));
  ExpectFrame(d);
  // Records count from 1 and decoded objects from 0; equal counts keep the index i - 1 within the
  // vector.
  ASSERT_EQ((size_t)ObjectBuffer.Count, d.Objects.size());
  // Byte offset at which the next label must start in the file's label block.
  int next_label = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const ObjectRecord& r = Rec(i);
    const DecodedObject& o = d.Objects[i - 1];
    int file_type;
    const std::map<std::string, double> expected = Expected(r, &file_type);
    EXPECT_EQ(file_type, o.FileType);
    EXPECT_FALSE(o.Selected);
    EXPECT_EQ(r.Color, o.Color);
    EXPECT_EQ(r.WidthWord, o.WidthWord);
    EXPECT_EQ(r.ForegroundLevel, o.Foreground);
    EXPECT_EQ(r.Group, o.Group);
    for (const auto& field : o.Fields) {
      // Expected knows nothing of labels; the offset is checked after this loop.
      if (field.first == "label") continue;
      auto want = expected.find(field.first);
      // A decoded field nobody expects stops the test here. An expected field that was not decoded
      // shows up in the size comparison after the loop.
      ASSERT_NE(expected.end(), want) << "no expectation for " << field.first;
      EXPECT_EQ(want->second, field.second) << field.first;
    }
    EXPECT_EQ(expected.size() + (IsLabelled(r) ? 1 : 0), o.Fields.size());
    if (IsLabelled(r)) {
      // Labels are numbered afresh in object order.
      EXPECT_EQ(next_label, o.Fields.at("label"));
      EXPECT_EQ(Label(i), DecodedLabel(d, next_label));
      // The step is the text and its closing zero: labels "C" and "OH" start at 0 and 2, and the
      // block ends at 5.
      next_label += (int)Label(i).size() + 1;
    }
  }
  // With the last label counted, nothing may be left over in the label block.
  EXPECT_EQ((size_t)next_label, d.LabelBytes.size());
}

}  // namespace
