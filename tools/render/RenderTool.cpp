// gatewright-render: the command line parsed, then one function per mode.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/BankFile.h"
#include "host/ExecutablePath.h"
#include "host/Render.h"
#include "model/Parameters.h"
#include "plugin/EditorPicture.h"
#include "tools/render/AudioFile.h"
#include "tools/render/Batch.h"
#include "tools/render/Demo.h"
#include "tools/render/FileFacts.h"
#include "tools/render/Interruption.h"
#include "tools/render/Options.h"
#include "tools/render/OutputFiles.h"
#include "tools/render/PluginSetup.h"
#include "tools/render/Png.h"
#include "tools/render/Progress.h"
#include "tools/render/RenderJob.h"
#include "tools/render/RenderTool.h"
#include "vst2/GateEffect.h"

namespace render {
namespace {

// Runs one invocation of the command-line tool: runRender parses the arguments, picks one function
// by mode, and that function's result becomes the exit code. Failures go through fail, which
// prints one line to stderr and hands the code back, so a mode can report and return in one
// statement. The pad and the editor picture are written here directly: each reserves a temporary,
// writes into it and commits it as the last step that can fail. File and demo renders are passed
// on to renderFile, batches to renderBatch.
int fail(int code, const std::string& message) {
  std::fprintf(stderr, "gatewright-render: %s\n", message.c_str());
  return code;
}

// --synth-pad: the demo's input, unprocessed.
int writeSynthPad(const Options& o) {
  OutputFiles files;
  std::string error;
  // Reserved before the pad is synthesised, so an output that cannot be written is reported
  // without doing that work first.
  const std::string temporary = files.reserve(o.synthPad, {}, error);
  if (temporary.empty()) return fail(kExitOutputUnwritable, error);
  const AudioData pad = synthesiseDemoPad();
  AudioFormat format;
  if (chooseOutputFormat(o.synthPad, o.format, o.encoding, {"wav", Encoding::pcm24}, pad.sampleRate,
                         format, error) != FormatChoice::ok)
    return fail(kExitUnsupported, error);
  std::unique_ptr<AudioSink> sink;
  AudioError e = openAudioSink(temporary, format, pad.sampleRate,
                               static_cast<int>(pad.channels.size()), pad.frames(), sink, error);
  // Samples are written only once the sink is open. Both steps share one result, so the two checks
  // below cover opening and writing alike.
  if (e == AudioError::none) e = writeAll(*sink, pad, error);
  // Split from the other errors because the exit code differs: here the format cannot hold the
  // result, below the file could not be written.
  if (e == AudioError::unsupported) return fail(kExitUnsupported, error);
  if (e != AudioError::none)
    return fail(kExitOutputUnwritable, "cannot write " + o.synthPad + ": " + error);
  return files.commit(error) ? kExitOk : fail(kExitOutputUnwritable, error);
}

// The index of the parameter of that name (case and spaces ignored); -1 when there is none.
int parameterNamed(gw::GateEffect& effect, const std::string& name) {
  // "Gate Time" and "gatetime" both become "gatetime"; other characters, hyphens included, still
  // count. The cast to unsigned char is needed because tolower is undefined for negative char
  // values.
  const auto squeeze = [](const std::string& t) {
    std::string out;
    for (char c : t)
      if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  for (int i = 0; i < gw::kNumParameters; ++i) {
    char text[64] = {};
    effect.getParameterName(i, text);
    // The first match wins if two names squeeze to the same text.
    if (squeeze(text) == squeeze(name)) return i;
  }
  return -1;
}

// --editor-png: the editor linked into this tool, drawn for a program of a bank with the
// parameters and pattern asked for.
int drawEditor(const Options& o) {
  const std::string bankPath =
      o.bank.empty() ? joinPath(host::pluginFolder(), "BLM-Gatewright-default.fxb") : o.bank;
  // A bank named by --bank must be read; without one, a default bank that cannot be read
  // (missing, or no regular file of a bank's size) leaves the programs' defaults.
  std::vector<std::uint8_t> bank;
  std::string bankError;
  if (!host::readBankBytes(bankPath, bank, bankError)) {
    if (!o.bank.empty()) return fail(kExitInputMissing, bankError);
    bank.clear();
  }
  // Programs count from 0 here and from 1 in messages: a negative value means none was asked for
  // and gives the first, and 29 is the one reported as 30.
  const int program = o.program < 0 ? 0 : o.program;
  if (program >= 30) return fail(kExitOutOfRange, "--program must be 1..30 for the editor picture");
  // Like every output: never over the files the tool reads, and only under a picture's name.
  std::vector<FileFacts> reads;
  // The bank is listed even when it could not be read above. The same list serves both the check
  // below and the reservation.
  for (const auto& read : {std::make_pair(bankPath, "the bank"),
                           std::make_pair(host::defaultPluginPath(), "the plug-in"),
                           std::make_pair(host::stereoPluginPath(), "the plug-in")}) {
    reads.push_back(inspectPath(read.first));
    reads.back().role = read.second;
  }
  // Both checks on the destination run before anything is reserved or drawn.
  std::string error = destinationProblem(o.editorPng, reads);
  if (!error.empty()) return fail(kExitOutputUnwritable, error);
  error = pictureNameProblem(o.editorPng, "--editor-png");
  if (!error.empty()) return fail(kExitUnsupported, error);
  OutputFiles files;
  const std::string temporary = files.reserve(o.editorPng, reads, error);
  if (temporary.empty()) return fail(kExitOutputUnwritable, error);
  gw::EditorPicture picture;
  std::string unknown;
  char programName[64] = {};
  // Handed to drawEditorPicture to change the effect before it is drawn. It returns nothing, so a
  // setting that names no parameter is passed out through `unknown`.
  const auto adjust = [&](gw::GateEffect& effect) {
    effect.getProgramName(programName);
    for (const ParamSetting& s : o.params) {
      // A setting carries either an index or, when that is negative, a name to look up. The range
      // check after it covers both.
      const int index = s.index >= 0 ? s.index : parameterNamed(effect, s.target);
      if (index < 0 || index >= gw::kNumParameters) {
        unknown = s.target;
        // Stops at the first bad setting; the later ones and the pattern are not applied, and the
        // picture is given up below.
        return;
      }
      effect.setParameter(index, static_cast<float>(s.value));
    }
    if (o.pattern >= 0) effect.selectPattern(gw::kFirstPatternButton + o.pattern);
  };
  gw::EditorPictureStyle style;
  style.scalePercent = o.editorScale;
  style.look = o.editorClearLook ? gw::Look::clear : gw::Look::classic;
  if (!gw::drawEditorPicture(bank, program, picture, error, adjust, style))
    return fail(kExitInputMissing, error);
  // Looked at after drawing, since adjust cannot fail by itself, but before writePng, so no
  // picture is written with some settings left out.
  if (!unknown.empty())
    return fail(kExitUnknownParameter,
                "the plug-in has no parameter '" + unknown + "' (see --list)");
  if (!writePng(temporary, picture.width, picture.height, picture.pixels, error))
    return fail(kExitOutputUnwritable, error);
  if (!files.commit(error)) return fail(kExitOutputUnwritable, error);
  if (!o.quiet)
    std::printf("wrote %s: the editor of program %d '%s'%s, %d x %d pixels\n", o.editorPng.c_str(),
                program + 1, programName, bank.empty() ? " (no bank: the programs' defaults)" : "",
                picture.width, picture.height);
  return kExitOk;
}

// --list: one instance after the settings (bank, program, parameters) are applied.
int listPlugin(const Options& o) {
  ConfiguredPlugin plugin;
  std::string error;
  // The rack is used only after kExitOk; `plugin` stays in scope while the list is printed from
  // its instance.
  const int code = configureOne(o, plugin, error);
  if (code != kExitOk) return fail(code, error);
  printList(plugin.rack->instance(0), plugin.path);
  return kExitOk;
}

// One input (or the demo) into one output, with its plot.
int renderSingle(const Options& o) {
  expectOutputs(1);
  // Declared before the job because the progress callback holds a reference to it and is called
  // from a render thread.
  ProgressLine line(!o.quiet && ProgressLine::toTerminal());
  JobSpec spec;
  spec.input = o.input;
  spec.output = o.output;
  spec.plot = o.plot;
  spec.progress = [&](double fraction) { line.show(fraction); };
  const JobResult r = renderFile(o, spec);
  // Ends the progress line before warnings, errors or the summary are printed.
  line.finish();
  // Printed before the result is checked, so a failed job still shows its warnings; --quiet does
  // not silence them.
  for (const std::string& w : r.warnings)
    std::fprintf(stderr, "gatewright-render: warning: %s\n", w.c_str());
  if (r.code != kExitOk) return fail(r.code, r.error);
  if (!o.quiet) std::printf("%s\n", r.summary.c_str());
  if (o.stats) std::printf("%s\n", r.stats.c_str());
  return kExitOk;
}

}  // namespace

int runRender(const std::vector<std::string>& args) {
  Options o;
  std::string error;
  const int parsed = parseOptions(args, o, error);
  if (parsed != kExitOk) return fail(parsed, error);
  // Installed before a mode runs, and so before the first temporary file is reserved.
  installInterruptCleanup(kExitFailed);
  // Caught here, an exception unwinds the run: its temporary files are removed on the way.
  try {
    // Every case returns, so the kExitUsage at the end is reached only by a mode that has no case
    // here.
    switch (o.mode) {
      case Mode::help: std::fputs(usageText().c_str(), stdout); return kExitOk;
      case Mode::version: std::printf("gatewright-render %s\n", kToolVersion); return kExitOk;
      case Mode::synthPad: return writeSynthPad(o);
      case Mode::editorPicture: return drawEditor(o);
      case Mode::list: return listPlugin(o);
      case Mode::batch: return renderBatch(o);
      case Mode::demo:
      case Mode::single: return renderSingle(o);
    }
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come first to give this
    // message.
    return fail(kExitFailed, "out of memory: nothing was written");
  } catch (const std::exception& e) {
    return fail(kExitFailed, std::string(e.what()) + ": nothing was written");
  }
  return kExitUsage;
}

}  // namespace render
