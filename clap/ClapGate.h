// One instance of Gatewright as a CLAP plug-in: the plug-in record a host holds, the core it
// hands the host's calls to, and what the core tells the host, in CLAP's terms (output
// events for edits, a values rescan when the live pattern changed, log lines for the
// default bank's messages).
//
// Threads: the host's main thread creates, activates, sets parameters outside processing
// (flush), saves and loads the state and loads presets; the audio thread processes. Values
// between them are atomics (the core's) or go through EditQueue.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "clap/ClapAbi.h"
#include "clap/ClapEditor.h"
#include "clap/EditQueue.h"
#include "core/CoreHost.h"
#include "core/Edition.h"
#include "core/GateCore.h"
#include "core/PieceSplitter.h"

namespace gw {

class ClapGate final : public CoreHost {
 public:
  // `pluginPath`: the .clap file, beside which a default bank is still honoured.
  ClapGate(const clap_host_t* host, const clap_plugin_descriptor_t* descriptor,
           const Edition& edition, std::string pluginPath);
  ~ClapGate();

  const clap_plugin_t* plugin() const { return &plugin_; }
  static ClapGate& of(const clap_plugin_t* plugin);

  // --- the plug-in record's calls ---
  bool init();
  bool activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
  void deactivate();
  bool startProcessing();
  void stopProcessing();
  void reset();
  clap_process_status process(const clap_process_t& process);
  const void* extension(const char* id);
  void onMainThread();

  // --- extensions ---
  std::uint32_t portCount() const { return 1; }
  bool portInfo(std::uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
  bool parameterValue(clap_id id, double& value);
  void flush(const clap_input_events_t* in, const clap_output_events_t* out);
  bool saveState(const clap_ostream_t* stream);
  bool loadState(const clap_istream_t* stream);
  bool loadPreset(std::uint32_t kind, const char* location, const char* key);
  std::uint32_t tailSamples() const;
  ClapEditor& editor() { return *editor_; }

 private:
  // CoreHost
  void parameterEdited(std::int32_t index, float value) override;
  void editBegins(std::int32_t index) override;
  void editEnds(std::int32_t index) override;
  void idleWhileTracking() override {}
  void patternSelectedAtPieceEnd(std::int32_t buttonIndex) override;

  void log(clap_log_severity severity, const char* message) const;
  void loadBankBeside();
  // The host's parameter events of a list, from event `first` on, into changes_ until it is
  // full; answers the event after the last one taken.
  std::uint32_t readChanges(const clap_input_events_t* in, std::uint32_t first, std::size_t& count);
  // A host's value outside a block (flush, or what did not fit into changes_), with the
  // splitting rule's checks.
  void applyHostValue(const clap_event_header_t* event);
  void pushEdits(const clap_output_events_t* out);
  void pushPatternReport(const clap_output_events_t* out);
  void askForValuesRescan();
  bool onMainThreadCheck() const;

  clap_plugin_t plugin_{};
  const clap_host_t* host_;
  const Edition& edition_;
  std::string pluginPath_;
  GateCore core_;
  // Host extensions, asked for in init.
  const clap_host_params_t* hostParams_ = nullptr;
  const clap_host_log_t* hostLog_ = nullptr;
  const clap_host_thread_check_t* hostThreads_ = nullptr;
  const clap_host_preset_load_t* hostPresets_ = nullptr;

  double sampleRate_ = 44100.0;
  bool active_ = false;
  std::atomic<bool> processing_{false};
  // A Pattern write from the host: its end-of-piece selection is not reported back.
  std::atomic<bool> hostWrotePattern_{false};
  std::atomic<bool> rescanWanted_{false};
  const clap_output_events_t* out_ = nullptr;  // during process and flush
  EditQueue edits_;
  // The parameters the editor holds in a gesture now (a drag); editor thread only. An edit
  // outside one is told as a gesture of its own.
  std::vector<std::uint32_t> inGesture_;
  std::unique_ptr<ClapEditor> editor_;  // made in init, kept until destroy

  static constexpr std::size_t kMaxChanges = 4096;
  ParameterChange changes_[kMaxChanges];
};

}  // namespace gw
