/*
 * Implements the shared helpers that build a headless frame, read the window's pixels and save its
 * picture.
 */
#include "KitTestSupport.h"

#include "controls/DrawContext.h"
#if GW_HAVE_PNG
#include "PngFile.h"
#endif

namespace kittest {

platform::PointerState at(int x, int y, int buttons, int modifiers) {
  return {x, y, buttons, modifiers};
}

// The host is declared before the frame, so its parent handle exists when the frame asks for it.
HeadlessFrame::HeadlessFrame(kit::Rect rect, kit::EditListener* editor)
    : frame(rect, host.parentHandle(), editor) {}

std::uint32_t shown(HeadlessFrame& f, int x, int y) { return f.window().pixel(x, y); }

std::string savePicture(HeadlessFrame& f, const std::string& what) {
#if GW_HAVE_PNG
  // Googletest has a current test only while one is running, so call this from within a test.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      std::string(info->test_suite_name()) + "." + info->name() + "." + what + ".png";
  // Parameterised test names contain slashes, which would be read as folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return writePng(name, f.window().width(), f.window().height(), f.window().pixels())
             ? "picture saved as " + name
             : "picture could not be saved";
#else
  (void)f;
  (void)what;
  return "pictures are saved only in the native build";
#endif
}

}  // namespace kittest
