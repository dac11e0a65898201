// The exchange formats, one row each: the format name the drivers choose its reader, writer and
// description reader by, and what the import and export dialogs list it with (display name,
// extension, patterns, its row in each list). A new format is one new row here.
#pragma once
#include <cstddef>

struct ExchangeFormat {
  const char* Name;            // "MDLMol", ...; null for the metafile, which the export command
                               // draws from the view (ExportMetafile), not through the driver
  const char* DisplayName;     // 11 characters; null: listed in no dialog
  const char* Extension;       // without the dot: the row's default extension
  const char* ImportPatterns;  // the open dialog's patterns; null: "*." and the extension
  int ImportRow;               // its ImportFormat, -1 when it is not imported
  int ExportRow;               // its ExportFormat, -1 when it is not exported
  bool CommentField;           // the dialogs show the comment field for its files
  int (*Reader)();             // the import driver's reader, null: none
  int (*Writer)();             // the export driver's writer, null: none
  int (*DescriptionReader)();  // the open dialog's description of a file, null: none
};

// The two lists of the dialogs; the row of a format in them is ImportFormat or ExportFormat of
// FileSelection. The rows a dialog offers (with a display name) come first in its list.
enum ExchangeList { ImportList, ExportList };

// The format at row of the list, null for a row beyond it.
const ExchangeFormat* ExchangeListFormat(ExchangeList list, int row);
// The format of name (compared exactly), null for a name no row has.
const ExchangeFormat* ExchangeFormatNamed(const char* name);
// The patterns the list's dialog shows the format's files by ("*.mol;*.sdf"): on the import list
// its own patterns, else "*." and the extension.
void ExchangePatterns(const ExchangeFormat& format, ExchangeList list, char* text, size_t size);
// The first import row whose patterns end path, without case ("*.sdf" matches "a.SDF"); -1 for
// none.
int ImportRowForPath(const char* path);
