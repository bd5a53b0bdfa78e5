/*
 * Moves component state between a host stream and memory, and encodes the eight bytes that follow
 * the bank chunk. Both stream loops carry on after a short transfer, so a host may split the data
 * into pieces. Reading and checking are separate steps: the caller reads the bytes, has the tail
 * checked, and then passes the chunk to the core.
 */
#include "vst3/ComponentState.h"

namespace gw {
namespace vst3plugin {
namespace {

constexpr std::uint8_t kTailTag[4] = {'G', 'W', 'b', 'p'};

}  // namespace

bool readStream(vst3::IBStream* stream, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t filled = 0;
  if (!stream) return false;
  while (filled < bytes.size()) {
    vst3::int32 read = 0;
    const auto wanted = static_cast<vst3::int32>(bytes.size() - filled);
    if (stream->read(bytes.data() + filled, wanted, &read) != vst3::kResultOk) return false;
    // A read of zero bytes counts as the end, so a short stream still succeeds, with fewer bytes.
    if (read <= 0 || read > wanted) break;
    filled += static_cast<std::size_t>(read);
  }
  bytes.resize(filled);
  return true;
}

bool writeStream(vst3::IBStream* stream, const std::uint8_t* bytes, std::size_t size) {
  if (!stream) return false;
  std::size_t done = 0;
  while (done < size) {
    vst3::int32 written = 0;
    const auto wanted = static_cast<vst3::int32>(size - done);
    if (stream->write(const_cast<std::uint8_t*>(bytes) + done, wanted, &written) !=
            vst3::kResultOk ||
        written <= 0 || written > wanted)
      return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

void writeStateTail(bool bypassed, std::uint8_t* tail) {
  for (int i = 0; i < 4; ++i) tail[i] = kTailTag[i];
  tail[4] = bypassed ? 1 : 0;
  tail[5] = tail[6] = tail[7] = 0;
}

bool readStateTail(const std::vector<std::uint8_t>& bytes, bool& bypassed) {
  // This also refuses longer streams, as readStream's default limit lets one extra byte in.
  if (bytes.size() != kStateSize) return false;
  const std::uint8_t* tail = bytes.data() + kBankChunkSize;
  for (int i = 0; i < 4; ++i)
    if (tail[i] != kTailTag[i]) return false;
  if (tail[4] > 1 || tail[5] || tail[6] || tail[7]) return false;
  bypassed = tail[4] == 1;
  return true;
}

}  // namespace vst3plugin
}  // namespace gw
