#include "tools/render/RenderJob.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "host/ExecutablePath.h"
#include "host/Render.h"
#include "tools/render/AudioFile.h"
#include "tools/render/ChunkRing.h"
#include "tools/render/Demo.h"
#include "tools/render/FileFacts.h"
#include "tools/render/OutputFiles.h"
#include "tools/render/Pipeline.h"
#include "tools/render/Plot.h"
#include "tools/render/PluginSetup.h"

namespace render {
namespace {

using Clock = std::chrono::steady_clock;

// The ring between the file threads and the lanes: chunks of at least a block (so a block
// spans two at most), and about twelve seconds of slots at 44.1 kHz so that instances that
// run at different speeds for a while seldom wait for one another (4 MB a channel); fewer
// slots (never under three) when huge blocks make huge chunks.
constexpr std::int32_t kChunkFrames = 16384;
constexpr std::int64_t kRingFrames = 32 * kChunkFrames;

std::int32_t chunkFramesFor(const std::vector<std::int32_t>& blocks) {
  std::int32_t largest = kChunkFrames;
  for (std::int32_t b : blocks) largest = std::max(largest, b);
  return largest;
}

int ringSlotsFor(std::int32_t chunkFrames) {
  return static_cast<int>(std::max<std::int64_t>(3, kRingFrames / chunkFrames));
}

// The plug-in's library and instances, made and closed under the batch's setup lock.
struct PluginSide {
  explicit PluginSide(std::mutex* lock) : lock_(lock) {}
  ~PluginSide() {
    std::unique_lock<std::mutex> hold;
    if (lock_) hold = std::unique_lock<std::mutex>(*lock_);
    rack.reset();  // instances close before their library goes
    own.reset();
  }
  std::unique_lock<std::mutex> hold() {
    return lock_ ? std::unique_lock<std::mutex>(*lock_) : std::unique_lock<std::mutex>();
  }
  std::unique_ptr<host::PluginModule> own;  // when the job opened it itself
  const host::PluginModule* library = nullptr;
  std::unique_ptr<host::ChannelRack> rack;

 private:
  std::mutex* lock_;
};

std::string describeLayout(const host::ChannelRack& rack, const std::string& pluginPath) {
  const std::string name = nameOf(host::pluginFileOf(pluginPath));
  if (rack.channelsPerInstance() == 2)
    return rack.instances() == 1 ? "through " + name + " as a stereo pair"
                                 : "through " + std::to_string(rack.instances()) +
                                       " instances of " + name + ", a pair of channels each";
  return rack.instances() == 1 ? "through " + name
                               : "through " + std::to_string(rack.instances()) + " instances of " +
                                     name + ", one per channel";
}

// One file's render, a step per method; each step answers kExitOk or a code with error_.
// The members are declared in the order they must outlive one another: the file threads
// stop (drain, feeder) before the ring, the sink and the source go, and the temporary files
// go last.
class FileRender {
 public:
  FileRender(const Options& o, const JobSpec& spec) : o_(o), spec_(spec), plugin_(spec.setupLock) {}

  JobResult run() {
    begin_ = Clock::now();
    int code = checkDestinations();
    if (code == kExitOk) code = openInput();
    if (code == kExitOk) code = reserveOutputs();
    if (code == kExitOk) code = setUpPlugin();
    if (code == kExitOk) code = render();
    if (code == kExitOk) code = drawPlot();
    if (code == kExitOk && !files_.commit(error_)) code = kExitOutputUnwritable;
    if (code != kExitOk) {
      r_.code = code;
      r_.error = error_;
      return r_;
    }
    r_.seconds = std::chrono::duration<double>(Clock::now() - begin_).count();
    summarise();
    return r_;
  }

 private:
  int fail(int code, const std::string& error) {
    error_ = error;
    return code;
  }

