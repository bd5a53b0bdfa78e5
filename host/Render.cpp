/*
 * Builds one lane per plug-in instance and drives each lane through a stream of samples, block by
 * block. create() makes the lanes, and start() must come before render(), since it sizes the
 * buffers and pointer tables that renderLane() relies on. render() resets the lanes' counters,
 * deals the lanes to worker threads and gathers their figures after the join. During a render a
 * worker changes only its own lanes and just reads settings_, so the lanes carry no lock; the
 * stream is what the workers have in common.
 */
#include "host/Render.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace host {

std::unique_ptr<ChannelRack> ChannelRack::create(
    const PluginLibrary& library, int channels, ChannelLayout layout, const TransportScript& script,
    const std::function<void(Host&, const Transport&)>& configure, std::string& error) {
  std::unique_ptr<ChannelRack> rack(new ChannelRack());
  rack->channels_ = channels;
  // The first instance tells how many channels each takes.
  for (int first = 0; first < channels; first += rack->perInstance_) {
    auto lane = std::make_unique<Lane>(script);
    lane->host = std::make_unique<Host>();
    // The answers are set before instantiate() because a VST 2 plug-in may already call its host
    // from its entry point.
    if (configure) configure(*lane->host, lane->transport);
    lane->plugin = lane->host->instantiate(library);
    if (!lane->plugin) {
      error = library.path() + " gives no effect";
      return nullptr;
    }
    const vst::AEffect* e = lane->plugin->effect();
    if (e->magic != vst::kEffectMagic) {
      error = library.path() + " is not a VST 2 effect (bad magic number)";
      return nullptr;
    }
    if (e->numInputs < 1 || e->numOutputs < 1) {
      error = library.path() + " has " + std::to_string(e->numInputs) + " inputs and " +
              std::to_string(e->numOutputs) + " outputs: not an audio effect";
      return nullptr;
    }
    // Decided once, on the first instance, and then used as the loop's stride. Five channels in
    // pairs give lanes starting at 0, 2 and 4, and the last lane gets min(2, 5 - 4) = 1 channel.
    if (first == 0 && layout == ChannelLayout::pairs && channels >= 2 && e->numInputs >= 2 &&
        e->numOutputs >= 2)
      rack->perInstance_ = 2;
    lane->firstChannel = first;
    lane->channelCount = std::min(rack->perInstance_, channels - first);
    // A lane joins the rack only after all the checks, so stop() and the destructor can use its
    // plugin without a null test, even when create() gives up halfway.
    rack->lanes_.push_back(std::move(lane));
  }
  return rack;
}

ChannelRack::~ChannelRack() {
  stop();
  // Instances close (effClose) before their hosts go.
  for (auto& lane : lanes_) lane->plugin.reset();
}

void ChannelRack::start(double sampleRate, const RenderSettings& settings) {
  settings_ = settings;
  if (settings_.blockSizes.empty()) settings_.blockSizes.push_back(512);
  // Buffers and the announced block size follow the largest size, so that no block in the list
  // exceeds what the plug-in was told or what silence and scratch hold.
  maxBlock_ = 1;
  for (std::int32_t b : settings_.blockSizes) maxBlock_ = std::max(maxBlock_, b);
  for (auto& lanePtr : lanes_) {
    Lane& lane = *lanePtr;
    lane.host->answers.sampleRate = sampleRate;
    lane.host->answers.blockSize = maxBlock_;
    Plugin& p = *lane.plugin;
    p.open();
    p.setSampleRate(static_cast<float>(sampleRate));
    p.setBlockSize(maxBlock_);
    p.resume();
    const vst::AEffect* e = p.effect();
    const std::size_t block = static_cast<std::size_t>(maxBlock_);
    lane.silence.assign(block, 0.0f);
    const int own = lane.channelCount;  // inputs and outputs that carry the lane's channels
    // Each output beyond the lane's own channels gets a block of its own here. With 4 outputs, 2
    // channels and blocks of 512, scratch holds 1024 samples and outputs 2 and 3 point at offsets
    // 0 and 512.
    lane.scratch.assign(block * static_cast<std::size_t>(std::max(0, e->numOutputs - own)), 0.0f);
    // Every input starts on the shared silence; renderLane() redirects the first channelCount
    // entries for each block and leaves the rest.
    lane.inputs.assign(static_cast<std::size_t>(e->numInputs), lane.silence.data());
    lane.outputs.assign(static_cast<std::size_t>(e->numOutputs), nullptr);
    for (int o = own; o < e->numOutputs; ++o)
      lane.outputs[static_cast<std::size_t>(o)] =
          lane.scratch.data() + static_cast<std::size_t>(o - own) * block;
  }
}

void ChannelRack::stop() {
  for (auto& lane : lanes_) lane->plugin->suspend();
}

