// The component state: the bank chunk bytes (every program, their names, the current
// program, pattern 9's last value), then the bypass as a tagged word. Read whole and checked
// whole before anything changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ChunkFormat.h"
#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

constexpr std::size_t kStateTailSize = 8;  // "GWbp", then the bypass as a little-endian word
constexpr std::size_t kStateSize = kBankChunkSize + kStateTailSize;

// Reads the stream from its position to its end into `bytes`, at most `limit` bytes (by
// default one byte more than a state, so that a longer stream shows). False when a read
// fails.
bool readStream(vst3::IBStream* stream, std::vector<std::uint8_t>& bytes,
                std::size_t limit = kStateSize + 1);
// Writes all of `bytes`; false when the stream takes fewer.
bool writeStream(vst3::IBStream* stream, const std::uint8_t* bytes, std::size_t size);

// The tail of a state holding `bypassed`.
void writeStateTail(bool bypassed, std::uint8_t* tail);
// Whether `bytes` has a state's size and tail; gives the bypass it holds. The chunk before
// the tail is for the core to check.
bool readStateTail(const std::vector<std::uint8_t>& bytes, bool& bypassed);

}  // namespace vst3plugin
}  // namespace gw
