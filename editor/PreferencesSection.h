// The editor's settings as a section a format keeps after its bank in one stream: the tag
// 'GwPf', the text's length (4 bytes, little-endian, at most the settings file limit) and the
// text form of EditorPreferences. No bytes at all is an older build's stream: the defaults.
// Anything else that is not exactly one whole, undamaged section is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/EditorPreferences.h"

namespace gw {

constexpr std::uint32_t kPreferencesSectionTag = 0x47775066;  // 'GwPf'

std::vector<std::uint8_t> writePreferencesSection(const EditorPreferences& preferences);

// The longest section readPreferencesSection takes.
std::size_t preferencesSectionLimit();

// `defaults` for no bytes; none for a partial, damaged or longer section.
std::optional<EditorPreferences> readPreferencesSection(const std::uint8_t* bytes, std::size_t size,
                                                        const EditorPreferences& defaults);

}  // namespace gw
