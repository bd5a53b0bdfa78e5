#include "host/Render.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace host {

std::unique_ptr<ChannelRack> ChannelRack::create(
    const PluginLibrary& library, int channels, const TransportScript& script,
    const std::function<void(Host&, const Transport&)>& configure, std::string& error) {
  std::unique_ptr<ChannelRack> rack(new ChannelRack());
  for (int c = 0; c < channels; ++c) {
    auto lane = std::make_unique<Lane>(script);
    lane->host = std::make_unique<Host>();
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
    lane.scratch.assign(block * static_cast<std::size_t>(std::max(0, e->numOutputs - 1)), 0.0f);
    lane.inputs.assign(static_cast<std::size_t>(e->numInputs), lane.silence.data());
    lane.outputs.assign(static_cast<std::size_t>(e->numOutputs), nullptr);
    for (int o = 1; o < e->numOutputs; ++o)
      lane.outputs[static_cast<std::size_t>(o)] = lane.scratch.data() + static_cast<std::size_t>(o - 1) * block;
  }
}

void ChannelRack::stop() {
  for (auto& lane : lanes_) lane->plugin->suspend();
}

void ChannelRack::renderLane(Lane& lane, const float* input, float* output, std::int64_t frames,
                             const std::function<void(std::int64_t)>* progress) {
  using Clock = std::chrono::steady_clock;
  const std::size_t sizes = settings_.blockSizes.size();
  std::size_t nextSize = 0;
  const std::int64_t progressEvery = std::max<std::int64_t>(frames / 200, 1);
  std::int64_t nextProgress = 0;
  Clock::duration inPlugin{};
  std::int64_t blocks = 0;
  Plugin& plugin = *lane.plugin;
  Transport& transport = lane.transport;
  const bool replacing = !settings_.accumulating && plugin.canReplacing();

  std::int64_t done = 0;
  while (done < frames) {
    std::int32_t n = settings_.blockSizes[nextSize];
    nextSize = nextSize + 1 == sizes ? 0 : nextSize + 1;
    if (n > frames - done) n = static_cast<std::int32_t>(frames - done);
    if (settings_.splitAtEvents) n = transport.framesUntilEvent(n);

    // The plug-in reads its channel where it lies and writes straight into the result.
    lane.inputs[0] = const_cast<float*>(input + done);
    lane.outputs[0] = output + done;
    if (!replacing)
      for (float* out : lane.outputs) std::fill(out, out + n, 0.0f);
    const Clock::time_point t0 = Clock::now();
    if (replacing) {
      plugin.processReplacing(lane.inputs.data(), lane.outputs.data(), n);
    } else {
      plugin.process(lane.inputs.data(), lane.outputs.data(), n);
    }
    inPlugin += Clock::now() - t0;
    ++blocks;

    transport.advance(n);
    done += n;
    if (progress && *progress && done >= nextProgress) {
      (*progress)(done);
      nextProgress = done + progressEvery;
    }
  }
  lane.pluginSeconds = std::chrono::duration<double>(inPlugin).count();
  lane.blocks = blocks;
}

void ChannelRack::render(const float* const* input, float* const* output, std::int64_t frames,
                         RenderStats* stats, const std::function<void(std::int64_t)>& progress) {
  const std::size_t n = lanes_.size();
  const std::size_t threads =
      settings_.threads <= 0 ? n : std::min<std::size_t>(n, static_cast<std::size_t>(settings_.threads));
  // Lanes are dealt to `threads` workers; the calling thread is worker 0 (and reports progress).
  auto work = [&](std::size_t worker) {
    for (std::size_t c = worker; c < n; c += threads)
      renderLane(*lanes_[c], input[c], output[c], frames, c == 0 ? &progress : nullptr);
  };
  std::vector<std::thread> others;
  for (std::size_t w = 1; w < threads; ++w) others.emplace_back(work, w);
  work(0);
  for (std::thread& t : others) t.join();
  if (stats) {
    for (auto& lane : lanes_) {
      stats->pluginSeconds += lane->pluginSeconds;
      stats->blocks = std::max(stats->blocks, lane->blocks);
    }
    stats->frames += frames;
  }
}

}  // namespace host
