/*
 * Frames the preferences text behind a tag and a length, and on reading checks both before any
 * text reaches parsePreferences.
 */
#include "editor/PreferencesSection.h"

#include <string>

#include "platform/SettingsFile.h"

namespace gw {
namespace {

constexpr std::size_t kHeaderSize = 8;

// Low byte first whatever the processor's own order: 0x47775066 goes out as 66 50 77 47.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Each byte is widened to unsigned before the shift, because 0x80 or more shifted by 24 would
// overflow a signed int.
std::uint32_t getU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> writePreferencesSection(const EditorPreferences& preferences) {
  const std::string text = formatPreferences(preferences);
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + text.size());
  putU32(out, kPreferencesSectionTag);
  putU32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

std::size_t preferencesSectionLimit() { return kHeaderSize + platform::kSettingsFileLimit; }

std::optional<EditorPreferences> readPreferencesSection(const std::uint8_t* bytes, std::size_t size,
                                                        const EditorPreferences& defaults) {
  if (size == 0) return defaults;
  if (!bytes || size < kHeaderSize || getU32(bytes) != kPreferencesSectionTag) return std::nullopt;
  const std::uint32_t length = getU32(bytes + 4);
  // Testing the limit first keeps a huge length out of the sum, which could wrap with a 32-bit
  // size_t. A length of 10 needs a size of exactly 18.
  if (length > platform::kSettingsFileLimit || size != kHeaderSize + length) return std::nullopt;
  return parsePreferences(std::string(reinterpret_cast<const char*>(bytes) + kHeaderSize, length),
                          defaults);
}

}  // namespace gw
