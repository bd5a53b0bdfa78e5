/*
 * Runs the gate engine for the host: bus and setup calls fix the format, process() plays blocks,
 * and the state and message calls change the engine from outside the audio stream. In a block,
 * gatherChanges() collects the host's points, a program change is applied first,
 * processBlockInPieces() plays the block through core_ with the value changes, and applyBypass()
 * mixes the dry input back in. setupProcessing() must come before setActive(), as it sizes the dry
 * buffers and the fade and is refused while active. The bypass, active and processing flags are
 * atomics, so other threads can set or read them while a block plays.
 */
#include "vst3/Processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/TempoTransport.h"
#include "vst3/BundleBank.h"
#include "vst3/ClassIds.h"
#include "vst3/ComponentState.h"
#include "vst3/Messages.h"
#include "vst3/ParameterList.h"
#include "vst3/Vst3Text.h"

namespace gw {
namespace vst3plugin {
namespace {

// Room for the points of one block; points past it are dropped (a host's queues hold far
// fewer).
constexpr std::size_t kMaxBlockChanges = 8192;
// At 48 kHz this is 240 frames from fully wet to fully dry.
constexpr double kBypassFadeSeconds = 0.005;
// How long the resonant filter rings on after the slews have settled.
constexpr double kFilterRingSeconds = 0.1;

vst3::SpeakerArrangement ownArrangement(const Edition& edition) {
  return edition.channels == 2 ? vst3::speaker::kStereo : vst3::speaker::kMono;
}

// Applies the changes of a block of no samples (a parameter flush) by the splitter's rules,
// without playing a piece: the time and the pending Pattern selection wait for the next
// block, as they do for a VST 2 host's setParameter between blocks.
class FlushSink final : public PieceSink {
 public:
  explicit FlushSink(GateCore& core) : core_(core) {}
  void applyChange(std::int32_t index, float value) override { core_.setParameter(index, value); }
  void processPiece(std::int32_t, std::int32_t, const TimeRecord&) override {}

