/*
 * Plays the host for a VST 2 plug-in in both directions. Host::instantiate() runs the library's
 * entry point and wraps the returned effect in a Plugin, whose methods call through the effect's
 * function pointers. Calls back from the plug-in arrive in the static callback(), which finds the
 * Host and passes them to answer(); that records them and replies from the public answers or from
 * the time set for the current block. One mutex guards the recorded calls and the block time, so
 * answer() must not be re-entered on the same thread while it holds the lock.
 */
#include "host/Host.h"

#include <cmath>
#include <cstring>

namespace host {
namespace {
// The host that is creating an instance: a plug-in calls back before its AEffect record
// reaches the host (the version query passes no effect at all).
thread_local Host* hostBeingCreated = nullptr;

// These opcodes can come in each block; answer() leaves them out of calls_ when recording of audio
// queries is off, since push_back may allocate.
bool isAudioQuery(vst::int32 opcode) {
  return opcode == vst::audioMasterGetTime || opcode == vst::audioMasterTempoAt ||
         opcode == vst::audioMasterGetSampleRate || opcode == vst::audioMasterGetBlockSize ||
         opcode == vst::audioMasterGetCurrentProcessLevel;
}

}  // namespace

// Call this again whenever the mode changes: it clears what the new mode must not reveal, but
// leaves the other fixed answers alone. In tempoAt mode the transport stays set, and answer()
// withholds its time record by checking timeMode.
void configureTimeMode(HostAnswers& answers, TimeMode mode, const Transport* transport) {
  answers.transport = mode == TimeMode::none ? nullptr : transport;
  answers.canDo["sendVstTimeInfo"] = mode == TimeMode::full ? 1 : 0;
  if (mode != TimeMode::full) answers.timeInfo.reset();
  if (mode == TimeMode::none) answers.tempoAt = 0;
  // Tempo travels as an integer scaled by 10000, so 120.5 BPM becomes 1205000. This is the tempo
  // at the time of the call; while a transport is set, answer() asks it for the tempo at the
  // queried sample instead.
  if (mode == TimeMode::tempoAt && transport)
    answers.tempoAt = static_cast<vst::intptr>(std::llround(transport->tempo() * 10000.0));
  answers.timeMode = mode;
}

Host::Host() { answers.canDo["sendVstTimeInfo"] = 1; }
Host::~Host() = default;

std::unique_ptr<Plugin> Host::instantiate(const PluginLibrary& library) {
  // The earlier value is put back after the entry point returns, so one instantiation nested
  // inside another on the same thread does not lose the outer host.
  Host* previous = hostBeingCreated;
  hostBeingCreated = this;
  vst::AEffect* effect = library.entry()(&Host::callback);
  hostBeingCreated = previous;
  if (!effect) return nullptr;
  // The Plugin copies the effect record in its constructor, so it must be built before the user
  // field is written; otherwise initialRecord() would show the host's change.
  auto plugin = std::make_unique<Plugin>(*this, effect);
  effect->user = this;
  return plugin;
}

vst::intptr VSTCALLBACK Host::callback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index,
                                       vst::intptr value, void* ptr, float opt) {
  // Once instantiate() has filled in the user field, the effect leads to its own host. Before that
  // the thread's current creator answers, and with neither the reply is 0.
  Host* host = (effect && effect->user) ? static_cast<Host*>(effect->user) : hostBeingCreated;
  return host ? host->answer(opcode, index, value, ptr, opt) : 0;
}

vst::intptr Host::answer(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr,
                         float opt) {
  std::lock_guard<std::mutex> lock(mutex_);
  HostCall call{opcode, index, value, opt, {}};
  if (opcode == vst::audioMasterCanDo && ptr) call.text = static_cast<const char*>(ptr);
  if (recordAudioQueries_ || !isAudioQuery(opcode)) calls_.push_back(call);

  switch (opcode) {
    case vst::audioMasterVersion: return answers.version;
    case vst::audioMasterGetTime:
      // The block time outranks the transport and the fixed record. A block set with null answers
      // 0 here without falling through to them.
      if (blockTimeSet_) {
        if (blockTimeNull_) return 0;
        // The plug-in gets a pointer into this Host, not a copy, so the record it sees changes at
        // the next successful time query.
        timeInfoStorage_ = blockTime_;
        return reinterpret_cast<vst::intptr>(&timeInfoStorage_);
      }
      if (answers.transport && answers.timeMode == TimeMode::full) {
        timeInfoStorage_ = answers.transport->timeInfo();
        return reinterpret_cast<vst::intptr>(&timeInfoStorage_);
      }
      if (!answers.timeInfo) return 0;
      timeInfoStorage_ = *answers.timeInfo;
      return reinterpret_cast<vst::intptr>(&timeInfoStorage_);
    case vst::audioMasterTempoAt:
      if (answers.transport)
        return static_cast<vst::intptr>(
            std::llround(answers.transport->tempoAtSample(value) * 10000.0));
      return answers.tempoAt;
    case vst::audioMasterGetCurrentProcessLevel: return answers.processLevel;
    case vst::audioMasterCanDo: {
      auto it = answers.canDo.find(call.text);
      return it == answers.canDo.end() ? 0 : it->second;
    }
    case vst::audioMasterGetProductString:
      if (!ptr || !answers.productString) return 0;
      // strncpy adds no terminator when the source fills the limit, hence the explicit zero: a
      // 70-character name arrives as its first 63 characters plus the terminator.
      std::strncpy(static_cast<char*>(ptr), answers.productString->c_str(), 63);
      static_cast<char*>(ptr)[63] = '\0';
      return 1;
    case vst::audioMasterGetVendorString:
      if (!ptr) return 0;
      std::strncpy(static_cast<char*>(ptr), answers.vendorString.c_str(), 63);
      static_cast<char*>(ptr)[63] = '\0';
      return 1;
    case vst::audioMasterGetSampleRate: return static_cast<vst::intptr>(answers.sampleRate);
    case vst::audioMasterGetBlockSize: return answers.blockSize;
    default: return 0;
  }
}

