// Gatewright Stereo as a host sees it: the mono plug-in's record, parameters, programs,
// editor and answers, under an identity of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "tests/integration/support/GuardedBuffer.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwit {
namespace {

// An instance of each edition, both in installations whose bank declares no programs.
class StereoEditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bank has to be in place before instantiate, since the programs are loaded from it then.
    // A fatal failure here makes gtest skip the test body, which dereferences both plug-ins.
    for (PluginEdition edition : kEditions) {
      Side& side = sides_[static_cast<int>(edition)];
      side.installation = std::make_unique<TestInstallation>(edition);
      side.installation->writeBank(emptyBank());
      CreatedInstance created = side.installation->instantiate(side.host);
      ASSERT_NE(created.plugin, nullptr) << editionName(edition);
      side.plugin = std::move(created.plugin);
    }
  }

  // sides_ is indexed by the numeric value of PluginEdition, so these accessors rely on mono being
  // 0 and stereo 1.
  host::Plugin& mono() { return *sides_[0].plugin; }
  host::Plugin& stereo() { return *sides_[1].plugin; }

 private:
  // Members are destroyed in reverse order: the plug-in goes first, while the host it calls and
  // the installation it was made from still exist. Reordering them would change that.
  struct Side {
    std::unique_ptr<TestInstallation> installation;
    host::Host host;
    std::unique_ptr<host::Plugin> plugin;
  };
  Side sides_[2];
};

TEST_F(StereoEditionTest, RecordIsTheMonoPluginsWithItsOwnUniqueId) {
  const vst::AEffect& m = mono().initialRecord();
  const vst::AEffect& s = stereo().initialRecord();
  // Hosts tell plug-ins apart by this id, so the editions must differ in it; the two codes share
  // their first three characters and differ in the last.
  EXPECT_EQ(s.uniqueID, vst::fourCharCode('B', 'L', 'g', 's'));
  EXPECT_EQ(m.uniqueID, vst::fourCharCode('B', 'L', 'g', 'w'));
  EXPECT_EQ(s.numInputs, 2);
  EXPECT_EQ(s.numOutputs, 2);
  // Every other field as the mono plug-in's, the entry functions and the object aside.
  EXPECT_EQ(s.magic, m.magic);
  EXPECT_EQ(s.numPrograms, m.numPrograms);
  EXPECT_EQ(s.numParams, m.numParams);
  EXPECT_EQ(s.numInputs, m.numInputs);
  EXPECT_EQ(s.numOutputs, m.numOutputs);
  EXPECT_EQ(s.flags, m.flags);
  EXPECT_EQ(s.resvd1, m.resvd1);
  EXPECT_EQ(s.resvd2, m.resvd2);
  EXPECT_EQ(s.initialDelay, m.initialDelay);
  EXPECT_EQ(s.realQualities, m.realQualities);
  EXPECT_EQ(s.offQualities, m.offQualities);
  EXPECT_EQ(s.ioRatio, m.ioRatio);
  EXPECT_EQ(s.user, m.user);
  EXPECT_EQ(s.version, m.version);
  EXPECT_EQ(std::memcmp(s.future, m.future, sizeof s.future), 0);
}

TEST_F(StereoEditionTest, NamesItselfGatewrightStereo) {
  EXPECT_EQ(stereo().effectName(), "Gatewright Stereo");
  EXPECT_EQ(stereo().productString(), "Gatewright Stereo");
  EXPECT_EQ(stereo().vendorString(), "brightloom");
  char name[vst::kVstMaxEffectNameLen] = {};
  // The raw calls check the return value 1, which the string comparisons above do not see.
  EXPECT_EQ(stereo().dispatch(vst::effGetEffectName, 0, 0, name), 1);
  char product[vst::kVstMaxProductStrLen] = {};
  EXPECT_EQ(stereo().dispatch(vst::effGetProductString, 0, 0, product), 1);
  // The mono plug-in answers neither and leaves the host's buffer alone.
  for (vst::int32 opcode : {vst::effGetEffectName, vst::effGetProductString}) {
    // Filled with a known letter, so that a write to the start of the buffer would show.
    char untouched[64];
    std::memset(untouched, 'x', sizeof untouched);
    EXPECT_EQ(mono().dispatch(opcode, 0, 0, untouched), 0) << opcode;
    EXPECT_EQ(untouched[0], 'x') << opcode;
  }
}