 private:
  GateCore& core_;
};

// The audio bus's buffers for channel `c`, or null when the host gave none.
float* channelOf(const vst3::AudioBusBuffers* buses, vst3::int32 count, int c) {
  // Looks at the first bus alone. The entry returned can itself be null, which process() treats
  // like a missing bus.
  if (!buses || count < 1 || buses[0].numChannels <= c || !buses[0].channelBuffers32)
    return nullptr;
  return buses[0].channelBuffers32[c];
}

}  // namespace

// changes_ gets its full size here and is then written by index, so storing a block's points
// allocates nothing. Program 0 is chosen last, after loadBundleBank(), so that the choice is made
// from what it loaded.
Processor::Processor(const Edition& edition)
    : edition_(edition), core_(*this, edition), changes_(kMaxBlockChanges) {
  stateBytes_.reserve(kStateSize + 1);
  core_.startFresh();
  core_.resetFilterState();
  core_.detectByteOrder();
  loadBundleBank(core_);
  core_.setProgram(0);
}

Processor::~Processor() {
  if (hostContext_) hostContext_->release();
}

vst3::tresult Processor::queryInterface(const vst3::TUID iid, void** obj) {
  return vst3::answerQuery<Processor, vst3::IComponent, vst3::IPluginBase, vst3::IAudioProcessor,
                           vst3::IProcessContextRequirements, vst3::IConnectionPoint>(this, iid,
                                                                                      obj);
}

vst3::tresult Processor::initialize(vst3::FUnknown* context) {
  // A null context is accepted but leaves no mark, so a later call can still bring one.
  if (hostContext_) return vst3::kResultFalse;  // initialised already
  hostContext_ = context;
  if (hostContext_) hostContext_->addRef();
  return vst3::kResultOk;
}

vst3::tresult Processor::terminate() {
  // Clearing the pointer makes a second call, or the destructor, find nothing left to release, and
  // lets initialize() succeed again.
  if (hostContext_) hostContext_->release();
  hostContext_ = nullptr;
  peer_ = nullptr;
  return vst3::kResultOk;
}

vst3::tresult Processor::getControllerClassId(vst3::TUID classId) {
  if (!classId) return vst3::kInvalidArgument;
  std::memcpy(classId, controllerUid(edition_).bytes, 16);
  return vst3::kResultOk;
}

vst3::tresult Processor::setIoMode(vst3::IoMode) { return vst3::kResultOk; }

vst3::int32 Processor::getBusCount(vst3::MediaType type, vst3::BusDirection dir) {
  return type == vst3::kAudio && (dir == vst3::kInput || dir == vst3::kOutput) ? 1 : 0;
}

vst3::tresult Processor::getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                                    vst3::BusInfo& bus) {
  if (type != vst3::kAudio || index != 0 || (dir != vst3::kInput && dir != vst3::kOutput))
    return vst3::kInvalidArgument;
  bus = vst3::BusInfo{};
  bus.mediaType = vst3::kAudio;
  bus.direction = dir;
  bus.channelCount = edition_.channels;
  vst3::copyToString128(bus.name, dir == vst3::kInput ? "Input" : "Output");
  bus.busType = vst3::kMain;
  bus.flags = vst3::kDefaultActive;
  return vst3::kResultOk;
}

vst3::tresult Processor::getRoutingInfo(vst3::RoutingInfo&, vst3::RoutingInfo&) {
  return vst3::kNotImplemented;
}

vst3::tresult Processor::activateBus(vst3::MediaType type, vst3::BusDirection dir,
                                     vst3::int32 index, vst3::TBool state) {
  if (type != vst3::kAudio || index != 0 || (dir != vst3::kInput && dir != vst3::kOutput))
    return vst3::kInvalidArgument;
  busActive_[static_cast<std::size_t>(dir)] = state != 0;
  return vst3::kResultOk;
}

vst3::tresult Processor::setActive(vst3::TBool state) {
  if (state) {
    // A fresh start: no crossfade left over, the bypass as the state says.
    wetShare_ = bypassed_.load(std::memory_order_relaxed) ? 0.0f : 1.0f;
    // Clears what the filters still hold from an earlier run, so it is not heard in the new one.
    core_.resetFilterState();
  }
  active_.store(state != 0, std::memory_order_relaxed);
  return vst3::kResultOk;
}

vst3::tresult Processor::setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                            vst3::SpeakerArrangement* outputs,
                                            vst3::int32 numOuts) {
  const vst3::SpeakerArrangement own = ownArrangement(edition_);
  // Agrees to exactly one bus each way in the edition's own layout; on refusal the host can ask
  // getBusArrangement() for it.
  if (numIns == 1 && numOuts == 1 && inputs && outputs && inputs[0] == own && outputs[0] == own)
    return vst3::kResultTrue;
  return vst3::kResultFalse;  // the edition's own arrangement stays
}

vst3::tresult Processor::getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                           vst3::SpeakerArrangement& arrangement) {
  if (index != 0 || (dir != vst3::kInput && dir != vst3::kOutput)) return vst3::kInvalidArgument;
  arrangement = ownArrangement(edition_);
  return vst3::kResultOk;
}

