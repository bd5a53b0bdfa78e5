// One plug-in instance of any format (VST 2, CLAP, VST 3, LV2), as the offline host and the
// format tests drive it: started at a rate, processed block by block with the host's time
// and parameter points inside the block, parameters by their VST 2 index (the id every
// format of this plug-in shares), programs, and the state as bytes.
//
// Every format's test host implements this one design, so one render loop, one event table
// and one comparison serve all of them: the same calls give the same bits in every format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vst/vst2.h"

namespace host {

// A parameter value inside a block: applied at sample `offset` (0..frames - 1) of the block,
// points in order of offset.
struct ParameterPoint {
  std::int32_t offset = 0;
  std::int32_t index = 0;  // the VST 2 parameter index, the id in every other format
  double value = 0.0;      // 0..1, as the VST 2 plug-in takes it
};

class FormatInstance {
 public:
  virtual ~FormatInstance() = default;

  // "vst2", "clap", "vst3" or "lv2".
  virtual const char* format() const = 0;
  // Audio channels in and out (1 for the mono edition, 2 for the stereo edition).
  virtual int inputs() const = 0;
  virtual int outputs() const = 0;

  // Activates processing at `sampleRate` for blocks of at most `maxBlock` frames; stop()
  // deactivates. A stopped instance can be started again.
  virtual void start(double sampleRate, std::int32_t maxBlock) = 0;
  virtual void stop() = 0;

  // Processes one block of `frames` (at most the started maximum). `time` is the host's time
  // at the block's first sample, or null for a host that gives none; `points` (may be null
  // when `count` is 0) are applied at their offsets.
  virtual void process(const float* const* inputs, float* const* outputs, std::int32_t frames,
                       const vst::VstTimeInfo* time, const ParameterPoint* points,
                       std::size_t count) = 0;

  // Between blocks, as a host's automation or a user's edit outside processing.
  virtual void setParameter(std::int32_t index, double value) = 0;
  virtual double parameter(std::int32_t index) = 0;
  // Makes program `program` (0..29) current, as the format's program list or preset does.
  virtual bool selectProgram(int program) = 0;

  // The format's saved state, and restoring it (false when refused).
  virtual std::vector<std::uint8_t> saveState() = 0;
  virtual bool loadState(const std::vector<std::uint8_t>& bytes) = 0;

  // What a tool shows of the plug-in and looks parameters up by.
  // The plug-in's identity in its format: the VST 2 unique ID as four characters ("BLgw"),
  // the CLAP plug-in id, the VST 3 class ID or the LV2 URI.
  virtual std::string pluginId() = 0;
  virtual std::string name() = 0;
  virtual std::string vendor() = 0;
  // Parameter indices run 0..parameterCount() - 1; an index the format does not offer as a
  // parameter (a button of the editor) has an empty name.
  virtual int parameterCount() = 0;
  virtual std::string parameterName(std::int32_t index) = 0;
  // The current value as the plug-in shows it, with its unit when it has one.
  virtual std::string parameterText(std::int32_t index) = 0;
  virtual int programCount() = 0;
  virtual int program() = 0;
  virtual std::string programName() = 0;  // of the current program
};

}  // namespace host
