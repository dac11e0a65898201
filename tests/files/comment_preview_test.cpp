// The comment preview of the file dialogs: drawings of every version, settings files, files that
// are no drawings, and the import kind.
#include "tests/files/drawing_file_fixture.h"
#include "files/comment_preview.h"
#include "files/exchange/foreign_descriptions.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include <cstring>
#include <string>

namespace {

// Runs FileCommentRead on files made on the spot and compares the text it leaves in the comment
// buffer with the expected one. PreviewOf sets the global file kind and path, passes an open
// handle and returns the buffer's text. The files come from StreamBuilder, the program's own
// drawing writer or the Windows profile functions, and the kind passed along decides which
// treatment is expected. The exchange test swaps a global function pointer for the length of its
// run.
class Preview : public DrawingFileTest {
 protected:
  // Previews path with the given kind; the comment buffer's text afterwards.
  std::string PreviewOf(const std::string& path, const char* kind, bool read_to_end = false) {
    lstrcpyA(CurrentFileKind, kind);
    lstrcpyA(FileSelection.FullPath, path.c_str());
    HFILE file = _lopen(path.c_str(), OF_READ);
    EXPECT_NE(HFILE_ERROR, file);
    // Leaves the file position at the end of the file, so the preview finds the comment only if it
    // moves the position back itself.
    if (read_to_end) {
      char sink[4096];
      while (_lread(file, sink, sizeof sink) > 0) {
      }
    }
    FileCommentRead(file);
    _lclose(file);
    char text[1024];
    CommentBufferGet(text, sizeof text);
    return text;
  }
};

// Returns the header record's bytes as they lie in memory. The record starts zeroed, and lstrcpynA
// cuts the comment to its field and ends it with a zero.
Bytes Header331(const char* comment) {
  FileHeaderRecord header = {};
  lstrcpyA(header.Identification, "Qorvanta");
  lstrcpynA(header.Comment, comment, sizeof header.Comment);
  return Bytes((const uint8_t*)&header, (const uint8_t*)&header + sizeof header);
}

TEST_F(Preview, DrawingsOfEveryVersionShowTheirComment) {
  LineAdd();
  CommentBufferSet("Benzol\r\nzweite Zeile");
  SelectFile("neu.qvz");
  uint32_t size = 0;
  ASSERT_EQ(1, FDrawingWrite(3, 0, 1, &size));
  // The section holds 300 characters and no closing zero, and 254 are expected back.
  const std::string long_comment(300, 'L');
  // The version 5 and 6 streams mark the comment with a "/c/" tag; those of versions 2 to 4 have
  // no tag, so length and bytes follow the magic at once. The cut header announces 331 bytes but
  // supplies 80.
  struct Case {
    const char* name;
    Bytes file;   // empty: the drawing just written
    const char* kind;
    std::string comment;
    uint16_t version;
    bool read_to_end;
  } cases[] = {
      {"written drawing", {}, "qvz", "Benzol\r\nzweite Zeile", 6, false},
      {"written drawing as a template", {}, "tpl", "Benzol\r\nzweite Zeile", 6, false},
      {"handle already read to its end", {}, "lib", "Benzol\r\nzweite Zeile", 6, true},
      {"version 5 after another section", StreamBuilder().Magic(5).Section("/Z/", {'z'}).Section("/c/", {'v', '5', 0}).Data,
       "kat", "v5", 5, false},
      {"version 4", StreamBuilder().Magic(4).Section("", {'a', 'l', 't', 0}).Data, "qvz", "alt", 4, false},
      {"version 3 header", StreamBuilder().Magic(3).Section("", Header331("Kopf")).Data, "qvz", "Kopf", 3, false},
      {"version 2 header cut short", StreamBuilder().Magic(2).U16(331).Raw(Header331("kurz").data(), 80).Data, "qvz",
       "kurz", 2, false},
      {"comment longer than the header field",
       StreamBuilder().Magic(6).Section("/c/", Bytes(long_comment.begin(), long_comment.end())).Data, "qvz",
       long_comment.substr(0, 254), 6, false},
      {"drawing without a comment section", StreamBuilder().Magic(6).Section("/t/", {}).Data, "qvz", " ", 6, false},
      {"text file with the drawing extension", StreamBuilder().Text("Hallo Welt, kein Bild").Data, "qvz", "", 1, false},
      {"substitution file", StreamBuilder().Magic(6).Section("/c/", {'s', 0}).Data, "sub", " ", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = PathOf("neu.qvz");
    if (!c.file.empty()) {
      path = PathOf("vorschau.qvz");
      FileWrite(path, c.file);
    }
    // A version the preview must leave alone when the file is no drawing.
    DrawingVersion = 1;
    EXPECT_EQ(c.comment, PreviewOf(path, c.kind, c.read_to_end));
    EXPECT_EQ(c.version, DrawingVersion);
  }
}

TEST_F(Preview, SettingsFilesShowTheirHeaderComment) {
  const std::string path = PathOf("einstellungen.ini");
  FileWrite(path, {});
  EXPECT_EQ("---", PreviewOf(path, "ini"));
  WritePrivateProfileStringA("Header", "Comment", "Labor 3", path.c_str());
  EXPECT_EQ("Labor 3", PreviewOf(path, "ini"));
}

// Carries the format name out of ForeignFake, which is a plain function and can capture nothing.
std::string foreign_format;
void ForeignFake(HFILE, const char* format_name) { foreign_format = format_name; }

TEST_F(Preview, ForeignFilesGoToTheExchangeCodeByTheChosenRow) {
  const std::string path = PathOf("molekuel.mol");
  FileWrite(path, StreamBuilder().Text("\n\nTitel\n").Data);
  ForeignDescriptionRead = ForeignFake;
  // Rows 0, 3 and 5 must reach the exchange code under the names given here. For row 6 the empty
  // string fits both no call and a call with an empty name.
  struct Case { int row; const char* format; } cases[] = {{0, "MDLMol"}, {3, "ALCHEMY"}, {5, "SYBYL2"}, {6, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Without this the name from the previous row could pass for this one's.
    foreign_format.clear();
    FileSelection.ImportFormat = c.row;
    // A file the exchange code describes with nothing (here every one) leaves no text, not
    // even the blank that the other kinds start from.
    EXPECT_EQ("", PreviewOf(path, "iex"));
    EXPECT_EQ(c.format, foreign_format);
    EXPECT_EQ(0, CommentBuffer.Length);
  }
  // The checks above are EXPECTs, which go on after a failure, so the real function is put back
  // even then.
  ForeignDescriptionRead = ForeignFileDescribe;
}

}  // namespace
