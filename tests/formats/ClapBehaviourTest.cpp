// Gatewright.clap as hosts drive it, well and badly: the state and its damage, the factory
// presets, the values rescan, and the CLAP section of the hostile cases (bad rates, bad
// buffers, bad events, calls out of order), each with its defined outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ChunkFormat.h"
#include "host/ClapInstance.h"
#include "host/ExecutablePath.h"
#include "host/PluginModule.h"
#include "host/Vst2Instance.h"

namespace {

const char* clapId(bool stereo) {
  return stereo ? "com.brightloom.gatewright-stereo" : "com.brightloom.gatewright";
}

// Members are destroyed in reverse order, so the instance goes before the module that made it. fx
// is only a typed view of owned and is null when any step of opening failed.
struct Clap {
  std::unique_ptr<host::PluginModule> module;
  std::unique_ptr<host::FormatInstance> owned;
  host::ClapInstance* fx = nullptr;
  const clap_plugin_t* plugin() const { return fx->plugin(); }
};

// Failures are recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value. The caller gets a Clap with a null fx and must check it before going on.
Clap openClap(bool stereo) {
  Clap c;
  std::string error;
  // The path names the file and, after the '#', the id of the edition wanted from it.
  c.module = host::PluginModule::open(
      host::executableFolder() + "/Gatewright.clap#" + clapId(stereo), error);
  EXPECT_NE(c.module, nullptr) << error;
  if (!c.module) return c;
  c.owned = c.module->instantiate({}, error);
  EXPECT_NE(c.owned, nullptr) << error;
  // A null owned passes through the cast as null, so this line needs no check of its own.
  c.fx = dynamic_cast<host::ClapInstance*>(c.owned.get());
  return c;
}

// Events of our own making, handed to process as they are (unsorted, past the block, ...).
struct EventList {
  std::vector<clap_event_param_value_t> events;
  // The context is this object's own address. A copied EventList would still hand out the events
  // of the one it was copied from, so keep it in place.
  clap_input_events_t list{this, size, get};
  void add(std::uint32_t time, clap_id id, double value) {
    clap_event_param_value_t e{};
    e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = id;
    // In CLAP, -1 for note, port, channel and key matches all of them: the event is for the
    // parameter as a whole.
    e.note_id = -1;
    e.port_index = e.channel = e.key = -1;
    e.value = value;
    events.push_back(e);
  }
  static uint32_t CLAP_ABI size(const clap_input_events_t* l) {
    return static_cast<uint32_t>(static_cast<EventList*>(l->ctx)->events.size());
  }
  static const clap_event_header_t* CLAP_ABI get(const clap_input_events_t* l, uint32_t i) {
    auto& e = static_cast<EventList*>(l->ctx)->events;
    // The pointer leads into the vector, so it holds only until the next add.
    return i < e.size() ? &e[i].header : nullptr;
  }
};

// Answering true tells the plug-in that its event was accepted, though nothing keeps it.
bool CLAP_ABI dropEvent(const clap_output_events_t*, const clap_event_header_t*) { return true; }

// One raw process call: `channels` channels of `frames` samples, or null buffers.
clap_process_status processRaw(const clap_plugin_t* p, std::uint32_t frames, int channels,
                               bool buffers, EventList* events, std::vector<float>* output) {
  // The output starts at -7, a marker that lets a test tell written samples from untouched ones.
  // Both vectors have room for two channels whatever `channels` says, so in a mono call the second
  // half of the output keeps the marker.
  std::vector<float> in(static_cast<std::size_t>(frames) * 2, 0.5f),
      out(static_cast<std::size_t>(frames) * 2, -7.0f);
  float* ins[] = {in.data(), in.data() + frames};
  float* outs[] = {out.data(), out.data() + frames};
  // With null buffers the channel count is still announced, so the plug-in is promised channels it
  // has no pointers for.
  clap_audio_buffer_t inBuffer{buffers ? ins : nullptr, nullptr, static_cast<uint32_t>(channels), 0,
                               0};
  clap_audio_buffer_t outBuffer{buffers ? outs : nullptr, nullptr, static_cast<uint32_t>(channels),
                                0, 0};
  EventList none;
  clap_output_events_t sink{nullptr, dropEvent};
  clap_process_t pr{};
  // In CLAP, -1 means that the host has no steady time to offer.
  pr.steady_time = -1;
  pr.frames_count = frames;
  pr.audio_inputs = &inBuffer;
  pr.audio_outputs = &outBuffer;
  pr.audio_inputs_count = pr.audio_outputs_count = 1;
  // A call without events still passes a valid, empty list rather than a null pointer.
  pr.in_events = events ? &events->list : &none.list;
  pr.out_events = &sink;
  const clap_process_status status = p->process(p, &pr);
  if (output) *output = out;
  return status;
}

// The parameter picks the edition: true is stereo, false is mono.
class ClapBehaviourTest : public ::testing::TestWithParam<bool> {};

// --- state ---

TEST_P(ClapBehaviourTest, StateRoundTripsThroughShortReads) {
  Clap a = openClap(GetParam());
  ASSERT_TRUE(a.fx);
  a.fx->selectProgram(4);
  a.fx->setParameter(5, 0.125);
  a.fx->setParameter(100, 0.75);
  const std::vector<std::uint8_t> saved = a.fx->saveState();
  ASSERT_FALSE(saved.empty());
  // The same bytes are offered one at a time, seven at a time and in one piece, so a loader that
  // expects a single read to fill its buffer fails in the first two rounds.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, saved.size()}) {
    Clap b = openClap(GetParam());
    ASSERT_TRUE(b.fx);
    ASSERT_TRUE(b.fx->loadStateThrough(saved, chunk, -1)) << "chunk " << chunk;
    // Comparing the whole state covers every value it holds, not only the two edited above.
    EXPECT_EQ(b.fx->saveState(), saved) << "chunk " << chunk;
    EXPECT_EQ(b.fx->parameter(5), a.fx->parameter(5));
    EXPECT_EQ(b.fx->parameter(100), 0.75f);
    EXPECT_FALSE(b.fx->takeParamRescans().empty()) << "the host re-reads the values";
  }
}

