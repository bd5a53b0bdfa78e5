// The factory bank built into the plug-in: the committed bank file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/BankReader.h"
#include "core/FactoryProgramNames.h"
#include "core/GateCore.h"

namespace gw {

extern const std::uint8_t kFactoryBankBytes[];
extern const std::size_t kFactoryBankBytesSize;

namespace {

// Applies the one record of `wanted` as the bank loader applies every record.
class ApplyOneRecord : public BankVisitor {
 public:
  ApplyOneRecord(GateCore& core, int wanted) : core_(core), wanted_(wanted) {}
  void program(const BankProgramRecord& record) override {
    // Earlier records are visited too, since the bank is read from its start; skipping them leaves
    // their programs as they are.
    if (record.index != wanted_) return;
    // The program change comes first because the name and the values are written into whichever
    // program is current.
    core_.setProgram(record.index);
    core_.setProgramName(record.name);
    for (int j = 0; j < record.valueCount; ++j) core_.setParameter(j, record.values[j]);
    applied = true;
  }
  bool applied = false;

 private:
  GateCore& core_;
  const int wanted_;
};

class CollectNames : public BankVisitor {
 public:
  explicit CollectNames(FactoryProgramNames& out) : out_(out) {}
  void program(const BankProgramRecord& record) override {
    const std::size_t length = std::strlen(record.name);  // the record's name is terminated
    // Cuts the name to fit its row with the terminating zero: 30 characters keep the first 23.
    const std::size_t kept = length < kProgramNameSize - 1 ? length : kProgramNameSize - 1;
    std::memcpy(out_.names[record.index], record.name, kept);
    out_.names[record.index][kept] = '\0';
    out_.count = record.index + 1;
  }

 private:
  FactoryProgramNames& out_;
};

}  // namespace

bool GateCore::loadFactoryBank() {
  // Must precede loadBank, which hands the stored byte order to readBank.
  detectByteOrder();
  return loadBank(kFactoryBankBytes, kFactoryBankBytesSize);
}

bool GateCore::loadFactoryProgram(int program) {
  if (program < 0 || program >= kNumPrograms) return false;
  ApplyOneRecord apply(*this, program);
  // The limit of program + 1 lets the pass reach the wanted record: program 4 needs five records,
  // 0 to 4. The answer rests on whether that record was applied, not on readBank's status.
  readBank(kFactoryBankBytes, kFactoryBankBytesSize, machineNeedsByteSwap(), program + 1, apply);
  return apply.applied;
}

void readFactoryProgramNames(FactoryProgramNames& out) {
  out = FactoryProgramNames{};
  CollectNames collect(out);
  readBank(kFactoryBankBytes, kFactoryBankBytesSize, machineNeedsByteSwap(), kNumPrograms, collect);
}

}  // namespace gw
