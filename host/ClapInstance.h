// One CLAP plug-in as a FormatInstance: made from a module's factory with a host of its own
// (the host record and the extensions a plug-in asks for: params, state, log, thread-check,
// timer-support, posix-fd-support, gui), driven as a host drives it (init, activate,
// start_processing, process with a transport and parameter events, stop_processing,
// deactivate, destroy).
//
// Parameters go by id: the VST 2 index is the id; values are the plain 0..1 values. A change
// between blocks goes through the params flush. Whatever the plug-in pushes to the output
// events (gestures, values) and asks of the host (rescans, callbacks, log lines, timers) is
// recorded for the tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clap/ClapAbi.h"
#include "host/ClapModule.h"
#include "host/FormatInstance.h"

namespace host {

// A plug-in's output event, as the host recorded it.
struct ClapOutputEvent {
  std::uint16_t type;  // CLAP_EVENT_PARAM_VALUE, _GESTURE_BEGIN, _GESTURE_END, ...
  std::uint32_t time;
  clap_id param;
  double value;  // for values
  std::uint32_t flags;
};

class ClapInstance final : public FormatInstance {
 public:
  // The plug-in `descriptor` of `module`: created, and initialised. Null with a one-line
  // reason in `error` when it cannot be made, refuses init or has no main audio ports.
  static std::unique_ptr<ClapInstance> create(const ClapModule& module,
                                              const clap_plugin_descriptor_t& descriptor,
                                              std::string& error);
  ~ClapInstance() override;  // deactivates first, then destroys

  const char* format() const override { return "clap"; }
  int inputs() const override { return inputChannels_; }
  int outputs() const override { return outputChannels_; }
  void start(double sampleRate, std::int32_t maxBlock) override;
  void stop() override;
  void process(const float* const* inputs, float* const* outputs, std::int32_t frames,
               const vst::VstTimeInfo* time, const ParameterPoint* points,
               std::size_t count) override;
  void setParameter(std::int32_t index, double value) override;
  double parameter(std::int32_t index) override;
  // Loads the plug-in's preset number `program` (0 is the first the file's preset discovery
  // lists for this plug-in) through preset-load, with its location and load key.
  bool selectProgram(int program) override;
  std::vector<std::uint8_t> saveState() override;
  bool loadState(const std::vector<std::uint8_t>& bytes) override;

  std::string pluginId() override { return descriptor_->id; }
  std::string name() override { return descriptor_->name; }
  std::string vendor() override { return descriptor_->vendor ? descriptor_->vendor : ""; }
  int parameterCount() override;  // up to the largest parameter id
  std::string parameterName(std::int32_t index) override;
  std::string parameterText(std::int32_t index) override;
  // The programs are the presets the file lists for this plug-in; the current one is the
  // preset loaded last (the first until one is), its name empty once a state was loaded.
  int programCount() override { return static_cast<int>(presets_.size()); }
  int program() override { return lastPreset_; }
  std::string programName() override;
  const std::vector<ClapPreset>& presets() const { return presets_; }

