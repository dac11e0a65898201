// Document and file state: the changed marks, the comment block and the header stamps.
#include <gtest/gtest.h>
#include <cstring>
#include "files/document_state.h"
#include "core/memory.h"
#include "core/app_state.h"
#include "tests/support/ui_fakes.h"

namespace {

// Checks the global document state: what FDirtySet does to the changed marks, how the comment
// buffer behaves when memory runs out, what the header stamps write and how kind texts are
// matched. The fixture puts two real windows in the places of the main window and the alignment
// dialog, because FDirtySet depends on the one being visible and closes the other. Their shared
// window procedure counts close requests here, and the table test zeroes the count for each row.
int ClosesSeen = 0;
// Swallows WM_CLOSE after counting it. DefWindowProcA would destroy the window, and the later rows
// and TearDown still need it.
LRESULT CALLBACK CloseCounter(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE) {
    ++ClosesSeen;
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

class DocumentState : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CloseCounter;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QvDirtyProbe";
    // The class stays registered after a test, so later tests in the same process fail to register
    // it again and use the first registration.
    RegisterClassA(&wc);
    main_ = CreateWindowA("QvDirtyProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    align_ = CreateWindowA("QvDirtyProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    AppState.MainWindow = main_;
    AlignDialogWindow = align_;
  }
  void TearDown() override {
    // The globals let go of the windows before these are destroyed.
    AppState = AppStateRecord{};
    AlignDialogOpen = 0;
    AlignDialogWindow = nullptr;
    DestroyWindow(main_);
    DestroyWindow(align_);
  }
  HWND main_ = nullptr, align_ = nullptr;
};

TEST_F(DocumentState, DirtySetActsOnlyWhileVisibleAndUnlocked) {
  struct Case {
    bool visible; uint16_t lock; uint16_t dirty; uint16_t changed; int16_t align; uint16_t state;
    uint16_t dirty_after; uint16_t changed_after; int closes;
  } cases[] = {
      {true, 0, 0, 0, 0, 1, 1, 2, 0},
      {true, 0, 1, 2, 0, 0, 0, 0, 0},
      {true, 0, 0, 2, 0, 3, 1, 2, 0},   // other states mark dirty but leave the drawing's flag
      {true, 0, 0, 0, 1, 1, 1, 2, 1},   // an open alignment dialog is closed
      {false, 0, 0, 0, 1, 1, 0, 0, 0},  // hidden: nothing
      {true, 1, 1, 2, 1, 0, 1, 2, 0},   // locked: nothing
  };
  for (auto& c : cases) {
    ShowWindow(main_, c.visible ? SW_SHOWNA : SW_HIDE);
    AppState.ShowLock = c.lock;
    AppState.Dirty = c.dirty;
    DrawingChangedFlag = c.changed;
    AlignDialogOpen = c.align;
    ClosesSeen = 0;
    // The return value is the mark as it was before the call, also when the call changes nothing.
    EXPECT_EQ(c.dirty, FDirtySet(c.state));
    EXPECT_EQ(c.dirty_after, AppState.Dirty);
    EXPECT_EQ(c.changed_after, DrawingChangedFlag);
    // No message loop runs here, so only a close that is sent directly, not posted, gets counted.
    EXPECT_EQ(c.closes, ClosesSeen);
  }
  // TearDown does not reset this flag.
  DrawingChangedFlag = 0;
}

TEST_F(DocumentState, CommentBlockKeepsItsTextWhenItCannotGrow) {
  ASSERT_EQ(1, CommentBufferCreate());
  CommentBufferSet("Alter Kommentar");
  EXPECT_EQ(15, CommentBuffer.Length);
  // From here each reallocation is refused, so the longer text of 33 characters finds no room and
  // the old 15 must stay, text and length alike.
  MemFaultLinks.ReAlloc = [](SIZE_T) { return false; };
  CommentBufferSet("Ein viel l\xE4ngerer neuer Kommentar");
  MemFaultLinks.ReAlloc = nullptr;
  char text[64];
  EXPECT_EQ(1, CommentBufferGet(text, sizeof text));
  EXPECT_STREQ("Alter Kommentar", text);
  EXPECT_EQ(15, CommentBuffer.Length);
  // Room for three characters and the closing zero.
  char small[4];
  CommentBufferGet(small, sizeof small);
  EXPECT_STREQ("Alt", small);
  CommentBufferFree();
  EXPECT_EQ(0, CommentBufferGet(text, sizeof text));
  EXPECT_STREQ("", text);
}

TEST_F(DocumentState, HeaderStampsFixedWidthDatesAndTimes) {
  FileHeaderRecord header;
  // Filling with 'x' instead of zeros exposes a missing terminator, since strlen would then run
  // past the expected length.
  memset(&header, 'x', sizeof header);
  FileHeaderStamp(&header, 1);
  EXPECT_EQ(39u, strlen(header.Identification));
  EXPECT_EQ(8u, strlen(header.CreationDate));
  EXPECT_EQ('/', header.CreationDate[2]);
  EXPECT_EQ(':', header.CreationTime[5]);
  EXPECT_EQ('x', header.ChangeDate[0]);   // a new file gets only its creation stamp
  FileHeaderStamp(&header, 0);
  EXPECT_EQ(8u, strlen(header.ChangeTime));
}

TEST_F(DocumentState, KindTextsIgnoreCase) {
  EXPECT_EQ(KindSymbols, FileKindFromText("SYM"));
  EXPECT_EQ(KindExchange, FileKindFromText("iex"));
  EXPECT_EQ(KindDrawing, FileKindFromText("Qvz"));
  // The beginning of a known kind is not enough for a match.
  EXPECT_EQ(-1, FileKindFromText("qv"));
  EXPECT_EQ(-1, FileKindFromText(nullptr));
}

}  // namespace
