/*
 * Runs one LV2 plug-in through lilv. create() loads a bundle, picks a plug-in and makes a first
 * instance; start() activates it, replacing it first when the rate or block size changes and
 * carrying used state across. process() turns the block's time into a position event, cuts the
 * block at the parameter points and runs the pieces. Control values live both in controls_, which
 * the ports point at, and inside the instance, reached through the access extension, so much of
 * the code keeps the two in step. URIDs, features and log messages come from the Lv2World that the
 * instance owns.
 */
#include "host/Lv2Instance.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "lv2/Access.h"
#include "lv2/Ports.h"
#include "lv2/Uris.h"

namespace host {

namespace {

// Room for one sequence holding a single position event; writeTime() and the empty sequence in
// run() share this buffer.
constexpr std::size_t kTimeBufferBytes = 4096;
constexpr const char* kRdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char* kRdfsComment = "http://www.w3.org/2000/01/rdf-schema#comment";

// Null and nodes that are neither strings nor literals give an empty text, so callers can pass on
// a failed lookup without checking it.
std::string nodeText(const LilvNode* node) {
  return node && (lilv_node_is_string(node) || lilv_node_is_literal(node))
             ? lilv_node_as_string(node)
             : "";
}

}  // namespace

// What every instance's host provides: the world with the one bundle, the URID map, the log
// and the options, and the features that hand them to the plug-in.
class Lv2World {
 public:
  // The C structs carry this object as their handle, and the static callbacks cast it back. The
  // object must therefore stay at one address, which is why copying is deleted.
  Lv2World() : world(lilv_world_new()) {
    map.handle = this;
    map.map = &Lv2World::mapCallback;
    unmap.handle = this;
    unmap.unmap = &Lv2World::unmapCallback;
    log.handle = this;
    log.printf = &Lv2World::logPrintf;
    log.vprintf = &Lv2World::logVprintf;
  }
  ~Lv2World() { lilv_world_free(world); }
  Lv2World(const Lv2World&) = delete;
  Lv2World& operator=(const Lv2World&) = delete;

  std::uint32_t mapUri(const char* uri) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = ids.find(uri);
    if (found != ids.end()) return found->second;
    uris.emplace_back(uri);
    // The id is the list size after the append, so the first URI gets 1 and sits at uris[0]. Zero
    // is never handed out, as LV2 reserves it for no URID; StateBytes relies on that to mark an
    // unset key.
    const std::uint32_t id = static_cast<std::uint32_t>(uris.size());
    ids.emplace(uri, id);
    return id;
  }
  const char* unmapUri(std::uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex);
    // Turns the 1-based id back into an index: id 3 reads uris[2]. Zero and numbers not handed out
    // yet give null.
    return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr;
  }

  // The features of an instance made at `sampleRate` for runs of at most `maxBlock`.
  const LV2_Feature* const* features(const Lv2Setup& setup, double sampleRate,
                                     std::int32_t maxBlock) {
    // The options hold pointers to these two members rather than values, so the numbers must
    // outlive this call. Each call overwrites them along with the feature list, so the last rate
    // and block size passed in are the ones a plug-in would read.
    optionRate = static_cast<float>(sampleRate);
    optionMaxBlock = maxBlock;
    const std::uint32_t atomInt = mapUri(LV2_ATOM__Int);
    const std::uint32_t atomFloat = mapUri(LV2_ATOM__Float);
    options[0] = {LV2_OPTIONS_INSTANCE, 0,       mapUri(LV2_BUF_SIZE__maxBlockLength),
                  sizeof(std::int32_t), atomInt, &optionMaxBlock};
    options[1] = {LV2_OPTIONS_INSTANCE, 0,         mapUri(LV2_PARAMETERS__sampleRate),
                  sizeof(float),        atomFloat, &optionRate};
    // An entry with key 0 and a null value ends the options array, which carries no length of its
    // own.
    options[2] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    mapFeature = {LV2_URID__map, &map};
    unmapFeature = {LV2_URID__unmap, &unmap};
    logFeature = {LV2_LOG__log, &log};
    optionsFeature = {LV2_OPTIONS__options, options};
    // The list is rebuilt from the setup, so a feature that is switched off is simply absent. This
    // lets a caller see how a plug-in behaves without it.
    featureList.clear();
    if (setup.offerUridMap) {
      featureList.push_back(&mapFeature);
      featureList.push_back(&unmapFeature);
    }
    if (setup.offerLog) featureList.push_back(&logFeature);
    if (setup.offerOptions) featureList.push_back(&optionsFeature);
    // LV2 reads the feature array up to a null pointer, so this entry goes last whatever was
    // offered. The returned pointer holds until the next call rebuilds the vector.
    featureList.push_back(nullptr);
    return featureList.data();
  }

  std::vector<std::string> logMessages() {
    std::lock_guard<std::mutex> lock(mutex);
    return messages;
  }

  LilvWorld* world;
  LV2_URID_Map map{};
  LV2_URID_Unmap unmap{};
  LV2_Log_Log log{};

 private:
  static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<Lv2World*>(handle)->mapUri(uri);
  }
  static const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID id) {
    return static_cast<Lv2World*>(handle)->unmapUri(id);
  }
  static int logVprintf(LV2_Log_Handle handle, LV2_URID, const char* format, va_list args) {
    char text[1024];
    // Text past 1023 characters is cut, while n is still the full length that vsnprintf reports.
    // Formatting happens before the lock is taken, so the mutex covers just the append.
    const int n = std::vsnprintf(text, sizeof text, format, args);
    auto* self = static_cast<Lv2World*>(handle);
    std::lock_guard<std::mutex> lock(self->mutex);
    self->messages.emplace_back(text);
    return n;
  }
  static int logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A va_list can be handed on where the dots cannot, so both log entry points share one
    // implementation.
    const int n = logVprintf(handle, type, format, args);
    va_end(args);
    return n;
  }

  std::mutex mutex;
  std::map<std::string, std::uint32_t> ids;
  std::vector<std::string> uris;
  std::vector<std::string> messages;
  float optionRate = 0.0f;
  std::int32_t optionMaxBlock = 0;
  LV2_Options_Option options[3]{};
  LV2_Feature mapFeature{}, unmapFeature{}, logFeature{}, optionsFeature{};
  std::vector<const LV2_Feature*> featureList;
};

