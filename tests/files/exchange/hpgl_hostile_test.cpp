// Damaged and hostile plot files: no crash, no hang, no read past the input, nothing but the
// reader's own results.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/import_driver.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/exchange/guarded_block.h"

using HpglHostileTest = ExchangeTest;

TEST_F(HpglHostileTest, MutatedPlotsAreReadWithinTheirBlock) {
  const std::vector<std::string> fixtures = {
      DataRead("gnuplot_sin.hpg"), DataRead("gnuplot_two.hpg"),
      "IN;SP2;PU0,0;PD4000,0,4000,4000;CI400;AA0,0,90;DT#;LBabc#SC0,100,0,100;PR;PD10,10;XT;YT;"};
  const std::vector<std::string> pieces = {
      "1234567890123456789012345678901234567890", "-99999999999999999999999999999999999.5",
      "LB" + std::string(2000, 'A'), "LB" + std::string(2000, 'B') + "\x03", "DT", "LB", "IP0,0,0,0;",
      "SC0,0,0,0;", "SC5,5,1,2;", ".......", "+-+-", "AA0,0,1e999;", std::string(300, ';')};
  // The fixed seed makes the runs repeatable, but the generator carries on from run to run, so a
  // failing run is reached only by replaying those before it.
  Mutator m(20261218);
  const int runs = 3000;
  DWORD slowest = 0;
  for (int run = 0; run < runs; ++run) {
    const std::string input = m.Mutate(fixtures[run % fixtures.size()], pieces);
    DWORD took = 0;
    const int r = ImportGuarded("HPGL", input, &took);
    slowest = std::max(slowest, took);
    ASSERT_TRUE(r == 0 || r == 1 || r == 2 || r == 3) << "run " << run << " result " << r;
    // The text after << is built only on failure, so Boxes[0] is not touched while the list is
    // empty.
    ASSERT_TRUE(UiFake.Boxes.empty()) << "run " << run << ": " << UiFake.Boxes[0].Text;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& o = Rec(i);
      // Entries 0 and 1 give a line's direction, 0 and 3 a circle's radii; a number that
      // overflowed on the way would show here as infinity or NaN.
      ASSERT_TRUE(std::isfinite(o.Matrix[0]) && std::isfinite(o.Matrix[1]) && std::isfinite(o.Matrix[3]))
          << "run " << run << " object " << i;
      if (o.Type == ObjText) {
        ASSERT_LE(strlen(RecLabel(o)), 255u) << "run " << run;
      }
      if (o.Type == ObjLine) {
        ASSERT_TRUE(std::isfinite(o.Line.OriginX) && std::isfinite(o.Line.Length)) << run;
      }
    }
  }
  // Bounds the slowest single import, so one input that nearly hangs cannot hide in an average.
  EXPECT_LT(slowest, 2000u);
}

TEST_F(HpglHostileTest, AClipboardBlockWithoutANulIsReadToItsEndOnly) {
  // The text is fifteen bytes with no zero behind it, and the byte after it lies on a no-access
  // page, so reading one too many faults.
  GuardedBlock block("IN;PD400,0;LBx\x03");
  ImportSourceMemory(block.Data(), block.Size());
  std::string read;
  char c;
  while (ImportCharGet(&c) == 0) read += c;
  EXPECT_EQ("IN;PD400,0;LBx\x03", read);
  ImportSourceClose();
}
