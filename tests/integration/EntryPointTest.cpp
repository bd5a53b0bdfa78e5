// What a host sees when it calls the entry point: the AEffect record, the exported names,
// and the questions construction asks the host.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "tests/integration/support/Platform.h"
#include "tests/integration/support/PluginFixture.h"
#include "tests/support/QuietHost.h"

namespace gwit {
namespace {

using RecordTest = PluginFixture;

TEST_F(RecordTest, FieldsAreAsTheEntryPointPromises) {
  const vst::AEffect& r = fx().initialRecord();
  EXPECT_EQ(r.magic, vst::fourCharCode('V', 's', 't', 'P'));
  EXPECT_EQ(r.numPrograms, 30);
  EXPECT_EQ(r.numParams, 559);
  EXPECT_EQ(r.numInputs, 2);
  EXPECT_EQ(r.numOutputs, 2);
  EXPECT_EQ(r.resvd1, 0);
  EXPECT_EQ(r.resvd2, 0);
  EXPECT_EQ(r.initialDelay, 0);
  EXPECT_EQ(r.realQualities, 0);
  EXPECT_EQ(r.offQualities, 0);
  EXPECT_EQ(r.ioRatio, 1.0f);
  EXPECT_NE(r.object, nullptr);
  EXPECT_EQ(r.user, nullptr);
  EXPECT_EQ(r.uniqueID, 0x424C6777);  // 'BLgw'
  EXPECT_EQ(r.version, 1);
  EXPECT_NE(r.dispatcher, nullptr);
  EXPECT_NE(r.process, nullptr);
  EXPECT_NE(r.setParameter, nullptr);
  EXPECT_NE(r.getParameter, nullptr);
  EXPECT_NE(r.processReplacing, nullptr);
  // Sized from the field itself, so the comparison covers the whole reserved area whatever its
  // declared length.
  const char zeros[sizeof r.future] = {};
  EXPECT_EQ(std::memcmp(r.future, zeros, sizeof zeros), 0) << "the future area is not zero";
}

TEST_F(RecordTest, FlagsSayMonoReplacingChunksAndEditorOnly) {
  const vst::int32 flags = fx().initialRecord().flags;
  struct Bit {
    vst::int32 mask;
    bool set;
    const char* name;
  };
  // Each row gives a mask and whether its bit must be set. The rows expected clear matter as much
  // as the others: they fail under their own name if such a flag appears.
  const Bit bits[] = {
      {vst::effFlagsCanMono, true, "CanMono"},
      {vst::effFlagsCanReplacing, true, "CanReplacing"},
      {vst::effFlagsHasVu, false, "HasVu"},
      {vst::effFlagsHasClip, false, "HasClip"},
      {vst::effFlagsProgramChunks, true, "ProgramChunks"},
      {vst::effFlagsIsSynth, false, "IsSynth"},
      {vst::effFlagsNoSoundInStop, false, "NoSoundInStop"},
      {vst::effFlagsHasEditor, true, "HasEditor"},
  };
  // Collects the masks of all rows, set or clear, so that the last check fails only on a bit that
  // no row names. A new flag therefore needs a row here.
  vst::int32 known = 0;
  for (const Bit& b : bits) {
    EXPECT_EQ((flags & b.mask) != 0, b.set) << b.name << " in flags 0x" << std::hex << flags;
    known |= b.mask;
  }
  EXPECT_EQ(flags & ~known, 0) << "unknown bits in flags 0x" << std::hex << flags;
}

TEST_F(RecordTest, CloseAnswersOne) { EXPECT_EQ(fx().close(), 1); }

// Calls the exported functions directly, without the host wrapper the other tests use, so the test
// itself must close what it creates.
TEST(ExportsTest, BothEntryNamesCreateWorkingInstances) {
  TestInstallation installation;
  // With no bank file the instance would report that it cannot open one, and the check for no
  // messages would fail.
  installation.writeBank(emptyBank());
  for (const char* name : {"VSTPluginMain", "main"}) {
    SCOPED_TRACE(name);
    const vst::VstPluginMainProc entry = platform::exportedEntry(installation.library(), name);
    ASSERT_NE(entry, nullptr) << "not exported";
    // Filled in by the lambda through its reference capture; it stays null if the entry point
    // refuses.
    vst::AEffect* effect = nullptr;
    const std::vector<LoadMessage> messages =
        platform::captureLoadMessages([&] { effect = entry(testsupport::versionOnlyHost); });
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(effect->magic, vst::kEffectMagic);
    EXPECT_EQ(effect->uniqueID, 0x424C6777);
    EXPECT_EQ(effect->dispatcher(effect, vst::effGetVstVersion, 0, 0, nullptr, 0.0f), 2200);
    // Must be the last use of the record, because closing ends the instance. The checks since the
    // null test are EXPECTs, so a failure among them still reaches this call.
    EXPECT_EQ(effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f), 1);
  }
}

// audioMasterVersion: 0 means there is no host; any other answer gives an instance.
class HostVersionTest : public ::testing::TestWithParam<vst::intptr> {};

TEST_P(HostVersionTest, OnlyZeroRefusesAnInstance) {
  TestInstallation installation;
  installation.writeBank(emptyBank());
  host::Host host;
  // Set before instantiating, since the entry point asks for the version while it creates the
  // instance.
  host.answers.version = GetParam();
  CreatedInstance created = installation.instantiate(host);
  if (GetParam() == 0) {
    EXPECT_EQ(created.plugin, nullptr);
    const std::vector<host::HostCall> calls = host.calls();
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(calls.size(), 1u) << "the plug-in went on after the version answer 0";
    EXPECT_EQ(calls[0].opcode, vst::audioMasterVersion);
  } else {
    ASSERT_NE(created.plugin, nullptr);
    EXPECT_EQ(created.plugin->effect()->magic, vst::kEffectMagic);
  }
  // Holds for the refused case too: answering 0 yields no instance and no message to the user.
  EXPECT_TRUE(created.messages.empty());
}

// 1 shows that no minimum version is demanded, and -1 that the answer is compared with zero, not
// tested for being positive.
INSTANTIATE_TEST_SUITE_P(Answers, HostVersionTest, ::testing::Values(0, 1, 2400, -1));

// Hosts that answer the construction queries differently all get a working instance that
// asked the same questions in the same order. (What the answers change is only audible in
// the processed sound.)
struct HostKind {
  // Becomes the suffix of the test name, so it must be unique and made of letters and digits.
  const char* name;
  std::optional<std::string> productString;
  // The canDo answer in the VST convention: 1 for yes, 0 for don't know, -1 for no.
  vst::intptr sendsTimeInfo;
  // In VST units of 1/10000 beat per minute: 1200000 is 120 BPM.
  vst::intptr tempoAt;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostKind; without it a failure would print the parameter's raw bytes.
void PrintTo(const HostKind& h, std::ostream* out) { *out << h.name; }

class ConstructionQueriesTest : public ::testing::TestWithParam<HostKind> {};

TEST_P(ConstructionQueriesTest, AskedInOrderOfConstruction) {
  TestInstallation installation;
  installation.writeBank(emptyBank());
  host::Host host;
  host.answers.productString = GetParam().productString;
  host.answers.canDo["sendVstTimeInfo"] = GetParam().sendsTimeInfo;
  host.answers.tempoAt = GetParam().tempoAt;
  CreatedInstance created = installation.instantiate(host);
  ASSERT_NE(created.plugin, nullptr);

  // Taken before the dispatches below, so the list holds only what construction asked.
  const std::vector<host::HostCall> calls = host.calls();
  // The same sequence for every HostKind: the tempo is asked even of a host that says it sends
  // time info, and the product string comes last whatever the earlier answers were.
  const vst::int32 expected[] = {vst::audioMasterVersion, vst::audioMasterNeedIdle,
                                 vst::audioMasterGetTime, vst::audioMasterCanDo,
                                 vst::audioMasterTempoAt, vst::audioMasterGetProductString};
  // Stops the test on a mismatch, since the loop runs to the number of calls and would otherwise
  // read past the end of the expected array.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i].opcode, expected[i]) << "call " << i;
  // 0x600 is 0x200 for the ppq position plus 0x400 for the tempo.
  EXPECT_EQ(calls[2].value, 0x600) << "time request mask (ppq position and tempo)";
  EXPECT_EQ(calls[3].text, "sendVstTimeInfo");
  EXPECT_EQ(calls[4].value, 0) << "tempo asked at sample position 0";

  EXPECT_EQ(created.plugin->dispatch(vst::effGetVstVersion), 2200);
  EXPECT_EQ(created.plugin->parameterName(0), "Attack");
}

// The product strings include near misses in case and suffix, none at all, and 63 characters,
// which with the terminating zero fill the 64 bytes VST allows.
INSTANTIATE_TEST_SUITE_P(Hosts, ConstructionQueriesTest,
                         ::testing::Values(HostKind{"Buzz", "Buzz", 1, 0},
                                           HostKind{"Buzz2", "Buzz2", 1, 0},
                                           HostKind{"lowercase", "buzz", 0, 1200000},
                                           HostKind{"silent", std::nullopt, 0, 0},
                                           HostKind{"saysNo", "Some Host", -1, 0},
                                           HostKind{"longName", std::string(63, 'x'), 1, 1200000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gwit
