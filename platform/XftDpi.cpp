// The resource manager string is the text of the root window's RESOURCE_MANAGER property:
// lines of "name:\tvalue". Parsed here without Xlib, so the rule is tested everywhere.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/SystemScale.h"

namespace platform {

double xftScaleFactorOf(const char* resources) {
  if (resources == nullptr) return 0.0;
  static constexpr char kName[] = "Xft.dpi:";
  constexpr std::size_t kNameLength = sizeof kName - 1;
  double found = 0.0;
  for (const char* line = resources; *line != '\0';) {
    const char* end = std::strchr(line, '\n');
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
    if (length > kNameLength && std::strncmp(line, kName, kNameLength) == 0) {
      char value[32] = {};
      std::size_t n = 0;
      for (std::size_t i = kNameLength; i < length && n + 1 < sizeof value; ++i)
        if (line[i] != ' ' && line[i] != '\t') value[n++] = line[i];
      char* stop = nullptr;
      const double dpi = std::strtod(value, &stop);
      // The last setting wins, as in the resource database.
      found = (n > 0 && *stop == '\0' && std::isfinite(dpi) && dpi >= 1.0 && dpi <= 2400.0)
                  ? dpi / 96.0
                  : 0.0;
    }
    if (end == nullptr) break;
    line = end + 1;
  }
  return found;
}

}  // namespace platform
