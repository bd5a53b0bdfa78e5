// The render loop of the offline host: plug-in instances that share the channels of a file,
// all with the same settings, processed block by block in time with a Transport.
//
// The channels go into the instances as a host's track does: with `pairs`, a plug-in of two
// inputs and two outputs takes channels 0 and 1 as a pair, 2 and 3 in a second instance, and
// so on (a last odd channel, or a mono file, on the first input of an instance of its own);
// a plug-in of one input or output, and every plug-in with `dualMono`, takes one channel per
// instance. An instance's further inputs are silent and its further outputs go to scratch
// buffers.
//
// The instances are FormatInstances of any format: the loop gives each block the host's time
// and nothing else, so a plug-in renders alike in every format.
//
// Every instance has a host and a transport of its own (they play the same script), so the
// instances can be rendered on threads of their own: they share nothing. Blocks are split
// where the transport changes (tempo, loop jump, stop, play), so every change reaches the
// plug-in on its exact sample. The loop allocates nothing: buffers are made in start().
//
// The samples come from a FrameStream: whole buffers in memory, or a stream that a reader
// fills ahead of the lanes and a writer empties behind them. The block sizes and their
// split points are the same either way, so the output is too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/FormatInstance.h"
#include "host/Host.h"
#include "host/PluginModule.h"
#include "host/Transport.h"

namespace host {

struct RenderSettings {
  std::vector<std::int32_t> blockSizes{512};  // used in turn, over and over; each >= 1
  bool accumulating = false;  // VST 2: process() onto cleared outputs, not processReplacing()
  bool timeInfo = true;       // each block carries the transport's time (false: none)
  bool splitAtEvents = true;  // split blocks at transport changes
  int threads = 0;            // channels rendered at once; 0: one thread per channel
};

struct RenderStats {
  double pluginSeconds = 0.0;         // time spent inside the plug-ins' process calls, summed
  double busiestThreadSeconds = 0.0;  // the same for the render thread that spent the most:
                                      // the least the render can take on its threads
  std::int64_t blocks = 0;            // blocks per instance
  std::int64_t frames = 0;
};

// Where the lanes find each channel's input and leave its output, a span of frames at a
// time. Each lane calls it from its own thread, for each of its own channels, with spans
// that follow one another (the same span for each channel of a lane).
class FrameStream {
 public:
  virtual ~FrameStream() = default;
  // Frames [first, first + frames) of `channel`: waits until they can be read and written,
  // and answers how many of them there are (fewer only at the end of the stream; 0 past it
  // or once the stream is abandoned) and where they lie, until release().
  virtual std::int32_t acquire(int channel, std::int64_t first, std::int32_t frames,
                               const float*& input, float*& output) = 0;
  // The frames last acquired have been rendered.
  virtual void release(int channel, std::int64_t first, std::int32_t frames) = 0;
  // How far one lane may run ahead of the other lanes on its thread (when there are fewer
  // threads than channels): a stream that holds only a few spans at once must not wait for
  // a lane that has not started yet.
  virtual std::int64_t aheadFrames() const = 0;
};

enum class ChannelLayout { pairs, dualMono };

class ChannelRack {
 public:
  // Makes as many instances as `channels` in `layout` take (`configure` sets a VST 2
  // instance's host answers, given the instance's transport, before the instance is
  // created); empty with a one-line reason in `error` when the plug-in gives no instance or
  // has no input or output.
  static std::unique_ptr<ChannelRack> create(
      const PluginModule& module, int channels, ChannelLayout layout, const TransportScript& script,
      const std::function<void(Host&, const Transport&)>& configure, std::string& error);
  ~ChannelRack();

  int channels() const { return channels_; }
  int instances() const { return static_cast<int>(lanes_.size()); }
  // The channels each instance takes: 2 when they go in pairs, else 1 (also for a mono file).
  int channelsPerInstance() const { return perInstance_; }
  FormatInstance& instance(int lane) { return *lanes_[static_cast<std::size_t>(lane)]->plugin; }
  Transport& transport(int lane) { return lanes_[static_cast<std::size_t>(lane)]->transport; }

  // The same call on every instance (parameters, programs).
  template <typename F>
  void forEach(F&& f) {
    for (auto& lane : lanes_) f(*lane->plugin);
  }

  // Starts every instance at `sampleRate` for blocks of the largest of `settings`.
  void start(double sampleRate, const RenderSettings& settings);
  void stop();

  // Renders `frames` samples: input[c] and output[c] hold at least `frames` samples of
  // channel c. `progress` (may be empty) is called now and then with the frames done, from
  // the thread of channel 0.
  void render(const float* const* input, float* const* output, std::int64_t frames,
              RenderStats* stats = nullptr, const std::function<void(std::int64_t)>& progress = {});
  // Renders the stream to its end; `expectedFrames` is only for the progress calls.
  void render(FrameStream& stream, std::int64_t expectedFrames, RenderStats* stats = nullptr,
              const std::function<void(std::int64_t)>& progress = {});

 private:
  ChannelRack() = default;

  struct Lane {
    explicit Lane(const TransportScript& script) : transport(script) {}
    int firstChannel = 0;
    int channelCount = 1;
    Transport transport;
    std::unique_ptr<FormatInstance> plugin;
    bool started = false;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    std::vector<float> silence;
    std::vector<float> scratch;  // outputs after the first
    // Where the lane is in the current render.
    std::int64_t done = 0;
    std::size_t nextSize = 0;
    bool ended = false;
    std::int64_t nextProgress = 0;
    double pluginSeconds = 0.0;
    std::int64_t blocks = 0;
  };

  // Renders blocks of lane `index` until `until` frames are done or the stream ends.
  void renderLane(std::size_t index, FrameStream& stream, std::int64_t until,
                  std::int64_t progressTotal, const std::function<void(std::int64_t)>* progress);

  std::vector<std::unique_ptr<Lane>> lanes_;
  int channels_ = 0;
  int perInstance_ = 1;
  RenderSettings settings_;
  std::int32_t maxBlock_ = 512;
};

}  // namespace host
