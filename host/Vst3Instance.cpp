/*
 * Builds a VST 3 processor and controller from a module's factory, runs audio blocks through the
 * processor and keeps the parameter values of both sides in step. create() hands out an instance
 * only after setUp() has succeeded, and start() must come before process(), since it sizes the
 * buffers and pointer arrays a block uses. Changes for the processor wait in one ring until the
 * next block or flush; values for the controller go straight to it or wait in another ring until
 * idle(). Teardown follows flags set along the way, so a half-built instance unwinds through the
 * same destructor.
 */
#include "host/Vst3Instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

// Counts other than 1 and 2 give kEmpty, so a 6-channel bus has no arrangement from here. setUp()
// takes the result as a starting value that the plug-in's own answer may replace.
vst3::SpeakerArrangement arrangementOf(int channels) {
  return channels == 1 ? vst3::speaker::kMono
                       : (channels == 2 ? vst3::speaker::kStereo : vst3::speaker::kEmpty);
}

// Bus 0 is taken as the main bus. No bus at all and a refused query both give 0, which setUp()
// turns into an error.
int mainChannels(vst3::IComponent* component, vst3::BusDirection direction) {
  if (component->getBusCount(vst3::kAudio, direction) < 1) return 0;
  vst3::BusInfo info{};
  if (component->getBusInfo(vst3::kAudio, direction, 0, info) != vst3::kResultOk) return 0;
  return info.channelCount;
}

}  // namespace

// Each optional field is copied together with its own validity bit, so a plug-in can tell a
// missing value from a real zero. The sample rate and sample position depend on no flag and are
// copied unconditionally.
vst3::ProcessContext processContextOf(const vst::VstTimeInfo& time) {
  vst3::ProcessContext c{};
  using P = vst3::ProcessContext;
  const vst::int32 f = time.flags;
  if (f & vst::kVstTransportPlaying) c.state |= P::kPlaying;
  if (f & vst::kVstTransportCycleActive) c.state |= P::kCycleActive;
  if (f & vst::kVstTransportRecording) c.state |= P::kRecording;
  c.sampleRate = time.sampleRate;
  // The position arrives as a double, so it is rounded: 47999.9999 becomes 48000, where a plain
  // cast would cut it to 47999 and put the block one sample early.
  c.projectTimeSamples = static_cast<vst3::TSamples>(std::llround(time.samplePos));
  if (f & vst::kVstNanosValid) {
    c.state |= P::kSystemTimeValid;
    c.systemTime = static_cast<vst3::int64>(time.nanoSeconds);
  }
  if (f & vst::kVstPpqPosValid) {
    c.state |= P::kProjectTimeMusicValid;
    c.projectTimeMusic = time.ppqPos;
  }
  if (f & vst::kVstBarsValid) {
    c.state |= P::kBarPositionValid;
    c.barPositionMusic = time.barStartPos;
  }
  if (f & vst::kVstCyclePosValid) {
    c.state |= P::kCycleValid;
    c.cycleStartMusic = time.cycleStartPos;
    c.cycleEndMusic = time.cycleEndPos;
  }
  if (f & vst::kVstTempoValid) {
    c.state |= P::kTempoValid;
    c.tempo = time.tempo;
  }
  if (f & vst::kVstTimeSigValid) {
    c.state |= P::kTimeSigValid;
    c.timeSigNumerator = time.timeSigNumerator;
    c.timeSigDenominator = time.timeSigDenominator;
  }
  if (f & vst::kVstClockValid) {
    c.state |= P::kClockValid;
    c.samplesToNextClock = time.samplesToNextClock;
  }
  return c;
}

// The plug-in's own objects stay null here. setUp() has to succeed before the other methods may
// use them, which is why create() is the way in.
Vst3Instance::Vst3Instance()
    : application_(new HostApplication()),
      handler_(new ComponentHandler()),
      inputChanges_(1024, 64),
      outputChanges_(1024, 64) {}

std::unique_ptr<Vst3Instance> Vst3Instance::create(const Vst3Module& module, const vst3::Uid& cid,
                                                   const Vst3Options& options, std::string& error) {
  std::unique_ptr<Vst3Instance> instance(new Vst3Instance());
  instance->options_ = options;
  // The run loop has to be in place before setUp(), because the plug-in meets the host application
  // there, through the factory's host context and initialize().
  instance->application_->offerRunLoop(options.runLoop);
  // On failure the unique_ptr destroys the partly built instance, and the destructor undoes just
  // the steps whose flags were set.
  if (!instance->setUp(module, cid, error)) return nullptr;
  return instance;
}

