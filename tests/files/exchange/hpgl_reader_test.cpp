// The HP-GL reader: commands, numbers, labels, pens and what it reports.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "core/memory.h"
#include "files/exchange/hpgl_reader.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"

namespace {

// An object as a description would give it: kind, start and end (or centre and radius).
struct Seen {
  int Kind;
  float X1, Y1, X2, Y2;
};

// Turns the stored records back into plot coordinates, so the expected values can be written as
// the plot file sees them. Records count from 1, and their y runs down the canvas, hence each y is
// taken from the canvas height.
std::vector<Seen> Objects() {
  std::vector<Seen> seen;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    const float h = TestCanvasHeight;
    if (r.Type == ObjLine) {
      // A line keeps its start, a direction and a length, so the end is start + direction *
      // length; y is flipped only after that sum.
      seen.push_back({ObjLine, r.Line.OriginX, h - r.Line.OriginY, r.Line.OriginX + r.Matrix[0] * r.Line.Length,
                      h - (r.Line.OriginY + r.Matrix[1] * r.Line.Length)});
    } else if (r.Type == ObjCircle) {
      seen.push_back({ObjCircle, r.Circle.OriginX, h - r.Circle.OriginY, r.Matrix[0], r.Matrix[3]});
    } else {
      seen.push_back({r.Type, r.Text.OriginX, h - r.Text.OriginY, 0, 0});
    }
  }
  return seen;
}

void ExpectObjects(const std::vector<Seen>& want, const std::string& input) {
  auto got = Objects();
  // Leaves this helper only, not the calling test; without it the loop would index past the end of
  // a shorter list.
  ASSERT_EQ(want.size(), got.size()) << input;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].Kind, got[i].Kind) << input << " #" << i;
    EXPECT_NEAR(want[i].X1, got[i].X1, 2e-3) << input << " #" << i;
    EXPECT_NEAR(want[i].Y1, got[i].Y1, 2e-3) << input << " #" << i;
    EXPECT_NEAR(want[i].X2, got[i].X2, 2e-3) << input << " #" << i;
    EXPECT_NEAR(want[i].Y2, got[i].Y2, 2e-3) << input << " #" << i;
  }
}

}  // namespace

using HpglTest = ExchangeTest;

// Without SC, 40 plotter units make one drawing unit, so PD4000,0 ends at x = 100. In the arc row
// the pen stands at 10,0 and the centre at 0,0, hence the radius 10. A label's position is the
// middle of its first character cell: 0.9375 and 1.35 are half the default width and height.
TEST_F(HpglTest, CommandsOfThePlotterLanguage) {
  struct Case {
    const char* input;
    // In these rows 0 is a plot read through, 1 an input that ends inside a label or a DT, 2 one
    // that yields no known command, and 3 one with objects but also a skipped command or a line
    // feed in a label. Objects read before a 1 are still in the buffer.
    int result;
    std::vector<Seen> objects;
  } cases[] = {
      {"IN;SP1;PU0,0;PD4000,0,4000,4000;", 0, {{ObjLine, 0, 0, 100, 0}, {ObjLine, 100, 0, 100, 100}}},
      {"PA;PU100,100;PR;PD40,0;", 0, {{ObjLine, 2.5f, 2.5f, 3.5f, 2.5f}}},
      {"CI400;", 0, {{ObjCircle, 0, 0, 10, 10}}},
      {"PU400,0;PD;AA0,0,90;", 0, {{ObjCircle, 0, 0, 10, 10}}},
      {"DT#;LBabc#", 0, {{ObjText, 0.9375f, 1.35f, 0, 0}}},
      {"pd400,400;", 0, {{ObjLine, 0, 0, 10, 10}}},
      {"XPD400,400;", 0, {{ObjLine, 0, 0, 10, 10}}},
      {"P D400,400;", 2, {}},
      {"PD10;PU20,20;", 0, {{ObjLine, 0, 0, 0.25f, 0.25f}, {ObjLine, 0.25f, 0.25f, 0.5f, 0.5f}}},
      {"PU400,400;XT;YT;", 0, {{ObjLine, 10, 10.9f, 10, 9.1f}, {ObjLine, 11.25f, 10, 8.75f, 10}}},
      {"", 2, {}},
      {"CA;CS;", 2, {}},
      {"CA;PD40,0;", 3, {{ObjLine, 0, 0, 1, 0}}},
      {"LBab\ncd\x03", 3, {{ObjText, 0.9375f, 1.35f, 0, 0}}},
      {"PD40,0;LBunterminated", 1, {{ObjLine, 0, 0, 1, 0}}},
      {"DT", 1, {}},
  };
  for (const Case& c : cases) {
    // Readings add to the buffers and carry the pen over, so without this reset a case lacking IN
    // would start where the one before stopped.
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    PlotterState = PlotterStateRecord{};
    EXPECT_EQ(c.result, ImportText("HPGL", c.input)) << c.input;
    ExpectObjects(c.objects, c.input);
  }
}

