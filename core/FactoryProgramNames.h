// The names of the factory programs built into the plug-in, read without a core instance:
// what a host's preset browser lists before any plug-in is made.
#pragma once

#include "core/BankReader.h"
#include "core/GateProgram.h"

namespace gw {

struct FactoryProgramNames {
  // Programs named, in program order: all 30 (fewer only if the built-in bank were damaged).
  int count = 0;
  // Each as a program holds it once loaded: at most kProgramNameSize - 1 characters.
  char names[kNumPrograms][kProgramNameSize] = {};
};

// Reads the names from the built-in factory bank (gw_core_factory_bank) in one pass, into
// `out`; no allocation, no file.
void readFactoryProgramNames(FactoryProgramNames& out);

}  // namespace gw