std::unique_ptr<Vst3Instance> Vst3Instance::create(const Vst3Module& module,
                                                   const std::string& name, int channels,
                                                   const Vst3Options& options, std::string& error) {
  const std::vector<Vst3ClassInfo> classes = module.processorClasses();
  if (classes.empty()) {
    error = module.path() + " offers no audio processor class";
    return nullptr;
  }
  if (!name.empty()) {
    // A name match is final: if that class fails to set up, its error is returned and no other
    // class is tried. Among equal names the first one wins.
    for (const Vst3ClassInfo& c : classes)
      if (c.name == name) return create(module, c.cid, options, error);
    error = module.path() + " has no plug-in named \"" + name + "\"";
    return nullptr;
  }
  // Each candidate is fully set up to learn its input count, and dropped again if it does not fit.
  // With channels = 2 and classes of 1 and 2 inputs, the first is made and destroyed and the
  // second returned. Outputs play no part in the choice.
  for (const Vst3ClassInfo& c : classes) {
    std::string ignored;
    std::unique_ptr<Vst3Instance> instance = create(module, c.cid, options, ignored);
    if (instance && instance->inputs() == channels) return instance;
  }
  // Nothing matched, so the first class is made again, this time with the caller's error string,
  // so that a failure here is reported and not ignored as in the loop.
  return create(module, classes.front().cid, options, error);
}

// The order matters: the factory gets its context, the component is initialised, the controller is
// found or made, the two are connected, state is passed over, and buses come last. Any false
// return leaves a reason in error and the cleanup to the destructor.
bool Vst3Instance::setUp(const Vst3Module& module, const vst3::Uid& cid, std::string& error) {
  cid_ = cid;
  for (const Vst3ClassInfo& c : module.classes()) {
    if (std::memcmp(c.cid.bytes, cid.bytes, 16) == 0) {
      className_ = c.name;
      vendor_ = c.vendor;
    }
  }
  // The class may leave its vendor blank; the factory's vendor then stands in.
  if (vendor_.empty()) vendor_ = module.factoryInfo().vendor;
  if (module.factory3()) module.factory3()->setHostContext(application_->unknown());

  void* object = nullptr;
  if (module.factory()->createInstance(cid.bytes, vst3::IComponent::iid.bytes, &object) !=
          vst3::kResultOk ||
      !object) {
    error = "the factory made no component of class " + vst3::uidText(cid);
    return false;
  }
  component_.reset(static_cast<vst3::IComponent*>(object));
  // The answer is kept for later: it matters only if the component turns out not to be its own
  // controller.
  vst3::TUID controllerCid{};
  const bool hasControllerClass =
      component_->getControllerClassId(controllerCid) == vst3::kResultOk;
  if (component_->initialize(application_->unknown()) != vst3::kResultOk) {
    error = "the component of class " + vst3::uidText(cid) + " refused to initialise";
    return false;
  }
  // Set only once initialize() has succeeded, so that the destructor does not terminate a
  // component that refused.
  componentInitialized_ = true;
  processor_.reset(queryAs<vst3::IAudioProcessor>(component_.get()));
  if (!processor_) {
    error = "the component of class " + vst3::uidText(cid) + " is no audio processor";
    return false;
  }

  // A component may implement the controller interface itself. It is then one object already
  // initialised above, so it is neither initialised again, nor connected to itself, nor terminated
  // twice.
  controller_.reset(queryAs<vst3::IEditController>(component_.get()));
  if (!controller_ && hasControllerClass) {
    separateController_ = true;
    object = nullptr;
    if (module.factory()->createInstance(controllerCid, vst3::IEditController::iid.bytes,
                                         &object) == vst3::kResultOk &&
        object) {
      controller_.reset(static_cast<vst3::IEditController*>(object));
      if (controller_->initialize(application_->unknown()) != vst3::kResultOk) {
        // Dropped at once, so that the destructor finds no controller and makes no further calls
        // on one that never initialised.
        controller_.reset();
        error = "the controller refused to initialise";
        return false;
      }
      controllerInitialized_ = true;
    }
  }
  // Reached both when the component names no controller class and when the factory could not make
  // the one it named.
  if (!controller_) {
    error = "the plug-in of class " + vst3::uidText(cid) + " has no controller";
    return false;
  }
  controller_->setComponentHandler(handler_.get());
  if (separateController_) connect();

  // The controller learns the processor's values from its state.
  Ref<MemoryStream> state(new MemoryStream());
  if (component_->getState(state.get()) == vst3::kResultOk) {
    // Writing left the stream's position at the end; without the rewind the controller would read
    // nothing.
    state->seek(0, vst3::kIBSeekSet, nullptr);
    controller_->setComponentState(state.get());
  }

  inputChannels_ = mainChannels(component_.get(), vst3::kInput);
  outputChannels_ = mainChannels(component_.get(), vst3::kOutput);
  if (inputChannels_ < 1 || outputChannels_ < 1) {
    error = "the plug-in of class " + vst3::uidText(cid) + " has no main audio buses";
    return false;
  }
  // The arrangements are filled in beforehand, so a bus that does not report its own still
  // proposes one derived from its channel count. What the plug-in reports is then proposed back to
  // it.
  vst3::SpeakerArrangement in = arrangementOf(inputChannels_);
  vst3::SpeakerArrangement out = arrangementOf(outputChannels_);
  processor_->getBusArrangement(vst3::kInput, 0, in);
  processor_->getBusArrangement(vst3::kOutput, 0, out);
  processor_->setBusArrangements(&in, 1, &out, 1);
  // Buses are activated while the component is still inactive; start() later switches the
  // component itself on.
  component_->activateBus(vst3::kAudio, vst3::kInput, 0, 1);
  component_->activateBus(vst3::kAudio, vst3::kOutput, 0, 1);
  scanParameters();
  return true;
}

