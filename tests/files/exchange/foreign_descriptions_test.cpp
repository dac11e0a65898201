// The descriptions the open dialog previews for foreign files: one fixture per format through the
// preview's hook, and the readers' edge cases from memory.
#include <string>
#include "files/comment_preview.h"
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/foreign_descriptions.h"
#include "files/exchange/import_driver.h"
#include "tests/files/exchange/exchange_fixture.h"

namespace {

// The comment block as text, its terminating zero included.
std::string Block() {
  std::string text;
  if (!CommentBuffer.Handle || CommentBuffer.Length <= 0) return text;
  const char* p = (const char*)GlobalLock(CommentBuffer.Handle);
  text.assign(p, CommentBuffer.Length);
  GlobalUnlock(CommentBuffer.Handle);
  return text;
}

class ForeignDescriptionsTest : public ExchangeTest {
 protected:
  void Empty() {
    CommentBufferSet("");
    CommentBuffer.Length = 0;
  }
  std::string FromMemory(const char* format, const std::string& text, int* result = nullptr) {
    Empty();
    FormatNameSet(format);
    ImportSourceMemory(text.data(), text.size());
    const int r = ForeignCommentRead();
    if (result) *result = r;
    ImportSourceClose();
    return Block();
  }
};

}  // namespace

TEST_F(ForeignDescriptionsTest, EachFormatThroughThePreviewHook) {
  const std::string z(1, '\0');
  struct Case {
    const char* file;
    const char* format;
    std::string want;
  } cases[] = {
      {"title.mol", "MDLMol", "Aus dem Labor: Benzol, gezeichnet\r\n" + z},
      {"sybyl.mol", "SYBYL", "Kommentar der Sybyl-Datei         " + z},
      {"comment.ml2", "SYBYL2", " Name: Probe\r\n   zweite Zeile\r\n" + z},
      {"comment.hin", "HyperChem", "Kommentar eins\r\nzwei\r\n" + z},
      {"alchemy.alc", "ALCHEMY", "Alchemy-Kommentar" + z},
      {"alchemy.alc", "HPGL", z},
      {"alchemy.alc", "TEST", z},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Empty();
    OFSTRUCT of;
    const HFILE file = OpenFile(DataPath(std::string("descriptions\\") + c.file).c_str(), &of, OF_READ);
    ASSERT_NE(HFILE_ERROR, file);
    ImportTokenRead(ExchangeState.ExchangeLine);   // wherever the file stood, it is read from its start
    ForeignDescriptionRead(file, c.format);
    _lclose(file);
    EXPECT_EQ(c.want, Block());
  }
  int r = 0;
  FromMemory("GIF", "GIF89a", &r);
  EXPECT_EQ(-1, r);
  EXPECT_EQ(0, CommentBuffer.Length);
}

TEST_F(ForeignDescriptionsTest, ThePreviewOfTheImportKindShowsTheDescription) {
  // The open dialog's preview, with the row of the chosen format and the file already read.
  strcpy(CurrentFileKind, "iex");
  FileSelection.ImportFormat = 5;   // SYBYL MOL2
  OFSTRUCT of;
  const HFILE file = OpenFile(DataPath("descriptions\\comment.ml2").c_str(), &of, OF_READ);
  ASSERT_NE(HFILE_ERROR, file);
  char sink[4096];
  while (_lread(file, sink, sizeof sink) > 0) {
  }
  FileCommentRead(file);
  _lclose(file);
  EXPECT_EQ(std::string(" Name: Probe\r\n   zweite Zeile\r\n") + '\0', Block());
  CurrentFileKind[0] = 0;
}

TEST_F(ForeignDescriptionsTest, ShortLinesMissingLinesAndTheLimit) {
  const std::string z(1, '\0');
  struct Case {
    const char* format;
    std::string text;
    int result;
    std::string want;
  } cases[] = {
      // First lines too short for the columns give the empty text.
      {"ALCHEMY", "    1 ATOMS,     0 BONDS", 0, z},
      {"ALCHEMY", std::string(41, 'x') + "\r\n", 0, z},
      {"SYBYL", "   1 MOL\r\n", 0, z},
      {"SYBYL", std::string(18, ' ') + "abc\r\n", 0, "abc" + z},
      {"SYBYL", std::string(18, ' ') + std::string(40, 'k') + "\r\n", 0, std::string(34, 'k') + z},
      // An empty third line; missing lines.
      {"MDLMol", "a\r\nb\r\n\r\n", 0, "\r\n" + z},
      {"MDLMol", "a\r\nb\r\n", 1, ""},
      {"ALCHEMY", "", 1, ""},
      {"SYBYL", "", 1, ""},
      // Marked lines: up to the first other line; a file of nothing else shows them all.
      {"SYBYL2", "@<TRIPOS>MOLECULE\r\n#spaet\r\n", 0, z},
      {"HyperChem", ";a\r\n;b\r\n;c", 0, "a\r\nb\r\nc\r\n" + z},
      {"HyperChem", ";a\r\n\r\n;b\r\n", 0, "a\r\n" + z},
      // The control characters a line keeps are no part of the description.
      {"MDLMol", "a\r\nb\r\nTi\x01tel\x7f\r\n", 0, "Titel\r\n" + z},
      {"HyperChem", ";ein\x02s\r\n", 0, "eins\r\n" + z},
      {"SYBYL", std::string(18, ' ') + "a\x03" "bc\r\n", 0, "abc" + z},
      // Cut so that the terminating zero still fits the block.
      {"HyperChem", ";" + std::string(200, 'h') + "\r\n;" + std::string(200, 'i') + "\r\n", 0,
       std::string(200, 'h') + "\r\n" + std::string(52, 'i') + z},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format + (": " + c.text.substr(0, 40)));
    int r = -5;
    EXPECT_EQ(c.want, FromMemory(c.format, c.text, &r));
    EXPECT_EQ(c.result, r);
  }
}
