/*
 * Covers the parts of an editor window that need no window system: measuring the editor and
 * passing keys to it.
 */
#include "host/EditorWindow.h"

namespace host {

bool editorSize(Plugin& plugin, int& width, int& height) {
  vst::ERect* rect = nullptr;
  if (plugin.dispatch(vst::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return false;
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  // An empty or inverted rectangle is refused here, after width and height have been written.
  return width > 0 && height > 0;
}

vst::intptr EditorWindow::key(int virtualKey, int modifiers, bool down) {
  return plugin_.dispatch(down ? vst::effEditKeyDown : vst::effEditKeyUp, 0, virtualKey, nullptr,
                          static_cast<float>(modifiers));
}

}  // namespace host
