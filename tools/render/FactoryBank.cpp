/*
 * Finds the default bank in the plug-in's folder and settles on one of three states. The state
 * starts as missing, turns to refused as soon as the path is found to exist, and turns to loads
 * only when a parser accepts the bytes, so each early return already carries the right state. The
 * chunk form is tried first, then the bank of values, whose visitor counts records as they arrive.
 * That count and the header words are turned into a reason only after both attempts have failed.
 */
#include "tools/render/FactoryBank.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/BankReader.h"
#include "core/ChunkFormat.h"
#include "core/Edition.h"
#include "tools/render/AudioStream.h"
#include "tools/render/FileFacts.h"

namespace render {
namespace {

// Counts the records the reader hands over: where it stops tells which one was damaged.
class RecordCounter final : public gw::BankVisitor {
 public:
  void program(const gw::BankProgramRecord&) override { ++records; }
  int records = 0;
};

// Widens each byte to 32 bits before shifting, so that a byte of 0x80 or more never reaches a
// signed sign bit. Nothing checks the bounds: `at + 3` must lie inside the vector.
std::uint32_t bigEndianWord(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// Takes the high byte first and puts '?' for a byte outside printable ASCII, so that a damaged
// word cannot send control characters to the terminal: 0x46784200 gives "FxB?".
std::string fourChars(std::uint32_t word) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((word >> shift) & 0xFF);
    text += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return text;
}

// Why the reader refused the file, from the header words it checks first.
std::string refusal(const std::vector<std::uint8_t>& bytes, int recordsRead) {
  // Must stay first: the reads below go as far as byte 15 without a check of their own.
  if (bytes.size() < 28)
    return "it holds " + std::to_string(bytes.size()) + " bytes, too few for a bank's header";
  if (bigEndianWord(bytes, 0) != static_cast<std::uint32_t>(gw::kChunkMagic))
    return "it does not begin with 'CcnK': it is no bank file";
  const std::uint32_t kind = bigEndianWord(bytes, 8);
  if (kind == 0x46424368u)  // 'FBCh'
    return "it is a saved bank whose chunk is not one of Gatewright's";
  if (kind != static_cast<std::uint32_t>(gw::kBankMagic))
    return "it is a '" + fourChars(kind) + "' file, not a bank of programs ('FxBk')";
  if (static_cast<std::int32_t>(bigEndianWord(bytes, 12)) > 1)
    return "its format version " + std::to_string(bigEndianWord(bytes, 12)) + " is not 1";
  // The count holds the records that arrived whole, so after 3 of them the fourth is the one to
  // name.
  return "program " + std::to_string(recordsRead + 1) + " of it is damaged or cut short";
}

}  // namespace

FactoryBankCheck checkFactoryBank(const std::string& pluginPath) {
  FactoryBankCheck check;
  check.path = joinPath(folderOf(pluginPath), "BLM-Gatewright-default.fxb");
  const FileFacts facts = inspectPath(check.path);
  if (!facts.exists) return check;
  check.state = FactoryBank::refused;
  if (!facts.regular) {
    check.reason = "it is no regular file";
    return check;
  }
  // Opening a stream need not set errno, and a value left by an earlier call would be reported as
  // the reason.
  errno = 0;
  std::ifstream file(check.path, std::ios::binary);
  if (!file) {
    check.reason = withSystemReason("it cannot be read", errno);
    return check;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  // As the loader reads it: a host's saved bank of either edition, or a bank of values.
  for (const gw::Edition* edition : gw::kEditions) {
    std::size_t chunkBytes = 0;
    if (gw::bankChunkInFile(edition->uniqueId, bytes.data(), bytes.size(), chunkBytes)) {
      check.state = FactoryBank::loads;
      return check;
    }
  }
  RecordCounter counter;
  if (gw::readBank(bytes.data(), bytes.size(), gw::machineNeedsByteSwap(), gw::kNumPrograms,
                   counter) == gw::BankStatus::loaded) {
    check.state = FactoryBank::loads;
    return check;
  }
  check.reason = refusal(bytes, counter.records);
  return check;
}

}  // namespace render
