// The import driver: the source, the seeks, the line reader, the comment appender, the reports
// and what an import leaves behind.
#include <algorithm>
#include <vector>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "files/comment_preview.h"
#include "files/exchange/foreign_descriptions.h"
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/temp_folder.h"

using ImportSourceTest = ExchangeTest;

TEST_F(ImportSourceTest, SeeksOverAMemorySource) {
  const std::string text = "abc";
  ImportSourceMemory(text.data(), text.size());
  char c = 0;
  EXPECT_EQ(0, ImportSeek(-1));
  ASSERT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ('a', c);
  EXPECT_EQ(0, ImportSeek(1));
  ASSERT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ('c', c);
  EXPECT_EQ(-1, ImportCharGet(&c));
  EXPECT_EQ(0, ImportSeek(-1));
  ASSERT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ('c', c);
  EXPECT_EQ(-2, ImportSeek(5));
  EXPECT_EQ(0, ImportSeek(0));
  EXPECT_EQ(0, ImportSeek(-2));
  ASSERT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ('a', c);
  // A NUL ends a text.
  const char with_nul[] = {'x', 0, 'y'};
  ImportSourceMemory(with_nul, 3);
  EXPECT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ(-1, ImportCharGet(&c));
}

TEST_F(ImportSourceTest, AFileIsReadInBlocksAndSeeksAcrossThem) {
  TempFolder folder;
  std::string text;
  // Two blocks and some, in lines of 49 letters.
  const int length = (2 * ImportSourceBlock / 50 + 20) * 50;
  for (int i = 0; i < length; ++i) text += i % 50 == 49 ? '\n' : (char)('a' + i % 26);
  HFILE file = _lopen(folder.Write("big.txt", text).c_str(), OF_READ);
  ASSERT_NE(HFILE_ERROR, file);
  ImportSourceFileSet(file);
  std::string back;
  char c;
  while (ImportCharGet(&c) == 0) back += c;
  EXPECT_EQ(text, back);
  ImportSeek(-2);
  for (int i = 0; i < ImportSourceBlock; ++i) ImportCharGet(&c);
  ImportSeek(-1);   // back over the block boundary
  ASSERT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ(text[ImportSourceBlock - 1], c);
  ASSERT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ(text[ImportSourceBlock], c);
  // Lines across a block boundary, and the start again after the last block.
  ImportSeek(-2);
  char line[256];
  std::string lines;
  while (ImportTokenRead(line) == 0) lines += std::string(line) + "\n";
  EXPECT_EQ(text, lines);
  ImportSeek(-2);
  ASSERT_EQ(0, ImportCharGet(&c));
  EXPECT_EQ(text[0], c);
  _lclose(file);
  ImportSourceClose();
}

TEST_F(ImportSourceTest, LinesTabsControlsAndLimits) {
  const std::string l252(252, 'a'), l253(253, 'b'), l300(300, 'c');
  const std::string text = l252 + "\r\n" + l253 + "\r\n" + l300 + "\r\nx\ty\x01z\r\nlast";
  ImportSourceMemory(text.data(), text.size());
  char line[256];
  ASSERT_EQ(0, ImportTokenRead(line));
  EXPECT_EQ(l252, line);
  ASSERT_EQ(0, ImportTokenRead(line));
  EXPECT_EQ(l253, line);
  ASSERT_EQ(0, ImportTokenRead(line));   // cut at the limit, the rest passed over
  EXPECT_EQ(std::string(253, 'c'), line);
  ASSERT_EQ(0, ImportTokenRead(line));
  EXPECT_STREQ("x y\x01z", line);   // a control character stays where it stands
  ASSERT_EQ(0, ImportTokenRead(line));   // a last line without a line end is a line
  EXPECT_STREQ("last", line);
  EXPECT_EQ(-1, ImportTokenRead(line));
  EXPECT_STREQ("", line);
  // A carriage return ends a line as a line feed does, alone, before a line feed and after other
  // carriage returns right before one; a NUL or an end mark right before a line's end is none of
  // the line, and within it is a character of it.
  const std::string cr = "1\r5000\r\r\n2\r\n3\r\r4\n5\x1A\r\n6\x1A" "7\x1A\r8\x1A";
  ImportSourceMemory(cr.data(), cr.size());
  for (const char* wanted : {"1", "5000", "2", "3", "", "4", "5", "6\x01" "7", "8"}) {
    ASSERT_EQ(0, ImportTokenRead(line));
    EXPECT_EQ(std::string(wanted), line);
  }
  EXPECT_EQ(-1, ImportTokenRead(line));
}

