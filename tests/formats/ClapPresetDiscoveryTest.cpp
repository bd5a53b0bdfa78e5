// The factory programs of Gatewright.clap as a host's preset browser finds them: through the
// file's preset-discovery factory, without a plug-in, named as the VST 2 edition names its
// programs, and loaded through preset-load by the listed key; and the factory's answers to
// bad calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/ClapInstance.h"
#include "host/ClapModule.h"
#include "host/ClapPresetIndex.h"
#include "host/ExecutablePath.h"
#include "host/PluginLibrary.h"
#include "host/Vst2Instance.h"

namespace {

// These ids name plug-ins, not the preset provider: the provider's create refuses the first of
// them below.
const char* const kMonoId = "com.brightloom.gatewright";
const char* const kStereoId = "com.brightloom.gatewright-stereo";

// A failure is only recorded here and null is returned, so each test asserts on the module before
// using it.
std::unique_ptr<host::ClapModule> openFile(const std::string& name = "Gatewright.clap") {
  std::string error;
  auto module = host::ClapModule::open(host::executableFolder() + "/" + name, error);
  EXPECT_NE(module, nullptr) << error;
  return module;
}

// The program names of the VST 2 edition, through its own test host.
std::vector<std::string> vst2ProgramNames(bool stereo) {
  std::string error;
  auto library = host::PluginLibrary::open(
      stereo ? host::stereoPluginPath() : host::defaultPluginPath(), error);
  EXPECT_NE(library, nullptr) << error;
  if (!library) return {};
  // The instance is made from `library`, which is declared earlier and so outlives it. Failures
  // return an empty list, which the callers' size checks turn into a failed test.
  auto vst2 = host::Vst2Instance::create(*library, {}, error);
  EXPECT_NE(vst2, nullptr) << error;
  if (!vst2) return {};
  std::vector<std::string> names;
  for (int i = 0; i < vst2->programCount(); ++i) {
    // programName speaks of the selected program, so each one is selected before its name is read.
    vst2->selectProgram(i);
    names.push_back(vst2->programName());
  }
  return names;
}

// The id is passed on unchanged and the answer may be null, so tests can ask for wrong ids too.
// The entry returns an untyped pointer; the cast is right only for ids of the preset-discovery
// factory.
const clap_preset_discovery_factory_t* discoveryFactory(const host::ClapModule& module,
                                                        const char* id) {
  return static_cast<const clap_preset_discovery_factory_t*>(module.entry().get_factory(id));
}

// The parameter is true for the stereo edition and false for the mono one.
class ClapPresetListing : public ::testing::TestWithParam<bool> {};

TEST_P(ClapPresetListing, ListsTheVst2EditionsProgramsInOrderForBothEditions) {
  const bool stereo = GetParam();
  auto module = openFile();
  ASSERT_NE(module, nullptr);
  const host::ClapPresetIndex& index = module->presets();
  EXPECT_TRUE(index.hasFactory);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(index.errors.empty()) << index.errors.front();
  ASSERT_EQ(index.locations.size(), 1u);
  const host::ClapPresetLocation& location = index.locations[0];
  EXPECT_EQ(location.kind, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN));
  EXPECT_FALSE(location.hasLocation);
  EXPECT_EQ(location.flags, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT));

  const std::vector<std::string> expected = vst2ProgramNames(stereo);
  // A fixed count, checked fatally: if the VST 2 side gave no names, comparing two empty lists
  // would otherwise pass without testing anything.
  ASSERT_EQ(expected.size(), 30u);
  const std::vector<host::ClapPreset> presets = index.forPlugin(stereo ? kStereoId : kMonoId);
  ASSERT_EQ(presets.size(), expected.size());
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const host::ClapPreset& p = presets[i];
    EXPECT_EQ(p.name, expected[i]) << i;
    // The load key is the program's index in decimal, "0" to "29", so the order of the list and
    // the keys must change together.
    EXPECT_EQ(p.loadKey, std::to_string(i));
    EXPECT_EQ(p.locationKind, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN));
    EXPECT_TRUE(p.flagsSet);
    EXPECT_EQ(p.flags, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT));
    EXPECT_TRUE(p.fits("clap", kMonoId) && p.fits("clap", kStereoId)) << "fits both editions";
  }
  // Both editions share the same entries: the whole index has 30 presets, not 30 for each edition.
  EXPECT_EQ(index.presets.size(), presets.size()) << "each preset is listed once";
}