  // --- for tests ---
  const clap_plugin_t* plugin() const { return plugin_; }
  const clap_host_t* hostRecord() const { return &host_; }
  template <typename T>
  const T* extension(const char* id) const {
    return static_cast<const T*>(plugin_->get_extension(plugin_, id));
  }
  // The state loaded through a stream that hands at most `chunk` bytes a read and fails
  // (answers -1) once `failAt` bytes have been read (never when negative).
  bool loadStateThrough(const std::vector<std::uint8_t>& bytes, std::size_t chunk,
                        std::int64_t failAt);
  // The output events since the last call.
  std::vector<ClapOutputEvent> takeOutputEvents();
  // Rescans asked through the host's params (flags ORed per call), and log lines.
  std::vector<std::uint32_t> takeParamRescans();
  std::vector<std::string> takeLogLines();
  // Answers the plug-in's request_callback on this thread (on_main_thread), if it asked.
  bool runCallback();
  // Flushes through the params extension with no events (as a host answers request_flush).
  void flush();
  bool flushRequested() const { return flushRequested_.load(); }
  // Timers the plug-in registered: (id, period in ms); fires each once on this thread.
  std::vector<std::pair<clap_id, std::uint32_t>> timers() const;
  void fireTimers();
  std::vector<int> fileDescriptors() const;
  // What the host answers a plug-in that asks for posix-fd-support (set before the plug-in
  // asks): the extension, the extension with register_fd answering false, or no extension.
  enum class FdSupport { offered, refusing, absent };
  void setFdSupport(FdSupport support) { fdSupport_.store(support); }
  // The flags a registered descriptor is watched for (0 when it is not registered).
  clap_posix_fd_flags_t fileDescriptorFlags(int fd) const;
  // One turn of a host's event loop over the registered descriptors (Linux): waits up to
  // `timeoutMs` for any to be ready (poll) and calls on_fd on this thread for each that is,
  // with READ, WRITE and ERROR (an error or hang-up) as poll saw them. Answers the number
  // of calls; 0 on Windows.
  int dispatchReadyFileDescriptors(int timeoutMs);
  // Calls on_fd as a host would, whatever is registered.
  void callOnFd(int fd, clap_posix_fd_flags_t flags);
  bool active() const { return active_; }
  bool processing() const { return processing_; }
  clap_process_status lastStatus() const { return lastStatus_; }

 private:
  ClapInstance();
  void pushParameter(std::uint32_t time, std::int32_t index, double value);
  void record(const clap_event_header_t* event);

  static const void* CLAP_ABI hostExtension(const clap_host_t* host, const char* id);
  static void CLAP_ABI requestRestart(const clap_host_t* host);
  static void CLAP_ABI requestProcess(const clap_host_t* host);
  static void CLAP_ABI requestCallback(const clap_host_t* host);
  static ClapInstance& of(const clap_host_t* host);
  struct HostTables;  // the host's extensions

  const clap_plugin_descriptor_t* descriptor_ = nullptr;
  clap_host_t host_{};
  const clap_plugin_t* plugin_ = nullptr;
  const clap_plugin_params_t* params_ = nullptr;
  const clap_plugin_state_t* state_ = nullptr;
  const clap_plugin_preset_load_t* presetLoad_ = nullptr;
  std::vector<clap_id> parameterIds_;
  int inputChannels_ = 0;
  int outputChannels_ = 0;
  bool active_ = false;
  bool processing_ = false;
  double sampleRate_ = 44100.0;
  std::int64_t steadyTime_ = 0;
  clap_process_status lastStatus_ = CLAP_PROCESS_CONTINUE;
  std::vector<ClapPreset> presets_;
  int lastPreset_ = 0;
  bool stateSinceLastPreset_ = false;
  std::thread::id mainThread_;

  // Made in start() and at creation: a block allocates nothing (short of more points than
  // the room for them).
  std::vector<clap_event_param_value_t> inEvents_;
  std::size_t inCount_ = 0;
  clap_input_events_t inList_{};
  clap_output_events_t outList_{};
  std::vector<ClapOutputEvent> outEvents_;  // recorded, capacity reserved
  std::vector<float*> inputPointers_;
  std::vector<float*> outputPointers_;

  mutable std::mutex mutex_;  // the recordings the plug-in may add to from any thread
  std::vector<std::uint32_t> rescans_;
  std::vector<std::string> logLines_;
  std::vector<std::pair<clap_id, std::uint32_t>> timers_;
  clap_id nextTimer_ = 1;
  std::vector<std::pair<int, clap_posix_fd_flags_t>> fds_;
  std::atomic<FdSupport> fdSupport_{FdSupport::offered};
  std::atomic<bool> callbackRequested_{false};
  std::atomic<bool> flushRequested_{false};
};

}  // namespace host
