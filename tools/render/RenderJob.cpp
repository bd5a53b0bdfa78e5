#include "tools/render/RenderJob.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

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

JobResult failed(JobResult r, int code, const std::string& error) {
  r.code = code;
  r.error = error;
  return r;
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
  std::unique_ptr<host::PluginLibrary> own;  // when the job opened it itself
  const host::PluginLibrary* library = nullptr;
  std::unique_ptr<host::ChannelRack> rack;

 private:
  std::mutex* lock_;
};

std::string describeLayout(const host::ChannelRack& rack, const std::string& pluginPath) {
  const std::string name = nameOf(pluginPath);
  if (rack.channelsPerInstance() == 2)
    return rack.instances() == 1 ? "through " + name + " as a stereo pair"
                                 : "through " + std::to_string(rack.instances()) + " instances of " + name +
                                       ", a pair of channels each";
  return rack.instances() == 1 ? "through " + name
                               : "through " + std::to_string(rack.instances()) + " instances of " + name +
                                     ", one per channel";
}

}  // namespace

JobResult renderFile(const Options& o, const JobSpec& spec) {
  const Clock::time_point begin = Clock::now();
  JobResult r;
  const bool demo = o.mode == Mode::demo;

  // Nothing is read or written before the outputs are known to be neither the input nor a
  // folder or device, and their folders are there.
  std::vector<FileFacts> inputs;
  if (!demo) inputs.push_back(inspectPath(spec.input));
  for (const std::string& destination : {spec.output, spec.plot}) {
    if (destination.empty()) continue;
    const std::string problem = destinationProblem(destination, inputs);
    if (!problem.empty()) return failed(r, kExitOutputUnwritable, problem);
  }

  // The input, and the format of the output.
  AudioData demoPad;
  std::unique_ptr<AudioSource> source;
  AudioFormat inFormat;
  std::string error;
  if (demo) {
    demoPad = synthesiseDemoPad();
    source = memorySource(demoPad);
    inFormat = {"wav", Encoding::pcm24};
  } else {
    const AudioError e = openAudioSource(spec.input, source, inFormat, error);
    if (e == AudioError::missing || e == AudioError::unreadable) return failed(r, kExitInputMissing, error);
    if (e != AudioError::none) return failed(r, kExitUnsupported, error);
  }
  r.sampleRate = source->sampleRate();
  r.channels = source->channels();
  AudioFormat outFormat;
  switch (chooseOutputFormat(spec.output, o.format, o.encoding, inFormat, r.sampleRate, outFormat, error)) {
    case FormatChoice::ok: break;
    case FormatChoice::disagrees: return failed(r, kExitUsage, error);
    case FormatChoice::unsupported: return failed(r, kExitUnsupported, error);
  }
  OutputFiles files;
  const std::string temporary = files.reserve(spec.output, inputs, error);
  if (temporary.empty()) return failed(r, kExitOutputUnwritable, error);
  std::string plotTemporary;
  if (!spec.plot.empty()) {
    plotTemporary = files.reserve(spec.plot, inputs, error);
    if (plotTemporary.empty()) return failed(r, kExitOutputUnwritable, error);
  }

  // Reading starts now, while the plug-in loads, and runs ahead of the render. The plot
  // needs all of the input and the output; the render itself holds only the ring.
  const std::int64_t tailFrames = static_cast<std::int64_t>(o.tail * r.sampleRate + 0.5);
  const std::int64_t expectedFrames = source->expectedFrames() + tailFrames;
  AudioData input, output;
  input.sampleRate = output.sampleRate = r.sampleRate;
  const std::int32_t chunk = chunkFramesFor(o.blocks);
  ChunkRing ring(r.channels, chunk, spec.ringSlots > 0 ? spec.ringSlots : ringSlotsFor(chunk));
  InputFeeder feeder(ring, *source, tailFrames, spec.plot.empty() ? nullptr : &input);

  // The plug-in, its instances and their settings.
  const PluginChoice choice = choosePlugin(o, r.channels);
  PluginSide plugin(spec.setupLock);
  host::TransportScript transport = o.transport;
  transport.sampleRate = r.sampleRate;
  std::string programNote;
  {
    auto hold = plugin.hold();
    if (spec.library) {
      plugin.library = spec.library(choice.path, error);
    } else {
      plugin.own = host::PluginLibrary::open(choice.path, error);
      plugin.library = plugin.own.get();
    }
    if (!plugin.library) return failed(r, kExitPluginLoad, error);
    // Every host answers alike; its time comes from its own copy of the transport.
    auto configure = [&](host::Host& h, const host::Transport& t) {
      h.setRecordAudioQueries(false);
      h.answers.productString = o.product;
      h.answers.processLevel = 4;  // kVstProcessLevelOffline
      host::configureTimeMode(h.answers, o.timeMode, &t);
    };
    plugin.rack = host::ChannelRack::create(*plugin.library, r.channels, choice.layout, transport, configure, error);
    if (!plugin.rack) return failed(r, kExitPluginLoad, error);
    const int code = applySettings(*plugin.rack, o, choice.path, programNote, error);
    if (code != kExitOk) return failed(r, code, error);
  }
  host::ChannelRack& rack = *plugin.rack;

  // Render: the input and the tail of silence after it, written as it comes.
  std::unique_ptr<AudioSink> sink;
  const AudioError opened =
      openAudioSink(temporary, outFormat, r.sampleRate, r.channels, expectedFrames, sink, error);
  if (opened == AudioError::unsupported) return failed(r, kExitUnsupported, spec.output + ": " + error);
  if (opened != AudioError::none) return failed(r, kExitOutputUnwritable, "cannot write " + spec.output + ": " + error);
  OutputDrain drain(ring, *sink, spec.plot.empty() ? nullptr : &output);
  host::RenderSettings settings;
  settings.blockSizes = o.blocks;
  settings.accumulating = o.accumulate;
  settings.threads = spec.threads >= 0 ? spec.threads : o.threads;
  rack.start(r.sampleRate, settings);
  host::RenderStats stats;
  const Clock::time_point renderBegin = Clock::now();
  rack.render(ring, expectedFrames, &stats, [&](std::int64_t done) {
    if (spec.progress) spec.progress(static_cast<double>(done) / static_cast<double>(std::max<std::int64_t>(expectedFrames, 1)));
  });
  const Clock::time_point renderEnd = Clock::now();
  rack.stop();
  if (!feeder.finish(error)) return failed(r, kExitInputMissing, error);
  AudioError written = drain.finish(error);
  if (written == AudioError::none) written = sink->finish(error);
  if (written == AudioError::unsupported) return failed(r, kExitUnsupported, spec.output + ": " + error);
  if (written != AudioError::none) return failed(r, kExitOutputUnwritable, "cannot write " + spec.output + ": " + error);
  r.frames = stats.frames;
  r.peakIn = feeder.peak();
  r.peakOut = drain.peak();
  if (source->declaredFrames() > feeder.inputFrames())
    r.warnings.push_back(spec.input + " is shorter than its header says: the header declares " +
                         std::to_string(source->declaredFrames()) + " frames, the file holds " +
                         std::to_string(feeder.inputFrames()) + "; rendered those " +
                         std::to_string(feeder.inputFrames()));

  host::Plugin& first = rack.instance(0);
  if (!spec.plot.empty()) {
    for (auto& ch : input.channels) ch.resize(static_cast<std::size_t>(r.frames), 0.0f);
    PlotSpec plot;
    plot.input = &input;
    plot.output = &output;
    plot.transport = transport;
    plot.stepBeats = stepBeats(first);
    std::string effectName = first.effectName();
    if (effectName.empty()) effectName = first.productString();
    if (effectName.empty()) effectName = nameOf(choice.path);
    char subtitle[512];
    std::snprintf(subtitle, sizeof subtitle, "%s  |  %s  |  %.0f bpm  |  %d channel%s, %.1f s", effectName.c_str(),
                  programNote.c_str(), o.transport.bpm, r.channels, r.channels == 1 ? "" : "s",
                  static_cast<double>(r.frames) / r.sampleRate);
    plot.subtitle = subtitle;
    if (plot.stepBeats > 0)
      plot.subtitle += "  |  16 steps over " + std::to_string(static_cast<int>(plot.stepBeats * 16 + 0.5)) + " beats";
    plot.title = (demo ? std::string("Gatewright demo: chord pad") : "gatewright-render: " + spec.input) + "  ->  " +
                 spec.output;
    if (!writePlot(plotTemporary, plot, error)) return failed(r, kExitOutputUnwritable, error);
  }
  if (!files.commit(error)) return failed(r, kExitOutputUnwritable, error);
  const Clock::time_point end = Clock::now();
  r.seconds = std::chrono::duration<double>(end - begin).count();

  char line[1024];
  std::snprintf(line, sizeof line, "wrote %s: %d channel%s, %.2f s at %.0f Hz, %s; ", spec.output.c_str(), r.channels,
                r.channels == 1 ? "" : "s", static_cast<double>(r.frames) / r.sampleRate, r.sampleRate,
                describeFormat(outFormat).c_str());
  r.summary = line + (programNote.empty() ? "" : programNote + "; ") + describeLayout(rack, choice.path);
  if (!spec.plot.empty()) r.summary += "\nwrote " + spec.plot;
  if (o.stats) {
    // With a thread per instance the instances run side by side: their summed time is the
    // processing the samples cost, the busiest thread's is the least the loop can take.
    auto sec = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double loop = sec(renderEnd - renderBegin);
    const double summed = stats.pluginSeconds, busiest = stats.busiestThreadSeconds;
    const int instances = rack.instances();
    const int threads = settings.threads <= 0 ? instances : std::min(settings.threads, instances);
    char s[1024];
    std::snprintf(s, sizeof s,
                  "stats: %lld frames x %d channel%s in %lld blocks each, %d instance%s on %d thread%s\n"
                  "stats: plug-in processing, summed over the instances %.4f s\n"
                  "stats: plug-in processing on the busiest thread %.4f s\n"
                  "stats: render loop %.4f s = %.3f x summed plug-in, %.3f x busiest thread\n"
                  "stats: whole run, start to renamed output (read, load, render, write) %.4f s = %.3f x summed "
                  "plug-in, %.3f x busiest thread\n"
                  "stats: before the render (open, load, settings) %.4f s, after it (last writes, rename) %.4f s",
                  static_cast<long long>(r.frames), r.channels, r.channels == 1 ? "" : "s",
                  static_cast<long long>(stats.blocks), instances, instances == 1 ? "" : "s", threads,
                  threads == 1 ? "" : "s", summed, busiest, loop, loop / summed, loop / busiest, r.seconds,
                  r.seconds / summed, r.seconds / busiest, sec(renderBegin - begin), sec(end - renderEnd));
    r.stats = s;
  }
  return r;
}

}  // namespace render
