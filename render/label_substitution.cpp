// Text variables in labels: "$key$" is replaced by the quoted text that follows the same key in
// the substitution table, "$$" stands for one dollar sign.
#include <cstring>
#include <string>
#include "core/memory.h"
#include "render/labels.h"

SubstitutionTableState SubstitutionTable = {};

// The table's text. It is kept in the ANSI character set of its file, the same set as the
// labels, so keys and replacements with umlauts compare and print unchanged.
static bool TableText(std::string* text) {
  if (!SubstitutionTable.Handle || SubstitutionTable.Length == 0) return false;
  const char* table = (const char*)MemLock(SubstitutionTable.Handle);
  if (!table) return false;
  size_t length = SubstitutionTable.Length;
  size_t block = GlobalSize(SubstitutionTable.Handle);
  if (length > block) length = block;
  length = strnlen(table, length);
  text->assign(table, length);
  GlobalUnlock(SubstitutionTable.Handle);
  return true;
}

// The replacement of key (the characters between its dollar signs) in the table; false when no
// entry matches or the table ends before its quoted replacement is complete.
static bool Lookup(const std::string& table, const char* key, size_t key_length, std::string* replacement) {
  size_t at = 0;
  for (;;) {
    size_t open = table.find('$', at);
    if (open == std::string::npos) return false;
    size_t close = table.find('$', open + 1);
    if (close == std::string::npos) return false;
    if (close - open - 1 == key_length && table.compare(open + 1, key_length, key, key_length) == 0) {
      size_t q1 = table.find('"', close + 1);
      if (q1 == std::string::npos) return false;
      size_t q2 = table.find('"', q1 + 1);
      if (q2 == std::string::npos) return false;
      replacement->assign(table, q1 + 1, q2 - q1 - 1);
      return true;
    }
    at = close + 1;   // the next key starts behind this one's closing dollar sign
  }
}

int SubstituteText(char* text, size_t capacity) {
  std::string table;
  if (!TableText(&table)) return 0;
  size_t length = std::strlen(text);
  if (capacity < length + 1) capacity = length + 1;
  int count = 0;
  size_t at = 0;
  std::string replacement;
  for (;;) {
    char* open = std::strchr(text + at, '$');
    if (!open) break;
    size_t p = open - text;
    if (text[p + 1] == '$') {
      std::memmove(text + p + 1, text + p + 2, length - p - 1);   // the NUL moves along
      --length;
      at = p + 1;
      continue;
    }
    char* close = std::strchr(text + p + 1, '$');
    if (!close) break;
    size_t key_length = close - open - 1;
    if (!Lookup(table, text + p + 1, key_length, &replacement)) break;
    size_t replaced = key_length + 2;
    size_t new_length = length - replaced + replacement.size();
    if (new_length + 1 > capacity) break;   // the label would overrun its buffer
    std::memmove(text + p + replacement.size(), text + p + replaced, length - p - replaced + 1);
    std::memcpy(text + p, replacement.data(), replacement.size());
    length = new_length;
    ++count;
    at = p + replacement.size();   // replacements are never scanned again
  }
  return count;
}
