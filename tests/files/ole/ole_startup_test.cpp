// The OLE server's start-up: the command-line words, the registration with the library (played
// by a recorder that can refuse), the formats, the method tables and the first document.
#include <gtest/gtest.h>
#include "core/app_state.h"
#include "files/app_init.h"
#include "files/exchange/clipboard.h"
#include "files/ole/ole_object.h"
#include "files/ole/ole_records.h"
#include "files/ole/ole_server.h"
#include "files/ole/ole_startup.h"
#include "model/parameter_sets.h"
#include "tests/support/ui_fakes.h"
#include <string>
#include <vector>

namespace {

// Runs HListParse over a private, writable copy of the line, terminating zero included, because it
// takes a plain char pointer. The words are copied into strings before the list is freed, so the
// result depends on neither the list nor the buffer. A null list comes back as no words, just like
// an empty line.
std::vector<std::string> Words(const char* line) {
  std::vector<char> text(line, line + strlen(line) + 1);
  char** list = HListParse(text.data());
  std::vector<std::string> words;
  if (!list) return words;
  int n = 0;
  for (; list[n]; ++n) words.push_back(list[n]);
  // At most CommandWordLimit words may be stored. The entry at that index is read next, so the
  // list needs room for one entry more than the limit, zeroed even when fewer words were found.
  EXPECT_LE(n, CommandWordLimit);
  EXPECT_EQ(list[CommandWordLimit], nullptr);   // the list always ends with an empty entry
  LocalFree(list);
  return words;
}

// Joins n copies with single blanks and none at either end: Repeated("-a", 3) gives "-a -a -a".
std::string Repeated(const char* word, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(word);
  return s;
}

TEST(CommandWords, SplitAsTheServerReadsThem) {
  // 65 words are one past the limit of 64, and 70 are well past it. Both must be cut at the same
  // place.
  const std::string many = Repeated("-a", 65), seventy = Repeated("/w", 70);
  const std::string long_name = std::string(2000, 'n');
  struct Case { std::string Line; std::vector<std::string> Expected; } cases[] = {
      {"", {}},
      {"/embedding", {"/embedding"}},
      {"-Embedding C:\\Meine Daten\\a b.qvz", {"-Embedding", "C:\\Meine Daten\\a b.qvz"}},
      {"-Embedding\tx.qvz", {"-Embedding", "x.qvz"}},
      {"a\tb\rc\nd", {"a", "b", "c", "d"}},
      {"\r\n\t-x\r\n", {"-x"}},
      // A name in double quotes ends at its quote, blanks before a word are not part of it.
      {"\"C:\\Meine Daten\\a b.qvz\" -x", {"C:\\Meine Daten\\a b.qvz", "-x"}},
      {"-Embedding   b.qvz  ", {"-Embedding", "b.qvz"}},
      {"-Embedding " + long_name, {"-Embedding", long_name}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.Line.c_str()), c.Expected) << c.Line;
  // Sixty-five words: the first 64 go into the list, which still ends with its empty entry.
  EXPECT_EQ(Words(many.c_str()), std::vector<std::string>(64, "-a"));
  EXPECT_EQ(Words(seventy.c_str()).size(), 64u);
}

// With 0 as second argument WordSkip passes over a word, with 1 over separators. The word "-a"
// ends at the blank, index 2. In "a b\tc" the first character is no option sign, so the blank
// belongs to the word and the tab at index 3 ends it. The four separators lead to the x at index
// 4.
TEST(CommandWords, WordSkipDecidesOnBlanksByTheFirstCharacter) {
  char option[] = "-a b", name[] = "a b\tc", separators[] = "\t\r\n x";
  EXPECT_EQ(WordSkip(option, 0), option + 2);
  EXPECT_EQ(WordSkip(name, 0), name + 3);
  EXPECT_EQ(WordSkip(separators, 1), separators + 4);
  EXPECT_EQ(WordSkip(name + 5, 0), name + 5);   // stops at the terminating zero
}

// The library as the start-up meets it: every call recorded, each answer chosen by the test.
struct LibraryRecord {
  // Kept in call order, so a test can compare the whole sequence and not just whether a call
  // happened.
  std::vector<std::string> Calls;
  std::string ClassName, DocumentName;
  OLESTATUS Register = OLE_OK, RegisterDoc = OLE_OK;
} Library;

// On success the caller gets handle 0x51, which FakeRegisterDoc and the command-line test look for
// again. On refusal the handle is 0.
OLESTATUS WINAPI FakeRegister(LPCSTR name, OLESERVER* server, LHSERVER* handle, HINSTANCE, OLE_SERVER_USE use) {
  Library.Calls.push_back("RegisterServer");
  Library.ClassName = name;
  EXPECT_EQ(use, OLE_SERVER_MULTI);
  EXPECT_EQ(server->lpvtbl, &OleContext.ServerMethods);
  *handle = Library.Register == OLE_OK ? 0x51 : 0;
  return Library.Register;
}
OLESTATUS WINAPI FakeRevoke(LHSERVER) {
  Library.Calls.push_back("RevokeServer");
  return OLE_OK;
}
// The handle is written even when RegisterDoc holds a refusal, so only the returned status tells
// the caller that it failed.
OLESTATUS WINAPI FakeRegisterDoc(LHSERVER server, LPCSTR name, OLESERVERDOC* document, LHSERVERDOC* handle) {
  Library.Calls.push_back("RegisterServerDoc");
  EXPECT_EQ(server, 0x51);
  EXPECT_EQ(document->lpvtbl, &OleContext.DocumentMethods);
  Library.DocumentName = name;
  *handle = 0xD0C;
  return Library.RegisterDoc;
}
// These two leave no entry in Calls, so revoking or saving a document does not disturb the exact
// comparisons of the call list.
OLESTATUS WINAPI FakeRevokeDoc(LHSERVERDOC) { return OLE_OK; }
OLESTATUS WINAPI FakeSaved(LHSERVERDOC) { return OLE_OK; }

// Puts the recorder in place of the library for each test and gives back the program-wide state
// that a start changes: AppState, SkipRegistration and OleStartFailed.
class OleStartup : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Library = LibraryRecord{};
    OleLibrary = {FakeRegister, FakeRevoke, FakeRegisterDoc, FakeRevokeDoc, FakeSaved};
    kept_ = AppState;
    skip_ = SkipRegistration;
    OleStartFailed = 0;
  }
  // FOLEExit has to run while the fakes are still installed. With the default table back first,
  // whatever it calls through OleLibrary would reach the real library with made-up handles.
  void TearDown() override {
    FOLEExit(&OleContext);
    OleLibrary = OleLibraryDefault;
    AppState = kept_;
    SkipRegistration = skip_;
    OleStartFailed = 0;
  }
  // FApplicationInit over the program's own AppState, as the entry function calls it.
  void Start(const char* line, uint16_t show = SW_SHOWNORMAL) {
    // Ends the server of an earlier Start, so one test can start several times.
    FOLEExit(&OleContext);
    AppState.CommandLine = line;
    AppState.ShowCommand = show;
    AppState.Instance = GetModuleHandleA(nullptr);
    // The result is 1 even when the registration is refused or fails. Tests read the outcome from
    // OleStartFailed and OleContext.Server.
    EXPECT_EQ(FApplicationInit(&AppState, nullptr), 1);
  }
  AppStateRecord kept_;
  int16_t skip_;
};

