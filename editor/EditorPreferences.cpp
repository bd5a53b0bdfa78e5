/*
 * Converts the editor's scale and look to key=value text and back, and keeps that text in the
 * user's settings file. Loading runs the file through parsePreferences and storing writes what
 * formatPreferences returns, so the two must agree on keys and spellings. Parsing fills a copy of
 * the defaults and returns it only once every line has passed, so callers never receive half-read
 * settings.
 */
#include "editor/EditorPreferences.h"

#include <sstream>

#include "controls/Scale.h"
#include "platform/SettingsFile.h"

namespace gw {

namespace {

// The match is on exact text, so "0125" or "125%" fails, and percent is written only on success.
bool parseScale(const std::string& value, int& percent) {
  if (value == "auto") {
    percent = EditorPreferences::kAutoScale;
    return true;
  }
  for (int offered : kit::kOfferedScales)
    if (value == std::to_string(offered)) {
      percent = offered;
      return true;
    }
  return false;
}

bool parseLook(const std::string& value, Look& look) {
  for (Look l : {Look::classic, Look::clear})
    if (value == lookName(l)) {
      look = l;
      return true;
    }
  return false;
}

}  // namespace

EditorPreferences defaultPreferences(bool classicEdition) {
  EditorPreferences p;
  p.look = classicEdition ? Look::classic : Look::clear;
  return p;
}

std::optional<EditorPreferences> parsePreferences(const std::string& text,
                                                  const EditorPreferences& defaults) {
  if (text.size() > platform::kSettingsFileLimit) return std::nullopt;
  EditorPreferences p = defaults;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Advanced before the checks because an empty line continues the loop; an unterminated last
    // line gives size + 1, which ends it.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
    if (line.empty()) continue;
    for (unsigned char c : line)
      if (c < 0x20 || c > 0x7e) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // Splits at the first '=', so "look=clear=x" fails on the value "clear=x". A repeated key is
    // accepted and its last line wins.
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    const bool known = key == "scale"  ? parseScale(value, p.scalePercent)
                       : key == "look" ? parseLook(value, p.look)
                                       : false;
    if (!known) return std::nullopt;
  }
  return p;
}

// Automatic scale must be written as "auto", since parseScale rejects its stored value 0.
std::string formatPreferences(const EditorPreferences& p) {
  std::ostringstream out;
  out << "scale="
      << (p.scalePercent == EditorPreferences::kAutoScale ? std::string("auto")
                                                          : std::to_string(p.scalePercent))
      << "\nlook=" << lookName(p.look) << "\n";
  return out.str();
}

EditorPreferences loadUserPreferences(const EditorPreferences& defaults) {
  const std::optional<std::string> text = platform::readSettingsFile(platform::userSettingsPath());
  if (!text) return defaults;
  return parsePreferences(*text, defaults).value_or(defaults);
}

bool storeUserPreferences(const EditorPreferences& preferences) {
  return platform::replaceSettingsFile(platform::userSettingsPath(),
                                       formatPreferences(preferences));
}

}  // namespace gw