// Returns null and fills error when the bundle, the plug-in, its port count or the first
// instantiation fails. With a URI, the channels argument is used for nothing but is replaced by
// the plug-in's own audio input count; without one, the first plug-in with that many inputs is
// taken.
std::unique_ptr<Lv2Instance> Lv2Instance::create(const std::string& bundle, const std::string& uri,
                                                 int channels, const Lv2Setup& setup,
                                                 std::string& error) {
  std::unique_ptr<Lv2Instance> self(new Lv2Instance());
  self->world_ = std::make_unique<Lv2World>();
  self->setup_ = setup;
  LilvWorld* world = self->world_->world;
  // realpath fails for a path that does not exist, which gives the clear error below, and
  // otherwise returns memory that must be freed.
  char* absolute = realpath(bundle.c_str(), nullptr);
  if (!absolute) {
    error = bundle + ": no such bundle";
    return nullptr;
  }
  // lilv expects a bundle URI to end in a slash, since it names a directory against which the
  // bundle's files are resolved; realpath strips any slash the caller gave.
  LilvNode* bundleNode = lilv_new_file_uri(world, nullptr, (std::string(absolute) + "/").c_str());
  std::free(absolute);
  lilv_world_load_bundle(world, bundleNode);
  lilv_node_free(bundleNode);

  LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
  LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
  const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
  std::string names;
  LILV_FOREACH(plugins, i, plugins) {
    const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
    const std::string pluginUri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    // Counts ports that belong to both classes, so audio outputs and control inputs stay out of
    // the number.
    const int audioIn = static_cast<int>(
        lilv_plugin_get_num_ports_of_class(plugin, audioClass, inputClass, nullptr));
    // Collected for the error text. It is read only when nothing matched, and then the loop has
    // gone through the whole bundle.
    names += (names.empty() ? "" : ", ") + pluginUri;
    if (uri.empty() ? audioIn == channels : pluginUri == uri) {
      self->plugin_ = plugin;
      self->uri_ = pluginUri;
      self->channels_ = audioIn;
      break;
    }
  }
  lilv_node_free(audioClass);
  lilv_node_free(inputClass);
  if (!self->plugin_) {
    error = bundle + ": no plug-in " +
            (uri.empty() ? "of " + std::to_string(channels) + " channels" : uri) +
            (names.empty() ? " (the bundle holds none)" : " (it holds " + names + ")");
    return nullptr;
  }
  // Later code addresses ports by computed index from gw::lv2, so a plug-in with another number of
  // ports is turned away before any index is used.
  if (lilv_plugin_get_num_ports(self->plugin_) !=
      static_cast<std::uint32_t>(gw::lv2::portCount(self->channels_))) {
    error = self->uri_ + ": not the ports of this plug-in";
    return nullptr;
  }
  // The host's control values start at the ports' defaults.
  std::vector<float> defaults(lilv_plugin_get_num_ports(self->plugin_));
  // lilv fills one value per port, so the vector covers all ports, though only the control ports,
  // which come first from index 0, are kept.
  lilv_plugin_get_port_ranges_float(self->plugin_, nullptr, nullptr, defaults.data());
  for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
    self->controls_[static_cast<std::size_t>(port)] = defaults[static_cast<std::size_t>(port)];
  // The size is counted in 64-bit words, 4096 / 8 = 512, because LV2 atoms must start on an 8-byte
  // boundary.
  self->timeBuffer_.assign(kTimeBufferBytes / sizeof(std::uint64_t), 0);
  lv2_atom_forge_init(&self->forge_, &self->world_->map);
  self->sequenceType_ = self->mapUri(LV2_ATOM__Sequence);
  self->positionType_ = self->mapUri(LV2_TIME__Position);
  self->frameKey_ = self->mapUri(LV2_TIME__frame);
  self->speedKey_ = self->mapUri(LV2_TIME__speed);
  self->bpmKey_ = self->mapUri(LV2_TIME__beatsPerMinute);
  // Sized once here so that runPiece() can fill in pointers without allocating during a block.
  self->pieceInputs_.assign(static_cast<std::size_t>(self->channels_), nullptr);
  self->pieceOutputs_.assign(static_cast<std::size_t>(self->channels_), nullptr);
  // A first instance is needed for names, parameters and state before any start(). If start()
  // later asks for another rate or block size, this one is replaced.
  if (!self->instantiate(44100.0, 4096, error)) return nullptr;
  return self;
}

