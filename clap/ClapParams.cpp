/*
 * Answers a host's questions about the parameter list: a list position becomes an id, an id
 * becomes a filled record, and values become text and back. The ids have a gap, so clapParameterId
 * and isClapParameter must agree on where it lies. Nothing is kept between calls.
 */
#include "clap/ClapParams.h"

#include <cstdio>
#include <cstring>

#include "model/ParameterFacts.h"

namespace gw {

clap_id clapParameterId(std::uint32_t index) {
  if (index >= kClapParameterCount) return CLAP_INVALID_ID;
  // Position 8 gives id 8, position 9 jumps to 32, and the last, 535, gives 558.
  return index < 9 ? index : index + 23;
}

bool isClapParameter(clap_id id) { return id < 9 || (id >= 32 && id < 559); }

bool clapParameterInfo(std::uint32_t index, clap_param_info_t& info) {
  const clap_id id = clapParameterId(index);
  ParameterFacts facts;
  if (id == CLAP_INVALID_ID || !parameterFacts(static_cast<std::int32_t>(id), facts)) return false;
  std::memset(&info, 0, sizeof info);
  info.id = id;
  // None stepped: a stepped CLAP parameter takes whole numbers only; the texts carry steps.
  info.flags = CLAP_PARAM_IS_AUTOMATABLE;
  info.cookie = nullptr;
  char text[kParameterTextSize];
  neutralParameterName(static_cast<std::int32_t>(id), text);
  std::snprintf(info.name, sizeof info.name, "%s", text);
  parameterGroupName(facts, text);
  std::snprintf(info.module, sizeof info.module, "%s", text);
  info.min_value = 0.0;
  info.max_value = 1.0;
  info.default_value = facts.defaultValue;
  return true;
}

bool clapValueText(clap_id id, double value, char* text, std::uint32_t capacity) {
  if (!text || capacity == 0) return false;
  text[0] = '\0';
  char shown[kParameterTextSize];
  if (!isClapParameter(id) ||
      !parameterValueText(static_cast<std::int32_t>(id), static_cast<float>(value), shown))
    return false;
  // The terminator needs a byte too: 8 characters fail at capacity 8 and fit at 9. On failure the
  // text stays empty, not cut short.
  if (std::strlen(shown) >= capacity) return false;
  std::memcpy(text, shown, std::strlen(shown) + 1);
  return true;
}

bool clapTextValue(clap_id id, const char* text, double& value) {
  // Parsed into a local first, so a failure leaves the caller's value untouched.
  float v = 0.0f;
  if (!text || !isClapParameter(id) ||
      !parameterValueFromText(static_cast<std::int32_t>(id), text, v))
    return false;
  value = v;
  return true;
}

}  // namespace gw
