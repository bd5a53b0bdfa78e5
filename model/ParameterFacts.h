// What each of the 559 parameters is, for every plug-in format alike: its stable identifier,
// its group, its default, whether it is stepped, whether it is an action rather than a
// value, its format-neutral name and its value texts both ways.
//
// The neutral names are the stereo edition's (at most 8 characters): "Attack" ... "Filter",
// "" for the panel's action buttons 9..21, "Pat 0" ... "Pat 9" for the pattern selectors,
// "Vol 1" ... "Rez 16" for the current pattern's steps, "P3V12" for stored pattern 3's
// volume step 12 (C cutoff, R resonance). The mono VST 2 plug-in keeps its own answers.
//
// The texts are those of the value formatters (model/ValueFormatters.h): MIX "50:50",
// VSMOOTH and FSMOOTH "250 ms", Factor "x 6" (the multiplier that plays), Shuffle, Cutoff,
// Rez and every step "50%", Pattern "3", Filter "band", "HP2", "LP2", "HP1" or "LP1". The
// actions 9..31 have none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/Parameters.h"

namespace gw {

enum class ParameterGroup : std::uint8_t {
  sound,          // 0..8: the program's sound and which pattern is current
  livePattern,    // 9..79: the panel's actions, the pattern selectors, the current pattern
  storedPattern,  // 80..558: one stored pattern of the current program, all ten reachable
};

struct ParameterFacts {
  std::int32_t id = -1;  // the stable identifier: the index itself
  ParameterGroup group = ParameterGroup::sound;
  std::int32_t storedPattern = -1;  // 0..9 in the group storedPattern, else -1
  float defaultValue = 0.0f;        // what a fresh program reads
  // Stepped parameters take stepCount + 1 values (step s is value s / stepCount): the
  // Filter type 4, Pattern 9, the pattern selectors 1. 0 for a continuous value.
  std::int32_t stepCount = 0;
  // 9..21, the panel's buttons, and 22..31, the pattern selectors (which always read 0):
  // writing one acts, nothing is stored, and a host should not automate it as a value.
  bool isAction = false;
};

// The facts of parameter `index`; false, with `facts` left as constructed, outside 0..558.
bool parameterFacts(std::int32_t index, ParameterFacts& facts);

// Names and texts fit kParameterTextSize bytes with their terminating zero.
constexpr std::size_t kParameterTextSize = 32;

// The neutral name of `index` into `text` (kParameterTextSize bytes); "" where there is none.
void neutralParameterName(std::int32_t index, char* text);

// The name of a group: "Sound", "Live pattern", or "Stored pattern 3" for storedPattern 3.
void parameterGroupName(const ParameterFacts& facts, char* text);

// The text of `value` for parameter `index` into `text` (kParameterTextSize bytes). False,
// with "" written, for an index without a text (the actions 9..31, any index outside
// 0..558) and for a value the formatter cannot show (NaN, or far outside 0..1).
bool parameterValueText(std::int32_t index, float value, char* text);

// The value 0..1 whose text `text` is: the inverse of parameterValueText, so that the value
// found shows the text it came from. Takes the text with or without its unit ("50%" or
// "50", "x 6" or "6", "250 ms" or "250", "30:70" or "30"), spaces around it, and for Filter
// the type's name in any case. Numbers beyond the range are limited to it. False, with
// `value` unchanged, for an index without a text and for a text that is not such a value.
bool parameterValueFromText(std::int32_t index, const char* text, float& value);

}  // namespace gw
