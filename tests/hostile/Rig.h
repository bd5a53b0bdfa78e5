// The plug-in as the suite meets it: one shared installation (the Windows build keeps its
// folder in one registry value, so there is only ever one), instances created through it,
// and helpers that hand a block to an instance and check what came back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "tests/hostile/AudioCheck.h"
#include "tests/hostile/Random.h"
#include "tests/hostile/Suite.h"
#include "tests/integration/support/TestInstallation.h"

namespace hostile {

constexpr int kParameters = 559;
constexpr int kPrograms = 30;

// The edition the suite treats (the mono plug-in unless told), chosen before the first case.
void setEditionUnderTest(gwit::PluginEdition edition);
gwit::PluginEdition editionUnderTest();

// Writes `bank` into the installation unless it is there already, then creates an instance
// with `host`; load messages are captured (and boxes closed). Null when no effect came back.
std::unique_ptr<host::Plugin> createInstance(host::Host& host,
                                             const std::vector<std::uint8_t>& bank,
                                             std::vector<gwit::LoadMessage>* messages = nullptr);
// The same with a bank that declares no programs: every program at its defaults.
std::unique_ptr<host::Plugin> createDefaultInstance(host::Host& host);
// An instance made with a host callback of the caller's own (one that must not allocate or
// lock, say) in the shared installation with the default bank; load messages are dropped.
vst::AEffect* createBareEffect(vst::audioMasterCallback callback);
// Ends the shared installation (before static destruction, while the library can unload).
void closeInstallation();

// A time record with the usual fields set.
vst::VstTimeInfo timeRecord(double samplePos, double tempo, double sampleRate, bool playing);

enum class Call { replacing, accumulating };

// Hands one block to `plugin` through `block` (resized to hold `frames` or at least one
// sample) with input 0 filled by `fill`, and checks it. `bound` < 0 skips the range check.
// For the stereo edition input 1 gets a signal of its own first (see secondChannelInput),
// and each output is checked against its own input as output 0 is.
struct BlockRequest {
  std::int32_t frames = 512;
  Call call = Call::replacing;
  bool nullInputs = false;  // pass null channel pointers in place of the buffers
  double bound = 1.0 + 1e-5;
};
void runBlock(host::Plugin& plugin, StereoBlock& block, const BlockRequest& request,
              const std::string& where, CaseLog& log);

// All 559 values of one program as bit patterns, and its name as the host reads it.
struct ProgramState {
  std::vector<std::uint32_t> bits;
  std::string name;
  bool operator==(const ProgramState& o) const { return bits == o.bits && name == o.name; }
};
ProgramState readProgramState(host::Plugin& plugin, int program);
std::vector<ProgramState> readAllPrograms(host::Plugin& plugin);
// Indices (and the name) where two states differ, for a failure message; empty when equal.
std::string stateDifferences(const ProgramState& actual, const ProgramState& expected);

// What the stereo edition's second input carries beside a case's first input: an inverted,
// halved copy where that is finite and within -1..1 (0.25 elsewhere), with a NaN of its own
// every 613 samples, so that each channel meets non-finite samples the other does not have.
void secondChannelInput(const float* first, float* second, std::size_t frames);

std::uint32_t floatBits(float f);
float bitsFloat(std::uint32_t b);
std::string describe(float v);

// Noise in -1..1.
void fillNoise(float* samples, std::size_t n, Random& random);

}  // namespace hostile