void Vst3Instance::connect() {
  componentPoint_.reset(queryAs<vst3::IConnectionPoint>(component_.get()));
  controllerPoint_.reset(queryAs<vst3::IConnectionPoint>(controller_.get()));
  // Connection points are optional. If either side lacks one, connected_ stays false and
  // disconnect() does nothing.
  if (!componentPoint_ || !controllerPoint_) return;
  if (options_.connectThroughProxies) {
    componentProxy_.reset(new ConnectionProxy(componentPoint_.get()));
    controllerProxy_.reset(new ConnectionProxy(controllerPoint_.get()));
    componentProxy_->connect(controllerPoint_.get());
    controllerProxy_->connect(componentPoint_.get());
  } else {
    componentPoint_->connect(controllerPoint_.get());
    controllerPoint_->connect(componentPoint_.get());
  }
  connected_ = true;
}

void Vst3Instance::disconnect() {
  if (!connected_) return;
  // Cleared first, so a second call returns early.
  connected_ = false;
  if (options_.connectThroughProxies) {
    componentProxy_->disconnect(controllerPoint_.get());
    controllerProxy_->disconnect(componentPoint_.get());
  } else {
    componentPoint_->disconnect(controllerPoint_.get());
    controllerPoint_->disconnect(componentPoint_.get());
  }
}

// Processing stops and the connection is cut while both sides are still alive, and the extra
// interface references go before the objects are terminated. The controller loses its handler
// before terminate(), and the component goes last. On an instance that failed early, the flags and
// null checks skip whatever was not reached.
Vst3Instance::~Vst3Instance() {
  stop();
  disconnect();
  componentProxy_.reset();
  controllerProxy_.reset();
  componentPoint_.reset();
  controllerPoint_.reset();
  if (controller_) {
    controller_->setComponentHandler(nullptr);
    if (controllerInitialized_) controller_->terminate();
  }
  controller_.reset();
  processor_.reset();
  if (component_ && componentInitialized_) component_->terminate();
  component_.reset();
}

void Vst3Instance::scanParameters() {
  parameters_.clear();
  // Both ids are reset so that a rescan cannot keep one from an earlier list. If several
  // parameters carry the same flag, the last one wins.
  programParameter_ = vst3::kNoParamId;
  bypassParameter_ = vst3::kNoParamId;
  const vst3::int32 count = controller_->getParameterCount();
  for (vst3::int32 i = 0; i < count; ++i) {
    vst3::ParameterInfo info{};
    if (controller_->getParameterInfo(i, info) != vst3::kResultOk) continue;
    if (info.flags & vst3::ParameterInfo::kIsProgramChange) programParameter_ = info.id;
    if (info.flags & vst3::ParameterInfo::kIsBypass) bypassParameter_ = info.id;
    parameters_.push_back(info);
  }
}