  // Nothing is read or written before the outputs are known to be neither the input nor a
  // folder or device, and their folders are there.
  int checkDestinations() {
    // Neither the input nor the other files the render reads are outputs.
    const std::pair<std::string, const char*> reads[] = {
        {demo() ? "" : spec_.input, "the input file"},
        {o_.bank, "the bank"},
        {o_.plugin.empty() ? host::defaultPluginPath() : host::pluginFileOf(o_.plugin),
         "the plug-in"},
        {o_.plugin.empty() ? host::stereoPluginPath() : "", "the plug-in"}};
    for (const auto& read : reads) {
      if (read.first.empty()) continue;
      inputs_.push_back(inspectPath(read.first));
      inputs_.back().role = read.second;
    }
    for (const std::string& destination : {spec_.output, spec_.plot}) {
      if (destination.empty()) continue;
      const std::string problem = destinationProblem(destination, inputs_);
      if (!problem.empty()) return fail(kExitOutputUnwritable, problem);
    }
    if (!spec_.plot.empty()) {
      const std::string problem = pictureNameProblem(spec_.plot, "--plot");
      if (!problem.empty()) return fail(kExitUnsupported, problem);
    }
    return kExitOk;
  }

  int openInput() {
    if (demo()) {
      demoPad_ = synthesiseDemoPad();
      source_ = memorySource(demoPad_);
      inFormat_ = {"wav", Encoding::pcm24};
    } else {
      const AudioError e = openAudioSource(spec_.input, source_, inFormat_, error_);
      if (e == AudioError::missing || e == AudioError::unreadable) return kExitInputMissing;
      if (e != AudioError::none) return kExitUnsupported;
    }
    r_.sampleRate = source_->sampleRate();
    r_.channels = source_->channels();
    inFormat_.channelMask = source_->channelMask();
    return kExitOk;
  }

  // The output's format, and a temporary file for the output and the plot.
  int reserveOutputs() {
    switch (chooseOutputFormat(spec_.output, o_.format, o_.encoding, inFormat_, r_.sampleRate,
                               outFormat_, error_)) {
      case FormatChoice::ok: break;
      case FormatChoice::disagrees: return kExitUsage;
      case FormatChoice::unsupported: return kExitUnsupported;
    }
    temporary_ = files_.reserve(spec_.output, inputs_, error_);
    if (temporary_.empty()) return kExitOutputUnwritable;
    if (!spec_.plot.empty()) {
      plotTemporary_ = files_.reserve(spec_.plot, inputs_, error_, false);
      if (plotTemporary_.empty()) return kExitOutputUnwritable;
    }
    // Reading starts now, while the plug-in loads, and runs ahead of the render. The plot
    // needs all of the input and the output; the render itself holds only the ring.
    tailFrames_ = static_cast<std::int64_t>(o_.tail * r_.sampleRate + 0.5);
    // An unknown length stays unknown: the input is rendered to its end, then the tail.
    expectedFrames_ = source_->expectedFrames() == kUnknownFrames
                          ? kUnknownFrames
                          : source_->expectedFrames() + tailFrames_;
    input_.sampleRate = output_.sampleRate = r_.sampleRate;
    const std::int32_t chunk = chunkFramesFor(o_.blocks);
    ring_ = std::make_unique<ChunkRing>(
        r_.channels, chunk, spec_.ringSlots > 0 ? spec_.ringSlots : ringSlotsFor(chunk));
    feeder_ = std::make_unique<InputFeeder>(*ring_, *source_, tailFrames_,
                                            spec_.plot.empty() ? nullptr : &input_);
    return kExitOk;
  }

