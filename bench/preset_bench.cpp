// What a host's preset indexer pays for Gatewright.clap's factory programs: the provider's
// listing of the 30 presets alone (a receiver that only counts), and the whole indexing of
// the file by our test host (factory, provider made and initialised, listing, destroy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/ClapModule.h"
#include "host/ClapPresetIndex.h"
#include "host/ExecutablePath.h"

namespace {

const host::ClapModule& clapFile() {
  static std::unique_ptr<host::ClapModule> module = [] {
    std::string error;
    auto m = host::ClapModule::open(host::executableFolder() + "/Gatewright.clap", error);
    if (!m) std::fprintf(stderr, "%s\n", error.c_str());
    return m;
  }();
  return *module;
}

int counted = 0;
bool CLAP_ABI countPreset(const clap_preset_discovery_metadata_receiver_t*, const char*,
                          const char*) {
  ++counted;
  return true;
}
void CLAP_ABI countId(const clap_preset_discovery_metadata_receiver_t*,
                      const clap_universal_plugin_id_t*) {
  ++counted;
}
void CLAP_ABI ignoreFlags(const clap_preset_discovery_metadata_receiver_t*, uint32_t) {}
void CLAP_ABI ignoreText(const clap_preset_discovery_metadata_receiver_t*, const char*) {}

// get_metadata of the plug-in location, per listing of all 30 presets.
void GatewrightClapPresets_metadata(benchmark::State& state) {
  const clap_plugin_entry_t& entry = clapFile().entry();
  const auto* factory = static_cast<const clap_preset_discovery_factory_t*>(
      entry.get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
  host::ClapIndexer indexer;
  indexer.declaring = true;
  const auto* provider =
      factory->create(factory, indexer.indexer(), factory->get_descriptor(factory, 0)->id);
  provider->init(provider);
  clap_preset_discovery_metadata_receiver_t receiver{};
  receiver.begin_preset = countPreset;
  receiver.add_plugin_id = countId;
  receiver.set_flags = ignoreFlags;
  receiver.add_creator = ignoreText;
  for (auto _ : state) {
    counted = 0;
    benchmark::DoNotOptimize(provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                                    nullptr, &receiver));
    benchmark::DoNotOptimize(counted);
  }
  state.counters["calls"] = counted;
  provider->destroy(provider);
}
BENCHMARK(GatewrightClapPresets_metadata)->Unit(benchmark::kMicrosecond);

// The whole index of the file, as the test host makes it for its programs.
void GatewrightClapPresets_index(benchmark::State& state) {
  const clap_plugin_entry_t& entry = clapFile().entry();
  std::size_t presets = 0;
  for (auto _ : state) {
    const host::ClapPresetIndex index = host::indexClapPresets(entry);
    presets = index.presets.size();
    benchmark::DoNotOptimize(presets);
  }
  state.counters["presets"] = static_cast<double>(presets);
}
BENCHMARK(GatewrightClapPresets_index)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
