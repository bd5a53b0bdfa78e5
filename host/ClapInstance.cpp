/*
 * Runs one CLAP plug-in inside the host: it answers the plug-in's calls, feeds it audio, time and
 * parameter events, and keeps what it sends back. The order is create, start, process as often as
 * needed, then stop; the destructor stops and destroys. Requests that the plug-in makes through
 * the host's extensions are stored, and the caller collects or serves them later with the take,
 * run, fire and dispatch methods. Those lists are guarded by mutex_ and the request flags are
 * atomic, while the event queues have no lock, so process, setParameter, flush and
 * takeOutputEvents must not overlap.
 */
#include "host/ClapInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace host {
namespace {

constexpr std::size_t kEventRoom = 8192;         // parameter events a block can carry
constexpr std::size_t kOutputEventRoom = 65536;  // recorded output events between takes

// The role the calling thread plays just now, not a fixed identity: it is raised around calls that
// CLAP assigns to the audio thread. That lets a single thread drive the whole instance and still
// give the plug-in the right thread-check answer.
thread_local bool onAudioThread = false;

}  // namespace

// Every function of the host's extensions finds its instance through host_data.
ClapInstance& ClapInstance::of(const clap_host_t* host) {
  return *static_cast<ClapInstance*>(host->host_data);
}

// Plain static functions, because CLAP calls them through C function pointers. Those with an empty
// body accept the call and do nothing; the window requests answer false, which tells the plug-in
// that the host declined.
struct ClapInstance::HostTables {
  static void CLAP_ABI rescan(const clap_host_t* h, clap_param_rescan_flags flags);
  static void CLAP_ABI clear(const clap_host_t*, clap_id, clap_param_clear_flags) {}
  static void CLAP_ABI requestFlush(const clap_host_t* h);
  static void CLAP_ABI markDirty(const clap_host_t*) {}
  static void CLAP_ABI log(const clap_host_t* h, clap_log_severity severity, const char* msg);
  static bool CLAP_ABI isMainThread(const clap_host_t* h);
  static bool CLAP_ABI isAudioThread(const clap_host_t*) { return onAudioThread; }
  static bool CLAP_ABI registerTimer(const clap_host_t* h, uint32_t period, clap_id* id);
  static bool CLAP_ABI unregisterTimer(const clap_host_t* h, clap_id id);
  static bool CLAP_ABI registerFd(const clap_host_t* h, int fd, clap_posix_fd_flags_t);
  static bool CLAP_ABI modifyFd(const clap_host_t* h, int fd, clap_posix_fd_flags_t flags);
  static bool CLAP_ABI unregisterFd(const clap_host_t* h, int fd);
  static void CLAP_ABI hintsChanged(const clap_host_t*) {}
  static bool CLAP_ABI requestResize(const clap_host_t*, uint32_t, uint32_t) { return false; }
  static bool CLAP_ABI requestShow(const clap_host_t*) { return false; }
  static bool CLAP_ABI requestHide(const clap_host_t*) { return false; }
  static void CLAP_ABI closed(const clap_host_t*, bool) {}
  static const clap_host_params_t params;
  static const clap_host_state_t state;
  static const clap_host_log_t logger;
  static const clap_host_thread_check_t threadCheck;
  static const clap_host_timer_support_t timers;
  static const clap_host_posix_fd_support_t fds;
  static const clap_host_gui_t gui;
};

// These tables are filled by position, so the functions must stand in the order of the CLAP
// struct's fields.
const clap_host_params_t ClapInstance::HostTables::params{rescan, clear, requestFlush};
const clap_host_state_t ClapInstance::HostTables::state{markDirty};
const clap_host_log_t ClapInstance::HostTables::logger{log};
const clap_host_thread_check_t ClapInstance::HostTables::threadCheck{isMainThread, isAudioThread};
const clap_host_timer_support_t ClapInstance::HostTables::timers{registerTimer, unregisterTimer};
const clap_host_posix_fd_support_t ClapInstance::HostTables::fds{registerFd, modifyFd,
                                                                 unregisterFd};
