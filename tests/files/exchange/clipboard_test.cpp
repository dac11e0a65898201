// Cut, copy and paste through the real clipboard: the private format and the metafile picture,
// the failures of each clipboard call, hostile data in the private format, the OLE data formats
// and the link description; a second process reads what this one put there.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/memory.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/exchange/clipboard.h"
#include "files/exchange/metafile_export.h"
#include "files/print/print_links.h"
#include "files/print/print_preview.h"
#include "files/print/printer_dc.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"

namespace {

// Runs Cliphdl and ClipPaste against the real Windows clipboard, replacing what it held. With
// ClipMenuMode, Cliphdl puts the selection there and returns 1 or 0; with mode 1 it returns a
// handle for the one format asked for, which the test must free. The fixture feeds the drawing's
// extents through this array and fixes the scale at 1. Failures are injected through ClipboardApi,
// MemFaultLinks and MetafileCreate, all process-wide, so TearDown puts them back.
float ClipExtents[4];

class Clipboard : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    // The tests change the global print parameters; TearDown writes this copy back.
    kept_print_ = PrintParameters;
    PrintParameters.Faktor = 1;
    PrintParameters.Backgroundtyp = 0;
    PrintParameters.Shadow = PrintParameters.Highlight = 0;
    // A lambda that captures nothing can serve as a plain function pointer, so the extents have to
    // reach it through a global. With the first two at 0, the third and fourth are the width and
    // height, here 100 and 50 mm.
    PrintServiceLinks.ExtentsCompute = [](uint16_t, float e[4]) { memcpy(e, ClipExtents, sizeof ClipExtents); };
    ClipExtents[0] = ClipExtents[1] = 0, ClipExtents[2] = 100, ClipExtents[3] = 50;
    // Windows gives the same number for the same name throughout a session, which is how the
    // second process finds the data under this format.
    if (!AppState.ClipFormat) AppState.ClipFormat = (uint16_t)RegisterClipboardFormatA("Qorvanta_2");
    ClipboardApi = ClipboardApiDefault;
    view_ = View{};
    view_.MmPerPixelX = view_.MmPerPixelY = view_.PixelsPerMmX = view_.PixelsPerMmY = view_.Zoom = 1;
    // Starts without a file name: the OLE test expects no ObjectLink until it sets a path itself.
    FileSelection.FullPath[0] = 0;
  }
  void TearDown() override {
    ClipboardApi = ClipboardApiDefault;
    MemFaultLinks = MemFaultHooks{};
    MetafileCreate = CreateMetaFileA;
    PrintParameters = kept_print_;
    ExchangeTest::TearDown();
  }
  // Benzene-like: three atoms in a chain, two bonds, all selected.
  void Chain() {
    // The order fixes the record numbers the tests count on: atoms 1 to 3, then bonds 4 and 5. One
    // whole copy is therefore five records.
    a_ = MolAtom(10, 10, "C"), b_ = MolAtom(30, 10, "O"), c_ = MolAtom(50, 10, "N");
    ab_ = MolBond(a_, b_), bc_ = MolBond(b_, c_);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
  }
  // This query works without opening the clipboard, so it may be used at any point of a test.
  static bool Holds(UINT format) { return IsClipboardFormatAvailable(format) != 0; }
  // Puts bytes on the clipboard in the private format, as another program could.
  static void PutPrivate(const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard needs a moveable block. One of 0 bytes could not be locked, so empty input
    // goes out as a single byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    // From here on the block belongs to the system and must not be freed here.
    SetClipboardData(AppState.ClipFormat, block);
    CloseClipboard();
  }
  static std::string Private() {
    std::string out;
    if (!OpenClipboard(nullptr)) return out;
    if (HGLOBAL h = (HGLOBAL)GetClipboardData(AppState.ClipFormat)) {
      const char* p = (const char*)GlobalLock(h);
      // GlobalSize may exceed the size asked for when the block was made, so bytes can follow the
      // data; compare a prefix, not the whole string.
      out.assign(p, GlobalSize(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
  }
  // Copies the selection and returns the bits of the clipboard's metafile picture.
  std::string PictureBits() {
    // Stays empty when the copy fails or no picture is on the clipboard.
    std::string bits;
    if (Cliphdl(&view_, ClipMenuMode, 0) != 1 || !OpenClipboard(nullptr)) return bits;
    if (HGLOBAL h = (HGLOBAL)GetClipboardData(CF_METAFILEPICT)) {
      const METAFILEPICT* p = (const METAFILEPICT*)GlobalLock(h);
      // The first call, without a buffer, returns the size needed and the second fills it. The
      // metafile stays the clipboard's, so it is not deleted here.
      bits.resize(GetMetaFileBitsEx(p->hMF, 0, nullptr));
      GetMetaFileBitsEx(p->hMF, (UINT)bits.size(), &bits[0]);
      GlobalUnlock(h);
    }
    CloseClipboard();
    return bits;
  }
  View view_;
  PrintParameterSet kept_print_;
  int a_ = 0, b_ = 0, c_ = 0, ab_ = 0, bc_ = 0;
};

TEST_F(Clipboard, CopyThenPasteTwiceAppendsTwoCopies) {
  Chain();
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  EXPECT_TRUE(Holds(AppState.ClipFormat));
  EXPECT_TRUE(Holds(CF_METAFILEPICT));
  ASSERT_EQ(1, ClipPaste());
  ASSERT_EQ(1, ClipPaste());
  // Five original records and two pastes of five.
  ASSERT_EQ(15, ObjectBuffer.Count);
  for (int copy = 1; copy <= 2; ++copy) {
    // The first copy takes records 6 to 10 and the second 11 to 15. Bond 9 must therefore join
    // atoms 6 and 7, not the originals 1 and 2.
    const int base = 5 * copy;
    EXPECT_EQ(ObjAtom, Rec(base + 1).Type);
    EXPECT_EQ("O", Label(base + 2));
    EXPECT_EQ(ObjBond, Rec(base + 4).Type);
    EXPECT_EQ(base + 1, Rec(base + 4).Bond.Atom1) << "bonds point at their own copy's atoms";
    EXPECT_EQ(base + 2, Rec(base + 4).Bond.Atom2);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// A paste past the record limit adds nothing and says so once, like every other adder there.
TEST_F(Clipboard, APastePastTheRecordLimitAddsNothingWithOneMessage) {
  Chain();
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  // The buffer has to grow first, so that the count set next lies within what is allocated.
  ASSERT_NE(0, ObjBufEnsure(ObjBufMaxRequest, 0));
  // Leaves room for three records where the paste needs five. The count and the label text are
  // checked afterwards, so a paste that stopped halfway would show.
  ObjectBuffer.Count = ObjBufMaxRequest - 3;
  const uint16_t used = TextBuffer.Used;
  EXPECT_EQ(0, ClipPaste());
  EXPECT_EQ(ObjBufMaxRequest - 3, ObjectBuffer.Count);
  EXPECT_EQ(used, TextBuffer.Used);
  EXPECT_EQ(std::vector<std::string>{"Nicht genügend Speicher für Grafikpuffer"}, BoxTexts());
}

TEST_F(Clipboard, BondWithAnUnselectedAtomStaysOut) {
  Chain();
  // Bond bc_ stays selected but loses one of its atoms. The copy holds a_, b_ and ab_, which makes
  // 5 + 3 = 8 records after the paste.
  RecFlags(c_) &= ~FlagSelected;
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  ASSERT_EQ(1, ClipPaste());
  ASSERT_EQ(8, ObjectBuffer.Count) << "two atoms and their bond";
  EXPECT_EQ(ObjBond, Rec(8).Type);
  EXPECT_EQ(FlagSelected, Rec(bc_).ObjectFlags & FlagSelected) << "the drawing's own selection is kept";
  // The picture too: the same as with the bond unselected, unlike the whole chain's.
  ObjectBuffer.Count = 5;
  // Taken while bc_ is still selected and c_ is not; the next picture, with both unselected, must
  // match it bit for bit.
  const std::string loose = PictureBits();
  RecFlags(bc_) &= ~FlagSelected;
  EXPECT_EQ(loose, PictureBits());
  RecFlags(bc_) |= FlagSelected;
  RecFlags(c_) |= FlagSelected;
  // The counter-check: with the whole chain selected the bits must differ, or the equality above
  // would prove nothing.
  EXPECT_NE(loose, PictureBits());
}

TEST_F(Clipboard, PictureIsAnisotropicInHundredthsOfAMillimetre) {
  Chain();
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL h = (HGLOBAL)GetClipboardData(CF_METAFILEPICT);
  ASSERT_NE(nullptr, h);
  const METAFILEPICT* p = (const METAFILEPICT*)GlobalLock(h);
  EXPECT_EQ(MM_ANISOTROPIC, p->mm);
  // The extents of 100 by 50 mm in hundredths of a millimetre: 100 * 100 = 10000 and 50 * 100 =
  // 5000.
  EXPECT_EQ(10000, p->xExt);
  EXPECT_EQ(5000, p->yExt);
  EXPECT_GT(GetMetaFileBitsEx(p->hMF, 0, nullptr), 18u);
  GlobalUnlock(h);
  CloseClipboard();
}

TEST_F(Clipboard, DecliningTheShrinkingLeavesTheNativeData) {
  Chain();
  // A drawing 400 mm wide brings up the question about shrinking, and the queued answer declines
  // it. The copy still counts as done, without a picture and with the factor unchanged.
  ClipExtents[2] = 400;
  UiFake.Answers = {IDNO};
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  EXPECT_TRUE(Holds(AppState.ClipFormat));
  EXPECT_FALSE(Holds(CF_METAFILEPICT));
  EXPECT_EQ(1u, BoxTexts().size()) << "only the question";
  EXPECT_EQ(1.0f, PrintParameters.Faktor);
}

// These replacements keep the signatures of the Windows calls, so that they fit the function
// pointers in ClipboardApi.
BOOL WINAPI OpenFails(HWND) { return FALSE; }
BOOL WINAPI EmptyFails() { return FALSE; }
BOOL WINAPI CloseFails() {
  // Really closes before reporting failure; otherwise this process would go on holding the
  // clipboard and disturb the checks and cases that follow.
  CloseClipboard();
  return FALSE;
}
// A refused block is not taken over by the system, so it remains the caller's to free; the test
// checks this through StreamBlock.
HANDLE WINAPI SetFails(UINT, HANDLE) { return nullptr; }

TEST_F(Clipboard, EveryFailingCallIsToldAndTheClipboardClosed) {
  Chain();
  struct Case { int failing; const char* text; int result; } cases[] = {
      {0, "Fehler beim Öffnen des Clipboards", 0},
      {1, "Fehler beim Löschen des Clipboards", 0},
      {2, "Fehler beim Schließen des Clipboards", 0},
      {3, "Fehler beim Schreiben auf Clipboard", 0},
  };
  for (const Case& c : cases) {
    // Starts from the real calls each time, so that exactly one of them fails per case.
    ClipboardApi = ClipboardApiDefault;
    if (c.failing == 0) ClipboardApi.Open = OpenFails;
    if (c.failing == 1) ClipboardApi.Empty = EmptyFails;
    if (c.failing == 2) ClipboardApi.Close = CloseFails;
    if (c.failing == 3) ClipboardApi.Set = SetFails;
    EXPECT_EQ(c.result, Cliphdl(&view_, ClipMenuMode, 0)) << c.text;
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(1u, boxes.size()) << c.text;
    EXPECT_EQ(c.text, boxes[0]);
    EXPECT_EQ(nullptr, GetOpenClipboardWindow());
    // The window query also gives null when the clipboard was opened without a window, so the test
    // opens it as well.
    EXPECT_TRUE(OpenClipboard(nullptr)) << "closed after: " << c.text;
    CloseClipboard();
    EXPECT_EQ(nullptr, StreamBlock) << "a refused block is freed";
  }
}

// Replaces CreateMetaFileA, which likewise returns null on failure.
HDC WINAPI NoMetafile(LPCSTR) { return nullptr; }

// Memory and the metafile failing at each step: the native data cannot be had (nothing goes on the
// clipboard), or only the picture cannot (the native data stays there alone); a paste whose block
// cannot be locked appends nothing.
TEST_F(Clipboard, MemoryAndMetafileFailuresAreTold) {
  Chain();
  // The two picture cases recognise their block by the size of METAFILEPICT and let other blocks
  // through. The native data is thus made first and only the picture fails.
  struct Case {
    const char* name;
    void (*arrange)();
    int result;
    bool native, picture;
    const char* text;
  } cases[] = {
      // Data that cannot be made leaves the clipboard as it was: the stale block stays.
      {"no native block", [] { MemFaultLinks.Alloc = [](SIZE_T) { return false; }; }, 0, true, false,
       "Nicht genügend Speicher für Grafikpuffer"},
      {"native block not locked", [] { MemFaultLinks.Lock = [](HGLOBAL) { return false; }; }, 0, true, false,
       "Nicht genügend Speicher für Grafikpuffer"},
      {"no metafile", [] { MetafileCreate = NoMetafile; }, 1, true, false, "Fehler bei Öffnen der Metadatei"},
      {"no picture block", [] { MemFaultLinks.Alloc = [](SIZE_T n) { return n != sizeof(METAFILEPICT); }; }, 1, true,
       false, "Fehler beim Schreiben auf Clipboard"},
      {"picture block not locked",
       [] { MemFaultLinks.Lock = [](HGLOBAL h) { return GlobalSize(h) != sizeof(METAFILEPICT); }; }, 1, true, false,
       "Fehler beim Öffnen des Clipboards"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Known old data on the clipboard lets the test tell a clipboard left alone from one that was
    // emptied or refilled.
    PutPrivate("stale");
    UiFake.Boxes.clear();
    MemFaultLinks = MemFaultHooks{};
    MetafileCreate = CreateMetaFileA;
    c.arrange();
    EXPECT_EQ(c.result, Cliphdl(&view_, ClipMenuMode, 0));
    MemFaultLinks = MemFaultHooks{};
    MetafileCreate = CreateMetaFileA;
    EXPECT_EQ((std::vector<std::string>{c.text}), BoxTexts());
    EXPECT_EQ(c.native, Holds(AppState.ClipFormat));
    // After a failed copy, finding the private format is not enough: it must still be the old
    // block. The prefix is compared because the block may be longer than the text.
    if (!c.result) {
      EXPECT_EQ("stale", Private().substr(0, 5));
    }
    EXPECT_EQ(c.picture, Holds(CF_METAFILEPICT));
    EXPECT_EQ(nullptr, StreamBlock);
    EXPECT_EQ(nullptr, GetOpenClipboardWindow());
    EXPECT_EQ(5, ObjectBuffer.Count);
  }
  // The loop leaves old or partial data behind, so a good copy is made for the paste, whose
  // failure can then come from the lock alone.
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  UiFake.Boxes.clear();
  MemFaultLinks.Lock = [](HGLOBAL) { return false; };
  EXPECT_EQ(0, ClipPaste());
  MemFaultLinks = MemFaultHooks{};
  EXPECT_EQ((std::vector<std::string>{"Nicht genügend Speicher für Grafikpuffer"}), BoxTexts());
  EXPECT_EQ(5, ObjectBuffer.Count);
  EXPECT_EQ(nullptr, GetOpenClipboardWindow());
  EXPECT_TRUE(Holds(AppState.ClipFormat)) << "the block stays the clipboard's";
}

// A gradient background of the drawing is left out of the picture beside foreground objects when
// its two colours differ, and the user is told; the print parameters are as before afterwards.
TEST_F(Clipboard, GradientBesideForegroundObjectsIsLeftOutAndTold) {
  Chain();
  // One case is told and two are not. Foreground 1 with colours 0 and 175 brings the message;
  // equal colours, or no foreground object, bring none.
  struct Case { int16_t foreground; uint8_t top, bottom; bool told; } cases[] = {
      {1, 0, 175, true}, {1, 175, 175, false}, {0, 0, 175, false}};
  for (const Case& c : cases) {
    RecWrite(b_).ForegroundLevel = c.foreground;
    PrintParameters.Backgroundtyp = 2;
    PrintParameters.BackgroundColors[0] = c.top, PrintParameters.BackgroundColors[1] = c.bottom;
    // Copied after the case's own values are set, so the comparison also shows that Cliphdl puts
    // back whatever it changes for the picture.
    const PrintParameterSet before = PrintParameters;
    UiFake.Boxes.clear();
    EXPECT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
    EXPECT_EQ(0, memcmp(&before, &PrintParameters, sizeof before));
    EXPECT_TRUE(Holds(CF_METAFILEPICT));
    const std::vector<std::string> boxes = BoxTexts();
    if (c.told)
      EXPECT_EQ((std::vector<std::string>{"Kein Farbverlauf möglich bei Vordergrundobjekten!\r\n"
                                          "Einfarbigen Hintergrund wählen"}), boxes);
    else
      EXPECT_TRUE(boxes.empty()) << c.foreground << " " << (int)c.top;
  }
}

// OLE's bitmap: the print-preview page drawn at the canvas's client size; none without a canvas.
TEST_F(Clipboard, OleBitmapShowsThePreviewPageAtTheCanvasSize) {
  Chain();
  // Kept so that the real canvas returns right after the call, before an assertion can leave the
  // test.
  const HWND kept = ShellWindows.Canvas;
  ShellWindows.Canvas = nullptr;
  EXPECT_EQ(0, Cliphdl(&view_, 1, CF_BITMAP)) << "no canvas, no bitmap";
  // A popup without a border has a client area as large as the window, so the bitmap must measure
  // exactly 320 by 240.
  HWND canvas = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, canvas);
  ShellWindows.Canvas = canvas;
  HBITMAP bitmap = (HBITMAP)Cliphdl(&view_, 1, CF_BITMAP);
  ShellWindows.Canvas = kept;
  DestroyWindow(canvas);
  ASSERT_NE(nullptr, bitmap);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(320, info.bmWidth);
  EXPECT_EQ(240, info.bmHeight);
  // The page is white with the molecule's ink on it (at 1 pixel per mm, the atoms' labels).
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int white = 0, ink = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const COLORREF c = GetPixel(memory, x, y);
      // Each comparison adds 0 or 1. Ink means that red, green and blue are all below 128, so
      // smoothed edges of light grey do not count.
      white += c == RGB(255, 255, 255);
      ink += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
    }
  // A bitmap must be out of the device context before it can be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  // At least a quarter of the page, more than 19200 of its 76800 pixels, has to be white.
  EXPECT_GT(white, 320 * 240 / 4);
  EXPECT_GT(ink, 0);
}

TEST_F(Clipboard, HostileDataAppendsNothing) {
  Chain();
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  // A genuine copy is the raw material: half of it is the truncated input, and an overwritten copy
  // is the last one.
  const std::string good = Private();
  ASSERT_GT(good.size(), 40u);
  std::string past = good;
  // Every length field past the header stated far beyond the block.
  for (size_t k = 8; k + 4 < past.size(); k += 37) memset(&past[k], 0x7F, 4);
  const std::string inputs[] = {"", good.substr(0, good.size() / 2), std::string(300, '\xA5'), past};
  for (const std::string& in : inputs) {
    PutPrivate(in);
    UiFake.Boxes.clear();
    EXPECT_EQ(0, ClipPaste()) << in.size();
    EXPECT_EQ(5, ObjectBuffer.Count) << in.size();
    EXPECT_FALSE(UiFake.Boxes.empty()) << "the reader says why, " << in.size();
    // A refused paste must have closed the clipboard, or the next round could not put its data
    // there.
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
  }
}

TEST_F(Clipboard, OleModeRendersEachFormat) {
  Chain();
  // Cliphdl compares the requested format with these globals, so they need their numbers before
  // the first call.
  OleFormatNative = RegisterClipboardFormatA("Native");
  OleFormatOwnerLink = RegisterClipboardFormatA("OwnerLink");
  OleFormatObjectLink = RegisterClipboardFormatA("ObjectLink");
  HGLOBAL native = (HGLOBAL)Cliphdl(&view_, 1, (int)OleFormatNative);
  ASSERT_NE(nullptr, native);
  EXPECT_EQ(nullptr, StreamBlock) << "the handed-over block is the receiver's";
  EXPECT_EQ((UINT)GMEM_DDESHARE, GlobalFlags(native) & GMEM_DDESHARE);
  EXPECT_EQ(0, memcmp(GlobalLock(native), "#!6", 3));
  GlobalUnlock(native);
  GlobalFree(native);
  // The link to a file needs a path, whereas the owner link below is made without one and holds an
  // empty name in its place.
  EXPECT_EQ(0, Cliphdl(&view_, 1, (int)OleFormatObjectLink)) << "no ObjectLink without a file";
  HGLOBAL owner = (HGLOBAL)Cliphdl(&view_, 1, (int)OleFormatOwnerLink);
  ASSERT_NE(nullptr, owner);
  // Class, empty document name and item each end in a zero, and one more closes the list: 10 + 1 +
  // 0 + 1 + 6 + 1 + 1 = 20 bytes. The path "C:\a.qvz" adds 8 and makes 28 below.
  EXPECT_EQ(std::string("Qorvanta_3\0\0Figure\0\0", 20), std::string((const char*)GlobalLock(owner), 20));
  GlobalUnlock(owner);
  GlobalFree(owner);
  lstrcpyA(FileSelection.FullPath, "C:\\a.qvz");
  HGLOBAL object = (HGLOBAL)Cliphdl(&view_, 1, (int)OleFormatObjectLink);
  ASSERT_NE(nullptr, object);
  EXPECT_EQ(std::string("Qorvanta_3\0C:\\a.qvz\0Figure\0\0", 28), std::string((const char*)GlobalLock(object), 28));
  GlobalUnlock(object);
  GlobalFree(object);
  HGLOBAL picture = (HGLOBAL)Cliphdl(&view_, 1, CF_METAFILEPICT);
  ASSERT_NE(nullptr, picture);
  METAFILEPICT* p = (METAFILEPICT*)GlobalLock(picture);
  EXPECT_EQ(10000, p->xExt);
  // The metafile is an object of its own that freeing the block would not release. It goes first,
  // while the locked block still gives its handle.
  DeleteMetaFile(p->hMF);
  GlobalUnlock(picture);
  GlobalFree(picture);
  EXPECT_EQ(0, Cliphdl(&view_, 1, CF_TEXT));
}

TEST(LinkDescription, NamesEachWithAZeroAndOneMore) {
  HGLOBAL h = HLinkConstruct("K", "doc", "it");
  ASSERT_NE(nullptr, h);
  // Letters of the three names, then three closing zeros and the final one: 1 + 3 + 2 + 4 = 10.
  EXPECT_EQ(1u + 3 + 2 + 4, GlobalSize(h));
  EXPECT_EQ((UINT)GMEM_DDESHARE, GlobalFlags(h) & GMEM_DDESHARE) << "a block to share";
  EXPECT_EQ(std::string("K\0doc\0it\0\0", 10), std::string((const char*)GlobalLock(h), 10));
  GlobalUnlock(h);
  GlobalFree(h);
  EXPECT_EQ(nullptr, HLinkConstruct(nullptr, "doc", "it"));
}

// A second process of this test program reads both formats after this one put them there.
TEST_F(Clipboard, SecondProcessReadsBothFormats) {
  // The variable marks the second process, which runs this same test but only reads. Its fixture
  // starts with an empty drawing, so the paste must give exactly five objects. Without a buffer
  // the call returns 0 when the variable is not set.
  if (GetEnvironmentVariableA("QV_CLIPBOARD_PEER", nullptr, 0)) {
    EXPECT_TRUE(Holds(CF_METAFILEPICT));
    ASSERT_EQ(1, ClipPaste());
    EXPECT_EQ(5, ObjectBuffer.Count);
    return;
  }
  Chain();
  ASSERT_EQ(1, Cliphdl(&view_, ClipMenuMode, 0));
  ObjectBuffer.Count = 0;
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  // The quotes keep a path with spaces together, and the filter limits the second process to this
  // one test.
  std::string line = std::string("\"") + exe + "\" --gtest_filter=Clipboard.SecondProcessReadsBothFormats";
  // The second process writes its report into a file of its own, not among the lines of this run
  // (where its summary would stand for the suite's); it is shown when it failed.
  TempFolder folder;
  const std::string report = folder.File("peer.txt");
  // The handle must be inheritable, and CreateProcessA told to pass handles on, for the second
  // process to write into the report.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE out = CreateFileA(report.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, out);
  // A new process receives a copy of the environment as it stands at its start. The variable is
  // therefore set just around that call; left in place, it would send a repeated run of this test
  // down the reading branch.
  SetEnvironmentVariableA("QV_CLIPBOARD_PEER", "1");
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = si.hStdError = out;
  PROCESS_INFORMATION pi = {};
  const BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA("QV_CLIPBOARD_PEER", nullptr);
  CloseHandle(out);
  ASSERT_TRUE(started);
  const DWORD ended = WaitForSingleObject(pi.hProcess, 60000);
  // Stands as a failure if the exit code cannot be fetched.
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  // A second process that hangs is ended after the 60 seconds, so that it does not outlive the
  // test; the assertion on the wait comes after the handles are closed.
  if (ended != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  ASSERT_EQ(WAIT_OBJECT_0, ended) << TempFolder::Read(report);
  EXPECT_EQ(0u, code) << "the second process pasted five objects:\n" << TempFolder::Read(report);
}

}  // namespace
