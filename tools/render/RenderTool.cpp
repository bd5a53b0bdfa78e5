// gatewright-render: the whole run, from the command line to the written files.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/BankFile.h"
#include "host/ExecutablePath.h"
#include "host/Render.h"
#include "plugin/EditorPicture.h"
#include "tools/render/Demo.h"
#include "tools/render/Options.h"
#include "tools/render/Pipeline.h"
#include "tools/render/Plot.h"
#include "tools/render/Png.h"

#if defined(_WIN32)
#include <io.h>
#define GW_ISATTY(fd) _isatty(fd)
#define GW_FILENO _fileno
#else
#include <unistd.h>
#define GW_ISATTY(fd) isatty(fd)
#define GW_FILENO fileno
#endif

namespace render {
namespace {

using Clock = std::chrono::steady_clock;

// The ring between the file threads and the lanes: chunks of at least a block (so a block
// spans two at most), and about twelve seconds of slots at 44.1 kHz so that channels whose
// instances run at different speeds for a while seldom wait for one another (4 MB a
// channel); fewer slots (never under three) when huge blocks make huge chunks.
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

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "gatewright-render: %s\n", message.c_str());
  return code;
}

std::string lowerTrim(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string fourChars(vst::int32 id) {
  std::string t;
  for (int s = 24; s >= 0; s -= 8) {
    const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> s) & 0xff);
    t += (c >= 32 && c < 127) ? c : '?';
  }
  return t;
}

bool isGatewright(host::Plugin& p) {
  return p.effect()->uniqueID == vst::fourCharCode('B', 'L', 'g', 'w') && p.effect()->numParams == 559;
}

void printList(host::Plugin& p, const std::string& path) {
  const vst::AEffect& e = *p.effect();
  std::printf("plug-in:    %s\n", path.c_str());
  std::printf("name:       %s\n", p.effectName().c_str());
  std::printf("vendor:     %s\n", p.vendorString().c_str());
  std::printf("product:    %s\n", p.productString().c_str());
  std::printf("unique ID:  '%s'\n", fourChars(e.uniqueID).c_str());
  std::printf("version:    %d\n", e.version);
  std::printf("inputs:     %d\noutputs:    %d\n", e.numInputs, e.numOutputs);
  std::printf("flags:      0x%X%s%s%s\n", static_cast<unsigned>(e.flags),
              (e.flags & vst::effFlagsCanReplacing) ? " replacing" : "",
              (e.flags & vst::effFlagsHasEditor) ? " editor" : "",
              (e.flags & vst::effFlagsProgramChunks) ? " chunks" : "");
  const vst::int32 current = p.program();
  std::printf("programs:   %d (current %d)\n", e.numPrograms, current);
  for (int i = 0; i < e.numPrograms; ++i) {
    p.setProgram(i);
    std::printf("  %3d  %s\n", i, p.programName().c_str());
  }
  p.setProgram(current);
  std::printf("parameters: %d\n", e.numParams);
  std::printf("  %5s  %-10s %-9s %s\n", "index", "name", "value", "display");
  for (int i = 0; i < e.numParams; ++i) {
    const std::string label = p.parameterLabel(i);
    std::printf("  %5d  %-10s %-9.6f %s%s%s\n", i, p.parameterName(i).c_str(), static_cast<double>(p.getParameter(i)),
                p.parameterDisplay(i).c_str(), label.empty() ? "" : " ", label.c_str());
  }
}

// The parameter a --param names; -1 when there is none.
int resolveParameter(host::Plugin& p, const ParamSetting& s) {
  const int count = p.effect()->numParams;
  if (s.index >= 0) return s.index < count ? s.index : -1;
  const std::string want = lowerTrim(s.target);
  for (int i = 0; i < count; ++i)
    if (lowerTrim(p.parameterName(i)) == want) return i;
  return -1;
}

// Makes the current pattern play from the first sample: the Pattern parameter is followed
// at the end of a block, so the host writes the current pattern's steps (32..79) through,
// as the plug-in's own editor refresh does.
void commitPattern(host::Plugin& p) {
  for (int i = 32; i < 80; ++i) p.setParameter(i, p.getParameter(i));
}

void setPattern(host::Plugin& p, int pattern) {  // 1..10
  const int index = pattern - 1;
  p.setParameter(7, index >= 9 ? 1.0f : (static_cast<float>(index) + 0.5f) / 9.0f);
  commitPattern(p);
}

