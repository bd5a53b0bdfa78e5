// The one rule for splitting a block at the host's parameter changes: what each piece sees,
// the outcomes of bad input, and that a split block is exactly its pieces played one after
// another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/GateCore.h"
#include "core/PieceSplitter.h"

namespace gw {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TimeRecord hostTime(bool playing, double position) {
  TimeRecord time;
  time.playStateKnown = true;
  time.playing = playing;
  time.positionKnown = true;
  time.positionSamples = position;
  time.beatsKnown = true;
  time.positionBeats = position / 22050.0;  // 120 bpm at 44.1 kHz
  time.tempoKnown = true;
  time.tempoBpm = 120.0;
  time.sampleRate = 44100.0;
  return time;
}

// Writes what it is handed as text: "set 3=0.5" and "piece 0+64@1000".
class RecordingSink : public PieceSink {
 public:
  void applyChange(std::int32_t index, float value) override {
    char text[48];
    std::snprintf(text, sizeof text, "set %d=%g", index, value);
    events.push_back(text);
  }
  void processPiece(std::int32_t first, std::int32_t frames, const TimeRecord& time) override {
    char text[48];
    std::snprintf(text, sizeof text, "piece %d+%d@%g", first, frames, time.positionSamples);
    events.push_back(text);
    times.push_back(time);
  }
  std::vector<std::string> events;
  std::vector<TimeRecord> times;
};

struct SplitCase {
  const char* name;
  std::int32_t frames;
  bool playing;
  std::vector<ParameterChange> changes;
  std::vector<std::string> expected;
};

const SplitCase kSplitCases[] = {
    {"noChangesOnePiece", 64, true, {}, {"piece 0+64@1000"}},
    {"changeAtZeroBeforeThePiece", 64, true, {{0, 3, 0.5}}, {"set 3=0.5", "piece 0+64@1000"}},
    {"splitsWhilePlayingPositionMovesOn",
     64,
     true,
     {{16, 0, 0.25}, {40, 5, 0.75}},
     {"piece 0+16@1000", "set 0=0.25", "piece 16+24@1016", "set 5=0.75", "piece 40+24@1040"}},
    {"stoppedPositionStays",
     64,
     false,
     {{16, 0, 0.25}},
     {"piece 0+16@1000", "set 0=0.25", "piece 16+48@1000"}},
    {"unsortedOffsetsSortedStably",
     64,
     true,
     {{40, 1, 0.1}, {16, 2, 0.2}, {40, 1, 0.3}, {16, 4, 0.4}},
     {"piece 0+16@1000", "set 2=0.2", "set 4=0.4", "piece 16+24@1016", "set 1=0.1", "set 1=0.3",
      "piece 40+24@1040"}},
    {"negativeOffsetCountsAsZero", 64, true, {{-5, 6, 0.5}}, {"set 6=0.5", "piece 0+64@1000"}},
    {"offsetsAtOrPastTheEndAfterTheLastPiece",
     64,
     true,
     {{64, 0, 0.5}, {1000000, 1, 0.5}, {32, 2, 0.5}},
     {"piece 0+32@1000", "set 2=0.5", "piece 32+32@1032", "set 0=0.5", "set 1=0.5"}},
    {"notValueParametersIgnored",
     64,
     true,
     {{8, -1, 0.5}, {8, 9, 1.0}, {8, 22, 1.0}, {8, 31, 1.0}, {8, 559, 0.5}, {8, 8, 0.5}},
     {"piece 0+8@1000", "set 8=0.5", "piece 8+56@1008"}},
    {"nanIgnoredOutOfRangeLimited",
     64,
     true,
     {{0, 0, kNaN}, {0, 1, -3.0}, {0, 2, 7.5}, {0, 32, 1e300}},
     {"set 1=0", "set 2=1", "set 32=1", "piece 0+64@1000"}},
    {"emptyBlockStillOnePiece", 0, true, {{0, 0, 0.5}}, {"piece 0+0@1000", "set 0=0.5"}},
    {"negativeFramesAsEmpty", -7, true, {}, {"piece 0+0@1000"}},
};

class PieceSplitterCaseTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PieceSplitterCaseTest, HandsChangesAndPiecesOverInOrder) {
  const SplitCase& c = GetParam();
  std::vector<ParameterChange> changes = c.changes;
  RecordingSink sink;
  splitBlock(c.frames, hostTime(c.playing, 1000.0), changes.data(), changes.size(), sink);
  EXPECT_EQ(sink.events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(PieceSplitterCases, PieceSplitterCaseTest,
                         ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each piece keeps the block's tempo, rate and play state; its beats move on with its
// samples while playing; beats without a usable tempo are unknown after the first sample.
TEST(PieceSplitterTest, EachPieceSeesTheHostTimeAtItsFirstSample) {
  const TimeRecord block = hostTime(true, 44100.0);
  const TimeRecord later = timeAtOffset(block, 11025);
  EXPECT_EQ(later.positionSamples, 55125.0);
  EXPECT_EQ(later.positionBeats, 2.5);
  EXPECT_EQ(later.tempoBpm, 120.0);
  EXPECT_EQ(later.sampleRate, 44100.0);
  EXPECT_TRUE(later.playing && later.positionKnown && later.beatsKnown && later.tempoKnown);

  TimeRecord noTempo = block;
  noTempo.tempoKnown = false;
  EXPECT_FALSE(timeAtOffset(noTempo, 10).beatsKnown);
  EXPECT_TRUE(timeAtOffset(noTempo, 0).beatsKnown);

  TimeRecord unknownPlayState = block;
  unknownPlayState.playStateKnown = false;
  EXPECT_EQ(timeAtOffset(unknownPlayState, 10).positionSamples, 44100.0);
  EXPECT_EQ(timeAtOffset(hostTime(false, 44100.0), 10).positionBeats, 2.0);
}

// A host of the core that writes down the Pattern selections at the ends of pieces.
class QuietHost : public CoreHost {
 public:
  void parameterEdited(std::int32_t, float) override {}
  void editBegins(std::int32_t) override {}
  void editEnds(std::int32_t) override {}
  void idleWhileTracking() override {}
  void patternSelectedAtPieceEnd(std::int32_t buttonIndex) override {
    selections.push_back(buttonIndex);
  }
  std::vector<int> selections;
};

std::vector<float> noise(int samples, std::uint32_t seed) {
  std::vector<float> out(samples);
  for (float& v : out) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<std::int32_t>(seed)) * (0.5f / 2147483648.0f);
  }
  return out;
}

std::vector<std::uint32_t> bits(const std::vector<float>& samples) {
  std::vector<std::uint32_t> out(samples.size());
  std::memcpy(out.data(), samples.data(), samples.size() * sizeof(float));
  return out;
}

// Two instances of each edition: one plays blocks split by processBlockInPieces, the other
// the same pieces by hand, one after another, with the host time each piece should see and
// each change written just before its piece. Output, played step, Pattern selections and
// the program's state come out the same, bit for bit.
TEST(PieceSplitterTest, SplitBlockEqualsItsPiecesOneAfterAnother) {
  for (const Edition* edition : kEditions) {
    QuietHost splitHost, handHost;
    GateCore split(splitHost, *edition), byHand(handHost, *edition);
    for (GateCore* core : {&split, &byHand}) {
      core->startFresh();
      core->setParameter(kParamShuffle, 0.4f);
      core->setParameter(kParamRez, 0.7f);
      for (int s = 0; s < kStepsPerRow; ++s) core->setParameter(kFirstEditViewStep + s, s / 15.0f);
    }
    constexpr int kFrames = 2048;
    const std::vector<float> in0 = noise(kFrames, 3), in1 = noise(kFrames, 7);
    std::vector<float> outSplit0(kFrames), outSplit1(kFrames), outHand0(kFrames), outHand1(kFrames);

    // Two blocks of 1024 samples while playing from 5000, with changes in every kind of order.
    const std::vector<ParameterChange> blockChanges[2] = {
        {{700, kParamFilter, 0.3},
         {0, kParamFactor, 0.2},
         {300, kParamPattern, 0.5},
         {300, kFirstEditViewStep + 3, 0.0},
         {1024, kParamCutoff, 0.4},
         {100, kParamFactor, 0.9}},
        {{512, kParamPattern, 1.0}, {512, kParamAttack, 0.6}, {900, kParamSmooth, 0.5}},
    };
    for (int b = 0; b < 2; ++b) {
      const int first = b * 1024;
      const TimeRecord blockTime = hostTime(true, 5000.0 + first);
      BlockBuffers buffers;
      buffers.inputs[0] = in0.data() + first;
      buffers.inputs[1] = in1.data() + first;
      buffers.outputs[0] = outSplit0.data() + first;
      buffers.outputs[1] = outSplit1.data() + first;
      std::vector<ParameterChange> changes = blockChanges[b];
      processBlockInPieces(split, buffers, 1024, blockTime, changes.data(), changes.size(), true);

      // By hand: the pieces that the changes' offsets give.
      std::vector<ParameterChange> sorted = blockChanges[b];
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const auto& x, const auto& y) { return x.offset < y.offset; });
      std::vector<int> bounds = {0};
      for (const ParameterChange& c : sorted)
        if (c.offset < 1024 && c.offset != bounds.back()) bounds.push_back(c.offset);
      bounds.push_back(1024);
      for (std::size_t p = 0; p + 1 < bounds.size(); ++p) {
        for (const ParameterChange& c : sorted)
          if (c.offset == bounds[p]) byHand.setParameter(c.index, static_cast<float>(c.value));
        TimeRecord time = blockTime;
        time.positionSamples += bounds[p];
        time.positionBeats += bounds[p] / 22050.0;
        BlockBuffers piece;
        piece.inputs[0] = in0.data() + first + bounds[p];
        piece.inputs[1] = in1.data() + first + bounds[p];
        piece.outputs[0] = outHand0.data() + first + bounds[p];
        piece.outputs[1] = outHand1.data() + first + bounds[p];
        byHand.processPiece(piece, bounds[p + 1] - bounds[p], time, true);
      }
      for (const ParameterChange& c : sorted)
        if (c.offset >= 1024) byHand.setParameter(c.index, static_cast<float>(c.value));
      EXPECT_EQ(split.getCurrentStep(), byHand.getCurrentStep()) << edition->key << " " << b;
    }
    EXPECT_EQ(bits(outSplit0), bits(outHand0)) << edition->key;
    EXPECT_EQ(bits(outSplit1), bits(outHand1)) << edition->key;
    // Pattern 4 (0.5 x 9) at the end of the piece it arrived in, then pattern 9.
    EXPECT_EQ(splitHost.selections,
              (std::vector<int>{kFirstPatternButton + 4, kFirstPatternButton + 9}));
    EXPECT_EQ(splitHost.selections, handHost.selections);
    for (int index = 0; index < kNumParameters; ++index)
      ASSERT_EQ(split.getParameter(index), byHand.getParameter(index)) << index;
  }
}

}  // namespace
}  // namespace gw
