// Memory DIB sections for pixel tests.
#include "tests/support/dib.h"
#include <cstdio>
#include <vector>

// Holds a picture in a DIB section that GDI draws into through Dc and the methods read and write
// through Bits. GDI may batch its drawing, so GdiFlush comes before the memory is touched. The
// negative height puts the top row first, which makes pixel (x, y) Bits[y * Width + x]. Colours
// come in as COLORREF and are converted to the memory's order.
TestDib::TestDib(int width, int height, COLORREF fill) : Width(width), Height(height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  Dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  Bits = (uint32_t*)bits;
  OldBitmap = SelectObject(Dc, Bitmap);
  Fill(fill);
}

TestDib::~TestDib() {
  // A bitmap cannot be deleted while a context has it selected, so the old one goes back first.
  SelectObject(Dc, OldBitmap);
  DeleteObject(Bitmap);
  DeleteDC(Dc);
}

// Red and blue change places: RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000.
static uint32_t ToDib(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

COLORREF TestDib::Pixel(int x, int y) const {
  // CLR_INVALID equals no RGB() value, so a point outside fails every colour comparison.
  if (x < 0 || y < 0 || x >= Width || y >= Height) return CLR_INVALID;
  GdiFlush();
  uint32_t v = Bits[y * Width + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void TestDib::Fill(COLORREF color) {
  GdiFlush();
  for (int i = 0; i < Width * Height; ++i) Bits[i] = ToDib(color);
}

int TestDib::Count(COLORREF color) const {
  GdiFlush();
  int n = 0;
  for (int i = 0; i < Width * Height; ++i) n += (Bits[i] & 0xFFFFFF) == ToDib(color);
  return n;
}

int TestDib::CountNot(COLORREF color) const { return Width * Height - Count(color); }

std::vector<uint32_t> TestDib::Pixels() const {
  GdiFlush();
  return std::vector<uint32_t>(Bits, Bits + Width * Height);
}

// The fourth byte of a pixel is only partly set by GDI: only the colour counts.
static int PixelsDiffering(const uint32_t* a, const uint32_t* b, int n) {
  GdiFlush();
  int differ = 0;
  // The XOR keeps the bits that differ: 0xFF102030 and 0x00102030 count as equal.
  for (int i = 0; i < n; ++i) differ += ((a[i] ^ b[i]) & 0xFFFFFF) != 0;
  return differ;
}

int TestDib::Differing(const TestDib& other) const {
  if (other.Width != Width || other.Height != Height) return Width * Height;
  return PixelsDiffering(Bits, other.Bits, Width * Height);
}

int TestDib::Differing(const std::vector<uint32_t>& kept) const {
  // Kept pixels carry no width or height, so only their number can be checked.
  if (kept.size() != (size_t)Width * Height) return Width * Height;
  return PixelsDiffering(Bits, kept.data(), Width * Height);
}

bool TestDib::SaveBmp(const std::string& path) const {
  // Written with 24 bits per pixel: the fourth byte of a 32-bit pixel is only partly set by GDI,
  // and viewers would take it for transparency.
  GdiFlush();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  // BMP rows are padded to a multiple of four bytes: width 5 gives 15 bytes, stored as 16.
  const DWORD row = ((DWORD)Width * 3 + 3) & ~3u;
  const DWORD image = row * Height;
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + image;
  ih.biSize = sizeof ih;
  ih.biWidth = Width;
  ih.biHeight = -Height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biCompression = BI_RGB;
  bool ok = fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(&ih, sizeof ih, 1, f) == 1;
  std::vector<uint8_t> line(row, 0);
  for (int y = 0; ok && y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      uint32_t v = Bits[y * Width + x];
      line[x * 3] = v & 0xFF;
      line[x * 3 + 1] = (v >> 8) & 0xFF;
      line[x * 3 + 2] = (v >> 16) & 0xFF;
    }
    ok = fwrite(line.data(), row, 1, f) == 1;
  }
  // fclose stands first so that the file is closed after a failed write too, and its result counts
  // because it writes out what is still buffered.
  return fclose(f) == 0 && ok;
}

std::string ArtefactPath(const std::string& name) {
#ifdef QV_ARTEFACTS
  return std::string(QV_ARTEFACTS) + "/" + name;
#else
  return name;
#endif
}

int GdiHandlesFree() {
  std::vector<HFONT> fonts;
  // The cap ends the loop where the platform sets no lower limit; the result is then 200000.
  while (fonts.size() < 200000) {
    HFONT f = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    if (!f) break;
    fonts.push_back(f);
  }
  for (HFONT f : fonts) DeleteObject(f);
  return (int)fonts.size();
}
