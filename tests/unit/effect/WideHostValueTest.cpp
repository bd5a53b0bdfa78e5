// Values a 64-bit host passes in the dispatcher's pointer-sized argument where the effect
// keeps 32 bits: one beyond 32 bits is no program, block size, key or knob mode, never the
// one its low half names.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/unit/effect/EffectFixture.h"

namespace gwtest {
namespace {

TEST_F(EffectTest, ValuesBeyond32BitsAreNoProgramBlockSizeKeyOrKnobMode) {
  if (sizeof(vst::intptr) < 8) GTEST_SKIP() << "the value is 32 bits wide here";
  create(true);
  effect->setProgram(7);
  effect->dispatch(vst::effSetBlockSize, 0, 512, nullptr, 0.0f);
  const auto k2p32 = static_cast<vst::intptr>(std::int64_t{1} << 32);
  // Low halves 3 (a program), 256 (a block size), VKEY_UP (a key used by the editor) and
  // 2 (the linear knob mode); above 32 bits, and below.
  for (vst::intptr high : {k2p32, -k2p32}) {
    effect->dispatch(vst::effSetProgram, 0, high + 3, nullptr, 0.0f);
    EXPECT_EQ(effect->dispatch(vst::effGetProgram, 0, 0, nullptr, 0.0f), 7);
    effect->dispatch(vst::effSetBlockSize, 0, high + 256, nullptr, 0.0f);
    EXPECT_EQ(effect->blockSize(), 512);
    // The sample rate travels in opt and is still stored.
    EXPECT_EQ(effect->dispatch(vst::effSetBlockSizeAndSampleRate, 0, high + 256, nullptr, 48000.0f),
              1);
    EXPECT_EQ(effect->blockSize(), 512);
    EXPECT_EQ(effect->sampleRate(), 48000.0f);
    effect->dispatch(vst::effEditKeyDown, 'a', high + vst::VKEY_UP, nullptr, 1.0f);
    effect->dispatch(vst::effEditKeyUp, 'a', high + vst::VKEY_UP, nullptr, 1.0f);
    EXPECT_EQ(effect->dispatch(vst::effSetEditKnobMode, 0, high + 2, nullptr, 0.0f), 0);
  }
  const std::vector<KeyCall> noVirtualKey = {
      {true, 'a', 0, 1}, {false, 'a', 0, 1}, {true, 'a', 0, 1}, {false, 'a', 0, 1}};
  EXPECT_EQ(editorRequests.keys, noVirtualKey);
  EXPECT_TRUE(editorRequests.knobModes.empty());

  // The same values within 32 bits arrive whole.
  effect->dispatch(vst::effSetBlockSizeAndSampleRate, 0, 256, nullptr, 44100.0f);
  EXPECT_EQ(effect->blockSize(), 256);
  effect->dispatch(vst::effEditKeyDown, 'a', vst::VKEY_UP, nullptr, 1.0f);
  EXPECT_EQ(editorRequests.keys.back(), (KeyCall{true, 'a', vst::VKEY_UP, 1}));
  EXPECT_EQ(effect->dispatch(vst::effSetEditKnobMode, 0, 2, nullptr, 0.0f), 1);
  EXPECT_EQ(editorRequests.knobModes, std::vector<int>{2});
}

}  // namespace
}  // namespace gwtest