TEST_F(OleStartup, TheFourCommandLineForms) {
  // A plain file name counts as WithoutFile although nothing is embedded, and its document is not
  // registered at start. Only the empty line and the embedding with a file register one.
  struct Case {
    const char* Line;
    uint16_t Embedded, WithoutFile, Linked, Show;
    const char* Registered;   // the first document's name at the library, null when not registered
    const char* Name;         // the file FFileInit opens
  } cases[] = {
      {"", 0, 0, 0, SW_SHOWNORMAL, "<unbenannt>", ""},
      {"C:\\Meine Daten\\a b.qvz", 0, 1, 0, SW_SHOWNORMAL, nullptr, "C:\\Meine Daten\\a b.qvz"},
      {"-Embedding", 1, 1, 0, SW_HIDE, nullptr, ""},
      {"/embedding", 1, 1, 0, SW_HIDE, nullptr, ""},
      {"-Embedding C:\\Meine Daten\\a b.qvz", 1, 0, 1, SW_HIDE, "C:\\Meine Daten\\a b.qvz", "C:\\Meine Daten\\a b.qvz"},
  };
  for (const Case& c : cases) {
    Library = LibraryRecord{};
    Start(c.Line);
    EXPECT_EQ(Library.ClassName, "Qorvanta_2");
    ASSERT_NE(OleContext.Server, nullptr) << c.Line;
    const OleServerRecord& s = *OleContext.Server;
    EXPECT_EQ(AppState.Embedded, c.Embedded) << c.Line;
    EXPECT_EQ(s.EmbeddedWithoutFile, c.WithoutFile) << c.Line;
    EXPECT_EQ(s.Linked, c.Linked) << c.Line;
    EXPECT_EQ(s.ShowCommand, c.Show) << c.Line;
    // Start passes SW_SHOWNORMAL, so SW_HIDE in the embedded cases was set by the start-up itself,
    // in the server record and in AppState alike.
    EXPECT_EQ(AppState.ShowCommand, c.Show) << c.Line;
    EXPECT_EQ(s.Server, 0x51);
    EXPECT_EQ(s.Released, 1);
    ASSERT_NE(s.Document, nullptr) << c.Line;
    EXPECT_EQ(s.Document->Methods, &OleContext.DocumentMethods);
    if (c.Registered) {
      EXPECT_EQ(Library.DocumentName, c.Registered) << c.Line;
      EXPECT_EQ(s.Document->Document, 0xD0C);
    } else {
      // The comparison is exact, and Library was cleared before Start called FOLEExit. Ending the
      // previous case's server must therefore record no RevokeServer here.
      EXPECT_EQ(Library.Calls, std::vector<std::string>{"RegisterServer"}) << c.Line;
    }
    EXPECT_STREQ(AppState.DocumentName, c.Name) << c.Line;
    EXPECT_EQ(OleStartFailed, 0);
  }
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(OleStartup, ARefusedRegistrationRunsWithoutOleAndSilently) {
  Library.Register = OLE_ERROR_GENERIC;
  // With 1 a refusal is no failed start: the program falls back to a normal visible one, Embedded
  // 0 and SW_SHOWNORMAL, despite the -Embedding word.
  SkipRegistration = 1;   // its built-in value at start-up
  Start("-Embedding");
  EXPECT_EQ(OleContext.Server, nullptr);
  EXPECT_EQ(OleStartFailed, 0);
  EXPECT_EQ(AppState.Embedded, 0);
  EXPECT_EQ(AppState.ShowCommand, SW_SHOWNORMAL);
  EXPECT_TRUE(UiFake.Boxes.empty());
  // A client notification without a server reaches nobody.
  OLEClientNotify(OleCurrentObject(), OLE_CHANGED);
  // With registration checks on, the refusal is a failed start the main frame reports.
  SkipRegistration = 0;
  // Library still refuses, since only SetUp or an explicit reset clears it.
  Start("");
  EXPECT_EQ(OleStartFailed, 1);
}

TEST_F(OleStartup, AFailedDocumentRegistrationRevokesTheServer) {
  Library.RegisterDoc = OLE_ERROR_GENERIC;
  // The empty line is used because it registers a first document, which is the step that fails
  // here.
  Start("");
  EXPECT_EQ(OleStartFailed, 1);
  EXPECT_EQ(Library.Calls, (std::vector<std::string>{"RegisterServer", "RegisterServerDoc", "RevokeServer"}));
  ASSERT_NE(OleContext.Server, nullptr);
  // The server record outlives the failure, but its handle is cleared after the revoke. FOLEExit
  // in TearDown disposes of the record.
  EXPECT_EQ(OleContext.Server->Server, 0);
}

TEST_F(OleStartup, FormatsAndTablesInThePublishedOrder) {
  Start("");
  char name[64];
  struct Format { uint16_t Number; UINT Clipboard; const char* Name; } formats[] = {
      {OleContext.NativeFormat, OleFormatNative, "Native"},
      {OleContext.OwnerLinkFormat, OleFormatOwnerLink, "OwnerLink"},
      {OleContext.ObjectLinkFormat, OleFormatObjectLink, "ObjectLink"},
  };
  for (const Format& f : formats) {
    // A result of 0 would mean that the number is no registered format. Comparing the name then
    // shows that it is the right one.
    ASSERT_GT(GetClipboardFormatNameA(f.Number, name, sizeof name), 0) << f.Name;
    EXPECT_STREQ(name, f.Name);
    EXPECT_EQ(f.Clipboard, f.Number);
  }
  ASSERT_GT(GetClipboardFormatNameA(AppState.ClipFormat, name, sizeof name), 0);
  EXPECT_STREQ(name, "Qorvanta_2");

  const OLESERVERVTBL& s = OleContext.ServerMethods;
  // The casts to void* let functions of different signatures share one array. Index i pairs a
  // table member with the function it must hold, so an entry added to one array needs its partner
  // at the same index in the other, and the loop's count raised.
  const void* server[] = {(void*)s.Open, (void*)s.Create, (void*)s.CreateFromTemplate, (void*)s.Edit,
                          (void*)s.Exit, (void*)s.Release, (void*)s.Execute};
  const void* server_order[] = {(void*)ServerOpen, (void*)ServerCreate, (void*)ServerCreateFromTemplate,
                                (void*)ServerEdit, (void*)ServerExit, (void*)ServerRelease, (void*)ServerExecute};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(server[i], server_order[i]) << "server slot " << i;
  const OLESERVERDOCVTBL& d = OleContext.DocumentMethods;
  const void* document[] = {(void*)d.Save, (void*)d.Close, (void*)d.SetHostNames, (void*)d.SetDocDimensions,
                            (void*)d.GetObject, (void*)d.Release, (void*)d.SetColorScheme, (void*)d.Execute};
  const void* document_order[] = {(void*)DocSave, (void*)DocClose, (void*)DocSetHostNames,
                                  (void*)DocSetDocDimensions, (void*)DocGetObject, (void*)DocRelease,
                                  (void*)DocSetColorScheme, (void*)DocExecute};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(document[i], document_order[i]) << "document slot " << i;
  const OLEOBJECTVTBL& o = OleContext.ObjectMethods;
  const void* object[] = {(void*)o.QueryProtocol, (void*)o.Release, (void*)o.Show, (void*)o.DoVerb,
                          (void*)o.GetData, (void*)o.SetData, (void*)o.SetTargetDevice, (void*)o.SetBounds,
                          (void*)o.EnumFormats, (void*)o.SetColorScheme};
  const void* object_order[] = {(void*)ObjQueryProtocol, (void*)ObjRelease, (void*)ObjShow, (void*)ObjDoVerb,
                                (void*)ObjGetData, (void*)ObjSetData, (void*)ObjSetTargetDevice,
                                (void*)ObjSetBounds, (void*)ObjEnumFormats, (void*)ObjSetColorScheme};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(object[i], object_order[i]) << "object slot " << i;
  for (void* entry : o.ClientEntries) EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(FApplicationExit(&AppState), 1);
  // TearDown calls FOLEExit once more after this, so it has to cope with a server that is already
  // gone.
  EXPECT_EQ(OleContext.Server, nullptr);
}

TEST(OleRecords, EachRecordKeepsItsOwnHandle) {
  OLEOBJECTVTBL methods = {};
  OleObjectRecord* o = PObjectAllocate(&methods);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Methods, &methods);
  EXPECT_EQ(o->Released, 1);
  EXPECT_EQ(o->Client, nullptr);
  // LocalHandle leads from the record's address back to its memory handle. Own must be that same
  // handle, not one belonging to another record.
  EXPECT_EQ(LocalHandle(o), o->Own);
  OleObjectFree(o);
}

}  // namespace
