// The host's transport of a CLAP process call as the engine's time record.
#pragma once

#include "clap/ClapAbi.h"
#include "engine/TimeRecord.h"

namespace gw {

// `transport` null: a free-running host, as a VST 2 host that gives no time at all (the
// fallback tempo, no position, no play state). Else the play state; the position in samples
// from the seconds timeline, or from the beats with the tempo, times the sample rate, to the
// nearest sample (the fixed-point value comes back a hair off a whole sample); the tempo
// where the host gives one (without, the last tempo stays); the beats where given.
TimeRecord timeRecordOf(const clap_event_transport_t* transport, double sampleRate);

}  // namespace gw
