// What the print tests share: the test printer of the set-up script as WIN.INI's default printer
// (the value before the test comes back afterwards), a drawing of frames whose extents the tests
// state themselves, and Ghostscript to read back what went to the printer's port.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/drawing_fixture.h"

class PrintTest : public DrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets WIN.INI [windows] "Device" and forgets the printer chosen so far.
  static void DeviceSet(const char* value);
  // The test printer "Qorvanta PS" on its file port.
  static void TestPrinterSet() { DeviceSet("Qorvanta PS,WINEPS.DRV,FILE:"); }
  // A frame from (x, y) of w x h mm, 0.5 mm wide, colour 0; the extents grow to hold it.
  static int Frame(float x, float y, float w, float h, uint8_t fill = 177);
  std::string SavedDevice;
};

// AbortDoc as the print tests see it: counted (PrintTest installs it).
extern int AbortDocCalls;
int WINAPI CountedAbortDoc(HDC dc);

// The extents that printing measures in these tests: the union of the frames made by Frame (the
// selected ones only when asked).
void TestExtents(uint16_t selected_only, float extents[4]);

// A picture read back from a file.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<COLORREF> Pixels;
  COLORREF At(int x, int y) const {
    return x < 0 || y < 0 || x >= Width || y >= Height ? CLR_INVALID : Pixels[(size_t)y * Width + x];
  }
};
// Renders a PostScript file (Wine path) with Ghostscript at dpi into picture; false on failure.
bool PostScriptRender(const std::string& ps, int dpi, Picture* picture);
// The bounding box of the pixels darker than the threshold in every channel; left > right when none.
RECT InkBox(const Picture& picture, int threshold = 128);
// The whole text of a file.
std::string FileText(const std::string& path);

// The test printer's page metrics; each test's job goes to <test name>.ps among the artefacts.
class PrintPage : public PrintTest {
 protected:
  void SetUp() override;
  // Takes the page metrics of the orientation (portrait non-zero: portrait).
  void PageMeasure(int portrait);
  std::string Ps;
  float PageW = 0, PageH = 0, Dx = 1, Dy = 1;
  int Dpi = 300;
  POINT Offset = {0, 0};
  // Prints and renders at the printer's resolution; the picture covers the physical sheet.
  Picture PrintAndRender();
  // Paper mm from the printable area's corner to pixels of the rendered sheet.
  int Px(float mm) const { return (int)(mm * Dx + 0.5f) + Offset.x; }
  int Py(float mm) const { return (int)(mm * Dy + 0.5f) + Offset.y; }
};
