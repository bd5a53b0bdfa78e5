// The LV2 adapter: one plug-in instance, handing the host's ports, time positions and state
// over to the core.
//
// Control ports belong to the host: a port's value is applied only when it differs (bit for
// bit) from the value it had at the previous run, so a change made inside the plug-in (the
// end-of-piece Pattern selection, a program, a preset) is not undone by the host's unchanged
// ports, and from the plug-in's own value, so an edit of the editor (which writes the port as
// well) is not applied twice. After a state restore the state wins: the next run takes the ports as
// they stand without applying them. Time positions split the run at their offsets; between them the
// host's time moves on by the frames run times the speed.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

#include "core/CoreHost.h"
#include "core/GateCore.h"
#include "core/PieceSplitter.h"
#include "lv2/EditorLink.h"
#include "lv2/Ports.h"
#include "lv2/TimePosition.h"

namespace gw::lv2 {

class Lv2Plugin final : public EditorLink, private CoreHost, private ParameterListener {
 public:
  // Null, with a message through the log when the host offers one, when the host offers no
  // urid:map.
  static Lv2Plugin* create(const Edition& edition, double sampleRate,
                           const LV2_Feature* const* features);
  ~Lv2Plugin();
  Lv2Plugin(const Lv2Plugin&) = delete;
  Lv2Plugin& operator=(const Lv2Plugin&) = delete;

  void connectPort(std::uint32_t port, void* data);
  void activate();
  void run(std::uint32_t frames);

  GateCore& core() { return core_; }

  // The state: the bank chunk as one property; a factory preset's program property.
  bool saveBank(const std::uint8_t** data, std::size_t* size);
  bool restoreBank(const std::uint8_t* data, std::size_t size);
  bool loadFactoryProgram(int program);
  // What the core says to the host: the log, or standard error without one.
  void message(const char* text);
  std::uint32_t bankKey() const { return bankKey_; }
  std::uint32_t programKey() const { return programKey_; }
  std::uint32_t chunkType() const { return chunkType_; }
  std::uint32_t intType() const { return intType_; }
  std::uint32_t longType() const { return longType_; }
  std::uint32_t editorSettingsKey() const { return editorSettingsKey_; }
  std::uint32_t stringType() const { return stringType_; }
  // A restored choice of the editor's settings, for the editor open now or opened later.
  void restoreEditorPreferences(const EditorPreferences& preferences);

  // EditorLink
  EditedEffect& effect() override { return core_; }
  PendingParameters& pendingParameters() override { return pending_; }
  EditorPreferences editorPreferences() const override;
  std::uint32_t editorPreferencesRestores() const override {
    return preferencesRestores_.load(std::memory_order_acquire);
  }
  void setEditorPreferences(const EditorPreferences& preferences) override;

 private:
  Lv2Plugin(const Edition& edition, double sampleRate, const LV2_URID_Map& map,
            const LV2_Log_Log* log);

  // CoreHost: the editor tells the host of its edits itself, through the ports.
  void parameterEdited(std::int32_t, float) override {}
  void editBegins(std::int32_t) override {}
  void editEnds(std::int32_t) override {}
  void idleWhileTracking() override {}
  void patternSelectedAtPieceEnd(std::int32_t) override {}
  // ParameterListener
  void parameterChanged(std::int32_t index, float value) override { pending_.store(index, value); }

  TimeRecord timeNow() const;
  void processSegment(std::int32_t first, std::int32_t frames);

  GateCore core_;
  PendingParameters pending_;
  const LV2_Log_Log* log_;
  LV2_URID logError_ = 0;
  double sampleRate_;
  TimeUrids urids_;
  std::uint32_t bankKey_ = 0, programKey_ = 0, chunkType_ = 0, intType_ = 0, longType_ = 0;
  std::uint32_t editorSettingsKey_ = 0, stringType_ = 0;
  // The editor's settings packed (scale percent, look << 16) for any thread.
  std::atomic<std::uint32_t> preferences_{0};
  std::atomic<std::uint32_t> preferencesRestores_{0};

  std::array<const float*, kControlPortCount> controls_{};       // all connected (see connectPort)
  float unconnected_ = std::numeric_limits<float>::quiet_NaN();  // NaN: never applied
  const LV2_Atom_Sequence* time_ = nullptr;
  std::array<const float*, 2> inputs_{};
  std::array<float*, 2> outputs_{};

  // Each control port's value at the previous run, as bits.
  std::array<std::uint32_t, kControlPortCount> previousBits_{};
  std::atomic<bool> adoptPorts_{false};
  TransportFollower transport_;
  PositionList positions_;
};

}  // namespace gw::lv2
