#include "lv2/Lv2Plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2_util.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "core/PieceSplitter.h"
#include "engine/TempoTransport.h"
#include "lv2/Uris.h"

namespace gw::lv2 {

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The ports' changes, through the one rule for changes (NaN ignored, values limited to 0..1,
// no actions), before the run's first sample; the pieces come after.
class PortChanges final : public PieceSink {
 public:
  explicit PortChanges(GateCore& core) : core_(core) {}
  void applyChange(std::int32_t index, float value) override { core_.setParameter(index, value); }
  void processPiece(std::int32_t, std::int32_t, const TimeRecord&) override {}

 private:
  GateCore& core_;
};

}  // namespace

Lv2Plugin* Lv2Plugin::create(const Edition& edition, double sampleRate,
                             const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
  const auto* log = static_cast<const LV2_Log_Log*>(lv2_features_data(features, LV2_LOG__log));
  if (!map) {
    constexpr const char* kNoMap = "%s: the host offers no urid:map, which the plug-in needs\n";
    if (log)  // without a map there is no URID for the message's type
      log->printf(log->handle, 0, kNoMap, edition.productName);
    else
      std::fprintf(stderr, kNoMap, edition.productName);
    return nullptr;
  }
  try {
    return new (std::nothrow) Lv2Plugin(edition, sampleRate, *map, log);
  } catch (...) {
    return nullptr;
  }
}

Lv2Plugin::Lv2Plugin(const Edition& edition, double sampleRate, const LV2_URID_Map& map,
                     const LV2_Log_Log* log)
    : core_(*this, edition), log_(log), sampleRate_(sampleRate) {
  controls_.fill(&unconnected_);
  mapTimeUrids(map, urids_);
  bankKey_ = map.map(map.handle, kBankKey);
  programKey_ = map.map(map.handle, kProgramKey);
  chunkType_ = map.map(map.handle, LV2_ATOM__Chunk);
  intType_ = map.map(map.handle, LV2_ATOM__Int);
  longType_ = map.map(map.handle, LV2_ATOM__Long);
  editorSettingsKey_ = map.map(map.handle, kEditorSettingsKey);
  stringType_ = map.map(map.handle, LV2_ATOM__String);
  setEditorPreferences(loadUserPreferences(defaultPreferences(false)));
  if (log_) logError_ = map.map(map.handle, LV2_LOG__Error);
  core_.setParameterListener(this);
  // A new instance as the VST 2 plug-in starts, with the factory bank built in.
  core_.startFresh();
  core_.resetFilterState();
  core_.detectByteOrder();
  if (!core_.loadFactoryBank()) message("the built-in factory bank is damaged");
  core_.setProgram(0);
  for (int port = 0; port < kControlPortCount; ++port) {
    const float value = core_.getParameter(parameterOfPort(port));
    std::memcpy(&previousBits_[static_cast<std::size_t>(port)], &value, sizeof value);
  }
}

Lv2Plugin::~Lv2Plugin() { core_.setParameterListener(nullptr); }

void Lv2Plugin::message(const char* text) {
  const char* name = core_.edition().productName;
  if (log_)
    log_->printf(log_->handle, logError_, "%s: %s\n", name, text);
  else
    std::fprintf(stderr, "%s: %s\n", name, text);
}

void Lv2Plugin::connectPort(std::uint32_t port, void* data) {
  const int channels = core_.edition().channels;
  if (port < static_cast<std::uint32_t>(kControlPortCount)) {
    // An unconnected port reads a value of its own that never changes.
    controls_[port] = data ? static_cast<const float*>(data) : &unconnected_;
  } else if (port == static_cast<std::uint32_t>(kTimePort)) {
    time_ = static_cast<const LV2_Atom_Sequence*>(data);
  } else {
    for (int c = 0; c < channels; ++c) {
      if (port == static_cast<std::uint32_t>(audioInputPort(c)))
        inputs_[static_cast<std::size_t>(c)] = static_cast<const float*>(data);
      if (port == static_cast<std::uint32_t>(audioOutputPort(channels, c)))
        outputs_[static_cast<std::size_t>(c)] = static_cast<float*>(data);
    }
  }
}

void Lv2Plugin::activate() {}

TimeRecord Lv2Plugin::timeNow() const {
  TimeRecord time;
  time.sampleRate = static_cast<float>(sampleRate_);
  if (!transport_.known()) {
    // No position yet: as a VST 2 host that tells nothing about time.
    time.tempoKnown = true;
    time.tempoBpm = TempoTransport::kFallbackTempo;
    return time;
  }
  time.playStateKnown = true;
  time.playing = transport_.playing();
  time.positionKnown = true;
  time.positionSamples = transport_.frame();
  if (transport_.tempoKnown()) {
    time.tempoKnown = true;
    time.tempoBpm = transport_.bpm();
  }
  return time;
}

