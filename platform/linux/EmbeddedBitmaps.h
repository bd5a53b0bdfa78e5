// The BMP files embedded into a Linux library or program by gw_embed_bitmaps: each generated
// source defines one EmbeddedBitmap, which links itself into the list of the binary it is
// built into while that binary is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class EmbeddedBitmap {
 public:
  EmbeddedBitmap(int id, const std::uint8_t* bytes, std::size_t size);
  EmbeddedBitmap(const EmbeddedBitmap&) = delete;
  EmbeddedBitmap& operator=(const EmbeddedBitmap&) = delete;

  // The first embedded file with this id, or null.
  static const EmbeddedBitmap* find(int id);

  int id() const { return id_; }
  const std::uint8_t* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  int id_;
  const std::uint8_t* bytes_;
  std::size_t size_;
  const EmbeddedBitmap* next_;
};

}  // namespace platform
