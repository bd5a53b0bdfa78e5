// The CLAP parameter list: every parameter that holds a value (0..8 and 32..558), its id the
// VST 2 index, its name, group and texts from the parameter facts, range 0..1 as VST 2 takes
// it. The buttons 9..31 are the editor's operations and no parameters.
#pragma once

#include <cstdint>

#include "clap/ClapAbi.h"

namespace gw {

constexpr std::uint32_t kClapParameterCount = 9 + (559 - 32);  // 536

// The id of list position `index` (0..535); CLAP_INVALID_ID past the list.
clap_id clapParameterId(std::uint32_t index);
// Whether `id` is one of ours.
bool isClapParameter(clap_id id);
// Fills `info` for list position `index`; false past the list.
bool clapParameterInfo(std::uint32_t index, clap_param_info_t& info);
// The text of `value` for `id` within `capacity` bytes (always terminated); false for an id
// that is not ours, a value without a text, or no room.
bool clapValueText(clap_id id, double value, char* text, std::uint32_t capacity);
bool clapTextValue(clap_id id, const char* text, double& value);

}  // namespace gw
