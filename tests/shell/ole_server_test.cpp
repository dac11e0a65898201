// The OLE server as a container meets it. No OLE 1 client exists on this platform, so the test
// plays both the library and the container: it calls the program's server, document and object
// method tables as the library would, with a client record whose callback notes every
// notification, on a real main frame with its menu, caption and command handler.
#include <gtest/gtest.h>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/app_init.h"
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/exchange/clipboard.h"
#include "files/file_dialog_state.h"
#include "files/ole/ole_embedded.h"
#include "files/ole/ole_object.h"
#include "files/ole/ole_records.h"
#include "files/ole/ole_server.h"
#include "files/ole/ole_startup.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "shell/startup.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The container: its client record first, so the library's pointer is the container's.
struct Container {
  OLECLIENT Client;
  OLECLIENTVTBL Methods;
  std::vector<int> Notes;
};
int CALLBACK ContainerCallBack(OLECLIENT* client, OLE_NOTIFICATION note, OLEOBJECT*) {
  reinterpret_cast<Container*>(client)->Notes.push_back(note);
  return 1;
}

// The library's side: what the program asked of it, and its answers.
struct LibraryRecord {
  std::vector<std::string> Calls;
  OLESTATUS Revoke = OLE_OK, Saved = OLE_OK;
} Library;
OLESTATUS WINAPI FakeRegister(LPCSTR, OLESERVER*, LHSERVER* handle, HINSTANCE, OLE_SERVER_USE) {
  *handle = 0x51;
  return OLE_OK;
}
OLESTATUS WINAPI FakeRevoke(LHSERVER) {
  Library.Calls.push_back("RevokeServer");
  return Library.Revoke;
}
OLESTATUS WINAPI FakeRegisterDoc(LHSERVER, LPCSTR, OLESERVERDOC*, LHSERVERDOC* handle) {
  *handle = 0xD0C;
  return OLE_OK;
}
OLESTATUS WINAPI FakeRevokeDoc(LHSERVERDOC) {
  Library.Calls.push_back("RevokeServerDoc");
  return OLE_OK;
}
OLESTATUS WINAPI FakeSaved(LHSERVERDOC) {
  Library.Calls.push_back("SavedServerDoc");
  return Library.Saved;
}

// The library calls the server's Release from inside the program's message dispatching.
enum { ReleaseMessage = WM_APP + 7 };
LRESULT CALLBACK LibraryWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == ReleaseMessage && OleContext.Server) {
    OLESERVER* s = reinterpret_cast<OLESERVER*>(OleContext.Server);
    s->lpvtbl->Release(s);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

std::string MenuText(HWND frame, UINT id) {
  char text[300] = "";
  GetMenuStringA(GetMenu(frame), id, text, sizeof text, MF_BYCOMMAND);
  return text;
}
std::string Caption(HWND w) {
  char text[400] = "";
  GetWindowTextA(w, text, sizeof text);
  return text;
}

// What a drawing is made of: each object's type, an atom's label, a bond's atoms and kind. (The
// placement after a hand-over moves the whole drawing, so positions are not compared.)
std::vector<std::string> DrawingNow() {
  std::vector<std::string> d;
  BuffersLock();
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    std::string s = std::to_string(r.Type);
    if (r.Type == ObjAtom) s += " " + std::string(RecLabel(r));
    if (r.Type == ObjBond)
      s += " " + std::to_string(r.Bond.Atom1) + "-" + std::to_string(r.Bond.Atom2) + " " + std::to_string(r.Bond.BondType);
    d.push_back(s);
  }
  return d;
}
std::string BoxTexts() {
  std::string s;
  for (const ShownBox& b : UiFake.Boxes) s += b.Text + " | ";
  return s;
}

// Benzene: six labelled atoms and six bonds, 12 objects.
void BenzolBuild() {
  BuffersLock();
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  std::vector<int> atoms;
  for (int i = 0; i < 6; ++i) atoms.push_back(MolAtom(50 + 10 * cosf(i * 1.0472f), 50 + 10 * sinf(i * 1.0472f), "C"));
  for (int i = 0; i < 6; ++i) MolBond(atoms[i], atoms[(i + 1) % 6], i % 2 ? BondDouble : BondSingle);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
}