const clap_host_gui_t ClapInstance::HostTables::gui{hintsChanged, requestResize, requestShow,
                                                    requestHide, closed};

namespace {

// Streams over the host's bytes.
struct WriteTarget {
  std::vector<std::uint8_t>* bytes;
};
// Takes the whole buffer each time, so a plug-in that saves never sees a short write.
int64_t CLAP_ABI writeBytes(const clap_ostream_t* stream, const void* buffer, uint64_t size) {
  auto* target = static_cast<WriteTarget*>(stream->ctx);
  const auto* b = static_cast<const std::uint8_t*>(buffer);
  target->bytes->insert(target->bytes->end(), b, b + size);
  return static_cast<int64_t>(size);
}

// A read position over bytes it does not own. `chunk` is the most one call hands out, and `failAt`
// is the offset at which reading fails, or negative for never.
struct ReadSource {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at;
  std::size_t chunk;
  std::int64_t failAt;
};
// Returns the bytes delivered, 0 at the end and -1 on the staged failure. With 10 bytes, chunk 4
// and failAt 6, a plug-in asking for plenty gets 4, then 2, then -1. A failAt equal to the byte
// count turns the end itself into an error.
int64_t CLAP_ABI readBytes(const clap_istream_t* stream, void* buffer, uint64_t size) {
  auto* source = static_cast<ReadSource*>(stream->ctx);
  if (source->failAt >= 0 && static_cast<std::int64_t>(source->at) >= source->failAt) return -1;
  std::size_t n = std::min<std::size_t>(
      {static_cast<std::size_t>(size), source->chunk, source->bytes->size() - source->at});
  // Stops just short of the failure point, so the bytes before it still arrive.
  if (source->failAt >= 0)
    n = std::min<std::size_t>(n, static_cast<std::size_t>(source->failAt) - source->at);
  // An empty vector may have a null data pointer, which memcpy must not be given even for no
  // bytes.
  if (n) std::memcpy(buffer, source->bytes->data() + source->at, n);
  source->at += n;
  return static_cast<int64_t>(n);
}

uint32_t CLAP_ABI noEvents(const clap_input_events_t*) { return 0; }
const clap_event_header_t* CLAP_ABI noEvent(const clap_input_events_t*, uint32_t) {
  return nullptr;
}

}  // namespace

