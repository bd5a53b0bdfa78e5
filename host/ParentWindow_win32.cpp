/*
 * Implements the parent window on Win32: open creates the window and hands its handle to an object
 * that destroys it at its own end. Clicks are posted, so the child handles them only once its
 * thread takes them from the queue.
 */
#include <windows.h>

#include "host/ParentWindow.h"
#include "host/TopWindow_win32.h"

namespace host {
namespace {

BOOL CALLBACK countChild(HWND, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

class Win32ParentWindow final : public ParentWindow {
 public:
  explicit Win32ParentWindow(HWND window) : window_(window) { pump(); }
  ~Win32ParentWindow() override {
    DestroyWindow(window_);
    // Handles what the destruction left in the thread's queue.
    pump();
  }
  void* handle() const override { return window_; }
  void pump() override { pumpMessages(); }
  int children() override {
    int count = 0;
    // EnumChildWindows also descends into children of children, so nested windows count too.
    EnumChildWindows(window_, &countChild, reinterpret_cast<LPARAM>(&count));
    return count;
  }
  bool clickChildWith(int x, int y, bool control) override {
    HWND child = GetWindow(window_, GW_CHILD);
    const WPARAM keys = control ? MK_CONTROL : 0;
    return child && PostMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y)) &&
           PostMessageA(child, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
  }

 private:
  HWND window_;
};

}  // namespace

std::unique_ptr<ParentWindow> ParentWindow::open(int width, int height, std::string& error) {
  HWND window = openTopWindow("Gatewright view", width, height);
  if (!window) {
    error = "no window (is there a display?)";
    return nullptr;
  }
  return std::make_unique<Win32ParentWindow>(window);
}

}  // namespace host