// Parameter values and labels, program names and the editor's size, for every index and
// program, are the mono plug-in's; so are the fixed answers. (The displays differ: below.)
TEST_F(StereoEditionTest, AnswersAsTheMonoPluginDoes) {
  for (vst::int32 index = -1; index <= 560; ++index) {
    ASSERT_EQ(stereo().getParameter(index), mono().getParameter(index)) << index;
    ASSERT_EQ(stereo().parameterLabel(index), mono().parameterLabel(index)) << index;
  }
  for (vst::int32 program = 0; program < 30; ++program) {
    mono().setProgram(program);
    stereo().setProgram(program);
    EXPECT_EQ(stereo().programName(), mono().programName()) << program;
  }
  vst::ERect* monoRect = nullptr;
  vst::ERect* stereoRect = nullptr;
  EXPECT_EQ(mono().dispatch(vst::effEditGetRect, 0, 0, &monoRect), 1);
  EXPECT_EQ(stereo().dispatch(vst::effEditGetRect, 0, 0, &stereoRect), 1);
  ASSERT_NE(monoRect, nullptr);
  ASSERT_NE(stereoRect, nullptr);
  EXPECT_EQ(std::memcmp(monoRect, stereoRect, sizeof *monoRect), 0);
  char canDo[] = "receiveVstTimeInfo";
  const vst::int32 fixed[] = {vst::effGetVstVersion,   vst::effIdentify,
                              vst::effCanBeAutomated,  vst::effGetNumProgramCategories,
                              vst::effKeysRequired,    vst::effGetCurrentMidiProgram,
                              vst::effGetPlugCategory, vst::effGetTailSize,
                              vst::effCanDo,           vst::effGetVu};
  for (vst::int32 opcode : fixed) {
    void* ptr = opcode == vst::effCanDo ? canDo : nullptr;
    EXPECT_EQ(stereo().dispatch(opcode, 3, 0, ptr), mono().dispatch(opcode, 3, 0, ptr)) << opcode;
  }
}

// The stereo edition's displays are the value texts, with the Factor that plays; where a
// parameter has none (the actions, NaN) or it would not fit eight characters, the mono
// plug-in's decimal text. The mono plug-in keeps its decimal texts.
TEST_F(StereoEditionTest, DisplaysShowTheValueTexts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    vst::int32 index;
    float value;
    const char* stereo;
    const char* mono;
  } cases[] = {
      {0, 0.25f, "25:75", "0.250000"},        {1, 0.5f, "500 ms", "0.500000"},
      {3, 0.05f, "x 2", "0.050000"},  // plays as 2 beats
      {3, 1.0f, "x 12", "1.000000"},          {5, 0.29f, "28%", "0.289999"},
      {7, 3.0f / 9.0f, "3", "0.333333"},      {8, 0.3f, "HP2", "0.300000"},
      {8, 1.0f, "LP1", "1.000000"},           {40, 0.5f, "50%", "0.500000"},
      {558, 0.125f, "12%", "0.125000"},       {6, nan, "nan", "nan"},
      {5, 123456.0f, "123456.0", "123456.0"},  // "12345600%" would not fit
      {12, 1.0f, "0.000000", "0.000000"},      // stores nothing, reads 0
      {25, 1.0f, "0.000000", "0.000000"},
  };
  for (const auto& c : cases) {
    for (host::Plugin* fx : {&mono(), &stereo()}) fx->setParameter(c.index, c.value);
    EXPECT_EQ(stereo().parameterDisplay(c.index), c.stereo) << c.index << " " << c.value;
    EXPECT_EQ(mono().parameterDisplay(c.index), c.mono) << c.index << " " << c.value;
  }
}