vst3::tresult Processor::canProcessSampleSize(vst3::int32 symbolicSampleSize) {
  return symbolicSampleSize == vst3::kSample32 ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult Processor::setupProcessing(vst3::ProcessSetup& setup) {
  if (setup.symbolicSampleSize != vst3::kSample32) return vst3::kResultFalse;
  // The negated comparison also turns away NaN, and isfinite turns away infinity, before the rate
  // reaches the fade length and the tail.
  if (!(setup.sampleRate > 0.0) || !std::isfinite(setup.sampleRate) || setup.maxSamplesPerBlock < 0)
    return vst3::kInvalidArgument;
  // Resizing dry_ during a run could move the memory under a block that is being played.
  if (active_.load(std::memory_order_relaxed)) return vst3::kResultFalse;
  sampleRate_ = setup.sampleRate;
  maxBlock_ = setup.maxSamplesPerBlock;
  for (auto& channel : dry_) channel.assign(static_cast<std::size_t>(maxBlock_), 0.0f);
  // At least one frame, as applyBypass() divides by it; a rate of 50 would otherwise round to 0.
  fadeFrames_ = std::max<std::int32_t>(
      1, static_cast<std::int32_t>(std::lround(sampleRate_ * kBypassFadeSeconds)));
  return vst3::kResultOk;
}

vst3::tresult Processor::setProcessing(vst3::TBool state) {
  // notify() reads this to decide whether a value message counts.
  processing_.store(state != 0, std::memory_order_relaxed);
  return vst3::kResultOk;
}

vst3::uint32 Processor::getTailSamples() {
  const float slowest =
      std::max(core_.getParameter(kParamRelease), core_.getParameter(kParamSmooth));
  const float limited = std::isnan(slowest) ? 0.0f : std::min(1.0f, std::max(0.0f, slowest));
  // 1.01 keeps the divisor above zero at the top of the range. At a setting of 0 this is 1 /
  // 0.00404, or 248 samples; at 1 it is about 25,000. With the filter's 4,800 at 48 kHz the tail
  // runs from 5,048 to about 29,800 samples.
  const double slewSamples = std::ceil(1.0 / ((1.01 - limited) * 0.004));
  return static_cast<vst3::uint32>(slewSamples + std::ceil(sampleRate_ * kFilterRingSeconds));
}

vst3::uint32 Processor::getProcessContextRequirements() {
  return vst3::kNeedTempo | vst3::kNeedProjectTimeMusic | vst3::kNeedBarPositionMusic |
         vst3::kNeedTimeSignature | vst3::kNeedTransportState;
}

std::size_t Processor::gatherChanges(vst3::IParameterChanges* changes, int& program) {
  std::size_t count = 0;
  if (!changes) return 0;
  const vst3::int32 queues = changes->getParameterCount();
  for (vst3::int32 q = 0; q < queues; ++q) {
    vst3::IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue) continue;
    const vst3::ParamID id = queue->getParameterId();
    const vst3::int32 points = queue->getPointCount();
    if (points <= 0) continue;
    vst3::int32 offset = 0;
    double value = 0.0;
    if (id == kProgramParameterId || id == kBypassParameterId) {
      // Program and bypass take the last point of the block and drop its offset, so they hold from
      // the block's first sample.
      if (queue->getPoint(points - 1, offset, value) != vst3::kResultOk || std::isnan(value))
        continue;
      if (id == kProgramParameterId)
        program = programFromValue(value);
      else
        bypassed_.store(value >= 0.5, std::memory_order_relaxed);
      continue;
    }
    if (!isValueParameter(id)) continue;
    // Points go in queue by queue, so offsets can fall back where the next parameter begins. A
    // point that cannot be read is skipped without ending its queue.
    for (vst3::int32 i = 0; i < points && count < changes_.size(); ++i) {
      if (queue->getPoint(i, offset, value) != vst3::kResultOk) continue;
      changes_[count++] = ParameterChange{offset, static_cast<std::int32_t>(id), value};
    }
  }
  return count;
}

TimeRecord Processor::timeOf(const vst3::ProcessContext* context) const {
  TimeRecord time;
  time.sampleRate = sampleRate_;
  if (!context) {
    // No time at all: as a VST 2 host that gives none, the fallback tempo and a free run.
    time.tempoKnown = true;
    time.tempoBpm = TempoTransport::kFallbackTempo;
    return time;
  }
  time.playStateKnown = true;
  time.playing = (context->state & vst3::ProcessContext::kPlaying) != 0;
  // The position always comes from the sample count: a host may report the bar position
  // as 4.0 at the song's first sample.
  time.positionKnown = true;
  time.positionSamples = static_cast<double>(context->projectTimeSamples);
  // Without their bits, tempo and beats stay as TimeRecord starts them, rather than taking numbers
  // the host has not marked as valid.
  if (context->state & vst3::ProcessContext::kTempoValid) {
    time.tempoKnown = true;
    time.tempoBpm = context->tempo;
  }
  if (context->state & vst3::ProcessContext::kProjectTimeMusicValid) {
    time.beatsKnown = true;
    time.positionBeats = context->projectTimeMusic;
  }
  return time;
}

