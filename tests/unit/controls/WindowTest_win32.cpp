// The kit in a real Win32 child window (under Wine in the test command): the frame's picture
// reaches the window, and mouse messages reach the controls.
#include <windows.h>

#include <gtest/gtest.h>

#include "FixtureArt.h"
#include "RecordingListener.h"
#include "controls/KitFrame.h"
#include "controls/ToggleButton.h"
#include "platform/SystemScale.h"

namespace {

// The host's window: a plain top-level window of a class of the test's own.
struct HostWindow {
  HostWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KitTestHost";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "KitTestHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, 64, 80, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~HostWindow() {
    DestroyWindow(window);
    UnregisterClassA("KitTestHost", GetModuleHandleA(nullptr));
  }
  HWND window;
};

void pumpMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// The window's pixels, copied from its device context into a 32-bit top-down DIB section.
std::vector<std::uint32_t> capture(HWND window, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(window);
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                    static_cast<const std::uint32_t*>(bits) + width * height);
  for (auto& p : pixels) p &= 0x00ffffffu;
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(section);
  ReleaseDC(window, screen);
  return pixels;
}

TEST(Win32Window, ShowsTheFramePictureAndTakesPresses) {
  HostWindow host;
  ASSERT_NE(host.window, nullptr);
  kittest::RecordingListener listener;
  kit::KitFrame frame({0, 0, 48, 64}, host.window, &listener);
  kit::KitBitmap* background = new kit::KitBitmap(fixture::kBackground);
  kit::KitBitmap* art = new kit::KitBitmap(fixture::kToggle);
  frame.setBackgroundBitmap(background);
  auto* toggle = new kit::ToggleButton({10, 20, 16, 24}, &listener, 22, art);
  frame.addControl(toggle);
  background->release();
  art->release();

  HWND child = GetWindow(host.window, GW_CHILD);
  ASSERT_NE(child, nullptr);
  RECT client;
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 48);
  EXPECT_EQ(client.bottom, 64);
  UpdateWindow(child);  // the window's own paint
  pumpMessages();
  std::vector<std::uint32_t> shown = capture(child, 48, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 48; ++x) {
      const bool onToggle = x >= 10 && x < 16 && y >= 20 && y < 24;
      if (onToggle) continue;
      ASSERT_EQ(shown[y * 48 + x], fixture::backgroundPixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(shown[21 * 48 + 12], fixture::kToggleOff);

  // A press as the window receives it: the toggle switches and draws at once.
  SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 21));
  SendMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(12, 21));
  EXPECT_EQ(toggle->value(), 1.0f);
  ASSERT_EQ(listener.edits.size(), 1u);
  shown = capture(child, 48, 64);
  EXPECT_EQ(shown[21 * 48 + 12], fixture::kToggleOn);
}

}  // namespace

namespace {

// The system's scale of a real window: Wine's default prefix runs at 96 dots per inch, 100 %,
// whether GetDpiForWindow is there (the host's window) or not (no window: the screen's).
// The DPI-change message a child window receives after its parent's reaches the frame's
// editor, which asks the system's scale again.
TEST(Win32Window, DpiChangeAfterTheParentReachesTheEditor) {
  HostWindow host;
  kittest::RecordingListener listener;
  kit::KitFrame frame({0, 0, 48, 64}, host.window, &listener);
  HWND child = GetWindow(host.window, GW_CHILD);
  ASSERT_NE(child, nullptr);
  SendMessageA(child, 0x02E3 /* WM_DPICHANGED_AFTERPARENT */, 0, 0);
  EXPECT_EQ(listener.systemScaleChanges, 1);
}

TEST(Win32Window, SystemScaleOfTheHostWindowIsTheScreensDpi) {
  HostWindow host;
  EXPECT_DOUBLE_EQ(platform::systemScaleFactor(host.window), 1.0);
  EXPECT_DOUBLE_EQ(platform::systemScaleFactor(nullptr), 1.0);
}

}  // namespace
