// The VST 2 plug-in as a FormatInstance: one instance of a library with a host of its own.
//
// VST 2 has no events inside a block, so parameter points split the block: the plug-in
// processes up to a point, takes the value through setParameter, and processes on. Each
// piece hears the host's time at its own first sample (the block's position plus the
// piece's offset while the transport plays, the block's position while it is stopped).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/FormatInstance.h"
#include "host/Host.h"
#include "host/PluginLibrary.h"

namespace host {

class Vst2Instance final : public FormatInstance {
 public:
  // `configure` (may be empty) sets the host's answers before the instance is created. Null
  // with a one-line reason in `error` when the library gives no effect, a record that is not
  // a VST 2 effect, or an effect without an input or an output.
  static std::unique_ptr<Vst2Instance> create(const PluginLibrary& library,
                                              const std::function<void(Host&)>& configure,
                                              std::string& error);
  ~Vst2Instance() override;

  Host& host() { return *host_; }
  Plugin& plugin() { return *plugin_; }
  // Blocks go through the accumulating process call onto cleared outputs instead of
  // processReplacing (which is also used when the plug-in has no replacing call).
  void setAccumulating(bool accumulating) { accumulating_ = accumulating; }

  const char* format() const override { return "vst2"; }
  int inputs() const override { return plugin_->effect()->numInputs; }
  int outputs() const override { return plugin_->effect()->numOutputs; }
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

  std::string pluginId() override;
  std::string name() override;
  std::string vendor() override;
  int parameterCount() override { return plugin_->effect()->numParams; }
  std::string parameterName(std::int32_t index) override;
  std::string parameterText(std::int32_t index) override;
  int programCount() override { return plugin_->effect()->numPrograms; }
  int program() override { return plugin_->program(); }
  std::string programName() override { return plugin_->programName(); }

 private:
  Vst2Instance() = default;
  // Frames [first, first + frames) of the block, with the piece's own time.
  void processPiece(const float* const* inputs, float* const* outputs, std::int32_t first,
                    std::int32_t frames, const vst::VstTimeInfo* blockTime);

  std::unique_ptr<Host> host_;
  std::unique_ptr<Plugin> plugin_;
  bool accumulating_ = false;
  double sampleRate_ = 44100.0;
  std::vector<float*> pieceInputs_;  // made in start(): a block allocates nothing
  std::vector<float*> pieceOutputs_;
};

}  // namespace host