// The instance's programs are the listed presets: each loads by its key and then names
// itself as the VST 2 edition names that program (its values: ClapBehaviourTest's presets).
TEST_P(ClapPresetListing, TheInstancesProgramsAreTheListedPresets) {
  const bool stereo = GetParam();
  auto module = openFile();
  ASSERT_NE(module, nullptr);
  std::string error;
  // The id picks the edition; the channel count stays 1 even for stereo.
  const clap_plugin_descriptor_t* d = module->choose(stereo ? kStereoId : kMonoId, 1);
  ASSERT_NE(d, nullptr);
  auto clap = host::ClapInstance::create(*module, *d, error);
  ASSERT_NE(clap, nullptr) << error;
  const std::vector<std::string> expected = vst2ProgramNames(stereo);
  ASSERT_EQ(clap->programCount(), static_cast<int>(expected.size()));
  // The last, the first and a middle program, out of order so that nothing depends on stepping
  // upwards. 13 must stay last, because the check after the refused programs expects it to be
  // still selected.
  for (int program : {29, 0, 13}) {
    ASSERT_TRUE(clap->selectProgram(program)) << program;
    EXPECT_EQ(clap->program(), program);
    EXPECT_EQ(clap->programName(), expected[static_cast<std::size_t>(program)]);
  }
  // The nearest indices outside 0 to 29.
  for (int program : {-1, 30}) EXPECT_FALSE(clap->selectProgram(program)) << program;
  EXPECT_EQ(clap->program(), 13) << "a refused program changes nothing";
  // The state loaded is the instance's own, so its values do not change; the name is dropped
  // because a state was loaded, not because the sound differs.
  ASSERT_TRUE(clap->loadState(clap->saveState()));
  EXPECT_EQ(clap->programName(), "") << "after a state, the last preset is no longer known";
}

INSTANTIATE_TEST_SUITE_P(Editions, ClapPresetListing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "stereo" : "mono";
                         });

TEST(ClapPresetIndex, AFileWithoutPresetDiscoveryHasNoPrograms) {
  auto module = openFile("probe.clap");
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(module->presets().hasFactory);
  EXPECT_TRUE(module->presets().presets.empty());
  std::string error;
  auto probe = host::ClapInstance::create(*module, *module->descriptors().front(), error);
  ASSERT_NE(probe, nullptr) << error;
  // Without a factory the program count is 0, so even index 0 is out of range and must be refused.
  EXPECT_EQ(probe->programCount(), 0);
  EXPECT_FALSE(probe->selectProgram(0));
}

// --- the factory and its provider, called well and badly ---------------------------------

