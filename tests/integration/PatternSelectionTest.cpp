// A host's write to Pattern is carried out at the end of the next processed block, which
// tells the host the chosen pattern button (22 + pattern) with 1.0.
#include <gtest/gtest.h>

#include "tests/integration/support/AudioBlock.h"
#include "tests/integration/support/PluginFixture.h"

namespace gwit {
namespace {

struct Block {
  ProcessCall call;
  int frames;
};

// gtest finds this by argument-dependent lookup, so it must stay in Block's namespace; without it
// a failing case would print Block as raw bytes.
void PrintTo(const Block& b, std::ostream* out) {
  *out << (b.call == ProcessCall::replacing ? "replacing " : "accumulating ") << b.frames;
}

class PatternSelectionTest : public PluginFixture, public ::testing::WithParamInterface<Block> {};

// Three blocks: one with nothing pending, one that carries out the write, and one that shows the
// follow-up was used up. Value 0.5 selects pattern 4, so the button told to the host is 22 + 4 =
// 26.
TEST_P(PatternSelectionTest, NextBlockAutomatesThePatternButton) {
  processSilence(fx(), GetParam().frames, GetParam().call);
  EXPECT_TRUE(host.callsOf(vst::audioMasterAutomate).empty()) << "nothing was pending";

  fx().setParameter(7, 0.5f);
  EXPECT_EQ(fx().getParameter(7), 4.0f / 9.0f) << "the pattern changes at once";
  EXPECT_TRUE(host.callsOf(vst::audioMasterAutomate).empty()) << "told before the block";

  processSilence(fx(), GetParam().frames, GetParam().call);
  const std::vector<host::HostCall> automated = host.callsOf(vst::audioMasterAutomate);
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 26);
  EXPECT_EQ(automated[0].opt, 1.0f);
  EXPECT_EQ(fx().getParameter(7), 4.0f / 9.0f);

  host.clearCalls();
  processSilence(fx(), GetParam().frames, GetParam().call);
  EXPECT_TRUE(host.callsOf(vst::audioMasterAutomate).empty()) << "told twice";
}

// A button press selects at once, and the block after it sends the host no automation, unlike a
// write to Pattern.
TEST_P(PatternSelectionTest, PatternButtonWritesAreNotFollowedUp) {
  fx().setParameter(25, 1.0f);
  processSilence(fx(), GetParam().frames, GetParam().call);
  EXPECT_TRUE(host.callsOf(vst::audioMasterAutomate).empty());
  EXPECT_EQ(fx().getParameter(7), 3.0f / 9.0f);
}

// Two writes before one block give a single call, for the later value: 1.0 selects pattern 9,
// button 22 + 9 = 31.
TEST_P(PatternSelectionTest, LastWriteBeforeTheBlockWins) {
  fx().setParameter(7, 0.5f);
  fx().setParameter(7, 1.0f);
  processSilence(fx(), GetParam().frames, GetParam().call);
  const std::vector<host::HostCall> automated = host.callsOf(vst::audioMasterAutomate);
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 31);
  EXPECT_EQ(automated[0].opt, 1.0f);
}

// Blocks of 0 frames are included, so a pending write has to be carried out even by an empty
// block.
INSTANTIATE_TEST_SUITE_P(
    Blocks, PatternSelectionTest,
    ::testing::Values(Block{ProcessCall::replacing, 0}, Block{ProcessCall::replacing, 1},
                      Block{ProcessCall::replacing, 512}, Block{ProcessCall::accumulating, 0},
                      Block{ProcessCall::accumulating, 64}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must be unique, hence forms
      // such as replacing512.
      return std::string(info.param.call == ProcessCall::replacing ? "replacing" : "accumulating") +
             std::to_string(info.param.frames);
    });

}  // namespace
}  // namespace gwit