// The pointer leads into parameters_ and holds until the next scan. An unknown id gives null,
// which is how callers notice that there is no program parameter.
const vst3::ParameterInfo* Vst3Instance::parameterInfo(vst3::ParamID id) const {
  for (const vst3::ParameterInfo& info : parameters_)
    if (info.id == id) return &info;
  return nullptr;
}

std::string Vst3Instance::parameterText(vst3::ParamID id, double normalized) {
  vst3::String128 text{};
  if (controller_->getParamStringByValue(id, normalized, text) != vst3::kResultOk) return {};
  return vst3::fromUtf16(text, 128);
}

void Vst3Instance::start(double sampleRate, std::int32_t maxBlock) {
  // A running plug-in is stopped first, because process setup may change only while the component
  // is inactive.
  stop();
  sampleRate_ = sampleRate;
  maxBlock_ = std::max<std::int32_t>(1, maxBlock);
  processor_->canProcessSampleSize(vst3::kSample32);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, maxBlock_, sampleRate};
  processor_->setupProcessing(setup);
  // The interface is optional. The reference that came with the query is held in a plain pointer,
  // so it is released by hand.
  if (auto* requirements = queryAs<vst3::IProcessContextRequirements>(component_.get())) {
    requirements->getProcessContextRequirements();
    requirements->release();
  }
  processor_->getLatencySamples();
  processor_->getTailSamples();
  inputPointers_.assign(static_cast<std::size_t>(inputChannels_), nullptr);
  outputPointers_.assign(static_cast<std::size_t>(outputChannels_), nullptr);
  // One buffer serves as both input and output of a channel, hence the larger count: 1 input, 2
  // outputs and blocks of 512 give two buffers of 512 samples.
  inPlaceBuffers_.assign(static_cast<std::size_t>(std::max(inputChannels_, outputChannels_)),
                         std::vector<float>(static_cast<std::size_t>(maxBlock_)));
  // Activation comes before setProcessing(1); stop() undoes the two in the opposite order.
  component_->setActive(1);
  active_ = true;
  processor_->setProcessing(1);
  processing_ = true;
}

// Each step is guarded by its own flag, so calling this before start() or twice in a row does
// nothing.
void Vst3Instance::stop() {
  if (processing_) processor_->setProcessing(0);
  processing_ = false;
  if (active_) component_->setActive(0);
  active_ = false;
}

void Vst3Instance::process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                           const vst::VstTimeInfo* time, const ParameterPoint* points,
                           std::size_t count) {
  inputChanges_.clear();
  outputChanges_.clear();
  // Waiting changes go in first, at offset 0, so the block's own points for the same parameter
  // queue up behind them and the last point is the newest value.
  Change change{};
  while (pending_.pop(change)) inputChanges_.queueOf(change.id).append(0, change.value);
  // Points of one parameter mostly come in a row: its queue is looked up once for them.
  ParamValueQueue* queue = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const auto id = static_cast<vst3::ParamID>(points[i].index);
    if (!queue || queue->getParameterId() != id) queue = &inputChanges_.queueOf(id);
    queue->append(points[i].offset, points[i].value);
  }

  // The in-place buffers hold maxBlock_ samples, so a longer block goes through the caller's
  // buffers instead.
  const bool inPlace = options_.inPlace && frames <= maxBlock_;
  for (int c = 0; c < inputChannels_; ++c) {
    // The bus structure takes non-const pointers for inputs too, so the const is cast away.
    float* in = const_cast<float*>(inputs[c]);
    if (inPlace) {
      std::copy(in, in + frames, inPlaceBuffers_[static_cast<std::size_t>(c)].data());
      in = inPlaceBuffers_[static_cast<std::size_t>(c)].data();
    }
    inputPointers_[static_cast<std::size_t>(c)] = in;
  }
  for (int c = 0; c < outputChannels_; ++c)
    outputPointers_[static_cast<std::size_t>(c)] =
        inPlace ? inPlaceBuffers_[static_cast<std::size_t>(c)].data() : outputs[c];
  inputBus_ = vst3::AudioBusBuffers{};
  inputBus_.numChannels = inputChannels_;
  inputBus_.channelBuffers32 = inputPointers_.data();
  outputBus_ = vst3::AudioBusBuffers{};
  outputBus_.numChannels = outputChannels_;
  outputBus_.channelBuffers32 = outputPointers_.data();

  vst3::ProcessData data{};
  data.processMode = vst3::kRealtime;
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inputBus_;
  data.outputs = &outputBus_;
  data.inputParameterChanges = &inputChanges_;
  data.outputParameterChanges = &outputChanges_;
  // Without a time record the process context stays null. With one, it is kept in a member, so the
  // pointer stays valid throughout the call.
  if (time) {
    context_ = processContextOf(*time);
    data.processContext = &context_;
  }
  lastResult_ = processor_->process(data);
  if (inPlace)
    for (int c = 0; c < outputChannels_; ++c)
      std::copy(inPlaceBuffers_[static_cast<std::size_t>(c)].data(),
                inPlaceBuffers_[static_cast<std::size_t>(c)].data() + frames, outputs[c]);
  // Runs before the counter moves on, so output points carry the number of their own block,
  // counting from 0. Flushes do not count as blocks.
  tellControllerOfBlock();
  ++blocks_;
}