// A UTF-8 byte-order mark or an end mark where a line begins is no part of it (the text's start,
// also after a seek to the start, and each part of files joined into one); anywhere else, or a part
// of one, it stays.
TEST_F(ImportSourceTest, AByteOrderMarkOrEndMarkWhereALineBeginsIsPassedOver) {
  char line[256];
  struct Case {
    std::string Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"\xEF\xBB\xBF@<TRIPOS>MOLECULE\r\nx\xEF\xBB\xBF\r\n", {"@<TRIPOS>MOLECULE", "x\xEF\xBB\xBF"}},
      {"\xEF\xBB@\r\n", {"\xEF\xBB@"}},
      {"a\r\n\xEF\xBB\xBF\xEF\xBB\xBF" "b\n\x1A\xEF\xBB\xBF" "c\r\x1A\r\n\x1A", {"a", "b", "c"}},
      {"a\r\x1A" "b\r", {"a", "b"}},
      {"a\n\x1A", {"a"}},
      {"\xEF\xBB\xBF", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    ImportSourceMemory(c.Text.data(), c.Text.size());
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<std::string> read;
      while (ImportTokenRead(line) == 0) read.push_back(line);
      EXPECT_EQ(c.Lines, read);
      ImportSeek(-2);
    }
    ImportSourceClose();
  }
}

// Lines of every length, read from a file in blocks, are the lines of the text: tabs as blanks,
// carriage returns and NULs dropped, other control characters kept, at most 253 characters kept.
TEST_F(ImportSourceTest, FileLinesAcrossBlocksAreTheLinesOfTheText) {
  std::string text;
  for (int i = 0; i < 700; ++i) {
    text += std::string((size_t)(i * 7 % 300), (char)('a' + i % 26));
    if (i % 5 == 0) text += "\t\x01\x7f";
    // Within a line a NUL or an end mark is a character of it (as 0x01); right before the line's
    // end it is none. A carriage return ends a line, with the line feed after it.
    if (i % 13 == 0) text += "1\r5";
    if (i % 17 == 0) text += std::string("1\0\0" "5", 4);
    if (i % 19 == 0) text += "1\x1A" "5\x1A";
    if (i % 11 == 0) text += std::string(1, '\0');
    text += i % 7 == 0 ? "\r" : i % 3 ? "\r\n" : "\n";
  }
  text += "last\r";
  std::vector<std::string> wanted(1);
  const auto held = [](char c) { return c == '\r' || c == 0 || c == '\x1A'; };
  for (size_t k = 0; k < text.size(); ++k) {
    char c = text[k];
    if (c == '\n') {
      wanted.emplace_back();
      continue;
    }
    if (c == '\t') c = ' ';
    if (held(c)) {
      size_t e = k;
      bool returned = false;
      while (e < text.size() && held(text[e])) returned = returned || text[e++] == '\r';
      if (e == text.size() || text[e] == '\n') continue;
      if (returned) {
        if (c == '\r') wanted.emplace_back();
        continue;
      }
      c = '\x01';
    }
    if (wanted.back().size() < 253) wanted.back() += c;
  }
  if (wanted.back().empty()) wanted.pop_back();
  TempFolder folder;
  HFILE file = _lopen(folder.Write("lines.txt", text).c_str(), OF_READ);
  ASSERT_NE(HFILE_ERROR, file);
  ImportSourceFileSet(file);
  char line[256];
  std::vector<std::string> read;
  while (ImportTokenRead(line) == 0) read.push_back(line);
  _lclose(file);
  ImportSourceClose();
  EXPECT_EQ(wanted, read);
}

