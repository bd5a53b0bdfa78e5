/*
 * Plays the host window and the child window in memory. Host and child point at each other, and
 * whichever is destroyed first clears the other's pointer. Scripted input goes straight to the
 * ChildWindowEvents handler, which may call back into pointerState and present before the input
 * call returns.
 */
#include "platform/headless/HeadlessWindow.h"

#include "platform/SystemScale.h"

#include <algorithm>

namespace platform {
namespace headless {

HeadlessHost::~HeadlessHost() {
  // A child outliving its host window is left without one.
  if (child_ != nullptr) child_->host_ = nullptr;
}

// The sizes are declared before shown_ and so are ready when it is allocated; negative ones count
// as 0.
HeadlessWindow::HeadlessWindow(HeadlessHost* host, int width, int height, ChildWindowEvents& events)
    : host_(host),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      events_(events),
      shown_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u) {
  if (host_ != nullptr) host_->child_ = this;
}

HeadlessWindow::~HeadlessWindow() {
  // A later window may have taken the host's slot; destroying the older one must not clear it.
  if (host_ != nullptr && host_->child_ == this) host_->child_ = nullptr;
}

std::uint32_t HeadlessWindow::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return shown_[static_cast<std::size_t>(y) * width_ + x];
}

// The whole gesture runs inside mousePressed, which may read the passes through pointerState.
// last_ is set first, so without passes the release is reported at the press position. Passes left
// unread are dropped.
void HeadlessWindow::press(const PointerState& press, std::vector<PointerState> trackingPasses) {
  passes_ = std::move(trackingPasses);
  nextPass_ = 0;
  last_ = press;
  events_.mousePressed(press);
  passes_.clear();
  nextPass_ = 0;
}

int HeadlessWindow::key(const KeyEvent& key, bool down) { return events_.keyPressed(key, down); }

void HeadlessWindow::expose() { events_.paintWindow(); }

void HeadlessWindow::present(const PixelView& view, const PixelArea& area) {
  ++presentCount_;
  // Clips to the area, the window and the view at once: an area ending at 100 in a window 80 wide
  // and a view 90 wide stops at 80. Source rows step by the view's width, shown rows by the
  // window's.
  const int left = std::max({area.left, 0});
  const int top = std::max({area.top, 0});
  const int right = std::min({area.right, width_, view.width});
  const int bottom = std::min({area.bottom, height_, view.height});
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from = view.pixels + static_cast<std::size_t>(y) * view.width;
    std::copy(from + left, from + right,
              shown_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + left);
  }
}

// The old contents are lost to black and no event is sent.
void HeadlessWindow::resize(int width, int height) {
  ++resizeCount_;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  shown_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
}

void HeadlessWindow::changeSystemScale(double factor) {
  // Set before the event, so a handler that asks systemScaleFactor gets the new value.
  if (host_ != nullptr) host_->setSystemScaleFactor(factor);
  events_.systemScaleChanged();
}

PointerState HeadlessWindow::pointerState() {
  if (nextPass_ < passes_.size()) {
    last_ = passes_[nextPass_++];
    return last_;
  }
  // Only the copy loses its buttons; last_ stays as read.
  PointerState released = last_;
  released.buttons = 0;
  return released;
}

}  // namespace headless

// The cast is unchecked: the pointer must come from HeadlessHost::parentHandle().
double systemScaleFactor(void* parentWindow) {
  return parentWindow != nullptr
             ? static_cast<headless::HeadlessHost*>(parentWindow)->systemScaleFactor()
             : 0.0;
}

std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                               ChildWindowEvents& events) {
  return std::make_unique<headless::HeadlessWindow>(static_cast<headless::HeadlessHost*>(parent),
                                                    width, height, events);
}

}  // namespace platform