// The body runs before the members are destroyed, so the world, with its map and log that the
// plug-in may still use, outlives the instance. An active instance has to be deactivated before it
// is freed.
Lv2Instance::~Lv2Instance() {
  if (instance_) {
    if (active_) lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
  }
}

const LilvPlugin* Lv2Instance::lilvPlugin() const { return plugin_; }
LilvWorld* Lv2Instance::lilvWorld() const { return world_->world; }
LV2_URID_Map* Lv2Instance::uridMap() const { return &world_->map; }
LV2_URID_Unmap* Lv2Instance::uridUnmap() const { return &world_->unmap; }
// Rebuilds the shared list for the current rate and block size, so an array obtained earlier
// should not be used after this call.
const LV2_Feature* const* Lv2Instance::features() {
  return world_->features(setup_, sampleRate_, maxBlock_);
}
std::uint32_t Lv2Instance::mapUri(const char* uri) { return world_->mapUri(uri); }
std::vector<std::string> Lv2Instance::logMessages() const { return world_->logMessages(); }

std::string Lv2Instance::name() {
  LilvNode* n = lilv_plugin_get_name(plugin_);
  const std::string text = nodeText(n);
  lilv_node_free(n);
  return text;
}

std::string Lv2Instance::vendor() {
  LilvNode* n = lilv_plugin_get_author_name(plugin_);
  const std::string text = nodeText(n);
  lilv_node_free(n);
  return text;
}

int Lv2Instance::parameterCount() { return gw::kNumParameters; }

// Parameters without a control port have no name in the LV2 data and give an empty string.
std::string Lv2Instance::parameterName(std::int32_t index) {
  const int port = gw::lv2::portOfParameter(index);
  if (port < 0) return "";
  const LilvPort* p = lilv_plugin_get_port_by_index(plugin_, static_cast<std::uint32_t>(port));
  LilvNode* n = p ? lilv_port_get_name(plugin_, p) : nullptr;
  const std::string text = nodeText(n);
  lilv_node_free(n);
  return text;
}