// The drawing's native data, as a container would keep them.
HGLOBAL NativeOfDrawing() {
  BuffersLock();
  EXPECT_EQ(ClipNativeAlloc(0), 1);
  HGLOBAL block = StreamBlock;
  StreamBlock = nullptr;
  return block;
}

class OleHarness : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    UiFake.Boxes.clear();   // the fresh frame's note on the missing directories
    Library = LibraryRecord{};
    OleLibrary = {FakeRegister, FakeRevoke, FakeRegisterDoc, FakeRevokeDoc, FakeSaved};
    container_.Client.lpvtbl = &container_.Methods;
    container_.Methods.CallBack = ContainerCallBack;
    WNDCLASSA c = {};
    c.lpfnWndProc = LibraryWindowProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "QvOleLibrary";
    RegisterClassA(&c);
    library_ = CreateWindowA("QvOleLibrary", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    skip_ = SkipRegistration;
  }
  void TearDown() override {
    DestroyWindow(library_);
    UnregisterClassA("QvOleLibrary", GetModuleHandleA(nullptr));
    FOLEExit(&OleContext);
    if (OleNativeReceived) GlobalFree(OleNativeReceived);
    OleNativeReceived = nullptr;
    OleLibrary = OleLibraryDefault;
    OleStartFailed = 0;
    SkipRegistration = skip_;
    FrameTest::TearDown();
    AppState.Embedded = 0;
  }
  // The program started by a container with this command line.
  OLESERVER* Start(const char* line) {
    FOLEExit(&OleContext);
    AppState.CommandLine = line;
    AppState.Instance = GetModuleHandleA(nullptr);
    FApplicationInit(&AppState, nullptr);
    EXPECT_NE(OleContext.Server, nullptr);
    return reinterpret_cast<OLESERVER*>(OleContext.Server);
  }
  // Start, the new document and its object with the container's client.
  OLEOBJECT* Embed(OLESERVERDOC** doc_out = nullptr) {
    OLESERVER* server = Start("-Embedding");
    OLESERVERDOC* doc = nullptr;
    EXPECT_EQ(server->lpvtbl->Edit(server, 0x77, "Qorvanta_2", "benzol", &doc), OLE_OK);
    OLEOBJECT* object = nullptr;
    EXPECT_EQ(doc->lpvtbl->GetObject(doc, "", &object, &container_.Client), OLE_OK);
    if (doc_out) *doc_out = doc;
    return object;
  }
  // The posted messages; paints are skipped, so the canvas posts no placement.
  void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) break;
      if (m.message == WM_PAINT) {
        ValidateRect(m.hwnd, nullptr);
        continue;
      }
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  bool Routed(uint16_t id) const {
    for (const RoutedCommand& c : RoutedCommands)
      if (c.Id == id) return true;
    return false;
  }
  std::string BenzolFile() {
    BenzolBuild();
    const std::string path = folder_.File("benzol.qvz");
    EXPECT_TRUE(FileSelectionSet(path.c_str(), nullptr));
    uint32_t size = 0;
    EXPECT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
    return path;
  }
  Container container_;
  HWND library_ = nullptr;
  TempFolder folder_;
  int16_t skip_ = 1;
};

