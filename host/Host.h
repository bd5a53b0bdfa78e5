// The host side of the VST 2 interface: answers a plug-in's callbacks (with answers that
// can be set to mimic different hosts) and records what the plug-in sends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/PluginLibrary.h"
#include "host/Transport.h"
#include "vst/vst2.h"

namespace host {

// How much a host tells about time, to mimic different hosts.
enum class TimeMode {
  full,     // answers "sendVstTimeInfo" and audioMasterGetTime, and tempo-at
  tempoAt,  // no time record (GetTime answers null), only audioMasterTempoAt
  none,     // neither: the plug-in hears no tempo and no position
};

struct HostAnswers {
  vst::intptr version = 2400;                // audioMasterVersion; 0 means no host
  std::optional<vst::VstTimeInfo> timeInfo;  // audioMasterGetTime; none answers null
  vst::intptr tempoAt = 0;                   // audioMasterTempoAt: tempo x 10000
  std::map<std::string, vst::intptr> canDo;  // audioMasterCanDo; unlisted texts answer 0
  std::optional<std::string> productString;  // audioMasterGetProductString; none writes nothing
  std::string vendorString = "Gatewright test host";
  double sampleRate = 44100.0;
  vst::intptr blockSize = 512;
  vst::intptr processLevel = 0;  // audioMasterGetCurrentProcessLevel
  // When set, audioMasterGetTime answers this transport's record (instead of timeInfo) and
  // audioMasterTempoAt the tempo at the asked song sample (instead of tempoAt).
  const Transport* transport = nullptr;
  TimeMode timeMode = TimeMode::full;  // set by configureTimeMode
};

// Sets the answers that make a host of the given kind: the canDo, the time record and
// tempo-at from `transport` (may be null: then the fixed answers stay as they are).
void configureTimeMode(HostAnswers& answers, TimeMode mode, const Transport* transport);

struct HostCall {
  vst::int32 opcode;
  vst::int32 index;
  vst::intptr value;
  float opt;
  std::string text;  // the text a canDo query passed
};

class Plugin;

class Host {
 public:
  Host();
  ~Host();

  HostAnswers answers;

  // Calls the library's entry point with this host; null when the plug-in gives no effect.
  std::unique_ptr<Plugin> instantiate(const PluginLibrary& library);

  std::vector<HostCall> calls() const;
  std::vector<HostCall> callsOf(vst::int32 opcode) const;
  // audioMasterAutomate, audioMasterBeginEdit and audioMasterEndEdit, in order.
  std::vector<HostCall> editCalls() const;
  void clearCalls();

  // Whether the audio thread's queries (time, tempo-at, sample rate, block size, process
  // level) are recorded too. A render loop turns this off: then a block records nothing
  // and the host allocates nothing while processing.
  void setRecordAudioQueries(bool record) { recordAudioQueries_ = record; }

  // While a block of a FormatInstance runs, audioMasterGetTime answers that block's time
  // (null: no record), whatever the answers say; endBlockTime() goes back to the answers.
  void setBlockTime(const vst::VstTimeInfo* time);
  void endBlockTime();

  static vst::intptr VSTCALLBACK callback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index,
                                          vst::intptr value, void* ptr, float opt);

 private:
  vst::intptr answer(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr, float opt);

  mutable std::mutex mutex_;
  std::vector<HostCall> calls_;
  bool recordAudioQueries_ = true;
  vst::VstTimeInfo timeInfoStorage_{};
  bool blockTimeSet_ = false;
  bool blockTimeNull_ = false;
  vst::VstTimeInfo blockTime_{};
};

// One instance of a plug-in, closed with effClose when destroyed.
class Plugin {
 public:
  Plugin(Host& host, vst::AEffect* effect) : host_(host), effect_(effect), initial_(*effect) {}
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  vst::AEffect* effect() const { return effect_; }
  // The record exactly as the entry point returned it, before the host touched it.
  const vst::AEffect& initialRecord() const { return initial_; }
  Host& host() const { return host_; }

  vst::intptr dispatch(vst::int32 opcode, vst::int32 index = 0, vst::intptr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
  void setParameter(vst::int32 index, float value);
  float getParameter(vst::int32 index);
  void processReplacing(float** inputs, float** outputs, vst::int32 frames);
  void process(float** inputs, float** outputs, vst::int32 frames);

  std::string parameterName(vst::int32 index);
  std::string parameterLabel(vst::int32 index);
  std::string parameterDisplay(vst::int32 index);
  std::string programName();
  std::string vendorString();
  std::string effectName();
  std::string productString();
  void setProgram(vst::int32 program) { dispatch(vst::effSetProgram, 0, program); }
  // effGetChunk: a copy of the plug-in's chunk, of the whole bank or, with `program`, of the
  // current program; empty when the plug-in gives none.
  std::vector<std::uint8_t> chunk(bool program = false);
  // effSetChunk with a copy of `bytes`: the plug-in's answer (1 taken, 0 refused).
  vst::intptr setChunk(const std::vector<std::uint8_t>& bytes, bool program = false);
  vst::int32 program() { return static_cast<vst::int32>(dispatch(vst::effGetProgram)); }

  // The lifecycle as real hosts drive it: effOpen, sample rate and block size, then
  // effMainsChanged on before processing and off after.
  void open();
  void setSampleRate(float rate) { dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate); }
  void setBlockSize(vst::int32 frames) { dispatch(vst::effSetBlockSize, 0, frames); }
  void resume();   // effMainsChanged 1
  void suspend();  // effMainsChanged 0 (only when resumed)
  bool active() const { return active_; }
  bool canReplacing() const { return (effect_->flags & vst::effFlagsCanReplacing) != 0; }

  // Closes the instance now (suspending it first if it is active: effMainsChanged 0, then
  // effClose) and answers what effClose said.
  vst::intptr close();

 private:
  std::string text(vst::int32 opcode, vst::int32 index, std::size_t size);

  Host& host_;
  vst::AEffect* effect_;
  vst::AEffect initial_;
  bool opened_ = false;
  bool active_ = false;
};

}  // namespace host
