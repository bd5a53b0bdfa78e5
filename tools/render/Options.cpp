/*
 * Turns the command line into an Options value in three stages. A table maps each option's name to
 * a small function that checks its value and stores it; positions and file names are only
 * collected on the way, in a Later. Once all the words are read, the positions are converted with
 * the final time signature, and then the mode is chosen and the file names are checked against it.
 * Each step answers an exit code and fills `error` on failure, and the first failure ends the
 * parse.
 */
#include "tools/render/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "core/Version.h"
#include "tools/render/AudioFile.h"

namespace render {
namespace {

// Accepts the text only when strtod uses all of it, so "1.5x" fails. "inf" and "nan" do parse, and
// isfinite turns them away, which lets the range checks of the callers rely on plain comparisons.
// errno is cleared first because strtod sets it on overflow but does not reset it on success.
// `value` may be overwritten even when the answer is false.
bool parseDouble(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

// Base 10 is fixed, so "010" is ten and "0x10" fails at the x. A number too large for long sets
// errno and fails as well, which callers then report as no whole number rather than as out of
// range.
bool parseInt(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Keeps empty pieces and returns at least one part, even for an empty text, so callers may read
// parts[0] unchecked. "64,,1" gives "64", "" and "1", and the empty piece is then refused by the
// number parsers.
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

// Without a colon the text is already in beats and the bar length plays no part. With one, both
// numbers count from 1: "3:1" at 4 beats a bar is (3 - 1) * 4 + (1 - 1) = beat 8, and "1:2.5" is
// beat 1.5. In that form `beats` is left alone when either half fails to parse.
bool parsePosition(const std::string& text, int beatsPerBar, double& beats) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return parseDouble(text, beats);
  double bar = 0, beat = 0;
  if (!parseDouble(text.substr(0, colon), bar) || !parseDouble(text.substr(colon + 1), beat))
    return false;
  beats = (bar - 1.0) * beatsPerBar + (beat - 1.0);
  return true;
}

const char* const kToolVersion = gw::kVersionText;

// A raw string: line breaks and quotes are printed as they stand, and a closing parenthesis
// followed directly by a double quote would end it early. The ranges and defaults in it are plain
// text, tied to nothing, so a change in optionTable() or in a helper's limits has to be made here
// too.
std::string usageText() {
  return R"(gatewright-render: renders audio files through a VST 2 effect, in time with a song.

Usage:
  gatewright-render [options] INPUT OUTPUT
  gatewright-render [options] --out-dir DIR INPUT...   (INPUT: files or folders)
  gatewright-render --demo OUT.wav [--plot OUT.png]
  gatewright-render --list [--plugin PATH]
  (-- ends the options: the words after it are file names, even those that begin with -)

Channels go into the plug-in as a host's track does: a stereo file into a plug-in with two
inputs as a pair, a mono file into its first input, a file of more channels through one
instance per pair of channels. Without --plugin, a mono file goes through Gatewright (mono)
and a stereo file through Gatewright Stereo, looked for in this tool's own folder, then in
../lib/vst/gatewright beside its bin folder, ~/.vst/gatewright and /usr/lib/vst/gatewright
(the summary says which folder). --dual-mono gives every channel an
instance of its own instead (for plug-ins that gate only their first channel).
The output keeps the input's sample rate and, unless told otherwise, its format and depth;
an output name whose extension names a format is written in that format or refused, a name
with any other extension (out.txt, out.png) is refused, and a name without one takes
--format or the input's format. Pictures (--plot, --editor-png) are PNG files named .png.

Plug-in and sound:
  --plugin PATH        VST 2 effect to use (default: Gatewright, found as said above)
  --dual-mono          one instance per channel, each channel on its first input
  --program N          select program N, 1..30 as hosts and --list number them
  --bank FILE.fxb      restore a bank (or an .fxp program) through the plug-in's parameters
  --param NAME=VALUE   set a parameter by name (case ignored) or --param INDEX=VALUE;
                       VALUE 0..1; repeatable, applied in order after --bank and --program
  --pattern N          make pattern N (0..9, as the panel's buttons show) current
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
  --threads N          instances rendered at once (default: all; instances share nothing)
  --format F           output format: wav, flac, aiff, ogg, opus, mp3, caf, w64, au, rf64
                       (must agree with the output name's extension when that names one)
  --bits B             output depth: 8, 16, 24, 32 (integers) or float
  --plot FILE.png      also draw input and output envelopes with the step grid and bars
  --demo               no input: a synthesised chord pad, 4 bars at 128 bpm, through the
                       plug-in with a factory program; OUTPUT is the only name
  --synth-pad FILE     write the demo's input pad (unprocessed) and stop
  --editor-png FILE    draw Gatewright's editor as it looks for --program N (default 1)
                       with --bank FILE.fxb (default: the factory bank beside the plug-in),
                       --param and --pattern, off-screen by the editor's own code, and stop;
                       by default the mono plug-in's 100 % Classic window
  --scale PERCENT      the editor picture at 100, 125, 150, 175 or 200 %
  --look L             the editor picture's look: classic or clear (as Gatewright Stereo
                       draws them)
  --stats              print the time of the whole render and of the plug-in's processing
  --quiet              no progress bar and no summary
  --help, --version

A whole folder at once:
  --out-dir DIR        render every INPUT into DIR under its own name (its extension
                       changed when --format says so); a folder INPUT gives its audio files
  --recursive          take the audio files of sub-folders too (written into DIR itself)
  --jobs N             files rendered at once (default: one per core); each file comes out
                       exactly as a render of it alone would

Files are safe: an output that is the input (by any name or link) or a folder or device is
refused before anything is read; the outputs and the plot are written to temporary files
and moved into place only when all of them are complete, so a failure, a full disk or an
interruption (Ctrl+C, SIGTERM, SIGHUP: exit status 130, 143, 129) leaves no half-written
file and an older file of the same name as it was.

Exit codes:
  0 done   1 usage error   2 input or bank missing or unreadable   3 unsupported format
  4 plug-in does not load   5 unknown parameter   6 value out of range
  7 output cannot be written   8 some files of a batch failed (the summary says which)
  9 the tool itself failed (out of memory): nothing is left behind

Changes from the first renderer (scripts written for it need these):
  --program counts from 1 (1..30, as hosts show programs); it counted from 0.
  --pattern counts from 0 (0..9, as the panel's buttons show); it counted from 1.
  --list numbers programs 1..30. Stereo files go into a two-input plug-in as a pair, and
  through Gatewright Stereo by default: --dual-mono renders one instance per channel.

Examples:
  gatewright-render --demo demo.wav --plot demo.png
  gatewright-render --bpm 96 --program 4 loop.wav loop-gated.wav
  gatewright-render --bpm 140 --start -4 --loop 0,16 --param Shuffle=0.4 in.flac out.flac
  gatewright-render --bpm 124 --program 12 --out-dir gated/ loops/
  gatewright-render --plugin /usr/lib/vst/ZamComp-vst.so --bits 24 vocal.wav vocal-comp.wav
)";
}

namespace {

// Positions need the bar length, which --timesig may give later: kept as written and read
// once every option is in.
struct Later {
  // Empty means not given, and a repeated option replaces the earlier text.
  std::string start, loop;
  // Repeatable options keep their texts in the order given.
  std::vector<std::string> tempoAt, stopAt;
  // The words that are no options; chooseMode() decides how many are allowed and what each one is.
  std::vector<std::string> positional;
};

// One option: its names, whether it takes a value, and what it does with it. Each answers
// kExitOk or an exit code with `error`.
using Apply = std::function<int(Options&, Later&, const std::string& value, std::string& error)>;
// A row of the table. `apply` runs at once, in command-line order, and for an option without a
// value it is handed an empty string.
struct Option {
  const char* name;
  const char* alias;  // "" for none
  bool takesValue;
  Apply apply;
};

// --- one helper per kind of value ---

Apply flag(bool Options::*member) {
  // The pointer to member lets one lambda serve any bool of Options. It can only switch on, so
  // giving such an option twice changes nothing.
  return [member](Options& o, Later&, const std::string&, std::string&) {
    o.*member = true;
    return kExitOk;
  };
}

// Stores the text unchecked; a later use of the same option wins.
Apply text(std::string Options::*member) {
  return [member](Options& o, Later&, const std::string& v, std::string&) {
    o.*member = v;
    return kExitOk;
  };
}

// Nothing is checked at this point: a malformed position is reported by applyPositions(), after
// the remaining options have been read.
Apply later(std::string Later::*member) {
  return [member](Options&, Later& l, const std::string& v, std::string&) {
    l.*member = v;
    return kExitOk;
  };
}

// Appends instead of replacing, for the options that may be repeated.
Apply laterList(std::vector<std::string> Later::*member) {
  return [member](Options&, Later& l, const std::string& v, std::string&) {
    (l.*member).push_back(v);
    return kExitOk;
  };
}

// A whole number in [lo, hi] stored through `store`; `what` names it in messages.
Apply count(const char* option, long lo, long hi, std::function<void(Options&, long)> store) {
  // Captures by copy, since the lambda lives on in the table after this call has returned;
  // `option` is copied as a pointer only, so it must be a string literal or live as long. The
  // casts to int give every return the same type, as a lambda without a written return type needs.
  return [=](Options& o, Later&, const std::string& v, std::string& error) {
    long n;
    // Text that is no number and a number outside the limits end with different exit codes: for
    // --threads, "x" is a usage error and "300" is out of range.
    if (!parseInt(v, n)) {
      error = std::string(option) + " takes a whole number " + std::to_string(lo) + ".." +
              std::to_string(hi) + ", not '" + v + "'";
      return static_cast<int>(kExitUsage);
    }
    if (n < lo || n > hi) {
      error = std::string(option) + " " + v + " is out of range " + std::to_string(lo) + ".." +
              std::to_string(hi);
      return static_cast<int>(kExitOutOfRange);
    }
    // Reached only with lo <= n <= hi, so the narrowing casts in the table's store functions rest
    // on the limits given there.
    store(o, n);
    return static_cast<int>(kExitOk);
  };
}

// A number in [lo, hi] (of `unit`) stored through `at`.
Apply number(const char* option, double lo, double hi, const char* unit,
             std::function<double&(Options&)> at) {
  // `at` returns a reference to the field to fill, and it is called only after both checks, so a
  // refused value leaves the field as it was. Both limits are allowed values: --bpm takes 1 and
  // 999 themselves.
  return [=](Options& o, Later&, const std::string& v, std::string& error) {
    double x;
    if (!parseDouble(v, x)) {
      error = std::string(option) + " takes " + unit + ", not '" + v + "'";
      return static_cast<int>(kExitUsage);
    }
    if (x < lo || x > hi) {
      // snprintf cuts the text to the buffer's size instead of running past it; the units used in
      // the table are short words.
      char range[96];
      std::snprintf(range, sizeof range, " is out of range %g..%g (%s)", lo, hi, unit);
      error = std::string(option) + " " + v + range;
      return static_cast<int>(kExitOutOfRange);
    }
    at(o) = x;
    return static_cast<int>(kExitOk);
  };
}

// One of a fixed set of words, each with what it does.
template <typename T>
Apply choice(const char* option, std::vector<std::pair<const char*, T>> words, int failCode,
             std::function<void(Options&, T)> store) {
  // Compares exactly, case included, and gathers the words it passes so that the message can list
  // them all when none fits. The failure code comes from the caller because the options differ: a
  // bad --scale is out of range, a bad --bits is unsupported. Callers write T out, since neither a
  // braced list nor a lambda lets the compiler deduce it.
  return [=](Options& o, Later&, const std::string& v, std::string& error) {
    std::string listed;
    for (const auto& w : words) {
      if (v == w.first) {
        store(o, w.second);
        return static_cast<int>(kExitOk);
      }
      listed += (listed.empty() ? "" : ", ") + std::string(w.first);
    }
    error = std::string(option) + " takes " + listed + ", not '" + v + "'";
    return failCode;
  };
}

// --- values of their own kind ---

int applyFormat(Options& o, Later&, const std::string& v, std::string& error) {
  // An empty name means that the word was not recognised; a recognised container can still be
  // unavailable. Both cases end in the same message, which lists what can be used.
  o.format = containerNamed(v);
  if (o.format.empty() || !containerAvailable(o.format)) {
    error = "unsupported output format '" + v + "'; " + availableContainers();
    return kExitUnsupported;
  }
  return kExitOk;
}

// Checks the form, then the index, then the value, and appends the setting only when all have
// passed.
int applyParam(Options& o, Later&, const std::string& v, std::string& error) {
  // Splits at the last '=', so a name may contain one itself: "A=B=0.5" sets "A=B" to 0.5. An '='
  // in first place would leave no name and is refused.
  const std::size_t eq = v.rfind('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--param takes NAME=VALUE or INDEX=VALUE, not '" + v + "'";
    return kExitUsage;
  }
  ParamSetting p;
  p.target = v.substr(0, eq);
  long index;
  // A target that reads as a whole number is taken as an index, never as a name. Otherwise `index`
  // keeps its default and the text in `target` identifies the parameter.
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
  // Both ends are allowed. The message quotes the text as typed, not the parsed number.
  if (p.value < 0.0 || p.value > 1.0) {
    error = "the value of parameter " + p.target + " is out of range 0..1: " + v.substr(eq + 1);
    return kExitOutOfRange;
  }
  // Settings are kept in command-line order, repeats included.
  o.params.push_back(p);
  return kExitOk;
}

// Needs exactly two whole numbers and stores them only when both are in range, so the pair in
// `transport` stays consistent. applyPositions() divides by the denominator, which the check below
// keeps from being zero.
int applyTimeSignature(Options& o, Later&, const std::string& v, std::string& error) {
  const auto parts = split(v, '/');
  long n, d;
  if (parts.size() != 2 || !parseInt(parts[0], n) || !parseInt(parts[1], d)) {
    error = "--timesig takes N/D, not '" + v + "'";
    return kExitUsage;
  }
  // The numerator may be 1..64 and the denominator a power of two up to 32: 6/8 passes, while 4/3
  // and 4/64 do not.
  if (n < 1 || n > 64 || (d != 1 && d != 2 && d != 4 && d != 8 && d != 16 && d != 32)) {
    error = "time signature " + v + " is out of range";
    return kExitOutOfRange;
  }
  o.transport.timeSigNumerator = static_cast<std::int32_t>(n);
  o.transport.timeSigDenominator = static_cast<std::int32_t>(d);
  return kExitOk;
}

// Replaces the default list and that of an earlier --block. As split() gives at least one part and
// each part must parse, success means that the list is not empty.
int applyBlocks(Options& o, Later&, const std::string& v, std::string& error) {
  o.blocks.clear();
  for (const std::string& part : split(v, ',')) {
    long n;
    if (!parseInt(part, n)) {
      error = "--block takes sizes like 512 or 64,100,1, not '" + v + "'";
      return kExitUsage;
    }
    // The shift binds tighter than the comparison, so the limit is 1048576, the number in the
    // message.
    if (n < 1 || n > 1 << 20) {
      error = "block size " + part + " is out of range 1..1048576";
      return kExitOutOfRange;
    }
    o.blocks.push_back(static_cast<std::int32_t>(n));
  }
  return kExitOk;
}

// Programs count from 1, as hosts show them; the plug-in's own count is checked once loaded.
int applyProgram(Options& o, Later& l, const std::string& v, std::string& error) {
  // Zero and negative numbers are caught here for a message that explains the counting. Text that
  // is no number fails parseInt() and passes on to count(), which words that error.
  long n;
  if (parseInt(v, n) && n < 1) {
    error = "--program counts from 1 (programs 1..30, as hosts show them), not " + v;
    return kExitOutOfRange;
  }
  // Stored from 0: --program 1 becomes 0 and --program 30 becomes 29. The upper limit only keeps
  // the number well inside an int.
  return count("--program", 1, 1000000,
               [](Options& x, long p) { x.program = static_cast<int>(p - 1); })(o, l, v, error);
}

// Built on the first call and kept until the program ends, so pointers to its rows stay valid in
// parseOptions(). A new option needs a row here and its lines in usageText(); one that depends on
// the bar length should go through Later.
const std::vector<Option>& optionTable() {
  static const std::vector<Option> table = {
      {"--help", "-h", false, flag(&Options::help)},
      {"--version", "", false, flag(&Options::version)},
      {"--list", "", false, flag(&Options::list)},
      {"--demo", "", false, flag(&Options::demo)},
      {"--quiet", "-q", false, flag(&Options::quiet)},
      {"--stats", "", false, flag(&Options::stats)},
      {"--accumulate", "", false, flag(&Options::accumulate)},
      {"--dual-mono", "", false, flag(&Options::dualMono)},
      {"--recursive", "-r", false, flag(&Options::recursive)},
      {"--stopped", "", false,
       [](Options& o, Later&, const std::string&, std::string&) {
         // flag() does not fit here: it sets a direct member of Options to true, and this one
         // clears a member of `transport`.
         o.transport.playing = false;
         return static_cast<int>(kExitOk);
       }},
      {"--plugin", "", true, text(&Options::plugin)},
      {"--bank", "", true, text(&Options::bank)},
      {"--plot", "", true, text(&Options::plot)},
      {"--synth-pad", "", true, text(&Options::synthPad)},
      {"--editor-png", "", true, text(&Options::editorPng)},
      {"--out-dir", "", true, text(&Options::outDir)},
      {"--format", "", true, applyFormat},
      {"--bits", "", true,
       choice<Encoding>("--bits",
                        {{"8", Encoding::pcm8},
                         {"16", Encoding::pcm16},
                         {"24", Encoding::pcm24},
                         {"32", Encoding::pcm32},
                         {"float", Encoding::float32},
                         {"32f", Encoding::float32}},
                        kExitUnsupported, [](Options& o, Encoding e) { o.encoding = e; })},
      {"--program", "", true, applyProgram},
      {"--scale", "", true,
       choice<int>("--scale",
                   {{"100", 100}, {"125", 125}, {"150", 150}, {"175", 175}, {"200", 200}},
                   kExitOutOfRange, [](Options& o, int percent) { o.editorScale = percent; })},
      {"--look", "", true,
       choice<bool>("--look", {{"classic", false}, {"clear", true}}, kExitUnsupported,
                    [](Options& o, bool clear) { o.editorClearLook = clear; })},
      {"--pattern", "", true,
       count("--pattern", 0, 9, [](Options& o, long n) { o.pattern = static_cast<int>(n); })},
      {"--jobs", "-j", true,
       count("--jobs", 1, 256, [](Options& o, long n) { o.jobs = static_cast<int>(n); })},
      {"--threads", "", true,
       count("--threads", 1, 256, [](Options& o, long n) { o.threads = static_cast<int>(n); })},
      {"--param", "", true, applyParam},
      {"--bpm", "", true,
       [](Options& o, Later& l, const std::string& v, std::string& error) {
         // Lets chooseMode() tell a tempo that was asked for from the default, even when the two
         // are equal. Setting it before the check does no harm, as a refused value ends the parse.
         o.bpmGiven = true;
         return number("--bpm", 1.0, 999.0, "bpm",
                       [](Options& x) -> double& { return x.transport.bpm; })(o, l, v, error);
       }},
      {"--tail", "", true,
       number("--tail", 0.0, 3600.0, "seconds", [](Options& o) -> double& { return o.tail; })},
      {"--play-at", "", true,
       [](Options& o, Later& l, const std::string& v, std::string& error) {
         // number() needs a place to write to, so it is given this local and called at once, while
         // the captured reference is still valid. The time joins the list only after it has
         // passed.
         double seconds = 0;
         const int code = number("--play-at", 0.0, 1e9, "seconds",
                                 [&](Options&) -> double& { return seconds; })(o, l, v, error);
         if (code == kExitOk) o.transport.plays.push_back({seconds});
         return code;
       }},
      {"--timesig", "", true, applyTimeSignature},
      {"--block", "", true, applyBlocks},
      {"--host", "", true,
       choice<host::TimeMode>("--host",
                              {{"full", host::TimeMode::full},
                               {"tempo-at", host::TimeMode::tempoAt},
                               {"none", host::TimeMode::none}},
                              kExitUsage, [](Options& o, host::TimeMode m) { o.timeMode = m; })},
      {"--product", "", true,
       [](Options& o, Later&, const std::string& v, std::string&) {
         o.product = v;
         return static_cast<int>(kExitOk);
       }},
      {"--tempo-at", "", true, laterList(&Later::tempoAt)},
      {"--stop-at", "", true, laterList(&Later::stopAt)},
      {"--start", "", true, later(&Later::start)},
      {"--loop", "", true, later(&Later::loop)},
  };
  return table;
}

// The positions kept for the end, now that the bar length is known.
int applyPositions(Options& o, const Later& l, std::string& error) {
  // A beat is a quarter note here, so the bar length depends on the denominator too: 4/4 gives 4
  // and 6/8 gives 6 * 4.0 / 8 = 3, which puts 2:1 at beat 3. This must run after the whole command
  // line is read, because --timesig may follow the options that use it.
  const double bar = o.transport.timeSigNumerator * 4.0 / o.transport.timeSigDenominator;
  const int beatsPerBar = static_cast<int>(std::lround(bar));
  // The empty text is tested first, so without --start the default start beat stays.
  if (!l.start.empty() && !parsePosition(l.start, beatsPerBar, o.transport.startBeat)) {
    error = "--start takes beats or BAR:BEAT, not '" + l.start + "'";
    return kExitUsage;
  }
  if (!l.loop.empty()) {
    // The comma separates the two ends, and each may be in either form: "0,5:1" in 4/4 loops from
    // beat 0 to beat 16.
    const auto parts = split(l.loop, ',');
    if (parts.size() != 2 || !parsePosition(parts[0], beatsPerBar, o.transport.loopStartBeat) ||
        !parsePosition(parts[1], beatsPerBar, o.transport.loopEndBeat)) {
      error = "--loop takes FROM,TO, not '" + l.loop + "'";
      return kExitUsage;
    }
    // An end equal to the start is refused too, since a loop of no length would have nowhere to
    // go.
    if (!(o.transport.loopEndBeat > o.transport.loopStartBeat)) {
      error = "the loop's end must come after its start: " + l.loop;
      return kExitOutOfRange;
    }
    // Switched on only after both ends have been read and compared.
    o.transport.loop = true;
  }
  for (const std::string& t : l.tempoAt) {
    // The part before the '=' may itself be BAR:BEAT: "3:1=90" in 4/4 is 90 bpm from beat 8.
    const std::size_t eq = t.rfind('=');
    host::TempoChange c{};
    if (eq == std::string::npos || !parsePosition(t.substr(0, eq), beatsPerBar, c.beat) ||
        !parseDouble(t.substr(eq + 1), c.bpm)) {
      error = "--tempo-at takes POS=BPM, not '" + t + "'";
      return kExitUsage;
    }
    // The same limits as for --bpm, so a change of one range should be made to both.
    if (c.bpm < 1.0 || c.bpm > 999.0) {
      error = "tempo " + t.substr(eq + 1) + " bpm is out of range 1..999";
      return kExitOutOfRange;
    }
    // Changes are appended in the order given and are not sorted by position here.
    o.transport.tempoChanges.push_back(c);
  }
  for (const std::string& s : l.stopAt) {
    // More than two parts are refused, and parts[0] exists because split() returns at least one.
    const auto parts = split(s, ',');
    host::StopEvent e{};
    if (parts.size() > 2 || !parsePosition(parts[0], beatsPerBar, e.beat) ||
        (parts.size() == 2 && !parseDouble(parts[1], e.pauseSeconds))) {
      error = "--stop-at takes POS or POS,SECONDS, not '" + s + "'";
      return kExitUsage;
    }
    // A negative pause from the user is refused so that it cannot be taken for the mark set below.
    // Zero is allowed.
    if (parts.size() == 2 && e.pauseSeconds < 0) {
      error = "the pause of --stop-at " + s + " is out of range";
      return kExitOutOfRange;
    }
    // -1 marks a stop without a pause length, as distinct from a pause of 0 seconds: "8" stores -1
    // and "8,0" stores 0.
    if (parts.size() == 1) e.pauseSeconds = -1;
    o.transport.stops.push_back(e);
  }
  return kExitOk;
}

// The mode the options ask for, and the file names it takes.
int chooseMode(Options& o, const std::vector<std::string>& names, std::string& error) {
  // For the modes that take no file names. The captures are references, which is sound because the
  // lambda is used only inside this function.
  const auto noNames = [&](Mode mode, const char* option) {
    o.mode = mode;
    if (names.empty()) return static_cast<int>(kExitOk);
    error = std::string(option) + " takes no other file names";
    return static_cast<int>(kExitUsage);
  };
  // The order of these tests is the precedence when several mode options are given: --list beats
  // --synth-pad, then come --editor-png, --demo and --out-dir, and a single render is what
  // remains.
  if (o.list) return noNames(Mode::list, "--list");
  if (!o.synthPad.empty()) return noNames(Mode::synthPad, "--synth-pad");
  if (!o.editorPng.empty()) return noNames(Mode::editorPicture, "--editor-png");
  if (o.demo) {
    o.mode = Mode::demo;
    // The demo makes its own input, so its one name is the output, and an output folder
    // contradicts that.
    if (names.size() != 1 || !o.outDir.empty()) {
      error = "--demo takes one file name, the output (e.g. --demo demo.wav)";
      return kExitUsage;
    }
    o.output = names[0];
    // Matches the tempo at which the demo pad is synthesised (kDemoBpm in Demo.h); were the two to
    // differ, the gate would drift against the chord changes. An explicit --bpm still wins.
    if (!o.bpmGiven) o.transport.bpm = 128.0;
    return kExitOk;
  }
  if (!o.outDir.empty()) {
    o.mode = Mode::batch;
    if (names.empty()) {
      error = "--out-dir " + o.outDir + " needs input files or folders";
      return kExitUsage;
    }
    if (!o.plot.empty()) {
      error = "--plot draws one render: it does not go with --out-dir";
      return kExitUsage;
    }
    // Names are passed on as written, folders among them; nothing is looked up on disk here.
    o.inputs = names;
    return kExitOk;
  }
  o.mode = Mode::single;
  // An accepted --jobs is at least 1, so a value above 0 shows that it was given. Both options are
  // refused here instead of being silently ignored.
  if (o.recursive || o.jobs > 0) {
    error = std::string(o.recursive ? "--recursive" : "--jobs") + " goes with --out-dir";
    return kExitUsage;
  }
  // The order matters: the first name is read and the second is written. The message for a wrong
  // count points to --out-dir, as several inputs are a likely cause.
  if (names.size() != 2) {
    error = names.empty() ? "no input and output given (see --help)"
                          : "expected INPUT and OUTPUT, got " + std::to_string(names.size()) +
                                " file names (for many inputs: --out-dir DIR INPUT...)";
    return kExitUsage;
  }
  o.input = names[0];
  o.output = names[1];
  return kExitOk;
}

}  // namespace

// On failure `o` holds whatever was applied before the bad word, so use it only when the answer is
// kExitOk. Options take effect from left to right, and for a single-valued option the last one
// wins.
int parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  Later later;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "--" ends the options: every word after it is a file name, even one that begins with
    // a dash.
    if (optionsEnded) {
      later.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Names must match in full, so "--bpm=96" is unknown and has to be written as two words. The
    // test of the alias's first character keeps an empty word from matching every option that has
    // no alias; such a word goes to the file names.
    const Option* option = nullptr;
    for (const Option& candidate : optionTable())
      if (a == candidate.name || (candidate.alias[0] && a == candidate.alias)) option = &candidate;
    if (!option) {
      // A lone "-" counts as a file name. Any other undeclared word with a leading dash is
      // refused, so that a mistyped option is not taken for a file.
      if (a.size() > 1 && a[0] == '-' && a != "-") {
        error = "unknown option " + a + " (see --help)";
        return kExitUsage;
      }
      later.positional.push_back(a);
      continue;
    }
    std::string value;
    if (option->takesValue) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return kExitUsage;
      }
      // The next word is taken whatever it looks like, which is what lets "--start -4" work.
      // Advancing `i` keeps the loop from reading it again as an option or a file name.
      value = args[++i];
    }
    const int code = option->apply(o, later, value, error);
    if (code != kExitOk) return code;
  }
  // Answered before positions and file names are checked, so --help alone succeeds; it wins over
  // --version. A bad option anywhere on the line has already ended the parse by then.
  if (o.help || o.version) {
    o.mode = o.help ? Mode::help : Mode::version;
    return kExitOk;
  }
  // Positions come first, so a malformed one is reported even when the file names are wrong as
  // well.
  const int code = applyPositions(o, later, error);
  return code != kExitOk ? code : chooseMode(o, later.positional, error);
}

}  // namespace render
