// Reads a VST 2 bank file (fxb) of parameter values, as held in memory. Banks are
// big-endian; `swapBytes` says whether a word read from the file must be byte-swapped to
// give its value on this machine. The reader checks every field it uses and hands each
// program record to a visitor in file order, so a damaged record still leaves the ones
// before it applied.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gw {

constexpr std::int32_t kChunkMagic = 0x43636E4B;    // 'CcnK'
constexpr std::int32_t kBankMagic = 0x4678426B;     // 'FxBk'
constexpr std::int32_t kProgramMagic = 0x4678436B;  // 'FxCk'
constexpr std::size_t kBankHeaderSize = 156;
constexpr std::size_t kBankHeaderWordsRead = 7;
constexpr std::size_t kProgramHeaderSize = 56;
constexpr std::size_t kProgramNameField = 28;
constexpr int kValuesApplied = 559;

struct BankProgramRecord {
  int index;                         // 0, 1, ... in file order
  char name[kProgramNameField + 1];  // up to the first zero, always terminated
  const float* values;               // `valueCount` values, already in machine order
  int valueCount;                    // min(n, 559)
};

class BankVisitor {
 public:
  virtual ~BankVisitor() = default;
  virtual void program(const BankProgramRecord& record) = 0;
};

enum class BankStatus { loaded, corrupted };

// Reads at most `maxPrograms` records; surplus records are not read. A record holding fewer
// than 559 values hands over only the values it holds.
BankStatus readBank(const std::uint8_t* data, std::size_t size, bool swapBytes, int maxPrograms,
                    BankVisitor& visitor);

// true when 32-bit words are stored least significant byte first, so that bank words need
// swapping.
bool machineNeedsByteSwap();

}  // namespace gw
