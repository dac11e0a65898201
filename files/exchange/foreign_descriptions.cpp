// Foreign-file descriptions for the comment preview.
#include "files/exchange/foreign_descriptions.h"
#include <cstring>
#include "files/document_state.h"
#include "files/exchange/exchange_formats.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"

namespace {

// The text of a description keeps one place of the comment block for its terminating zero.
enum { DescriptionLimit = 254 };

void Put(char c) {
  if (CommentBuffer.Length < DescriptionLimit) CommentCharAppend(c);
}
// A line's text: control characters, which the line keeps, are no part of a description.
void PutLineChar(char c) {
  if ((unsigned char)c >= 32 && c != 127) Put(c);
}
void PutText(const char* text) {
  for (const char* p = text; *p; ++p) PutLineChar(*p);
}
int Finish() {
  CommentCharAppend(0);
  return 0;
}

// From column from (1-based) of the first line, at most count characters; a shorter line gives
// the empty text.
int FirstLineColumns(size_t from, size_t count) {
  char* line = ExchangeState.ExchangeLine;
  if (ImportTokenRead(line) != 0) return 1;
  const size_t length = strlen(line);
  for (size_t k = from - 1; k < length && k < from - 1 + count; ++k) PutLineChar(line[k]);
  return Finish();
}

// The text after the marker of each leading line that begins with it, each followed by CR LF.
int MarkedLines(char marker) {
  char* line = ExchangeState.ExchangeLine;
  while (ImportTokenRead(line) == 0 && line[0] == marker) {
    PutText(line + 1);
    Put('\r');
    Put('\n');
  }
  return Finish();
}

}  // namespace

int AlchemyCommentRead() { return FirstLineColumns(42, ExchangeLineSize); }
int SybylCommentRead() { return FirstLineColumns(19, 34); }
int HyperChemCommentRead() { return MarkedLines(';'); }
int Sybyl2CommentRead() { return MarkedLines('#'); }
int HpglCommentRead() { return Finish(); }
int TestCommentRead() { return Finish(); }

int MdlMolCommentRead() {
  char* line = ExchangeState.ExchangeLine;
  for (int k = 0; k < 3; ++k)
    if (ImportTokenRead(line) != 0) return 1;
  PutText(line);
  Put('\r');
  Put('\n');
  return Finish();
}

int ForeignCommentRead() {
  const ExchangeFormat* format = ExchangeFormatNamed(ExchangeState.FormatName);
  ImportSeek(-2);
  return format && format->DescriptionReader ? format->DescriptionReader() : -1;
}

void ForeignFileDescribe(HFILE file, const char* format_name) {
  if (FormatNameSet(format_name) != 0) return;
  // The file an import is reading describes itself from the block at hand; any other file is the
  // source only while it is described, so that a later file under the same handle is read anew.
  if (file != HFILE_ERROR && file == ImportSourceFile()) {
    ForeignCommentRead();
    return;
  }
  ImportSourceFileSet(file);
  ForeignCommentRead();
  ImportSourceClose();
}