vst3::tresult Processor::process(vst3::ProcessData& data) {
  if (data.symbolicSampleSize != vst3::kSample32) return vst3::kInvalidArgument;
  if (data.numSamples < 0) return vst3::kInvalidArgument;
  int program = -1;
  std::size_t count = gatherChanges(data.inputParameterChanges, program);
  // Comes before the block's value changes, so points meant for the new program are not
  // overwritten by its selection.
  if (program >= 0) core_.setProgram(program);

  const std::int32_t frames = data.numSamples;
  if (frames == 0) {
    FlushSink sink(core_);
    TimeRecord none;
    splitBlock(0, none, changes_.data(), count, sink);
    return vst3::kResultOk;
  }

  BlockBuffers buffers;
  bool complete = true;
  for (int c = 0; c < edition_.channels; ++c) {
    buffers.inputs[c] = channelOf(data.inputs, data.numInputs, c);
    buffers.outputs[c] = channelOf(data.outputs, data.numOutputs, c);
    // A single missing channel, on either side, sends the whole block down the silent path.
    complete = complete && buffers.inputs[c] && buffers.outputs[c];
  }
  if (!complete) {
    // A block without its buffers keeps time and applies its changes; what output there is
    // is silent.
    for (int c = 0; c < edition_.channels; ++c)
      if (buffers.outputs[c]) std::fill(buffers.outputs[c], buffers.outputs[c] + frames, 0.0f);
    BlockBuffers none;
    processBlockInPieces(core_, none, frames, timeOf(data.processContext), changes_.data(), count,
                         true);
    return vst3::kResultOk;
  }

  const bool bypassed = bypassed_.load(std::memory_order_relaxed);
  // When fully wet with no bypass asked for, neither the dry copy nor the mix is needed. A fade
  // back to wet still needs both until wetShare_ reaches 1.
  const bool settledWet = !bypassed && wetShare_ >= 1.0f;
  const bool fits = frames <= maxBlock_;
  // The copy must be taken before the engine runs: with one buffer for input and output, the
  // engine writes over the input. dry_ holds maxBlock_ frames, so a longer block is not copied.
  if (!settledWet && fits) {
    for (int c = 0; c < edition_.channels; ++c)
      std::copy(buffers.inputs[c], buffers.inputs[c] + frames, dry_[c].data());
  }
  // The engine runs even under bypass, so its time and filters are current when the sound fades
  // back in.
  processBlockInPieces(core_, buffers, frames, timeOf(data.processContext), changes_.data(), count,
                       true);
  if (!settledWet) {
    if (fits) {
      applyBypass(buffers, frames);
    } else if (bypassed) {
      // Larger than the host said: no room for a crossfade, the input as it was. The engine
      // ran in place only when input and output are one buffer, which then holds its output.
      wetShare_ = 0.0f;
      for (int c = 0; c < edition_.channels; ++c)
        if (buffers.inputs[c] != buffers.outputs[c])
          std::copy(buffers.inputs[c], buffers.inputs[c] + frames, buffers.outputs[c]);
    } else {
      wetShare_ = 1.0f;
    }
  }
  // No channel is reported as silent, whatever the flags held before.
  for (vst3::int32 b = 0; b < data.numOutputs && data.outputs; ++b)
    data.outputs[b].silenceFlags = 0;
  return vst3::kResultOk;
}

void Processor::applyBypass(const BlockBuffers& buffers, std::int32_t frames) {
  const float target = bypassed_.load(std::memory_order_relaxed) ? 0.0f : 1.0f;
  // wetShare_ carries over between blocks, so a fade can span several of them or turn back midway.
  // With 240 fade frames the share moves by 1 / 240, about 0.0042, a frame.
  const float step = 1.0f / static_cast<float>(fadeFrames_);
  for (std::int32_t i = 0; i < frames; ++i) {
    // The limits make the share land exactly on 0 or 1 despite rounding in the steps; the exact
    // ends below and the settledWet test in process() depend on that.
    if (wetShare_ < target)
      wetShare_ = std::min(target, wetShare_ + step);
    else if (wetShare_ > target)
      wetShare_ = std::max(target, wetShare_ - step);
    for (int c = 0; c < edition_.channels; ++c) {
      float& out = buffers.outputs[c][i];
      const float dry = dry_[c][static_cast<std::size_t>(i)];
      // The ends are exact: the input itself, or the processed sound itself.
      if (wetShare_ <= 0.0f)
        out = dry;
      else if (wetShare_ < 1.0f)
        out = dry + (out - dry) * wetShare_;
    }
  }
}