void CLAP_ABI ClapInstance::HostTables::rescan(const clap_host_t* h,
                                               clap_param_rescan_flags flags) {
  ClapInstance& self = of(h);
  std::lock_guard<std::mutex> lock(self.mutex_);
  // Each call is kept in order, without merging flags, until takeParamRescans collects them.
  self.rescans_.push_back(flags);
}
void CLAP_ABI ClapInstance::HostTables::requestFlush(const clap_host_t* h) {
  // Only noted here: calling flush from inside the plug-in's own request would re-enter it.
  of(h).flushRequested_.store(true);
}
void CLAP_ABI ClapInstance::HostTables::log(const clap_host_t* h, clap_log_severity severity,
                                            const char* msg) {
  ClapInstance& self = of(h);
  std::lock_guard<std::mutex> lock(self.mutex_);
  // A null message is stored as an empty text, since building a string from null is undefined.
  self.logLines_.push_back(std::to_string(severity) + ": " + (msg ? msg : ""));
}
bool CLAP_ABI ClapInstance::HostTables::isMainThread(const clap_host_t* h) {
  // The main thread is the one that constructed the instance.
  return std::this_thread::get_id() == of(h).mainThread_;
}
// Ids count upwards and an unregistered one is not handed out again. The period is only recorded;
// no clock runs here, and fireTimers decides when the timers go off.
bool CLAP_ABI ClapInstance::HostTables::registerTimer(const clap_host_t* h, uint32_t period,
                                                      clap_id* id) {
  ClapInstance& self = of(h);
  std::lock_guard<std::mutex> lock(self.mutex_);
  if (!id) return false;
  *id = self.nextTimer_++;
  self.timers_.emplace_back(*id, period);
  return true;
}
bool CLAP_ABI ClapInstance::HostTables::unregisterTimer(const clap_host_t* h, clap_id id) {
  ClapInstance& self = of(h);
  std::lock_guard<std::mutex> lock(self.mutex_);
  auto it = std::find_if(self.timers_.begin(), self.timers_.end(),
                         [&](const auto& t) { return t.first == id; });
  if (it == self.timers_.end()) return false;
  self.timers_.erase(it);
  return true;
}
// A descriptor is registered once, for some flags; a refusing host refuses every one.
bool CLAP_ABI ClapInstance::HostTables::registerFd(const clap_host_t* h, int fd,
                                                   clap_posix_fd_flags_t flags) {
  ClapInstance& self = of(h);
  std::lock_guard<std::mutex> lock(self.mutex_);
  if (self.fdSupport_.load() == FdSupport::refusing || fd < 0 || flags == 0) return false;
  if (std::any_of(self.fds_.begin(), self.fds_.end(), [&](const auto& e) { return e.first == fd; }))
    return false;
  self.fds_.emplace_back(fd, flags);
  return true;
}
bool CLAP_ABI ClapInstance::HostTables::modifyFd(const clap_host_t* h, int fd,
                                                 clap_posix_fd_flags_t flags) {
  ClapInstance& self = of(h);
  std::lock_guard<std::mutex> lock(self.mutex_);
  for (auto& e : self.fds_) {
    if (e.first != fd) continue;
    // Replaces the flags rather than adding to them. Flags of 0 keep the entry, but
    // dispatchReadyFileDescriptors then skips it as if it were gone.
    e.second = flags;
    return true;
  }
  return false;
}
bool CLAP_ABI ClapInstance::HostTables::unregisterFd(const clap_host_t* h, int fd) {
  ClapInstance& self = of(h);
  std::lock_guard<std::mutex> lock(self.mutex_);
  auto it = std::find_if(self.fds_.begin(), self.fds_.end(),
                         [&](const auto& e) { return e.first == fd; });
  if (it == self.fds_.end()) return false;
  self.fds_.erase(it);
  return true;
}

// The tables are static, so the pointers outlive the instance. Null tells the plug-in that an
// extension is not supported.
const void* CLAP_ABI ClapInstance::hostExtension(const clap_host_t* h, const char* id) {
  if (!id) return nullptr;
  // The two ways of lacking descriptor support differ: `absent` hides the extension altogether,
  // while `refusing` offers it and then turns down each registration.
  if (!std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT))
    return of(h).fdSupport_.load() == FdSupport::absent ? nullptr : &HostTables::fds;
  if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &HostTables::params;
  if (!std::strcmp(id, CLAP_EXT_STATE)) return &HostTables::state;
  if (!std::strcmp(id, CLAP_EXT_LOG)) return &HostTables::logger;
  if (!std::strcmp(id, CLAP_EXT_THREAD_CHECK)) return &HostTables::threadCheck;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return &HostTables::timers;
  if (!std::strcmp(id, CLAP_EXT_GUI)) return &HostTables::gui;
  return nullptr;
}
void CLAP_ABI ClapInstance::requestRestart(const clap_host_t*) {}
void CLAP_ABI ClapInstance::requestProcess(const clap_host_t*) {}
void CLAP_ABI ClapInstance::requestCallback(const clap_host_t* h) {
  // runCallback makes the actual call later, on the caller's thread.
  of(h).callbackRequested_.store(true);
}

