// An off-screen stand-in for the host's window and the editor's child window, for tests:
// what the kit shows can be read back pixel by pixel, and input is scripted. A press is
// delivered with its buttons and modifiers, then the kit's tracking loop reads the given
// pointer states one per pass; once they are used up it reads the last position with every
// button released, so no loop can wait for ever.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ChildWindow.h"

namespace platform::headless {

class HeadlessWindow;

// The host's window: pass parentHandle() where a window handle is asked for; the child
// window created in it is then window().
class HeadlessHost {
 public:
  HeadlessHost() = default;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;
  ~HeadlessHost();

  void* parentHandle() { return this; }
  // The child window living in this host window, or null.
  HeadlessWindow* window() const { return child_; }
  // What platform::systemScaleFactor answers for this window: 1.0 unless set.
  void setSystemScaleFactor(double factor) { systemScaleFactor_ = factor; }
  double systemScaleFactor() const { return systemScaleFactor_; }

 private:
  friend class HeadlessWindow;
  HeadlessWindow* child_ = nullptr;
  double systemScaleFactor_ = 1.0;
};

class HeadlessWindow : public ChildWindow {
 public:
  HeadlessWindow(HeadlessHost* host, int width, int height, ChildWindowEvents& events);
  ~HeadlessWindow() override;

  int width() const { return width_; }
  int height() const { return height_; }
  // What the window shows: 0x00RRGGBB, rows top to bottom; black until something is shown.
  std::uint32_t pixel(int x, int y) const;
  const std::vector<std::uint32_t>& pixels() const { return shown_; }
  // How many times something was shown since the window was created.
  int presentCount() const { return presentCount_; }

  // Input, delivered at once as a real window would deliver it.
  void press(const PointerState& press, std::vector<PointerState> trackingPasses = {});
  int key(const KeyEvent& key, bool down = true);
  // The window lost its contents (as after being uncovered).
  void expose();
  // The host's window moved to a screen of this scale (as Windows tells a child window).
  void changeSystemScale(double factor);

  // ChildWindow
  void present(const PixelView& view, const PixelArea& area) override;
  PointerState pointerState() override;
  void processEvents() override {}
  void resize(int width, int height) override;
  // How many times the window was given a new size.
  int resizeCount() const { return resizeCount_; }
  void* nativeHandle() const override { return const_cast<HeadlessWindow*>(this); }

 private:
  friend class HeadlessHost;
  HeadlessHost* host_;
  int width_;
  int height_;
  ChildWindowEvents& events_;
  std::vector<std::uint32_t> shown_;
  int presentCount_ = 0;
  int resizeCount_ = 0;
  std::vector<PointerState> passes_;
  std::size_t nextPass_ = 0;
  PointerState last_;
};

}  // namespace platform::headless
