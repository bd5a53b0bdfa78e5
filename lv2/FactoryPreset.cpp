#include "lv2/FactoryPreset.h"

#include <cstring>

#include "model/Parameters.h"

namespace gw {
extern const std::uint8_t kFactoryBankBytes[];
extern const std::size_t kFactoryBankBytesSize;
}  // namespace gw

namespace gw::lv2 {

namespace {

constexpr std::size_t kBankHeaderSize = 156;
constexpr std::size_t kRecordIdOffset = 16;      // 'CcnK', size, 'FxCk', version, then the ID
constexpr std::size_t kRecordValuesOffset = 56;  // after the header and the 28-byte name

void putWord(std::uint8_t* at, std::uint32_t word) {
  at[0] = static_cast<std::uint8_t>(word >> 24);
  at[1] = static_cast<std::uint8_t>(word >> 16);
  at[2] = static_cast<std::uint8_t>(word >> 8);
  at[3] = static_cast<std::uint8_t>(word);
}

float valueAt(const std::uint8_t* record, int index) {
  const std::uint8_t* at = record + kRecordValuesOffset + 4 * index;
  const std::uint32_t word = (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                             (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

}  // namespace

bool factoryProgramChunk(const Edition& edition, int program, std::uint8_t* out) {
  if (program < 0 || program >= kNumPrograms) return false;
  const std::size_t offset = kBankHeaderSize + static_cast<std::size_t>(program) * kChunkRecordSize;
  if (offset + kChunkRecordSize > kFactoryBankBytesSize) return false;
  const std::uint8_t* record = kFactoryBankBytes + offset;
  std::memcpy(out, record, kChunkRecordSize);
  putWord(out + kRecordIdOffset, static_cast<std::uint32_t>(edition.uniqueId));
  // The last stored value has no index: a new instance has the default there, unless the
  // program's current pattern is pattern 9, whose edit view then holds it.
  const int current = static_cast<int>(valueAt(record, kParamPattern) * 9.0f);
  const float last = current == 9 ? valueAt(record, kFirstDirectStep - 1) : 0.0f;
  std::uint8_t* trailer = out + kChunkRecordSize;
  putWord(trailer, kChunkTrailerTag);
  putWord(trailer + 4, kChunkTrailerVersion);
  putWord(trailer + 8, static_cast<std::uint32_t>(program));
  std::uint32_t lastWord;
  std::memcpy(&lastWord, &last, sizeof lastWord);
  putWord(trailer + 12, lastWord);
  return true;
}

}  // namespace gw::lv2