TEST_F(OleHarness, ANewEmbeddedDrawingFromCreateToExit) {
  OLESERVER* server = Start("-Embedding");
  EXPECT_EQ(AppState.Embedded, 1);
  EXPECT_EQ(AppState.ShowCommand, SW_HIDE);
  OLESERVERDOC* doc = nullptr;
  ASSERT_EQ(server->lpvtbl->Create(server, 0x77, "Qorvanta_2", "benzol", &doc), OLE_OK);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc, reinterpret_cast<OLESERVERDOC*>(OleCurrentDocument()));
  OLEOBJECT* object = nullptr;
  ASSERT_EQ(doc->lpvtbl->GetObject(doc, "Figure", &object, &container_.Client), OLE_OK);
  ASSERT_EQ(object->lpvtbl, &OleContext.ObjectMethods);
  ASSERT_EQ(doc->lpvtbl->SetHostNames(doc, "Container", "benzol"), OLE_OK);
  EXPECT_NE(Caption(Frame).find("benzol in Container"), std::string::npos) << Caption(Frame);
  EXPECT_EQ(MenuText(Frame, CmdSave), "&Aktualisieren Container");
  EXPECT_EQ(MenuText(Frame, CmdExit), "&Beenden und zu Container zurückkehren");
  ASSERT_EQ(object->lpvtbl->Show(object, TRUE), OLE_OK);
  EXPECT_TRUE(IsWindowVisible(Frame));
  // Show has posted the placement (taken here without running it).
  MSG posted;
  bool placed = false;
  while (PeekMessageA(&posted, Frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) placed |= posted.wParam == CmdPlaceNewObjects;
  EXPECT_TRUE(placed);

  // Native data in: the posted command reads them.
  BenzolBuild();
  const std::vector<std::string> benzol = DrawingNow();
  HGLOBAL native = NativeOfDrawing();
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ASSERT_EQ(object->lpvtbl->SetData(object, OleContext.NativeFormat, native), OLE_OK);
  EXPECT_EQ(OleUpdatePending, 1);
  bool adopted = false;
  while (!adopted && PeekMessageA(&posted, Frame, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    if (posted.wParam == CmdOleDataAdopt) {
      DispatchMessageA(&posted);
      adopted = true;
    }
  ASSERT_TRUE(adopted);
  EXPECT_EQ(OleNativeReceived, nullptr);
  EXPECT_EQ(DrawingNow(), benzol);
  EXPECT_EQ(AppState.Dirty, 0);
  Pump();

  // The user changes it and updates the container.
  FDirtySet(1);
  EXPECT_EQ(AppState.Dirty, 1);
  SendMessageA(Frame, WM_COMMAND, CmdSave, 0);
  EXPECT_EQ(Library.Calls, std::vector<std::string>{"SavedServerDoc"});
  EXPECT_EQ(AppState.Dirty, 0);
  // The library then fetches the data: the same records, read back into an empty drawing.
  HANDLE data = nullptr;
  ASSERT_EQ(object->lpvtbl->GetData(object, OleContext.NativeFormat, &data), OLE_OK);
  ASSERT_NE(data, nullptr);
  BuffersLock();
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ASSERT_EQ(StreamBlockLock(static_cast<HGLOBAL>(data)), 1);
  ASSERT_EQ(FDrawingRead(HFILE_ERROR, 0, 0, &CanvasView, StreamMemory, 0), 1);
  StreamBlockUnlock();
  GlobalFree(data);
  EXPECT_EQ(DrawingNow(), benzol);
  // A picture for the container's display.
  ASSERT_EQ(object->lpvtbl->GetData(object, CF_METAFILEPICT, &data), OLE_OK);
  METAFILEPICT* picture = static_cast<METAFILEPICT*>(GlobalLock(data));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
  EXPECT_NE(picture->hMF, nullptr);
  EXPECT_GT(picture->xExt, 0);
  DeleteMetaFile(picture->hMF);
  GlobalUnlock(data);
  GlobalFree(data);
  // The formats in the order the container asks for them.
  std::vector<UINT> formats;
  for (OLECLIPFORMAT f = object->lpvtbl->EnumFormats(object, 0); f; f = object->lpvtbl->EnumFormats(object, f))
    formats.push_back(f);
  EXPECT_EQ(formats, (std::vector<UINT>{OleContext.NativeFormat, OleContext.OwnerLinkFormat, CF_METAFILEPICT,
                                        CF_BITMAP, OleContext.ObjectLinkFormat}));

  // Exit: the drawing is unchanged, so the server is revoked at once; the library's Release
  // arrives while the program waits for it and closes the program.
  Library.Calls.clear();
  Library.Revoke = OLE_WAIT_FOR_RELEASE;
  PostMessageA(library_, ReleaseMessage, 0, 0);
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(UiFake.Boxes.empty()) << BoxTexts();
  EXPECT_EQ(Library.Calls, std::vector<std::string>{"RevokeServer"});
  EXPECT_FALSE(IsWindow(Frame));
  EXPECT_EQ(OleContext.Server->Released, 1);
  EXPECT_EQ(OleContext.Server->Document, nullptr);   // released by the server's Release
  EXPECT_TRUE(container_.Notes.empty());
}

TEST_F(OleHarness, ALinkedDrawingOpensAndAMissingOneFails) {
  const std::string path = BenzolFile();
  const std::vector<std::string> benzol = DrawingNow();
  std::string line = "-Embedding " + path;
  Start(line.c_str());
  EXPECT_EQ(OleContext.Server->Linked, 1);
  EXPECT_STREQ(AppState.DocumentName, path.c_str());
  ObjectBuffer.Count = 0;
  EXPECT_EQ(FFileInit(&AppState), 1);
  EXPECT_EQ(DrawingNow(), benzol);

  OLESERVER* server = reinterpret_cast<OLESERVER*>(OleContext.Server);
  ObjectBuffer.Count = 0;
  OLESERVERDOC* doc = nullptr;
  ASSERT_EQ(server->lpvtbl->Open(server, 0x88, path.c_str(), &doc), OLE_OK);
  EXPECT_EQ(reinterpret_cast<OleDocumentRecord*>(doc)->Document, 0x88);
  EXPECT_EQ(DrawingNow(), benzol);
  EXPECT_EQ(AppState.DocumentLoaded, 1);
  EXPECT_TRUE(UiFake.Boxes.empty()) << BoxTexts();

  doc = nullptr;
  const std::string missing = folder_.File("fehlt.qvz");
  EXPECT_EQ(server->lpvtbl->Open(server, 0x89, missing.c_str(), &doc), OLE_ERROR_OPEN);
  EXPECT_EQ(doc, nullptr);
  ASSERT_EQ(UiFake.Boxes.size(), 1u) << BoxTexts();
  EXPECT_EQ(UiFake.Boxes[0].Text.rfind("Fehler beim Öffnen von: ", 0), 0u) << UiFake.Boxes[0].Text;
  EXPECT_TRUE(DrawingNow().empty());
  // The template of a new drawing is opened the same way.
  EXPECT_EQ(server->lpvtbl->CreateFromTemplate(server, 0x8A, "Qorvanta_2", "x", missing.c_str(), &doc),
            OLE_ERROR_TEMPLATE);
  EXPECT_EQ(server->lpvtbl->CreateFromTemplate(server, 0x8A, "Qorvanta_2", "x", path.c_str(), &doc), OLE_OK);
  EXPECT_EQ(DrawingNow(), benzol);
}

// The container opens the linked drawing while the user is at work in the program: what the user
// had begun ends with the drawing it replaces. The zoom box is let go with its button; a bond being
// drawn goes, and the release that follows adds nothing to the drawing opened.
TEST_F(OleHarness, ALinkedDrawingOpenedEndsWhatTheUserHadBegun) {
  const std::string path = BenzolFile();
  const std::vector<std::string> benzol = DrawingNow();
  OLESERVER* server = Start(("-Embedding " + path).c_str());
  ShowWindow(Frame, SW_SHOWNOACTIVATE);
  AppActive = 1;   // the canvas takes presses only in the active program
  HWND canvas = ShellWindows.Canvas;
  OLESERVERDOC* doc = nullptr;

  ShortcutClick(ShortcutZoomBox);
  ASSERT_EQ(ToolState.ZoomBoxMode, 1);
  ASSERT_EQ(OwnButtonState(OwnButtonHandles.Shortcut[ShortcutZoomBox]), 1);
  ASSERT_EQ(server->lpvtbl->Open(server, 0x88, path.c_str(), &doc), OLE_OK);
  EXPECT_EQ(ToolState.ZoomBoxMode, 0);
  EXPECT_EQ(OwnButtonState(OwnButtonHandles.Shortcut[ShortcutZoomBox]), 0);

  ToolState.CurrentTool = 11;
  SendMessageA(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(40, 300));
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 300));
  SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 320));
  ASSERT_EQ(ToolState.Constructing, 1);
  doc = nullptr;
  ASSERT_EQ(server->lpvtbl->Open(server, 0x89, path.c_str(), &doc), OLE_OK);
  EXPECT_EQ(ToolState.Constructing, 0);
  EXPECT_EQ(ToolState.RubberDrawn, 0);
  SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, 330));
  SendMessageA(canvas, WM_LBUTTONUP, 0, MAKELPARAM(130, 330));
  EXPECT_EQ(DrawingNow(), benzol);
  AppActive = 0;
}

