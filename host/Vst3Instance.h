// One VST 3 plug-in as a FormatInstance: a processor and its controller made from a module's
// factory, initialised with a host application of their own, connected to each other and
// driven through the calls a host makes (state to the controller, buses and arrangements,
// process setup, activation, process calls with parameter-change queues and a process
// context, output changes back to the controller).
//
// Parameters go by id: the VST 2 index is the id. A change between blocks reaches the
// controller at once and the processor in a parameter flush (a process call of no samples)
// while processing, or with the next block otherwise; the controller's edits reach the
// processor with the next block. After every block the controller hears the block's last
// values and the processor's output changes, as a host's generic controls follow them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/FormatInstance.h"
#include "host/SpscRing.h"
#include "host/Vst3HostObjects.h"
#include "host/Vst3Module.h"

namespace host {

struct Vst3Options {
  // Connect processor and controller through host proxies instead of directly.
  bool connectThroughProxies = false;
  // Process in place: the outputs are the inputs' buffers (the input is copied there first).
  bool inPlace = false;
  // Hand the controller the block's values and output changes after every block (a render
  // loop on one thread); false leaves that to idle(), for a test that processes on a thread
  // of its own while the controller lives on the test's thread.
  bool controllerFollowsBlocks = true;
  // A run loop the host application offers the plug-in (kept alive by the caller), or none.
  vst3::IRunLoop* runLoop = nullptr;
};

class Vst3Instance final : public FormatInstance {
 public:
  // An instance of the processor class `cid`. Null with a one-line reason in `error` when
  // the class cannot be made or initialised, has no controller or gives no audio buses.
  static std::unique_ptr<Vst3Instance> create(const Vst3Module& module, const vst3::Uid& cid,
                                              const Vst3Options& options, std::string& error);
  // The processor class named `name`, or with an empty name the first of `channels` main
  // channels (else the first class). Null with a reason when there is none.
  static std::unique_ptr<Vst3Instance> create(const Vst3Module& module, const std::string& name,
                                              int channels, const Vst3Options& options,
                                              std::string& error);
  ~Vst3Instance() override;

  const char* format() const override { return "vst3"; }
  int inputs() const override { return inputChannels_; }
  int outputs() const override { return outputChannels_; }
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

  // What the host shows of the plug-in.
  std::string pluginId() override { return vst3::uidText(cid_); }
  std::string name() override { return className_; }
  std::string vendor() override { return vendor_; }
  // Indices up to the largest parameter id (the program and bypass parameters left out).
  int parameterCount() override;
  std::string parameterName(std::int32_t index) override;
  std::string parameterText(std::int32_t index) override;
  int programCount() override { return static_cast<int>(programNames().size()); }
  int program() override;  // from the program parameter, 0 without one
  std::string programName() override;
  // The controller's parameters, by position, and the id of the one that changes programs
  // and of the bypass (kNoParamId when the plug-in has none).
  const std::vector<vst3::ParameterInfo>& parameters() const { return parameters_; }
  const vst3::ParameterInfo* parameterInfo(vst3::ParamID id) const;
  vst3::ParamID programParameter() const { return programParameter_; }
  vst3::ParamID bypassParameter() const { return bypassParameter_; }
  std::string parameterText(vst3::ParamID id, double normalized);

  // The program list through the controller's unit info (empty without one).
  std::vector<std::string> programNames();

  // Controller-only state.
  std::vector<std::uint8_t> saveControllerState();
  bool loadControllerState(const std::vector<std::uint8_t>& bytes);
  // The processor's state restored through a stream with a fault (the controller hears it
  // only when the processor took it): the plug-in's answer.
  vst3::tresult loadStateFrom(MemoryStream& stream);

  // Serves the controller on the calling thread: the processor's output changes and the
  // block values it has not heard yet (with controllerFollowsBlocks off), and the edits the
  // controller made, which go to the processor with the next block.
  void idle();

  // The raw objects, for tests that make calls of their own.
  vst3::IComponent* component() const { return component_.get(); }
  vst3::IAudioProcessor* processor() const { return processor_.get(); }
  vst3::IEditController* controller() const { return controller_.get(); }
  ComponentHandler& handler() const { return *handler_.get(); }
  HostApplication& application() const { return *application_.get(); }
  bool processing() const { return processing_; }
  // The answer of the last process call.
  vst3::tresult lastProcessResult() const { return lastResult_; }
  // Output parameter changes of the blocks so far, in order: (block, id, offset, value).
  struct OutputPoint {
    std::int64_t block;
    vst3::ParamID id;
    vst3::int32 offset;
    double value;
  };
  std::vector<OutputPoint> takeOutputPoints();

 private:
  Vst3Instance();
  bool setUp(const Vst3Module& module, const vst3::Uid& cid, std::string& error);
  void connect();
  void disconnect();
  void scanParameters();
  // Hands a change to the processor: a flush call now while processing, else with the next
  // block.
  void deliver(vst3::ParamID id, double value);
  void flush();
  void tellControllerOfBlock();

  Vst3Options options_;
  vst3::Uid cid_{};
  std::string className_;
  std::string vendor_;
  Ref<HostApplication> application_;
  Ref<ComponentHandler> handler_;
  Ref<vst3::IComponent> component_;
  Ref<vst3::IAudioProcessor> processor_;
  Ref<vst3::IEditController> controller_;
  Ref<vst3::IConnectionPoint> componentPoint_;
  Ref<vst3::IConnectionPoint> controllerPoint_;
  Ref<ConnectionProxy> componentProxy_;   // seen by the component (connectThroughProxies)
  Ref<ConnectionProxy> controllerProxy_;  // seen by the controller
  bool separateController_ = false;
  bool componentInitialized_ = false;
  bool controllerInitialized_ = false;
  bool connected_ = false;

  int inputChannels_ = 0;
  int outputChannels_ = 0;
  std::vector<vst3::ParameterInfo> parameters_;
  vst3::ParamID programParameter_ = vst3::kNoParamId;
  vst3::ParamID bypassParameter_ = vst3::kNoParamId;

  bool active_ = false;
  bool processing_ = false;
  double sampleRate_ = 44100.0;
  std::int32_t maxBlock_ = 0;
  vst3::tresult lastResult_ = vst3::kResultOk;
  std::int64_t blocks_ = 0;

  // Made in start(): a block allocates nothing (short of extreme parameter input).
  ParameterChanges inputChanges_;
  ParameterChanges outputChanges_;
  struct Change {
    vst3::ParamID id;
    double value;
  };
  SpscRing<Change> pending_{4096};  // to the processor with the next block, at offset 0
  SpscRing<Change> heard_{4096};    // to the controller at idle (controllerFollowsBlocks off)
  SpscRing<OutputPoint> outputPoints_{65536};
  std::vector<float*> inputPointers_;
  std::vector<float*> outputPointers_;
  std::vector<std::vector<float>> inPlaceBuffers_;
  vst3::AudioBusBuffers inputBus_{};
  vst3::AudioBusBuffers outputBus_{};
  vst3::ProcessContext context_{};
};

// The time record of a VST 2 host as a VST 3 process context for the same block.
vst3::ProcessContext processContextOf(const vst::VstTimeInfo& time);

}  // namespace host
