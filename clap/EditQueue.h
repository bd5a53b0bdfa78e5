// The editor's edits on their way to the host: the editor's thread puts them in, the next
// process (or a flush) takes them out and pushes them to the host's output events. One
// writer, one reader at a time; fixed room, so neither side allocates or waits. When it is
// full, an edit is dropped (a value the host misses is still in the plug-in's state, which
// the host reads back).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace gw {

struct ClapEdit {
  enum Kind : std::uint8_t { begin, value, end } kind;
  std::uint32_t id;
  double plain;  // for values
};

class EditQueue {
 public:
  bool push(const ClapEdit& edit) {
    const std::size_t w = write_.load(std::memory_order_relaxed);
    const std::size_t next = (w + 1) % kRoom;
    if (next == read_.load(std::memory_order_acquire)) return false;
    slots_[w] = edit;
    write_.store(next, std::memory_order_release);
    return true;
  }
  bool pop(ClapEdit& edit) {
    const std::size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    edit = slots_[r];
    read_.store((r + 1) % kRoom, std::memory_order_release);
    return true;
  }

 private:
  static constexpr std::size_t kRoom = 1024;
  ClapEdit slots_[kRoom] = {};
  std::atomic<std::size_t> write_{0};
  std::atomic<std::size_t> read_{0};
};

}  // namespace gw
