// A host text buffer far larger than the plug-in is promised, filled with a guard pattern,
// to see how many bytes a call wrote.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace gwit {

class GuardedBuffer {
 public:
  static constexpr std::size_t kSize = 512;
  static constexpr char kGuard = static_cast<char>(0xA5);

  GuardedBuffer() {
    std::memset(bytes_, kGuard, kSize);
    bytes_[kSize - 1] = '\0';  // a plug-in that reads the buffer as text still finds an end
  }

  char* data() { return bytes_; }

  // One past the last byte that differs from the guard pattern; 0 when nothing was written.
  std::size_t extentWritten() const {
    for (std::size_t i = kSize - 1; i-- > 0;)
      if (bytes_[i] != kGuard) return i + 1;
    return 0;
  }

  // The text up to its terminating zero, or "<unterminated>" when there is none before the
  // guard's own final zero.
  std::string text() const {
    const void* zero = std::memchr(bytes_, '\0', kSize - 1);
    return zero ? std::string(bytes_) : std::string("<unterminated>");
  }

 private:
  char bytes_[kSize];
};

}  // namespace gwit
