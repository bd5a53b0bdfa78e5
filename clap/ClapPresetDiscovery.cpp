#include "clap/ClapPresetDiscovery.h"

#include <cstdio>
#include <cstring>

#include "core/Edition.h"
#include "core/FactoryProgramNames.h"

namespace gw {

const char kClapFactoryPresetsProvider[] = "com.brightloom.gatewright.factory-programs";

namespace {

// One provider for both editions: the factory programs are the same for both, so a host
// that files presets by plug-in shows the 30 under each, each preset listed once, with one
// location and one load key whichever edition loads it.
const clap_preset_discovery_provider_descriptor_t kDescriptor{
    CLAP_VERSION_INIT, kClapFactoryPresetsProvider, "Gatewright factory programs", kVendor};

const clap_preset_discovery_location_t kLocation{CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT,
                                                 "Factory programs",
                                                 CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};

// A provider record with the indexer it was made for.
struct Provider {
  clap_preset_discovery_provider_t record;
  const clap_preset_discovery_indexer_t* indexer;
};

const clap_preset_discovery_indexer_t* indexerOf(const clap_preset_discovery_provider_t* p) {
  return static_cast<const Provider*>(p->provider_data)->indexer;
}

bool CLAP_ABI providerInit(const clap_preset_discovery_provider_t* p) {
  const clap_preset_discovery_indexer_t* indexer = indexerOf(p);
  return indexer->declare_location && indexer->declare_location(indexer, &kLocation);
}

void CLAP_ABI providerDestroy(const clap_preset_discovery_provider_t* p) {
  delete static_cast<Provider*>(p->provider_data);
}

// Every preset names both editions and says it is factory content; the receiver's optional
// calls are skipped where a host left them out.
bool CLAP_ABI providerMetadata(const clap_preset_discovery_provider_t*, uint32_t kind,
                               const char* location,
                               const clap_preset_discovery_metadata_receiver_t* receiver) {
  if (kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location || !receiver ||
      !receiver->begin_preset)
    return false;
  FactoryProgramNames programs;
  readFactoryProgramNames(programs);
  if (programs.count == 0) {
    if (receiver->on_error) receiver->on_error(receiver, 0, "the built-in factory bank is damaged");
    return false;
  }
  for (int i = 0; i < programs.count; ++i) {
    char key[12];
    std::snprintf(key, sizeof key, "%d", i);
    // A receiver that answers false wants no more: that is no failure of ours.
    if (!receiver->begin_preset(receiver, programs.names[i], key)) return true;
    if (receiver->add_plugin_id) {
      for (const Edition* edition : kEditions) {
        const clap_universal_plugin_id_t id{"clap", edition->clapId};
        receiver->add_plugin_id(receiver, &id);
      }
    }
    if (receiver->set_flags)
      receiver->set_flags(receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    if (receiver->add_creator) receiver->add_creator(receiver, kVendor);
  }
  return true;
}

const void* CLAP_ABI providerExtension(const clap_preset_discovery_provider_t*, const char*) {
  return nullptr;
}

uint32_t CLAP_ABI factoryCount(const clap_preset_discovery_factory_t*) { return 1; }

const clap_preset_discovery_provider_descriptor_t* CLAP_ABI
factoryDescriptor(const clap_preset_discovery_factory_t*, uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}

// Nothing is declared here: the indexer hears from the provider in its init only.
const clap_preset_discovery_provider_t* CLAP_ABI
factoryCreate(const clap_preset_discovery_factory_t*,
              const clap_preset_discovery_indexer_t* indexer, const char* id) {
  if (!indexer || !id || !clap_version_is_compatible(indexer->clap_version) ||
      std::strcmp(id, kClapFactoryPresetsProvider) != 0)
    return nullptr;
  auto* provider = new Provider{
      {&kDescriptor, nullptr, providerInit, providerDestroy, providerMetadata, providerExtension},
      indexer};
  provider->record.provider_data = provider;
  return &provider->record;
}

const clap_preset_discovery_factory_t kFactory{factoryCount, factoryDescriptor, factoryCreate};

}  // namespace

const clap_preset_discovery_factory_t* clapPresetDiscoveryFactory() { return &kFactory; }

}  // namespace gw