TEST_F(ImportSourceTest, TheCommentTakesAtMost255Characters) {
  CommentBufferSet("");
  for (int i = 0; i < 255; ++i) ASSERT_EQ(0, CommentCharAppend((char)('A' + i % 26)));
  EXPECT_EQ(0, CommentCharAppend('!'));
  CommentCharAppend(0);
  char text[400];
  CommentBufferGet(text, sizeof text);
  EXPECT_EQ(255u, strlen(text));
  EXPECT_EQ(nullptr, strchr(text, '!'));
}

class ImportRunTest : public ExchangeTest {
 protected:
  TempFolder folder_;
  void File(const std::string& text) {
    strcpy(FileSelection.FullPath, folder_.Write("plot.hpg", text).c_str());
  }
};

TEST_F(ImportRunTest, FailedReadingsLeaveTheDrawingAsItWas) {
  TestRecordAppend(ObjLine);
  TextBufAppend("vorher", 0);
  const uint16_t count = ObjectBuffer.Count, used = TextBuffer.Used;
  struct Case {
    const char* text;
    const char* format;
    const char* message;
  } cases[] = {
      {"Qorvanta 1.0", "HPGL", "Formatfehler"},
      {"IN;PD400,0;LBabc", "HPGL", "Formatfehler"},   // read whole, but a label without its end
      {"IN;PD400,0;", "PLOTXY", "Interner Filterfehler! Fehlernr.:  -1"},   // a name no reader has
  };
  for (const Case& c : cases) {
    File(c.text);
    EXPECT_EQ(0, ImportRun(c.format)) << c.text;   // nothing imported: the caller is told
    EXPECT_EQ(count, ObjectBuffer.Count) << c.text;
    EXPECT_EQ(used, TextBuffer.Used) << c.text;
    auto boxes = BoxTexts();
    ASSERT_EQ(1u, boxes.size()) << c.text;
    EXPECT_NE(std::string::npos, boxes[0].find(c.message)) << boxes[0];
  }
  // The S key aborts without a message.
  File("IN;PD400,0,400,400;");
  UiFakeKey('S', true);
  EXPECT_EQ(0, ImportRun("HPGL"));
  UiFakeKey('S', false);
  EXPECT_EQ(count, ObjectBuffer.Count);
  EXPECT_TRUE(BoxTexts().empty());
  // A file that cannot be opened: 0, and the access error.
  strcpy(FileSelection.FullPath, folder_.File("fehlt.hpg").c_str());
  EXPECT_EQ(0, ImportRun("HPGL"));
  EXPECT_EQ(std::vector<std::string>{"Fehler bei Zugriff auf externe Datei/Clipboard!"}, BoxTexts());
}

TEST_F(ImportRunTest, SkippedCommandsKeepTheObjectsAndSayS0) {
  File("IN;CA5;PD400,0;");
  EXPECT_EQ(1, ImportRun("HPGL"));
  EXPECT_EQ(1, ObjectBuffer.Count);
  auto boxes = BoxTexts();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find("nicht interpretierte HPGL-Befehle"));
}

TEST_F(ImportRunTest, ParametersAndToolAreRestoredAndTheNextRecordPrepared) {
  ToolState.CurrentTool = 4;
  ToolState.CurrentBondType = 3;
  ToolState.CurrentArrowStyle = 7;
  GraphicParameters.ColorNumber = 77;
  GraphicParameters.LineType = 0;
  FontParameters.Height[2] = 3.5f;
  const GraphicParameterSet graphic = GraphicParameters;
  const FontParameterSet font = FontParameters;
  File("IN;SP3;LT1;PD400,0;SI1,2;LBText\x03");
  EXPECT_EQ(1, ImportRun("HPGL"));
  ASSERT_EQ(2, ObjectBuffer.Count);
  EXPECT_EQ(64, Rec(1).Color);
  EXPECT_EQ(2, DashWordLineType(Rec(1).Line.DashWord));
  EXPECT_EQ(ObjText, Rec(2).Type);
  EXPECT_EQ(0, memcmp(&graphic, &GraphicParameters, sizeof graphic));
  EXPECT_EQ(0, memcmp(&font, &FontParameters, sizeof font));
  EXPECT_EQ(4u, ToolState.CurrentTool);
  EXPECT_EQ(3, ToolState.CurrentBondType);
  EXPECT_EQ(7, ToolState.CurrentArrowStyle);
  EXPECT_EQ(3u, ToolState.ConstructionIndex);
  EXPECT_EQ(ObjText, Rec(3).Type);   // the slot after the last object, as the canvas expects it
}

