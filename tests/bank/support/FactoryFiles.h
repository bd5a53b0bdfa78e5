// The factory bank's files as the tests find them: the committed source and bank (their
// folder is given by the build) and the copy the build puts beside the plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bankgen/FactoryProgram.h"

namespace bank {

std::string factorySourcePath();  // resources/factory/programs.txt
std::string committedBankPath();  // resources/factory/BLM-Gatewright-default.fxb
std::string installedBankPath();  // beside the built plug-in

// The whole file; throws std::runtime_error when it cannot be read.
std::vector<std::uint8_t> readBytes(const std::string& path);

// The programs of the committed source; throws with the parser's message when it fails.
bankgen::FactoryBank factoryPrograms();

}  // namespace bank