// The demo's own sound when no factory bank is installed: a rhythmic gate over four
// beats with swing and a resonant low-pass that opens on the accents.
void setDemoSound(host::Plugin& p) {
  const float sound[9] = {1.0f, 0.35f, 0.45f, 3.0f / 11.0f, 0.3f, 0.75f, 0.45f, 0.0f, 0.5f};
  for (int i = 0; i < 9; ++i)
    if (i != 7) p.setParameter(i, sound[i]);
  const float gate[16] = {1.0f, 0.0f, 0.7f, 0.0f, 1.0f, 0.35f, 0.0f, 0.8f,
                          1.0f, 0.0f, 0.6f, 0.25f, 0.9f, 0.0f, 0.75f, 0.4f};
  const float cutoff[16] = {1.0f, 0.3f, 0.6f, 0.3f, 0.8f, 0.4f, 0.3f, 0.7f,
                            1.0f, 0.3f, 0.5f, 0.4f, 0.9f, 0.3f, 0.6f, 0.5f};
  const float rez[16] = {0.6f, 0.2f, 0.4f, 0.2f, 0.5f, 0.3f, 0.2f, 0.7f,
                         0.6f, 0.2f, 0.4f, 0.3f, 0.8f, 0.2f, 0.5f, 0.4f};
  for (int s = 0; s < 16; ++s) {
    p.setParameter(32 + s, gate[s]);
    p.setParameter(48 + s, cutoff[s]);
    p.setParameter(64 + s, rez[s]);
  }
}

// The factory program the demo plays: the first whose gate pattern has both open and
// closed steps and which is mostly wet; -1 when none qualifies.
int chooseFactoryProgram(host::Plugin& p) {
  const int programs = p.effect()->numPrograms;
  for (int i = 0; i < programs; ++i) {
    p.setProgram(i);
    float lo = 1.0f, hi = 0.0f;
    for (int s = 0; s < 16; ++s) {
      lo = std::min(lo, p.getParameter(32 + s));
      hi = std::max(hi, p.getParameter(32 + s));
    }
    if (lo < 0.3f && hi > 0.7f && p.getParameter(0) > 0.5f) return i;
  }
  return -1;
}

bool fileExists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

class Progress {
 public:
  Progress(bool enabled, std::int64_t total) : enabled_(enabled), total_(total), start_(Clock::now()) {}
  void operator()(std::int64_t done) {
    if (!enabled_) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    if (elapsed < 0.3 && !shown_) return;  // quick renders show nothing
    shown_ = true;
    const int width = 40;
    const int filled = static_cast<int>(width * done / std::max<std::int64_t>(total_, 1));
    char bar[width + 1];
    for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '-';
    bar[width] = '\0';
    std::fprintf(stderr, "\rrendering [%s] %3d%%", bar, static_cast<int>(100 * done / std::max<std::int64_t>(total_, 1)));
    std::fflush(stderr);
  }
  void finish() {
    if (shown_) std::fprintf(stderr, "\n");
  }

 private:
  bool enabled_;
  bool shown_ = false;
  std::int64_t total_;
  Clock::time_point start_;
};

}  // namespace

// --editor-png: the editor linked into this tool, drawn for a program of a bank, written to
// a temporary file that is renamed into place.
static int drawEditor(const Options& o) {
  const std::string bankPath =
      o.bank.empty() ? host::pluginFolder() + "/BLM-Gatewright-default.fxb" : o.bank;
  std::vector<std::uint8_t> bank;
  std::ifstream file(bankPath, std::ios::binary);
  if (file) {
    bank.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } else if (!o.bank.empty()) {
    return fail(kExitInputMissing, "cannot read the bank " + o.bank);
  }
  const int program = o.program < 0 ? 0 : o.program;
  if (program >= 30) return fail(kExitOutOfRange, "--program must be 0..29 for the editor picture");
  gw::EditorPicture picture;
  std::string error;
  if (!gw::drawEditorPicture(bank, program, picture, error)) return fail(kExitInputMissing, error);
  const std::string temporary = o.editorPng + ".part";
  if (!writePng(temporary, picture.width, picture.height, picture.pixels, error)) {
    std::remove(temporary.c_str());
    return fail(kExitOutputUnwritable, error);
  }
  if (std::rename(temporary.c_str(), o.editorPng.c_str()) != 0) {
    std::remove(temporary.c_str());
    return fail(kExitOutputUnwritable, "cannot write " + o.editorPng);
  }
  return kExitOk;
}