// Wires the C structs to this object. They hold `this`, and the plug-in keeps a pointer to host_,
// so the instance must stay at one address for its whole life.
ClapInstance::ClapInstance() : mainThread_(std::this_thread::get_id()) {
  host_.clap_version = CLAP_VERSION_INIT;
  host_.host_data = this;
  host_.name = "Gatewright test host";
  host_.vendor = "brightloom";
  host_.url = "";
  host_.version = "1.0";
  host_.get_extension = hostExtension;
  host_.request_restart = requestRestart;
  host_.request_process = requestProcess;
  host_.request_callback = requestCallback;
  // Every parameter event is the same but for its time, id and value: the rest is written
  // once here, so that a block writes only those three (a host prepares its events cheaply).
  clap_event_param_value_t blank{};
  blank.header.size = sizeof(clap_event_param_value_t);
  blank.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
  blank.header.type = CLAP_EVENT_PARAM_VALUE;
  // In CLAP, -1 is the wildcard: the event addresses the parameter as a whole, not one note, port,
  // channel or key.
  blank.note_id = -1;
  blank.port_index = -1;
  blank.channel = -1;
  blank.key = -1;
  // The vector keeps this size for good; inCount_ alone says how many events are valid, so filling
  // a block allocates nothing.
  inEvents_.assign(kEventRoom, blank);
  outEvents_.reserve(kOutputEventRoom);
  inList_.ctx = this;
  inList_.size = [](const clap_input_events_t* list) -> uint32_t {
    return static_cast<uint32_t>(static_cast<ClapInstance*>(list->ctx)->inCount_);
  };
  inList_.get = [](const clap_input_events_t* list, uint32_t i) -> const clap_event_header_t* {
    auto* self = static_cast<ClapInstance*>(list->ctx);
    // The bound is inCount_ and not the vector's size, because later entries still hold events of
    // earlier blocks.
    return i < self->inCount_ ? &self->inEvents_[i].header : nullptr;
  };
  outList_.ctx = this;
  outList_.try_push = [](const clap_output_events_t* list, const clap_event_header_t* e) -> bool {
    auto* self = static_cast<ClapInstance*>(list->ctx);
    // Refusing at the reserved capacity keeps push_back from reallocating inside the plug-in's
    // process call.
    if (!e || self->outEvents_.size() >= kOutputEventRoom) return false;
    self->record(e);
    return true;
  };
}

// Returns a plug-in that is initialised but not active, or null with the reason in `error`. The
// instance keeps a pointer to `descriptor` and runs code from the module, so both must outlive it.
std::unique_ptr<ClapInstance> ClapInstance::create(const ClapModule& module,
                                                   const clap_plugin_descriptor_t& descriptor,
                                                   std::string& error) {
  std::unique_ptr<ClapInstance> self(new ClapInstance());
  self->descriptor_ = &descriptor;
  const clap_plugin_factory_t& f = module.factory();
  self->plugin_ = f.create_plugin(&f, &self->host_, descriptor.id);
  if (!self->plugin_) {
    error = module.path() + " makes no plug-in '" + descriptor.id + "'";
    return nullptr;
  }
  if (!self->plugin_->init(self->plugin_)) {
    // Destroyed here and set to null, so that the destructor leaves the plug-in alone.
    self->plugin_->destroy(self->plugin_);
    self->plugin_ = nullptr;
    error = std::string(descriptor.id) + " refused init";
    return nullptr;
  }
  // Extensions may be asked for only after init has succeeded; CLAP forbids it earlier.
  self->params_ = self->extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  self->state_ = self->extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  self->presetLoad_ = self->extension<clap_plugin_preset_load_t>(CLAP_EXT_PRESET_LOAD);
  // Plug-ins built against the draft of this extension know it only by the older id.
  if (!self->presetLoad_)
    self->presetLoad_ = self->extension<clap_plugin_preset_load_t>(CLAP_EXT_PRESET_LOAD_COMPAT);
  if (self->presetLoad_) self->presets_ = module.presets().forPlugin(descriptor.id);
  // Only the first port of each direction counts. Without the extension the channel numbers keep
  // their initial values, and the test below decides.
  if (const auto* ports = self->extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS)) {
    clap_audio_port_info_t info{};
    if (ports->count(self->plugin_, true) > 0 && ports->get(self->plugin_, 0, true, &info))
      self->inputChannels_ = static_cast<int>(info.channel_count);
    if (ports->count(self->plugin_, false) > 0 && ports->get(self->plugin_, 0, false, &info))
      self->outputChannels_ = static_cast<int>(info.channel_count);
  }
  if (self->inputChannels_ < 1 || self->outputChannels_ < 1) {
    error = std::string(descriptor.id) + " has no main audio input and output";
    // Leaving here destroys `self`, and its destructor destroys the initialised plug-in.
    return nullptr;
  }
  if (self->params_) {
    const uint32_t n = self->params_->count(self->plugin_);
    for (uint32_t i = 0; i < n; ++i) {
      clap_param_info_t info{};
      // Keeps the plug-in's own order: parameterName uses a position in this list as the index for
      // get_info.
      if (self->params_->get_info(self->plugin_, i, &info)) self->parameterIds_.push_back(info.id);
    }
  }
  return self;
}

