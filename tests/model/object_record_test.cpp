// The record layout and the field conversions.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "model/object_record.h"

// Pins down the byte layout of the object record and the packing of widths, dashes, arrow heads,
// angles and percentages into integers. The layout test takes offsets and raw bytes, while the
// others convert values to their stored form and mostly back again. Each test stands alone, with
// no buffer or shared state.
TEST(ObjectRecord, BodiesShareStorageAfterTheHeader) {
  ObjectRecord r = {};
  // The header takes 25 bytes, so the floats after it are not on 4-byte boundaries; this holds
  // only while the record is packed.
  EXPECT_EQ((size_t)25, offsetof(ObjectRecord, Line.OriginX));
  EXPECT_EQ((size_t)25, offsetof(ObjectRecord, Bezier.PointX));
  EXPECT_EQ((size_t)41, offsetof(ObjectRecord, Bezier.PointY));
  EXPECT_EQ((size_t)37, offsetof(ObjectRecord, Line.DashWord));
  EXPECT_EQ((size_t)43, offsetof(ObjectRecord, Frame.FillColor));
  EXPECT_EQ((size_t)56, offsetof(ObjectRecord, Atom.Z));
  EXPECT_EQ((size_t)50, offsetof(ObjectRecord, Aromatic.RingAtoms));
  EXPECT_EQ((size_t)60, offsetof(ObjectRecord, BezierArrow.ArrowHeadWord));
  EXPECT_EQ((size_t)45, offsetof(ObjectRecord, Bond.BondType));
  EXPECT_EQ((size_t)62, offsetof(ObjectRecord, Bond.InnerRef2));
  EXPECT_EQ((size_t)43, offsetof(ObjectRecord, Marker.MarkerFlag));
  // A text record and an atom record read the same label fields.
  r.Type = ObjAtom;
  r.Atom.LabelOffset = 77;
  EXPECT_EQ(77, r.Text.LabelOffset);
  // The aromatic circle fills the record: seven ring atoms end exactly at byte 64.
  r.Aromatic.RingAtoms[6] = 0xBEEF;
  uint8_t raw[64];
  memcpy(raw, &r, 64);
  // The seventh ring atom is at 50 + 6 * 2 = 62, stored low byte first.
  EXPECT_EQ(0xEF, raw[62]);
  EXPECT_EQ(0xBE, raw[63]);
}

TEST(ObjectRecord, TypeNames) {
  EXPECT_EQ(0, memcmp(ObjectTypeNames[0], "\0\0\0\0\0\0\0\0", 8));
  // Names fill eight bytes, padded with zeros. Comparing all eight also checks the padding, which
  // a string comparison would stop short of.
  EXPECT_EQ(0, memcmp(ObjectTypeNames[1], "Linie \0\0", 8));
  EXPECT_EQ(0, memcmp(ObjectTypeNames[11], "Bond  \0\0", 8));
  EXPECT_EQ(0, memcmp(ObjectTypeNames[14], "AKreis\0\0", 8));
  EXPECT_EQ(0, memcmp(ObjectTypeNames[15], "Marker\0\0", 8));
}

TEST(ObjectRecord, WidthWord) {
  // Widths are kept in hundredths of a mm: 0.4 gives 40, or 0x28, and the top bit marks square
  // ends.
  EXPECT_EQ(0x8028, WidthWordFromWidth(0.4f, true));
  EXPECT_EQ(0x0028, WidthWordFromWidth(0.4f, false));
  EXPECT_FLOAT_EQ(0.4f, WidthFromWidthWord(0x8028));
  EXPECT_TRUE(WidthWordSquareEnds(0x8028));
  // This is the largest width that leaves the top bit clear.
  EXPECT_EQ(32767, WidthWordFromWidth(327.67f, false));
}

TEST(ObjectRecord, DashWord) {
  // The spacing of 200 hundredths, 0xC8, takes the low 14 bits and the line type the two above
  // them.
  EXPECT_EQ(0x40C8, DashWordMake(2.0f, 1));
  EXPECT_EQ(0x00C8, DashWordMake(2.0f, 0));
  EXPECT_FALSE(DashWordBroken(0x00C8));   // a spacing alone draws solid
  EXPECT_TRUE(DashWordBroken(0x40C8));
  EXPECT_EQ(3, DashWordLineType(DashWordMake(1.0f, 3)));
  EXPECT_FLOAT_EQ(2.0f, DashWordSpacing(0x40C8));
  // Every field stays within its bits, whatever a settings file gave.
  struct { float spacing; int type; uint16_t word; } clamped[] = {
      {163.84f, 1, 0x7FFF}, {1000, 0, 0x3FFF}, {-2, 2, 0x8000}, {NAN, 1, 0x4000}, {2, 7, 0xC0C8}, {2, -1, 0x00C8},
  };
  // A spacing of 163.84 would need 16384, one more than 14 bits hold, so it stops at 0x3FFF.
  // Negative and NaN spacings become 0, type 7 becomes 3 and type -1 becomes 0.
  for (auto c : clamped) EXPECT_EQ(c.word, DashWordMake(c.spacing, c.type)) << c.spacing << " " << c.type;
}

TEST(ObjectRecord, ArrowHeadWord) {
  struct { int style; int type; } cases[] = {{24, 0}, {28, 4}, {32, 8}};
  // The stored type is the style number less 24.
  for (auto c : cases) EXPECT_EQ(c.type, ArrowHeadType(ArrowHeadWordMake(c.style, 1.5f, 2.25f))) << c.style;
  uint32_t w = ArrowHeadWordMake(26, 1.5f, 2.25f);
  EXPECT_FLOAT_EQ(1.5f, ArrowHeadWidth(w));
  EXPECT_FLOAT_EQ(2.25f, ArrowHeadLength(w));
  // Widths and lengths beyond 163.83 mm, negative or not a number stay in their own 14 bits.
  uint32_t big = ArrowHeadWordMake(26, 500, 163.84f);
  // A width of 500 would be 50000 hundredths and spill into the neighbouring bits; the intact type
  // shows that it was cut first.
  EXPECT_EQ(2, ArrowHeadType(big));
  EXPECT_FLOAT_EQ(163.83f, ArrowHeadWidth(big));
  EXPECT_FLOAT_EQ(163.83f, ArrowHeadLength(big));
  uint32_t negative = ArrowHeadWordMake(26, -1.5f, NAN);
  EXPECT_EQ(2, ArrowHeadType(negative));
  // The mask covers both 14-bit sizes and leaves out the type in the top four bits.
  EXPECT_EQ(0u, negative & 0x0FFFFFFF);
}

TEST(ObjectRecord, AnglesAndPercentages) {
  // There are 5000 units to the radian: 7853.98 becomes 7854.
  EXPECT_EQ(7854, AngleToUnits(1.5707965f));
  EXPECT_EQ(0, AngleToUnits(0.0f));
  EXPECT_EQ(-15707, AngleToUnits(-3.141593f));   // integer part of -15707.465
  EXPECT_NEAR(1.5708f, AngleFromUnits(7854), 1e-6);
  EXPECT_EQ(70, PercentOf(2.8f, 4.0f));
  // 66.67 percent is rounded, not cut off.
  EXPECT_EQ(67, PercentOf(2.0f, 3.0f));
}
