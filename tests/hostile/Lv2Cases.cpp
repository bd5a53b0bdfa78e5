// Category 10, the LV2 plug-ins: the bundle loaded through the lilv host and run the way a
// careless LV2 host runs it. Each seed plays one scenario of runs with control values of any
// bit pattern, runs of 0 to four times the stated maximum, ports left unconnected, time
// sequences that are sound, damaged or full of noise, and state that is damaged, foreign or
// of the wrong type. The outcome is always defined: the outputs stay inside their buffers and
// finite, a refused state changes nothing, and the plug-in plays on afterwards.
#include <lv2/atom/forge.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "host/Lv2Instance.h"
#include "lv2/Ports.h"
#include "lv2/Uris.h"
#include "tests/hostile/AudioCheck.h"
#include "tests/hostile/Categories.h"
#include "tests/hostile/Random.h"

namespace hostile {
namespace {

constexpr std::int32_t kStatedMaximum = 1024;
constexpr std::size_t kSequenceBytes = 4096;

std::string bundle() { return host::executableFolder() + "/gatewright.lv2"; }

// A time sequence of the kind `kind` draws: sound positions at any offsets, positions with
// values no host should send, a damaged one, or noise under a sound header.
void drawSequence(Random& random, host::Lv2Instance& lv2, std::vector<std::uint64_t>& buffer,
                  std::int32_t frames) {
  buffer.assign(kSequenceBytes / 8, 0);
  auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, lv2.uridMap());
  lv2_atom_forge_set_buffer(&forge, bytes, kSequenceBytes - 64);
  LV2_Atom_Forge_Frame sequence, object;
  lv2_atom_forge_sequence_head(&forge, &sequence, 0);
  const int events = static_cast<int>(random.below(6));
  for (int e = 0; e < events; ++e) {
    lv2_atom_forge_frame_time(&forge, random.between(-8, frames + 8));
    lv2_atom_forge_object(&forge, &object, 0, lv2.mapUri(LV2_TIME__Position));
    if (random.chance(0.8)) {
      lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__frame));
      lv2_atom_forge_long(&forge, random.between(-100000, 1LL << 40));
    }
    if (random.chance(0.8)) {
      lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__speed));
      lv2_atom_forge_float(&forge, random.chance(0.5) ? 1.0f : random.anyFloat());
    }
    if (random.chance(0.8)) {
      lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__beatsPerMinute));
      lv2_atom_forge_float(
          &forge, random.chance(0.5) ? 20.0f + 280.0f * random.unitFloat() : random.anyFloat());
    }
    lv2_atom_forge_pop(&forge, &object);
  }
  lv2_atom_forge_pop(&forge, &sequence);
  auto* header = reinterpret_cast<LV2_Atom_Sequence*>(bytes);
  const std::uint32_t written = header->atom.size;
  switch (random.below(5)) {
    case 0:  // cut anywhere inside what was written
      header->atom.size = static_cast<std::uint32_t>(random.below(written + 1));
      break;
    case 1:  // noise after the header, within the size it states
      for (std::uint32_t i = sizeof(LV2_Atom_Sequence); i < kSequenceBytes - 64; ++i)
        bytes[i] = static_cast<std::uint8_t>(random.next());
      header->atom.size = static_cast<std::uint32_t>(
          random.between(sizeof(LV2_Atom_Sequence_Body), kSequenceBytes - 64 - sizeof(LV2_Atom)));
      break;
    case 2:  // events timed in beats
      header->body.unit = lv2.mapUri(LV2_ATOM__beatTime);
      break;
    default:  // as written
      break;
  }
}

// A state of the kind the seed draws: the bank of either edition, damaged anywhere, cut,
// lengthened, or noise.
std::vector<std::uint8_t> drawState(Random& random, const std::vector<std::uint8_t>& own,
                                    const std::vector<std::uint8_t>& other, bool& valid) {
  const bool foreign = !other.empty() && random.chance(0.3);
  std::vector<std::uint8_t> bytes = foreign ? other : own;
  // A flipped bit may hit a value (a valid state: values are taken as they are) or the
  // structure (refused); a cut, a longer or a noisy state is never valid, nor the other
  // edition's.
  valid = false;
  switch (random.below(5)) {
    case 0:
      bytes[random.below(static_cast<std::uint32_t>(bytes.size()))] ^=
          static_cast<std::uint8_t>(1u << random.below(8));
      valid = !foreign;
      break;
    case 1: bytes.resize(random.below(static_cast<std::uint32_t>(bytes.size()))); break;
    case 2: bytes.push_back(static_cast<std::uint8_t>(random.next())); break;
    case 3:
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random.next());
      break;
    default: valid = !foreign; break;
  }
  return bytes;
}

bool outputsFinite(const StereoBlock& block, int channels, std::int32_t frames) {
  for (int c = 0; c < channels; ++c)
    for (std::int32_t i = 0; i < frames; ++i)
      if (!std::isfinite(block.out[c].data()[i])) return false;
  return true;
}

