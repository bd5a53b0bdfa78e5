#include "tools/render/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace render {
namespace {

bool parseDouble(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

bool parseInt(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t next = text.find(by, at);
    parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) return parts;
    at = next + 1;
  }
}

}  // namespace

bool parsePosition(const std::string& text, int beatsPerBar, double& beats) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return parseDouble(text, beats);
  double bar = 0, beat = 0;
  if (!parseDouble(text.substr(0, colon), bar) || !parseDouble(text.substr(colon + 1), beat)) return false;
  beats = (bar - 1.0) * beatsPerBar + (beat - 1.0);
  return true;
}

std::string usageText() {
  return R"(gatewright-render: renders audio files through a VST 2 effect, in time with a song.

Usage:
  gatewright-render [options] INPUT OUTPUT
  gatewright-render --demo OUT.wav [--plot OUT.png]
  gatewright-render --list [--plugin PATH]

Each channel of INPUT goes through its own instance of the plug-in, all with the same
settings, so a stereo file comes out stereo. The output keeps the input's sample rate and,
unless told otherwise, its format and bit depth (the output name's extension chooses the
format when it names one).

Plug-in and sound:
  --plugin PATH        VST 2 effect to use (default: the Gatewright plug-in beside this tool)
  --program N          select program N (0-based, as --list shows)
  --bank FILE.fxb      restore a bank (or an .fxp program) through the plug-in's parameters
  --param NAME=VALUE   set a parameter by name (case ignored) or --param INDEX=VALUE;
                       VALUE 0..1; repeatable, applied in order after --bank and --program
  --pattern N          make pattern N (1..10) current (Gatewright)
  --list               print what the plug-in reports (after --bank, --program, --param):
                       names, programs, parameters with their display texts; renders nothing

Song and transport (positions in beats, e.g. 8 or -4, or BAR:BEAT from 1:1, e.g. 3:1):
  --bpm BPM            tempo (default 120; the demo plays at 128)
  --tempo-at POS=BPM   tempo change at a song position (repeatable)
  --start POS          song position of the first sample (default 0; negative allowed)
  --timesig N/D        time signature (default 4/4)
  --loop FROM,TO       loop region: reaching TO jumps back to FROM
  --stopped            start with the transport stopped (the plug-in runs freely)
  --stop-at POS[,SEC]  stop when the song reaches POS; with SEC, play on after SEC seconds
  --play-at SEC        start the transport at SEC seconds into the output (repeatable)
  --host MODE          time info the host gives: full (default), tempo-at, none
  --product TEXT       the host's product string (e.g. Buzz)

Processing and output:
  --block N[,N...]     block size (default 512); a list is used in turn (varying blocks)
  --accumulate         use the accumulating process() call instead of processReplacing()
  --tail SECONDS       render this much silence after the input (default 0)
  --threads N          channels rendered at once (default: all; instances share nothing)
  --format F           output format: wav, flac, aiff, ogg, caf, w64, au, rf64
  --bits B             output depth: 8, 16, 24, 32 (integers) or float
  --plot FILE.png      also draw input and output envelopes with the step grid and bars
  --demo               no input: a synthesised chord pad, 4 bars at 128 bpm, through the
                       plug-in with a factory program; OUTPUT is the only name
  --synth-pad FILE     write the demo's input pad (unprocessed) and stop
  --editor-png FILE    draw Gatewright's editor as it looks for --program N (default 0)
                       with --bank FILE.fxb (default: the factory bank beside the tool),
                       off-screen by the editor's own code, and stop
  --stats              print the time of the whole render and of the plug-in's processing
  --quiet              no progress bar and no summary
  --help, --version

Exit codes:
  0 done   1 usage error   2 input or bank missing or unreadable   3 unsupported format
  4 plug-in does not load   5 unknown parameter   6 value out of range
  7 output cannot be written (no half-written file is left behind)

Examples:
  gatewright-render --demo demo.wav --plot demo.png
  gatewright-render --bpm 96 --program 3 loop.wav loop-gated.wav
  gatewright-render --bpm 140 --start -4 --loop 0,16 --param Shuffle=0.4 in.flac out.flac
  gatewright-render --plugin /usr/lib/vst/ZamComp-vst.so --bits 24 vocal.wav vocal-comp.wav
)";
}

int parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  std::vector<std::string> positional;
  // Positions need the bar length, which --timesig may give later: kept and read at the end.
  std::string start, loop;
  std::vector<std::string> tempoAt, stopAt;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--list") {
      o.list = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--quiet" || a == "-q") {
      o.quiet = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--stopped") {
      o.transport.playing = false;
    } else if (a == "--accumulate") {
      o.accumulate = true;
    } else if (a == "--plugin") {
      if (!value(o.plugin)) return kExitUsage;
    } else if (a == "--bank") {
      if (!value(o.bank)) return kExitUsage;
    } else if (a == "--plot") {
      if (!value(o.plot)) return kExitUsage;
    } else if (a == "--synth-pad") {
      if (!value(o.synthPad)) return kExitUsage;
    } else if (a == "--editor-png") {
      if (!value(o.editorPng)) return kExitUsage;
    } else if (a == "--format") {
      if (!value(o.format)) return kExitUsage;
      for (char& c : o.format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (o.format == "wave") o.format = "wav";
      if (o.format == "aif") o.format = "aiff";
      if (!containerAvailable(o.format)) {
        error = "unsupported output format '" + o.format + "' (" + availableContainers() + ")";
        return kExitUnsupported;
      }
    } else if (a == "--bits") {
      if (!value(v)) return kExitUsage;
      if (v == "8") o.encoding = Encoding::pcm8;
      else if (v == "16") o.encoding = Encoding::pcm16;
      else if (v == "24") o.encoding = Encoding::pcm24;
      else if (v == "32") o.encoding = Encoding::pcm32;
      else if (v == "float" || v == "32f") o.encoding = Encoding::float32;
      else {
        error = "--bits takes 8, 16, 24, 32 or float, not '" + v + "'";
        return kExitUnsupported;
      }
    } else if (a == "--program") {
      long n;
      if (!value(v)) return kExitUsage;
      if (!parseInt(v, n)) {
        error = "--program takes a number, not '" + v + "'";
        return kExitUsage;
      }
      if (n < 0 || n > 1000000) {
        error = "program " + v + " is out of range";
        return kExitOutOfRange;
      }
      o.program = static_cast<int>(n);
    } else if (a == "--pattern") {
      long n;
      if (!value(v)) return kExitUsage;
      if (!parseInt(v, n)) {
        error = "--pattern takes a number 1..10, not '" + v + "'";
        return kExitUsage;
      }
      if (n < 1 || n > 10) {
        error = "pattern " + v + " is out of range 1..10";
        return kExitOutOfRange;
      }
      o.pattern = static_cast<int>(n);
    } else if (a == "--param") {
      if (!value(v)) return kExitUsage;
      const std::size_t eq = v.rfind('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--param takes NAME=VALUE or INDEX=VALUE, not '" + v + "'";
        return kExitUsage;
      }
      ParamSetting p;
      p.target = v.substr(0, eq);
      long index;
      if (parseInt(p.target, index)) {
        if (index < 0) {
          error = "parameter index " + p.target + " is out of range";
          return kExitUnknownParameter;
        }
        p.index = static_cast<int>(index);
      }
      if (!parseDouble(v.substr(eq + 1), p.value)) {
        error = "the value of --param " + p.target + " is not a number: '" + v.substr(eq + 1) + "'";
        return kExitUsage;
      }
      if (p.value < 0.0 || p.value > 1.0) {
        error = "the value of parameter " + p.target + " is out of range 0..1: " + v.substr(eq + 1);
        return kExitOutOfRange;
      }
      o.params.push_back(p);
    } else if (a == "--bpm") {
      if (!value(v)) return kExitUsage;
      if (!parseDouble(v, o.transport.bpm)) {
        error = "--bpm takes a number, not '" + v + "'";
        return kExitUsage;
      }
      if (o.transport.bpm < 1.0 || o.transport.bpm > 999.0) {
        error = "tempo " + v + " bpm is out of range 1..999";
        return kExitOutOfRange;
      }
      o.bpmGiven = true;
    } else if (a == "--tempo-at") {
      if (!value(v)) return kExitUsage;
      tempoAt.push_back(v);
    } else if (a == "--start") {
      if (!value(start)) return kExitUsage;
    } else if (a == "--loop") {
      if (!value(loop)) return kExitUsage;
    } else if (a == "--stop-at") {
      if (!value(v)) return kExitUsage;
      stopAt.push_back(v);
    } else if (a == "--play-at") {
      if (!value(v)) return kExitUsage;
      double s;
      if (!parseDouble(v, s)) {
        error = "--play-at takes seconds, not '" + v + "'";
        return kExitUsage;
      }
      if (s < 0) {
        error = "--play-at " + v + " is out of range (seconds from 0)";
        return kExitOutOfRange;
      }
      o.transport.plays.push_back({s});
    } else if (a == "--timesig") {
      if (!value(v)) return kExitUsage;
      const auto parts = split(v, '/');
      long n, d;
      if (parts.size() != 2 || !parseInt(parts[0], n) || !parseInt(parts[1], d)) {
        error = "--timesig takes N/D, not '" + v + "'";
        return kExitUsage;
      }
      if (n < 1 || n > 64 || (d != 1 && d != 2 && d != 4 && d != 8 && d != 16 && d != 32)) {
        error = "time signature " + v + " is out of range";
        return kExitOutOfRange;
      }
      o.transport.timeSigNumerator = static_cast<std::int32_t>(n);
      o.transport.timeSigDenominator = static_cast<std::int32_t>(d);
    } else if (a == "--host") {
      if (!value(v)) return kExitUsage;
      if (v == "full") o.timeMode = host::TimeMode::full;
      else if (v == "tempo-at") o.timeMode = host::TimeMode::tempoAt;
      else if (v == "none") o.timeMode = host::TimeMode::none;
      else {
        error = "--host takes full, tempo-at or none, not '" + v + "'";
        return kExitUsage;
      }
    } else if (a == "--product") {
      if (!value(v)) return kExitUsage;
      o.product = v;
    } else if (a == "--block") {
      if (!value(v)) return kExitUsage;
      o.blocks.clear();
      for (const std::string& part : split(v, ',')) {
        long n;
        if (!parseInt(part, n)) {
          error = "--block takes sizes like 512 or 64,100,1, not '" + v + "'";
          return kExitUsage;
        }
        if (n < 1 || n > 1 << 20) {
          error = "block size " + part + " is out of range 1..1048576";
          return kExitOutOfRange;
        }
        o.blocks.push_back(static_cast<std::int32_t>(n));
      }
    } else if (a == "--threads") {
      long n;
      if (!value(v)) return kExitUsage;
      if (!parseInt(v, n)) {
        error = "--threads takes a number, not '" + v + "'";
        return kExitUsage;
      }
      if (n < 1 || n > 256) {
        error = "--threads " + v + " is out of range 1..256";
        return kExitOutOfRange;
      }
      o.threads = static_cast<int>(n);
    } else if (a == "--tail") {
      if (!value(v)) return kExitUsage;
      if (!parseDouble(v, o.tail)) {
        error = "--tail takes seconds, not '" + v + "'";
        return kExitUsage;
      }
      if (o.tail < 0 || o.tail > 3600) {
        error = "tail " + v + " s is out of range 0..3600";
        return kExitOutOfRange;
      }
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      error = "unknown option " + a + " (see --help)";
      return kExitUsage;
    } else {
      positional.push_back(a);
    }
  }
  if (o.help || o.version) return kExitOk;

  const double bar = o.transport.timeSigNumerator * 4.0 / o.transport.timeSigDenominator;
  const int beatsPerBar = static_cast<int>(std::lround(bar));
  if (!start.empty() && !parsePosition(start, beatsPerBar, o.transport.startBeat)) {
    error = "--start takes beats or BAR:BEAT, not '" + start + "'";
    return kExitUsage;
  }
  if (!loop.empty()) {
    const auto parts = split(loop, ',');
    if (parts.size() != 2 || !parsePosition(parts[0], beatsPerBar, o.transport.loopStartBeat) ||
        !parsePosition(parts[1], beatsPerBar, o.transport.loopEndBeat)) {
      error = "--loop takes FROM,TO, not '" + loop + "'";
      return kExitUsage;
    }
    if (!(o.transport.loopEndBeat > o.transport.loopStartBeat)) {
      error = "the loop's end must come after its start: " + loop;
      return kExitOutOfRange;
    }
    o.transport.loop = true;
  }
  for (const std::string& t : tempoAt) {
    const std::size_t eq = t.rfind('=');
    host::TempoChange c{};
    if (eq == std::string::npos || !parsePosition(t.substr(0, eq), beatsPerBar, c.beat) ||
        !parseDouble(t.substr(eq + 1), c.bpm)) {
      error = "--tempo-at takes POS=BPM, not '" + t + "'";
      return kExitUsage;
    }
    if (c.bpm < 1.0 || c.bpm > 999.0) {
      error = "tempo " + t.substr(eq + 1) + " bpm is out of range 1..999";
      return kExitOutOfRange;
    }
    o.transport.tempoChanges.push_back(c);
  }
  for (const std::string& s : stopAt) {
    const auto parts = split(s, ',');
    host::StopEvent e{};
    if (parts.size() > 2 || !parsePosition(parts[0], beatsPerBar, e.beat) ||
        (parts.size() == 2 && !parseDouble(parts[1], e.pauseSeconds))) {
      error = "--stop-at takes POS or POS,SECONDS, not '" + s + "'";
      return kExitUsage;
    }
    if (parts.size() == 2 && e.pauseSeconds < 0) {
      error = "the pause of --stop-at " + s + " is out of range";
      return kExitOutOfRange;
    }
    if (parts.size() == 1) e.pauseSeconds = -1;
    o.transport.stops.push_back(e);
  }

  if (o.list) {
    if (!positional.empty()) {
      error = "--list takes no file names";
      return kExitUsage;
    }
    return kExitOk;
  }
  if (!o.synthPad.empty()) {
    if (!positional.empty()) {
      error = "--synth-pad takes no other file names";
      return kExitUsage;
    }
    return kExitOk;
  }
  if (!o.editorPng.empty()) {
    if (!positional.empty()) {
      error = "--editor-png takes no other file names";
      return kExitUsage;
    }
    return kExitOk;
  }
  if (o.demo) {
    if (positional.size() != 1) {
      error = "--demo takes one file name, the output (e.g. --demo demo.wav)";
      return kExitUsage;
    }
    o.output = positional[0];
    if (!o.bpmGiven) o.transport.bpm = 128.0;
    return kExitOk;
  }
  if (positional.size() != 2) {
    error = positional.empty() ? "no input and output given (see --help)"
                               : "expected INPUT and OUTPUT, got " + std::to_string(positional.size()) + " file names";
    return kExitUsage;
  }
  o.input = positional[0];
  o.output = positional[1];
  return kExitOk;
}

}  // namespace render
