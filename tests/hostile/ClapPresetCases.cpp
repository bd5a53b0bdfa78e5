// The preset-discovery factory of Gatewright.clap under calls in any order and with any
// arguments: providers made with no indexer, a pre-release one or one without its calls,
// ids that name no provider, providers initialised twice or never and destroyed in any
// order, metadata asked of other location kinds and locations, through no receiver or
// receivers without their optional calls, and receivers that stop the listing at any
// preset. Each call has its defined answer and a stopped listing calls nothing more.
#include "tests/hostile/ClapPresetCases.h"

#include <memory>
#include <string>
#include <vector>

#include "host/ClapModule.h"
#include "host/ClapPresetIndex.h"
#include "host/ExecutablePath.h"

namespace hostile {
namespace {

constexpr std::size_t kFactoryPresets = 30;

const host::ClapModule* clapFile(std::string& error) {
  static std::unique_ptr<host::ClapModule> module =
      host::ClapModule::open(host::executableFolder() + "/Gatewright.clap", error);
  return module.get();
}

std::string randomText(Random& random) {
  std::string text;
  const std::uint32_t length = random.below(40);
  for (std::uint32_t i = 0; i < length; ++i) text += static_cast<char>(1 + random.below(255));
  return text;
}

bool CLAP_ABI refuseLocation(const clap_preset_discovery_indexer_t*,
                             const clap_preset_discovery_location_t*) {
  return false;
}

struct LiveProvider {
  const clap_preset_discovery_provider_t* provider;
  bool initTakesLocation;  // whether its indexer takes the one location
  std::unique_ptr<host::ClapIndexer> indexer;
};

}  // namespace

void clapPresetDiscoveryCalls(Random& random, CaseLog& log) {
  std::string error;
  const host::ClapModule* module = clapFile(error);
  if (!module) return log.fail("no CLAP file: " + error);
  const clap_plugin_entry_t& entry = module->entry();
  const char* ids[] = {CLAP_PRESET_DISCOVERY_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT};
  const auto* factory =
      static_cast<const clap_preset_discovery_factory_t*>(entry.get_factory(random.pick(ids)));
  if (!factory) return log.fail("no preset-discovery factory");
  const std::string wrongId = randomText(random);
  if (entry.get_factory(wrongId.c_str()) != nullptr && wrongId != CLAP_PLUGIN_FACTORY_ID)
    log.fail("a factory for the id '" + wrongId + "'");
  const char* provider = factory->get_descriptor(factory, 0)->id;

  // The indexers a case hands out: ours, a pre-release one, one without declare_location,
  // one that refuses every location.
  host::ClapIndexer ours;
  clap_preset_discovery_indexer_t preRelease = *ours.indexer(), without = *ours.indexer(),
                                  refusing = *ours.indexer();
  preRelease.clap_version = {0, static_cast<uint32_t>(random.below(20)), 0};
  without.declare_location = nullptr;
  refusing.declare_location = refuseLocation;

  std::vector<LiveProvider> live;
  const int rounds = 20 + static_cast<int>(random.below(60));
  for (int round = 0; round < rounds; ++round) {
    log.tried();
    const std::string at = "round " + std::to_string(round) + ": ";
    const std::uint32_t ops[] = {0, 0, 1, 2, 2, 2, 2, 3, 4};  // metadata asked most often
    switch (random.pick(ops)) {
      case 0: {  // create
        // Mostly a usable indexer and the provider's id, so that providers live.
        const int which = random.chance(0.5) ? 1 : static_cast<int>(random.below(5));
        std::unique_ptr<host::ClapIndexer> own;
        const clap_preset_discovery_indexer_t* indexer = nullptr;
        if (which == 1) {
          own = std::make_unique<host::ClapIndexer>();
          indexer = own->indexer();
        }
        if (which == 2) indexer = &preRelease;
        if (which == 3) indexer = &without;
        if (which == 4) indexer = &refusing;
        const std::string other =
            random.chance(0.5) ? randomText(random) : std::string(provider) + "+";
        const int idKind = random.chance(0.5) ? 0 : static_cast<int>(random.below(3));
        const char* id = idKind == 0 ? provider : idKind == 1 ? other.c_str() : nullptr;
        const bool expected = indexer && which != 2 && idKind == 0;
        const clap_preset_discovery_provider_t* made = factory->create(factory, indexer, id);
        if ((made != nullptr) != expected)
          log.fail(at + "create answered " + (made ? "a provider" : "none") + " for indexer " +
                   std::to_string(which) + ", id kind " + std::to_string(idKind));
        if (made && live.size() < 4) {
          live.push_back({made, which == 1, std::move(own)});
        } else if (made) {
          made->destroy(made);
        }
        break;
      }
      case 1: {  // init, possibly again
        if (live.empty()) break;
        LiveProvider& p = live[random.below(static_cast<uint32_t>(live.size()))];
        if (p.indexer) p.indexer->declaring = true;
        const bool ready = p.provider->init(p.provider);
        if (p.indexer) p.indexer->declaring = false;
        if (ready != p.initTakesLocation)
          log.fail(at + "init answered " + (ready ? "true" : "false"));
        if (p.indexer && !p.indexer->errors.empty()) log.fail(at + p.indexer->errors.front());
        break;
      }
      case 2: {  // get_metadata, with or without init first
        if (live.empty()) break;
        LiveProvider& p = live[random.below(static_cast<uint32_t>(live.size()))];
        const uint32_t kinds[] = {CLAP_PRESET_DISCOVERY_LOCATION_FILE,
                                  CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                  CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, 2, UINT32_MAX};
        const uint32_t kind = random.pick(kinds);
        const std::string text = randomText(random);
        const char* location = random.chance(0.6) ? nullptr : text.c_str();
        const std::size_t accept = random.chance(0.5) ? SIZE_MAX : random.below(35);
        host::ClapMetadataRecorder recorder(accept);
        clap_preset_discovery_metadata_receiver_t receiver = *recorder.receiver();
        // Optional calls left out at random; begin_preset too, now and then.
        if (random.chance(0.3)) receiver.add_plugin_id = nullptr;
        if (random.chance(0.3)) receiver.set_flags = nullptr;
        if (random.chance(0.3)) receiver.add_creator = nullptr;
        if (random.chance(0.3)) receiver.on_error = nullptr;
        if (random.chance(0.1)) receiver.begin_preset = nullptr;
        const bool noReceiver = random.chance(0.1);
        const bool listable = kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && !location &&
                              !noReceiver && receiver.begin_preset;
        const bool ok =
            p.provider->get_metadata(p.provider, kind, location, noReceiver ? nullptr : &receiver);
        const std::size_t listed = accept < kFactoryPresets ? accept : kFactoryPresets;
        const std::size_t begun = accept < kFactoryPresets ? accept + 1 : kFactoryPresets;
        if (ok != listable)
          log.fail(at + "get_metadata of kind " + std::to_string(kind) + " answered " +
                   (ok ? "true" : "false"));
        else if (recorder.presets.size() != (listable ? listed : 0) ||
                 recorder.beginCalls != (listable ? begun : 0))
          log.fail(at + std::to_string(recorder.beginCalls) + " begin_preset calls, " +
                   std::to_string(recorder.presets.size()) + " presets, accepting " +
                   std::to_string(accept));
        if (!recorder.errors.empty()) log.fail(at + recorder.errors.front());
        log.tried(recorder.beginCalls);
        break;
      }
      case 3: {  // destroy one, in any order
        if (live.empty()) break;
        const std::size_t i = random.below(static_cast<uint32_t>(live.size()));
        live[i].provider->destroy(live[i].provider);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      case 4: {  // descriptors by any index
        const uint32_t index = random.chance(0.3) ? 0 : static_cast<uint32_t>(random.next());
        const bool there = factory->get_descriptor(factory, index) != nullptr;
        if (there != (index == 0) || factory->count(factory) != 1)
          log.fail(at + "descriptor " + std::to_string(index) + (there ? " given" : " missing"));
        break;
      }
    }
  }
  for (LiveProvider& p : live) p.provider->destroy(p.provider);
  if (!ours.errors.empty()) log.fail(ours.errors.front());
}

}  // namespace hostile
