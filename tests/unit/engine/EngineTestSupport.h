// Helpers shared by the engine tests: a scripted host clock and float bit patterns.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/HostTime.h"

namespace gw::test {

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float floatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A host clock whose answers the test sets; counts how often it is asked.
class FakeHost : public HostTimeSource {
 public:
  bool hasRecord = true;
  HostTime time{0.0, 120.0, kTimeFlagTempoValid};
  std::intptr_t tempoAtAnswer = 0;
  int fetchCount = 0;
  int tempoAtCount = 0;
  std::int32_t lastTempoAtPosition = -1;

  bool fetchTime(HostTime& out) override {
    ++fetchCount;
    if (hasRecord) out = time;
    return hasRecord;
  }
  std::intptr_t tempoAt(std::int32_t samplePosition) override {
    ++tempoAtCount;
    lastTempoAtPosition = samplePosition;
    return tempoAtAnswer;
  }

  void play(double position) {
    time.samplePos = position;
    time.flags |= kTimeFlagTransportPlaying;
  }
  void stop(double position) {
    time.samplePos = position;
    time.flags &= ~kTimeFlagTransportPlaying;
  }
};

}  // namespace gw::test
