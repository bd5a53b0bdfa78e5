// A CBT hook on the calling thread sees each box at its activation: its title is set by then
// and its text is in the first non-empty Static child. The box is then closed with its OK
// command.
#include <windows.h>

#include <set>
#include <stdexcept>

#include "host/MessageBoxWatch.h"

namespace host {
namespace {

thread_local std::vector<ShownMessageBox>* shownBoxes = nullptr;
thread_local std::set<HWND>* boxesSeen = nullptr;

BOOL CALLBACK findText(HWND child, LPARAM result) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Static") != 0) return TRUE;
  char text[1024] = {};
  if (GetWindowTextA(child, text, sizeof text) <= 0) return TRUE;
  *reinterpret_cast<std::string*>(result) = text;
  return FALSE;
}

LRESULT CALLBACK cbtHook(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_DESTROYWND && boxesSeen) boxesSeen->erase(window);
  if (code == HCBT_ACTIVATE && shownBoxes && boxesSeen && !boxesSeen->count(window)) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0) {
      boxesSeen->insert(window);
      char title[256] = {};
      GetWindowTextA(window, title, sizeof title);
      std::string text;
      EnumChildWindows(window, findText, reinterpret_cast<LPARAM>(&text));
      shownBoxes->push_back({title, text});
      PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Unhooks and forgets the lists however the call ends.
class HookScope {
 public:
  HookScope(std::vector<ShownMessageBox>& shown, std::set<HWND>& seen)
      : hook_(SetWindowsHookExA(WH_CBT, cbtHook, nullptr, GetCurrentThreadId())) {
    if (!hook_) throw std::runtime_error("cannot install the message box hook");
    shownBoxes = &shown;
    boxesSeen = &seen;
  }
  ~HookScope() {
    shownBoxes = nullptr;
    boxesSeen = nullptr;
    UnhookWindowsHookEx(hook_);
  }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  HHOOK hook_;
};

}  // namespace

std::vector<ShownMessageBox> watchMessageBoxes(const std::function<void()>& call) {
  std::vector<ShownMessageBox> shown;
  std::set<HWND> seen;
  HookScope scope(shown, seen);
  call();
  return shown;
}

}  // namespace host