TEST_F(ImportRunTest, TheDescriptionReplacesTheCommentOnlyOfAReplacedDrawing) {
  static int calls;
  calls = 0;
  ForeignDescriptionRead = [](HFILE, const char*) { ++calls; };
  strcpy(CurrentFileKind, "iex");
  File("IN;PD400,0;");
  FileSelection.InsertIntoDrawing = 1;
  CommentBufferSet("Mein Kommentar");
  ImportRun("HPGL");
  char text[300];
  CommentBufferGet(text, sizeof text);
  EXPECT_STREQ("Mein Kommentar", text);
  EXPECT_EQ(0, calls);
  FileSelection.InsertIntoDrawing = 0;
  ImportRun("HPGL");
  EXPECT_EQ(1, calls);
  ForeignDescriptionRead = ForeignFileDescribe;
  CurrentFileKind[0] = 0;
}

// The description comes from the imported file itself: from the block the import read when the
// file is one block, from its start again when the import read past it, and never from the file
// imported before under the same handle.
TEST_F(ImportRunTest, AnImportedFileGivesItsOwnDescription) {
  auto molfile = [](const char* comment, int atoms) {
    char counts[64];
    snprintf(counts, sizeof counts, "%3d  0  0  0  0  0            999 V2000\r\n", atoms);
    std::string text = std::string("Name\r\n  Programm\r\n") + comment + "\r\n" + counts;
    for (int k = 0; k < atoms; ++k)
      text += "    1.0000    2.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n";
    return text + "M  END\r\n";
  };
  strcpy(CurrentFileKind, "iex");
  FileSelection.InsertIntoDrawing = 0;
  FileSelection.ImportFormat = 0;   // MDLMol
  struct Case {
    const char* name;
    const char* comment;
    int atoms;
  } cases[] = {{"a.mol", "Erste Datei", 3}, {"b.mol", "Zweite Datei", 3}, {"c.mol", "Lang", 999}, {"d.mol", "Kurz", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = molfile(c.comment, c.atoms);
    if (c.atoms == 999) {
      ASSERT_GT(text.size(), (size_t)ImportSourceBlock);
    }
    strcpy(FileSelection.FullPath, folder_.Write(c.name, text).c_str());
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    ASSERT_EQ(1, ImportRun("MDLMol"));
    EXPECT_EQ(c.atoms, ObjectBuffer.Count);
    char got[300];
    CommentBufferGet(got, sizeof got);
    EXPECT_EQ(std::string(c.comment) + "\r\n", got);
  }
  CurrentFileKind[0] = 0;
}

TEST_F(ImportRunTest, TheClipboardTextIsImportedAndAnEmptyClipboardSaysSo) {
  auto put = [](const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
      strcpy((char*)GlobalLock(block), text);
      GlobalUnlock(block);
      SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
  };
  FileSelection.ClipboardImport = 1;
  strcpy(FileSelection.FileTitle, "plot");
  put("IN;PD400,0,400,400;");
  EXPECT_EQ(1, ImportRun("HPGL"));
  EXPECT_EQ(2, ObjectBuffer.Count);
  EXPECT_STREQ("", FileSelection.FileTitle);
  EXPECT_TRUE(BoxTexts().empty());
  put(nullptr);
  strcpy(FileSelection.FileTitle, "plot");
  EXPECT_EQ(0, ImportRun("HPGL"));
  EXPECT_STREQ("plot", FileSelection.FileTitle);
  EXPECT_EQ(2, ObjectBuffer.Count);
  auto boxes = BoxTexts();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find("Fehler bei Zugriff"));
  // The import closed the clipboard again.
  EXPECT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}

