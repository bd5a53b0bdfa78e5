#include "tests/hostile/Rig.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "tests/integration/support/Platform.h"

namespace hostile {
namespace {

struct Shared {
  gwit::PluginEdition edition = gwit::PluginEdition::kMono;
  std::unique_ptr<gwit::TestInstallation> installation;
  std::vector<std::uint8_t> bankWritten;
  // Needed beside `bankWritten`, which starts empty: without it, a first request for a bank of
  // zero bytes would look already written.
  bool anyWritten = false;
};

Shared& state() {
  static Shared s;
  return s;
}

// Makes the installation if there is none. Functions that merely handle the edition or close the
// installation use state() instead, so they do not create one.
Shared& shared() {
  Shared& s = state();
  if (!s.installation) s.installation = std::make_unique<gwit::TestInstallation>(s.edition);
  return s;
}

}  // namespace

std::unique_ptr<host::Plugin> createInstance(host::Host& host,
                                             const std::vector<std::uint8_t>& bank,
                                             std::vector<gwit::LoadMessage>* messages) {
  Shared& s = shared();
  if (!s.anyWritten || s.bankWritten != bank) {
    s.installation->writeBank(bank);
    s.bankWritten = bank;
    s.anyWritten = true;
  }
  gwit::CreatedInstance created = s.installation->instantiate(host);
  if (messages) *messages = created.messages;
  return std::move(created.plugin);
}

std::unique_ptr<host::Plugin> createDefaultInstance(host::Host& host) {
  static const std::vector<std::uint8_t> empty = gwit::emptyBank();
  return createInstance(host, empty);
}

// Calls the library's entry point with a plain callback, without a host::Host. The caller gets the
// raw effect and has to close it through its dispatcher.
vst::AEffect* createBareEffect(vst::audioMasterCallback callback) {
  Shared& s = shared();
  static const std::vector<std::uint8_t> empty = gwit::emptyBank();
  if (!s.anyWritten || s.bankWritten != empty) {
    s.installation->writeBank(empty);
    s.bankWritten = empty;
    s.anyWritten = true;
  }
  vst::AEffect* effect = nullptr;
  gwit::platform::captureLoadMessages(
      [&] { effect = s.installation->library().entry()(callback); });
  return effect;
}

void closeInstallation() { state().installation.reset(); }

// Has to come before the installation is made, because that is when shared() reads the edition.
void setEditionUnderTest(gwit::PluginEdition edition) { state().edition = edition; }

gwit::PluginEdition editionUnderTest() { return state().edition; }

void secondChannelInput(const float* first, float* second, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    const float x = first[i];
    second[i] = std::fabs(x) <= 1.0f ? -0.5f * x + 0.25f : 0.25f;
    if (i % 613 == 101) second[i] = NAN;
  }
}

// A host that reports a sample rate of 0 gives a position in beats of 0/0 or x/0, as this one
// computes it on purpose; the sanitizer build's check of float division is not for it.
#if defined(__clang__)
__attribute__((no_sanitize("float-divide-by-zero")))
#endif
vst::VstTimeInfo
timeRecord(double samplePos, double tempo, double sampleRate, bool playing) {
  vst::VstTimeInfo t{};
  t.samplePos = samplePos;
  t.sampleRate = sampleRate;
  t.tempo = tempo;
  t.ppqPos = samplePos / sampleRate * tempo / 60.0;
  t.timeSigNumerator = 4;
  t.timeSigDenominator = 4;
  t.flags = vst::kVstTempoValid | vst::kVstPpqPosValid | (playing ? vst::kVstTransportPlaying : 0);
  return t;
}

void runBlock(host::Plugin& plugin, StereoBlock& block, const BlockRequest& request,
              const std::string& where, CaseLog& log) {
  BlockExpectation expected;
  expected.replacing = request.call == Call::replacing;
  expected.frames = request.frames;
  expected.buffersPassed = !request.nullInputs;
  expected.bound = request.bound;
  expected.channels = editionUnderTest() == gwit::PluginEdition::kStereo ? 2 : 1;
  const std::size_t n = block.in[0].frames();
  if (expected.channels == 2) secondChannelInput(block.in[0].data(), block.in[1].data(), n);
  for (int c = 0; c < 2; ++c) {
    // Copied after the second channel is filled and before the call can overwrite anything, over
    // the full buffers and not just the requested frames.
    expected.inputBefore[c].assign(block.in[c].data(), block.in[c].data() + n);
    expected.outBefore[c].assign(block.out[c].data(), block.out[c].data() + n);
  }

  float* nulls[2] = {nullptr, nullptr};
  // The two-entry arrays themselves are never null; `nullInputs` makes the channel pointers in
  // them null, for outputs as well as inputs.
  float** inputs = request.nullInputs ? nulls : block.inputs;
  float** outputs = request.nullInputs ? nulls : block.outputs;
  if (request.call == Call::replacing)
    plugin.processReplacing(inputs, outputs, request.frames);
  else
    plugin.process(inputs, outputs, request.frames);
  log.tried();
  checkBlock(block, expected, where, log);
}

std::uint32_t floatBits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float bitsFloat(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

std::string describe(float v) {
  std::ostringstream out;
  // Nine digits identify a finite float exactly, and the bits tell NaNs apart: 1.0f prints as "1
  // (0x3f800000)".
  out.precision(9);
  out << v << " (0x" << std::hex << floatBits(v) << ")";
  return out.str();
}

// Leaves `program` selected afterwards; readAllPrograms puts the earlier one back, a direct caller
// has to do so itself.
ProgramState readProgramState(host::Plugin& plugin, int program) {
  plugin.setProgram(program);
  ProgramState state;
  state.bits.reserve(kParameters);
  for (int i = 0; i < kParameters; ++i) state.bits.push_back(floatBits(plugin.getParameter(i)));
  state.name = plugin.programName();
  return state;
}

std::vector<ProgramState> readAllPrograms(host::Plugin& plugin) {
  const int current = plugin.program();
  std::vector<ProgramState> states;
  for (int p = 0; p < kPrograms; ++p) states.push_back(readProgramState(plugin, p));
  plugin.setProgram(current);
  return states;
}

// Empty when nothing differs. Bits are compared, so 0.0 and -0.0 count as different. With six
// differing values the first four are printed, then " ... 6 values in all".
std::string stateDifferences(const ProgramState& actual, const ProgramState& expected) {
  std::ostringstream out;
  int shown = 0;
  int differing = 0;
  for (std::size_t i = 0; i < actual.bits.size() && i < expected.bits.size(); ++i) {
    if (actual.bits[i] == expected.bits[i]) continue;
    // NaNs may come back quieted by the 32-bit calling convention (x87 return register).
    if (std::isnan(bitsFloat(actual.bits[i])) && std::isnan(bitsFloat(expected.bits[i]))) continue;
    ++differing;
    if (shown++ < 4)
      out << " [" << i << "] " << describe(bitsFloat(actual.bits[i])) << " expected "
          << describe(bitsFloat(expected.bits[i]));
  }
  if (differing > 4) out << " ... " << differing << " values in all";
  if (actual.name != expected.name)
    out << " name \"" << actual.name << "\" expected \"" << expected.name << "\"";
  return out.str();
}

// Values run from -1 up to but not including 1, at one draw per sample, so `n` decides how far the
// random sequence advances.
void fillNoise(float* samples, std::size_t n, Random& random) {
  for (std::size_t i = 0; i < n; ++i) samples[i] = random.unitFloat() * 2.0f - 1.0f;
}

}  // namespace hostile
