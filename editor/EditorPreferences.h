// The editor's two user settings, the scale and the look, and their text form: the user's
// default in the settings file, and the section a format keeps beside the bank. The text is
// lines of "key=value":
//
//   scale=auto        auto, or one of 100, 125, 150, 175, 200
//   look=clear        classic or clear
//
// A missing key keeps its default. Anything else (an unknown key, a bad value, a line without
// '=', a control byte, a text longer than the settings file limit) makes the whole text
// damaged, and damaged text reads as the defaults: the user never sees an error for it.
#pragma once

#include <optional>
#include <string>

#include "editor/EditorLooks.h"

namespace gw {

struct EditorPreferences {
  static constexpr int kAutoScale = 0;
  int scalePercent = kAutoScale;  // kAutoScale: the host's scale, else the system's
  Look look = Look::clear;

  bool operator==(const EditorPreferences& o) const {
    return scalePercent == o.scalePercent && look == o.look;
  }
  bool operator!=(const EditorPreferences& o) const { return !(*this == o); }
};

// The defaults of an edition: Clear everywhere but in the specified mono plug-in.
EditorPreferences defaultPreferences(bool classicEdition);

// None when the text is damaged.
std::optional<EditorPreferences> parsePreferences(const std::string& text,
                                                  const EditorPreferences& defaults);
std::string formatPreferences(const EditorPreferences& preferences);

// The user's default from the settings file, or `defaults` when it is missing, unreadable or
// damaged; and storing it (false when the file could not be replaced).
EditorPreferences loadUserPreferences(const EditorPreferences& defaults);
bool storeUserPreferences(const EditorPreferences& preferences);

}  // namespace gw
