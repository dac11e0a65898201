// Catalogs: drawing files picked in the open dialog's list, printed on the test printer's port with
// their names, comments and separator lines, several to a page.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/folder_iteration.h"
#include "files/print/catalog_layout.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "tests/files/print/print_fixture.h"
#include "tests/support/dib.h"

namespace {

std::string ListFolder;

// The open dialog as printing asks it: only its folder.
LRESULT CALLBACK FolderDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == CDM_GETFOLDERPATH) {
    lstrcpynA((char*)lparam, ListFolder.c_str(), (int)wparam);
    return (LRESULT)ListFolder.size() + 1;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// A landscape page as Ghostscript renders it, turned so that the paper's x runs to the right.
Picture Upright(const Picture& sideways) {
  Picture p;
  p.Width = sideways.Height;
  p.Height = sideways.Width;
  p.Pixels.resize(sideways.Pixels.size());
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) p.Pixels[(size_t)y * p.Width + x] = sideways.At(y, sideways.Height - 1 - x);
  return p;
}

class CatalogPrint : public PrintPage {
 protected:
  void SetUp() override {
    PrintPage::SetUp();
    if (!CommentBuffer.Handle) {
      ASSERT_EQ(1, CommentBufferCreate());
    }
    if (!FontFaces[0]) FontTableAllocate();
    ParameterSetsInit();
    PrintParameters.Faktor = 1;
    PrintParameters.XPosition = PrintParameters.YPosition = 1;
    PrintParameters.Portrait = 1;
    PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 175;
    ListFolder = ArtefactPath("catalog");
    CreateDirectoryA(ListFolder.c_str(), nullptr);
    WNDCLASSA c = {};
    c.lpfnWndProc = FolderDialogProc;
    c.lpszClassName = "QvCatalogDialog";
    RegisterClassA(&c);
    Dialog = CreateWindowA("QvCatalogDialog", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    List = CreateWindowA(WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    LVCOLUMNA column = {};
    SendMessageA(List, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
    Options = CatalogOptions;
    Tool = ToolState;
  }
  void TearDown() override {
    CatalogOptions = Options;
    ToolState = Tool;
    DestroyWindow(List);
    DestroyWindow(Dialog);
    PrintPage::TearDown();
  }
  // Writes a drawing of one frame with a comment into the catalog folder and lists it.
  void FileAdd(const std::string& name, float w, float h, const char* comment = "") {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    Frame(10, 20, w, h);
    CommentBufferSet(comment);
    FileSelection = FileSelectionRecord{};
    lstrcpynA(FileSelection.FileName, (ListFolder + "\\" + name).c_str(), sizeof FileSelection.FileName);
    uint32_t size = 0;
    ASSERT_EQ(1, FDrawingWrite(StreamFileKnown, 0, 1, &size)) << name;
    Listed(name);
  }
  // Writes bytes under name and lists it.
  void RawAdd(const std::string& name, const std::string& bytes) {
    FILE* f = fopen((ListFolder + "\\" + name).c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    Listed(name);
  }
  void Listed(const std::string& name) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = Items.size();
    item.pszText = (char*)name.c_str();
    SendMessageA(List, LVM_INSERTITEMA, 0, (LPARAM)&item);
    Items.push_back((int32_t)Items.size());
  }
  int Print() {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    return PrintDrawing(Dialog, List, Items.data(), (int)Items.size());
  }
  int Pages() {
    const std::string text = FileText(Ps);
    int n = 0;
    for (size_t at = text.find("%%Page:"); at != std::string::npos; at = text.find("%%Page:", at + 1)) ++n;
    return n;
  }
  // Dark pixels in the paper rectangle (mm from the printable area's corner).
  int Ink(const Picture& p, float left, float top, float right, float bottom) {
    int n = 0;
    for (int y = Py(top); y <= Py(bottom); ++y)
      for (int x = Px(left); x <= Px(right); ++x) {
        const COLORREF c = p.At(x, y);
        n += c != CLR_INVALID && GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
      }
    return n;
  }
  HWND Dialog = nullptr, List = nullptr;
  std::vector<int32_t> Items;
  CatalogOptionsRecord Options;
  ToolStateRecord Tool;
};

TEST_F(CatalogPrint, ThreeDrawingsShareAPageUnderTheirNames) {
  // The test sheet is 63 x 47 mm: on its side it holds three named drawings.
  PrintParameters.Portrait = 0;
  PageMeasure(0);
  const float widths[] = {20, 25, 30}, heights[] = {3, 4, 5};
  FileAdd("eins.qvz", widths[0], heights[0]);
  FileAdd("zwei.qvz", widths[1], heights[1]);
  FileAdd("drei.qvz", widths[2], heights[2]);
  CatalogOptions = {1, 0, 0, 1};   // Mit Dateinamen, Fortlaufend
  EXPECT_EQ(1, Print());
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(1, Pages());
  EXPECT_NE(std::string::npos, FileText(Ps).find("Qorvanta_3 <*.qvz>")) << "the document name";
  EXPECT_STREQ("drei.qvz", PrintDocumentName);
  EXPECT_EQ(nullptr, PrintBox);
  Picture sideways;
  ASSERT_TRUE(PostScriptRender(Ps, Dpi, &sideways));
  const Picture p = Upright(sideways);
  // Each drawing's slot: 9 mm of header on top of the first (name 7, gap 2), 14 on the later
  // ones (5 more), and 5 mm after each drawing.
  float slot = 0;
  for (int i = 0; i < 3; ++i) {
    const float header = i == 0 ? 9 : 14;
    const float top = slot + header;
    SCOPED_TRACE(i);
    EXPECT_GT(Ink(p, 0.5f, top - 0.2f, widths[i] - 0.5f, top + 0.2f), 0) << "the frame's top edge";
    EXPECT_EQ(0, Ink(p, 0.5f, top + 1, widths[i] - 1, top + heights[i] - 1)) << "inside the frame";
    EXPECT_GT(Ink(p, 1, slot + (i ? 5.5f : 0.5f), 19, top - 1), 20) << "the file name above it";
    EXPECT_EQ(0, Ink(p, widths[i] + 1, slot, PageW - 1, top + heights[i])) << "nothing right of it";
    slot = top + heights[i] + 5;
  }
  EXPECT_EQ(0, Ink(p, 0, slot, PageW - 1, PageH - 1)) << "the rest of the page is empty";
}

TEST_F(CatalogPrint, HeaderLinesAreObjectsAboveTheDrawingWithTheirMarkupQuoted) {
  FileAdd("a&b_c.qvz", 20, 10, "eins\nzwei & drei\nvier");
  FileAdd("x@y^z.qvz", 20, 10, "eins\nzwei & drei\nvier");
  CatalogOptions = {1, 1, 0, 0};   // name and comment, one drawing per page
  PrintParameters.Faktor = 2;
  EXPECT_EQ(1, Print());
  EXPECT_EQ(2, Pages());
  // The buffers hold the last file and its header objects.
  ASSERT_EQ(5, ObjectBuffer.Count);
  const float xmin = 10, ymin = 20, f = 2;
  const char* labels[] = {"eins", "zwei && drei", "vier", "x@@y^^z.qvz"};
  const float above[] = {13.75f, 10.25f, 6.75f, 19.25f};
  const float left[] = {5.25f, 5.25f, 5.25f, 2.0f};
  for (int k = 0; k < 4; ++k) {
    const ObjectRecord& r = Rec(2 + k);
    SCOPED_TRACE(k);
    EXPECT_EQ(ObjText, r.Type);
    EXPECT_STREQ(labels[k], RecLabel(r));
    EXPECT_FLOAT_EQ(ymin - above[k] / f, r.Text.OriginY);
    EXPECT_FLOAT_EQ(xmin + left[k] / f, r.Text.OriginX);
    EXPECT_FLOAT_EQ((k < 3 ? 3.5f : 4.0f) / f, r.Matrix[0]);
    EXPECT_EQ(0, r.Color);
  }
  EXPECT_EQ(ObjText, ToolState.CurrentTool) << "the tool of the last header object";
  EXPECT_EQ(0, memcmp(&FileHeaderCopies[HeaderOfDrawing], &FileHeaderBlock, sizeof FileHeaderBlock));
  // The drawing moved down 21.25 mm below the page's top (the picture is of the first page).
  Picture p;
  ASSERT_TRUE(PostScriptRender(Ps, Dpi, &p));
  EXPECT_GT(Ink(p, 0.5f, 21.25f - 0.2f, 39, 21.25f + 0.2f), 0);
  EXPECT_EQ(0, Ink(p, 0.5f, 21.25f + 1, 39, 21.25f + 19)) << "inside the frame";

  // A separator line across the page, 0.70 mm wide on paper at any Faktor.
  ObjectBuffer.Count = 0;
  CatalogOptions = {0, 0, 1, 0};
  PrintParameters.ScaleLineWidths = 1;
  EXPECT_EQ(1, Print());
  ASSERT_EQ(2, ObjectBuffer.Count);
  const ObjectRecord& line = Rec(2);
  EXPECT_EQ(ObjLine, line.Type);
  EXPECT_EQ(35, line.WidthWord);
  EXPECT_FLOAT_EQ(PageW / f, line.Line.Length);
  EXPECT_FLOAT_EQ(xmin, line.Line.OriginX);
  EXPECT_FLOAT_EQ(ymin - 5.7f / f, line.Line.OriginY);
}

TEST_F(CatalogPrint, ThirtyFourSmallDrawingsFillPagesTenMillimetresApart) {
  FileAdd("k0.qvz", 8, 2);
  for (int i = 1; i < 34; ++i) {
    const std::string name = "k" + std::to_string(i) + ".qvz";
    ASSERT_TRUE(CopyFileA((ListFolder + "\\k0.qvz").c_str(), (ListFolder + "\\" + name).c_str(), FALSE));
    Listed(name);
  }
  CatalogOptions = {0, 0, 0, 1};
  PrintParameters.Backgroundtyp = 1;   // no background when several share a page
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 60;
  EXPECT_EQ(1, Print());
  EXPECT_EQ(9, Pages()) << "four to a page of the 47 mm test sheet";
  EXPECT_STREQ("k33.qvz", PrintDocumentName);
  Picture p;
  ASSERT_TRUE(PostScriptRender(Ps, Dpi, &p));
  EXPECT_EQ(RGB(255, 255, 255), p.At(Px(40), Py(30)));
  // 10 mm apart: 2 mm of drawing, 5 of gap, 5 above the next one.
  for (float top : {0.0f, 12.0f, 24.0f}) EXPECT_GT(Ink(p, 1, top - 0.2f, 7, top + 0.2f), 0) << top;
  EXPECT_EQ(0, Ink(p, 1, 3, 7, 11));
  EXPECT_EQ(0, Ink(p, 1, 39, 7, PageH - 1)) << "four on the 47 mm sheet";
}

TEST_F(CatalogPrint, AFileThatIsNoDrawingOrCutShortPrintsAnEmptySlot) {
  FileAdd("gut.qvz", 30, 5);
  RawAdd("text.qvz", "kein Bild, nur Text\r\n");
  std::string whole = FileText(ListFolder + "\\gut.qvz");
  RawAdd("kurz.qvz", whole.substr(0, whole.size() / 2));
  FileAdd("auch.qvz", 30, 5);
  CatalogOptions = {0, 0, 0, 1};
  EXPECT_EQ(1, Print());
  EXPECT_EQ(1, Pages());
  Picture p;
  ASSERT_TRUE(PostScriptRender(Ps, Dpi, &p));
  // Drawing, two empty slots of 0 mm (each 5 mm of gap and 5 above), drawing.
  EXPECT_GT(Ink(p, 1, -0.2f, 29, 0.2f), 0);
  EXPECT_EQ(0, Ink(p, 0, 6, PageW - 1, 34));
  EXPECT_GT(Ink(p, 1, 35 - 0.2f, 29, 35 + 0.2f), 0);
  EXPECT_EQ(nullptr, PrintBox);
}

TEST_F(CatalogPrint, AFileThatCannotBeOpenedEndsTheJobWithItsName) {
  FileAdd("da.qvz", 30, 10);
  Listed("fehlt.qvz");
  CatalogOptions = {1, 0, 0, 1};
  EXPECT_EQ(0, Print());
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Öffnen von: fehlt.qvz", UiFake.Boxes[0].Text);
  EXPECT_EQ(0, Pages()) << "nothing was started";
  EXPECT_EQ(0, AbortDocCalls);
  EXPECT_EQ(nullptr, PrintBox);

  // On the second page: the started document is abandoned.
  UiFake.Boxes.clear();
  Items.clear();
  ListView_DeleteAllItems(List);
  CatalogOptions = {0, 0, 0, 0};
  Listed("da.qvz");
  Listed("fehlt.qvz");
  EXPECT_EQ(0, Print());
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ(nullptr, PrintBox);
  EXPECT_EQ(std::string::npos, FileText(Ps).find("%%EOF")) << "no document was ended";
  EXPECT_EQ(1, AbortDocCalls) << "the started document is abandoned";
}

TEST_F(CatalogPrint, CommentsOfMarkupOrLineFeedsGetEveryHeaderLine) {
  FileAdd("und.qvz", 20, 10, std::string(254, '&').c_str());
  CatalogOptions = {1, 1, 0, 0};
  EXPECT_EQ(1, Print());
  ASSERT_EQ(3, ObjectBuffer.Count);
  EXPECT_EQ(std::string(508, '&'), RecLabel(Rec(2)));
  EXPECT_STREQ("und.qvz", RecLabel(Rec(3)));

  Items.clear();
  ListView_DeleteAllItems(List);
  FileAdd("zeilen.qvz", 20, 10, std::string(254, '\n').c_str());
  EXPECT_EQ(1, Print());
  ASSERT_EQ(1 + 255 + 1, ObjectBuffer.Count) << "every line of the comment and the name";
  for (int k = 0; k < 255; ++k) EXPECT_STREQ("", RecLabel(Rec(2 + k))) << k;
  EXPECT_FLOAT_EQ(20 - ((255 - 0.5f) * 3.5f + 5.0f), Rec(2).Text.OriginY);
  EXPECT_STREQ("zeilen.qvz", RecLabel(Rec(257)));
}

}  // namespace
