// The start-up load of the user's symbols (command 613): the symbol file named in the settings
// fills the first long-symbol labels of the chemistry palette.
#pragma once

// Reads SymbolPath\name of the symbol kind. A file that cannot be opened clears the name without a
// message; a file read fills labels 0 to count - 1 (at most 32), the others keep their texts.
// Returns SymbolFileRead's result.
int SymbolsStartupLoad();