// The record limit ends a reading with the one message the object buffer gives, whatever is
// still to come, and what was read before it stays in the drawing together with what was there.
TEST_F(ImportRunTest, APlotPastTheRecordLimitStopsWithOneMessageAndKeepsWhatFit) {
  const int mine = TestRecordAppend(ObjLine);
  RecWrite(mine).Line.Length = 7;
  std::string plot = "IN;PU0,0;";
  char element[48];
  for (int i = 0; plot.size() < 10000000; ++i) {
    snprintf(element, sizeof element, i % 3 == 2 ? "AA%d,0,45;" : i % 3 ? "CI%d;" : "PD%d,400;", i % 4000 + 1);
    plot += element;
  }
  File(plot);
  const DWORD start = GetTickCount();
  EXPECT_EQ(1, ImportRun("HPGL"));
  EXPECT_LT(GetTickCount() - start, 2000u);
  auto boxes = BoxTexts();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", boxes[0]);
  EXPECT_EQ(ObjBufMaxRequest, ObjectBuffer.Count);
  EXPECT_EQ(ObjLine, Rec(mine).Type);
  EXPECT_FLOAT_EQ(7, Rec(mine).Line.Length);
  EXPECT_EQ(ObjLine, Rec(mine + 1).Type);
  EXPECT_EQ(ObjCircle, Rec(mine + 2).Type);
}

// Every reader and element kind at the limit: one message for the whole import; a TEST
// description keeps the lines and texts it read, a molecule that does not fit whole is not made
// at all.
TEST_F(ImportRunTest, EveryReaderStopsAtTheRecordLimitWithOneMessage) {
  std::string points = "SHAPE OPEN;", texts, atoms = "COMPOUND;";
  for (int i = 0; i < 70000; ++i) points += "POINT " + std::to_string(i % 500) + " 7;";
  for (int i = 0; i < 300; ++i) texts += "TEXT 5 5 \"t\";SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;";
  for (int i = 1; i <= 300; ++i)
    atoms += "ATOM " + std::to_string(i) + " 0 0 \"C\";" + (i > 1 ? "BOND " + std::to_string(i - 1) + " " + std::to_string(i) + ";" : "");
  std::string molecule = DataRead("corpus\\1aeg_4ap.sdf");
  ASSERT_FALSE(molecule.empty());
  struct Case {
    const char* format;
    std::string text;
    uint32_t room;       // records free before the import
    uint32_t made;       // records the import makes
  } cases[] = {
      {"TEST", points, 100, 100},
      {"TEST", texts, 100, 100},
      {"TEST", atoms, 100, 0},
      {"HPGL", "IN;PD1,1;LBa\x03" "CI40;PD2,2;", 1, 1},
      {"MDLMol", molecule, 10, 0},
  };
  for (const Case& c : cases) {
    ASSERT_NE(0, ObjBufEnsure(ObjBufMaxRequest, 0));
    ObjectBuffer.Count = (uint16_t)(ObjBufMaxRequest - c.room);
    TextBuffer.Used = 0;
    File(c.text);
    // An import that stopped before its first object has imported nothing.
    EXPECT_EQ(c.made ? 1 : 0, ImportRun(c.format)) << c.format;
    auto boxes = BoxTexts();
    ASSERT_EQ(1u, boxes.size()) << c.format << " " << c.text.substr(0, 40);
    EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", boxes[0]);
    EXPECT_EQ(ObjBufMaxRequest - c.room + c.made, ObjectBuffer.Count) << c.format << " " << c.text.substr(0, 40);
  }
}