// Inputs are handled before outputs: if the host sent 0.2 and the processor answered 0.3 for the
// same parameter, the controller ends on 0.3. Output changes are also recorded point by point for
// takeOutputPoints().
void Vst3Instance::tellControllerOfBlock() {
  // The last value of each queue: what the host's controls show after the block.
  for (ParameterChanges* changes : {&inputChanges_, &outputChanges_}) {
    for (std::size_t q = 0; q < changes->size(); ++q) {
      ParamValueQueue& queue = changes->at(q);
      if (queue.points().empty()) continue;
      const Change last{queue.getParameterId(), queue.points().back().value};
      if (options_.controllerFollowsBlocks)
        controller_->setParamNormalized(last.id, last.value);
      else
        heard_.push(last);
    }
  }
  for (std::size_t q = 0; q < outputChanges_.size(); ++q) {
    ParamValueQueue& queue = outputChanges_.at(q);
    for (const ParamValueQueue::Point& p : queue.points())
      outputPoints_.push({blocks_, queue.getParameterId(), p.offset, p.value});
  }
}

// Empties the ring, so the next call returns just the points added since.
std::vector<Vst3Instance::OutputPoint> Vst3Instance::takeOutputPoints() {
  std::vector<OutputPoint> points;
  OutputPoint p{};
  while (outputPoints_.pop(p)) points.push_back(p);
  return points;
}

void Vst3Instance::idle() {
  Change change{};
  while (heard_.pop(change)) controller_->setParamNormalized(change.id, change.value);
  // The controller made these edits and knows them already, so they go to the processor alone.
  // Unlike deliver(), this starts no flush.
  for (const auto& edit : handler_->takeEdits()) pending_.push({edit.first, edit.second});
}

void Vst3Instance::deliver(vst3::ParamID id, double value) {
  pending_.push({id, value});
  // With controllerFollowsBlocks off, process() may be running on another thread; a flush would
  // then enter the processor and reuse the same change queues at the same time. The change waits
  // for the next block instead.
  if (processing_ && options_.controllerFollowsBlocks) flush();
}

// Sends everything waiting, not just the latest change, in a call with neither samples nor buses.
// It shares its queues with process(), so the two must not overlap.
void Vst3Instance::flush() {
  inputChanges_.clear();
  outputChanges_.clear();
  Change change{};
  while (pending_.pop(change)) inputChanges_.queueOf(change.id).append(0, change.value);
  vst3::ProcessData data{};
  data.processMode = vst3::kRealtime;
  data.symbolicSampleSize = vst3::kSample32;
  data.inputParameterChanges = &inputChanges_;
  data.outputParameterChanges = &outputChanges_;
  lastResult_ = processor_->process(data);
  for (std::size_t q = 0; q < outputChanges_.size(); ++q) {
    ParamValueQueue& queue = outputChanges_.at(q);
    if (!queue.points().empty())
      controller_->setParamNormalized(queue.getParameterId(), queue.points().back().value);
  }
}

void Vst3Instance::setParameter(std::int32_t index, double value) {
  const auto id = static_cast<vst3::ParamID>(index);
  // The controller is set before delivery, because a flush may bring back an adjusted value that
  // should have the last word.
  controller_->setParamNormalized(id, value);
  deliver(id, value);
}

// This is the controller's view. With controllerFollowsBlocks off, it lags behind the processor
// until idle() runs.
double Vst3Instance::parameter(std::int32_t index) {
  return controller_->getParamNormalized(static_cast<vst3::ParamID>(index));
}