TEST(ClapPresetFactory, AnswersBothIdsAndDescribesOneProvider) {
  auto module = openFile();
  ASSERT_NE(module, nullptr);
  const auto* factory = discoveryFactory(*module, CLAP_PRESET_DISCOVERY_FACTORY_ID);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(discoveryFactory(*module, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT), factory);
  // An id has to match as a whole: another number after the slash, or the name without its number,
  // gets nothing.
  for (const char* id : {"clap.preset-discovery-factory/1", "clap.preset-discovery-factory", ""})
    EXPECT_EQ(discoveryFactory(*module, id), nullptr) << id;
  ASSERT_EQ(factory->count(factory), 1u);
  const auto* d = factory->get_descriptor(factory, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(clap_version_is_compatible(d->clap_version));
  ASSERT_TRUE(d->id && d->name && d->vendor);
  EXPECT_STREQ(d->vendor, "brightloom");
  // With one provider, index 1 is the first past the end. UINT32_MAX would become -1 if it were
  // turned into a signed int, and would then slip under a plain upper-bound check.
  for (uint32_t index : {1u, 2u, UINT32_MAX})
    EXPECT_EQ(factory->get_descriptor(factory, index), nullptr) << index;
}

TEST(ClapPresetFactory, CreateRefusesWhatIsNoIndexerOrNoProvider) {
  auto module = openFile();
  ASSERT_NE(module, nullptr);
  const auto* factory = discoveryFactory(*module, CLAP_PRESET_DISCOVERY_FACTORY_ID);
  ASSERT_NE(factory, nullptr);
  const char* provider = factory->get_descriptor(factory, 0)->id;
  host::ClapIndexer indexer;
  // A copy, so that only this case sees the old version and the other cases keep a valid indexer.
  // CLAP counts versions with a major number below 1 as incompatible.
  clap_preset_discovery_indexer_t oldIndexer = *indexer.indexer();
  oldIndexer.clap_version = {0, 9, 0};
  // One character more than the real id catches a comparison that stops at the provider id's
  // length. The string must outlive `cases`, which holds only its c_str().
  const std::string longer = std::string(provider) + "x";
  struct Case {
    const char* what;
    const clap_preset_discovery_indexer_t* indexer;
    const char* id;
  } cases[] = {
      {"no indexer", nullptr, provider},
      {"no id", indexer.indexer(), nullptr},
      {"another id", indexer.indexer(), "com.brightloom.gatewright"},
      {"a longer id", indexer.indexer(), longer.c_str()},
      {"a pre-release indexer", &oldIndexer, provider},
  };
  for (const Case& c : cases)
    EXPECT_EQ(factory->create(factory, c.indexer, c.id), nullptr) << c.what;
  EXPECT_TRUE(indexer.errors.empty() && indexer.locations.empty()) << "create declares nothing";

  // Two providers at once, each with its own indexer, each destroyed on its own.
  host::ClapIndexer other;
  const auto* a = factory->create(factory, indexer.indexer(), provider);
  const auto* b = factory->create(factory, other.indexer(), provider);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Marks both indexers as being inside init, the time when a provider declares its locations. The
  // Provider helper below sets the same flag and clears it afterwards.
  indexer.declaring = other.declaring = true;
  EXPECT_TRUE(a->init(a));
  EXPECT_TRUE(b->init(b));
  // One location in each indexer shows that each init spoke to its own indexer; a shared one would
  // leave counts of 2 and 0.
  EXPECT_EQ(indexer.locations.size(), 1u);
  EXPECT_EQ(other.locations.size(), 1u);
  EXPECT_EQ(a->get_extension(a, "clap.anything"), nullptr);
  // `a` goes first and `b` is used afterwards, so destroying one provider must not free anything
  // the other still needs.
  a->destroy(a);
  host::ClapMetadataRecorder recorder;
  EXPECT_TRUE(
      b->get_metadata(b, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, recorder.receiver()));
  EXPECT_EQ(recorder.presets.size(), 30u);
  b->destroy(b);
}

// A provider of the file, made and initialised with an indexer of ours.
struct Provider {
  // The destructor body runs before the members are destroyed, so the provider is destroyed while
  // its indexer and the loaded module still exist.
  std::unique_ptr<host::ClapModule> module = openFile();
  host::ClapIndexer indexer;
  // Stays null when the module, the factory or create fails. metadata() does not check it, so each
  // test asserts on it first.
  const clap_preset_discovery_provider_t* provider = nullptr;
  Provider() {
    if (!module) return;
    const auto* factory = discoveryFactory(*module, CLAP_PRESET_DISCOVERY_FACTORY_ID);
    if (!factory) return;
    provider = factory->create(factory, indexer.indexer(), factory->get_descriptor(factory, 0)->id);
    indexer.declaring = true;
    // A fatal ASSERT cannot be used in a constructor, so the failure is only recorded. The
    // provider stays set and the destructor still destroys it.
    if (provider && !provider->init(provider)) ADD_FAILURE() << "init refused";
    // Cleared after init so that the indexer can tell a declaration made later, such as during
    // get_metadata, from one made in time.
    indexer.declaring = false;
  }
  ~Provider() {
    if (provider) provider->destroy(provider);
  }
  bool metadata(uint32_t kind, const char* location,
                const clap_preset_discovery_metadata_receiver_t* receiver) const {
    return provider->get_metadata(provider, kind, location, receiver);
  }
};

TEST(ClapPresetFactory, MetadataOfAnotherLocationIsRefusedUntold) {
  Provider p;
  ASSERT_NE(p.provider, nullptr);
  // The plug-in kind goes with a null location and nothing else; even an empty path is refused.
  // Kind 2 is the first value after file (0) and plug-in (1).
  struct Case {
    const char* what;
    uint32_t kind;
    const char* location;
  } cases[] = {
      {"a file", CLAP_PRESET_DISCOVERY_LOCATION_FILE, "presets/Acid Squelch.fxp"},
      {"a file kind without a path", CLAP_PRESET_DISCOVERY_LOCATION_FILE, nullptr},
      {"the plug-in kind with a path", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "Gatewright.clap"},
      {"the plug-in kind with an empty path", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, ""},
      {"a kind there is none of", 2, nullptr},
      {"the largest kind", UINT32_MAX, nullptr},
  };
  for (const Case& c : cases) {
    host::ClapMetadataRecorder recorder;
    EXPECT_FALSE(p.metadata(c.kind, c.location, recorder.receiver())) << c.what;
    // Returning false is not enough: the receiver must not have been called at all, so a refused
    // location leaves no half-told presets behind.
    EXPECT_EQ(recorder.beginCalls, 0u) << c.what;
    EXPECT_TRUE(recorder.errors.empty()) << c.what;
  }
  EXPECT_FALSE(p.metadata(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr))
      << "no receiver";
  // Value-initialised, so its callbacks are null; the provider has to notice the missing
  // begin_preset before calling it.
  clap_preset_discovery_metadata_receiver_t empty{};
  EXPECT_FALSE(p.metadata(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, &empty))
      << "a receiver without begin_preset";
}

struct BareCount {
  int presets = 0;
  std::string lastKey;
};
// CLAP_ABI gives the function the calling convention that the begin_preset pointer expects. It
// finds its counter through receiver_data, and returns true to ask for the next preset.
bool CLAP_ABI countPreset(const clap_preset_discovery_metadata_receiver_t* r, const char*,
                          const char* key) {
  auto* c = static_cast<BareCount*>(r->receiver_data);
  ++c->presets;
  // Building a std::string from a null pointer is undefined, so a missing key is recorded as a
  // text that no real key equals.
  c->lastKey = key ? key : "(null)";
  return true;
}

// A receiver with begin_preset only: the presets are listed all the same.
TEST(ClapPresetFactory, AReceiverWithoutTheOptionalCallsStillHearsEveryPreset) {
  Provider p;
  ASSERT_NE(p.provider, nullptr);
  BareCount count;
  // The braces leave the optional callbacks null, so the provider must test each one before
  // calling it. The last key, "29", shows that the list was walked to its end.
  clap_preset_discovery_metadata_receiver_t bare{};
  bare.receiver_data = &count;
  bare.begin_preset = countPreset;
  EXPECT_TRUE(p.metadata(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, &bare));
  EXPECT_EQ(count.presets, 30);
  EXPECT_EQ(count.lastKey, "29");
}

// A receiver that answers false to begin_preset hears nothing more: no description of the
// refused preset and no other preset.
TEST(ClapPresetFactory, AReceiverThatWantsNoMoreIsCalledNoMore) {
  Provider p;
  ASSERT_NE(p.provider, nullptr);
  // The number of presets accepted before the first refusal: 0 refuses the very first, 29 refuses
  // the thirtieth and last.
  for (std::size_t accepted : {0u, 1u, 17u, 29u}) {
    host::ClapMetadataRecorder recorder(accepted);
    // A receiver that stops early is no error, so get_metadata still returns true.
    EXPECT_TRUE(p.metadata(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, recorder.receiver()))
        << accepted;
    // The refused call counts too: with 17 accepted, begin_preset is called 18 times but 17
    // presets are recorded.
    EXPECT_EQ(recorder.beginCalls, accepted + 1) << accepted;
    EXPECT_EQ(recorder.presets.size(), accepted);
    EXPECT_TRUE(recorder.errors.empty()) << accepted << ": " << recorder.errors.front();
    // With none accepted the list is empty and back() would be undefined. Otherwise the last
    // accepted preset must already carry both plug-in ids, although the next one was refused.
    if (accepted > 0) {
      EXPECT_EQ(recorder.presets.back().pluginIds.size(), 2u) << accepted;
    }
  }
}

bool CLAP_ABI refuseLocation(const clap_preset_discovery_indexer_t*,
                             const clap_preset_discovery_location_t*) {
  return false;
}

// An indexer without the calls a provider needs, or one that refuses the location: init
// says so rather than failing later.
TEST(ClapPresetFactory, InitFailsWithAnIndexerThatTakesNoLocation) {
  auto module = openFile();
  ASSERT_NE(module, nullptr);
  const auto* factory = discoveryFactory(*module, CLAP_PRESET_DISCOVERY_FACTORY_ID);
  ASSERT_NE(factory, nullptr);
  const char* id = factory->get_descriptor(factory, 0)->id;
  host::ClapIndexer ours;
  // Both variants are copies that differ from a working indexer only in declare_location, so a
  // failed init can be put down to that call alone.
  clap_preset_discovery_indexer_t without = *ours.indexer();
  without.declare_location = nullptr;
  clap_preset_discovery_indexer_t refusing = *ours.indexer();
  refusing.declare_location = refuseLocation;
  for (const clap_preset_discovery_indexer_t* indexer : {&without, &refusing}) {
    const auto* provider = factory->create(factory, indexer, id);
    // create accepts both indexers; the missing or refusing call is reported by init.
    ASSERT_NE(provider, nullptr);
    EXPECT_FALSE(provider->init(provider));
    // A provider whose init failed still has to be destroyed by whoever created it.
    provider->destroy(provider);
  }
}

}  // namespace
