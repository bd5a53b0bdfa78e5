#include "clap/ClapGate.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "clap/ClapParams.h"
#include "clap/ClapTime.h"
#include "core/ChunkFormat.h"
#include "editor/PreferencesSection.h"
#include "platform/LoadEnvironment.h"
#include "platform/RegularFile.h"

namespace gw {
namespace {

constexpr std::int32_t kPatternParameter = 7;

// The default bank beside the .clap file, its messages to the host's log. The registry is
// never read.
class BesideEnvironment final : public platform::LoadEnvironment {
 public:
  BesideEnvironment(std::string folder, std::function<void(const char*)> tell)
      : folder_(std::move(folder)), tell_(std::move(tell)) {}
  bool installationFolder(std::string& folder) override {
    folder = folder_;
    return !folder_.empty();
  }
  std::string defaultBankPath(const std::string& folder) override {
    return folder + kSeparator + platform::kDefaultBankFileName;
  }
  void showLoadError(const char* message) override { tell_(message); }

#if defined(_WIN32)
  static constexpr char kSeparator = '\\';
#else
  static constexpr char kSeparator = '/';
#endif

 private:
  std::string folder_;
  std::function<void(const char*)> tell_;
};

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool isParamValue(const clap_event_header_t* e) {
  return e && e->space_id == CLAP_CORE_EVENT_SPACE_ID && e->type == CLAP_EVENT_PARAM_VALUE &&
         e->size >= sizeof(clap_event_param_value_t);
}

// An id as the splitting rule's index: ids beyond the int range are no parameter.
std::int32_t indexOf(clap_id id) { return id <= 0x7fffffffu ? static_cast<std::int32_t>(id) : -1; }

bool pushEvent(const clap_output_events_t* out, const void* event) {
  return out && out->try_push(out, static_cast<const clap_event_header_t*>(event));
}

void pushGesture(const clap_output_events_t* out, std::uint16_t type, clap_id id) {
  clap_event_param_gesture_t e{};
  e.header = {sizeof e, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
  e.param_id = id;
  pushEvent(out, &e);
}

void pushValue(const clap_output_events_t* out, clap_id id, double value) {
  clap_event_param_value_t e{};
  e.header = {sizeof e, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  e.param_id = id;
  e.cookie = nullptr;
  e.note_id = -1;
  e.port_index = -1;
  e.channel = -1;
  e.key = -1;
  e.value = value;
  pushEvent(out, &e);
}

// The pieces of a block, into the core; a host's Pattern write is marked as the host's when it
// is applied, so that its selection at the piece's end is not told back.
class GatePieces final : public PieceSink {
 public:
  GatePieces(GateCore& core, const BlockBuffers& buffers, std::atomic<bool>& hostWrotePattern)
      : core_(core), buffers_(buffers), hostWrotePattern_(hostWrotePattern) {}
  void applyChange(std::int32_t index, float value) override {
    if (index == kPatternParameter) hostWrotePattern_.store(true, std::memory_order_relaxed);
    core_.setParameter(index, value);
  }
  void processPiece(std::int32_t first, std::int32_t frames, const TimeRecord& time) override {
    BlockBuffers piece;
    for (int c = 0; c < kMaxChannels; ++c) {
      piece.inputs[c] = buffers_.inputs[c] ? buffers_.inputs[c] + first : nullptr;
      piece.outputs[c] = buffers_.outputs[c] ? buffers_.outputs[c] + first : nullptr;
    }
    core_.processPiece(piece, frames, time, true);
  }

 private:
  GateCore& core_;
  const BlockBuffers& buffers_;
  std::atomic<bool>& hostWrotePattern_;
};

}  // namespace

ClapGate::ClapGate(const clap_host_t* host, const clap_plugin_descriptor_t* descriptor,
                   const Edition& edition, std::string pluginPath)
    : host_(host), edition_(edition), pluginPath_(std::move(pluginPath)), core_(*this, edition) {
  plugin_.desc = descriptor;
  plugin_.plugin_data = this;
}

ClapGate::~ClapGate() {
  core_.setParameterListener(nullptr);
  editor_.reset();
}

ClapGate& ClapGate::of(const clap_plugin_t* plugin) {
  return *static_cast<ClapGate*>(plugin->plugin_data);
}

template <typename T>
static const T* hostExtension(const clap_host_t* host, const char* id) {
  return host && host->get_extension ? static_cast<const T*>(host->get_extension(host, id))
                                     : nullptr;
}

bool ClapGate::init() {
  hostParams_ = hostExtension<clap_host_params_t>(host_, CLAP_EXT_PARAMS);
  hostLog_ = hostExtension<clap_host_log_t>(host_, CLAP_EXT_LOG);
  hostThreads_ = hostExtension<clap_host_thread_check_t>(host_, CLAP_EXT_THREAD_CHECK);
  hostPresets_ = hostExtension<clap_host_preset_load_t>(host_, CLAP_EXT_PRESET_LOAD);
  if (!hostPresets_)
    hostPresets_ = hostExtension<clap_host_preset_load_t>(host_, CLAP_EXT_PRESET_LOAD_COMPAT);
  editor_ = std::make_unique<ClapEditor>(core_, host_);
  core_.setParameterListener(editor_.get());
  core_.startFresh();
  core_.detectByteOrder();
  core_.loadFactoryBank();
  loadBankBeside();
  core_.setProgram(0);
  hostWrotePattern_.store(true);  // the first program's pattern is no edit of ours
  return true;
}

// A default bank beside the file replaces the built-in factory programs, as in VST 2; when
// there is none, nothing is said (the factory programs are built in).
void ClapGate::loadBankBeside() {
  const std::string folder = folderOf(pluginPath_);
  if (folder.empty()) return;
  BesideEnvironment environment(folder, [this](const char* m) { log(CLAP_LOG_ERROR, m); });
  std::vector<std::uint8_t> probe;
  if (platform::readRegularFile(environment.defaultBankPath(folder), 0, probe) ==
      platform::FileRead::notOpened)
    return;
  core_.loadDefaultBank(environment);
}

void ClapGate::log(clap_log_severity severity, const char* message) const {
  if (hostLog_) {
    hostLog_->log(host_, severity, message);
  } else {
    std::fprintf(stderr, "Gatewright: %s\n", message);
  }
}

// In debug builds, where the host offers thread-check, the main-thread calls assert that they
// come on the main thread.
bool ClapGate::onMainThreadCheck() const {
  return !hostThreads_ || hostThreads_->is_main_thread(host_);
}

bool ClapGate::activate(double sampleRate, std::uint32_t, std::uint32_t) {
  assert(onMainThreadCheck());
  // A rate the engine cannot use (0, NaN, beyond any audio rate) is refused.
  if (!(sampleRate >= 1.0 && sampleRate <= 1.0e6)) return false;
  sampleRate_ = sampleRate;
  core_.resetFilterState();
  active_ = true;
  return true;
}

void ClapGate::deactivate() {
  assert(onMainThreadCheck());
  active_ = false;
  processing_.store(false);
}

bool ClapGate::startProcessing() {
  processing_.store(true);
  return true;
}

void ClapGate::stopProcessing() { processing_.store(false); }

void ClapGate::reset() { core_.resetFilterState(); }

std::uint32_t ClapGate::readChanges(const clap_input_events_t* in, std::uint32_t first,
                                    std::size_t& count) {
  count = 0;
  const std::uint32_t size = in && in->size ? in->size(in) : 0;
  std::uint32_t i = first;
  for (; i < size && count < kMaxChanges; ++i) {
    const clap_event_header_t* e = in->get(in, i);
    if (!isParamValue(e)) continue;
    const auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
    const std::int32_t index = indexOf(v->param_id);
    changes_[count++] = {static_cast<std::int32_t>(std::min<std::uint32_t>(e->time, 0x7fffffff)),
                         index, v->value};
  }
  return i;
}

void ClapGate::applyHostValue(const clap_event_header_t* e) {
  if (!isParamValue(e)) return;
  const auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
  const std::int32_t index = indexOf(v->param_id);
  if (!isPieceChangeIndex(index) || std::isnan(v->value)) return;
  if (index == kPatternParameter) hostWrotePattern_.store(true, std::memory_order_relaxed);
  const double clamped = v->value < 0.0 ? 0.0 : (v->value > 1.0 ? 1.0 : v->value);
  core_.setParameter(index, static_cast<float>(clamped));
}

clap_process_status ClapGate::process(const clap_process_t& p) {
  out_ = p.out_events;
  pushEdits(out_);
  // Buffers as the ports say; a missing or short buffer leaves its channels null, which the
  // core takes for a block of no samples.
  const int channels = edition_.channels;
  BlockBuffers buffers;
  if (p.audio_inputs && p.audio_inputs_count >= 1 && p.audio_inputs[0].data32)
    for (int c = 0; c < channels && c < static_cast<int>(p.audio_inputs[0].channel_count); ++c)
      buffers.inputs[c] = p.audio_inputs[0].data32[c];
  if (p.audio_outputs && p.audio_outputs_count >= 1 && p.audio_outputs[0].data32)
    for (int c = 0; c < channels && c < static_cast<int>(p.audio_outputs[0].channel_count); ++c)
      buffers.outputs[c] = p.audio_outputs[0].data32[c];
  if (!buffers.inputs[0] || !buffers.outputs[0] ||
      (channels == 2 && (!buffers.inputs[1] || !buffers.outputs[1]))) {
    buffers = BlockBuffers{};
  }
  const std::int32_t frames =
      buffers.outputs[0]
          ? static_cast<std::int32_t>(std::min<std::uint32_t>(p.frames_count, 0x7fffffff))
          : 0;
  const TimeRecord time = timeRecordOf(p.transport, sampleRate_);
  std::size_t count = 0;
  const std::uint32_t next = readChanges(p.in_events, 0, count);
  GatePieces pieces(core_, buffers, hostWrotePattern_);
  splitBlockInto(frames, time, changes_, count, pieces);
  // More events than room: the rest hold from the block's end.
  const std::uint32_t size = p.in_events && p.in_events->size ? p.in_events->size(p.in_events) : 0;
  for (std::uint32_t i = next; i < size; ++i) applyHostValue(p.in_events->get(p.in_events, i));
  out_ = nullptr;
  if (rescanWanted_.load(std::memory_order_relaxed) && host_->request_callback)
    host_->request_callback(host_);
  return CLAP_PROCESS_CONTINUE;
}

void ClapGate::flush(const clap_input_events_t* in, const clap_output_events_t* out) {
  assert(active_ || onMainThreadCheck());  // the audio thread's only while active
  const std::uint32_t size = in && in->size ? in->size(in) : 0;
  for (std::uint32_t i = 0; i < size; ++i) applyHostValue(in->get(in, i));
  pushEdits(out);
}

void ClapGate::pushEdits(const clap_output_events_t* out) {
  ClapEdit edit;
  while (edits_.pop(edit)) {
    if (edit.kind == ClapEdit::begin) pushGesture(out, CLAP_EVENT_PARAM_GESTURE_BEGIN, edit.id);
    if (edit.kind == ClapEdit::value) pushValue(out, edit.id, edit.plain);
    if (edit.kind == ClapEdit::end) pushGesture(out, CLAP_EVENT_PARAM_GESTURE_END, edit.id);
  }
}

// --- what the core tells the host ------------------------------------------------------

void ClapGate::parameterEdited(std::int32_t index, float value) {
  // A pattern chosen in the editor reaches the host as a change of Pattern; the one an
  // opening window lights is the current one, no choice of the user's.
  if (index >= kFirstPatternButton && index < kFirstPatternButton + 10 && editor_ &&
      editor_->selectingOnOpen()) {
    askForValuesRescan();  // the live pattern was refreshed from the stored one
    return;
  }
  if (index >= kFirstPatternButton && index < kFirstPatternButton + 10) {
    edits_.push({ClapEdit::begin, kPatternParameter, 0.0});
    edits_.push({ClapEdit::value, kPatternParameter, core_.getParameter(kPatternParameter)});
    edits_.push({ClapEdit::end, kPatternParameter, 0.0});
    askForValuesRescan();
  } else if (isClapParameter(static_cast<clap_id>(index))) {
    // A drag's values go inside its gesture; a lone edit (a default-value click) is one.
    const auto id = static_cast<std::uint32_t>(index);
    const bool inGesture = std::find(inGesture_.begin(), inGesture_.end(), id) != inGesture_.end();
    if (!inGesture) edits_.push({ClapEdit::begin, id, 0.0});
    edits_.push({ClapEdit::value, id, value});
    if (!inGesture) edits_.push({ClapEdit::end, id, 0.0});
  } else {
    askForValuesRescan();  // a pattern command: the live pattern's values changed
  }
  if (!processing_.load() && hostParams_) hostParams_->request_flush(host_);
}

void ClapGate::editBegins(std::int32_t index) {
  const auto id = static_cast<std::uint32_t>(index);
  if (!isClapParameter(id) ||
      std::find(inGesture_.begin(), inGesture_.end(), id) != inGesture_.end())
    return;
  inGesture_.push_back(id);
  edits_.push({ClapEdit::begin, id, 0.0});
}

void ClapGate::editEnds(std::int32_t index) {
  const auto id = static_cast<std::uint32_t>(index);
  const auto it = std::find(inGesture_.begin(), inGesture_.end(), id);
  if (it == inGesture_.end()) return;  // no gesture of it began
  inGesture_.erase(it);
  edits_.push({ClapEdit::end, id, 0.0});
}

// On the audio thread, at a piece's end: the live pattern changed; a selection the host did
// not write is told as a change of Pattern.
void ClapGate::patternSelectedAtPieceEnd(std::int32_t) {
  rescanWanted_.store(true, std::memory_order_relaxed);
  if (hostWrotePattern_.exchange(false, std::memory_order_relaxed)) return;
  pushGesture(out_, CLAP_EVENT_PARAM_GESTURE_BEGIN, kPatternParameter);
  pushValue(out_, kPatternParameter, core_.getParameter(kPatternParameter));
  pushGesture(out_, CLAP_EVENT_PARAM_GESTURE_END, kPatternParameter);
}

void ClapGate::askForValuesRescan() {
  rescanWanted_.store(true, std::memory_order_relaxed);
  if (host_->request_callback) host_->request_callback(host_);
}

void ClapGate::onMainThread() {
  assert(onMainThreadCheck());
  if (rescanWanted_.exchange(false) && hostParams_)
    hostParams_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
}

// --- extensions ------------------------------------------------------------------------

bool ClapGate::portInfo(std::uint32_t index, bool isInput, clap_audio_port_info_t& info) const {
  if (index != 0) return false;
  std::memset(&info, 0, sizeof info);
  info.id = 0;
  std::snprintf(info.name, sizeof info.name, "%s", isInput ? "Input" : "Output");
  info.flags = CLAP_AUDIO_PORT_IS_MAIN;
  info.channel_count = static_cast<std::uint32_t>(edition_.channels);
  info.port_type = edition_.channels == 2 ? CLAP_PORT_STEREO : CLAP_PORT_MONO;
  // The stereo engine reads each sample before it writes it: in and out may share memory.
  info.in_place_pair = edition_.channels == 2 ? 0 : CLAP_INVALID_ID;
  return true;
}

bool ClapGate::parameterValue(clap_id id, double& value) {
  if (!isClapParameter(id)) return false;
  value = core_.getParameter(static_cast<std::int32_t>(id));
  return true;
}

bool ClapGate::saveState(const clap_ostream_t* stream) {
  assert(onMainThreadCheck());
  if (!stream || !stream->write || !editor_) return false;
  const std::uint8_t* data = nullptr;
  const std::size_t size = core_.saveState(StateKind::bank, &data);
  // The editor's settings follow the bank; an older build reads the bank and stops there.
  std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<std::uint8_t> section = writePreferencesSection(editor_->preferences());
  bytes.insert(bytes.end(), section.begin(), section.end());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::int64_t n = stream->write(stream, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The whole stream is read (in as many short reads as the host gives) and checked before
// anything changes: the bank chunk, then the editor's settings section. A stream longer than
// both, one that fails, bytes the core refuses (damaged, foreign, the other edition's) or a
// partial or damaged section change nothing; a stream that ends with the bank (an older
// build's) gives the editor the user's default settings.
bool ClapGate::loadState(const clap_istream_t* stream) {
  assert(onMainThreadCheck());
  if (!stream || !stream->read || !editor_) return false;
  std::vector<std::uint8_t> bytes(kBankChunkSize + preferencesSectionLimit() + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) return false;  // longer than any state of ours
    const std::int64_t n = stream->read(stream, bytes.data() + have, bytes.size() - have);
    if (n < 0) return false;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have < kBankChunkSize) return false;
  const std::optional<EditorPreferences> preferences =
      readPreferencesSection(bytes.data() + kBankChunkSize, have - kBankChunkSize,
                             loadUserPreferences(defaultPreferences(false)));
  if (!preferences) return false;
  if (!core_.loadState(StateKind::bank, bytes.data(), kBankChunkSize)) return false;
  editor_->setPreferences(*preferences);
  hostWrotePattern_.store(true);
  if (hostParams_) hostParams_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
  return true;
}

bool ClapGate::loadPreset(std::uint32_t kind, const char* location, const char* key) {
  assert(onMainThreadCheck());
  char* end = nullptr;
  const long program = key ? std::strtol(key, &end, 10) : -1;
  const bool ok = kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && key && end != key &&
                  *end == '\0' && program >= 0 && program < kNumPrograms &&
                  core_.loadFactoryProgram(static_cast<int>(program));
  if (!ok) {
    if (hostPresets_)
      hostPresets_->on_error(host_, kind, location, key, 0, "no such factory program");
    return false;
  }
  hostWrotePattern_.store(true);
  if (hostParams_) hostParams_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
  if (hostPresets_) hostPresets_->loaded(host_, kind, location, key);
  return true;
}

// The longest slew (1000 ms of Smooth or Release) at the activated rate.
std::uint32_t ClapGate::tailSamples() const {
  return static_cast<std::uint32_t>(std::ceil(sampleRate_));
}

}  // namespace gw
