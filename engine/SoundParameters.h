// The eight sound parameters of a program, as the engine reads them. Written by any thread
// (host automation, the editor), read by the audio thread: relaxed atomics, plain moves on x86.
#pragma once

#include <atomic>

namespace gw {

struct AtomicFloat {
  std::atomic<float> value;
  explicit AtomicFloat(float initial = 0.0f) : value(initial) {}
  float load() const { return value.load(std::memory_order_relaxed); }
  void store(float v) { value.store(v, std::memory_order_relaxed); }
};
static_assert(std::atomic<float>::is_always_lock_free, "parameter values must be lock-free");

struct SoundParameters {
  AtomicFloat attack{1.0f};   // share of the processed signal in the output ("Attack", MIX)
  AtomicFloat release{0.0f};  // slew of the gate ("Release", VSMOOTH)
  AtomicFloat smooth{0.0f};   // slew of cutoff and resonance ("Smooth", FSMOOTH)
  AtomicFloat factor{0.0f};   // beats per cycle of 16 steps, 1 to 12
  AtomicFloat shuffle{0.0f};
  AtomicFloat cutoff{1.0f};
  AtomicFloat rez{0.0f};
  AtomicFloat filter{1.0f};  // filter type
};

}  // namespace gw
