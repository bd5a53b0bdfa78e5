/*
 * Walks a bank image held in memory and passes its program records to a visitor one at a time. The
 * header is checked first, then each record is bounds-checked, decoded into a shared buffer and
 * handed over before the next is looked at. Failure in a later record therefore does not undo
 * earlier visitor calls.
 */
#include "core/BankReader.h"

#include <cstring>

namespace gw {
namespace {

// Reverses the four bytes: 0x4B6E6343 becomes 0x43636E4B.
std::uint32_t swap32(std::uint32_t w) {
  return (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
}

// Reads words at byte offsets without any bounds check; readBank must prove that an offset lies
// inside the data before it asks.
class Words {
 public:
  Words(const std::uint8_t* data, bool swapBytes) : data_(data), swap_(swapBytes) {}
  std::uint32_t raw(std::uint64_t offset) const {
    std::uint32_t w;
    // Copying bytes avoids an unaligned read, as the image may start at any address.
    std::memcpy(&w, data_ + offset, sizeof w);
    return swap_ ? swap32(w) : w;
  }
  std::int32_t integer(std::uint64_t offset) const {
    return static_cast<std::int32_t>(raw(offset));
  }
  float real(std::uint64_t offset) const {
    const std::uint32_t w = raw(offset);
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
  }

 private:
  const std::uint8_t* data_;
  bool swap_;
};

}  // namespace

// Lays the tag's bytes out as a file does and loads them as a native word; a mismatch with the
// constant means the byte order differs.
bool machineNeedsByteSwap() {
  const char text[4] = {'C', 'c', 'n', 'K'};
  std::uint32_t word;
  std::memcpy(&word, text, sizeof word);
  return word != static_cast<std::uint32_t>(kChunkMagic);
}

BankStatus readBank(const std::uint8_t* data, std::size_t size, bool swapBytes, int maxPrograms,
                    BankVisitor& visitor) {
  const std::uint64_t end = size;
  if (!data || end < kBankHeaderWordsRead * 4) return BankStatus::corrupted;
  const Words words(data, swapBytes);
  if (words.integer(0) != kChunkMagic) return BankStatus::corrupted;
  if (words.integer(8) != kBankMagic) return BankStatus::corrupted;  // 'FBCh' too
  if (words.integer(12) > 1) return BankStatus::corrupted;
  const std::int32_t declared = words.integer(24);
  // A declared count of zero or less runs no loop, and the bank counts as loaded.
  const int programs = declared < maxPrograms ? declared : maxPrograms;

  // Offsets in 64 bits: a record's value count may be anything up to 2^31 - 1.
  std::uint64_t start = kBankHeaderSize;
  // One buffer serves all records, so a visitor must copy the values it wants to keep after its
  // call returns.
  float values[kValuesApplied];
  for (int i = 0; i < programs; ++i) {
    if (start + kProgramHeaderSize > end) return BankStatus::corrupted;
    const std::int32_t n = words.integer(start + 24);
    if (n < 0) return BankStatus::corrupted;
    const int applied = n < kValuesApplied ? n : kValuesApplied;
    // Only the applied values must be present here; surplus ones are checked after the visitor has
    // run.
    if (start + kProgramHeaderSize + 4u * static_cast<std::uint64_t>(applied) > end)
      return BankStatus::corrupted;
    if (words.integer(start) != kChunkMagic || words.integer(start + 8) != kProgramMagic)
      return BankStatus::corrupted;

    BankProgramRecord record{};
    record.index = i;
    std::memcpy(record.name, data + start + 28, kProgramNameField);
    record.name[kProgramNameField] = '\0';
    for (int j = 0; j < applied; ++j) values[j] = words.real(start + kProgramHeaderSize + 4u * j);
    record.values = values;
    record.valueCount = applied;
    visitor.program(record);

    // Skips all n values, not just the applied ones: n = 600 hands over 559 but advances 56 + 2400
    // = 2456 bytes.
    start += kProgramHeaderSize + 4u * static_cast<std::uint64_t>(n);
    // Equality is allowed, because the last record may end exactly at the end of the data.
    if (start > end) return BankStatus::corrupted;
  }
  return BankStatus::loaded;
}

}  // namespace gw
