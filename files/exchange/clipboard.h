// Cut, copy and paste through the clipboard: the selection in the private drawing format (the
// native drawing stream) with a metafile picture for other programs, and the OLE server's data
// formats rendered one at a time by the same code.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

enum { ClipMenuMode = 0 };
// Mode 0 (Cut, Copy): the selected objects go on the clipboard in the private format and as
// CF_METAFILEPICT; 1 or 0 (after a message). Other modes (OLE): the whole drawing in the one
// format asked for; the data handle, or 0 when there is none.
INT_PTR Cliphdl(View* view, int mode, int format);
// Builds the native data block of the drawing (only its selection when only_selected) in
// StreamBlock; 1, or 0 after message 933.
int ClipNativeAlloc(uint16_t only_selected);
// Appends the drawing on the clipboard in the private format after the current objects: 1, or 0
// after one message (also for a drawing of no object) with nothing appended.
int ClipPaste();
// The OLE link description: class, document and item names each with a zero byte and one more
// zero byte, in a shareable block; null when a name is missing or memory is short.
HGLOBAL HLinkConstruct(const char* class_name, const char* document, const char* item);
// The METAFILEPICT block of the drawing (or its selection): mapping mode 8, the extents in
// 0.01 mm; null after a message or a declined shrinking.
HGLOBAL ClipPictureMake(const View* view, uint16_t selected_only);

// The OLE formats registered at start-up (0 until then).
extern UINT OleFormatNative, OleFormatOwnerLink, OleFormatObjectLink;

// The clipboard calls, which tests replace to make one fail.
struct ClipboardCalls {
  BOOL(WINAPI* Open)(HWND owner);
  BOOL(WINAPI* Empty)();
  BOOL(WINAPI* Close)();
  HANDLE(WINAPI* Set)(UINT format, HANDLE data);
};
extern ClipboardCalls ClipboardApi;
extern const ClipboardCalls ClipboardApiDefault;
