// The test's Program Manager.
#include "tests/installer/progman_server.h"
#include <dde.h>

namespace {

// Plays the server side of a DDE conversation in an ordinary window and logs what the client
// sends. ServerProc finds its ProgmanServer through the window's user data, which the constructor
// sets and the destructor clears. The messages arrive on the thread that made the object, so that
// thread must pump them.
bool IsProgman(ATOM atom) {
  char name[64] = "";
  if (!atom) return false;
  GlobalGetAtomNameA(atom, name, sizeof name);
  return _stricmp(name, "PROGMAN") == 0;
}

LRESULT CALLBACK ServerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  ProgmanServer* s = (ProgmanServer*)GetWindowLongPtrA(w, GWLP_USERDATA);
  // Messages during CreateWindowA come before the pointer is set.
  if (!s) return DefWindowProcA(w, m, wp, lp);
  switch (m) {
    case WM_DDE_INITIATE:
      if (!IsProgman(LOWORD(lp)) || !IsProgman(HIWORD(lp))) return 0;
      s->Initiates++;
      s->Client = (HWND)wp;
      s->Log.push_back("initiate");
      // The answer to an initiate is sent, not posted, unlike the later ones.
      SendMessageA((HWND)wp, WM_DDE_ACK, (WPARAM)w, MAKELPARAM(GlobalAddAtomA("PROGMAN"), GlobalAddAtomA("PROGMAN")));
      return 0;
    case WM_DDE_EXECUTE: {
      HGLOBAL block = (HGLOBAL)lp;
      std::string text;
      if (const char* p = (const char*)GlobalLock(block)) {
        text = p;
        GlobalUnlock(block);
      }
      s->Executes.push_back(text);
      s->Blocks.push_back(block);
      s->Log.push_back(text);
      // A negative limit acknowledges everything; with 2, the third execute gets no answer.
      if (s->AckLimit < 0 || (int)s->Executes.size() <= s->AckLimit) {
        // 0x8000 is the positive acknowledgement; the block's handle goes back with it.
        PostMessageA((HWND)wp, WM_DDE_ACK, (WPARAM)w, PackDDElParam(WM_DDE_ACK, 0x8000, (UINT_PTR)block));
      } else if (s->CloseClientWhenSilent) {
        PostMessageA((HWND)wp, WM_CLOSE, 0, 0);
      }
      return 0;
    }
    case WM_DDE_TERMINATE:
      s->Terminates++;
      s->Log.push_back("terminate");
      PostMessageA((HWND)wp, WM_DDE_TERMINATE, (WPARAM)w, 0);
      return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

ProgmanServer::ProgmanServer() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ServerProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvTestProgman";
  RegisterClassA(&wc);
  // Without a parent it is a top-level window, which a broadcast initiate reaches.
  Window = CreateWindowA("QvTestProgman", "Program Manager", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         wc.hInstance, nullptr);
  SetWindowLongPtrA(Window, GWLP_USERDATA, (LONG_PTR)this);
}

ProgmanServer::~ProgmanServer() {
  // Cleared first, so the messages of DestroyWindow no longer reach the object.
  SetWindowLongPtrA(Window, GWLP_USERDATA, 0);
  DestroyWindow(Window);
}

std::vector<std::string> ExpectedProgmanCommands(const std::string& dir) {
  return {
      "[CreateGroup(Qorvanta)]",
      "[ShowGroup(Qorvanta,1)]",
      "[ReplaceItem(Qorvanta_3)]",
      "[AddItem(\"" + dir + "Qorvanta.EXE\", Qorvanta 3.0)]",
      "[AddItem(\"" + dir + "QorvantaManual.pdf\", Qorvanta Handbuch)]",
      "[AddItem(\"" + dir + "QorvantaTutorial.pdf\", Qorvanta 3D Tutorial)]",
      "[AddItem(\"" + dir + "KurzDoku.rtf\", Qorvanta Kurzdokumentation)]",
      "[AddItem(\"" + dir + "VesprinManual.pdf\", Vesprin Handbuch)]",
  };
}
