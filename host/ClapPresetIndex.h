// A host's preset indexer for CLAP files: the file's preset-discovery factory, each of its
// providers made with our indexer, the locations they declare, and the presets their
// get_metadata reports through our metadata receiver, all without a plug-in being made.
// Presets inside the plug-in file (location kind PLUGIN) are listed; file and folder
// locations are recorded but not crawled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "clap/ClapAbi.h"

namespace host {

struct ClapPresetLocation {
  std::string provider;  // the declaring provider's id
  std::uint32_t flags = 0;
  std::string name;
  std::uint32_t kind = 0;
  bool hasLocation = false;  // a location text was given (a PLUGIN location gives none)
  std::string location;
};

// One preset as the receiver heard it.
struct ClapPreset {
  std::string provider;
  std::uint32_t locationKind = 0;
  bool hasLocation = false;
  std::string location;
  std::string name;
  std::string loadKey;
  std::vector<std::string> pluginIds;  // "abi:id", e.g. "clap:com.brightloom.gatewright"
  bool flagsSet = false;
  std::uint32_t flags = 0;  // the location's when the provider set none
  std::vector<std::string> creators;
  std::vector<std::string> features;
  std::string description;
  bool fits(const char* abi, const std::string& id) const;
};

// Our metadata receiver: records every preset of one get_metadata call; answers false to
// begin_preset once `acceptPresets` presets have begun (a host that wants no more).
class ClapMetadataRecorder {
 public:
  explicit ClapMetadataRecorder(std::size_t acceptPresets = SIZE_MAX);
  ClapMetadataRecorder(const ClapMetadataRecorder&) = delete;
  ClapMetadataRecorder& operator=(const ClapMetadataRecorder&) = delete;
  const clap_preset_discovery_metadata_receiver_t* receiver() const { return &receiver_; }

  std::vector<ClapPreset> presets;
  std::vector<std::string> errors;  // on_error messages, and calls that broke the rules
  std::size_t beginCalls = 0;       // begin_preset calls, the refused ones included

 private:
  ClapPreset* current(const char* call);
  static ClapMetadataRecorder& of(const clap_preset_discovery_metadata_receiver_t* r);
  static void CLAP_ABI onError(const clap_preset_discovery_metadata_receiver_t* r, int32_t os,
                               const char* message);
  static bool CLAP_ABI beginPreset(const clap_preset_discovery_metadata_receiver_t* r,
                                   const char* name, const char* key);
  static void CLAP_ABI addPluginId(const clap_preset_discovery_metadata_receiver_t* r,
                                   const clap_universal_plugin_id_t* id);
  static void CLAP_ABI setSoundpack(const clap_preset_discovery_metadata_receiver_t* r,
                                    const char* id);
  static void CLAP_ABI setFlags(const clap_preset_discovery_metadata_receiver_t* r, uint32_t flags);
  static void CLAP_ABI addCreator(const clap_preset_discovery_metadata_receiver_t* r,
                                  const char* creator);
  static void CLAP_ABI setDescription(const clap_preset_discovery_metadata_receiver_t* r,
                                      const char* description);
  static void CLAP_ABI setTimestamps(const clap_preset_discovery_metadata_receiver_t* r,
                                     clap_timestamp created, clap_timestamp modified);
  static void CLAP_ABI addFeature(const clap_preset_discovery_metadata_receiver_t* r,
                                  const char* feature);
  static void CLAP_ABI addExtraInfo(const clap_preset_discovery_metadata_receiver_t* r,
                                    const char* key, const char* value);

  clap_preset_discovery_metadata_receiver_t receiver_{};
  std::size_t accept_;
  bool refused_ = false;  // begin_preset answered false: every later call breaks the rules
};

// Our indexer: records what a provider declares, and only while `declaring` is set (during
// the provider's init); a declaration at another time is recorded as an error.
class ClapIndexer {
 public:
  ClapIndexer();
  ClapIndexer(const ClapIndexer&) = delete;
  ClapIndexer& operator=(const ClapIndexer&) = delete;
  const clap_preset_discovery_indexer_t* indexer() const { return &indexer_; }

  std::string provider;  // the id declarations are filed under
  bool declaring = false;
  std::vector<ClapPresetLocation> locations;
  std::vector<std::string> filetypes;   // their extensions
  std::vector<std::string> soundpacks;  // their ids
  std::vector<std::string> errors;

 private:
  static ClapIndexer& of(const clap_preset_discovery_indexer_t* i);
  static bool CLAP_ABI declareFiletype(const clap_preset_discovery_indexer_t* i,
                                       const clap_preset_discovery_filetype_t* filetype);
  static bool CLAP_ABI declareLocation(const clap_preset_discovery_indexer_t* i,
                                       const clap_preset_discovery_location_t* location);
  static bool CLAP_ABI declareSoundpack(const clap_preset_discovery_indexer_t* i,
                                        const clap_preset_discovery_soundpack_t* soundpack);
  static const void* CLAP_ABI extension(const clap_preset_discovery_indexer_t*, const char*);

  clap_preset_discovery_indexer_t indexer_{};
};

struct ClapPresetIndex {
  bool hasFactory = false;             // the file answers a preset-discovery factory id
  std::vector<std::string> providers;  // the ids of the providers that were indexed
  std::vector<ClapPresetLocation> locations;
  std::vector<ClapPreset> presets;  // in the order the providers reported them
  std::vector<std::string> errors;  // refused providers, broken rules, on_error messages
  // The presets that name the plug-in `clapId`, in order.
  std::vector<ClapPreset> forPlugin(const std::string& clapId) const;
};

// Indexes the presets of an initialised CLAP entry.
ClapPresetIndex indexClapPresets(const clap_plugin_entry_t& entry);

}  // namespace host
