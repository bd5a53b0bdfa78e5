// The factory bank built into the plug-in: the committed bank file's bytes.
#include <cstddef>
#include <cstdint>

#include "core/BankReader.h"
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
    if (record.index != wanted_) return;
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

}  // namespace

bool GateCore::loadFactoryBank() {
  detectByteOrder();
  return loadBank(kFactoryBankBytes, kFactoryBankBytesSize);
}

bool GateCore::loadFactoryProgram(int program) {
  if (program < 0 || program >= kNumPrograms) return false;
  ApplyOneRecord apply(*this, program);
  readBank(kFactoryBankBytes, kFactoryBankBytesSize, machineNeedsByteSwap(), program + 1, apply);
  return apply.applied;
}

}  // namespace gw
