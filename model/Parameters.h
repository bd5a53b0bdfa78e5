// The plug-in's parameters, for the effect, the editor and the tools. The host reaches the
// current program through a flat space of 559 parameters:
//   0..6    Attack, Release, Smooth, Factor, Shuffle, Cutoff, Rez (the seven knobs)
//   7       Pattern (value x 9 selects the current pattern)
//   8       Filter
//   9..21   nothing stored (the editor's action buttons use these tags)
//   22..31  pattern buttons: exactly 1.0 makes pattern index - 22 current
//   32..79  the current pattern's 48 steps (stored pattern and live copy)
//   80..558 every stored pattern directly; the very last stored value has no index of
//           its own and is reached only through the edit view.
// A program record of a bank file holds the 559 values in this order.
#pragma once

#include <array>

#include "model/ValueFormatters.h"

namespace gw {

// The named parameters. The names are the host's; on the panel Attack is MIX, the share of
// the processed (wet) sound, Release is VSMOOTH and Smooth is FSMOOTH.
enum ParameterIndex : int {
  kParamAttack,
  kParamRelease,
  kParamSmooth,
  kParamFactor,
  kParamShuffle,
  kParamCutoff,
  kParamRez,
  kParamPattern,
  kParamFilter,
  kNamedParameterCount
};
constexpr int kKnobParameterCount = 7;  // Attack .. Rez, each turned by a knob

// The eight parameters of a program's sound, in index order.
constexpr int kSoundParameterCount = 8;
constexpr std::array<int, kSoundParameterCount> kSoundParameters = {
    kParamAttack,  kParamRelease, kParamSmooth, kParamFactor,
    kParamShuffle, kParamCutoff,  kParamRez,    kParamFilter};

// Indices 9..21 store nothing: they are the tags of the editor's action buttons.
constexpr int kCopyTag = 9;
constexpr int kPasteTag = 10;
constexpr int kClearPatternTag = 11;
constexpr int kAboutTag = 12;
// The buttons of each pattern row: fill, clear and invert of row r have the tags 13 + 3r,
// 14 + 3r and 15 + 3r.
enum class RowCommand { fill, clear, invert };
constexpr int kRowCommandCount = 3;
constexpr int kFirstRowButtonTag = 13;
constexpr int rowButtonTag(int row, RowCommand command) {
  return kFirstRowButtonTag + kRowCommandCount * row + static_cast<int>(command);
}

constexpr int kFirstPatternButton = 22;  // 22..31
constexpr int kFirstEditViewStep = 32;   // 32..79
constexpr int kFirstDirectStep = 80;     // 80..558
constexpr int kNumParameters = 559;
// The parameters the editor shows (0..79): the effect passes their changes on to it.
constexpr int kEditorParameterCount = kFirstDirectStep;

struct ParameterDescriptor {
  const char* hostName;        // the mono plug-in's name of it for hosts
  const char* caption;         // over its control on the panel; "" where the panel writes none
  const char* statusCaption;   // before its status display; "" for none
  ValueFormatter displayText;  // the text of its status display on the mono panel; null for none
  const char* bankKey;         // the key of its line in the factory bank's program text
  // Its text everywhere else (model/ParameterFacts.h): the stereo edition, the later formats
  // and their panels. Factor's follows the multiplier that plays, where the mono panel
  // truncates.
  ValueFormatter valueText;
  float defaultValue;  // a fresh program's value
};

// The named parameters' descriptors, by index.
constexpr std::array<ParameterDescriptor, kNamedParameterCount> kParameters = {{
    {"Attack", "MIX", "MIX", &formatRatio, "mix", &formatRatio, 1.0f},
    {"Release", "VSMTH", "VSMOOTH", &formatMilliseconds, "vsmooth", &formatMilliseconds, 0.0f},
    {"Smooth", "FSMTH", "FSMOOTH", &formatMilliseconds, "fsmooth", &formatMilliseconds, 0.0f},
    {"Factor", "FACTOR", "FACTOR", &formatFactor, "factor", &formatPlayedFactor, 0.0f},
    {"Shuffle", "SHUFFLE", "SHUFFLE", &formatPercent, "shuffle", &formatPercent, 0.0f},
    {"Cutoff", "CUTOFF", "CUTOFF", &formatPercent, "cutoff", &formatPercent, 1.0f},
    {"Rez", "RESO", "RESONANCE", &formatPercent, "resonance", &formatPercent, 0.0f},
    {"Pattern", "PATTERN", "", nullptr, "current", &formatPatternNumber, 0.0f},
    {"Filter", "", "FILTER", &formatFilterType, "filter", &formatFilterType, 1.0f},
}};

}  // namespace gw