TEST_F(OleHarness, HostNamesSetCaptionMenuAndTwoAtoms) {
  OLESERVERDOC* doc = nullptr;
  Embed(&doc);
  OleDocumentRecord* record = reinterpret_cast<OleDocumentRecord*>(doc);
  doc->lpvtbl->SetHostNames(doc, "QvClientOne", "QvDocOne");
  doc->lpvtbl->SetHostNames(doc, "QvClientTwo", "QvDocTwo");
  EXPECT_EQ(GlobalFindAtomA("QvClientOne"), 0);
  EXPECT_EQ(GlobalFindAtomA("QvDocOne"), 0);
  EXPECT_EQ(GlobalFindAtomA("QvClientTwo"), record->ClientName);
  EXPECT_EQ(GlobalFindAtomA("QvDocTwo"), record->DocumentName);
  EXPECT_NE(Caption(Frame).find("QvDocTwo in QvClientTwo"), std::string::npos);
  EXPECT_EQ(MenuText(Frame, CmdSave), "&Aktualisieren QvClientTwo");

  // Names of 300 characters: every text is cut to what it holds.
  const std::string client(300, 'c'), name(300, 'd');
  EXPECT_EQ(doc->lpvtbl->SetHostNames(doc, client.c_str(), name.c_str()), OLE_OK);
  const std::string caption = Caption(Frame);
  EXPECT_LT(caption.size(), 256u);
  EXPECT_NE(caption.find("ddd"), std::string::npos);
  EXPECT_EQ(GlobalFindAtomA("QvClientTwo"), 0);
  EXPECT_EQ(GlobalFindAtomA(client.substr(0, 255).c_str()), record->ClientName);
  EXPECT_NE(record->ClientName, 0);
  const std::string update = MenuText(Frame, CmdSave), leave = MenuText(Frame, CmdExit);
  EXPECT_EQ(update.rfind("&Aktualisieren ccc", 0), 0u);
  EXPECT_LT(update.size(), 100u);
  EXPECT_EQ(leave.rfind("&Beenden und zu ccc", 0), 0u);
  EXPECT_LT(leave.size(), 130u);

  // The document's Release deletes both atoms; the normal texts come back by the menu switch.
  const ATOM client_atom = record->ClientName;
  EXPECT_EQ(doc->lpvtbl->Release(doc), OLE_OK);
  EXPECT_EQ(record->ClientName, 0);
  EXPECT_EQ(record->Object, nullptr);
  char buffer[300];
  EXPECT_EQ(GlobalGetAtomNameA(client_atom, buffer, sizeof buffer), 0u);
  MenuEmbeddingSet(nullptr, 0);
  EXPECT_EQ(MenuText(Frame, CmdSave), "&Speichern \bShift+F12");
  EXPECT_EQ(MenuText(Frame, CmdExit), "&Beenden \bAlt+F4");
}

