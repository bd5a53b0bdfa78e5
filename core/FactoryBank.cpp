// The factory bank built into the plug-in: the committed bank file's bytes.
#include <cstddef>
#include <cstdint>

#include "core/GateCore.h"

namespace gw {

extern const std::uint8_t kFactoryBankBytes[];
extern const std::size_t kFactoryBankBytesSize;

bool GateCore::loadFactoryBank() { return loadBank(kFactoryBankBytes, kFactoryBankBytesSize); }

}  // namespace gw