// Labels past the full text buffer: each such record gets an empty string of its own or one it
// shares, the message comes once, and freeing room and adding a label later changes no
// existing label.
TEST_F(ImportRunTest, LabelsPastTheFullTextBufferStayEmptyWhenRoomIsFreed) {
  strcpy(FileSelection.FullPath, folder_.File("etiketten.tst").c_str());
  for (const char* format : {"TEST", "HPGL"}) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    std::string text;
    std::vector<std::string> labels;
    for (int i = 0; i < 4300; ++i) {
      labels.push_back(std::to_string(i) + std::string(200, 'e'));
      text += format == std::string("TEST") ? "TEXT 10 10 \"" + labels.back() + "\";\r\n" : "LB" + labels.back() + "\x03";
    }
    File(text);
    EXPECT_EQ(1, ImportRun(format));
    ASSERT_EQ(4300, ObjectBuffer.Count);
    EXPECT_EQ(std::vector<std::string>{"Kein Platz im Textpuffer!"}, BoxTexts()) << format;
    std::vector<std::string> read;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      read.push_back(Label(i));
      EXPECT_LT(Rec(i).Text.LabelOffset, TextBuffer.Used) << format << " " << i;
    }
    const int stored = (int)(std::find(read.begin(), read.end(), "") - read.begin());
    EXPECT_GT(stored, 200) << format;
    for (int i = 0; i < 4300; ++i) EXPECT_EQ(i < stored ? labels[i] : "", read[i]) << format << " " << i;
    // The empty label of one record replaced (as an edit does) leaves the others' alone; a label
    // deleted frees room; the next label goes after the used text.
    EXPECT_EQ(0, TextBufDelete(4300));
    EXPECT_GT(TextBufDelete(1), 0);
    read[0] = "";
    File("TEXT 0 0 \"neu\";");
    FileSelection.InsertIntoDrawing = 1;
    EXPECT_EQ(1, ImportRun("TEST"));
    FileSelection.InsertIntoDrawing = 0;
    ASSERT_EQ(4301, ObjectBuffer.Count);
    EXPECT_EQ("neu", Label(4301));
    for (int i = 2; i <= 4300; ++i) ASSERT_EQ(read[i - 1], Label(i)) << format << " " << i;
    BoxTexts();
  }
}

TEST(ImportRows, ExtensionsAndFormatNames) {
  EXPECT_EQ(0, ImportRowForExtension("MOL"));
  EXPECT_EQ(2, ImportRowForExtension("hpg"));
  EXPECT_EQ(6, ImportRowForExtension("tst"));
  EXPECT_EQ(-1, ImportRowForExtension("qvz"));
  EXPECT_STREQ("HPGL", ImportFormatName(2));
  EXPECT_STREQ("TEST", ImportFormatName(6));
  EXPECT_EQ(nullptr, ImportFormatName(7));
}

// A held S key stops an import at once; a key pressed and let go waits in the queue, which is
// looked at no more often than every 50 ms, and stops the first import after that.
TEST_F(ImportRunTest, AQueuedSKeyStopsTheFirstImportThatLooksAfterTheGap) {
  File("IN;PD400,0,400,400;");
  UiFake.Ticks = 0x40000000;
  ASSERT_EQ(1, ImportRun("HPGL"));
  const uint16_t first = ObjectBuffer.Count;
  ASSERT_GT(first, 0);
  PostMessageA(nullptr, WM_KEYDOWN, 'S', 0);
  ASSERT_EQ(1, ImportRun("HPGL"));   // the queue was looked at a moment ago
  const uint16_t second = ObjectBuffer.Count;
  EXPECT_EQ(2 * first, second);
  UiFake.Ticks += 50;
  EXPECT_EQ(0, ImportRun("HPGL"));   // stopped: it has imported nothing
  EXPECT_EQ(second, ObjectBuffer.Count);
  MSG m;
  while (PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {}
  UiFakeKey('S', true);   // held: no look at the queue needed
  EXPECT_EQ(0, ImportRun("HPGL"));
  UiFakeKey('S', false);
  EXPECT_EQ(second, ObjectBuffer.Count);
  EXPECT_TRUE(BoxTexts().empty());
}
