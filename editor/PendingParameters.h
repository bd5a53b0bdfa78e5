// Parameter values waiting for the editor's thread. Any thread may store a value (the audio
// thread at the end of a block, host automation threads); only the editor's thread takes
// values out and hands them to the controls. Lock-free and allocation-free: one atomic value
// and one atomic flag per index. A later store of the same index before the take simply
// replaces the value, so the controls always end at the latest value.
#pragma once

#include <array>
#include <atomic>

#include "model/Parameters.h"

namespace gw {

class PendingParameters {
 public:
  static constexpr int kCount = kEditorParameterCount;  // the parameters the editor shows

  // Indices outside 0..kCount-1 are ignored.
  void store(int index, float value) {
    if (index < 0 || index >= kCount) return;
    values_[index].store(value, std::memory_order_relaxed);
    // Release: a thread that sees the flag also sees this value (or a later one); with a
    // relaxed flag the taker could read the previous value and drop the new one.
    pending_[index].store(true, std::memory_order_release);
  }

  // The waiting value of `index`, if there is one; it is no longer waiting afterwards.
  bool take(int index, float& value) {
    if (index < 0 || index >= kCount) return false;
    if (!pending_[index].load(std::memory_order_relaxed)) return false;
    if (!pending_[index].exchange(false, std::memory_order_acquire)) return false;
    value = values_[index].load(std::memory_order_relaxed);
    return true;
  }

  // Forgets every waiting value (the editor reads the effect's values afresh instead).
  void clear() {
    for (std::atomic<bool>& p : pending_) p.store(false, std::memory_order_relaxed);
  }

 private:
  std::array<std::atomic<float>, kCount> values_{};
  std::array<std::atomic<bool>, kCount> pending_{};
};

}  // namespace gw