TEST_F(OleHarness, ObjectMethodsVerbsProtocolAndNotifications) {
  OLESERVERDOC* doc = nullptr;
  OLEOBJECT* object = Embed(&doc);
  // The document's Save is the Update command; Close revokes the document at the library.
  EXPECT_EQ(doc->lpvtbl->Save(doc), OLE_OK);
  EXPECT_EQ(doc->lpvtbl->Close(doc), OLE_OK);
  EXPECT_EQ(Library.Calls, (std::vector<std::string>{"SavedServerDoc", "RevokeServerDoc"}));
  EXPECT_EQ(doc->lpvtbl->SetDocDimensions(doc, nullptr), OLE_OK);
  EXPECT_EQ(doc->lpvtbl->SetColorScheme(doc, nullptr), OLE_ERROR_PALETTE);
  EXPECT_EQ(doc->lpvtbl->Execute(doc, nullptr), OLE_ERROR_COMMAND);
  EXPECT_FALSE(IsWindowVisible(Frame));
  EXPECT_EQ(object->lpvtbl->DoVerb(object, 1, TRUE, TRUE), OLE_ERROR_DOVERB);
  EXPECT_FALSE(IsWindowVisible(Frame));
  EXPECT_EQ(object->lpvtbl->DoVerb(object, 0, FALSE, FALSE), OLE_OK);
  EXPECT_FALSE(IsWindowVisible(Frame));
  EXPECT_EQ(object->lpvtbl->DoVerb(object, 0, TRUE, FALSE), OLE_OK);
  EXPECT_TRUE(IsWindowVisible(Frame));

  EXPECT_EQ(object->lpvtbl->QueryProtocol(object, "StdFileEditing"), object);
  EXPECT_EQ(object->lpvtbl->QueryProtocol(object, "stdfileediting"), nullptr);
  EXPECT_EQ(object->lpvtbl->QueryProtocol(object, "StdExecute"), nullptr);
  EXPECT_EQ(object->lpvtbl->SetColorScheme(object, nullptr), OLE_ERROR_PALETTE);
  EXPECT_EQ(object->lpvtbl->SetBounds(object, nullptr), OLE_OK);
  EXPECT_EQ(object->lpvtbl->SetTargetDevice(object, GlobalAlloc(GMEM_MOVEABLE, 16)), OLE_OK);

  // Only native data are taken.
  BenzolBuild();
  const std::vector<std::string> benzol = DrawingNow();
  HGLOBAL picture = ClipPictureMake(&CanvasView, 0);
  ASSERT_NE(picture, nullptr);
  Pump();
  RoutedCommands.clear();
  EXPECT_EQ(object->lpvtbl->SetData(object, CF_METAFILEPICT, picture), OLE_ERROR_FORMAT);
  Pump();
  EXPECT_FALSE(Routed(CmdOleDataAdopt));
  EXPECT_EQ(DrawingNow(), benzol);
  METAFILEPICT* p = static_cast<METAFILEPICT*>(GlobalLock(picture));
  DeleteMetaFile(p->hMF);
  GlobalUnlock(picture);
  GlobalFree(picture);

  // The container hears of changes until it releases the object.
  OleObjectRecord* record = reinterpret_cast<OleObjectRecord*>(object);
  OLEClientNotify(record, OLE_CHANGED);
  EXPECT_EQ(container_.Notes, std::vector<int>{OLE_CHANGED});
  EXPECT_EQ(object->lpvtbl->Release(object), OLE_OK);
  EXPECT_EQ(record->Client, nullptr);
  OLEClientNotify(record, OLE_SAVED);
  OLEClientNotify(nullptr, OLE_SAVED);
  EXPECT_EQ(container_.Notes, std::vector<int>{OLE_CHANGED});

  // The server's Release closes the program also while its window is shown.
  OLESERVER* server = reinterpret_cast<OLESERVER*>(OleContext.Server);
  EXPECT_EQ(server->lpvtbl->Release(server), OLE_OK);
  MSG m;
  EXPECT_TRUE(PeekMessageA(&m, Frame, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  EXPECT_EQ(server->lpvtbl->Execute(server, nullptr), OLE_ERROR_COMMAND);
}

TEST_F(OleHarness, NativeDataThatCannotBeReadLeaveTheDrawing) {
  OLEOBJECT* object = Embed();
  BenzolBuild();
  HGLOBAL good = NativeOfDrawing();
  const SIZE_T size = GlobalSize(good);
  const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(good));
  std::vector<uint8_t> valid(bytes, bytes + size);
  GlobalUnlock(good);
  GlobalFree(good);
  // The same drawing with its first atom at an infinite x.
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) {
      RecWrite(i).Atom.OriginX = std::numeric_limits<float>::infinity();
      break;
    }
  HGLOBAL far_out = NativeOfDrawing();
  const uint8_t* far_bytes = static_cast<const uint8_t*>(GlobalLock(far_out));
  const std::vector<uint8_t> infinite(far_bytes, far_bytes + GlobalSize(far_out));
  GlobalUnlock(far_out);
  GlobalFree(far_out);
  std::vector<uint8_t> garbage(400);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = (uint8_t)(i * 37 + 11);
  struct Case { const char* Name; std::vector<uint8_t> Data; } cases[] = {
      {"empty", {}},
      {"cut short", std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2)},
      {"garbage", garbage},
      {"an atom at an infinite x", infinite},
  };
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  MolAtom(1, 2, "N");
  MolAtom(3, 4, "O");
  const std::vector<std::string> before = DrawingNow();
  for (const Case& c : cases) {
    UiFake.Boxes.clear();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.Data.size());
    if (!c.Data.empty()) {
      memcpy(GlobalLock(block), c.Data.data(), c.Data.size());
      GlobalUnlock(block);
    }
    ASSERT_EQ(object->lpvtbl->SetData(object, OleContext.NativeFormat, block), OLE_OK) << c.Name;
    Pump();
    EXPECT_EQ(OleNativeReceived, nullptr) << c.Name;
    EXPECT_EQ(UiFake.Boxes.size(), 1u) << c.Name << BoxTexts();
    EXPECT_EQ(DrawingNow(), before) << c.Name;
  }
}

