// Three rows of 16 step values, stored row after row: row 0 gate levels, row 1 cutoff
// amounts, row 2 resonance amounts. Every value is its own atomic because the host, the
// editor and the audio thread read and write single steps concurrently.
#pragma once

#include <array>
#include <atomic>

namespace gw {

constexpr int kStepsPerRow = 16;
constexpr int kPatternRows = 3;
constexpr int kStepsPerPattern = kStepsPerRow * kPatternRows;

struct StepPattern {
  std::array<std::atomic<float>, kStepsPerPattern> values{};

  float get(int index) const { return values[index].load(std::memory_order_relaxed); }
  void set(int index, float value) { values[index].store(value, std::memory_order_relaxed); }
  float step(int row, int step) const { return get(row * kStepsPerRow + step); }

  // Rows 0 and 1 fully open, row 2 without resonance: the pattern of a fresh program.
  void resetToDefault() {
    for (int i = 0; i < kStepsPerPattern; ++i) set(i, i < 2 * kStepsPerRow ? 1.0f : 0.0f);
  }
  void copyFrom(const StepPattern& other) {
    for (int i = 0; i < kStepsPerPattern; ++i) set(i, other.get(i));
  }
};

}  // namespace gw