ClapInstance::~ClapInstance() {
  if (!plugin_) return;
  // CLAP wants a plug-in deactivated before it is destroyed.
  stop();
  plugin_->destroy(plugin_);
}

// Starting again while active stops first, since rate and block size can change only while
// inactive. If activation or start_processing fails, processing_ is false and process does
// nothing.
void ClapInstance::start(double sampleRate, std::int32_t maxBlock) {
  if (active_) stop();
  sampleRate_ = sampleRate;
  // Sized here so that process only fills in pointers and never allocates.
  inputPointers_.assign(static_cast<std::size_t>(inputChannels_), nullptr);
  outputPointers_.assign(static_cast<std::size_t>(outputChannels_), nullptr);
  active_ = plugin_->activate(plugin_, sampleRate, 1, static_cast<uint32_t>(std::max(1, maxBlock)));
  if (!active_) return;
  // start_processing belongs to the audio thread while activate belongs to the main thread, so the
  // flag goes up only after activation.
  onAudioThread = true;
  processing_ = plugin_->start_processing(plugin_);
  onAudioThread = false;
}

// Undoes start in reverse order. The two flags make a repeated call, or one after a half-failed
// start, harmless.
void ClapInstance::stop() {
  if (processing_) {
    onAudioThread = true;
    plugin_->stop_processing(plugin_);
    onAudioThread = false;
    processing_ = false;
  }
  if (active_) {
    plugin_->deactivate(plugin_);
    active_ = false;
  }
}

// Drops the event silently once the room is used up. The index serves directly as the CLAP
// parameter id.
void ClapInstance::pushParameter(std::uint32_t time, std::int32_t index, double value) {
  if (inCount_ >= inEvents_.size()) return;
  clap_event_param_value_t& e = inEvents_[inCount_++];  // its other fields made at creation
  e.header.time = time;
  e.param_id = static_cast<clap_id>(index);
  e.value = value;
}

// Copies what is needed, because the plug-in's event is valid only during the push. Kinds without
// a parameter are recorded too, with CLAP_INVALID_ID and a value of 0.
void ClapInstance::record(const clap_event_header_t* e) {
  ClapOutputEvent out{e->type, e->time, CLAP_INVALID_ID, 0.0, e->flags};
  // Type numbers have their CLAP meaning only in the core space; in another space the same number
  // may belong to a different struct, so the casts below would misread it.
  if (e->space_id == CLAP_CORE_EVENT_SPACE_ID) {
    if (e->type == CLAP_EVENT_PARAM_VALUE) {
      const auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
      out.param = v->param_id;
      out.value = v->value;
    } else if (e->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
               e->type == CLAP_EVENT_PARAM_GESTURE_END) {
      out.param = reinterpret_cast<const clap_event_param_gesture_t*>(e)->param_id;
    }
  }
  outEvents_.push_back(out);
}