TEST_F(OleHarness, ASecondHandOverBeforeTheCommandReplacesTheFirst) {
  OLEOBJECT* object = Embed();
  BenzolBuild();
  HGLOBAL first = NativeOfDrawing();
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  MolAtom(7, 7, "S");
  const std::vector<std::string> sulfur = DrawingNow();
  HGLOBAL second = NativeOfDrawing();
  ObjectBuffer.Count = 0;
  ASSERT_EQ(object->lpvtbl->SetData(object, OleContext.NativeFormat, first), OLE_OK);
  ASSERT_EQ(object->lpvtbl->SetData(object, OleContext.NativeFormat, second), OLE_OK);
  EXPECT_EQ(GlobalSize(first), 0u);   // freed when the second arrived
  EXPECT_EQ(OleNativeReceived, second);
  RoutedCommands.clear();
  Pump();
  int adopted = 0;
  for (const RoutedCommand& c : RoutedCommands) adopted += c.Id == CmdOleDataAdopt;
  EXPECT_EQ(adopted, 2);
  // The first command read the second block; the second found none and did nothing.
  EXPECT_EQ(DrawingNow(), sulfur);
  EXPECT_EQ(OleNativeReceived, nullptr);
  EXPECT_TRUE(UiFake.Boxes.empty()) << BoxTexts();
}

