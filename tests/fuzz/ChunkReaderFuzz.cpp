// Feeds the chunk reader of a real effect (effSetChunk, and the default-bank loader's 'FBCh'
// path) two kinds of input: the fuzzer's bytes as they are, as a bank and as a program
// chunk; and well-formed chunks of the effect with the fuzzer's bytes as edits (a cut, then
// words written at chosen offsets), which reach every field check and the restore of any
// values. No crash, no out-of-bounds access, no undefined behaviour; whatever is restored
// is read back through every parameter, and the next input's edits start from a chunk
// taken of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/FuzzedEffect.h"

namespace {

// A chunk the effect gives, cut to a length from the input when its first byte is odd, then
// edited: each following group of six bytes is an offset (two bytes, scaled to the chunk)
// and a big-endian word written there.
std::vector<std::uint8_t> editedChunk(gw::GateEffect& e, bool program, const std::uint8_t* in,
                                      std::size_t size) {
  void* data = nullptr;
  const vst::int32 n = e.getChunk(&data, program);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> chunk(bytes, bytes + n);
  if (size >= 3 && (in[0] & 1))
    chunk.resize((std::size_t{in[1]} << 8 | in[2]) * chunk.size() / 65536);
  for (std::size_t at = 3; at + 6 <= size && !chunk.empty(); at += 6) {
    const std::size_t offset = (std::size_t{in[at]} << 8 | in[at + 1]) * chunk.size() / 65536;
    for (std::size_t b = 0; b < 4 && offset + b < chunk.size(); ++b)
      chunk[offset + b] = in[at + 2 + b];
  }
  return chunk;
}

// The bank file a host saves around a bank chunk ('FBCh').
std::vector<std::uint8_t> chunkBankFile(const std::vector<std::uint8_t>& chunk) {
  std::vector<std::uint8_t> file(160, 0);
  const std::uint32_t words[] = {0x43636E4B, 0, 0x46424368, 2, 0x424C6777, 1, 30};
  for (std::size_t w = 0; w < 7; ++w)
    for (int b = 0; b < 4; ++b)
      file[4 * w + b] = static_cast<std::uint8_t>(words[w] >> (24 - 8 * b));
  for (int b = 0; b < 4; ++b)
    file[156 + b] = static_cast<std::uint8_t>(chunk.size() >> (24 - 8 * b));
  file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gw::GateEffect& e = fuzz::fuzzedEffect();
  e.setChunk(data, size, false);
  e.setChunk(data, size, true);
  for (bool program : {false, true}) {
    const std::vector<std::uint8_t> chunk = editedChunk(e, program, data, size);
    e.setChunk(chunk.empty() ? nullptr : chunk.data(), chunk.size(), program);
    if (!program) {
      const std::vector<std::uint8_t> file = chunkBankFile(chunk);
      e.loadBank(file.data(), file.size());
    }
  }
  fuzz::readEverything(e);
  return 0;
}
