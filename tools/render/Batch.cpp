/*
 * Turns a list of files and folders into a plan of input and output pairs, then renders the plan
 * on several threads and prints one table at the end. The output folder and the plug-in settings
 * are checked first, so a fault there ends the run before the first file is started. After that
 * the workers draw indices from a shared counter, and item i, its result and its progress sit at
 * the same index throughout. Progress is shared under a lock; the results are read only once the
 * threads have been joined.
 */
#include "tools/render/Batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/stat.h>

#include "host/Render.h"
#include "tools/render/AudioFile.h"
#include "tools/render/FileFacts.h"
#include "tools/render/Interruption.h"
#include "tools/render/PluginSetup.h"
#include "tools/render/Progress.h"
#include "tools/render/RenderJob.h"
#include "tools/render/TextWidth.h"

#if defined(_WIN32)
#include <direct.h>
#endif

namespace render {
namespace {

// In a ChunkRing, 4 slots give a wake batch of max(1, min(4, 4 - 2 - 4)) = 1, so the writer is
// woken for each rendered chunk.
constexpr int kBatchRingSlots = 4;

// Appends to `files` and goes down into sub-folders when asked. A folder that cannot be listed
// adds nothing and its error is dropped, so at the top level it ends up reported like one without
// audio files. Names containing ".part" are passed over.
void collect(const std::string& folder, bool recursive, std::vector<std::string>& files) {
  std::vector<std::string> names;
  std::string error;
  if (!listFolder(folder, names, error)) return;
  for (const std::string& name : names) {
    const std::string path = joinPath(folder, name);
    const FileFacts f = inspectPath(path);
    if (f.folder && recursive) collect(path, recursive, files);
    if (f.regular && isAudioFileName(name) && name.find(".part") == std::string::npos)
      files.push_back(path);
  }
}

// Only the last extension is replaced: "take.1.wav" keeps "take.1". A name whose only dot comes
// first, such as ".wav", is kept whole and the new extension is appended.
std::string outputNameFor(const std::string& input, const std::string& format) {
  std::string name = nameOf(input);
  if (format.empty()) return name;
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + "." +
         extensionOf(format);
}

// Makes a single level, so the parent must exist; on failure the reason is left in errno for the
// caller.
bool makeFolder(const std::string& path) {
#if defined(_WIN32)
  return _mkdir(path.c_str()) == 0;
#else
  return mkdir(path.c_str(), 0777) == 0;
#endif
}

// The negated test also catches NaN, so silence and NaN both print "-inf" and log10 never sees
// zero. A peak of 0.5 gives "-6.0".
std::string decibels(float peak) {
  if (!(peak > 0.0f)) return "-inf";
  char t[16];
  std::snprintf(t, sizeof t, "%.1f", 20.0 * std::log10(static_cast<double>(peak)));
  return t;
}

}  // namespace

std::vector<BatchItem> planBatch(const Options& o) {
  std::vector<BatchItem> items;
  for (const std::string& input : o.inputs) {
    const FileFacts f = inspectPath(input);
    if (f.folder) {
      std::vector<std::string> files;
      collect(input, o.recursive, files);
      if (files.empty())
        items.push_back({input, "", "the folder " + input + " holds no audio files"});
      for (const std::string& file : files) items.push_back({file, "", ""});
    } else {
      items.push_back({input, "", ""});
    }
  }
  // Among items without a problem each output is unique, because two workers writing one path
  // would clash. With a/x.wav and b/x.wav the first keeps the output and the second gets the
  // problem; a third x.wav would name the first as well.
  for (std::size_t i = 0; i < items.size(); ++i) {
    BatchItem& item = items[i];
    if (!item.problem.empty()) continue;
    item.output = joinPath(o.outDir, outputNameFor(item.input, o.format));
    for (std::size_t j = 0; j < i; ++j)
      if (items[j].output == item.output && items[j].problem.empty())
        item.problem = "its output " + item.output + " is already that of " + items[j].input;
  }
  return items;
}

int renderBatch(const Options& o) {
  const auto begin = std::chrono::steady_clock::now();
  const FileFacts dir = inspectPath(o.outDir);
  if (!dir.exists && !makeFolder(o.outDir)) {
    std::fprintf(stderr, "gatewright-render: %s\n",
                 withSystemReason("cannot make the output folder " + o.outDir, errno).c_str());
    return kExitOutputUnwritable;
  }
  if (dir.exists && !dir.folder) {
    std::fprintf(stderr, "gatewright-render: --out-dir %s is not a folder\n", o.outDir.c_str());
    return kExitOutputUnwritable;
  }
  std::string error;
  // The plug-in loaded once with the settings before any file starts, so that a fault every
  // file would share (the plug-in, a parameter, a program) is told once, with its own code.
  ConfiguredPlugin probe;
  const int settingsCode = configureOne(o, probe, error);
  if (settingsCode != kExitOk) {
    std::fprintf(stderr, "gatewright-render: %s\n", error.c_str());
    return settingsCode;
  }
  // The probe's rack is let go before the files start; the jobs get their libraries through
  // `library` below.
  probe.rack.reset();

  const std::vector<BatchItem> items = planBatch(o);
  expectOutputs(items.size());
  std::vector<JobResult> results(items.size());
  // hardware_concurrency may answer 0 when it cannot tell, hence the floor of 1. The count is also
  // capped by the files: 3 files on 8 cores take 3 workers.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers =
      std::min<std::size_t>(items.size(), o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : cores);

  ProgressLine line(!o.quiet && ProgressLine::toTerminal());
  std::mutex progressLock;
  std::vector<double> done(items.size(), 0.0);
  std::size_t finished = 0;
  // Overall progress is the mean of the files' fractions: with 4 files at 1, 1, 0.5 and 0 it shows
  // 2.5 / 4 = 0.625 and "2/4 files".
  auto report = [&](std::size_t index, double fraction) {
    double sum = 0.0;
    std::size_t complete;
    {
      std::lock_guard<std::mutex> lock(progressLock);
      done[index] = fraction;
      for (double d : done) sum += d;
      complete = finished;
    }
    line.show(sum / static_cast<double>(items.size()),
              std::to_string(complete) + "/" + std::to_string(items.size()) + " files");
  };

  // One library per plug-in for the whole batch: loading and unloading it for every file
  // would cost more than many a file's render.
  std::mutex setupLock;
  std::map<std::string, std::unique_ptr<host::PluginModule>> libraries;
  // The map has no lock of its own, so calls must come one at a time; setupLock travels in the
  // same JobSpec. A failed open leaves the slot null, so the next file tries again and gets its
  // own reason. The map owns the modules, so the pointers hold until the batch returns.
  const auto library = [&](const std::string& path, std::string& why) -> const host::PluginModule* {
    auto& slot = libraries[path];
    if (!slot) slot = host::PluginModule::open(path, why);
    return slot.get();
  };
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (;;) {
      // Each index goes to exactly one worker, so results[i] needs no lock; the vector is sized
      // beforehand and never grows.
      const std::size_t i = next.fetch_add(1);
      if (i >= items.size()) return;
      if (!items[i].problem.empty()) {
        results[i].code = kExitInputMissing;
        results[i].error = items[i].problem;
      } else {
        JobSpec spec;
        spec.input = items[i].input;
        spec.output = items[i].output;
        spec.setupLock = &setupLock;
        spec.library = library;
        // A ring of a few chunks (a ring's memory is made anew for every file); with files
        // side by side, which are the batch's parallelism, each renders on one thread.
        spec.ringSlots = kBatchRingSlots;
        if (workers > 1 && o.threads <= 0) spec.threads = 1;
        spec.progress = [&, i](double fraction) { report(i, fraction); };
        Options single = o;
        single.mode = Mode::single;
        results[i] = renderFile(single, spec);
      }
      {
        // Counted before the report so that the line includes this file. The lock must be released
        // first, since report takes the same mutex and would deadlock.
        std::lock_guard<std::mutex> lock(progressLock);
        ++finished;
      }
      report(i, 1.0);
    }
  };
  std::vector<std::thread> threads;
  // The calling thread is a worker too, so one thread fewer is started.
  for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  line.finish(std::to_string(items.size()) + "/" + std::to_string(items.size()) + " files");

