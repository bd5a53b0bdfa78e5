/*
 * Hosts a plug-in's editor in a Win32 window and reads back what it shows. open() asks for the
 * editor's size, makes the window and gives it to an object that opens the editor on construction
 * and closes it on destruction. In between the caller has to keep calling idle(), which handles
 * the window's messages and gives the editor its idle time.
 */
#include <windows.h>

#include <chrono>
#include <thread>

#include "host/EditorWindow.h"
#include "host/TopWindow_win32.h"

namespace host {

namespace {

class Win32EditorWindow : public EditorWindow {
 public:
  Win32EditorWindow(Plugin& plugin, HWND window, int width, int height)
      : EditorWindow(plugin, width, height), window_(window) {
    pumpMessages();
    plugin_.dispatch(vst::effEditOpen, 0, 0, window_);
  }

  ~Win32EditorWindow() override {
    // The editor is closed while its parent window still exists; destroying the parent first would
    // take the editor's child windows with it.
    plugin_.dispatch(vst::effEditClose);
    DestroyWindow(window_);
    pumpMessages();
  }

  void idle(int times, int pauseMilliseconds) override {
    for (int i = 0; i < times; ++i) {
      pumpMessages();
      plugin_.dispatch(vst::effEditIdle);
      // No sleep after the last round: 3 rounds with a pause of 10 sleep twice, 20 ms in all.
      if (pauseMilliseconds > 0 && i + 1 < times)
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
  }

  bool capture(std::vector<std::uint32_t>& pixels) override {
    HDC windowDc = GetDC(window_);
    if (windowDc == nullptr) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    bool ok = section != nullptr && memoryDc != nullptr;
    if (ok) {
      HGDIOBJ old = SelectObject(memoryDc, section);
      ok = BitBlt(memoryDc, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY) != 0;
      // GDI may batch its calls; the flush completes the copy before the section's memory is read
      // directly.
      GdiFlush();
      if (ok) {
        const auto* words = static_cast<const std::uint32_t*>(bits);
        // Rows of 32-bit pixels have no padding, so the image is one run of width * height words.
        pixels.assign(words, words + static_cast<std::size_t>(width_) * height_);
        for (std::uint32_t& p : pixels) p &= 0xffffffu;
      }
      // A bitmap still selected into a device context cannot be deleted, so the old one goes back
      // first.
      SelectObject(memoryDc, old);
    }
    if (memoryDc != nullptr) DeleteDC(memoryDc);
    if (section != nullptr) DeleteObject(section);
    ReleaseDC(window_, windowDc);
    return ok;
  }

 private:
  HWND window_;
};

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(Plugin& plugin, std::string& error) {
  int width = 0, height = 0;
  if (!editorSize(plugin, width, height)) {
    error = "the plug-in gives no editor rectangle";
    return nullptr;
  }
  // Exactly the editor's size: the client area is the whole window.
  HWND window = openTopWindow("Gatewright editor", width, height);
  if (window == nullptr) {
    error = "no window (is there a display?)";
    return nullptr;
  }
  return std::make_unique<Win32EditorWindow>(plugin, window, width, height);
}

}  // namespace host
