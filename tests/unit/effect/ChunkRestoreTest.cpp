// What a restored chunk does beside the programs: the editor is refreshed as by a program
// change, the host is told nothing, and each program's live pattern is its current stored
// pattern again.
#include <utility>
#include <vector>

#include "tests/unit/effect/EffectFixture.h"

namespace gwtest {
namespace {

using Updates = std::vector<std::pair<int, float>>;

std::vector<std::uint8_t> takeChunk(gw::GateEffect& effect, bool program) {
  void* data = nullptr;
  const vst::int32 size = effect.dispatch(vst::effGetChunk, program ? 1 : 0, 0, &data, 0.0f);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

// Program 6 with its own sound and pattern 3 current, whose stored step 0 the host wrote
// directly (the live pattern keeps the old value until a refresh); program 6 left current.
std::vector<std::uint8_t> sourceChunk(bool program) {
  FakeLoadEnvironment environment;
  gw::GateEffect source(&RecordingHost::callback, environment);
  source.setProgram(6);
  source.setParameter(2, 0.25f);
  source.setParameter(25, 1.0f);
  source.setParameter(80 + 3 * 48, 0.5f);
  return takeChunk(source, program);
}

class ChunkRestoreTest : public EffectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChunkRestoreTest, EditorRefreshedAsByAProgramChangeAndTheLivePatternFollows) {
  const bool program = GetParam();
  const std::vector<std::uint8_t> chunk = sourceChunk(program);
  create(true);
  if (program) effect->setProgram(6);
  effect->core().setEditorUpToDate(true);
  editorLog.clear();
  host.calls.clear();

  std::vector<std::uint8_t> copy = chunk;
  EXPECT_EQ(effect->dispatch(vst::effSetChunk, program ? 1 : 0,
                             static_cast<vst::intptr>(copy.size()), copy.data(), 0.0f),
            1);
  EXPECT_EQ(effect->getProgram(), 6);
  Updates expected = {{0, 1.0f}, {1, 0.0f}, {2, 0.25f}, {3, 0.0f},
                      {4, 0.0f}, {5, 1.0f}, {6, 0.0f},  {8, 1.0f}};
  for (int i = 22; i < 32; ++i) expected.push_back({i, 0.0f});
  expected.push_back({25, 1.0f});
  EXPECT_EQ(editorLog, expected);
  EXPECT_FALSE(effect->core().editorUpToDate()) << "the next idle would not repaint";
  EXPECT_TRUE(host.calls.empty()) << "the host was told about the restore";
  EXPECT_FALSE(effect->patternChanged());
  const gw::GateProgram& p = effect->program(6);
  EXPECT_EQ(p.patternIndex(), 3);
  EXPECT_EQ(p.livePattern.get(0), 0.5f);
  for (int k = 0; k < gw::kStepsPerPattern; ++k)
    EXPECT_EQ(p.livePattern.get(k), p.currentStoredPattern().get(k)) << "step " << k;
}

INSTANTIATE_TEST_SUITE_P(BankAndProgram, ChunkRestoreTest, ::testing::Bool());

}  // namespace
}  // namespace gwtest