// Processes one block. CLAP wants events sorted by time and nothing here sorts them, so `points`
// must come in rising offset. `inputs` and `outputs` need at least as many channel pointers as the
// plug-in's main ports have channels.
void ClapInstance::process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                           const vst::VstTimeInfo* time, const ParameterPoint* points,
                           std::size_t count) {
  if (!processing_ || frames <= 0) return;
  inCount_ = 0;
  for (std::size_t i = 0; i < count; ++i)
    pushParameter(static_cast<std::uint32_t>(std::clamp(points[i].offset, 0, frames - 1)),
                  points[i].index, points[i].value);
  clap_event_transport_t transport{};
  if (time) {
    transport.header.size = sizeof transport;
    transport.header.type = CLAP_EVENT_TRANSPORT;
    // CLAP times are fixed-point numbers with 31 fractional bits, for seconds and beats alike.
    // Sample 22050 at 44100 Hz is 0.5 s, stored as 1073741824.
    const double factor = static_cast<double>(CLAP_SECTIME_FACTOR);
    transport.flags = CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
    transport.song_pos_seconds = std::llround(time->samplePos / sampleRate_ * factor);
    // A field is filled only when its VST flag vouches for it, and its CLAP flag is set along with
    // it, so the plug-in can tell an unknown tempo from one of 0.
    if (time->flags & vst::kVstTempoValid) {
      transport.flags |= CLAP_TRANSPORT_HAS_TEMPO;
      transport.tempo = time->tempo;
    }
    if (time->flags & vst::kVstPpqPosValid) {
      transport.flags |= CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
      transport.song_pos_beats = std::llround(time->ppqPos * factor);
    }
    if (time->flags & vst::kVstTransportPlaying) transport.flags |= CLAP_TRANSPORT_IS_PLAYING;
    if (time->flags & vst::kVstTimeSigValid) {
      transport.flags |= CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
      transport.tsig_num = static_cast<uint16_t>(time->timeSigNumerator);
      transport.tsig_denom = static_cast<uint16_t>(time->timeSigDenominator);
    }
  }
  for (std::size_t c = 0; c < inputPointers_.size(); ++c)
    inputPointers_[c] = const_cast<float*>(inputs[c]);
  for (std::size_t c = 0; c < outputPointers_.size(); ++c) outputPointers_[c] = outputs[c];
  clap_audio_buffer_t in{inputPointers_.data(), nullptr, static_cast<uint32_t>(inputChannels_), 0,
                         0};
  clap_audio_buffer_t out{outputPointers_.data(), nullptr, static_cast<uint32_t>(outputChannels_),
                          0, 0};
  clap_process_t p{};
  p.steady_time = steadyTime_;
  p.frames_count = static_cast<uint32_t>(frames);
  // A null transport means a free-running host, which differs from a transport that is stopped.
  p.transport = time ? &transport : nullptr;
  p.audio_inputs = &in;
  p.audio_outputs = &out;
  p.audio_inputs_count = 1;
  p.audio_outputs_count = 1;
  p.in_events = &inList_;
  p.out_events = &outList_;
  onAudioThread = true;
  lastStatus_ = plugin_->process(plugin_, &p);
  onAudioThread = false;
  // Runs on across stop and start, since CLAP asks that the steady time never go backwards from
  // one block to the next.
  steadyTime_ += frames;
}

// Sends a single change through the plug-in's flush, so no audio block is needed. It also works
// before start.
void ClapInstance::setParameter(std::int32_t index, double value) {
  if (!params_) return;
  inCount_ = 0;
  pushParameter(0, index, value);
  const bool audio = active_;
  // CLAP puts flush on the audio thread while the plug-in is active and on the main thread
  // otherwise.
  onAudioThread = audio;
  params_->flush(plugin_, &inList_, &outList_);
  onAudioThread = false;
  // Empties the list so that the event is not offered again.
  inCount_ = 0;
}