TEST_P(ClapBehaviourTest, DamagedOrForeignStateIsRefusedWholeAndChangesNothing) {
  Clap source = openClap(GetParam());
  Clap other = openClap(!GetParam());
  ASSERT_TRUE(source.fx && other.fx);
  source.fx->setParameter(5, 0.25);
  const std::vector<std::uint8_t> good = source.fx->saveState();
  struct Damage {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int64_t failAt;  // the stream fails after this many bytes (-1: never)
  };
  // Each damaged copy differs from the good state in one way, so a wrongly accepted load points to
  // the check that let it through. The foreign bytes have the right length, which leaves only
  // their content to refuse them.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  std::vector<std::uint8_t> badMagic = good;
  badMagic[0] ^= 0xff;
  const Damage damages[] = {
      {"empty", {}, -1},
      {"half", truncated, -1},
      {"one_byte_longer", longer, -1},
      {"bad_magic", badMagic, -1},
      {"other_edition", other.fx->saveState(), -1},
      {"foreign", std::vector<std::uint8_t>(good.size(), 0x5a), -1},
      {"stream_fails_half_way", good, static_cast<std::int64_t>(good.size() / 2)},
      {"stream_fails_at_once", good, 0},
  };
  for (const Damage& d : damages) {
    Clap target = openClap(GetParam());
    ASSERT_TRUE(target.fx);
    // Differs from the 0.25 in the source, so a load that took effect before it failed would show.
    target.fx->setParameter(5, 0.875);
    const std::vector<std::uint8_t> before = target.fx->saveState();
    EXPECT_FALSE(target.fx->loadStateThrough(d.bytes, 4096, d.failAt)) << d.name;
    EXPECT_EQ(target.fx->saveState(), before) << d.name;
    EXPECT_EQ(target.fx->parameter(5), 0.875) << d.name;
  }
}

