// Decompression of a zlib stream (a DEFLATE stream with its two-byte header and Adler-32
// check), written for the editor's PNG artwork: the plug-in depends on no library for it.
// Every read is bounded by the input, every write by the expected output size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Inflates `data` into `out`, which must come out exactly `expectedSize` bytes long. False
// for a damaged, cut or oversized stream, a wrong check sum or a wrong length; `out` is
// then unspecified.
bool inflateZlib(const std::uint8_t* data, std::size_t size, std::size_t expectedSize,
                 std::vector<std::uint8_t>& out);

}  // namespace platform
