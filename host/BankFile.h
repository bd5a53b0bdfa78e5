// VST 2 bank (fxb) and program (fxp) files, read as a host reads them, and restored into a
// plug-in instance the way a host restores a bank: through the plug-in's programs and
// parameters (effSetProgram, effSetProgramName, setParameter), or effSetChunk for chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host {

struct BankProgram {
  std::string name;
  std::vector<float> values;
};

struct BankFile {
  bool isBank = true;    // fxb; false: a single program (fxp)
  bool isChunk = false;  // opaque chunk (FBCh / FPCh) instead of parameter values
  std::int32_t uniqueId = 0;
  std::int32_t currentProgram = 0;  // version 2 banks say which program was current
  std::vector<BankProgram> programs;
  std::vector<std::uint8_t> chunk;
};

enum class BankError { none, unreadable, badFormat };

// The largest bank file read: far beyond any real bank (a bank of 30 programs of 559 values
// is 69 KB); a larger file is refused unread, as the plug-in's own loader refuses it.
constexpr std::uint64_t kMostBankFileBytes = std::uint64_t{64} << 20;

// Reads a regular file of at most kMostBankFileBytes, without blocking (a FIFO, a folder or a
// device is refused unread: BankError::unreadable); on failure `error` holds a one-line reason.
BankError readBankFile(const std::string& path, BankFile& bank, std::string& error);
// The bytes of such a file, or false with the one-line reason.
bool readBankBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
BankError parseBank(const std::vector<std::uint8_t>& bytes, BankFile& bank, std::string& error);

// The file a host saves for a plug-in that declares chunks: a bank ('FBCh', format version 2,
// with the current program) or a program ('FPCh', named `programName`) holding `chunk`.
std::vector<std::uint8_t> encodeChunkFile(const std::vector<std::uint8_t>& chunk, bool isBank,
                                          std::int32_t uniqueId, std::int32_t effectVersion,
                                          std::int32_t count, std::int32_t currentProgram,
                                          const std::string& programName = "");

// Restores the bank into the instance. A bank's programs go into programs 0, 1, ...; then
// the bank's current program is selected. A single program goes into the current program.
// False with a reason when the plug-in cannot take it (chunks without chunk support, or a
// chunk the plug-in refuses).
bool restoreBank(Plugin& plugin, const BankFile& bank, std::string& error);

}  // namespace host
