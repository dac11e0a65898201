// A memory DIB section to render into and read pixels from, 32 bits per pixel, top-down.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

struct TestDib {
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr;
  uint32_t* Bits = nullptr;
  int Width = 0, Height = 0;

  TestDib(int width, int height, COLORREF fill = RGB(255, 255, 255));
  ~TestDib();
  TestDib(const TestDib&) = delete;
  TestDib& operator=(const TestDib&) = delete;

  // The pixel as a COLORREF (0x00BBGGRR), so it compares with RGB().
  COLORREF Pixel(int x, int y) const;
  void Fill(COLORREF color);
  // Number of pixels that differ from color.
  int CountNot(COLORREF color) const;
  int Count(COLORREF color) const;
  // The pixels as they are now, to compare the picture with later.
  std::vector<uint32_t> Pixels() const;
  // Number of pixels that differ from those of another picture or of pixels kept before, place for
  // place (every pixel when the sizes differ). A test that compares two pictures saves both with
  // SaveBmp when they differ.
  int Differing(const TestDib& other) const;
  int Differing(const std::vector<uint32_t>& kept) const;
  // Saves the picture as a BMP file (a test artefact for a person to look at).
  bool SaveBmp(const std::string& path) const;
};

// Path of a test artefact in the build's artefact folder.
std::string ArtefactPath(const std::string& name);

// How many more GDI objects the process could make now (Wine does not count them in
// GetGuiResources): fonts are made until none is given, then all are deleted again. Two calls
// around some drawing tell whether it left an object behind.
int GdiHandlesFree();