TEST_F(OleHarness, TheQuestionBeforeLeavingAChangedDrawing) {
  struct Case {
    bool Linked;
    int Answer;
    int Result;
    const char* Text;
    std::vector<int> Notes;
  } cases[] = {
      {false, IDCANCEL, 0, "Zeichnung wurde geändert!\nZeichnung in Container erst aktualisieren?", {}},
      {false, IDNO, 1, "Zeichnung wurde geändert!\nZeichnung in Container erst aktualisieren?", {}},
      {false, IDYES, 1, "Zeichnung wurde geändert!\nZeichnung in Container erst aktualisieren?", {OLE_CLOSED}},
      {true, IDCANCEL, 0, "Zeichnung wurde geändert! Abspeichern?", {}},
      {true, IDNO, 1, "Zeichnung wurde geändert! Abspeichern?", {}},
  };
  for (const Case& c : cases) {
    OLESERVERDOC* doc = nullptr;
    Embed(&doc);
    OleContext.Server->Linked = c.Linked;
    OleContext.Server->EmbeddedWithoutFile = !c.Linked;
    doc->lpvtbl->SetHostNames(doc, "Container", "benzol");
    container_.Notes.clear();
    UiFake.Boxes.clear();
    UiFake.Answers = {c.Answer};
    AppState.Dirty = 1;
    EXPECT_EQ(FCleanVerify(&AppState), c.Result) << c.Text << " " << c.Answer;
    ASSERT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_EQ(UiFake.Boxes[0].Text, c.Text);
    EXPECT_EQ(UiFake.Boxes[0].Style & 0xFF, (UINT)(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(container_.Notes, c.Notes);
  }
  // Unchanged: nothing is asked.
  AppState.Dirty = 0;
  UiFake.Boxes.clear();
  EXPECT_EQ(FCleanVerify(&AppState), 1);
  EXPECT_TRUE(UiFake.Boxes.empty()) << BoxTexts();
}

TEST_F(OleHarness, UpdatingALinkedDrawingWritesItsFileFirst) {
  const std::string path = BenzolFile();
  std::string line = "-Embedding " + path;
  Start(line.c_str());
  ShowWindow(Frame, SW_SHOWNORMAL);
  ASSERT_EQ(FFileInit(&AppState), 1);
  // Changed and saved: the file is written again (after the overwrite question), then the
  // library hears of it.
  MolAtom(9, 9, "Cl");
  AppState.Dirty = 1;
  UiFake.Answers = {IDYES, IDYES};
  EXPECT_EQ(FCleanVerify(&AppState), 1);
  EXPECT_EQ(AppState.Dirty, 0);
  EXPECT_EQ(Library.Calls, std::vector<std::string>{"SavedServerDoc"});
  EXPECT_NE(TempFolder::Read(path).find("Cl"), std::string::npos);

  // A file that cannot be written: 0, still changed, the library not told.
  Library.Calls.clear();
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  AppState.Dirty = 1;
  UiFake.Answers = {IDYES};
  UiFake.Boxes.clear();
  EXPECT_EQ(FFileSave(&AppState), 0);
  EXPECT_EQ(AppState.Dirty, 1);
  EXPECT_TRUE(Library.Calls.empty());
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The library refusing the saved document leaves it changed too.
  Library.Saved = OLE_ERROR_GENERIC;
  UiFake.Answers = {IDYES};
  EXPECT_EQ(FFileSave(&AppState), 0);
  EXPECT_EQ(AppState.Dirty, 1);
}

TEST_F(OleHarness, ExitRevokesTheServerAndWaitsForItsRelease) {
  Embed();
  ShowWindow(Frame, SW_SHOWNORMAL);
  // A changed drawing, the answer Cancel: the program stays and nothing is revoked.
  AppState.Dirty = 1;
  UiFake.Answers = {IDCANCEL};
  EXPECT_EQ(FFileExit(&AppState), 0);
  EXPECT_TRUE(Library.Calls.empty());
  // No: it closes without updating the container.
  UiFake.Answers = {IDNO};
  EXPECT_EQ(FFileExit(&AppState), 1);
  EXPECT_EQ(Library.Calls, std::vector<std::string>{"RevokeServer"});
  EXPECT_EQ(OleContext.Server->Server, 0);
  EXPECT_TRUE(container_.Notes.empty());
  // A revoked server is not revoked again.
  EXPECT_EQ(FFileExit(&AppState), 1);
  EXPECT_EQ(Library.Calls.size(), 1u);

  // The release wait ends when the Release arrives from a posted message.
  uint16_t released = 0;
  PostMessageA(library_, ReleaseMessage, 0, 0);
  OleContext.Server->Server = 0x51;
  EXPECT_EQ(FOLEReleaseWait(&OleContext.Server->Released, 0x51), 1);
  (void)released;
  MSG m;
  EXPECT_TRUE(PeekMessageA(&m, Frame, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  // A revocation the library refuses keeps the program.
  Library.Revoke = OLE_ERROR_GENERIC;
  AppState.Dirty = 0;
  EXPECT_EQ(FFileExit(&AppState), 0);
}

TEST_F(OleHarness, NewWhileEmbeddedAsksFirst) {
  Embed();
  ShowWindow(Frame, SW_SHOWNORMAL);
  BenzolBuild();
  AppState.Dirty = 1;
  UiFake.Answers = {IDCANCEL};
  SendMessageA(Frame, WM_COMMAND, CmdNew, 0);
  EXPECT_EQ(ObjectBuffer.Count, 12);   // cancelled: the drawing stays
  UiFake.Answers = {IDNO};
  SendMessageA(Frame, WM_COMMAND, CmdNew, 0);
  EXPECT_EQ(ObjectBuffer.Count, 0);
}

TEST_F(OleHarness, AFailedStartIsReportedAtCreationUnlessChecksAreSkipped) {
  for (int16_t skip : {0, 1}) {
    DestroyWindow(Frame);
    OleStartFailed = 1;
    SkipRegistration = skip;
    UiFake.Boxes.clear();
    Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
    ASSERT_NE(Frame, nullptr);
    bool shown = false;
    for (const ShownBox& b : UiFake.Boxes)
      shown |= b.Text == "Qorvanta ist nicht korrekt installiert!\r\nOriginalinstallation ist erforderlich!";
    EXPECT_EQ(shown, skip == 0);
  }
}

}  // namespace