  // The plug-in, its instances and their settings.
  int setUpPlugin() {
    choice_ = choosePlugin(o_, r_.channels);
    transport_ = o_.transport;
    transport_.sampleRate = r_.sampleRate;
    auto hold = plugin_.hold();
    if (spec_.library) {
      plugin_.library = spec_.library(choice_.path, error_);
    } else {
      plugin_.own = host::PluginModule::open(choice_.path, error_);
      plugin_.library = plugin_.own.get();
    }
    if (!plugin_.library)
      return fail(kExitPluginLoad, explainPluginMissing(o_, choice_.path, error_));
    // Every host answers alike; its time comes from its own copy of the transport.
    auto configure = [&](host::Host& h, const host::Transport& t) {
      h.setRecordAudioQueries(false);
      h.answers.productString = o_.product;
      h.answers.processLevel = 4;  // kVstProcessLevelOffline
      host::configureTimeMode(h.answers, o_.timeMode, &t);
    };
    plugin_.rack = host::ChannelRack::create(*plugin_.library, r_.channels, choice_.layout,
                                             transport_, configure, error_);
    if (!plugin_.rack) return kExitPluginLoad;
    // The mono edition has two inputs but gates only its first: as a pair, the second
    // channel comes out silent, as it would on a host's stereo track.
    host::FormatInstance& first = plugin_.rack->instance(0);
    if (plugin_.rack->channelsPerInstance() == 2 && isGatewright(first) && isGatewrightMono(first))
      r_.warnings.push_back(
          nameOf(host::pluginFileOf(choice_.path)) +
          " gates only its first input: the second channel of each pair comes out "
          "silent (--dual-mono renders one instance per channel)");
    return applySettings(*plugin_.rack, o_, host::pluginFileOf(choice_.path), programNote_, error_);
  }

  // The input and the tail of silence after it, written as it comes.
  int render() {
    const AudioError opened = openAudioSink(temporary_, outFormat_, r_.sampleRate, r_.channels,
                                            expectedFrames_, sink_, error_);
    if (opened != AudioError::none) return writeFailure(opened);
    drain_ = std::make_unique<OutputDrain>(*ring_, *sink_, spec_.plot.empty() ? nullptr : &output_);
    host::ChannelRack& rack = *plugin_.rack;
    settings_.blockSizes = o_.blocks;
    settings_.accumulating = o_.accumulate;
    settings_.timeInfo = o_.timeMode == host::TimeMode::full;
    settings_.threads = spec_.threads >= 0 ? spec_.threads : o_.threads;
    rack.start(r_.sampleRate, settings_);
    renderBegin_ = Clock::now();
    const double total = static_cast<double>(std::max<std::int64_t>(expectedFrames_, 1));
    rack.render(*ring_, expectedFrames_, &stats_, [&](std::int64_t done) {
      if (spec_.progress && expectedFrames_ > 0) spec_.progress(static_cast<double>(done) / total);
    });
    renderEnd_ = Clock::now();
    rack.stop();
    if (!feeder_->finish(error_)) return kExitInputMissing;
    AudioError written = drain_->finish(error_);
    if (written == AudioError::none) written = sink_->finish(error_);
    if (written != AudioError::none) return writeFailure(written);
    r_.frames = stats_.frames;
    r_.peakIn = feeder_->peak();
    r_.peakOut = drain_->peak();
    if (source_->declaredFrames() > feeder_->inputFrames())
      r_.warnings.push_back(spec_.input + " is shorter than its header says: the header declares " +
                            std::to_string(source_->declaredFrames()) + " frames, the file holds " +
                            std::to_string(feeder_->inputFrames()) + "; rendered those " +
                            std::to_string(feeder_->inputFrames()));
    return kExitOk;
  }

  int writeFailure(AudioError e) {
    if (e == AudioError::unsupported) return fail(kExitUnsupported, spec_.output + ": " + error_);
    return fail(kExitOutputUnwritable, "cannot write " + spec_.output + ": " + error_);
  }

  int drawPlot() {
    if (spec_.plot.empty()) return kExitOk;
    host::FormatInstance& first = plugin_.rack->instance(0);
    for (auto& ch : input_.channels) ch.resize(static_cast<std::size_t>(r_.frames), 0.0f);
    PlotSpec plot;
    plot.input = &input_;
    plot.output = &output_;
    plot.transport = transport_;
    plot.stepBeats = stepBeats(first);
    std::string effectName = first.name();
    if (effectName.empty()) effectName = nameOf(host::pluginFileOf(choice_.path));
    char subtitle[512];
    std::snprintf(subtitle, sizeof subtitle, "%s  |  %s  |  %.0f bpm  |  %d channel%s, %.1f s",
                  effectName.c_str(), programNote_.c_str(), o_.transport.bpm, r_.channels,
                  r_.channels == 1 ? "" : "s", static_cast<double>(r_.frames) / r_.sampleRate);
    plot.subtitle = subtitle;
    if (plot.stepBeats > 0)
      plot.subtitle += "  |  16 steps over " +
                       std::to_string(static_cast<int>(plot.stepBeats * 16 + 0.5)) + " beats";
    plot.title =
        (demo() ? std::string("Gatewright demo: chord pad") : "gatewright-render: " + spec_.input) +
        "  ->  " + spec_.output;
    return writePlot(plotTemporary_, plot, error_) ? kExitOk : kExitOutputUnwritable;
  }