void runLv2(std::uint64_t seed, const RunMode& mode, CaseLog& log) {
  Random random(seed);
  const int channels = random.chance(0.5) ? 2 : 1;
  std::string error;
  // Now and then a host without urid:map: refused, with the reason in its log.
  if (random.chance(0.1)) {
    host::Lv2Setup setup;
    setup.offerUridMap = false;
    setup.offerLog = random.chance(0.5);
    if (host::Lv2Instance::create(bundle(), "", channels, setup, error))
      log.fail("an instance was made without urid:map");
    return;
  }
  auto lv2 = host::Lv2Instance::create(bundle(), "", channels, {}, error);
  if (!lv2) {
    log.fail("no instance: " + error);
    return;
  }
  lv2->start(44100.0, kStatedMaximum);
  auto other = host::Lv2Instance::create(bundle(), "", 3 - channels, {}, error);
  const std::vector<std::uint8_t> otherState =
      other ? other->saveState() : std::vector<std::uint8_t>{};
  other.reset();

  StereoBlock block(4 * kStatedMaximum);
  std::vector<std::uint64_t> sequence;
  const int runs = mode.soak ? 400 : 60;
  for (int r = 0; r < runs; ++r) {
    const std::int32_t frames =
        random.chance(0.1) ? 0
                           : static_cast<std::int32_t>(random.between(
                                 1, random.chance(0.1) ? 4 * kStatedMaximum : kStatedMaximum));
    block.resize(static_cast<std::size_t>(frames));  // guards right after the run's frames
    for (int c = 0; c < 2; ++c) {
      block.out[c].fill(0.0f);
      for (std::int32_t i = 0; i < frames; ++i)
        block.in[c].data()[i] = 0.5f * (random.unitFloat() - 0.5f);
    }
    // Control values of any bit pattern, now and then.
    const int writes = static_cast<int>(random.below(4));
    for (int w = 0; w < writes; ++w)
      lv2->controlPort(static_cast<int>(random.below(gw::lv2::kControlPortCount))) =
          random.chance(0.5) ? random.unitFloat() : random.anyFloat();
    drawSequence(random, *lv2, sequence, frames);
    const float* in[2] = {block.in[0].data(), block.in[1].data()};
    float* out[2] = {block.out[0].data(), block.out[1].data()};
    // Now and then some ports (audio, time, controls) are left unconnected for one run.
    const bool unconnected = random.chance(0.05);
    if (unconnected) {
      lv2->run(in, out, 0, sequence.data());  // connects the audio and time ports
      for (int port = 0; port < gw::lv2::portCount(channels); ++port)
        if (random.chance(0.5))
          lilv_instance_connect_port(lv2->lilvInstance(), static_cast<std::uint32_t>(port),
                                     nullptr);
      lilv_instance_run(lv2->lilvInstance(), static_cast<std::uint32_t>(frames));
      for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
        lilv_instance_connect_port(lv2->lilvInstance(), static_cast<std::uint32_t>(port),
                                   &lv2->controlPort(port));
    } else {
      lv2->run(in, out, frames, sequence.data());
    }
    if (!unconnected && !outputsFinite(block, channels, frames)) {
      log.fail("run " + std::to_string(r) + " of " + std::to_string(frames) +
               " frames wrote a value that is not finite");
    }
    for (int c = 0; c < 2; ++c) {
      const std::string damaged = block.out[c].damagedGuards();
      if (!damaged.empty())
        log.fail("run " + std::to_string(r) + " wrote outside output " + std::to_string(c) + ": " +
                 damaged);
    }
    log.tried();

    // State between runs: a refused state changes nothing.
    if (random.chance(0.1)) {
      const std::vector<std::uint8_t> before = lv2->saveState();
      bool mayBeValid = false;
      const std::vector<std::uint8_t> state = drawState(random, before, otherState, mayBeValid);
      const bool taken = lv2->loadState(state);
      if (!taken && lv2->saveState() != before)
        log.fail("a refused state of " + std::to_string(state.size()) + " bytes changed it");
      if (taken && !mayBeValid)
        log.fail("a damaged state of " + std::to_string(state.size()) + " bytes was taken");
    }
    // A factory preset now and then.
    if (random.chance(0.05) && !lv2->selectProgram(static_cast<int>(random.below(30))))
      log.fail("a factory preset did not load");
  }
  // The plug-in plays on: a sound run of sound values gives finite output.
  for (int port = 0; port < gw::lv2::kControlPortCount; ++port) lv2->controlPort(port) = 0.5f;
  block.resize(512);
  const float* in[2] = {block.in[0].data(), block.in[1].data()};
  float* out[2] = {block.out[0].data(), block.out[1].data()};
  lv2->run(in, out, 512, nullptr);
  lv2->run(in, out, 512, nullptr);
  if (!outputsFinite(block, channels, 512)) log.fail("after the scenario the output is not finite");
}

}  // namespace

Category lv2Category() {
  Category c;
  c.number = 10;
  c.name = "lv2";
  c.quickSeeds = [] { return seedRange(10001, 40); };
  c.soakSeed = [](std::uint64_t draw) { return draw; };
  c.soakOnceSeeds = [] { return std::vector<std::uint64_t>{}; };
  c.run = runLv2;
  return c;
}

}  // namespace hostile