int runRender(const std::vector<std::string>& args) {
  const Clock::time_point begin = Clock::now();
  Options o;
  std::string error;
  const int parsed = parseOptions(args, o, error);
  if (parsed != kExitOk) return fail(parsed, error);
  if (o.help) {
    std::fputs(usageText().c_str(), stdout);
    return kExitOk;
  }
  if (o.version) {
    std::puts("gatewright-render 1.0.0");
    return kExitOk;
  }
  if (!o.synthPad.empty()) {
    const AudioData pad = synthesiseDemoPad();
    const AudioError e = writeAudio(o.synthPad, pad, AudioFormat{"wav", Encoding::pcm24}, error);
    return e == AudioError::none ? kExitOk : fail(e == AudioError::unsupported ? kExitUnsupported : kExitOutputUnwritable, error);
  }

  if (!o.editorPng.empty()) return drawEditor(o);

  // The input, and the format of the output, before anything is rendered.
  AudioData demoPad;
  std::unique_ptr<AudioSource> source;
  AudioFormat inFormat;
  if (o.demo) {
    demoPad = synthesiseDemoPad();
    source = memorySource(demoPad);
    inFormat = {"wav", Encoding::pcm24};
  } else if (!o.list) {
    const AudioError e = openAudioSource(o.input, source, inFormat, error);
    if (e == AudioError::missing || e == AudioError::unreadable) return fail(kExitInputMissing, error);
    if (e == AudioError::unsupported) return fail(kExitUnsupported, error);
    if (source->channels() < 1) return fail(kExitUnsupported, o.input + " has no channels");
  }
  const double sampleRate = source ? source->sampleRate() : 44100.0;
  // --list shows one instance after the settings (bank, program, parameters) are applied.
  const int channels = source ? source->channels() : 1;
  const std::int64_t tailFrames = static_cast<std::int64_t>(o.tail * sampleRate + 0.5);
  const std::int64_t expectedFrames = (source ? source->expectedFrames() : 0) + tailFrames;
  // Reading starts now, while the plug-in loads, and runs ahead of the render. The plot
  // needs all of the input and the output; the render itself holds only the ring.
  AudioData input, output;
  input.sampleRate = output.sampleRate = sampleRate;
  std::unique_ptr<ChunkRing> ring;
  std::unique_ptr<InputFeeder> feeder;
  if (source) {
    const std::int32_t chunk = chunkFramesFor(o.blocks);
    ring = std::make_unique<ChunkRing>(channels, chunk, ringSlotsFor(chunk));
    feeder = std::make_unique<InputFeeder>(*ring, *source, tailFrames, o.plot.empty() ? nullptr : &input);
  }
  AudioFormat outFormat = inFormat;
  if (o.list) o.output = "list.wav";  // no output: keeps the format checks below quiet
  const std::string fromName = containerForPath(o.output);
  if (!o.format.empty()) outFormat.container = o.format;
  else if (!fromName.empty()) outFormat.container = fromName;
  if (!containerAvailable(outFormat.container))
    return fail(kExitUnsupported, "this build cannot write " + outFormat.container + " files (" + availableContainers() + ")");
  if (o.encoding) {
    outFormat.encoding = *o.encoding;
  } else if (!containerTakes(outFormat.container, outFormat.encoding)) {
    outFormat.encoding = Encoding::pcm24;
  }
  if (!containerTakes(outFormat.container, outFormat.encoding))
    return fail(kExitUnsupported, outFormat.container + " files cannot hold " + encodingName(outFormat.encoding));

  // The plug-in.
  const std::string pluginPath = o.plugin.empty() ? host::defaultPluginPath() : o.plugin;
  auto library = host::PluginLibrary::open(pluginPath, error);
  if (!library) return fail(kExitPluginLoad, error);

  o.transport.sampleRate = sampleRate;
  // Every host answers alike; its time comes from its own copy of the transport.
  auto configure = [&](host::Host& h, const host::Transport& transport) {
    h.setRecordAudioQueries(false);
    h.answers.productString = o.product;
    h.answers.processLevel = 4;  // kVstProcessLevelOffline
    host::configureTimeMode(h.answers, o.timeMode, &transport);
  };

  auto rack = host::ChannelRack::create(*library, channels, o.transport, configure, error);
  if (!rack) return fail(kExitPluginLoad, error);

  // Settings, the same on every instance: bank, program, parameters, pattern.
  host::Plugin& first = rack->instance(0);
  const int numPrograms = first.effect()->numPrograms;
  rack->forEach([](host::Plugin& p) { p.open(); });
  if (!o.bank.empty()) {
    host::BankFile bank;
    const host::BankError e = host::readBankFile(o.bank, bank, error);
    if (e == host::BankError::unreadable) return fail(kExitInputMissing, error);
    if (e == host::BankError::badFormat) return fail(kExitUnsupported, error);
    if (bank.uniqueId != first.effect()->uniqueID)
      return fail(kExitUnsupported, o.bank + " is a bank for '" + fourChars(bank.uniqueId) + "', the plug-in is '" +
                                        fourChars(first.effect()->uniqueID) + "'");
    bool ok = true;
    rack->forEach([&](host::Plugin& p) { ok = host::restoreBank(p, bank, error) && ok; });
    if (!ok) return fail(kExitUnsupported, o.bank + ": " + error);
  }
  std::string programNote;
  if (o.demo && o.program < 0 && o.bank.empty() && isGatewright(first)) {
    // A factory bank beside the plug-in is what every new instance has loaded.
    const bool factory = fileExists(folderOf(pluginPath) + "/BLM-Gatewright-default.fxb");
    const int chosen = factory ? chooseFactoryProgram(first) : -1;
    if (chosen >= 0) {
      rack->forEach([&](host::Plugin& p) { p.setProgram(chosen); });
      programNote = "factory program " + std::to_string(chosen) + " '" + first.programName() + "'";
    } else {
      rack->forEach([](host::Plugin& p) {
        p.setProgram(0);
        setDemoSound(p);
      });
      programNote = factory ? "the demo's own settings (no factory program with a gate pattern)"
                            : "the demo's own settings (no factory bank installed yet)";
    }
  }
  if (o.program >= 0) {
    if (o.program >= numPrograms)
      return fail(kExitOutOfRange, "program " + std::to_string(o.program) + " is out of range 0.." +
                                       std::to_string(numPrograms - 1));
    rack->forEach([&](host::Plugin& p) { p.setProgram(o.program); });
  }
  bool patternTouched = false;
  for (const ParamSetting& s : o.params) {
    const int index = resolveParameter(first, s);
    if (index < 0)
      return fail(kExitUnknownParameter, "the plug-in has no parameter '" + s.target + "' (see --list)");
    rack->forEach([&](host::Plugin& p) { p.setParameter(index, static_cast<float>(s.value)); });
    if (index == 7 && isGatewright(first)) patternTouched = true;
  }
  if (o.pattern > 0) {
    if (!isGatewright(first) || lowerTrim(first.parameterName(7)) != "pattern")
      return fail(kExitUnknownParameter, "--pattern: the plug-in has no Pattern parameter");
    rack->forEach([&](host::Plugin& p) { setPattern(p, o.pattern); });
  } else if (patternTouched) {
    rack->forEach([](host::Plugin& p) { commitPattern(p); });
  }
  if (o.list) {
    printList(first, pluginPath);
    return kExitOk;
  }
  if (programNote.empty() && numPrograms > 0) programNote = "program " + std::to_string(first.program()) + " '" + first.programName() + "'";

  // Render: the input and the tail of silence after it, written as it comes.
  std::unique_ptr<AudioSink> sink;
  const AudioError opened = openAudioSink(o.output, outFormat, sampleRate, channels, expectedFrames, sink, error);
  if (opened == AudioError::unsupported) return fail(kExitUnsupported, error);
  if (opened != AudioError::none) return fail(kExitOutputUnwritable, error);
  OutputDrain drain(*ring, *sink, o.plot.empty() ? nullptr : &output);
  host::RenderSettings settings;
  settings.blockSizes = o.blocks;
  settings.accumulating = o.accumulate;
  settings.threads = o.threads;
  rack->start(sampleRate, settings);
  host::RenderStats stats;
  Progress progress(!o.quiet && GW_ISATTY(GW_FILENO(stderr)), expectedFrames);
  const Clock::time_point renderBegin = Clock::now();
  rack->render(*ring, expectedFrames, &stats, [&](std::int64_t done) { progress(done); });
  const Clock::time_point renderEnd = Clock::now();
  progress.finish();
  rack->stop();
  if (!feeder->finish(error)) return fail(kExitInputMissing, error);
  AudioError written = drain.finish(error);
  if (written == AudioError::none) written = sink->finish(error);
  if (written == AudioError::unsupported) return fail(kExitUnsupported, error);
  if (written != AudioError::none) return fail(kExitOutputUnwritable, error);
  const Clock::time_point afterWrite = Clock::now();
  const std::int64_t frames = stats.frames;
  if (!o.plot.empty()) {
    for (auto& ch : input.channels) ch.resize(static_cast<std::size_t>(frames), 0.0f);
    PlotSpec plot;
    plot.input = &input;
    plot.output = &output;
    plot.transport = o.transport;
    if (isGatewright(first)) {
      const int multiplier = static_cast<int>(std::nearbyint(first.getParameter(3) * 11.0f + 1.0f));
      plot.stepBeats = multiplier / 16.0;
    }
    char subtitle[256];
    std::string effectName = first.effectName();
    if (effectName.empty()) effectName = first.productString();
    if (effectName.empty()) effectName = pluginPath.substr(pluginPath.find_last_of("/\\") + 1);
    std::snprintf(subtitle, sizeof subtitle, "%s  |  %s  |  %.0f bpm  |  %d channel%s, %.1f s%s", effectName.c_str(),
                  programNote.c_str(), o.transport.bpm, channels, channels == 1 ? "" : "s",
                  static_cast<double>(frames) / sampleRate,
                  plot.stepBeats > 0 ? "  |  16 steps over " : "");
    std::string sub = subtitle;
    if (plot.stepBeats > 0) sub += std::to_string(static_cast<int>(plot.stepBeats * 16 + 0.5)) + " beats";
    plot.title = (o.demo ? std::string("Gatewright demo: ") : std::string("gatewright-render: ")) +
                 (o.demo ? "chord pad" : o.input) + "  ->  " + o.output;
    plot.subtitle = sub;
    if (!writePlot(o.plot, plot, error)) return fail(kExitOutputUnwritable, error);
  }

  if (!o.quiet)
    std::printf("wrote %s: %d channel%s, %.2f s at %.0f Hz, %s %s; %s\n", o.output.c_str(), channels,
                channels == 1 ? "" : "s", static_cast<double>(frames) / sampleRate, sampleRate,
                outFormat.container.c_str(), encodingName(outFormat.encoding), programNote.c_str());
  if (!o.plot.empty() && !o.quiet) std::printf("wrote %s\n", o.plot.c_str());
  if (o.stats) {
    // With a thread per channel the instances run side by side: their summed time is the
    // processing the samples cost, the busiest thread's is the least the loop can take.
    auto sec = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double whole = sec(afterWrite - begin);
    const double loop = sec(renderEnd - renderBegin);
    const double summed = stats.pluginSeconds, busiest = stats.busiestThreadSeconds;
    const int threads = o.threads <= 0 ? channels : std::min(o.threads, channels);
    std::printf("stats: %lld frames x %d channel%s in %lld blocks each, %d thread%s\n", static_cast<long long>(frames),
                channels, channels == 1 ? "" : "s", static_cast<long long>(stats.blocks), threads, threads == 1 ? "" : "s");
    std::printf("stats: plug-in processing, summed over the instances %.4f s\n", summed);
    std::printf("stats: plug-in processing on the busiest thread %.4f s\n", busiest);
    std::printf("stats: render loop %.4f s = %.3f x summed plug-in, %.3f x busiest thread\n", loop, loop / summed,
                loop / busiest);
    std::printf("stats: whole run, start to renamed output (read, load, render, write) %.4f s = %.3f x summed plug-in, "
                "%.3f x busiest thread\n",
                whole, whole / summed, whole / busiest);
    std::printf("stats: before the render (open, load, settings) %.4f s, after it (last writes, rename) %.4f s\n",
                sec(renderBegin - begin), sec(afterWrite - renderEnd));
  }
  return kExitOk;
}

}  // namespace render