bool Vst3Instance::selectProgram(int program) {
  const vst3::ParameterInfo* info = parameterInfo(programParameter_);
  // stepCount is the highest program number, so program may equal it. Requiring at least 1 also
  // keeps the division below away from zero.
  if (!info || program < 0 || program > info->stepCount || info->stepCount < 1) return false;
  // Programs are spread evenly over 0 to 1: with stepCount 4, program 3 becomes 0.75, which
  // program() turns back into 3.
  setParameter(static_cast<std::int32_t>(programParameter_),
               static_cast<double>(program) / info->stepCount);
  return true;
}

// An empty result means that the processor refused, or that it wrote nothing.
std::vector<std::uint8_t> Vst3Instance::saveState() {
  Ref<MemoryStream> stream(new MemoryStream());
  if (component_->getState(stream.get()) != vst3::kResultOk) return {};
  return stream->bytes();
}

bool Vst3Instance::loadState(const std::vector<std::uint8_t>& bytes) {
  Ref<MemoryStream> stream(new MemoryStream(bytes));
  return loadStateFrom(*stream.get()) == vst3::kResultOk;
}

vst3::tresult Vst3Instance::loadStateFrom(MemoryStream& stream) {
  const vst3::tresult result = component_->setState(&stream);
  if (result != vst3::kResultOk) return result;
  // The controller reads the same bytes from the start, as a host hands them over.
  Ref<MemoryStream> copy(new MemoryStream(stream.bytes()));
  // The controller's answer is not passed on; the result speaks for the processor alone.
  controller_->setComponentState(copy.get());
  return result;
}

std::vector<std::uint8_t> Vst3Instance::saveControllerState() {
  Ref<MemoryStream> stream(new MemoryStream());
  if (controller_->getState(stream.get()) != vst3::kResultOk) return {};
  return stream->bytes();
}

bool Vst3Instance::loadControllerState(const std::vector<std::uint8_t>& bytes) {
  Ref<MemoryStream> stream(new MemoryStream(bytes));
  return controller_->setState(stream.get()) == vst3::kResultOk;
}

// Reads the first program list only.
std::vector<std::string> Vst3Instance::programNames() {
  std::vector<std::string> names;
  Ref<vst3::IUnitInfo> units(queryAs<vst3::IUnitInfo>(controller_.get()));
  if (!units || units->getProgramListCount() < 1) return names;
  vst3::ProgramListInfo list{};
  if (units->getProgramListInfo(0, list) != vst3::kResultOk) return names;
  for (vst3::int32 i = 0; i < list.programCount; ++i) {
    vst3::String128 name{};
    // Stops at the first refused name: skipping it would shift later names away from their program
    // numbers.
    if (units->getProgramName(list.id, i, name) != vst3::kResultOk) break;
    names.push_back(vst3::fromUtf16(name, 128));
  }
  return names;
}

// Ids may have gaps: with 0, 3 and 7 the count is 8, and the indices between have empty names. The
// upper limit keeps id + 1 within an int and leaves out ids that do not fit an index.
int Vst3Instance::parameterCount() {
  int count = 0;
  for (const vst3::ParameterInfo& p : parameters_)
    if (p.id != programParameter_ && p.id != bypassParameter_ && p.id < 0x7fffffffu)
      count = std::max(count, static_cast<int>(p.id) + 1);
  return count;
}

std::string Vst3Instance::parameterName(std::int32_t index) {
  const vst3::ParameterInfo* info = parameterInfo(static_cast<vst3::ParamID>(index));
  return info ? vst3::fromUtf16(info->title, 128) : std::string();
}

std::string Vst3Instance::parameterText(std::int32_t index) {
  // Unknown ids are caught here, so the controller is not asked about a parameter it did not list.
  return parameterInfo(static_cast<vst3::ParamID>(index)) ? parameterText(index, parameter(index))
                                                          : std::string();
}

int Vst3Instance::program() {
  const vst3::ParameterInfo* info = parameterInfo(programParameter_);
  if (!info || info->stepCount < 1) return 0;
  // Adding 0.5 rounds to the nearest step: with stepCount 3, a stored 0.333333 gives 0.999999,
  // which would otherwise be cut to 0 instead of 1.
  return static_cast<int>(controller_->getParamNormalized(programParameter_) * info->stepCount +
                          0.5);
}

std::string Vst3Instance::programName() {
  const std::vector<std::string> names = programNames();
  const int p = program();
  // The program parameter and the name list come from separate queries and may differ in length,
  // so the index is checked before use.
  return p >= 0 && p < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(p)]
                                                      : std::string();
}

}  // namespace host
