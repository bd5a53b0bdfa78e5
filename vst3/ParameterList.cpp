/*
 * Turns between host ids, list positions, normalised values and texts for the plug-in's
 * parameters. A position goes through parameterIdAt() to an id, and the id then selects the
 * description or the text, with isValueParameter() as the gate in front of the shared parameter
 * facts. The program and bypass ids fail that gate and are described by hand. Nothing here holds
 * changing state.
 */
#include "vst3/ParameterList.h"

#include <cmath>

#include "core/GateProgram.h"
#include "core/PieceSplitter.h"
#include "model/ParameterFacts.h"
#include "model/Parameters.h"
#include "vst3/Vst3Text.h"

namespace gw {
namespace vst3plugin {

bool isValueParameter(vst3::ParamID id) {
  // The unsigned comparison comes first, so a large id such as kNoParamId is turned away before
  // the signed cast could make it negative.
  return id < static_cast<vst3::ParamID>(kNumParameters) &&
         isPieceChangeIndex(static_cast<std::int32_t>(id));
}

vst3::ParamID parameterIdAt(int position) {
  if (position < 0 || position >= kParameterCount) return vst3::kNoParamId;
  // With 9 named parameters, positions 0..8 are their own ids, 9 becomes 32 and 535 becomes 558;
  // 536 is the program and 537 the bypass.
  if (position < kNamedParameterCount) return static_cast<vst3::ParamID>(position);
  if (position < kValueParameterCount)
    return static_cast<vst3::ParamID>(position - kNamedParameterCount + kFirstEditViewStep);
  return position == kValueParameterCount ? kProgramParameterId : kBypassParameterId;
}

bool describeParameter(vst3::ParamID id, vst3::ParameterInfo& info) {
  // The record is overwritten even for an id that is refused below.
  info = vst3::ParameterInfo{};
  info.id = id;
  std::string title;
  if (id == kProgramParameterId) {
    title = "Program";
    info.flags = vst3::ParameterInfo::kIsProgramChange | vst3::ParameterInfo::kIsList;
    // stepCount is one less than the number of values: 29 steps for 30 programs.
    info.stepCount = kNumPrograms - 1;
    info.unitId = vst3::kRootUnitId;
  } else if (id == kBypassParameterId) {
    title = "Bypass";
    info.flags = vst3::ParameterInfo::kIsBypass | vst3::ParameterInfo::kCanAutomate;
    info.stepCount = 1;
    info.unitId = vst3::kRootUnitId;
  } else if (!isValueParameter(id)) {
    return false;
  } else {
    ParameterFacts facts;
    parameterFacts(static_cast<std::int32_t>(id), facts);
    char name[kParameterTextSize] = {};
    neutralParameterName(facts.id, name);
    title = name;
    // Continuous: the plug-in keeps the VST 2 mappings itself, so one normalised value is one
    // sound in every format.
    info.flags = vst3::ParameterInfo::kCanAutomate;
    info.defaultNormalizedValue = facts.defaultValue;
    info.unitId =
        facts.group == ParameterGroup::sound
            ? kSoundUnit
            : (facts.group == ParameterGroup::livePattern ? kLivePatternUnit : kStoredPatternsUnit);
  }
  vst3::copyToString128(info.title, title);
  vst3::copyToString128(info.shortTitle, title);
  return true;
}

std::string valueText(vst3::ParamID id, double normalized) {
  if (!isValueParameter(id) || std::isnan(normalized)) return {};
  const double limited = normalized < 0.0 ? 0.0 : (normalized > 1.0 ? 1.0 : normalized);
  char text[kParameterTextSize] = {};
  parameterValueText(static_cast<std::int32_t>(id), static_cast<float>(limited), text);
  return text;
}

bool valueFromText(vst3::ParamID id, const std::string& text, double& normalized) {
  float value = 0.0f;
  if (!isValueParameter(id) ||
      !parameterValueFromText(static_cast<std::int32_t>(id), text.c_str(), value))
    return false;
  normalized = value;
  return true;
}

double programToValue(int program) {
  return static_cast<double>(program) / static_cast<double>(kNumPrograms - 1);
}

int programFromValue(double value) {
  // The negated test sends NaN to program 0 along with zero and negatives. Program 14 is 14 / 29 =
  // 0.483, times 30 is 14.48, so floor gives 14 back; 1.0 gives 30 and is held at 29.
  if (!(value > 0.0)) return 0;
  const double scaled = std::floor(value * kNumPrograms);
  return scaled >= kNumPrograms - 1 ? kNumPrograms - 1 : static_cast<int>(scaled);
}

bool describeUnit(int index, vst3::UnitInfo& info) {
  static const char* const kNames[kUnitCount] = {"Root", "Sound", "Live pattern",
                                                 "Stored patterns"};
  if (index < 0 || index >= kUnitCount) return false;
  info = vst3::UnitInfo{};
  // The index is the unit's id, so kNames must keep the order of the unit constants.
  info.id = index;
  info.parentUnitId = index == 0 ? vst3::kNoParentUnitId : vst3::kRootUnitId;
  info.programListId = index == 0 ? kProgramListId : vst3::kNoProgramListId;
  vst3::copyToString128(info.name, kNames[index]);
  return true;
}

}  // namespace vst3plugin
}  // namespace gw
