// A factory preset: program n of the factory bank built into the plug-in, as the program
// chunk the core restores (the bank's record n with the edition's ID, and the trailer that
// names program n and its last stored value as a new instance has it).
#pragma once

#include <cstdint>

#include "core/ChunkFormat.h"
#include "core/Edition.h"

namespace gw::lv2 {

// Writes the chunk into `out` (kProgramChunkSize bytes); false for a program outside 0..29.
bool factoryProgramChunk(const Edition& edition, int program, std::uint8_t* out);

}  // namespace gw::lv2
