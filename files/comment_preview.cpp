// The comment preview: finds the comment at the beginning of a drawing of any version, the
// [Header] comment of a settings file, or hands foreign files to the exchange code.
#include "files/comment_preview.h"
#include "files/document_state.h"
#include "files/drawing_layout.h"
#include "files/exchange/exchange_formats.h"
#include "files/exchange/foreign_descriptions.h"
#include "files/settings_format.h"
#include "core/messages.h"
#include <cstddef>
#include <cstring>

void (*ForeignDescriptionRead)(HFILE file, const char* format_name) = ForeignFileDescribe;

// Reads a u16 length and up to that many bytes into field (size bytes); bytes past the field
// are left in the file. A file that ends early gives the bytes that were there.
static void LengthAndBytesRead(HFILE file, char* field, size_t size) {
  uint8_t b[2];
  if (_lread(file, b, 2) != 2) return;
  size_t n = (size_t)(b[0] | b[1] << 8);
  if (n > size) n = size;
  if (n) _lread(file, field, (UINT)n);
}

static void NativeCommentRead(HFILE file) {
  uint8_t magic[5];
  int version = 0;
  if (_llseek(file, 0, FILE_BEGIN) == 0 && _lread(file, magic, 5) == 5) version = DrawingMagicVersion(magic);
  if (!version) {
    CommentBufferSet("");
    return;
  }
  DrawingVersion = (uint16_t)version;
  FileHeaderRecord header = {};
  if (version >= 5) {
    // The writer puts the comment section first; the search steps by whole tags.
    for (;;) {
      char group[3];
      if (_lread(file, group, 3) != 3) return;
      if (memcmp(group, "/c/", 3) == 0) break;
    }
    LengthAndBytesRead(file, header.Comment, sizeof header.Comment);
  } else if (version == 4) {
    LengthAndBytesRead(file, header.Comment, sizeof header.Comment);
  } else {
    // Versions 2 and 3 carry the whole header block, the comment at its offset 76.
    LengthAndBytesRead(file, (char*)&header, sizeof header);
  }
  header.Comment[sizeof header.Comment - 1] = 0;
  CommentBufferSet(header.Comment);
}

void FileCommentRead(HFILE file) {
  Trace("->-> FileCommentRead");
  CommentBufferSet(" ");
  switch (FileKindFromText(CurrentFileKind)) {
    case KindDrawing:
    case KindLibrary:
    case KindCatalog:
    case KindTemplate:
    case KindSymbols:   // begins like a drawing; its header holds no "/c/", so the blank stays
      NativeCommentRead(file);
      break;
    case KindSettings:
      SettingsFileIO(0, 1, 0);
      CommentBufferSet(FileHeaderBlock.Comment);
      break;
    case KindExchange: {
      CommentBufferSet("");   // a file that describes nothing leaves no blank behind
      // Only the files of the rows the open dialog offers are described.
      const ExchangeFormat* format = ExchangeListFormat(ImportList, FileSelection.ImportFormat);
      if (format && format->DisplayName && ForeignDescriptionRead) ForeignDescriptionRead(file, format->Name);
      break;
    }
    default:
      break;
  }
  Trace("<-<- FileCommentRead");
}
