/*
 * Gives the fuzz targets a loaded plug-in and instances ready for audio. The first call of
 * installedPlugin() copies and loads the module, and later calls return the same object. A bank
 * must be written before instantiate() for the new instance to find it, after which
 * processAndReadBack() exercises that instance. Set-up errors exit with status 1, whereas a
 * plug-in that refuses its own chunk aborts, which the fuzzer records as a crash.
 */
#include "tests/fuzz/InstalledPlugin.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void giveUp(const std::string& why) {
  std::fprintf(stderr, "fuzz target set-up failed: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

InstalledPlugin::InstalledPlugin() {
  std::error_code error;
  // The process id in the name keeps fuzzers running side by side out of each other's folders.
  folder_ = (fs::temp_directory_path(error) /
             ("gatewright-fuzz-" + std::to_string(static_cast<long>(getpid()))))
                .string();
  fs::create_directories(folder_, error);
  if (error) giveUp("cannot create " + folder_ + ": " + error.message());
  const fs::path built = GW_FUZZ_PLUGIN_PATH;
  const std::string copy = (fs::path(folder_) / built.filename()).string();
  fs::copy_file(built, copy, fs::copy_options::overwrite_existing, error);
  if (error) giveUp("cannot copy the plug-in: " + error.message());
  std::string why;
  library_ = host::PluginLibrary::open(copy, why);
  if (!library_) giveUp("cannot load the plug-in: " + why);
}

InstalledPlugin::~InstalledPlugin() {
  // Members are destroyed only after this body, so the library is released by hand before its file
  // is deleted.
  library_.reset();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void InstalledPlugin::writeBank(const std::uint8_t* data, std::size_t size) const {
  const std::string path = folder_ + "/BLM-Gatewright-default.fxb";
  // A cleaner of temporary folders may have taken the folder meanwhile; the loaded plug-in
  // still looks there.
  std::error_code ignored;
  fs::create_directories(folder_, ignored);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) giveUp("cannot write " + path + ": " + std::strerror(errno));
  // An empty input skips the write and leaves the file that "wb" has truncated, so a bank of zero
  // bytes is tested too.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) giveUp("cannot write " + path);
  std::fclose(file);
}

std::unique_ptr<host::Plugin> InstalledPlugin::instantiate(host::Host& host) const {
  host.setRecordAudioQueries(false);
  std::unique_ptr<host::Plugin> plugin = host.instantiate(*library_);
  if (!plugin) giveUp("the entry point gave no effect");
  plugin->open();
  plugin->setSampleRate(44100.0f);
  // The same length as kFrames in processAndReadBack(); raise both together.
  plugin->setBlockSize(256);
  plugin->resume();
  return plugin;
}

const InstalledPlugin& installedPlugin() {
  // Destroyed at normal exit, which removes the folder; an abort skips that and leaves it behind.
  static InstalledPlugin plugin;
  return plugin;
}

void processAndReadBack(host::Plugin& plugin) {
  constexpr int kFrames = 256;
  static float in0[kFrames], in1[kFrames], out0[kFrames], out1[kFrames];
  // A square wave with a period of 32 samples, about 1378 Hz at 44.1 kHz.
  for (int i = 0; i < kFrames; ++i) in0[i] = in1[i] = (i % 32 < 16) ? 0.5f : -0.5f;
  float* inputs[] = {in0, in1};
  float* outputs[] = {out0, out1};
  plugin.processReplacing(inputs, outputs, kFrames);
  plugin.process(inputs, outputs, kFrames);
  for (int index = -2; index < 562; ++index) plugin.getParameter(index);
  plugin.programName();
  for (const bool program : {false, true}) {
    const std::vector<std::uint8_t> chunk = plugin.chunk(program);
    if (plugin.setChunk(chunk, program) != 1) {
      std::fprintf(stderr, "the plug-in refused its own %s chunk\n", program ? "program" : "bank");
      std::abort();
    }
  }
}

}  // namespace fuzz