void Host::setBlockTime(const vst::VstTimeInfo* time) {
  std::lock_guard<std::mutex> lock(mutex_);
  blockTimeSet_ = true;
  // Null still counts as a set time, which is why two flags are needed. A real record is copied,
  // so the caller's may go away afterwards.
  blockTimeNull_ = time == nullptr;
  if (time) blockTime_ = *time;
}

void Host::endBlockTime() {
  std::lock_guard<std::mutex> lock(mutex_);
  blockTimeSet_ = false;
}

// Returns a copy taken under the lock, so the caller can walk it while the plug-in keeps calling
// back.
std::vector<HostCall> Host::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<HostCall> Host::callsOf(vst::int32 opcode) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<HostCall> result;
  for (const HostCall& c : calls_)
    if (c.opcode == opcode) result.push_back(c);
  return result;
}

std::vector<HostCall> Host::editCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<HostCall> result;
  for (const HostCall& c : calls_)
    if (c.opcode == vst::audioMasterAutomate || c.opcode == vst::audioMasterBeginEdit ||
        c.opcode == vst::audioMasterEndEdit)
      result.push_back(c);
  return result;
}

void Host::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

Plugin::~Plugin() { close(); }

void Plugin::open() {
  if (opened_) return;
  opened_ = true;
  dispatch(vst::effOpen);
}

void Plugin::resume() {
  if (active_) return;
  active_ = true;
  dispatch(vst::effMainsChanged, 0, 1);
}

void Plugin::suspend() {
  if (!active_) return;
  active_ = false;
  dispatch(vst::effMainsChanged, 0, 0);
}

vst::intptr Plugin::close() {
  if (!effect_) return 0;
  suspend();
  // suspend() still needs effect_, so it runs first. Clearing effect_ before effClose makes a
  // second close(), such as the destructor's, return 0 without dispatching again.
  vst::AEffect* effect = effect_;
  effect_ = nullptr;
  return effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

vst::intptr Plugin::dispatch(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr,
                             float opt) {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void Plugin::setParameter(vst::int32 index, float value) {
  effect_->setParameter(effect_, index, value);
}
float Plugin::getParameter(vst::int32 index) { return effect_->getParameter(effect_, index); }
void Plugin::processReplacing(float** inputs, float** outputs, vst::int32 frames) {
  effect_->processReplacing(effect_, inputs, outputs, frames);
}
void Plugin::process(float** inputs, float** outputs, vst::int32 frames) {
  effect_->process(effect_, inputs, outputs, frames);
}

std::string Plugin::text(vst::int32 opcode, vst::int32 index, std::size_t size) {
  // Generous buffer: a plug-in that overruns the promised size must not corrupt the host.
  std::vector<char> buffer(size + 256, '\0');
  dispatch(opcode, index, 0, buffer.data());
  buffer.back() = '\0';
  return buffer.data();
}

std::vector<std::uint8_t> Plugin::chunk(bool program) {
  void* data = nullptr;
  // The plug-in writes its own pointer into data and returns the byte count. The bytes are copied
  // out because that memory belongs to the plug-in.
  const vst::intptr size = dispatch(vst::effGetChunk, program ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

vst::intptr Plugin::setChunk(const std::vector<std::uint8_t>& bytes, bool program) {
  // A copy of the host's own, as a host hands over the bytes it read from its song file.
  std::vector<std::uint8_t> copy(bytes);
  // The copy lives only until dispatch returns, so the plug-in must take what it needs during the
  // call. An empty chunk goes as size 0 with a null pointer.
  return dispatch(vst::effSetChunk, program ? 1 : 0, static_cast<vst::intptr>(copy.size()),
                  copy.empty() ? nullptr : copy.data());
}

std::string Plugin::parameterName(vst::int32 i) { return text(vst::effGetParamName, i, 9); }
std::string Plugin::parameterLabel(vst::int32 i) { return text(vst::effGetParamLabel, i, 9); }
std::string Plugin::parameterDisplay(vst::int32 i) { return text(vst::effGetParamDisplay, i, 9); }
std::string Plugin::programName() { return text(vst::effGetProgramName, 0, 24); }
std::string Plugin::vendorString() { return text(vst::effGetVendorString, 0, 64); }
std::string Plugin::effectName() { return text(vst::effGetEffectName, 0, 32); }
std::string Plugin::productString() { return text(vst::effGetProductString, 0, 64); }

}  // namespace host
