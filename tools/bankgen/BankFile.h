// The factory bank as the plug-in reads it: a big-endian VST 2 bank of parameter values,
// one record of 559 values per program, applied by the plug-in in index order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bankgen/FactoryProgram.h"

namespace bankgen {

constexpr int kParameterCount = gw::kNumParameters;
constexpr std::uint32_t kUniqueId = 0x424C6777;  // 'BLgw'

// The 559 values of a program's record: the sound parameters, Pattern (current / 9), nothing
// at 9..31, the current pattern in the edit view 32..79, then the ten patterns 80..558.
std::vector<float> recordValues(const FactoryProgram& program);

// The bank file of up to 30 programs.
std::vector<std::uint8_t> encodeBank(const FactoryBank& bank);

// Reads a bank this tool writes back into programs. False with a one-line reason in `error`
// when the bytes are not such a bank (wrong magic, truncated, values outside 0..1, an edit
// view that disagrees with the current stored pattern, ...): anything the text could not
// say is refused rather than guessed.
bool decodeBank(const std::vector<std::uint8_t>& bytes, FactoryBank& bank, std::string& error);

}  // namespace bankgen
