/*
 * Runs audio through the plug-in instances. create() fills the lanes, start() sizes their buffers,
 * and render() deals the lanes to threads, where renderLane() repeats acquire, process, release
 * and advance until the stream runs out. start() must come before render(), because renderLane()
 * writes into pointer tables made there. Whole buffers take the same loop by way of BufferStream.
 * While rendering, a lane's state belongs to one worker; the stream and the settings are shared,
 * and the statistics are gathered after the threads have joined.
 */
#include "host/Render.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "host/Vst2Instance.h"

namespace host {

std::unique_ptr<ChannelRack> ChannelRack::create(
    const PluginModule& module, int channels, ChannelLayout layout, const TransportScript& script,
    const std::function<void(Host&, const Transport&)>& configure, std::string& error) {
  std::unique_ptr<ChannelRack> rack(new ChannelRack());
  rack->channels_ = channels;
  const bool pairs = layout == ChannelLayout::pairs && channels >= 2;
  // The first instance tells how many channels each takes.
  for (int first = 0; first < channels; first += rack->perInstance_) {
    auto lane = std::make_unique<Lane>(script);
    InstanceSetup setup;
    setup.channels = pairs ? 2 : 1;
    const Transport& transport = lane->transport;
    // Holds references to locals of this loop, so it is good only during instantiate() below. The
    // transport itself sits in the heap-allocated lane and keeps its address when the lane moves
    // into lanes_.
    if (configure) setup.configureVst2 = [&](Host& h) { configure(h, transport); };
    lane->plugin = module.instantiate(setup, error);
    if (!lane->plugin) return nullptr;
    const int ins = lane->plugin->inputs(), outs = lane->plugin->outputs();
    if (ins < 1 || outs < 1) {
      error = module.path() + " has " + std::to_string(ins) + " inputs and " +
              std::to_string(outs) + " outputs: not an audio effect";
      return nullptr;
    }
    // Decided once, before the loop's own step reads it: five channels in pairs give lanes at 0, 2
    // and 4, the last with one channel.
    if (first == 0 && pairs && ins >= 2 && outs >= 2) rack->perInstance_ = 2;
    lane->firstChannel = first;
    lane->channelCount = std::min(rack->perInstance_, channels - first);
    rack->lanes_.push_back(std::move(lane));
  }
  return rack;
}

ChannelRack::~ChannelRack() {
  stop();
  // Every instance goes while all lanes, and so all transports, still exist.
  for (auto& lane : lanes_) lane->plugin.reset();
}

void ChannelRack::start(double sampleRate, const RenderSettings& settings) {
  settings_ = settings;
  if (settings_.blockSizes.empty()) settings_.blockSizes.push_back(512);
  maxBlock_ = 1;
  for (std::int32_t b : settings_.blockSizes) maxBlock_ = std::max(maxBlock_, b);
  for (auto& lanePtr : lanes_) {
    Lane& lane = *lanePtr;
    FormatInstance& p = *lane.plugin;
    if (auto* vst2 = dynamic_cast<Vst2Instance*>(&p)) vst2->setAccumulating(settings_.accumulating);
    p.start(sampleRate, maxBlock_);
    lane.started = true;
    const int numInputs = p.inputs(), numOutputs = p.outputs();
    const std::size_t block = static_cast<std::size_t>(maxBlock_);
    lane.silence.assign(block, 0.0f);
    const int own = lane.channelCount;  // inputs and outputs that carry the lane's channels
    // Room for the outputs that carry no channel of the lane, one block each: with 4 outputs, 2 of
    // them own, and blocks of 512, output 2 starts at 0 and output 3 at 512.
    lane.scratch.assign(block * static_cast<std::size_t>(std::max(0, numOutputs - own)), 0.0f);
    // All inputs start out on the one silent block; renderLane() then points the lane's own ones
    // at the stream for each block.
    lane.inputs.assign(static_cast<std::size_t>(numInputs), lane.silence.data());
    lane.outputs.assign(static_cast<std::size_t>(numOutputs), nullptr);
    for (int o = own; o < numOutputs; ++o)
      lane.outputs[static_cast<std::size_t>(o)] =
          lane.scratch.data() + static_cast<std::size_t>(o - own) * block;
  }
}

void ChannelRack::stop() {
  for (auto& lane : lanes_)
    if (lane->started) {
      lane->plugin->stop();
      lane->started = false;
    }
}

namespace {

// Whole buffers in memory: every span lies where it is asked for.
class BufferStream final : public FrameStream {
 public:
  BufferStream(const float* const* input, float* const* output, std::int64_t frames)
      : input_(input), output_(output), frames_(frames) {}
  std::int32_t acquire(int channel, std::int64_t first, std::int32_t frames, const float*& input,
                       float*& output) override {
    // Clamped in 64 bits before narrowing: of 1000 frames, a request for 512 at 900 gets 100, and
    // one at 1000 gets 0, which ends the lane.
    const std::int32_t n = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(frames, frames_ - first)));
    input = input_[channel] + first;
    output = output_[channel] + first;
    return n;
  }
  void release(int, std::int64_t, std::int32_t) override {}
  // Nothing here waits for another lane, so each may run through the whole length in one stretch.
  std::int64_t aheadFrames() const override { return frames_; }

 private:
  const float* const* input_;
  float* const* output_;
  std::int64_t frames_;
};

}  // namespace