// The editor's settings section after the bank: 'GwPf', the text's length, the text.
std::vector<std::uint8_t> withSection(std::vector<std::uint8_t> bank, const std::string& text,
                                      std::uint32_t tag = 0x47775066) {
  // Cuts off a section that the state may already have, so callers can pass a full saveState()
  // result as well as a bare bank.
  bank.resize(gw::kBankChunkSize);
  const std::uint32_t words[] = {tag, static_cast<std::uint32_t>(text.size())};
  // Both words go out low byte first: a text of 10 bytes gives the length bytes 0a 00 00 00, and
  // the text starts 8 bytes after the bank.
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) bank.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  bank.insert(bank.end(), text.begin(), text.end());
  return bank;
}

std::vector<std::uint8_t> sectionOf(const std::vector<std::uint8_t>& state) {
  // A state of exactly the bank's size also gives an empty result, through the range below.
  if (state.size() < gw::kBankChunkSize) return {};
  return {state.begin() + static_cast<std::ptrdiff_t>(gw::kBankChunkSize), state.end()};
}

TEST_P(ClapBehaviourTest, EditorSettingsTravelInTheStateAfterTheBank) {
  Clap a = openClap(GetParam());
  ASSERT_TRUE(a.fx);
  a.fx->setParameter(5, 0.25);
  const std::vector<std::uint8_t> chosen =
      withSection(a.fx->saveState(), "scale=150\nlook=classic\n");
  ASSERT_TRUE(a.fx->loadState(chosen));
  const std::vector<std::uint8_t> saved = a.fx->saveState();
  EXPECT_EQ(saved, chosen) << "the instance keeps the restored choice";
  Clap b = openClap(GetParam());
  ASSERT_TRUE(b.fx);
  // Reads of at most 5 bytes cannot cover the section's 8-byte header, so it has to be put
  // together from several.
  ASSERT_TRUE(b.fx->loadStateThrough(saved, 5, -1));
  EXPECT_EQ(b.fx->saveState(), saved);
  EXPECT_EQ(b.fx->parameter(5), 0.25);
}

TEST_P(ClapBehaviourTest, AStreamEndingWithTheBankLoadsWithTheDefaultSettings) {
  Clap fresh = openClap(GetParam());
  Clap a = openClap(GetParam());
  ASSERT_TRUE(fresh.fx && a.fx);
  const std::vector<std::uint8_t> defaults = sectionOf(fresh.fx->saveState());
  ASSERT_FALSE(defaults.empty()) << "a new build writes the section";
  a.fx->setParameter(5, 0.25);
  std::vector<std::uint8_t> older = a.fx->saveState();
  // Leaves the bank alone, with 0.25 in parameter 5 and no section after it.
  older.resize(gw::kBankChunkSize);
  // A choice is loaded first and parameter 5 is then moved to 0.75, so the load of the bare bank
  // has to bring back both the settings and the 0.25.
  ASSERT_TRUE(a.fx->loadState(withSection(older, "scale=200\nlook=classic\n")));
  a.fx->setParameter(5, 0.75);
  ASSERT_TRUE(a.fx->loadStateThrough(older, 4096, -1)) << "an older build's stream";
  EXPECT_EQ(a.fx->parameter(5), 0.25);
  EXPECT_EQ(sectionOf(a.fx->saveState()), defaults) << "the choice went back to the default";
}