void Lv2Plugin::processSegment(std::int32_t first, std::int32_t frames) {
  BlockBuffers buffers;
  for (int c = 0; c < core_.edition().channels; ++c) {
    const auto i = static_cast<std::size_t>(c);
    buffers.inputs[c] = inputs_[i] ? inputs_[i] + first : nullptr;
    buffers.outputs[c] = outputs_[i] ? outputs_[i] + first : nullptr;
  }
  processBlockInPieces(core_, buffers, frames, timeNow(), nullptr, 0, true);
}

void Lv2Plugin::run(std::uint32_t sampleCount) {
  // A count beyond what a signed block holds is taken as the most it holds.
  const std::int32_t frames =
      sampleCount > 0x7fffffffu ? 0x7fffffff : static_cast<std::int32_t>(sampleCount);

  // The ports whose values changed since the previous run become changes at its start.
  std::array<ParameterChange, kControlPortCount> changes;
  std::size_t count = 0;
  // Read first: the exchange, a locked instruction, only after a restore.
  const bool adopt = adoptPorts_.load(std::memory_order_acquire) &&
                     adoptPorts_.exchange(false, std::memory_order_acq_rel);
  // Most runs change nothing: one pass without branches tells whether any port's bits
  // differ from the last run's, and only then are the ports gone through one by one.
  std::uint32_t differing = 0;
#pragma GCC unroll 8
  for (int port = 0; port < kControlPortCount; ++port) {
    std::uint32_t bits;
    std::memcpy(&bits, controls_[static_cast<std::size_t>(port)], sizeof bits);
    differing |= bits ^ previousBits_[static_cast<std::size_t>(port)];
  }
  for (int port = 0; differing != 0 && port < kControlPortCount; ++port) {
    const float* value = controls_[static_cast<std::size_t>(port)];
    std::uint32_t bits;
    std::memcpy(&bits, value, sizeof bits);
    std::uint32_t& previous = previousBits_[static_cast<std::size_t>(port)];
    if (bits == previous) continue;
    previous = bits;
    // A value the plug-in already has (an edit of its editor, which wrote the port too) is
    // not applied again.
    const int index = parameterOfPort(port);
    if (!adopt && !sameBits(*value, core_.getParameter(index)))
      changes[count++] = ParameterChange{0, index, *value};
  }

  readPositions(time_, urids_, positions_);
  // In the order of their offsets (stably), each limited to the run.
  auto offsetOf = [frames](const PositionChange& p) {
    return p.offset < 0 ? 0 : (p.offset > frames ? frames : static_cast<std::int32_t>(p.offset));
  };
  for (int i = 1; i < positions_.count; ++i)
    for (int j = i; j > 0 && offsetOf(positions_.items[j]) < offsetOf(positions_.items[j - 1]); --j)
      std::swap(positions_.items[j], positions_.items[j - 1]);

  // The ports' values hold from the run's first sample, also in a run of no frames.
  if (count > 0) {
    PortChanges sink(core_);
    splitBlock(0, timeNow(), changes.data(), count, sink);
  }

  // Pieces from one position to the next.
  int next = 0;
  std::int32_t first = 0;
  do {
    while (next < positions_.count && offsetOf(positions_.items[next]) <= first &&
           (offsetOf(positions_.items[next]) < frames || frames == 0))
      transport_.apply(positions_.items[next++]);
    const std::int32_t end = next < positions_.count && offsetOf(positions_.items[next]) < frames
                                 ? offsetOf(positions_.items[next])
                                 : frames;
    processSegment(first, end - first);
    transport_.advance(end - first);
    first = end;
  } while (first < frames);
  // Positions at the run's end hold from the next run on.
  while (next < positions_.count) transport_.apply(positions_.items[next++]);
}

bool Lv2Plugin::saveBank(const std::uint8_t** data, std::size_t* size) {
  *size = core_.saveState(StateKind::bank, data);
  return *size > 0;
}

bool Lv2Plugin::restoreBank(const std::uint8_t* data, std::size_t size) {
  if (!core_.loadState(StateKind::bank, data, size)) return false;
  adoptPorts_.store(true, std::memory_order_release);
  return true;
}

EditorPreferences Lv2Plugin::editorPreferences() const {
  const std::uint32_t packed = preferences_.load(std::memory_order_acquire);
  EditorPreferences p;
  p.scalePercent = static_cast<int>(packed & 0xffff);
  p.look = static_cast<Look>(packed >> 16);
  return p;
}

void Lv2Plugin::setEditorPreferences(const EditorPreferences& preferences) {
  preferences_.store(static_cast<std::uint32_t>(preferences.scalePercent) |
                         static_cast<std::uint32_t>(preferences.look) << 16,
                     std::memory_order_release);
}

void Lv2Plugin::restoreEditorPreferences(const EditorPreferences& preferences) {
  setEditorPreferences(preferences);
  preferencesRestores_.fetch_add(1, std::memory_order_acq_rel);
}

bool Lv2Plugin::loadFactoryProgram(int program) {
  if (!core_.loadFactoryProgram(program)) return false;
  adoptPorts_.store(true, std::memory_order_release);
  return true;
}

}  // namespace gw::lv2
