// The symbols at start-up.
#include "shell/symbol_labels.h"
#include "files/document_state.h"
#include "files/paths.h"
#include "files/symbol_file.h"
#include "shell/palettes.h"
#include <cstdio>

// Joins the symbol folder and name into a path, has SymbolFileRead read it, and on result 1 copies
// the list into the palette labels, each cut to fit LongSymbolBytes; the changed flag is cleared
// whatever the result.
int SymbolsStartupLoad() {
  char path[PathLength + FileTextLength + 2];
  snprintf(path, sizeof path, "%s\\%s", Paths.SymbolPath, FileKinds[KindSymbols].Name);
  const int read = SymbolFileRead(path);
  if (read == 0) FileKinds[KindSymbols].Name[0] = 0;
  if (read == 1)
    for (int i = 0; i < SymbolListCount() && i < LongSymbolCount; ++i)
      lstrcpynA(PaletteLongSymbols[i], SymbolListEntry(i), LongSymbolBytes);
  SymbolsChangedFlag = 0;
  return read;
}
