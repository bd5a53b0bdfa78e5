// The parameters the VST 3 plug-in offers its host: the 536 value parameters under their
// VST 2 indices as ids (0..8 and 32..558), then the program change and the bypass. Values
// cross the interface as the VST 2 plug-in takes them (normalised 0..1, continuous), so the
// same value is the same sound in every format. The parameters are grouped in units: the
// sound, the live pattern and the stored patterns, under the root unit that holds the
// program list.
#pragma once

#include <cstdint>
#include <string>

#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

constexpr vst3::ParamID kProgramParameterId = 1000;
constexpr vst3::ParamID kBypassParameterId = 1001;
constexpr vst3::ProgramListID kProgramListId =
    static_cast<vst3::ProgramListID>(kProgramParameterId);

constexpr vst3::UnitID kSoundUnit = 1;
constexpr vst3::UnitID kLivePatternUnit = 2;
constexpr vst3::UnitID kStoredPatternsUnit = 3;
constexpr int kUnitCount = 4;  // the root and the three groups

// 536 value parameters, the program change and the bypass.
constexpr int kValueParameterCount = 9 + (559 - 32);
constexpr int kParameterCount = kValueParameterCount + 2;

// Whether `id` is one of the value parameters (a VST 2 index that holds a value).
bool isValueParameter(vst3::ParamID id);
// The id of the parameter at `position` (0..kParameterCount - 1), kNoParamId outside.
vst3::ParamID parameterIdAt(int position);

// The parameter's description: the neutral name, group and default of the parameter facts.
// False for an id that is no parameter.
bool describeParameter(vst3::ParamID id, vst3::ParameterInfo& info);

// A value parameter's text from the parameter facts (values outside 0..1 shown as their
// limit; "" for NaN).
std::string valueText(vst3::ParamID id, double normalized);
// The value a text stands for, as valueText writes it (units and spaces optional); false
// when it reads as none.
bool valueFromText(vst3::ParamID id, const std::string& text, double& normalized);

// The program parameter: value i / 29 for program i, and back (the nearest below).
double programToValue(int program);
int programFromValue(double value);

// A unit's description (index 0..kUnitCount - 1).
bool describeUnit(int index, vst3::UnitInfo& info);

}  // namespace vst3plugin
}  // namespace gw
