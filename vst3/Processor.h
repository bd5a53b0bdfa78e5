// The VST 3 processor of one edition: the core that makes the sound, reached through the
// component and audio-processor interfaces. Parameter-change queues split each block at
// their points (the core's one rule for every format), the process context becomes the
// core's time record, and the bypass crossfades between the processed sound and the input.
// It works with or without its controller; when connected, the controller's pattern
// commands and, outside processing, its values arrive as messages.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/CoreHost.h"
#include "core/Edition.h"
#include "core/GateCore.h"
#include "core/PieceSplitter.h"
#include "vst3/ComSupport.h"
#include "vst3/Vst3Abi.h"

namespace gw {
namespace vst3plugin {

class Processor final : public vst3::IComponent,
                        public vst3::IAudioProcessor,
                        public vst3::IProcessContextRequirements,
                        public vst3::IConnectionPoint,
                        private CoreHost {
 public:
  explicit Processor(const Edition& edition);
  ~Processor();  // by the release of the last reference
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  // FUnknown
  vst3::tresult VST3CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3CALL addRef() override { return refs_.add(); }
  vst3::uint32 VST3CALL release() override { return vst3::releaseObject(this, refs_); }

  // IPluginBase
  vst3::tresult VST3CALL initialize(vst3::FUnknown* context) override;
  vst3::tresult VST3CALL terminate() override;

  // IComponent
  vst3::tresult VST3CALL getControllerClassId(vst3::TUID classId) override;
  vst3::tresult VST3CALL setIoMode(vst3::IoMode mode) override;
  vst3::int32 VST3CALL getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
  vst3::tresult VST3CALL getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                                    vst3::BusInfo& bus) override;
  vst3::tresult VST3CALL getRoutingInfo(vst3::RoutingInfo& in, vst3::RoutingInfo& out) override;
  vst3::tresult VST3CALL activateBus(vst3::MediaType type, vst3::BusDirection dir,
                                     vst3::int32 index, vst3::TBool state) override;
  vst3::tresult VST3CALL setActive(vst3::TBool state) override;
  vst3::tresult VST3CALL setState(vst3::IBStream* state) override;
  vst3::tresult VST3CALL getState(vst3::IBStream* state) override;

  // IAudioProcessor
  vst3::tresult VST3CALL setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                            vst3::SpeakerArrangement* outputs,
                                            vst3::int32 numOuts) override;
  vst3::tresult VST3CALL getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                           vst3::SpeakerArrangement& arrangement) override;
  vst3::tresult VST3CALL canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
  vst3::uint32 VST3CALL getLatencySamples() override { return 0; }
  vst3::tresult VST3CALL setupProcessing(vst3::ProcessSetup& setup) override;
  vst3::tresult VST3CALL setProcessing(vst3::TBool state) override;
  vst3::tresult VST3CALL process(vst3::ProcessData& data) override;
  vst3::uint32 VST3CALL getTailSamples() override;

  // IProcessContextRequirements
  vst3::uint32 VST3CALL getProcessContextRequirements() override;

  // IConnectionPoint
  vst3::tresult VST3CALL connect(vst3::IConnectionPoint* other) override;
  vst3::tresult VST3CALL disconnect(vst3::IConnectionPoint* other) override;
  vst3::tresult VST3CALL notify(vst3::IMessage* message) override;

  // For tests linked with the adapter.
  const GateCore& core() const { return core_; }

 private:
  // CoreHost: the processor tells its host nothing itself; the controller reports edits.
  void parameterEdited(std::int32_t, float) override {}
  void editBegins(std::int32_t) override {}
  void editEnds(std::int32_t) override {}
  void idleWhileTracking() override {}
  void patternSelectedAtPieceEnd(std::int32_t) override {}

  // The queue points of one block: value parameters into changes_, the program and the
  // bypass as their last points.
  std::size_t gatherChanges(vst3::IParameterChanges* changes, int& program);
  TimeRecord timeOf(const vst3::ProcessContext* context) const;
  void applyBypass(const BlockBuffers& buffers, std::int32_t frames);

  vst3::RefCount refs_;
  const Edition& edition_;
  GateCore core_;
  vst3::FUnknown* hostContext_ = nullptr;  // held from initialize to terminate
  vst3::IConnectionPoint* peer_ = nullptr;

  std::atomic<bool> active_{false};
  std::atomic<bool> processing_{false};
  double sampleRate_ = 44100.0;
  std::int32_t maxBlock_ = 0;
  std::array<bool, 2> busActive_{{true, true}};  // input, output

  // Made before processing: a block allocates nothing.
  std::vector<ParameterChange> changes_;
  std::array<std::vector<float>, kMaxChannels> dry_;

  // The bypass: the host's wish, and the share of the processed sound now (audio thread).
  std::atomic<bool> bypassed_{false};
  float wetShare_ = 1.0f;
  std::int32_t fadeFrames_ = 221;  // about 5 ms
  std::vector<std::uint8_t> stateBytes_;
};

}  // namespace vst3plugin
}  // namespace gw
