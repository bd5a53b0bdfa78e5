/*
 * Converts programs to and from the byte image that a host stores. Writing lays out the records,
 * behind a bank header for a bank, and then a trailer with the current program and the last stored
 * values. Reading takes two steps: checkChunk validates structure without touching a program, and
 * restoreChunk then decodes with no checks of its own, so it must only follow a successful check.
 * bankChunkInFile finds a bank chunk wrapped in a file and puts it through the same check.
 */
#include "core/ChunkFormat.h"

#include <cstring>

#include "core/BankReader.h"
#include "core/BankWriting.h"
#include "core/ParameterMap.h"

namespace gw {
namespace {

constexpr std::uint32_t kChunkBankMagic = 0x46424368;  // 'FBCh': a bank file holding a chunk
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kTrailerHeaderSize = 12;                 // tag, version, current program
// 156 + 4 = 160; the size word sits directly after the bank header.
constexpr std::size_t kFileChunkOffset = kBankHeaderSize + 4;  // after the chunk's size word

// The chunk sizes and the record writer and reader define their layouts separately; these asserts
// stop the build if they drift apart.
static_assert(kChunkRecordSize == bankwords::kRecordSize, "record layout");
static_assert(kValuesApplied == kNumParameters, "a record holds every parameter");

using bankwords::floatAt;
using bankwords::putFloat;
using bankwords::putWord;
using bankwords::wordAt;

// The final step of the final pattern has no parameter index, so the loop over parameters misses
// it and the trailer carries it instead.
float lastStoredValue(const GateProgram& program) {
  return program.storedPatterns[kPatternsPerProgram - 1].get(kStepsPerPattern - 1);
}

void writeRecord(std::int32_t uniqueId, const GateProgram& program, std::uint8_t* at) {
  // The name array's first 23 bytes, as they are: the name is always terminated within them.
  bankwords::writeRecordHeader(at, uniqueId, program.name, kProgramNameSize - 1);
  for (int j = 0; j < kNumParameters; ++j)
    putFloat(at + kProgramHeaderSize + 4 * j, readParameter(program, j));
}

// Compares the header words with what writeRecord puts there, leaving out the effect version at
// offset 20. The name and the values are not examined, so any bit pattern in them passes. The
// caller must ensure that the whole record is readable.
bool recordIsWhole(std::int32_t uniqueId, const std::uint8_t* at) {
  return wordAt(at) == static_cast<std::uint32_t>(kChunkMagic) &&
         wordAt(at + 4) == kChunkRecordSize - 8 &&
         wordAt(at + 8) == static_cast<std::uint32_t>(kProgramMagic) &&
         wordAt(at + 12) == kFormatVersion &&
         wordAt(at + 16) == static_cast<std::uint32_t>(uniqueId) &&
         wordAt(at + 24) == static_cast<std::uint32_t>(kNumParameters);
}

// The whole state of one program from a record and its last stored value, as the
// default-bank loader would leave it, and then put into `program` in one pass.
void restoreRecord(const std::uint8_t* record, float last, GateProgram& program) {
  // Decoding goes into a local because the order of writes matters: the edit view lands in the
  // current pattern first and the stored values then overwrite it. The live program never shows
  // those intermediate steps.
  GateProgram loaded;
  for (int j = 0; j < kNumParameters; ++j)
    writeParameter(loaded, j, floatAt(record + kProgramHeaderSize + 4 * j));
  // Must come after the loop, so that this value is the one that stays.
  loaded.storedPatterns[kPatternsPerProgram - 1].set(kStepsPerPattern - 1, last);

  for (int p = 0; p < kPatternsPerProgram; ++p)
    program.storedPatterns[p].copyFrom(loaded.storedPatterns[p]);
  // The index is stored before the live pattern is refilled, because the refill copies from
  // whichever stored pattern is current.
  program.currentPattern.store(loaded.patternIndex(), std::memory_order_relaxed);
  program.livePattern.copyFrom(program.currentStoredPattern());
  for (int index : kSoundParameters) writeParameter(program, index, readParameter(loaded, index));

  // The name field starts 28 bytes into the record. The scan stops at 23 characters, so it stays
  // inside the 28-byte field even when that holds no zero.
  const char* name = reinterpret_cast<const char*>(record + 28);
  std::size_t length = 0;
  while (length < kProgramNameSize - 1 && name[length] != '\0') ++length;
  std::memcpy(program.name, name, length);
  // Length is at most 23, so at least one zero is written and the name stays terminated.
  std::memset(program.name + length, 0, kProgramNameSize - length);
}

}  // namespace

std::size_t chunkSize(ChunkKind kind) {
  return kind == ChunkKind::bank ? kBankChunkSize : kProgramChunkSize;
}

std::size_t writeChunk(ChunkKind kind, std::int32_t uniqueId,
                       const std::array<GateProgram, kNumPrograms>& programs, int current,
                       std::uint8_t* out) {
  std::uint8_t* trailer = out;
  if (kind == ChunkKind::bank) {
    bankwords::writeBankHeader(out, uniqueId, kNumPrograms);
    for (int p = 0; p < kNumPrograms; ++p)
      writeRecord(uniqueId, programs[p], out + kBankHeaderSize + p * kChunkRecordSize);
    // For a bank the trailer starts at 156 + 30 × 2292 = 68916.
    trailer = out + kBankHeaderSize + kNumPrograms * kChunkRecordSize;
  } else {
    writeRecord(uniqueId, programs[current], out);
    trailer = out + kChunkRecordSize;
  }
  putWord(trailer, kChunkTrailerTag);
  putWord(trailer + 4, kChunkTrailerVersion);
  putWord(trailer + 8, static_cast<std::uint32_t>(current));
  if (kind == ChunkKind::bank) {
    for (int p = 0; p < kNumPrograms; ++p)
      putFloat(trailer + kTrailerHeaderSize + 4 * p, lastStoredValue(programs[p]));
  } else {
    // A program chunk carries one last value, which makes its trailer 16 bytes long; a bank's has
    // 30 values and takes 132 bytes.
    putFloat(trailer + kTrailerHeaderSize, lastStoredValue(programs[current]));
  }
  return chunkSize(kind);
}

bool checkChunk(ChunkKind kind, std::int32_t uniqueId, const std::uint8_t* data, std::size_t size,
                int& savedCurrent) {
  // The exact size is tested first, and this keeps all the fixed-offset reads below inside the
  // data.
  if (!data || size != chunkSize(kind)) return false;
  const std::uint8_t* trailer = data + kChunkRecordSize;
  if (kind == ChunkKind::bank) {
    // The size word must be 156 - 8 + 30 × 2292 = 68908, the bytes that follow it in the header
    // and records; the trailer is not counted.
    if (wordAt(data) != static_cast<std::uint32_t>(kChunkMagic) ||
        wordAt(data + 4) != kBankHeaderSize - 8 + kNumPrograms * kChunkRecordSize ||
        wordAt(data + 8) != static_cast<std::uint32_t>(kBankMagic) ||
        wordAt(data + 12) != kFormatVersion ||
        wordAt(data + 16) != static_cast<std::uint32_t>(uniqueId) ||
        wordAt(data + 24) != static_cast<std::uint32_t>(kNumPrograms))
      return false;
    for (int p = 0; p < kNumPrograms; ++p)
      if (!recordIsWhole(uniqueId, data + kBankHeaderSize + p * kChunkRecordSize)) return false;
    trailer = data + kBankHeaderSize + kNumPrograms * kChunkRecordSize;
  } else if (!recordIsWhole(uniqueId, data)) {
    return false;
  }
  if (wordAt(trailer) != kChunkTrailerTag || wordAt(trailer + 4) != kChunkTrailerVersion)
    return false;
  // Kept unsigned so that one comparison covers both ends: 0xFFFFFFFF is refused rather than read
  // as -1.
  const std::uint32_t current = wordAt(trailer + 8);
  if (current >= static_cast<std::uint32_t>(kNumPrograms)) return false;
  // Set only on success; after a refusal the caller's variable keeps its old value.
  savedCurrent = static_cast<int>(current);
  return true;
}

void restoreChunk(ChunkKind kind, const std::uint8_t* data,
                  std::array<GateProgram, kNumPrograms>& programs, int current) {
  if (kind == ChunkKind::bank) {
    // The last values begin after the trailer's three words, at 68916 + 12 = 68928, four bytes per
    // program in program order.
    const std::uint8_t* lastValues =
        data + kBankHeaderSize + kNumPrograms * kChunkRecordSize + kTrailerHeaderSize;
    for (int p = 0; p < kNumPrograms; ++p)
      restoreRecord(data + kBankHeaderSize + p * kChunkRecordSize, floatAt(lastValues + 4 * p),
                    programs[p]);
  } else {
    // The target is the caller's `current`, not the program number saved in the trailer, so a
    // program chunk can be restored into a different slot.
    restoreRecord(data, floatAt(data + kChunkRecordSize + kTrailerHeaderSize), programs[current]);
  }
}

const std::uint8_t* bankChunkInFile(std::int32_t uniqueId, const std::uint8_t* file,
                                    std::size_t size, std::size_t& chunkBytes) {
  chunkBytes = 0;
  // Guarantees that the size word can be read and that the subtraction below cannot wrap around.
  if (!file || size < kFileChunkOffset) return nullptr;
  if (wordAt(file) != static_cast<std::uint32_t>(kChunkMagic) ||
      wordAt(file + 8) != kChunkBankMagic)
    return nullptr;
  const std::uint32_t declared = wordAt(file + kBankHeaderSize);
  // The declared size is compared with what remains after offset 160, without adding to a number
  // taken from the file.
  if (declared > size - kFileChunkOffset) return nullptr;
  int current = 0;
  // The check accepts only a declared size of exactly 69048; bytes after the chunk are allowed and
  // ignored. The current program it reports is not needed here.
  if (!checkChunk(ChunkKind::bank, uniqueId, file + kFileChunkOffset, declared, current))
    return nullptr;
  chunkBytes = declared;
  // Points into the caller's file image and copies nothing, so the image must outlive the use of
  // the chunk.
  return file + kFileChunkOffset;
}

}  // namespace gw