  std::size_t failures = 0;
  for (const JobResult& r : results) failures += r.code != kExitOk;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // Told after the join, in the plan's order rather than the order of finishing, and even with
  // quiet set.
  for (std::size_t i = 0; i < items.size(); ++i)
    for (const std::string& w : results[i].warnings)
      std::fprintf(stderr, "gatewright-render: warning: %s\n", w.c_str());
  if (!o.quiet) {
    // At least the 4 columns of the heading "file", at most 60 so that one long path does not
    // stretch the whole table.
    std::size_t width = 4;
    for (const BatchItem& item : items) width = std::max(width, textColumns(item.input));
    width = std::min<std::size_t>(width, 60);
    const auto name = [&](const std::string& text) { return padToColumns(text, width); };
    std::printf("%s  %8s  %8s  %8s  %7s  %s\n", name("file").c_str(), "length", "peak in",
                "peak out", "time", "result");
    for (std::size_t i = 0; i < items.size(); ++i) {
      const JobResult& r = results[i];
      if (r.code == kExitOk) {
        char length[32];
        std::snprintf(length, sizeof length, "%.2f s",
                      static_cast<double>(r.frames) / r.sampleRate);
        std::printf("%s  %8s  %5s dB  %5s dB  %5.2f s  wrote %s\n", name(items[i].input).c_str(),
                    length, decibels(r.peakIn).c_str(), decibels(r.peakOut).c_str(), r.seconds,
                    items[i].output.c_str());
      } else {
        std::printf("%s  %8s  %8s  %8s  %7s  FAILED: %s\n", name(items[i].input).c_str(), "-", "-",
                    "-", "-", r.error.c_str());
      }
    }
    std::printf("%zu of %zu files rendered into %s in %.2f s, %zu at once%s\n",
                items.size() - failures, items.size(), o.outDir.c_str(), seconds, workers,
                failures ? "; some files failed" : "");
  }
  // Failures go to stderr even when the table is printed, so they still show with quiet set or
  // stdout redirected.
  if (failures) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (results[i].code != kExitOk)
        std::fprintf(stderr, "gatewright-render: %s failed: %s\n", items[i].input.c_str(),
                     results[i].error.c_str());
    std::fprintf(stderr, "gatewright-render: some files failed (%zu of %zu)\n", failures,
                 items.size());
    return kExitSomeFailed;
  }
  return kExitOk;
}

}  // namespace render