// Hosts' automation lanes and preset lists can tell the stereo edition's parameters and
// programs apart; the mono plug-in keeps its answers.
TEST_F(StereoEditionTest, NamesEveryLaneInEightCharacters) {
  // Pattern numbers in these names count from 0 and steps from 1. 63 is 32 + 31, row 1 step 15,
  // hence Cut 16. Offset 43 in pattern 3 is 2 * 16 + 11, row 2 step 11, hence P3R12. 558 has
  // offset 46, row 2 step 14, hence P9R15.
  const struct {
    vst::int32 index;
    const char* stereo;
    const char* mono;
  } table[] = {
      {0, "Attack", "Attack"},
      {8, "Filter", "Filter"},
      {9, "", ""},
      {21, "", ""},
      {22, "Pat 0", ""},
      {31, "Pat 9", ""},
      {32, "Vol 1", ""},
      {63, "Cut 16", ""},
      {79, "Rez 16", ""},
      {80, "P0V1", ""},
      {80 + 3 * 48 + 11, "P3V12", ""},
      {80 + 3 * 48 + 43, "P3R12", ""},
      {558, "P9R15", ""},
      {559, "", ""},
      {-1, "", ""},
  };
  for (const auto& row : table) {
    EXPECT_EQ(stereo().parameterName(row.index), row.stereo) << row.index;
    EXPECT_EQ(mono().parameterName(row.index), row.mono) << row.index;
  }
  for (vst::int32 index = 0; index < 559; ++index) {
    GuardedBuffer buffer;
    stereo().dispatch(vst::effGetParamName, index, 0, buffer.data());
    ASSERT_LE(buffer.extentWritten(), std::size_t{vst::kVstMaxParamStrLen}) << index;
  }
}

TEST_F(StereoEditionTest, NamesEveryProgramByIndex) {
  stereo().setProgram(4);
  char name[] = "Pad Breath";
  stereo().dispatch(vst::effSetProgramName, 0, 0, name);
  // Moves off the renamed program, so a query that answered for the current program would be
  // caught.
  stereo().setProgram(11);
  for (vst::int32 program = 0; program < 30; ++program) {
    GuardedBuffer buffer;
    EXPECT_EQ(stereo().dispatch(vst::effGetProgramNameIndexed, program, -1, buffer.data()), 1);
    EXPECT_LE(buffer.extentWritten(), std::size_t{vst::kVstMaxProgNameLen});
    const std::string indexed = buffer.text();
    // Selected only after the query: until then the current program is 11 on the first pass and
    // the previous one after that, so the name has to come from the index.
    stereo().setProgram(program);
    EXPECT_EQ(indexed, stereo().programName()) << program;
  }
  // The loop ends on program 29, whose default name counts from one.
  EXPECT_EQ(stereo().programName(), "Init 30");
  for (vst::int32 program : {-1, 30, 1000}) {
    GuardedBuffer buffer;
    EXPECT_EQ(stereo().dispatch(vst::effGetProgramNameIndexed, program, -1, buffer.data()), 0);
    // A refused index returns 0 and leaves the buffer untouched.
    EXPECT_EQ(buffer.extentWritten(), 0u) << program;
  }
  GuardedBuffer buffer;
  EXPECT_EQ(mono().dispatch(vst::effGetProgramNameIndexed, 0, -1, buffer.data()), 0);
  EXPECT_EQ(buffer.extentWritten(), 0u);
}

// Each edition keeps its sessions: its own chunk restores, the other edition's is another
// plug-in's and is refused.
TEST_F(StereoEditionTest, TakesItsOwnChunksOnly) {
  stereo().setProgram(6);
  stereo().setParameter(3, 0.75f);
  const std::vector<std::uint8_t> own = stereo().chunk();
  mono().setProgram(2);
  const std::vector<std::uint8_t> monoChunk = mono().chunk();
  // Stereo is moved to program 0 first. The mono chunk was taken at program 2 and the stereo one
  // at program 6, so the program number alone shows whether either was applied.
  stereo().setProgram(0);
  stereo().setParameter(3, 0.0f);
  EXPECT_EQ(stereo().setChunk(monoChunk), 0);
  EXPECT_EQ(stereo().program(), 0);
  EXPECT_EQ(mono().setChunk(own), 0);
  EXPECT_EQ(stereo().setChunk(own), 1);
  EXPECT_EQ(stereo().program(), 6);
  EXPECT_EQ(stereo().getParameter(3), 0.75f);
}

}  // namespace
}  // namespace gwit
