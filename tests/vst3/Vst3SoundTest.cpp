// The VST 3 plug-in sounds as the VST 2 plug-in of its edition: the same bits for the same
// input, host time, block sizes and parameter changes, with and without changes inside the
// blocks.
#include <gtest/gtest.h>

#include "tests/vst3/Vst3Rig.h"

namespace vst3test {
namespace {

// Both plug-ins with the same programs (the VST 3 plug-in's bank handed to the VST 2 one),
// program `program` current, started at 44.1 kHz.
struct Pair {
  explicit Pair(Edition edition, int program = 4) : vst2(edition), vst3(makeVst3(edition)) {
    const std::vector<std::uint8_t> state = vst3->saveState();
    const std::vector<std::uint8_t> bank(state.begin(), state.end() - 8);
    EXPECT_EQ(vst2.plugin().setChunk(bank), 1);
    vst2.plugin().setProgram(program);
    EXPECT_TRUE(vst3->selectProgram(program));
    vst2.start(44100.0, 512);
    vst3->start(44100.0, 512);
  }
  Vst2Player vst2;
  std::unique_ptr<host::Vst3Instance> vst3;
};

void expectSameSound(Edition edition, bool automation, std::uint32_t seed) {
  Pair pair(edition);
  SongOptions options;
  options.seed = seed;
  options.automation = automation;
  const std::vector<SongBlock> song = makeSong(options);
  const auto input = makeInput(channelsOf(edition), songFrames(song), seed);
  std::vector<std::vector<float>> vst2Out, vst3Out;
  pair.vst2.play(song, input, vst2Out);
  play(*pair.vst3, song, input, vst3Out);
  ASSERT_EQ(static_cast<int>(vst3Out.size()), channelsOf(edition));
  for (int c = 0; c < channelsOf(edition); ++c) {
    EXPECT_EQ(firstDifference(vst2Out[c], vst3Out[c]), -1)
        << nameOf(edition) << " channel " << c << (automation ? " with" : " without")
        << " automation, seed " << seed;
  }
  // And the same programs after it.
  const std::vector<std::uint8_t> state = pair.vst3->saveState();
  EXPECT_EQ(std::vector<std::uint8_t>(state.begin(), state.end() - 8), pair.vst2.plugin().chunk())
      << nameOf(edition) << ", seed " << seed;
  double energy = 0;
  for (float s : vst3Out[0]) energy += static_cast<double>(s) * s;
  EXPECT_GT(energy, 1.0);  // the song is heard, not silence compared with silence
}

TEST(Vst3Sound, SameBitsAsVst2WithoutAutomation) {
  for (Edition edition : kEditions)
    for (std::uint32_t seed : {1u, 2u}) expectSameSound(edition, false, seed);
}

TEST(Vst3Sound, SameBitsAsVst2WithChangesInsideBlocks) {
  for (Edition edition : kEditions)
    for (std::uint32_t seed : {3u, 4u, 5u}) expectSameSound(edition, true, seed);
}

}  // namespace
}  // namespace vst3test