TEST_F(HpglTest, ScalingPensLabelsAndLineTypes) {
  ASSERT_EQ(0, ImportText("HPGL", "SC0,100,0,100;PU50,50;"));
  // SC spreads 0 to 100 over a field of 250 by 180 whose corner is 15.075, 13.025: 0.5 * 250 +
  // 15.075 = 140.075 and 0.5 * 180 + 13.025 = 103.025.
  EXPECT_NEAR(140.075f, PlotterState.PenX, 1e-3);
  EXPECT_NEAR(103.025f, PlotterState.PenY, 1e-3);

  ASSERT_EQ(0, ImportText("HPGL", "IN;PU400,0;PD;AA0,0,90;"));
  const ObjectRecord& arc = Rec(ObjectBuffer.Count);
  EXPECT_EQ(0, arc.Circle.StartAngle);
  // One radian is 5000 units, so 90 degrees are 7853.98. The sweep is negative because the canvas
  // y runs down, and adding a full turn makes it positive.
  EXPECT_EQ(23563, arc.Circle.EndAngle);   // trunc(-7853.98 + 0.5) + 31416
  EXPECT_NEAR(0, PlotterState.PenX, 1e-4);
  EXPECT_NEAR(10, PlotterState.PenY, 1e-4);

  ASSERT_EQ(0, ImportText("HPGL", "IN;LT2,2;SP3;PD400,0;SP9;PD0,0;SP0;PD40,0;"));
  const int n = ObjectBuffer.Count;
  EXPECT_EQ(1, DashWordLineType(Rec(n - 2).Line.DashWord));
  // The second number of LT is a percentage of the field's diagonal: 0.02 * sqrt(250 * 250 + 180 *
  // 180) = 6.16.
  EXPECT_NEAR(6.16f, DashWordSpacing(Rec(n - 2).Line.DashWord), 0.01f);
  EXPECT_EQ(64, Rec(n - 2).Color);
  EXPECT_EQ(64, Rec(n - 1).Color);   // pen 9 does not exist: pen 3 stays
  EXPECT_EQ(255, Rec(n).Color);

  ObjectBuffer.Count = 0;
  ASSERT_EQ(0, ImportText("HPGL", "IN;PU400,800;SI0.2,0.4;DI0,1;LBWert^2\x03"));
  ASSERT_EQ(1, ObjectBuffer.Count);
  EXPECT_EQ("Wert^2", Label(1));   // markup stays markup
  EXPECT_NEAR(10 + 1, Rec(1).Text.OriginX, 1e-4);
  EXPECT_NEAR(DrawY(20 + 2), Rec(1).Text.OriginY, 1e-4);
  EXPECT_NEAR(4.0f, FontParameters.Height[2], 1e-5);   // SI takes centimetres; the driver restores the sets
  // DI0,1 points up the plot, which is minus a quarter turn where y runs down.
  EXPECT_NEAR(-1.5707964f, FontParameters.Direction[1], 1e-5);
}

TEST_F(HpglTest, ThePenStateCarriesIntoTheNextReading) {
  ASSERT_EQ(0, ImportText("HPGL", "PU400,400;"));
  ASSERT_EQ(0, ImportText("HPGL", "PD800,400;"));
  ExpectObjects({{ObjLine, 10, 10, 20, 10}}, "second reading");
}

TEST_F(HpglTest, LabelsAreCutAtTheDescriptionsSize) {
  std::string label(2000, 'L');
  EXPECT_EQ(3, ImportText("HPGL", "LB" + label + "\x03"));
  ASSERT_EQ(1, ObjectBuffer.Count);
  EXPECT_EQ(std::string(255, 'L'), Label(1));
}