void ChannelRack::renderLane(std::size_t index, FrameStream& stream, std::int64_t until,
                             std::int64_t progressTotal,
                             const std::function<void(std::int64_t)>* progress) {
  using Clock = std::chrono::steady_clock;
  Lane& lane = *lanes_[index];
  const std::size_t sizes = settings_.blockSizes.size();
  // About 200 reports per render; the lower bound of 1 covers totals under 200.
  const std::int64_t progressEvery = std::max<std::int64_t>(progressTotal / 200, 1);
  Clock::duration inPlugin{};
  FormatInstance& plugin = *lane.plugin;
  Transport& transport = lane.transport;

  // The limit is checked only between blocks and never shortens one, so a lane can overshoot it by
  // part of a block. That keeps the block sequence independent of how lanes share threads.
  while (lane.done < until) {
    std::int32_t n = settings_.blockSizes[lane.nextSize];
    // Kept in the lane, so the cycle goes on across stretches. A block cut short by an event uses
    // up its turn too: the rest of its size is not made up.
    lane.nextSize = lane.nextSize + 1 == sizes ? 0 : lane.nextSize + 1;
    if (settings_.splitAtEvents) n = transport.framesUntilEvent(n);
    // The plug-in reads its channels where the stream holds them and writes straight into
    // them; every channel of the lane gets the same span.
    for (int k = 0; k < lane.channelCount && n > 0; ++k) {
      const float* input = nullptr;
      float* output = nullptr;
      n = stream.acquire(lane.firstChannel + k, lane.done, n, input, output);
      lane.inputs[static_cast<std::size_t>(k)] = const_cast<float*>(input);
      lane.outputs[static_cast<std::size_t>(k)] = output;
    }
    if (n <= 0) {
      lane.ended = true;
      break;
    }
    // Taken before advance(), so it describes the block's first sample.
    vst::VstTimeInfo time{};
    if (settings_.timeInfo) time = transport.timeInfo();
    // Only the plug-in call is timed; waiting in acquire() stays out of the figure.
    const Clock::time_point t0 = Clock::now();
    plugin.process(lane.inputs.data(), lane.outputs.data(), n, settings_.timeInfo ? &time : nullptr,
                   nullptr, 0);
    inPlugin += Clock::now() - t0;
    ++lane.blocks;
    // Must come before done moves on, since release() names the span by the same first frame as
    // acquire().
    for (int k = 0; k < lane.channelCount; ++k) stream.release(lane.firstChannel + k, lane.done, n);

    transport.advance(n);
    lane.done += n;
    if (progress && *progress && lane.done >= lane.nextProgress) {
      (*progress)(lane.done);
      lane.nextProgress = lane.done + progressEvery;
    }
  }
  // Added up, since one render may call this many times for a lane.
  lane.pluginSeconds += std::chrono::duration<double>(inPlugin).count();
}

void ChannelRack::render(const float* const* input, float* const* output, std::int64_t frames,
                         RenderStats* stats, const std::function<void(std::int64_t)>& progress) {
  BufferStream stream(input, output, frames);
  render(stream, frames, stats, progress);
}

void ChannelRack::render(FrameStream& stream, std::int64_t expectedFrames, RenderStats* stats,
                         const std::function<void(std::int64_t)>& progress) {
  const std::size_t n = lanes_.size();
  const std::size_t threads =
      settings_.threads <= 0
          ? n
          : std::min<std::size_t>(n, static_cast<std::size_t>(settings_.threads));
  // Only the lane's counters start afresh. The transports are not rewound, so a second render
  // plays on from where they stand.
  for (auto& lane : lanes_) {
    lane->done = 0;
    lane->nextSize = 0;
    lane->ended = false;
    lane->nextProgress = 0;
    lane->pluginSeconds = 0.0;
    lane->blocks = 0;
  }
  // Lanes are dealt to `threads` workers; the calling thread is worker 0 (and reports
  // progress). A worker with several lanes takes them in turn, a stretch of frames each.
  const std::int64_t step = std::max<std::int64_t>(stream.aheadFrames(), 1);
  auto work = [&](std::size_t worker) {
    // The limit saturates at INT64_MAX instead of overflowing, and the loop ends once a round
    // leaves no lane of this worker running.
    for (std::int64_t until = step;; until = until > INT64_MAX - step ? INT64_MAX : until + step) {
      bool running = false;
      // Five lanes on two workers: worker 0 takes 0, 2 and 4, worker 1 takes 1 and 3.
      for (std::size_t c = worker; c < n; c += threads) {
        if (lanes_[c]->ended) continue;
        renderLane(c, stream, until, expectedFrames, c == 0 ? &progress : nullptr);
        running = running || !lanes_[c]->ended;
      }
      if (!running) break;
    }
  };
  std::vector<std::thread> others;
  for (std::size_t w = 1; w < threads; ++w) others.emplace_back(work, w);
  // The other workers refer to this call's locals, so they must be joined before it returns.
  work(0);
  for (std::thread& t : others) t.join();
  if (stats) {
    std::vector<double> perThread(threads, 0.0);
    for (std::size_t c = 0; c < n; ++c) {
      const Lane& lane = *lanes_[c];
      // Times and frames add to what the caller's record already holds, while blocks and the
      // busiest thread keep the larger value.
      stats->pluginSeconds += lane.pluginSeconds;
      // The same dealing as in the workers: lanes of 1.0, 2.0 and 1.5 seconds on two threads give
      // 2.5 and 2.0, so the busiest is 2.5.
      perThread[c % threads] += lane.pluginSeconds;
      stats->blocks = std::max(stats->blocks, lane.blocks);
    }
    for (double s : perThread)
      stats->busiestThreadSeconds = std::max(stats->busiestThreadSeconds, s);
    stats->frames += n ? lanes_[0]->done : 0;
  }
}

}  // namespace host
