// The private messages between the processor and the controller of one plug-in, through
// their connection points (directly or through the host). Sent and read on the UI thread.
#pragma once

#include <cstdint>

#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

// An editor's pattern command, carried out by the processor as the controller did it:
// "command" (int, PatternCommand), "row" (int: 0..2, or the whole pattern), "value" (float).
constexpr const char* kPatternCommandMessage = "gw.patternCommand";
enum class PatternCommand : std::int64_t { fill = 0, invert = 1, copy = 2, paste = 3 };

// A value the host gave the controller: "id" (int), "value" (float). The processor takes it
// only while it is not processing, so a state saved before processing holds it; while it
// processes, the host's parameter changes bring the value.
constexpr const char* kValueMessage = "gw.value";

// Makes a message: the host's (IHostApplication::createInstance), else one of our own. Null
// only when memory runs out. One reference for the caller.
vst3::IMessage* makeMessage(vst3::FUnknown* hostContext, const char* id);

}  // namespace vst3plugin
}  // namespace gw
