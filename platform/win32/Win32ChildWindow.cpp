// The editor's child window on Windows: a window class registered with the module that holds
// the kit, painted by copying the kit's pixels to the window (a DIB blit), pressed with the
// mouse messages; tracking loops read the cursor and the asynchronous key state.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/ChildWindow.h"
#include "platform/win32/OwnModule.h"

namespace platform {
namespace {

const char kClassName[] = "GatewrightKitFrame";
// Windows of the class that exist; the class is registered for the first and unregistered
// with the last, since a DLL's classes outlive it otherwise.
int liveWindows = 0;

bool held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

class Win32ChildWindow : public ChildWindow {
 public:
  Win32ChildWindow(void* parent, int width, int height, ChildWindowEvents& events)
      : events_(events) {
    if (liveWindows++ == 0) registerClass();
    window_ = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                              std::max(width, 0), std::max(height, 0), static_cast<HWND>(parent),
                              nullptr, ownModule(), this);
  }

  ~Win32ChildWindow() override {
    if (window_ != nullptr) {
      SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    if (--liveWindows == 0) UnregisterClassA(kClassName, ownModule());
  }

  void present(const PixelView& view, const PixelArea& area) override {
    if (window_ == nullptr || view.pixels == nullptr) return;
    HDC dc = GetDC(window_);
    blit(dc, view, area);
    ReleaseDC(window_, dc);
  }

  PointerState pointerState() override {
    POINT p{};
    GetCursorPos(&p);
    if (window_ != nullptr) ScreenToClient(window_, &p);
    // The asynchronous state names physical buttons; swapped buttons are undone here.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const int left = held(swapped ? VK_RBUTTON : VK_LBUTTON) ? kLeftButton : 0;
    const int right = held(swapped ? VK_LBUTTON : VK_RBUTTON) ? kRightButton : 0;
    const int middle = held(VK_MBUTTON) ? kMiddleButton : 0;
    const int modifiers = (held(VK_SHIFT) ? kShiftKey : 0) | (held(VK_CONTROL) ? kControlKey : 0) |
                          (held(VK_MENU) ? kAltKey : 0);
    return {static_cast<int>(p.x), static_cast<int>(p.y), left | middle | right, modifiers};
  }

  // The host's message loop delivers this window's messages.
  void processEvents() override {}
  void* nativeHandle() const override { return window_; }
  void resize(int width, int height) override {
    if (window_ == nullptr) return;
    SetWindowPos(window_, nullptr, 0, 0, std::max(width, 0), std::max(height, 0),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  static void registerClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32ChildWindow::windowProcedure;
    wc.hInstance = ownModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExA(&wc);
  }

  static void blit(HDC dc, const PixelView& view, const PixelArea& area) {
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, view.width);
    const int bottom = std::min(area.bottom, view.height);
    if (right <= left || bottom <= top) return;
    // A DIB of exactly the rows to show, so that no source row offset has to be given.
    const int rows = bottom - top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = view.width;
    info.bmiHeader.biHeight = -rows;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(rows),
                      left, 0, 0, static_cast<UINT>(rows),
                      view.pixels + static_cast<size_t>(top) * static_cast<size_t>(view.width),
                      &info, DIB_RGB_COLORS);
  }

  static PointerState pressOf(WPARAM flags, LPARAM position) {
    const int buttons = ((flags & MK_LBUTTON) != 0 ? kLeftButton : 0) |
                        ((flags & MK_MBUTTON) != 0 ? kMiddleButton : 0) |
                        ((flags & MK_RBUTTON) != 0 ? kRightButton : 0);
    const int modifiers = ((flags & MK_SHIFT) != 0 ? kShiftKey : 0) |
                          ((flags & MK_CONTROL) != 0 ? kControlKey : 0) |
                          ((GetKeyState(VK_MENU) & 0x8000) != 0 ? kAltKey : 0);
    return {GET_X_LPARAM(position), GET_Y_LPARAM(position), buttons, modifiers};
  }

  // WM_DPICHANGED_AFTERPARENT, sent from Windows 10 (1703) on; older systems never send it.
  static constexpr UINT kDpiChangedAfterParent = 0x02E3;

  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(l);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32ChildWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(window, message, w, l);
    switch (message) {
      case WM_ERASEBKGND: return 1;  // the paint covers every pixel
      case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        self->events_.paintWindow();
        EndPaint(window, &paint);
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_RBUTTONDOWN:
        // Captured while the press is handled, so the release does not go to another window.
        SetCapture(window);
        self->events_.mousePressed(pressOf(w, l));
        ReleaseCapture();
        return 0;
      case kDpiChangedAfterParent:
        // The host's window moved to a screen of another DPI (a child hears it after its
        // parent): the owner asks the system's scale again.
        self->events_.systemScaleChanged();
        return 0;
      default: return DefWindowProcA(window, message, w, l);
    }
  }

  ChildWindowEvents& events_;
  HWND window_ = nullptr;

 public:
  bool created() const { return window_ != nullptr; }
};

}  // namespace

std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                               ChildWindowEvents& events) {
  auto window = std::make_unique<Win32ChildWindow>(parent, width, height, events);
  if (!window->created()) return nullptr;  // `parent` is not a window
  return window;
}

}  // namespace platform
