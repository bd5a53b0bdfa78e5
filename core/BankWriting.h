// Writing the big-endian words of a bank file (fxb) of parameter values, as the bank reader
// reads them: the bank header and each program record's header. One writer for the host's
// chunks (ChunkFormat) and the factory bank tool. Writes into memory the caller holds, and
// allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/BankReader.h"
#include "model/Parameters.h"

namespace gw::bankwords {

// A record: its header, then the 559 values.
constexpr std::size_t kRecordSize = kProgramHeaderSize + 4 * kNumParameters;  // 2292

inline void putWord(std::uint8_t* at, std::uint32_t word) {
  at[0] = static_cast<std::uint8_t>(word >> 24);
  at[1] = static_cast<std::uint8_t>(word >> 16);
  at[2] = static_cast<std::uint8_t>(word >> 8);
  at[3] = static_cast<std::uint8_t>(word);
}

inline void putFloat(std::uint8_t* at, float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  putWord(at, word);
}

inline std::uint32_t wordAt(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
         static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

inline float floatAt(const std::uint8_t* at) {
  const std::uint32_t word = wordAt(at);
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

// The bank header (kBankHeaderSize bytes at `at`) of `programs` records: 'CcnK', the size of
// the header and records after this word, 'FxBk', format version 1, the unique ID, effect
// version 1, the program count, and zeros in the reserved bytes.
inline void writeBankHeader(std::uint8_t* at, std::int32_t uniqueId, std::uint32_t programs) {
  putWord(at, static_cast<std::uint32_t>(kChunkMagic));
  putWord(at + 4, static_cast<std::uint32_t>(kBankHeaderSize - 8 + programs * kRecordSize));
  putWord(at + 8, static_cast<std::uint32_t>(kBankMagic));
  putWord(at + 12, 1);
  putWord(at + 16, static_cast<std::uint32_t>(uniqueId));
  putWord(at + 20, 1);
  putWord(at + 24, programs);
  std::memset(at + 28, 0, kBankHeaderSize - 28);
}

// A record's header (kProgramHeaderSize bytes at `at`): 'CcnK', the record's size after this
// word, 'FxCk', version 1, the unique ID, effect version 1, 559 values, and the name field:
// the first `nameBytes` bytes of `name` (at most 27, so the field stays terminated), zeros
// after them.
inline void writeRecordHeader(std::uint8_t* at, std::int32_t uniqueId, const char* name,
                              std::size_t nameBytes) {
  putWord(at, static_cast<std::uint32_t>(kChunkMagic));
  putWord(at + 4, static_cast<std::uint32_t>(kRecordSize - 8));
  putWord(at + 8, static_cast<std::uint32_t>(kProgramMagic));
  putWord(at + 12, 1);
  putWord(at + 16, static_cast<std::uint32_t>(uniqueId));
  putWord(at + 20, 1);
  putWord(at + 24, kNumParameters);
  std::memset(at + 28, 0, kProgramNameField);
  std::memcpy(at + 28, name, nameBytes < kProgramNameField ? nameBytes : kProgramNameField - 1);
}

}  // namespace gw::bankwords