TEST_F(HpglTest, HugeAndDegenerateNumbersMakeNoObjects) {
  // 40 digits are beyond the float range; a degenerate IP makes the scale 0.
  EXPECT_EQ(0, ImportText("HPGL", "PD1234567890123456789012345678901234567890,0;PD0,0;"));
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_TRUE(std::isfinite(Rec(i).Line.Length));
  EXPECT_EQ(0, ObjectBuffer.Count);
  // The pen carries over between readings, so the huge position must not reach the next plot.
  PlotterState = PlotterStateRecord{};
  ObjectBuffer.Count = 0;
  ImportText("HPGL", "IP0,0,0,0;SC0,100,0,100;IP0,0,0,0;PU10,0;PD;AA0,0,90;CI5;");
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    EXPECT_TRUE(std::isfinite(Rec(i).Matrix[0])) << i;
    EXPECT_TRUE(std::isfinite(Rec(i).Circle.OriginX)) << i;
  }
}

// The object buffer grows by half its count at a time while a plot is read: a copy of the whole
// buffer every few hundred strokes would make the time per stroke grow with the plot.
TEST_F(HpglTest, ALargePlotGrowsTheBufferByHalvesNotByFixedSteps) {
  std::string plot = "IN;PU0,0;";
  char pair[32];
  for (int i = 0; i < 20000; ++i) {
    snprintf(pair, sizeof pair, "PD%d,%d;", (i * 37) % 8000, (i * 53) % 6000);
    plot += pair;
  }
  // A static needs no capture, which keeps the lambda below convertible to a plain function
  // pointer; it is zeroed separately because it outlives a repeated run of the test.
  static int blocks;
  blocks = 0;
  MemFaultLinks.Alloc = [](SIZE_T bytes) {
    if (bytes >= ObjBufInitialRecords * sizeof(ObjectRecord)) ++blocks;
    return true;
  };
  const int r = ImportText("HPGL", plot);
  MemFaultLinks.Alloc = nullptr;
  EXPECT_EQ(0, r);
  EXPECT_EQ(20000, ObjectBuffer.Count);
  // Twelve steps by half multiply the room about 130 times, while steps of 500 records would take
  // some 40 blocks for this plot.
  EXPECT_LE(blocks, 12);
}

TEST_F(HpglTest, AGnuplotPlotImportsWithAxesCurveAndLabels) {
  for (const char* name : {"gnuplot_sin.hpg", "gnuplot_two.hpg"}) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const std::string plot = DataRead(name);
    ASSERT_FALSE(plot.empty()) << name;
    ASSERT_EQ(0, ImportText("HPGL", plot)) << name;
    int lines = 0;
    std::vector<std::string> labels;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type == ObjLine) ++lines;
      if (Rec(i).Type == ObjText) labels.push_back(Label(i));
    }
    EXPECT_GT(lines, 100) << name;
    if (std::string(name) == "gnuplot_sin.hpg") {
      EXPECT_EQ((std::vector<std::string>{"-1", "-0.8", "-0.6", "-0.4", "-0.2", " 0", " 0.2", " 0.4", " 0.6", " 0.8", " 1",
                                          " 0", " 1", " 2", " 3", " 4", " 5", " 6", "sin(x)", "Sinus"}),
                labels);
      // The tick label "-1" sits left of the y axis, at the axis's lowest tick: 0.025 mm units of
      // SC0,10000,0,7500 over the default P1 and P2.
      int first = 0;
      for (int i = 1; i <= ObjectBuffer.Count && !first; ++i)
        if (Rec(i).Type == ObjText) first = i;
      // The field of 250 by 180 over 10000 by 7500 user units gives 0.025 and 0.024 per unit, so
      // the tick at 105, 105 lies at 17.7, 15.545. Half a character is added below because a label
      // is placed by its first cell's middle.
      const float x = 105 * 0.025f + 15.075f, y = 105 * 0.024f + 13.025f;
      EXPECT_NEAR(x + PlotterState.CharWidth / 2, Rec(first).Text.OriginX, 0.01f);
      EXPECT_NEAR(DrawY(y + PlotterState.CharHeight / 2), Rec(first).Text.OriginY, 0.01f);
    } else {
      EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), "Zeit"));
      EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), "Wert"));
      EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), "Gauss"));
    }
  }
}
