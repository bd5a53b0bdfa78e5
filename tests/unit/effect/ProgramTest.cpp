/*
 * Runs a whole GateEffect through the fixture to check its construction, its program names and its
 * program changes. A test first calls create(), since the effect does not exist before that, then
 * acts through the effect's methods or its dispatcher. Results are read from the effect or from
 * the fixture's records: host.calls holds the calls to the host and editorLog the updates to the
 * editor. Both accumulate, so a test that checks one step clears them first.
 */
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/effect/EffectFixture.h"

namespace gwtest {
namespace {

using Updates = std::vector<std::pair<int, float>>;

std::string programName(gw::GateEffect& effect) {
  // The spare bytes give a name that slightly exceeds the limit room to show up in the comparison.
  char text[vst::kVstMaxProgNameLen + 8] = {};
  effect.getProgramName(text);
  return text;
}

TEST_F(EffectTest, ConstructionDescribesTheEffectAndAsksTheHostInOrder) {
  create();
  const vst::AEffect* e = effect->aeffect();
  EXPECT_EQ(e->flags, 0x38);
  EXPECT_EQ(e->uniqueID, 0x424C6777);
  EXPECT_EQ(effect->getProgram(), 0);
  std::vector<int> asked;
  for (const Call& c : host.calls) asked.push_back(c.opcode);
  const std::vector<int> expected = {vst::audioMasterNeedIdle, vst::audioMasterGetTime,
                                     vst::audioMasterCanDo, vst::audioMasterTempoAt,
                                     vst::audioMasterGetProductString};
  EXPECT_EQ(asked, expected);
  // The time request asks for two fields: 0x200 for the quarter-note position and 0x400 for the
  // tempo.
  EXPECT_EQ(host.calls[1].value, 0x600);
  EXPECT_EQ(host.calls[3].value, 0);
  // No bank: the programs keep their defaults.
  EXPECT_EQ(param(0), 1.0f);
  EXPECT_EQ(param(5), 1.0f);
  EXPECT_EQ(param(8), 1.0f);
  // The fixture's default path names no bank file, so the loader reports one error.
  EXPECT_EQ(environment.messages.size(), 1u);
}

TEST_F(EffectTest, WithAnEditorTheFlagsSaySo) {
  create(true);
  EXPECT_EQ(effect->aeffect()->flags, 0x39);
}

TEST_F(EffectTest, HostCapabilitiesFromTheAnswersToTheProbes) {
  // Any nonzero answer counts, even -5 for the tempo. The product must match "Buzz" exactly,
  // including case and length.
  const struct {
    vst::intptr canDo;
    vst::intptr tempoAt;
    const char* product;
    bool sends, answers, buzz;
  } cases[] = {
      {1, 1200000, "Buzz", true, true, true},
      {-1, 0, "Buzz2", true, false, false},  // "no" still counts: any answer but 0
      {0, -5, "buzz", false, true, false},
      {0, 0, nullptr, false, false, false},
      {0, 0, "Buz", false, false, false},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    host.canDoAnswer = c.canDo;
    host.tempoAtAnswer = c.tempoAt;
    host.product = c.product;
    // The probes run during construction, so the answers have to be set before this call.
    create();
    EXPECT_EQ(effect->hostCapabilities().sendsTimeInfo, c.sends);
    EXPECT_EQ(effect->hostCapabilities().answersTempoAt, c.answers);
    EXPECT_EQ(effect->hostCapabilities().isBuzz, c.buzz) << (c.product ? c.product : "none");
  }
}

TEST_F(EffectTest, DefaultNamesAreNumberedAndHostNamesAreCut) {
  create();
  effect->setProgram(4);
  EXPECT_EQ(programName(*effect), "Init 5");
  effect->setProgram(29);
  EXPECT_EQ(programName(*effect), "Init 30");

  // Exactly "Init" gets the program's number appended, here index 29 plus one; a trailing space is
  // enough to prevent that. An empty name stays empty, and the long one is cut to 23 characters.
  const struct {
    const char* given;
    const char* shown;
  } cases[] = {
      {"Init", "Init 30"},
      {"Init ", "Init "},
      {"Trance gate", "Trance gate"},
      {"A name that is far longer than the host may keep", "A name that is far long"},
      {"", ""},
  };
  for (const auto& c : cases) {
    effect->setProgramName(c.given);
    EXPECT_EQ(programName(*effect), c.shown) << c.given;
  }
}

TEST_F(EffectTest, ProgramChangeSendsTheSoundParametersThenThePatternButtons) {
  create(true);
  effect->setProgram(3);
  effect->setParameter(2, 0.25f);
  effect->setParameter(25, 1.0f);  // pattern 3 current
  effect->setProgram(0);
  editorLog.clear();
  // Set to true so that the false checked below can only come from the program change.
  effect->core().setEditorUpToDate(true);
  effect->setProgram(3);

  Updates expected = {{0, 1.0f}, {1, 0.0f}, {2, 0.25f}, {3, 0.0f},
                      {4, 0.0f}, {5, 1.0f}, {6, 0.0f},  {8, 1.0f}};
  // Index 7 is not sent; the pattern reaches the editor as buttons. All ten go to 0 before the
  // current one goes to 1, because the reverse order would switch it off again.
  for (int i = 22; i < 32; ++i) expected.push_back({i, 0.0f});
  expected.push_back({25, 1.0f});
  EXPECT_EQ(editorLog, expected);
  EXPECT_FALSE(effect->core().editorUpToDate());
  EXPECT_TRUE(host.automations().empty());
}

TEST_F(EffectTest, ProgramChangeLeavesTheLivePatternAndPendingChangeAlone) {
  create();
  effect->setProgram(1);
  effect->setParameter(32, 0.5f);
  effect->setParameter(80 + 48 * 2, 0.25f);  // stored pattern 2, not current
  effect->setProgram(2);
  effect->setProgram(1);
  EXPECT_EQ(effect->program(1).livePattern.get(0), 0.5f);
  EXPECT_FALSE(effect->patternChanged());
}

TEST_F(EffectTest, OutOfRangeProgramsAreIgnoredThroughTheDispatcher) {
  create();
  effect->setProgram(7);
  // The range check needs the full width: cut to 32 bits, the 64-bit minimum would become 0 and
  // select a valid program.
  for (vst::intptr p : {vst::intptr{-1}, vst::intptr{30}, std::numeric_limits<vst::intptr>::max(),
                        std::numeric_limits<vst::intptr>::min()}) {
    effect->dispatch(vst::effSetProgram, 0, p, nullptr, 0.0f);
    EXPECT_EQ(effect->dispatch(vst::effGetProgram, 0, 0, nullptr, 0.0f), 7);
  }
}

TEST_F(EffectTest, TextOpcodesWithNullPointersWriteNothingAndAnswerZero) {
  create();
  // Index 3 is a real parameter, so the parameter opcodes are not refused for their index.
  for (int opcode :
       {vst::effSetProgramName, vst::effGetProgramName, vst::effGetParamLabel,
        vst::effGetParamDisplay, vst::effGetParamName, vst::effGetVendorString,
        vst::effGetEffectName, vst::effGetProductString, vst::effCanDo, vst::effEditGetRect})
    EXPECT_EQ(effect->dispatch(opcode, 3, 0, nullptr, 0.0f), 0) << opcode;
}

}  // namespace
}  // namespace gwtest