void ClapInstance::flush() {
  if (!params_) return;
  // Cleared before the call, so a request made during the flush stays pending for the next one.
  flushRequested_.store(false);
  // An empty input list; its functions ignore the context, so null will do. Events the plug-in
  // sends are still recorded.
  clap_input_events_t none{nullptr, noEvents, noEvent};
  onAudioThread = active_;
  params_->flush(plugin_, &none, &outList_);
  onAudioThread = false;
}

// Returns 0 for an unknown parameter as well, so 0 alone does not show that it exists.
double ClapInstance::parameter(std::int32_t index) {
  double value = 0.0;
  if (params_ && params_->get_value(plugin_, static_cast<clap_id>(index), &value)) return value;
  return 0.0;
}

// Loads a preset as if it were a program. On refusal the remembered program stays as it was.
bool ClapInstance::selectProgram(int program) {
  if (!presetLoad_ || program < 0 || program >= programCount()) return false;
  const ClapPreset& preset = presets_[static_cast<std::size_t>(program)];
  if (!presetLoad_->from_location(plugin_, preset.locationKind,
                                  preset.hasLocation ? preset.location.c_str() : nullptr,
                                  preset.loadKey.c_str()))
    return false;
  lastPreset_ = program;
  stateSinceLastPreset_ = false;
  return true;
}

std::string ClapInstance::programName() {
  // After loadState the sound need not match the last preset, so no name is given until
  // selectProgram succeeds again.
  if (stateSinceLastPreset_ || lastPreset_ >= programCount()) return {};
  return presets_[static_cast<std::size_t>(lastPreset_)].name;
}

std::vector<std::uint8_t> ClapInstance::saveState() {
  std::vector<std::uint8_t> bytes;
  if (!state_) return bytes;
  WriteTarget target{&bytes};
  clap_ostream_t stream{&target, writeBytes};
  // A failed save may already have written something; the partial bytes are thrown away. An empty
  // result therefore also stands for failure.
  if (!state_->save(plugin_, &stream)) bytes.clear();
  return bytes;
}

bool ClapInstance::loadState(const std::vector<std::uint8_t>& bytes) {
  // A chunk larger than the data never cuts a read short, and -1 switches the staged failure off.
  return loadStateThrough(bytes, bytes.size() + 1, -1);
}

// Loads the state in pieces of at most `chunk` bytes, failing at offset `failAt` if that is not
// negative, to exercise a plug-in's handling of short and broken streams.
bool ClapInstance::loadStateThrough(const std::vector<std::uint8_t>& bytes, std::size_t chunk,
                                    std::int64_t failAt) {
  if (!state_) return false;
  // A chunk of 0 would make the first read return 0, which the plug-in takes for the end of the
  // stream; hence at least 1.
  ReadSource source{&bytes, 0, std::max<std::size_t>(chunk, 1), failAt};
  clap_istream_t stream{&source, readBytes};
  if (!state_->load(plugin_, &stream)) return false;
  stateSinceLastPreset_ = true;
  return true;
}

// One more than the highest id, not the number of parameters, so that a loop over indices reaches
// each id: the ids 0, 1 and 7 give 8. Larger ids are left out because adding 1 to them would
// overflow an int.
int ClapInstance::parameterCount() {
  int count = 0;
  for (clap_id id : parameterIds_)
    if (id < 0x7fffffffu) count = std::max(count, static_cast<int>(id) + 1);
  return count;
}

// Ids may have gaps, so the index is looked up rather than used as a position; a gap gives an
// empty name.
std::string ClapInstance::parameterName(std::int32_t index) {
  if (!params_) return {};
  for (uint32_t i = 0; i < parameterIds_.size(); ++i) {
    if (parameterIds_[i] != static_cast<clap_id>(index)) continue;
    clap_param_info_t info{};
    if (!params_->get_info(plugin_, i, &info)) return {};
    // Ends the text even if the plug-in filled the whole array.
    info.name[CLAP_NAME_SIZE - 1] = '\0';
    return info.name;
  }
  return {};
}

