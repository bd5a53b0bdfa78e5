// What the categories of the other formats (VST 3, CLAP) share: the buffers a case hands to
// the plug-in and the checks of what came back, the values and ids bad hosts send, the check
// of the state a case leaves behind, and the real-time probe of a format's process call.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/FormatInstance.h"
#include "tests/hostile/Random.h"
#include "tests/hostile/Suite.h"

namespace hostile {

constexpr std::size_t kFormatMaxFrames = 8192;

// Two channels in and out, large enough for every block a case hands over.
extern float formatInput[2][kFormatMaxFrames];
extern float formatOutput[2][kFormatMaxFrames];

// The audio channels of the edition under test (1 mono, 2 stereo).
int editionChannels();

// Noise in -1..1 on both input channels (at most kFormatMaxFrames).
void fillFormatInput(Random& random, std::size_t frames);
// Every output sample set to a marker no plug-in writes, so that what it wrote shows.
void markFormatOutput();
// Every sample of the edition's output channels is finite and was written.
bool formatOutputWritten(std::size_t frames);
// No sample of the edition's output channels was written.
bool formatOutputUntouched(std::size_t frames);

// Parameter values and ids a bad host sends: out of range, not finite, and ids on both
// sides of every range of parameters and of the id type.
inline constexpr double kHostileValues[] = {0.0,       1.0,  0.5, NAN,  INFINITY,
                                            -INFINITY, -3.0, 7.0, 1e300};
inline constexpr std::uint32_t kHostileIds[] = {
    0, 3, 7, 8, 9, 21, 22, 31, 32, 79, 80, 558, 559, 999, 1000, 1001, 0x7FFFFFFF, 0xFFFFFFFF};

// Every value parameter of `instance` holds a value in 0..1 as read back through `fresh`,
// another instance that loads `instance`'s saved state; with StateCheck::sameAsLive each
// also equals the value `instance` gives. `after` names the case in a failure.
enum class StateCheck { inRange, sameAsLive };
void expectSaneState(host::FormatInstance& instance, host::FormatInstance* fresh, StateCheck check,
                     CaseLog& log, const std::string& after);

// The changes each block of the real-time work carries: the filter type at its start, one
// of the sound parameters anywhere in it, the pattern halfway and a stored step at sample 1.
struct TimedChange {
  std::int32_t offset;
  std::uint32_t id;
  double value;
};
std::array<TimedChange, 4> realtimeChanges(Random& random, std::int32_t frames);
// The blocks the real-time work runs.
constexpr int kRealtimeRounds = 120;

// Runs `work` under the real-time probe on the instance `create` makes (answering an address
// of code inside the plug-in, or null), and logs what the probe saw.
void probeFormatProcessing(const std::function<const void*()>& create,
                           const std::function<void()>& work, CaseLog& log);

}  // namespace hostile
