// An LV2 plug-in as a FormatInstance, hosted through lilv: one plug-in of a bundle, with the
// host features a real host offers (urid:map, log:log, options with the block length).
//
// Parameters by their VST 2 index. Parameter points inside a block are host automation: the
// 57 values the plug-in has control ports for are written to the port, which the plug-in takes
// at its next run (control ports change only between runs, so the points split the block into
// runs); the others (stored patterns, pattern buttons) go in through the plug-in's own access
// extension at their sample. setParameter between blocks is an edit as the plug-in's editor
// makes one: the value goes in through the access extension at once and into the port. The host
// sends a time:Position at the start of a run only when the time is not what the previous position
// and the frames run since make it (as hosts do), or in every run when asked to.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/FormatInstance.h"
#include "lv2/Ports.h"

namespace host {

struct Lv2Setup {
  bool offerUridMap = true;
  bool offerLog = true;
  bool offerOptions = true;  // options:options with bufsz:maxBlockLength and the sample rate
  bool positionEveryRun = false;
};

// One preset of the plug-in as the bundle describes it.
// One state property of the plug-in: its type's URI and its bytes.
struct Lv2Property {
  std::string typeUri;
  std::vector<std::uint8_t> bytes;
};

struct Lv2Preset {
  std::string uri;
  std::string label;
  std::string comment;
  int program = -1;  // the factory program its state names; -1 when it names none
  std::vector<std::pair<std::string, float>> portValues;  // symbol, value
};

class Lv2World;

class Lv2Instance final : public FormatInstance {
 public:
  // The plug-in `uri` of the bundle in folder `bundle`, or, with an empty `uri`, the one of
  // `channels` audio inputs. Null with a one-line reason in `error` when the bundle or the
  // plug-in cannot be loaded or the plug-in refuses to be instantiated.
  static std::unique_ptr<Lv2Instance> create(const std::string& bundle, const std::string& uri,
                                             int channels, const Lv2Setup& setup,
                                             std::string& error);
  ~Lv2Instance() override;

  const char* format() const override { return "lv2"; }
  int inputs() const override { return channels_; }
  int outputs() const override { return channels_; }
  void start(double sampleRate, std::int32_t maxBlock) override;
  void stop() override;
  void process(const float* const* inputs, float* const* outputs, std::int32_t frames,
               const vst::VstTimeInfo* time, const ParameterPoint* points,
               std::size_t count) override;
  void setParameter(std::int32_t index, double value) override;
  double parameter(std::int32_t index) override;
  bool selectProgram(int program) override;
  std::vector<std::uint8_t> saveState() override;
  bool loadState(const std::vector<std::uint8_t>& bytes) override;

  std::string pluginId() override { return uri_; }
  std::string name() override;
  std::string vendor() override;
  // Every index is reached (the access extension); only the ported ones have a name.
  int parameterCount() override;
  std::string parameterName(std::int32_t index) override;
  std::string parameterText(std::int32_t index) override;
  int programCount() override;  // the bundle's presets of this plug-in
  int program() override { return currentProgram(); }
  std::string programName() override;

  const std::string& uri() const { return uri_; }
  int currentProgram();

  // The bundle's presets of this plug-in, in URI order.
  std::vector<Lv2Preset> presets() const;
  // What the plug-in wrote to the log feature, one entry per message.
  std::vector<std::string> logMessages() const;

  // A change made inside the plug-in past the host's ports, as its editor makes one.
  void setParameterInside(std::int32_t index, float value);
  // The state interface's restore alone, leaving the host's ports as they are; with
  // `settings`, the state holds that editor settings property beside the bank.
  bool restoreStateOnly(const std::vector<std::uint8_t>& bytes,
                        const Lv2Property* settings = nullptr);
  // A state of the bank and an editor settings property, as a host restores it.
  bool loadStateWithSettings(const std::vector<std::uint8_t>& bytes, const Lv2Property& settings);
  // The editor settings property the last saveState stored, if it stored one.
  const std::optional<Lv2Property>& savedSettings() const { return savedSettings_; }

  // Below the instance interface, for the format's own tests.
  LilvInstance* lilvInstance() { return instance_; }
  const LilvPlugin* lilvPlugin() const;
  LilvWorld* lilvWorld() const;
  LV2_URID_Map* uridMap() const;
  LV2_URID_Unmap* uridUnmap() const;
  // The features the instance was made with.
  const LV2_Feature* const* features();
  std::uint32_t mapUri(const char* uri);
  float& controlPort(int port) { return controls_[static_cast<std::size_t>(port)]; }
  // One run of `frames` (at most the started maximum) with `sequence` (an atom:Sequence,
  // null for an empty one) on the time port.
  void run(const float* const* inputs, float* const* outputs, std::int32_t frames,
           const void* sequence);

 private:
  bool loadStateWithSettings(const std::vector<std::uint8_t>& bytes, const Lv2Property* settings);
  Lv2Instance() = default;
  bool instantiate(double sampleRate, std::int32_t maxBlock, std::string& error);
  void connectFixedPorts();
  void writeTime(const vst::VstTimeInfo* time);
  void runPiece(const float* const* inputs, float* const* outputs, std::int32_t first,
                std::int32_t frames);
  const void* accessExtension();

  std::unique_ptr<Lv2World> world_;
  const LilvPlugin* plugin_ = nullptr;
  LilvInstance* instance_ = nullptr;
  std::string uri_;
  Lv2Setup setup_;
  int channels_ = 1;
  double sampleRate_ = 0.0;
  std::int32_t maxBlock_ = 0;
  bool active_ = false;
  std::optional<Lv2Property> savedSettings_;
  bool untouched_ = true;  // nothing was run, set or restored in the instance yet
  std::array<float, gw::lv2::kControlPortCount> controls_{};
  // Mapped once, so that processing takes no lock of the map.
  LV2_Atom_Forge forge_{};
  std::uint32_t sequenceType_ = 0, positionType_ = 0, frameKey_ = 0, speedKey_ = 0, bpmKey_ = 0;
  std::vector<std::uint64_t> timeBuffer_;  // the time port's sequence, 8-byte aligned
  bool sequenceWritten_ = false;
  // The last position sent and where it has moved to by now.
  bool sentPosition_ = false;
  double expectedFrame_ = 0.0;
  float sentSpeed_ = 0.0f;
  float sentBpm_ = 0.0f;
  std::vector<float*> pieceInputs_;
  std::vector<float*> pieceOutputs_;
};

}  // namespace host