vst3::tresult Processor::setState(vst3::IBStream* state) {
  if (!readStream(state, stateBytes_)) return vst3::kResultFalse;
  bool bypassed = false;
  if (!readStateTail(stateBytes_, bypassed)) return vst3::kResultFalse;
  // The bypass is read into a local and stored after the engine has taken the bank, so a refused
  // state leaves the current bypass as it was.
  if (!core_.loadState(StateKind::bank, stateBytes_.data(), kBankChunkSize))
    return vst3::kResultFalse;
  bypassed_.store(bypassed, std::memory_order_relaxed);
  return vst3::kResultOk;
}

vst3::tresult Processor::getState(vst3::IBStream* state) {
  const std::uint8_t* chunk = nullptr;
  // The state is the engine's bank chunk followed by the tail; setState() reads them back in that
  // layout.
  const std::size_t size = core_.saveState(StateKind::bank, &chunk);
  std::uint8_t tail[kStateTailSize];
  writeStateTail(bypassed_.load(std::memory_order_relaxed), tail);
  // If the tail fails to write, the chunk is already in the stream, so a failed call can leave a
  // partial state there.
  if (size != kBankChunkSize || !writeStream(state, chunk, size) ||
      !writeStream(state, tail, sizeof tail))
    return vst3::kResultFalse;
  return vst3::kResultOk;
}

vst3::tresult Processor::connect(vst3::IConnectionPoint* other) {
  if (!other) return vst3::kInvalidArgument;
  if (peer_) return vst3::kResultFalse;
  // No reference is taken, so the pointer must be cleared by disconnect() or terminate() before
  // the peer goes away.
  peer_ = other;
  return vst3::kResultOk;
}

vst3::tresult Processor::disconnect(vst3::IConnectionPoint* other) {
  if (!other || other != peer_) return vst3::kInvalidArgument;
  peer_ = nullptr;
  return vst3::kResultOk;
}

vst3::tresult Processor::notify(vst3::IMessage* message) {
  if (!message || !message->getMessageID()) return vst3::kInvalidArgument;
  vst3::IAttributeList* attributes = message->getAttributes();
  if (!attributes) return vst3::kInvalidArgument;
  const char* id = message->getMessageID();
  if (std::strcmp(id, kPatternCommandMessage) == 0) {
    vst3::int64 command = -1;
    vst3::int64 row = 0;
    double value = 0.0;
    // The command is required; row and value keep their zeros when the attribute list leaves them
    // untouched.
    if (attributes->getInt("command", command) != vst3::kResultOk) return vst3::kResultFalse;
    attributes->getInt("row", row);
    attributes->getFloat("value", value);
    // A bare cast to a byte would wrap: row 256 would become 0 and hit the first row. Rows outside
    // a byte's range become kPatternRows instead.
    const auto rowCode = static_cast<std::uint8_t>(row < 0 || row > 255 ? kPatternRows : row);
    switch (static_cast<PatternCommand>(command)) {
      case PatternCommand::fill: core_.fillRow(rowCode, static_cast<float>(value)); break;
      case PatternCommand::invert: core_.invertRow(rowCode); break;
      case PatternCommand::copy: core_.copyPattern(); break;
      case PatternCommand::paste: core_.pastePattern(); break;
      default: return vst3::kResultFalse;
    }
    return vst3::kResultOk;
  }
  if (std::strcmp(id, kValueMessage) == 0) {
    vst3::int64 parameter = -1;
    double value = 0.0;
    if (attributes->getInt("id", parameter) != vst3::kResultOk ||
        attributes->getFloat("value", value) != vst3::kResultOk || std::isnan(value))
      return vst3::kResultFalse;
    // The dropped value still counts as handled, so the sender sees no error.
    if (processing_.load(std::memory_order_relaxed)) return vst3::kResultOk;
    const auto pid = static_cast<vst3::ParamID>(parameter);
    if (pid == kProgramParameterId) {
      core_.setProgram(programFromValue(value));
    } else if (pid == kBypassParameterId) {
      bypassed_.store(value >= 0.5, std::memory_order_relaxed);
    } else if (isValueParameter(pid)) {
      core_.setParameter(static_cast<std::int32_t>(pid),
                         static_cast<float>(std::min(1.0, std::max(0.0, value))));
    }
    return vst3::kResultOk;
  }
  return vst3::kResultFalse;
}

}  // namespace vst3plugin
}  // namespace gw