TEST_P(ClapBehaviourTest, APartialOrDamagedSettingsSectionRefusesTheWholeLoad) {
  Clap source = openClap(GetParam());
  ASSERT_TRUE(source.fx);
  source.fx->setParameter(5, 0.25);
  const std::vector<std::uint8_t> good = withSection(source.fx->saveState(), "scale=125\n");
  // Drops bytes from the end. The section is 8 header bytes and the 10 of "scale=125\n", 18 in
  // all: dropping 17 leaves one byte of the tag, 14 the tag alone, 10 the header alone, and 1 cuts
  // the last character of the text.
  auto cut = [&](std::size_t drop) {
    return std::vector<std::uint8_t>(good.begin(), good.end() - static_cast<std::ptrdiff_t>(drop));
  };
  std::vector<std::uint8_t> longer = good;
  longer.push_back('\n');
  std::vector<std::uint8_t> hugeLength = good;
  // Offset 7 in the section is the top byte of the length, which turns 10 into 0x7f00000a.
  hugeLength[gw::kBankChunkSize + 7] = 0x7f;
  struct Damage {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The first cases break the section's framing; the last three are framed correctly and must be
  // refused for their text. The binary text is given its length of 11 because a plain literal
  // would end at the zero byte.
  const Damage damages[] = {
      {"one_byte_of_the_tag", cut(good.size() - gw::kBankChunkSize - 1)},
      {"tag_without_length", cut(good.size() - gw::kBankChunkSize - 4)},
      {"header_without_text", cut(10)},
      {"text_one_byte_short", cut(1)},
      {"one_byte_longer", longer},
      {"length_past_the_limit", hugeLength},
      {"wrong_tag", withSection(good, "scale=125\n", 0x47775067)},
      {"scale_not_offered", withSection(good, "scale=130\n")},
      {"unknown_key", withSection(good, "size=big\n")},
      {"binary_text", withSection(good, std::string("look=\0clear", 11))},
  };
  for (const Damage& d : damages) {
    Clap target = openClap(GetParam());
    ASSERT_TRUE(target.fx);
    target.fx->setParameter(5, 0.875);
    // The target gets a setting of its own as well as a value, so the comparison below shows that
    // neither the bank nor the section was touched by the refused load.
    ASSERT_TRUE(target.fx->loadState(withSection(target.fx->saveState(), "look=classic\n")));
    const std::vector<std::uint8_t> before = target.fx->saveState();
    EXPECT_FALSE(target.fx->loadStateThrough(d.bytes, 3, -1)) << d.name;
    EXPECT_EQ(target.fx->saveState(), before) << d.name;
    EXPECT_EQ(target.fx->parameter(5), 0.875) << d.name;
  }
}

// --- presets ---

TEST_P(ClapBehaviourTest, AFactoryPresetIsThatProgramWithItsFactoryValues) {
  Clap clap = openClap(GetParam());
  std::string error;
  // The VST2 build of the same edition serves as the reference: its programs supply the expected
  // values, so none are written out here.
  auto library = host::PluginLibrary::open(
      GetParam() ? host::stereoPluginPath() : host::defaultPluginPath(), error);
  ASSERT_TRUE(clap.fx && library) << error;
  auto vst2 = host::Vst2Instance::create(*library, {}, error);
  ASSERT_NE(vst2, nullptr) << error;
  for (int program : {0, 7, 29}) {
    clap.fx->setParameter(5, 0.0625);  // an edit the preset replaces
    clap.fx->setParameter(40, 0.0625);
    ASSERT_TRUE(clap.fx->selectProgram(program));
    vst2->selectProgram(program);
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 32, 40, 79, 80, 300, 558})
      EXPECT_EQ(clap.fx->parameter(index), vst2->parameter(index))
          << "program " << program << " index " << index;
  }
  const auto* presets = clap.fx->extension<clap_plugin_preset_load_t>(CLAP_EXT_PRESET_LOAD);
  ASSERT_NE(presets, nullptr);
  // A key must be a program number in full: 29 is accepted above and 30 is not, and "3x" is
  // refused although it starts with a digit.
  for (const char* key : {"30", "-1", "x", "", "3x"})
    EXPECT_FALSE(
        presets->from_location(clap.plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key))
        << key;
  // The key 3 would be good for a preset inside the plug-in, so here it is the file location that
  // is refused.
  EXPECT_FALSE(
      presets->from_location(clap.plugin(), CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/nowhere", "3"));
  EXPECT_FALSE(presets->from_location(clap.plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                                      nullptr));
}

// --- what the host hears ---

TEST_P(ClapBehaviourTest, AHostPatternChangeIsRescannedNotEchoed) {
  Clap clap = openClap(GetParam());
  ASSERT_TRUE(clap.fx);
  clap.fx->start(44100.0, 256);
  std::vector<float> in(512, 0.1f), out(512);
  const float* ins[] = {in.data(), in.data() + 256};
  float* outs[] = {out.data(), out.data() + 256};
  const host::ParameterPoint point{30, 7, 6.0 / 9.0};
  // Empties both records first, so that what is found later comes from this one change and not
  // from the start.
  clap.fx->takeOutputEvents();
  clap.fx->takeParamRescans();
  clap.fx->process(ins, outs, 256, nullptr, &point, 1);
  EXPECT_TRUE(clap.fx->takeOutputEvents().empty()) << "the host's own change is not echoed";
  // Parameters are read back as float and 6/9 has no exact binary form, so the expected value is
  // narrowed the same way.
  EXPECT_EQ(clap.fx->parameter(7), static_cast<float>(6.0 / 9.0));
  // CLAP allows a rescan only on the main thread, so process can do no more than request a
  // callback; the rescan is raised when that callback runs.
  ASSERT_TRUE(clap.fx->runCallback()) << "asks for the main thread";
  const std::vector<std::uint32_t> rescans = clap.fx->takeParamRescans();
  ASSERT_EQ(rescans.size(), 1u);
  EXPECT_EQ(rescans[0], static_cast<std::uint32_t>(CLAP_PARAM_RESCAN_VALUES));
  // A block without changes must not request another callback, or the host would re-read the
  // values again and again.
  clap.fx->process(ins, outs, 256, nullptr, nullptr, 0);
  EXPECT_FALSE(clap.fx->runCallback()) << "nothing changed since";
  clap.fx->stop();
}

// --- hostile hosts ---

TEST_P(ClapBehaviourTest, ActivationAtAnUnusableRateIsRefused) {
  Clap clap = openClap(GetParam());
  ASSERT_TRUE(clap.fx);
  const clap_plugin_t* p = clap.plugin();
  for (double rate : {0.0, -44100.0, std::nan(""), 1e7, std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(p->activate(p, rate, 1, 512)) << rate;
  // The same instance then takes a usable rate, so the refusals did not spoil it.
  ASSERT_TRUE(p->activate(p, 96000.0, 1, 512));
  p->deactivate(p);
}

TEST_P(ClapBehaviourTest, BadBuffersAndCallsOutOfOrderHaveTheirOutcome) {
  Clap clap = openClap(GetParam());
  ASSERT_TRUE(clap.fx);
  const clap_plugin_t* p = clap.plugin();
  const int channels = GetParam() ? 2 : 1;
  ASSERT_TRUE(p->activate(p, 44100.0, 1, 256));
  std::vector<float> out;
  // process without start_processing: processed as usual.
  EXPECT_EQ(processRaw(p, 256, channels, true, nullptr, &out), CLAP_PROCESS_CONTINUE);
  // The vector was filled with -7 before the call, so any other value came from the plug-in.
  EXPECT_NE(out[0], -7.0f) << "the output was written";
  ASSERT_TRUE(p->start_processing(p));
  // More frames than activated: processed whole (nothing depends on the maximum).
  EXPECT_EQ(processRaw(p, 4096, channels, true, nullptr, &out), CLAP_PROCESS_CONTINUE);
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
  // Null buffers, and fewer channels than the port: a block of no samples, nothing written.
  EXPECT_EQ(processRaw(p, 256, channels, false, nullptr, &out), CLAP_PROCESS_CONTINUE);
  // Only stereo can be given fewer channels than its port has and still get one. The marker in the
  // first sample shows that even the channel it did get was left alone.
  if (GetParam()) {
    EXPECT_EQ(processRaw(p, 256, 1, true, nullptr, &out), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(out[0], -7.0f);
  }
  // A block of no samples.
  EXPECT_EQ(processRaw(p, 0, channels, true, nullptr, &out), CLAP_PROCESS_CONTINUE);
  // destroy without stop_processing or deactivate: the instance goes as if deactivated.
}

TEST_P(ClapBehaviourTest, BadEventsAreIgnoredClampedOrAppliedInOrder) {
  Clap clap = openClap(GetParam());
  ASSERT_TRUE(clap.fx);
  const clap_plugin_t* p = clap.plugin();
  const int channels = GetParam() ? 2 : 1;
  ASSERT_TRUE(p->activate(p, 44100.0, 1, 256));
  ASSERT_TRUE(p->start_processing(p));
  // Known starting values: the NaN case expects to find this 0.5 unchanged.
  clap.fx->setParameter(5, 0.5);
  clap.fx->setParameter(6, 0.5);
  clap.fx->setParameter(4, 0.5);
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::pair<clap_id, double>>> events;
    clap_id id;
    double expected;
  };
  const double nan = std::nan("");
  // The cases share one instance and depend on their order: the 0.125 set by the event past the
  // block is what the two cases after it expect to find, and parameter 5 stays at 1.0 for the
  // check at the end. In the unsorted case 0.25 is listed first but has offset 100, so it is
  // applied after the 0.75 at offset 10.
  const Case cases[] = {
      {"nan_ignored", {{10, {5, nan}}}, 5, 0.5},
      {"above_range_clamped", {{10, {5, 1.5}}}, 5, 1.0},
      {"below_range_clamped", {{10, {6, -3.0}}}, 6, 0.0},
      {"infinite_clamped", {{10, {6, std::numeric_limits<double>::infinity()}}}, 6, 1.0},
      {"unsorted_later_offset_wins", {{100, {4, 0.25}}, {10, {4, 0.75}}}, 4, 0.25},
      {"past_the_block_applied", {{100000, {4, 0.125}}}, 4, 0.125},
      {"button_ignored", {{5, {9, 1.0}}, {5, {20, 1.0}}}, 4, 0.125},
      {"unknown_ids_ignored", {{5, {559, 1.0}}, {5, {0xfffffffe, 1.0}}}, 4, 0.125},
  };
  for (const Case& c : cases) {
    EventList events;
    // Each entry is the offset, then the parameter's id and its value.
    for (const auto& e : c.events) events.add(e.first, e.second.first, e.second.second);
    std::vector<float> out;
    EXPECT_EQ(processRaw(p, 256, channels, true, &events, &out), CLAP_PROCESS_CONTINUE) << c.name;
    EXPECT_EQ(clap.fx->parameter(static_cast<std::int32_t>(c.id)), static_cast<float>(c.expected))
        << c.name;
    for (float s : out) ASSERT_TRUE(std::isfinite(s)) << c.name;
  }
  // Events of other spaces and types, and one whose size is too small, are passed over.
  EventList odd;
  // Each of the three events would set parameter 5 to 0 if it were taken. They are well formed
  // except for one header field each: the space, the size (8 bytes, less than the header itself)
  // and the type.
  odd.add(0, 5, 0.0);
  odd.events[0].header.space_id = 7;
  odd.add(0, 5, 0.0);
  odd.events[1].header.size = 8;
  odd.add(0, 5, 0.0);
  odd.events[2].header.type = CLAP_EVENT_PARAM_MOD;
  EXPECT_EQ(processRaw(p, 64, channels, true, &odd, nullptr), CLAP_PROCESS_CONTINUE);
  // Still the 1.0 from the clamped case, so none of the three got through.
  EXPECT_EQ(clap.fx->parameter(5), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Editions, ClapBehaviourTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Names the runs by edition; without this they would be numbered 0 and
                           // 1.
                           return std::string(info.param ? "stereo" : "mono");
                         });

}  // namespace
