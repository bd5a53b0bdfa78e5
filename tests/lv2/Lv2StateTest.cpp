// The LV2 plug-ins' presets against the factory bank, the rule that a port's value is
// applied only when it changed, and the state: the bank chunk as one property, saved and
// restored whole, damaged state refused without a change.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "lv2/Ports.h"
#include "lv2/Uris.h"
#include "model/ParameterFacts.h"
#include "tests/lv2/support/Lv2Rig.h"
#include "tools/bankgen/BankFile.h"

namespace {

using gw::lv2::parameterOfPort;

// Reads the whole factory file into memory and decodes it into one bank. A file that can't be
// opened gives an empty byte vector, so that case also ends in the decode check. The check is an
// EXPECT because GoogleTest's ASSERT macros return without a value and can't be used in a function
// that returns one. After a failure the caller still gets whatever the decoder left in the bank.
bankgen::FactoryBank factoryBank() {
  std::ifstream in(std::string(GATEWRIGHT_FACTORY_FOLDER) + "/BLM-Gatewright-default.fxb",
                   std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  bankgen::FactoryBank bank;
  std::string error;
  EXPECT_TRUE(bankgen::decodeBank(bytes, bank, error)) << error;
  return bank;
}

// Takes a snapshot in index order, narrowed to float so that it can be compared exactly with the
// float records of the bank and with another instance's snapshot.
std::vector<float> allParameters(host::Lv2Instance& lv2) {
  std::vector<float> values;
  for (int i = 0; i < gw::kNumParameters; ++i)
    values.push_back(static_cast<float>(lv2.parameter(i)));
  return values;
}

// Asks lilv for the port and returns its index, or -1 for an unknown symbol, so callers test the
// range before they use it as an index. The port belongs to the plug-in, so only the query node is
// freed.
int portOfSymbol(host::Lv2Instance& lv2, const std::string& symbol) {
  LilvNode* node = lilv_new_string(lv2.lilvWorld(), symbol.c_str());
  const LilvPort* port = lilv_plugin_get_port_by_symbol(lv2.lilvPlugin(), node);
  lilv_node_free(node);
  return port ? static_cast<int>(lilv_port_get_index(lv2.lilvPlugin(), port)) : -1;
}

// Processes one block of zeros without events. The tests use it as the moment when the plug-in
// looks at its ports, so a value written to a port is checked only after a run. Two channel
// pointers are passed whatever the channel count; both inputs share one buffer, the outputs don't.
void runSilence(host::Lv2Instance& lv2, std::int32_t frames = 64) {
  std::vector<float> in(static_cast<std::size_t>(frames)), out0(in.size()), out1(in.size());
  const float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  lv2.process(inputs, outputs, frames, nullptr, nullptr, 0);
}

TEST(Lv2Presets, EachIsItsFactoryProgramWithNameCommentAndPortValues) {
  const bankgen::FactoryBank bank = factoryBank();
  ASSERT_EQ(bank.size(), 30u);
  for (int channels : {1, 2}) {
    auto lv2 = lv2test::makeLv2(channels);
    const std::vector<host::Lv2Preset> presets = lv2->presets();
    ASSERT_EQ(presets.size(), bank.size()) << channels;
    for (std::size_t p = 0; p < presets.size(); ++p) {
      const host::Lv2Preset& preset = presets[p];
      const std::vector<float> record = bankgen::recordValues(bank[p]);
      EXPECT_EQ(preset.program, static_cast<int>(p)) << preset.uri;
      EXPECT_EQ(preset.label, bank[p].name) << preset.uri;
      EXPECT_FALSE(preset.comment.empty()) << preset.uri << ": hosts list it as the user's own";
      // A fixed count is needed because the loop below checks only the ports a preset names: one
      // that left a port out would otherwise pass.
      ASSERT_EQ(preset.portValues.size(), static_cast<std::size_t>(gw::lv2::kControlPortCount));
      for (const auto& [symbol, value] : preset.portValues) {
        const int port = portOfSymbol(*lv2, symbol);
        // The range is asserted before the port number is turned into an index; -1 for an unknown
        // symbol stops the test here.
        ASSERT_GE(port, 0) << symbol;
        ASSERT_LT(port, gw::lv2::kControlPortCount) << symbol;
        // Records are ordered by parameter, not by port, so the port number goes through
        // parameterOfPort first. The comparison is exact.
        EXPECT_EQ(value, record[static_cast<std::size_t>(parameterOfPort(port))])
            << preset.uri << " " << symbol;
      }
    }
  }
}

TEST(Lv2Presets, LoadingOneMakesItsProgramCurrentWithItsFactoryValuesOnly) {
  const bankgen::FactoryBank bank = factoryBank();
  for (int channels : {1, 2}) {
    for (int program : {0, 7, 29}) {
      auto lv2 = lv2test::makeLv2(channels);
      lv2->start(44100.0, 512);
      // Edits in the program the preset loads, and in another program.
      const int other = (program + 1) % 30;
      // The neighbour wraps round: for program 29 it is (29 + 1) % 30 = 0. Its edit is made first,
      // so that the program under test is the current one afterwards.
      ASSERT_TRUE(lv2->selectProgram(other));
      lv2->setParameter(300, 0.123f);
      runSilence(*lv2);
      ASSERT_TRUE(lv2->selectProgram(program));
      lv2->setParameter(5, 0.25f);
      lv2->setParameter(200, 0.5f);
      runSilence(*lv2);
      // Taken after both programs were edited, so the neighbour's record in it already holds the
      // 0.123 that must survive.
      const std::vector<std::uint8_t> before = lv2->saveState();

      // The program is already current here. Selecting it again must still load the factory values
      // over the edits of parameters 5 and 200.
      ASSERT_TRUE(lv2->selectProgram(program));
      runSilence(*lv2);
      EXPECT_EQ(lv2->currentProgram(), program);
      EXPECT_EQ(lv2->programName(), bank[static_cast<std::size_t>(program)].name);
      const std::vector<float> record =
          bankgen::recordValues(bank[static_cast<std::size_t>(program)]);
      const std::vector<float> now = allParameters(*lv2);
      // Parameters 9 to 31 are left out of the comparison; 22 to 31 among them are the pattern
      // buttons that other tests press. The edited 5 and 200 are both inside the compared ranges.
      for (int i = 0; i < gw::kNumParameters; ++i)
        if (i < 9 || i >= 32) {
          EXPECT_EQ(now[static_cast<std::size_t>(i)], record[static_cast<std::size_t>(i)]) << i;
        }
      // The other program keeps its edit: its record in the bank chunk is unchanged.
      const std::vector<std::uint8_t> after = lv2->saveState();
      // Equal sizes keep the range comparison below inside both buffers.
      ASSERT_EQ(before.size(), after.size());
      // The records follow a 156-byte head, and one takes 56 + 4 * 559 = 2292 bytes. For program 0
      // the neighbour is 1, whose record starts at 156 + 2292 = 2448; for program 29 it is 0, at
      // 156.
      const std::size_t record0 = 156, recordSize = 56 + 4 * 559;
      const std::size_t at = record0 + static_cast<std::size_t>(other) * recordSize;
      EXPECT_TRUE(
          std::equal(before.begin() + at, before.begin() + at + recordSize, after.begin() + at))
          << "program " << other << " changed";
      // The host's ports hold the preset's values, which agree with the plug-in.
      for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
        EXPECT_EQ(lv2->controlPort(port), now[static_cast<std::size_t>(parameterOfPort(port))])
            << port;
    }
  }
}

TEST(Lv2Ports, AValueIsAppliedOnlyWhenItDiffersFromThePreviousRun) {
  for (int channels : {1, 2}) {
    auto lv2 = lv2test::makeLv2(channels);
    lv2->start(44100.0, 512);
    runSilence(*lv2);
    const int vol1 = gw::lv2::portOfParameter(32);
    // These starting values matter: the inside changes below must differ from what the ports say,
    // or a port wrongly applied again would go unnoticed.
    ASSERT_EQ(lv2->controlPort(7), 0.0f);
    ASSERT_EQ(lv2->controlPort(vol1), 1.0f);

    // Changes made inside the plug-in (its editor: a pattern button, a step) stay while the
    // host's ports stay as they were.
    lv2->setParameterInside(22 + 5, 1.0f);
    lv2->setParameterInside(32, 0.25f);
    // The first run takes the inside changes, the second meets the same unchanged ports again.
    // Comparing a port with the plug-in's own value instead of the port's previous value would put
    // the pattern back to 0 and the step back to 1.
    runSilence(*lv2);
    runSilence(*lv2);
    // Patterns are spaced by ninths, so button 22 + 5 reads back as 5/9. That is not exact in
    // binary, hence the float comparison; 0.25 and 0.375 are exact and can be compared with
    // EXPECT_EQ.
    EXPECT_FLOAT_EQ(static_cast<float>(lv2->parameter(7)), 5.0f / 9.0f);
    EXPECT_EQ(lv2->parameter(32), 0.25);
    // The same value written again by the host is no change; a new one is a host write.
    lv2->controlPort(vol1) = 1.0f;
    // The port was 1 at the previous run as well, so this run sees no change even though the
    // parameter is now 0.25.
    runSilence(*lv2);
    EXPECT_EQ(lv2->parameter(32), 0.25);
    lv2->controlPort(vol1) = 0.375f;
    runSilence(*lv2);
    EXPECT_EQ(lv2->parameter(32), 0.375);
    // The end-of-run Pattern selection of a write inside stays too, until the host writes.
    lv2->setParameterInside(7, 0.9f);
    runSilence(*lv2);
    runSilence(*lv2);
    // 0.9 * 9 = 8.1, which reads back as pattern 8, so the stored value is 8/9 and not the 0.9
    // that was written.
    EXPECT_FLOAT_EQ(static_cast<float>(lv2->parameter(7)), 8.0f / 9.0f);
    // Halfway between patterns 2 and 3; the lower one is expected.
    lv2->controlPort(7) = 2.5f / 9.0f;
    runSilence(*lv2);
    EXPECT_FLOAT_EQ(static_cast<float>(lv2->parameter(7)), 2.0f / 9.0f);
  }
}

TEST(Lv2Ports, NanAndOutOfRangeValuesHaveTheirDefinedOutcome) {
  // The index is a parameter number and is translated to a port when the value is written.
  struct Case {
    int index;
    float value;
    float expected;  // what the parameter reads after the run
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Infinity is limited like a finite number, while NaN has no nearest value in the range and
  // leaves the parameter as it was.
  const std::vector<Case> cases = {
      {5, nan, 1.0f},    // ignored: Cutoff stays at the first program's 1
      {5, 1.75f, 1.0f},  // limited to 0..1
      {6, -3.0f, 0.0f},
      {34, 2.0f, 1.0f},
      {7, 40.0f, 1.0f},  // Pattern limited to 1: pattern 9
      {8, -std::numeric_limits<float>::infinity(), 0.0f},
  };
  // A fresh instance for each case keeps one case's value from hiding the next one's result.
  for (const Case& c : cases) {
    auto lv2 = lv2test::makeLv2(1);
    lv2->start(44100.0, 512);
    // This run gives the plug-in a previous set of port values, so the write below counts as a
    // change.
    runSilence(*lv2);
    lv2->controlPort(gw::lv2::portOfParameter(c.index)) = c.value;
    runSilence(*lv2);
    // The outcome must also hold on a second run with the same port. NaN is unequal even to
    // itself, so a plain difference test would see it as changed again here.
    runSilence(*lv2);
    EXPECT_EQ(static_cast<float>(lv2->parameter(c.index)), c.expected)
        << "index " << c.index << " value " << c.value;
  }
}

TEST(Lv2State, SavesTheBankChunkOfTheVst2PluginAndRestoresItWhole) {
  for (int channels : {1, 2}) {
    lv2test::Vst2Reference vst2(channels, nullptr, 44100.0);
    auto lv2 = lv2test::makeLv2(channels);
    lv2->start(44100.0, 512);
    // Order matters, and both plug-ins get the same one: index 7 switches the pattern after 36 and
    // 400 were set and before 558, the last of a record's 559 values.
    const std::vector<std::pair<int, float>> edits = {
        {5, 0.3f}, {36, 0.2f}, {400, 0.7f}, {7, 0.5f}, {558, 0.9f}};
    for (const auto& [index, value] : edits) {
      vst2.plugin().setParameter(index, value);
      lv2->setParameter(index, value);
    }
    std::vector<float> in(64), out0(64), out1(64);
    const float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    vst2.process(inputs, outputs, 64);
    // Both plug-ins write to the same output buffers; only their saved bytes are compared, not the
    // audio.
    lv2->process(inputs, outputs, 64, nullptr, nullptr, 0);
    const std::vector<std::uint8_t> saved = lv2->saveState();
    EXPECT_EQ(saved, vst2.plugin().chunk()) << channels;
    // The size follows from the layout: 156 for the head, 30 * 2292 = 68760 for the records and 12
    // + 4 * 30 = 132 for the trailer make 69048.
    ASSERT_EQ(saved.size(), 69048u);

    auto restored = lv2test::makeLv2(channels);
    restored->start(44100.0, 512);
    ASSERT_TRUE(restored->loadState(saved));
    runSilence(*restored);
    EXPECT_EQ(allParameters(*restored), allParameters(*lv2));
    // Saving again must give the same bytes, which also covers the programs that the parameter
    // comparison can't see.
    EXPECT_EQ(restored->saveState(), saved);
    for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
      EXPECT_EQ(restored->controlPort(port), lv2->parameter(parameterOfPort(port))) << port;
  }
}

TEST(Lv2State, AfterARestoreTheStateWinsOverTheHostsPorts) {
  auto a = lv2test::makeLv2(1);
  a->start(44100.0, 512);
  a->setParameterInside(22 + 6, 1.0f);  // pattern 6, port 7 still says 0
  runSilence(*a);
  const std::vector<std::uint8_t> state = a->saveState();

  auto b = lv2test::makeLv2(1);
  b->start(44100.0, 512);
  // Lets the instance see its starting ports once, so that the 0.95 below is a real pending change
  // when the state arrives.
  runSilence(*b);
  b->controlPort(7) = 0.95f;  // the host's port, not yet run
  // Restores the state without touching the ports, unlike a host that writes both. The pending
  // 0.95 must then count as already seen: applied as a host write, it would move the pattern away
  // from 6.
  ASSERT_TRUE(b->restoreStateOnly(state));
  runSilence(*b);
  EXPECT_FLOAT_EQ(static_cast<float>(b->parameter(7)), 6.0f / 9.0f);
  b->controlPort(7) = 0.5f;  // a later host write is applied again
  runSilence(*b);
  // 0.5 * 9 = 4.5 gives pattern 4. The port went from 0.95 to 0.5 since the last run, so it is a
  // change again.
  EXPECT_FLOAT_EQ(static_cast<float>(b->parameter(7)), 4.0f / 9.0f);
}

// The editor settings property as a host keeps it: an atom:String with its zero.
host::Lv2Property settingsText(const std::string& text, const char* type = LV2_ATOM__String) {
  // Copies by length, so a zero inside the text survives; the type can be replaced to build a
  // property with the right bytes under the wrong type.
  host::Lv2Property p{type, std::vector<std::uint8_t>(text.begin(), text.end())};
  p.bytes.push_back(0);
  return p;
}

// Saves first, so that the settings it reads belong to the instance's present state. A missing,
// wrongly typed or empty property gives "(none)"; otherwise the last byte, the closing zero, is
// dropped.
std::string savedSettingsOf(host::Lv2Instance& lv2) {
  lv2.saveState();
  const auto& p = lv2.savedSettings();
  if (!p || p->typeUri != LV2_ATOM__String || p->bytes.empty()) return "(none)";
  return std::string(p->bytes.begin(), p->bytes.end() - 1);
}

TEST(Lv2State, EditorSettingsRoundTripAndAnOlderStateGivesTheDefaults) {
  for (int channels : {1, 2}) {
    auto fresh = lv2test::makeLv2(channels);
    const std::string defaults = savedSettingsOf(*fresh);
    ASSERT_NE(defaults, "(none)") << "a new build stores the settings";
    auto a = lv2test::makeLv2(channels);
    a->setParameter(5, 0.25f);
    const std::vector<std::uint8_t> bank = a->saveState();
    ASSERT_TRUE(a->loadStateWithSettings(bank, settingsText("scale=175\nlook=classic\n")));
    EXPECT_EQ(savedSettingsOf(*a), "scale=175\nlook=classic\n");
    auto b = lv2test::makeLv2(channels);
    // Feeds the property exactly as the first instance saved it into another one, so the saved
    // form must itself be accepted as input.
    ASSERT_TRUE(b->loadStateWithSettings(b->saveState(), *a->savedSettings()));
    EXPECT_EQ(savedSettingsOf(*b), "scale=175\nlook=classic\n");
    b->start(48000.0, 256);
    b->start(96000.0, 256);  // a new instance takes over the whole state
    EXPECT_EQ(savedSettingsOf(*b), "scale=175\nlook=classic\n");
    // A state without the settings property resets them to the defaults; it does not keep the
    // classic look loaded above.
    ASSERT_TRUE(a->loadState(bank)) << "an older build's state: the bank alone";
    EXPECT_EQ(savedSettingsOf(*a), defaults);
  }
}

TEST(Lv2State, DamagedEditorSettingsRefuseTheWholeState) {
  auto source = lv2test::makeLv2(1);
  source->setParameter(5, 0.25f);
  const std::vector<std::uint8_t> bank = source->saveState();
  host::Lv2Property noZero = settingsText("scale=125\n");
  // Kept apart from the table because this one is accepted: the closing zero may be missing, while
  // the line's newline may not, as the "cut inside a line" case shows.
  noZero.bytes.pop_back();
  // The bank passed with these is good, so only the settings can cause the refusal. The text with
  // a zero inside needs its length, 5 + 1 + 5 = 11, or the string would end at that zero.
  const struct {
    const char* what;
    host::Lv2Property settings;
  } cases[] = {
      {"empty", {LV2_ATOM__String, {}}},
      {"a chunk, not a string", settingsText("scale=125\n", LV2_ATOM__Chunk)},
      {"scale not offered", settingsText("scale=130\n")},
      {"unknown key", settingsText("size=big\n")},
      {"a zero inside", settingsText(std::string("look=\0clear", 11))},
      {"cut inside a line", settingsText("scale=12")},
      {"longer than the settings limit", settingsText(std::string(5000, '\n'))},
  };
  for (const auto& c : cases) {
    auto lv2 = lv2test::makeLv2(1);
    lv2->setParameter(5, 0.875f);
    // Gives the instance settings other than the defaults, and a cutoff of 0.875 against the
    // bank's 0.25. A restore that took only one half before refusing would show in one of the
    // comparisons below.
    ASSERT_TRUE(lv2->loadStateWithSettings(lv2->saveState(), settingsText("look=classic\n")));
    const std::vector<std::uint8_t> before = lv2->saveState();
    const std::string settingsBefore = savedSettingsOf(*lv2);
    EXPECT_FALSE(lv2->loadStateWithSettings(bank, c.settings)) << c.what;
    EXPECT_EQ(lv2->saveState(), before) << c.what;
    EXPECT_EQ(savedSettingsOf(*lv2), settingsBefore) << c.what;
  }
  auto lv2 = lv2test::makeLv2(1);
  EXPECT_TRUE(lv2->loadStateWithSettings(bank, noZero)) << "a string without its zero";
  // Compares just the first line, 10 characters with its newline; whatever else is saved after it
  // is left open.
  EXPECT_EQ(savedSettingsOf(*lv2).substr(0, 10), "scale=125\n");
}

TEST(Lv2State, DamagedOrForeignStateIsRefusedAndChangesNothing) {
  auto mono = lv2test::makeLv2(1);
  auto stereo = lv2test::makeLv2(2);
  const std::vector<std::uint8_t> good = mono->saveState();
  const std::vector<std::uint8_t> stereoState = stereo->saveState();
  ASSERT_EQ(good.size(), 69048u);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Several entries start as copies of the good state and are damaged by position below, so a case
  // inserted in the middle shifts those indices.
  std::vector<Case> cases = {
      {"empty", {}},
      {"one byte short", {good.begin(), good.end() - 1}},
      {"one byte more", good},
      {"bank magic damaged", good},
      {"trailer tag damaged", good},
      {"current program 30", good},
      {"Gatewright Stereo's state", stereoState},
      {"a program chunk", {good.begin(), good.begin() + 2308}},
  };
  cases[2].bytes.push_back(0);
  cases[3].bytes[0] ^= 0x20;
  // 69048 - 120 - 12 = 68916, the first byte after the 30 records.
  cases[4].bytes[good.size() - 4 * 30 - 12] ^= 1;
  // Offset 68927, the last byte before the 30 closing four-byte entries. 30 is one past the last
  // valid program, 29.
  cases[5].bytes[good.size() - 4 * 30 - 1] = 30;
  auto lv2 = lv2test::makeLv2(1);
  lv2->start(44100.0, 512);
  // Edits make this state differ from a new instance's, so a refusal that fell back to the
  // defaults would be noticed.
  lv2->setParameter(300, 0.5f);
  lv2->setParameter(5, 0.25f);
  runSilence(*lv2);
  const std::vector<std::uint8_t> before = lv2->saveState();
  // One instance serves the whole list: since nothing may change, the same reference state stays
  // valid from case to case.
  for (const Case& c : cases) {
    EXPECT_FALSE(lv2->loadState(c.bytes)) << c.what;
    EXPECT_EQ(lv2->saveState(), before) << c.what;
  }
  EXPECT_FALSE(lv2->logMessages().empty()) << "a refused state is said in the host's log";

  // The right bytes under another type, and a program property of another type or out of
  // range, through the state interface itself.
  const auto* iface = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(lv2->lilvInstance(), LV2_STATE__interface));
  ASSERT_NE(iface, nullptr);
  struct Property {
    std::uint32_t key, type;
    std::vector<std::uint8_t> bytes;
  } property;
  // Stands in for the host's lookup. It captures nothing, so that it converts to the C function
  // pointer the interface wants, and gets its property through the handle. Null tells the plug-in
  // that the key isn't stored. The returned pointer leads into the property's own bytes, which
  // must outlive the restore call.
  auto retrieve = [](LV2_State_Handle handle, std::uint32_t key, std::size_t* size,
                     std::uint32_t* type, std::uint32_t* flags) -> const void* {
    auto* p = static_cast<Property*>(handle);
    if (key != p->key) return nullptr;
    *size = p->bytes.size();
    *type = p->type;
    *flags = LV2_STATE_IS_POD;
    return p->bytes.data();
  };
  const std::uint32_t bank = lv2->mapUri(gw::lv2::kBankKey);
  const std::uint32_t program = lv2->mapUri(gw::lv2::kProgramKey);
  auto intBytes = [](std::int32_t v) {
    std::vector<std::uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  // Apart from the last entry, each has one thing wrong: the 3 under the float type is a valid
  // program number, and the two-byte 3 has the right type but the wrong size. The last one offers
  // neither known key, which is also a failure.
  const std::vector<std::pair<const char*, Property>> wrong = {
      {"bank as a string", {bank, lv2->mapUri(LV2_ATOM__String), good}},
      {"program as a float", {program, lv2->mapUri(LV2_ATOM__Float), intBytes(3)}},
      {"program 30", {program, lv2->mapUri(LV2_ATOM__Int), intBytes(30)}},
      {"program -1", {program, lv2->mapUri(LV2_ATOM__Int), intBytes(-1)}},
      {"program of two bytes", {program, lv2->mapUri(LV2_ATOM__Int), {3, 0}}},
      {"neither key", {lv2->mapUri("urn:other"), lv2->mapUri(LV2_ATOM__Int), intBytes(1)}},
  };
  for (const auto& [what, p] : wrong) {
    // Copied into the variable whose address serves as the handle, because the table's entries are
    // const.
    property = p;
    EXPECT_NE(iface->restore(lilv_instance_get_handle(lv2->lilvInstance()), retrieve, &property, 0,
                             nullptr),
              LV2_STATE_SUCCESS)
        << what;
    EXPECT_EQ(lv2->saveState(), before) << what;
  }
}

TEST(Lv2State, ARealHostsStateRoundTripKeepsPortsAndStateInAgreement) {
  // What lilv saves of an instance (its ports and the state interface's properties), as
  // text, restored into a new instance.
  for (int channels : {1, 2}) {
    auto a = lv2test::makeLv2(channels);
    a->start(44100.0, 512);
    a->setParameter(5, 0.3f);
    a->setParameter(400, 0.7f);
    // The edits before this line belong to the program current until now, the one after it to
    // program 12, so the saved state must carry changes in two programs.
    ASSERT_TRUE(a->selectProgram(12));
    a->setParameter(2, 0.6f);
    runSilence(*a);
    // lilv calls this with a port's symbol. Null leaves out ports that aren't among the control
    // ports; for the others it returns the address of the instance's own port value, which stays
    // valid after the call.
    auto getValue = [](const char* symbol, void* user, std::uint32_t* size,
                       std::uint32_t* type) -> const void* {
      auto* lv2 = static_cast<host::Lv2Instance*>(user);
      const int port = portOfSymbol(*lv2, symbol);
      if (port < 0 || port >= gw::lv2::kControlPortCount) return nullptr;
      *size = sizeof(float);
      *type = lv2->mapUri(LV2_ATOM__Float);
      return &lv2->controlPort(port);
    };
    LilvState* state = lilv_state_new_from_instance(
        a->lilvPlugin(), a->lilvInstance(), a->uridMap(), nullptr, nullptr, nullptr, nullptr,
        getValue, a.get(), LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, a->features());
    ASSERT_NE(state, nullptr);
    char* text = lilv_state_to_string(a->lilvWorld(), a->uridMap(), a->uridUnmap(), state,
                                      "urn:test:state", nullptr);
    lilv_state_free(state);
    ASSERT_NE(text, nullptr);

    auto b = lv2test::makeLv2(channels);
    b->start(44100.0, 512);
    LilvState* read = lilv_state_new_from_string(b->lilvWorld(), b->uridMap(), text);
    lilv_free(text);
    ASSERT_NE(read, nullptr);
    // Writes straight into the port value, which the plug-in sees at the next run. The size check
    // keeps the copy within one float.
    auto setValue = [](const char* symbol, void* user, const void* value, std::uint32_t size,
                       std::uint32_t) {
      auto* lv2 = static_cast<host::Lv2Instance*>(user);
      const int port = portOfSymbol(*lv2, symbol);
      if (port >= 0 && port < gw::lv2::kControlPortCount && size == sizeof(float))
        std::memcpy(&lv2->controlPort(port), value, sizeof(float));
    };
    // The new instance gets both the port values and the bank; the run that follows must not let
    // the ports disturb what the state restored.
    lilv_state_restore(read, b->lilvInstance(), setValue, b.get(), 0, b->features());
    lilv_state_free(read);
    runSilence(*b);
    // Exact equality, so the values must come through the text form without losing digits.
    EXPECT_EQ(allParameters(*b), allParameters(*a)) << channels;
    EXPECT_EQ(b->currentProgram(), 12);
    EXPECT_EQ(b->saveState(), a->saveState());
    for (int port = 0; port < gw::lv2::kControlPortCount; ++port)
      EXPECT_EQ(b->controlPort(port), b->parameter(parameterOfPort(port))) << port;
  }
}

}  // namespace

namespace {

// Every scale point the host offers for Pattern and Filter selects what its label says.
TEST(Lv2Ports, EachScalePointSelectsWhatItsLabelSays) {
  auto lv2 = lv2test::makeLv2(1);
  lv2->start(44100.0, 512);
  runSilence(*lv2);
  // The two parameter numbers are used directly as port numbers here.
  for (int port : {gw::kParamPattern, gw::kParamFilter}) {
    const LilvPort* p =
        lilv_plugin_get_port_by_index(lv2->lilvPlugin(), static_cast<std::uint32_t>(port));
    LilvScalePoints* points = lilv_port_get_scale_points(lv2->lilvPlugin(), p);
    ASSERT_NE(points, nullptr) << port;
    int count = 0;
    LILV_FOREACH(scale_points, i, points) {
      const LilvScalePoint* point = lilv_scale_points_get(points, i);
      const std::string label = lilv_node_as_string(lilv_scale_point_get_label(point));
      const float value = lilv_node_as_float(lilv_scale_point_get_value(point));
      lv2->controlPort(port) = value;
      runSilence(*lv2);
      runSilence(*lv2);
      char text[gw::kParameterTextSize];
      // The plug-in's own text for the value reached is the check on the label, not the number
      // itself.
      ASSERT_TRUE(gw::parameterValueText(port, static_cast<float>(lv2->parameter(port)), text));
      std::string shown = text;
      // The labels are in capitals, so case is evened out first. The cast is needed because
      // toupper is undefined for negative char values.
      for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(shown, label) << "port " << port << " at " << value;
      ++count;
    }
    lilv_scale_points_free(points);
    // Without the count, a port with too few scale points would pass, since the loop checks only
    // those it finds.
    EXPECT_EQ(count, port == gw::kParamPattern ? 10 : 5);
  }
}

}  // namespace
