/*
 * Walks a CLAP file's preset-discovery factory as a host would and gathers what its providers
 * declare and report into one ClapPresetIndex. indexClapPresets makes a fresh indexer per
 * provider, runs the provider's init so that its declarations land in that indexer, then asks for
 * the metadata of each location inside the plug-in with a fresh recorder. The plug-in calls back
 * through C function tables whose data pointer leads back to the C++ object. Errors are collected
 * as text beside the results, so one refusing provider does not end the walk.
 */
#include "host/ClapPresetIndex.h"

#include <cstring>

namespace host {
namespace {

std::string text(const char* s) { return s ? s : ""; }

}  // namespace

// The comparison is exact, abi included: with abi "clap" and id "a.b" only an entry "clap:a.b"
// fits, and a preset that named no plug-in fits none.
bool ClapPreset::fits(const char* abi, const std::string& id) const {
  const std::string wanted = std::string(abi) + ":" + id;
  for (const std::string& p : pluginIds)
    if (p == wanted) return true;
  return false;
}

// --- the metadata receiver ----------------------------------------------------------------

ClapMetadataRecorder::ClapMetadataRecorder(std::size_t acceptPresets) : accept_(acceptPresets) {
  // The callbacks are static functions, so this pointer is their only way to the object. It is
  // also why the class cannot be copied: a copy's table would still point at the first recorder.
  receiver_.receiver_data = this;
  receiver_.on_error = onError;
  receiver_.begin_preset = beginPreset;
  receiver_.add_plugin_id = addPluginId;
  receiver_.set_soundpack_id = setSoundpack;
  receiver_.set_flags = setFlags;
  receiver_.add_creator = addCreator;
  receiver_.set_description = setDescription;
  receiver_.set_timestamps = setTimestamps;
  receiver_.add_feature = addFeature;
  receiver_.add_extra_info = addExtraInfo;
}

ClapMetadataRecorder& ClapMetadataRecorder::of(const clap_preset_discovery_metadata_receiver_t* r) {
  return *static_cast<ClapMetadataRecorder*>(r->receiver_data);
}

// The preset a describing call belongs to; null (and an error) before any begin_preset or
// after the receiver asked to stop.
ClapPreset* ClapMetadataRecorder::current(const char* call) {
  if (refused_) {
    errors.push_back(std::string(call) + " after begin_preset answered false");
    return nullptr;
  }
  if (presets.empty()) {
    errors.push_back(std::string(call) + " before begin_preset");
    return nullptr;
  }
  // Describing calls carry no preset of their own and so apply to the last one begun. The pointer
  // holds only until the next push_back to presets.
  return &presets.back();
}

// Does not go through current(), so an error is accepted before the first preset and after a
// refusal too. Number 2 with a null message is stored as "on_error 2: ".
void CLAP_ABI ClapMetadataRecorder::onError(const clap_preset_discovery_metadata_receiver_t* r,
                                            int32_t os, const char* message) {
  of(r).errors.push_back("on_error " + std::to_string(os) + ": " + text(message));
}

bool CLAP_ABI ClapMetadataRecorder::beginPreset(const clap_preset_discovery_metadata_receiver_t* r,
                                                const char* name, const char* key) {
  ClapMetadataRecorder& self = of(r);
  ++self.beginCalls;
  if (self.refused_) {
    self.errors.push_back("begin_preset after it answered false");
    return false;
  }
  // The limit is checked before anything is stored: with accept_ 2 the third call sets refused_
  // and answers false, leaving two presets and beginCalls at 3. That refusal is no error; a fourth
  // call is.
  if (self.presets.size() >= self.accept_) {
    self.refused_ = true;
    return false;
  }
  ClapPreset preset;
  preset.name = text(name);
  preset.loadKey = text(key);
  self.presets.push_back(preset);
  return true;
}

void CLAP_ABI ClapMetadataRecorder::addPluginId(const clap_preset_discovery_metadata_receiver_t* r,
                                                const clap_universal_plugin_id_t* id) {
  ClapMetadataRecorder& self = of(r);
  ClapPreset* p = self.current("add_plugin_id");
  if (!p) return;
  if (!id || !id->abi || !id->id) return self.errors.push_back("add_plugin_id without an id");
  p->pluginIds.push_back(std::string(id->abi) + ":" + id->id);
}

void CLAP_ABI ClapMetadataRecorder::setSoundpack(const clap_preset_discovery_metadata_receiver_t* r,
                                                 const char*) {
  of(r).current("set_soundpack_id");
}

void CLAP_ABI ClapMetadataRecorder::setFlags(const clap_preset_discovery_metadata_receiver_t* r,
                                             uint32_t flags) {
  if (ClapPreset* p = of(r).current("set_flags")) {
    // flagsSet tells an explicit 0 from no call at all, which indexClapPresets needs when it
    // decides whether the location's flags apply.
    p->flagsSet = true;
    p->flags = flags;
  }
}

void CLAP_ABI ClapMetadataRecorder::addCreator(const clap_preset_discovery_metadata_receiver_t* r,
                                               const char* creator) {
  if (ClapPreset* p = of(r).current("add_creator")) p->creators.push_back(text(creator));
}

void CLAP_ABI ClapMetadataRecorder::setDescription(
    const clap_preset_discovery_metadata_receiver_t* r, const char* description) {
  if (ClapPreset* p = of(r).current("set_description")) p->description = text(description);
}

void CLAP_ABI ClapMetadataRecorder::setTimestamps(
    const clap_preset_discovery_metadata_receiver_t* r, clap_timestamp, clap_timestamp) {
  of(r).current("set_timestamps");
}

void CLAP_ABI ClapMetadataRecorder::addFeature(const clap_preset_discovery_metadata_receiver_t* r,
                                               const char* feature) {
  if (ClapPreset* p = of(r).current("add_feature")) p->features.push_back(text(feature));
}

void CLAP_ABI ClapMetadataRecorder::addExtraInfo(const clap_preset_discovery_metadata_receiver_t* r,
                                                 const char*, const char*) {
  of(r).current("add_extra_info");
}

// --- the indexer --------------------------------------------------------------------------

ClapIndexer::ClapIndexer() {
  indexer_.clap_version = CLAP_VERSION_INIT;
  indexer_.name = "Gatewright test host";
  indexer_.vendor = "brightloom";
  indexer_.url = "";
  indexer_.version = "1";
  indexer_.indexer_data = this;
  indexer_.declare_filetype = declareFiletype;
  indexer_.declare_location = declareLocation;
  indexer_.declare_soundpack = declareSoundpack;
  indexer_.get_extension = extension;
}

ClapIndexer& ClapIndexer::of(const clap_preset_discovery_indexer_t* i) {
  return *static_cast<ClapIndexer*>(i->indexer_data);
}

bool CLAP_ABI ClapIndexer::declareFiletype(const clap_preset_discovery_indexer_t* i,
                                           const clap_preset_discovery_filetype_t* filetype) {
  ClapIndexer& self = of(i);
  if (!self.declaring) self.errors.push_back("declare_filetype outside init");
  if (!filetype || !filetype->name) return false;
  self.filetypes.push_back(text(filetype->file_extension));
  return true;
}

bool CLAP_ABI ClapIndexer::declareLocation(const clap_preset_discovery_indexer_t* i,
                                           const clap_preset_discovery_location_t* location) {
  ClapIndexer& self = of(i);
  if (!self.declaring) self.errors.push_back("declare_location outside init");
  if (!location || !location->name) return false;
  // A PLUGIN location has no text; a FILE location must have one.
  const bool plugin = location->kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN;
  // The equality refuses both mismatches: PLUGIN with a text compares true with true, FILE without
  // one false with false. Kinds above PLUGIN are refused first.
  if (location->kind > CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN ||
      plugin == (location->location != nullptr))
    return false;
  ClapPresetLocation l;
  l.provider = self.provider;
  l.flags = location->flags;
  l.name = location->name;
  l.kind = location->kind;
  l.hasLocation = location->location != nullptr;
  l.location = text(location->location);
  self.locations.push_back(l);
  return true;
}

bool CLAP_ABI ClapIndexer::declareSoundpack(const clap_preset_discovery_indexer_t* i,
                                            const clap_preset_discovery_soundpack_t* soundpack) {
  ClapIndexer& self = of(i);
  if (!self.declaring) self.errors.push_back("declare_soundpack outside init");
  if (!soundpack || !soundpack->id || !soundpack->name) return false;
  self.soundpacks.push_back(soundpack->id);
  return true;
}

const void* CLAP_ABI ClapIndexer::extension(const clap_preset_discovery_indexer_t*, const char*) {
  // No extension is offered, whatever id is asked for.
  return nullptr;
}

// --- the index ----------------------------------------------------------------------------

std::vector<ClapPreset> ClapPresetIndex::forPlugin(const std::string& clapId) const {
  std::vector<ClapPreset> fitting;
  for (const ClapPreset& p : presets)
    if (p.fits("clap", clapId)) fitting.push_back(p);
  return fitting;
}

ClapPresetIndex indexClapPresets(const clap_plugin_entry_t& entry) {
  ClapPresetIndex index;
  const auto* factory = static_cast<const clap_preset_discovery_factory_t*>(
      entry.get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
  // Second try, for plug-ins that know the factory only under the compatibility id.
  if (!factory)
    factory = static_cast<const clap_preset_discovery_factory_t*>(
        entry.get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT));
  // A factory lacking one of the functions called below counts as none: the index comes back empty
  // with hasFactory false.
  if (!factory || !factory->count || !factory->get_descriptor || !factory->create) return index;
  index.hasFactory = true;
  const uint32_t count = factory->count(factory);
  for (uint32_t i = 0; i < count; ++i) {
    const clap_preset_discovery_provider_descriptor_t* d = factory->get_descriptor(factory, i);
    if (!d || !d->id) {
      index.errors.push_back("provider " + std::to_string(i) + " has no descriptor");
      continue;
    }
    // One per provider, made before it: the provider is handed a pointer to this object, which
    // therefore has to live until destroy has run at the end of the round.
    ClapIndexer indexer;
    indexer.provider = d->id;
    const clap_preset_discovery_provider_t* provider =
        factory->create(factory, indexer.indexer(), d->id);
    if (!provider) {
      index.errors.push_back(indexer.provider + ": create refused");
      continue;
    }
    // Only init may declare; a declaration made during create or get_metadata ends up in
    // indexer.errors.
    indexer.declaring = true;
    const bool ready = provider->init(provider);
    indexer.declaring = false;
    if (ready) {
      index.providers.push_back(indexer.provider);
      for (const ClapPresetLocation& l : indexer.locations) {
        index.locations.push_back(l);
        if (l.kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) continue;
        ClapMetadataRecorder recorder;
        // A PLUGIN location has no path, hence the null. A failure is noted, yet presets reported
        // before it are still taken over below.
        if (!provider->get_metadata(provider, l.kind, nullptr, recorder.receiver()))
          index.errors.push_back(indexer.provider + ": get_metadata of '" + l.name + "' failed");
        for (ClapPreset& p : recorder.presets) {
          p.provider = indexer.provider;
          p.locationKind = l.kind;
          // Flags set by the provider win, even 0. With location flags 1 and no set_flags call the
          // preset gets 1.
          if (!p.flagsSet) p.flags = l.flags;
          index.presets.push_back(p);
        }
        for (const std::string& e : recorder.errors)
          index.errors.push_back(indexer.provider + ": " + e);
      }
    } else {
      index.errors.push_back(indexer.provider + ": init refused");
    }
    // Read after the metadata calls so that late declarations are noted as well. The destroy below
    // also runs after a refused init, since create did hand out a provider.
    for (const std::string& e : indexer.errors) index.errors.push_back(indexer.provider + ": " + e);
    provider->destroy(provider);
  }
  return index;
}

}  // namespace host
