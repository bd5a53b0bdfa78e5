// The host side of the VST 2 interface: answers a plug-in's callbacks (with answers that
// can be set to mimic different hosts) and records what the plug-in sends.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/PluginLibrary.h"
#include "vst/vst2.h"

namespace host {

struct HostAnswers {
  vst::intptr version = 2400;                 // audioMasterVersion; 0 means no host
  std::optional<vst::VstTimeInfo> timeInfo;   // audioMasterGetTime; none answers null
  vst::intptr tempoAt = 0;                    // audioMasterTempoAt: tempo x 10000
  std::map<std::string, vst::intptr> canDo;   // audioMasterCanDo; unlisted texts answer 0
  std::optional<std::string> productString;   // audioMasterGetProductString; none writes nothing
  std::string vendorString = "Gatewright test host";
  double sampleRate = 44100.0;
  vst::intptr blockSize = 512;
};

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
  void clearCalls();

  static vst::intptr VSTCALLBACK callback(vst::AEffect* effect, vst::int32 opcode,
                                          vst::int32 index, vst::intptr value, void* ptr,
                                          float opt);

 private:
  vst::intptr answer(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr, float opt);

  mutable std::mutex mutex_;
  std::vector<HostCall> calls_;
  vst::VstTimeInfo timeInfoStorage_{};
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
  vst::int32 program() { return static_cast<vst::int32>(dispatch(vst::effGetProgram)); }

  // Closes the instance now (effClose) and answers what the plug-in said.
  vst::intptr close();

 private:
  std::string text(vst::int32 opcode, vst::int32 index, std::size_t size);

  Host& host_;
  vst::AEffect* effect_;
  vst::AEffect initial_;
};

}  // namespace host