std::string ClapInstance::parameterText(std::int32_t index) {
  // An empty name stands for a missing parameter, so the plug-in is not asked to format an id it
  // does not have.
  if (!params_ || parameterName(index).empty()) return {};
  char text[256] = {};
  if (!params_->value_to_text(plugin_, static_cast<clap_id>(index), parameter(index), text,
                              sizeof text))
    return {};
  text[sizeof text - 1] = '\0';
  return text;
}

std::vector<ClapOutputEvent> ClapInstance::takeOutputEvents() {
  // A copy instead of a swap: outEvents_ keeps its reserved capacity, which lets later blocks
  // record events without allocating.
  std::vector<ClapOutputEvent> taken(outEvents_);
  outEvents_.clear();
  return taken;
}

std::vector<std::uint32_t> ClapInstance::takeParamRescans() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::uint32_t> taken;
  taken.swap(rescans_);
  return taken;
}

std::vector<std::string> ClapInstance::takeLogLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> taken;
  taken.swap(logLines_);
  return taken;
}

bool ClapInstance::runCallback() {
  // Reads and clears in one step before the call, so a new request made from within on_main_thread
  // survives for the next round.
  if (!callbackRequested_.exchange(false)) return false;
  plugin_->on_main_thread(plugin_);
  return true;
}

std::vector<std::pair<clap_id, std::uint32_t>> ClapInstance::timers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A copy, so callers can walk it without holding the lock.
  return timers_;
}

void ClapInstance::fireTimers() {
  const auto* timer = extension<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
  if (!timer) return;
  // Fires each registered timer once, whatever its period. The lock is not held here, because
  // on_timer may register or unregister timers, and that locks mutex_ again.
  for (const auto& t : timers()) timer->on_timer(plugin_, t.first);
}

std::vector<int> ClapInstance::fileDescriptors() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> fds;
  for (const auto& e : fds_) fds.push_back(e.first);
  return fds;
}

// 0 means the descriptor is not registered, or was modified to no flags.
clap_posix_fd_flags_t ClapInstance::fileDescriptorFlags(int fd) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& e : fds_)
    if (e.first == fd) return e.second;
  return 0;
}

void ClapInstance::callOnFd(int fd, clap_posix_fd_flags_t flags) {
  if (const auto* fds = extension<clap_plugin_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT))
    fds->on_fd(plugin_, fd, flags);
}

// Polls the registered descriptors and hands each ready one to the plug-in, returning the number
// of calls made. A timeout or a poll error gives 0, and a negative timeout waits without limit.
int ClapInstance::dispatchReadyFileDescriptors(int timeoutMs) {
#if defined(_WIN32)
  (void)timeoutMs;
  return 0;
#else
  std::vector<pollfd> watched;
  {
    // Held only while copying: poll may wait for long, and the plug-in's callbacks take this lock
    // themselves.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [fd, flags] : fds_) {
      const short events = static_cast<short>(((flags & CLAP_POSIX_FD_READ) ? POLLIN : 0) |
                                              ((flags & CLAP_POSIX_FD_WRITE) ? POLLOUT : 0));
      watched.push_back({fd, events, 0});
    }
  }
  // With nothing to watch it returns at once instead of sleeping through the timeout.
  if (watched.empty() || poll(watched.data(), watched.size(), timeoutMs) <= 0) return 0;
  int calls = 0;
  for (const pollfd& p : watched) {
    clap_posix_fd_flags_t flags = 0;
    if (p.revents & POLLIN) flags |= CLAP_POSIX_FD_READ;
    if (p.revents & POLLOUT) flags |= CLAP_POSIX_FD_WRITE;
    // poll reports these three without being asked. A pipe closed by its writer with data still
    // waiting can give both READ and ERROR in a single call.
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) flags |= CLAP_POSIX_FD_ERROR;
    if (flags == 0) continue;
    // The plug-in may have given the descriptor up while an earlier one was served.
    if (fileDescriptorFlags(p.fd) == 0) continue;
    callOnFd(p.fd, flags);
    ++calls;
  }
  return calls;
#endif
}

}  // namespace host
