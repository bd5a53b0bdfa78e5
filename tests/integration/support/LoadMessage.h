// A load error the plug-in showed to the user while an instance was created.
#pragma once

#include <ostream>
#include <string>

namespace gwit {

struct LoadMessage {
  std::string title;
  std::string text;
  // Both strings must match to the byte, line breaks included, so a reworded or untitled message
  // counts as a different one.
  bool operator==(const LoadMessage& o) const { return title == o.title && text == o.text; }
};

inline std::ostream& operator<<(std::ostream& out, const LoadMessage& m) {
  return out << "[" << m.title << "] \"" << m.text << "\"";
}

// The Linux capture searches for this title followed by a colon and a space at a line start;
// output without it comes back with an empty title.
inline const char* kLoadErrorTitle = "Gatewright: Load Error";
inline const char* kRegistryMessage =
    "Gatewright Demo registry key could not be opened.\nPlease backup and reinstall Gatewright "
    "Demo.";
inline const char* kCannotOpenMessage =
    "Gatewright preset file BLM-Gatewright-default.fxb could not be opened.\nPlease backup and "
    "reinstall Gatewright.";
inline const char* kCorruptedMessage = "Preset file BLM-Gatewright-default.fxb is corrupted.";

inline LoadMessage loadError(const char* text) { return {kLoadErrorTitle, text}; }

}  // namespace gwit
