// Without Win32 message boxes there is nothing to catch.
#include "host/MessageBoxWatch.h"

namespace host {

std::vector<ShownMessageBox> watchMessageBoxes(const std::function<void()>& call) {
  call();
  return {};
}

}  // namespace host
