// Message boxes a plug-in shows while the host calls it, read and closed as they appear, so
// a host that runs unattended neither blocks on one nor misses it. Windows only: elsewhere
// plug-ins have no such boxes and nothing is caught. Under Wine a box exists only while a
// display is set; without one MessageBoxA returns at once and nothing can be caught.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

struct ShownMessageBox {
  std::string title;
  std::string text;
};

// Runs `call` on this thread and gives the message boxes it showed, in order. Throws
// std::runtime_error when the boxes cannot be watched.
std::vector<ShownMessageBox> watchMessageBoxes(const std::function<void()>& call);

}  // namespace host
