#include "platform/SystemText.h"

namespace platform {

// Linux file names are bytes, and the program's paths are those bytes.
std::string utf8FromSystemText(const std::string& text) { return text; }

}  // namespace platform