namespace {

// Whole buffers in memory: every span lies where it is asked for.
class BufferStream final : public FrameStream {
 public:
  BufferStream(const float* const* input, float* const* output, std::int64_t frames)
      : input_(input), output_(output), frames_(frames) {}
  std::int32_t acquire(int channel, std::int64_t first, std::int32_t frames, const float*& input,
                       float*& output) override {
    // Cuts the span at the end of the buffers: of 1000 frames, a request for 512 at 768 gives 232,
    // and one at 1000 gives 0, which ends the lane. The subtraction is done in 64 bits and
    // narrowed only after the clamp.
    const std::int32_t n = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(frames, frames_ - first)));
    input = input_[channel] + first;
    output = output_[channel] + first;
    return n;
  }
  void release(int, std::int64_t, std::int32_t) override {}
  std::int64_t aheadFrames() const override { return frames_; }

 private:
  const float* const* input_;
  float* const* output_;
  std::int64_t frames_;
};

}  // namespace

// Continues from lane.done, so one lane can be rendered in several calls. A block that starts
// before `until` is not cut there and may run past it; `ended` is set only when the stream gives
// no more frames.
void ChannelRack::renderLane(std::size_t index, FrameStream& stream, std::int64_t until,
                             std::int64_t progressTotal,
                             const std::function<void(std::int64_t)>* progress) {
  using Clock = std::chrono::steady_clock;
  Lane& lane = *lanes_[index];
  const std::size_t sizes = settings_.blockSizes.size();
  const std::int64_t progressEvery = std::max<std::int64_t>(progressTotal / 200, 1);
  Clock::duration inPlugin{};
  Plugin& plugin = *lane.plugin;
  Transport& transport = lane.transport;
  const bool replacing = !settings_.accumulating && plugin.canReplacing();

  while (lane.done < until) {
    std::int32_t n = settings_.blockSizes[lane.nextSize];
    // The turn passes on even if the block is then cut short: with sizes 256 and 512, a 256 cut to
    // 100 is still followed by a request for 512.
    lane.nextSize = lane.nextSize + 1 == sizes ? 0 : lane.nextSize + 1;
    if (settings_.splitAtEvents) n = transport.framesUntilEvent(n);
    // The plug-in reads its channels where the stream holds them and writes straight into
    // them; every channel of the lane gets the same span.
    for (int k = 0; k < lane.channelCount && n > 0; ++k) {
      const float* input = nullptr;
      float* output = nullptr;
      // The answer replaces n, so a short span at the end of the stream becomes the block length
      // for the plug-in, the transport and release().
      n = stream.acquire(lane.firstChannel + k, lane.done, n, input, output);
      lane.inputs[static_cast<std::size_t>(k)] = const_cast<float*>(input);
      lane.outputs[static_cast<std::size_t>(k)] = output;
    }
    if (n <= 0) {
      lane.ended = true;
      break;
    }
    // process() adds to what its outputs hold, so each one is cleared first, the scratch outputs
    // too, or they would pile up from block to block.
    if (!replacing)
      for (float* out : lane.outputs) std::fill(out, out + n, 0.0f);
    const Clock::time_point t0 = Clock::now();
    if (replacing) {
      plugin.processReplacing(lane.inputs.data(), lane.outputs.data(), n);
    } else {
      plugin.process(lane.inputs.data(), lane.outputs.data(), n);
    }
    inPlugin += Clock::now() - t0;
    ++lane.blocks;
    for (int k = 0; k < lane.channelCount; ++k) stream.release(lane.firstChannel + k, lane.done, n);

    // The transport moves only after the process call, because the plug-in may ask for the time
    // during it and must get the position of the block's first sample.
    transport.advance(n);
    lane.done += n;
    // nextProgress starts at 0, so the first block reports. For 100000 frames the interval is 500:
    // after a report at 512 the next comes at 1012 or later.
    if (progress && *progress && lane.done >= lane.nextProgress) {
      (*progress)(lane.done);
      lane.nextProgress = lane.done + progressEvery;
    }
  }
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
  for (auto& lane : lanes_) {
    // Only the lanes' own counters start over. The transports are not rewound, so a further render
    // plays on from where the script stands.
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
    // `until` stops at INT64_MAX instead of overflowing. With whole buffers the step is their full
    // length: the first pass renders everything, and the second gets 0 frames and marks the lanes
    // as ended.
    for (std::int64_t until = step;; until = until > INT64_MAX - step ? INT64_MAX : until + step) {
      bool running = false;
      // Lanes are dealt by stride: with 5 lanes and 2 threads, worker 0 takes 0, 2 and 4, and
      // worker 1 takes 1 and 3. The perThread sums below use the same c % threads.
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
  work(0);
  for (std::thread& t : others) t.join();
  if (stats) {
    std::vector<double> perThread(threads, 0.0);
    for (std::size_t c = 0; c < n; ++c) {
      const Lane& lane = *lanes_[c];
      // Times and frames are added to what the caller's record already holds, while blocks and the
      // busiest thread keep the larger value.
      stats->pluginSeconds += lane.pluginSeconds;
      perThread[c % threads] += lane.pluginSeconds;
      stats->blocks = std::max(stats->blocks, lane.blocks);
    }
    for (double s : perThread)
      stats->busiestThreadSeconds = std::max(stats->busiestThreadSeconds, s);
    stats->frames += n ? lanes_[0]->done : 0;
  }
}

}  // namespace host