// LV2 has no value texts: a scale point's label where the value is one, else the number.
std::string Lv2Instance::parameterText(std::int32_t index) {
  const double value = parameter(index);
  const int port = gw::lv2::portOfParameter(index);
  if (port >= 0) {
    const LilvPort* p = lilv_plugin_get_port_by_index(plugin_, static_cast<std::uint32_t>(port));
    LilvScalePoints* points = p ? lilv_port_get_scale_points(plugin_, p) : nullptr;
    std::string label;
    LILV_FOREACH(scale_points, i, points) {
      const LilvScalePoint* point = lilv_scale_points_get(points, i);
      // Scale point values are read as floats, so the double is narrowed before comparing; 0.1 as
      // a double would not equal 0.1 as a float. The loop does not stop at a match, so the last
      // matching point gives the label.
      if (lilv_node_as_float(lilv_scale_point_get_value(point)) == static_cast<float>(value))
        label = nodeText(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(points);
    if (!label.empty()) return label;
  }
  char text[32];
  // Reached when no scale point matches or no port exists: 0.25 becomes "0.250000".
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Counts presets, including those without a program number, and walks the world's data again on
// each call.
int Lv2Instance::programCount() { return static_cast<int>(presets().size()); }

// On failure instance_ is null and the stored rate and block size keep their old values. The
// caller must have freed any earlier instance, since the pointer is overwritten.
bool Lv2Instance::instantiate(double sampleRate, std::int32_t maxBlock, std::string& error) {
  const LV2_Feature* const* features = world_->features(setup_, sampleRate, maxBlock);
  instance_ = lilv_plugin_instantiate(plugin_, sampleRate, features);
  if (!instance_) {
    // A plug-in can only return null here, so its latest log message, if there is one, serves as
    // the reason.
    const std::vector<std::string> messages = world_->logMessages();
    error = uri_ + ": the plug-in refused to be instantiated" +
            (messages.empty() ? "" : ": " + messages.back());
    return false;
  }
  sampleRate_ = sampleRate;
  maxBlock_ = maxBlock;
  // A new instance knows none of the host's buffers. Audio ports are left for run(), which
  // connects them for each piece.
  connectFixedPorts();
  // Makes the next block with a time send a position even if playback has not jumped, as the new
  // instance has heard none.
  sentPosition_ = false;
  return true;
}

// The plug-in keeps these addresses, so writing to controls_ is enough for the next run to see a
// value. That also means neither controls_ nor timeBuffer_ may move while the instance lives.
void Lv2Instance::connectFixedPorts() {
  for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
    lilv_instance_connect_port(instance_, static_cast<std::uint32_t>(port),
                               &controls_[static_cast<std::size_t>(port)]);
  lilv_instance_connect_port(instance_, gw::lv2::kTimePort, timeBuffer_.data());
}

// Null when the plug-in does not offer the extension; the callers check for that.
const void* Lv2Instance::accessExtension() {
  return lilv_instance_get_extension_data(instance_, gw::lv2::kAccessUri);
}

// Leaves the instance active and ready for process(). The first instance is made for 44100 and
// 4096, so start(48000, 512) replaces it while start(44100, 4096) keeps it. A failed replacement
// ends the program, as there is no instance left to go on with.
void Lv2Instance::start(double sampleRate, std::int32_t maxBlock) {
  if (active_) stop();
  const bool remade = sampleRate != sampleRate_ || maxBlock != maxBlock_;
  if (remade) {
    // LV2 fixes the rate at instantiation: a new instance takes over the state of one that
    // was used (an untouched one has nothing to hand over).
    const std::vector<std::uint8_t> state = untouched_ ? std::vector<std::uint8_t>{} : saveState();
    // saveState() refreshes savedSettings_ as a side effect, so this copy has to come after it,
    // and both have to come before the old instance is freed.
    const std::optional<Lv2Property> settings = savedSettings_;
    lilv_instance_free(instance_);
    instance_ = nullptr;
    std::string error;
    if (!instantiate(sampleRate, maxBlock, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    if (!state.empty()) {
      restoreStateOnly(state, settings ? &*settings : nullptr);
      // The host's ports as they stand hold for the new instance too (one not run yet
      // included), though the restore makes the next run take them without applying them.
      for (int port = 0; port < gw::lv2::kControlPortCount; ++port) {
        const int index = gw::lv2::parameterOfPort(port);
        const float value = controls_[static_cast<std::size_t>(port)];
        // restoreStateOnly() leaves controls_ alone, so the host's values are still there to
        // compare. Writing just those that differ avoids edits that would change nothing.
        if (static_cast<float>(parameter(index)) != value) setParameterInside(index, value);
      }
    }
  }
  lilv_instance_activate(instance_);
  active_ = true;
}

// Does nothing when already stopped, so activate and deactivate calls stay paired.
void Lv2Instance::stop() {
  if (!active_) return;
  lilv_instance_deactivate(instance_);
  active_ = false;
}

// Prepares the position event for the block's first piece, or leaves sequenceWritten_ false when
// there is nothing new to tell. Must run before runPiece(), which consumes the flag.
void Lv2Instance::writeTime(const vst::VstTimeInfo* time) {
  sequenceWritten_ = false;
  if (!time) return;
  const double frame = std::trunc(time->samplePos);
  const float speed = (time->flags & vst::kVstTransportPlaying) ? 1.0f : 0.0f;
  const bool bpmValid = (time->flags & vst::kVstTempoValid) != 0;
  const float bpm = static_cast<float>(time->tempo);
  // A position is news only if it differs from where playback would have got to by itself. Sent at
  // frame 1000 with speed 1 and run for 512 frames, 1512 is expected next: a block there sends
  // nothing, one at 3000 sends a position. Tempo is compared only when the record marks it valid.
  const bool moved = !sentPosition_ || frame != expectedFrame_ || speed != sentSpeed_ ||
                     (bpmValid && bpm != sentBpm_);
  if (!setup_.positionEveryRun && !moved) return;

  LV2_Atom_Forge& forge = forge_;
  // Points the forge back at the start of the buffer, so the event overwrites the previous block's
  // sequence.
  lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(timeBuffer_.data()),
                            kTimeBufferBytes);
  LV2_Atom_Forge_Frame sequence, object;
  lv2_atom_forge_sequence_head(&forge, &sequence, 0);
  // The event is stamped frame 0, the first sample of the run that receives it.
  lv2_atom_forge_frame_time(&forge, 0);
  lv2_atom_forge_object(&forge, &object, 0, positionType_);
  lv2_atom_forge_key(&forge, frameKey_);
  lv2_atom_forge_long(&forge, static_cast<std::int64_t>(frame));
  lv2_atom_forge_key(&forge, speedKey_);
  lv2_atom_forge_float(&forge, speed);
  // Without a valid tempo the key is left out rather than sent as a made-up number, and sentBpm_
  // keeps the last tempo that really went out.
  if (bpmValid) {
    lv2_atom_forge_key(&forge, bpmKey_);
    lv2_atom_forge_float(&forge, bpm);
    sentBpm_ = bpm;
  }
  // Forge frames form a stack, so the object must be closed before the sequence that contains it.
  lv2_atom_forge_pop(&forge, &object);
  lv2_atom_forge_pop(&forge, &sequence);
  sequenceWritten_ = true;
  sentPosition_ = true;
  expectedFrame_ = frame;
  sentSpeed_ = speed;
}

// Runs the plug-in once over buffers that start at sample 0 of the given pointers. Audio ports are
// reconnected each time because runPiece() passes shifted addresses.
void Lv2Instance::run(const float* const* inputs, float* const* outputs, std::int32_t frames,
                      const void* sequence) {
  for (int c = 0; c < channels_; ++c) {
    lilv_instance_connect_port(instance_, static_cast<std::uint32_t>(gw::lv2::audioInputPort(c)),
                               const_cast<float*>(inputs[c]));
    lilv_instance_connect_port(
        instance_, static_cast<std::uint32_t>(gw::lv2::audioOutputPort(channels_, c)), outputs[c]);
  }
  if (sequence) {
    lilv_instance_connect_port(instance_, gw::lv2::kTimePort, const_cast<void*>(sequence));
  } else {
    auto* empty = reinterpret_cast<LV2_Atom_Sequence*>(timeBuffer_.data());
    // An atom's size excludes its header, so a sequence without events is just the size of its
    // body. The time port thus stays connected to a valid sequence. This overwrites the start of
    // timeBuffer_, so a sequence waiting there must be passed in as the argument.
    empty->atom.size = sizeof(LV2_Atom_Sequence_Body);
    empty->atom.type = sequenceType_;
    empty->body.unit = 0;
    empty->body.pad = 0;
    lilv_instance_connect_port(instance_, gw::lv2::kTimePort, timeBuffer_.data());
  }
  // From here on the instance may hold something worth keeping, so start() will save its state
  // before replacing it.
  untouched_ = false;
  lilv_instance_run(instance_, static_cast<std::uint32_t>(frames));
}

void Lv2Instance::runPiece(const float* const* inputs, float* const* outputs, std::int32_t first,
                           std::int32_t frames) {
  for (int c = 0; c < channels_; ++c) {
    pieceInputs_[static_cast<std::size_t>(c)] = const_cast<float*>(inputs[c]) + first;
    pieceOutputs_[static_cast<std::size_t>(c)] = outputs[c] + first;
  }
  // Only the first piece of a block carries the position. Clearing the flag afterwards gives later
  // pieces an empty sequence, so the plug-in does not hear the block's start position again in
  // mid-block.
  run(pieceInputs_.data(), pieceOutputs_.data(), frames,
      sequenceWritten_ ? timeBuffer_.data() : nullptr);
  sequenceWritten_ = false;
  // Moves the expected position on by what was played: pieces of 200 and 312 frames take 1000 to
  // 1200 and then 1512. At speed 0 it stays put, so a stopped transport is not taken for a jump.
  expectedFrame_ += frames * static_cast<double>(sentSpeed_);
}

// Applies each point at its sample by running up to it first. With 512 frames and points at 100,
// 100 and 300, the runs cover 0 to 100, 100 to 300 and 300 to 512, both points at 100 being set
// between the first two.
void Lv2Instance::process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                          const vst::VstTimeInfo* time, const ParameterPoint* points,
                          std::size_t count) {
  writeTime(time);
  std::int32_t first = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The lower bound is what has already run, so a point that arrives out of order takes effect
    // at the current position instead of moving backwards; one beyond the block is held to its
    // end.
    const std::int32_t offset = std::clamp(points[i].offset, first, frames);
    if (offset > first) {
      runPiece(inputs, outputs, first, offset - first);
      first = offset;
    }
    // Host automation: the port, taken at the next run; a value no port carries goes in
    // through the access extension at its sample.
    const int port = gw::lv2::portOfParameter(points[i].index);
    if (port >= 0)
      controls_[static_cast<std::size_t>(port)] = static_cast<float>(points[i].value);
    else
      setParameterInside(points[i].index, static_cast<float>(points[i].value));
  }
  // Runs the rest of the block. A zero-length block still gets one run, which delivers time and
  // port values. After a point at the very end nothing is left to run, so its port value waits for
  // the next block.
  if (frames > first || frames == 0) runPiece(inputs, outputs, first, frames - first);
}

void Lv2Instance::setParameter(std::int32_t index, double value) {
  // As the plug-in's editor edits a value: in the instance at once, then every port the edit
  // changed (a Pattern write changes the steps the ports show) takes the instance's value,
  // which the next run then finds it has already.
  setParameterInside(index, static_cast<float>(value));
  for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
    controls_[static_cast<std::size_t>(port)] =
        static_cast<float>(parameter(gw::lv2::parameterOfPort(port)));
}

// Reads the instance and not controls_, so a port value that the plug-in has not yet run with may
// not show here. Without the access extension the answer is 0.
double Lv2Instance::parameter(std::int32_t index) {
  const auto* access = static_cast<const gw::lv2::Access*>(accessExtension());
  return access ? access->getParameter(lilv_instance_get_handle(instance_), index) : 0.0;
}

// Answers -1 when the access extension is missing.
int Lv2Instance::currentProgram() {
  const auto* access = static_cast<const gw::lv2::Access*>(accessExtension());
  return access ? access->program(lilv_instance_get_handle(instance_)) : -1;
}

std::string Lv2Instance::programName() {
  const auto* access = static_cast<const gw::lv2::Access*>(accessExtension());
  if (!access) return "";
  char text[gw::lv2::kProgramNameSize] = {};
  access->programName(lilv_instance_get_handle(instance_), text);
  // strnlen bounds the read, so a name that fills the whole buffer without a terminator is still
  // taken correctly.
  return std::string(text, strnlen(text, sizeof text));
}

// Reads the presets from the world's data. Nodes returned by lilv_world_get are owned here and
// freed, while those from lilv_nodes_get belong to their collection and must not be.
std::vector<Lv2Preset> Lv2Instance::presets() const {
  LilvWorld* world = world_->world;
  LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
  LilvNode* label = lilv_new_uri(world, kRdfsLabel);
  LilvNode* comment = lilv_new_uri(world, kRdfsComment);
  LilvNode* statePredicate = lilv_new_uri(world, LV2_STATE__state);
  LilvNode* programKey = lilv_new_uri(world, gw::lv2::kProgramKey);
  LilvNode* portPredicate = lilv_new_uri(world, LV2_CORE__port);
  LilvNode* symbolPredicate = lilv_new_uri(world, LV2_CORE__symbol);
  LilvNode* valuePredicate = lilv_new_uri(world, LV2_PRESETS__value);
  std::vector<Lv2Preset> list;
  LilvNodes* related = lilv_plugin_get_related(plugin_, presetClass);
  LILV_FOREACH(nodes, i, related) {
    const LilvNode* node = lilv_nodes_get(related, i);
    // The related list gives the preset's URI; its label, state and port values may sit in a
    // separate file that has to be loaded before the lookups below can find them.
    lilv_world_load_resource(world, node);
    Lv2Preset preset;
    preset.uri = lilv_node_as_uri(node);
    LilvNode* l = lilv_world_get(world, node, label, nullptr);
    LilvNode* c = lilv_world_get(world, node, comment, nullptr);
    preset.label = nodeText(l);
    preset.comment = nodeText(c);
    lilv_node_free(l);
    lilv_node_free(c);
    LilvNode* state = lilv_world_get(world, node, statePredicate, nullptr);
    if (state) {
      LilvNode* program = lilv_world_get(world, state, programKey, nullptr);
      // A preset with no integer program number keeps the default of Lv2Preset and is still
      // listed.
      if (program && lilv_node_is_int(program)) preset.program = lilv_node_as_int(program);
      lilv_node_free(program);
      lilv_node_free(state);
    }
    LilvNodes* ports = lilv_world_find_nodes(world, node, portPredicate, nullptr);
    LILV_FOREACH(nodes, p, ports) {
      const LilvNode* port = lilv_nodes_get(ports, p);
      LilvNode* symbol = lilv_world_get(world, port, symbolPredicate, nullptr);
      LilvNode* value = lilv_world_get(world, port, valuePredicate, nullptr);
      // An entry lacking either its symbol or its value is skipped, as half a pair could not be
      // applied.
      if (symbol && value)
        preset.portValues.emplace_back(nodeText(symbol), lilv_node_as_float(value));
      lilv_node_free(symbol);
      lilv_node_free(value);
    }
    lilv_nodes_free(ports);
    list.push_back(std::move(preset));
  }
  lilv_nodes_free(related);
  for (LilvNode* n : {presetClass, label, comment, statePredicate, programKey, portPredicate,
                      symbolPredicate, valuePredicate})
    lilv_node_free(n);
  // Sorting by URI gives a fixed order whatever the collection's own. The comparison is by
  // character, so a URI ending in 10 comes before one ending in 2.
  std::sort(list.begin(), list.end(),
            [](const Lv2Preset& a, const Lv2Preset& b) { return a.uri < b.uri; });
  return list;
}

namespace {

// lilv calls this for the port values of a preset, with the Lv2Instance as user. The value goes
// into controls_ and reaches the plug-in at its next run. Values that are not floats, unknown
// symbols and ports beyond the control ports are ignored.
void setPortValue(const char* symbol, void* user, const void* value, std::uint32_t size,
                  std::uint32_t type) {
  auto* self = static_cast<Lv2Instance*>(user);
  if (size != sizeof(float) || type != self->mapUri(LV2_ATOM__Float)) return;
  const LilvPlugin* plugin = self->lilvPlugin();
  for (std::uint32_t p = 0; p < lilv_plugin_get_num_ports(plugin); ++p) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    if (std::string(lilv_node_as_string(lilv_port_get_symbol(plugin, port))) == symbol &&
        p < static_cast<std::uint32_t>(gw::lv2::kControlPortCount)) {
      self->controlPort(static_cast<int>(p)) = *static_cast<const float*>(value);
      return;
    }
  }
}

}  // namespace

// Applies the first preset, in URI order, whose program number matches. Returns false if there is
// none or lilv cannot build its state.
bool Lv2Instance::selectProgram(int program) {
  untouched_ = false;
  for (const Lv2Preset& preset : presets()) {
    if (preset.program != program) continue;
    LilvNode* node = lilv_new_uri(world_->world, preset.uri.c_str());
    // Relies on presets() having loaded the preset's data into this same world, because lilv
    // builds the state from there.
    LilvState* state = lilv_state_new_from_world(world_->world, &world_->map, node);
    lilv_node_free(node);
    if (!state) return false;
    const LV2_Feature* const* features = world_->features(setup_, sampleRate_, maxBlock_);
    // Restores in two ways at once: port values come back through setPortValue, while stored
    // properties go to the plug-in's own state interface.
    lilv_state_restore(state, instance_, &setPortValue, this, 0, features);
    lilv_state_free(state);
    return true;
  }
  return false;
}

namespace {

// Serves as the handle in both directions: storeBytes() fills it during a save and retrieveBytes()
// reads it during a restore. A settingsKey of 0 means that no settings take part.
struct StateBytes {
  std::uint32_t key = 0;
  std::uint32_t chunkType = 0;
  std::vector<std::uint8_t> bytes;
  bool stored = false;
  // The editor settings property, stored or to be retrieved.
  std::uint32_t settingsKey = 0;
  std::uint32_t settingsType = 0;
  std::optional<std::vector<std::uint8_t>> settings;
};

// Copies the value, since the plug-in's memory need not last beyond the call. Keys the host does
// not know are dropped but still reported as success, so the plug-in carries on saving the rest.
LV2_State_Status storeBytes(LV2_State_Handle handle, std::uint32_t key, const void* value,
                            std::size_t size, std::uint32_t type, std::uint32_t) {
  auto* state = static_cast<StateBytes*>(handle);
  const auto* bytes = static_cast<const std::uint8_t*>(value);
  if (key == state->settingsKey && key != 0) {
    state->settings.emplace(bytes, bytes + size);
    state->settingsType = type;
    return LV2_STATE_SUCCESS;
  }
  if (key != state->key) return LV2_STATE_SUCCESS;
  state->bytes.assign(bytes, bytes + size);
  state->stored = true;
  return LV2_STATE_SUCCESS;
}

// The returned pointer leads into the StateBytes of the running restore, so it is good only until
// that restore ends. Null tells the plug-in that the property is missing, which is also the answer
// for settings when none were supplied.
const void* retrieveBytes(LV2_State_Handle handle, std::uint32_t key, std::size_t* size,
                          std::uint32_t* type, std::uint32_t* flags) {
  auto* state = static_cast<StateBytes*>(handle);
  if (key == state->settingsKey && key != 0 && state->settings) {
    *size = state->settings->size();
    *type = state->settingsType;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    static const std::uint8_t kNoBytes = 0;  // an empty value is there, not missing
    return state->settings->empty() ? &kNoBytes : state->settings->data();
  }
  if (key != state->key) return nullptr;
  *size = state->bytes.size();
  *type = state->chunkType;
  *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
  return state->bytes.data();
}

}  // namespace

// Returns the bank's bytes and, as a second result, leaves the editor settings in savedSettings_.
// Without a state interface it returns nothing and leaves savedSettings_ as it was.
std::vector<std::uint8_t> Lv2Instance::saveState() {
  const auto* iface = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
  if (!iface) return {};
  StateBytes state;
  state.key = world_->mapUri(gw::lv2::kBankKey);
  state.settingsKey = world_->mapUri(gw::lv2::kEditorSettingsKey);
  const LV2_Feature* const* features = world_->features(setup_, sampleRate_, maxBlock_);
  iface->save(lilv_instance_get_handle(instance_), &storeBytes, &state,
              LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
  // Cleared first, so settings from an earlier save do not linger when the plug-in stores none
  // this time.
  savedSettings_.reset();
  if (state.settings) {
    const LV2_URID_Unmap* unmap = uridUnmap();
    // The type is kept as a URI because its number has meaning only in this instance's map;
    // restoreStateOnly() maps it to a number again.
    const char* typeUri = unmap ? unmap->unmap(unmap->handle, state.settingsType) : nullptr;
    savedSettings_ = Lv2Property{typeUri ? typeUri : "", *state.settings};
  }
  return state.bytes;
}

// Changes the instance alone. The matching port in controls_ keeps its old value, so a caller that
// wants them to agree must update it, as setParameter() does. Without the access extension nothing
// is set.
void Lv2Instance::setParameterInside(std::int32_t index, float value) {
  untouched_ = false;
  const auto* access = static_cast<const gw::lv2::Access*>(accessExtension());
  if (access) access->setParameter(lilv_instance_get_handle(instance_), index, value);
}

bool Lv2Instance::loadState(const std::vector<std::uint8_t>& bytes) {
  return loadStateWithSettings(bytes, nullptr);
}

bool Lv2Instance::loadStateWithSettings(const std::vector<std::uint8_t>& bytes,
                                        const Lv2Property& settings) {
  return loadStateWithSettings(bytes, &settings);
}

// Both public loaders end here; a null settings pointer restores the bank alone. If the restore
// fails, controls_ is left as it was.
bool Lv2Instance::loadStateWithSettings(const std::vector<std::uint8_t>& bytes,
                                        const Lv2Property* settings) {
  if (!restoreStateOnly(bytes, settings)) return false;
  // A host restores the port values it saved with the state, which agree with it.
  const auto* access = static_cast<const gw::lv2::Access*>(accessExtension());
  // The ports take over the restored values, so the next run does not find old port values that
  // contradict the state just loaded.
  if (access)
    for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
      controls_[static_cast<std::size_t>(port)] =
          access->getParameter(lilv_instance_get_handle(instance_), gw::lv2::parameterOfPort(port));
  return true;
}

// Hands the bytes to the plug-in without touching controls_. start() depends on this to compare
// the host's ports with the restored instance afterwards, whereas loadStateWithSettings() goes on
// to refresh them.
bool Lv2Instance::restoreStateOnly(const std::vector<std::uint8_t>& bytes,
                                   const Lv2Property* settings) {
  untouched_ = false;
  const auto* iface = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
  if (!iface) return false;
  StateBytes state;
  state.key = world_->mapUri(gw::lv2::kBankKey);
  state.chunkType = world_->mapUri(LV2_ATOM__Chunk);
  state.bytes = bytes;
  // Without settings the key stays 0, so retrieveBytes() reports the property as missing rather
  // than as empty.
  if (settings) {
    state.settingsKey = world_->mapUri(gw::lv2::kEditorSettingsKey);
    state.settingsType = world_->mapUri(settings->typeUri.c_str());
    state.settings = settings->bytes;
  }
  const LV2_Feature* const* features = world_->features(setup_, sampleRate_, maxBlock_);
  if (iface->restore(lilv_instance_get_handle(instance_), &retrieveBytes, &state,
                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features) != LV2_STATE_SUCCESS)
    return false;
  return true;
}

}  // namespace host
