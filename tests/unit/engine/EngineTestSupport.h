// Helpers shared by the engine tests: the host's time record and float bit patterns.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/TimeRecord.h"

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

// The host's time as a test sets it: stopped at 0, tempo 120, until play or stop moves it.
struct FakeHost {
  TimeRecord time = [] {
    TimeRecord t;
    t.playStateKnown = true;
    t.positionKnown = true;
    t.tempoKnown = true;
    t.tempoBpm = 120.0;
    return t;
  }();

  void play(double position) {
    time.positionSamples = position;
    time.playing = true;
  }
  void stop(double position) {
    time.positionSamples = position;
    time.playing = false;
  }
};

}  // namespace gw::test