  void summarise() {
    const host::ChannelRack& rack = *plugin_.rack;
    char line[1024];
    std::snprintf(line, sizeof line, "wrote %s: %d channel%s, %.2f s at %.0f Hz, %s; ",
                  spec_.output.c_str(), r_.channels, r_.channels == 1 ? "" : "s",
                  static_cast<double>(r_.frames) / r_.sampleRate, r_.sampleRate,
                  (describeFormat(outFormat_) + formatNote(spec_.output, o_.format)).c_str());
    r_.summary = line + (programNote_.empty() ? "" : programNote_ + "; ") +
                 describeLayout(rack, choice_.path) + pluginFoundNote(o_, choice_.path);
    if (!spec_.plot.empty()) r_.summary += "\nwrote " + spec_.plot;
    if (!o_.stats) return;
    // With a thread per instance the instances run side by side: their summed time is the
    // processing the samples cost, the busiest thread's is the least the loop can take.
    auto sec = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double loop = sec(renderEnd_ - renderBegin_);
    const double summed = stats_.pluginSeconds, busiest = stats_.busiestThreadSeconds;
    const int instances = rack.instances();
    const int threads = settings_.threads <= 0 ? instances : std::min(settings_.threads, instances);
    char s[1024];
    std::snprintf(
        s, sizeof s,
        "stats: %lld frames x %d channel%s in %lld blocks each, %d instance%s on %d thread%s\n"
        "stats: plug-in processing, summed over the instances %.4f s\n"
        "stats: plug-in processing on the busiest thread %.4f s\n"
        "stats: render loop %.4f s = %.3f x summed plug-in, %.3f x busiest thread\n"
        "stats: whole run, start to renamed output (read, load, render, write) %.4f s = %.3f x "
        "summed "
        "plug-in, %.3f x busiest thread\n"
        "stats: before the render (open, load, settings) %.4f s, after it (last writes, rename) "
        "%.4f s",
        static_cast<long long>(r_.frames), r_.channels, r_.channels == 1 ? "" : "s",
        static_cast<long long>(stats_.blocks), instances, instances == 1 ? "" : "s", threads,
        threads == 1 ? "" : "s", summed, busiest, loop, loop / summed, loop / busiest, r_.seconds,
        r_.seconds / summed, r_.seconds / busiest, sec(renderBegin_ - begin_),
        r_.seconds - sec(renderEnd_ - begin_));
    r_.stats = s;
  }

  bool demo() const { return o_.mode == Mode::demo; }

  const Options& o_;
  const JobSpec& spec_;
  JobResult r_;
  std::string error_;
  Clock::time_point begin_, renderBegin_, renderEnd_;

  OutputFiles files_;
  std::vector<FileFacts> inputs_;
  AudioData demoPad_;
  std::unique_ptr<AudioSource> source_;
  AudioFormat inFormat_, outFormat_;
  std::string temporary_, plotTemporary_;
  std::int64_t tailFrames_ = 0, expectedFrames_ = 0;
  AudioData input_, output_;  // for the plot
  std::unique_ptr<ChunkRing> ring_;
  std::unique_ptr<InputFeeder> feeder_;
  PluginChoice choice_;
  host::TransportScript transport_;
  std::string programNote_;
  PluginSide plugin_;
  host::RenderSettings settings_;
  host::RenderStats stats_;
  std::unique_ptr<AudioSink> sink_;
  std::unique_ptr<OutputDrain> drain_;
};

}  // namespace

JobResult renderFile(const Options& o, const JobSpec& spec) { return FileRender(o, spec).run(); }

}  // namespace render
