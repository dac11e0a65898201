// The clipboard's text as another program puts it there and reads it back.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>

// Empties the clipboard and puts text on it as CF_TEXT; false when the clipboard cannot be opened.
inline bool ClipboardTextPut(const std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  return true;
}

// The CF_TEXT on the clipboard, empty when there is none.
inline std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    text = (const char*)GlobalLock(h);
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}
