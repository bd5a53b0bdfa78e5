// The chunk a host saves in its song and hands back (the state of every format; VST 2's
// chunks): every program whole, and which one was current.
//
// A bank chunk is a bank file image exactly as the default-bank loader reads it (big-endian,
// the factory bank's header: 'CcnK', 'FxBk', version 1, the effect's unique ID, 30 records of
// 559 parameter values as getParameter reads them), followed by a trailer: the tag 'GwSt',
// the trailer version 1, the current program, and the last stored value of each program
// (pattern 9, row 2, step 15), which has no parameter index. A program chunk is one such
// record with the same trailer (its current program is the program it was taken from; the
// last value is that program's).
//
// A chunk whose structure is damaged or foreign is refused whole: every size, magic, count,
// format version, the unique ID, the tag, the trailer version and the current program (0 to
// 29) must be as written. The effect-version words and the bank header's reserved bytes are
// not read. Values are taken as they are, NaN included.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/GateProgram.h"
#include "core/ParameterMap.h"

namespace gw {

enum class ChunkKind { bank, program };

constexpr std::uint32_t kChunkTrailerTag = 0x47775374;  // 'GwSt'
constexpr std::uint32_t kChunkTrailerVersion = 1;
constexpr std::size_t kChunkRecordSize = 56 + 4 * kNumParameters;  // 2292
constexpr std::size_t kBankChunkSize =
    156 + kNumPrograms * kChunkRecordSize + 12 + 4 * kNumPrograms;    // 69048
constexpr std::size_t kProgramChunkSize = kChunkRecordSize + 12 + 4;  // 2308

std::size_t chunkSize(ChunkKind kind);

// Writes the chunk of `kind` into `out`, which holds chunkSize(kind) bytes, and answers that
// size. Each value is one relaxed load, so a chunk taken while other threads write holds
// every value whole. For a program chunk, `current` names the program written.
std::size_t writeChunk(ChunkKind kind, std::int32_t uniqueId,
                       const std::array<GateProgram, kNumPrograms>& programs, int current,
                       std::uint8_t* out);

// true when `data` (`size` bytes) is a whole chunk of `kind` in this format, of the effect
// with `uniqueId`; then `savedCurrent` is the current program it holds.
bool checkChunk(ChunkKind kind, std::int32_t uniqueId, const std::uint8_t* data, std::size_t size,
                int& savedCurrent);

// Restores a chunk that passed checkChunk: a bank into all programs, a program chunk into
// programs[current]. Each record's values are applied in index order as the default-bank
// loader applies them (the Pattern value, then the edit view into the current stored
// pattern, then every stored value), then the last stored value; the live pattern becomes
// the current stored pattern, and the name is cut after 23 characters.
void restoreChunk(ChunkKind kind, const std::uint8_t* data,
                  std::array<GateProgram, kNumPrograms>& programs, int current);

// The chunk inside a bank file image of kind 'FBCh' whose chunk is a bank chunk of this
// format and effect, or null (then `chunkBytes` is 0). The file's own version, ID and
// program count are not read; its chunk is checked whole.
const std::uint8_t* bankChunkInFile(std::int32_t uniqueId, const std::uint8_t* file,
                                    std::size_t size, std::size_t& chunkBytes);

}  // namespace gw
