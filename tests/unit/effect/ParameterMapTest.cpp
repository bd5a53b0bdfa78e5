/*
 * Writes parameters by index into a GateProgram and checks both what reads back and which field
 * changed. Indices 0 to 8 hold the sound and the current pattern, 22 to 31 are pattern buttons, 32
 * to 79 edit the current pattern and 80 to 558 reach the stored patterns directly. A program keeps
 * a live pattern beside its ten stored ones, so several tests check which of the two a write
 * reaches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/ParameterMap.h"

namespace {

using gw::GateProgram;

TEST(PatternIndex, TruncatesTheValueTimesNineAndStaysWithinTenPatterns) {
  // Truncation leaves pattern 9 to values of 1 and above: 0.999 * 9 is 8.991, pattern 8. The huge,
  // infinite and NaN values need handling before the conversion, since casting them to int is
  // undefined in C++.
  const struct {
    float value;
    int pattern;
  } cases[] = {
      {0.0f, 0},
      {0.5f, 4},
      {0.999f, 8},
      {1.0f, 9},
      {-0.05f, 0},
      {-1.0f, 0},
      {1.5f, 9},
      {1e30f, 9},
      {-1e30f, 0},
      {std::nanf(""), 0},
      {std::numeric_limits<float>::infinity(), 9},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(gw::patternIndexFromValue(c.value), c.pattern) << c.value;
}

TEST(PatternIndex, EveryPatternSurvivesTheHostWritingBackWhatItRead) {
  GateProgram program;
  for (int p = 0; p < 10; ++p) {
    program.currentPattern = p;
    const float read = gw::readParameter(program, gw::kParamPattern);
    EXPECT_FLOAT_EQ(read, static_cast<float>(p) / 9.0f);
    gw::writeParameter(program, gw::kParamPattern, read);
    EXPECT_EQ(program.patternIndex(), p);
  }
}

TEST(ParameterMap, SoundParametersAreStoredAndReadUnchangedWithoutClamping) {
  GateProgram program;
  // Index 7 is missing because it keeps a pattern number, not the float written.
  const int indices[] = {0, 1, 2, 3, 4, 5, 6, 8};
  for (int index : indices) {
    for (float v : {0.25f, -3.0f, 7.5f}) {
      EXPECT_FALSE(gw::writeParameter(program, index, v));
      EXPECT_EQ(gw::readParameter(program, index), v) << index;
    }
  }
  gw::writeParameter(program, 8, 0.3f);
  EXPECT_EQ(program.sound.filter.load(), 0.3f);
  EXPECT_EQ(program.sound.rez.load(), 7.5f);
}

TEST(ParameterMap, OnlyThePatternParameterReportsAPatternChange) {
  GateProgram program;
  EXPECT_TRUE(gw::writeParameter(program, 7, 0.5f));
  EXPECT_EQ(program.patternIndex(), 4);
  // Button 25 selects pattern 25 - 22 = 3 and still returns false, so the result does not tell
  // whether the current pattern moved.
  EXPECT_FALSE(gw::writeParameter(program, 25, 1.0f));
  EXPECT_EQ(program.patternIndex(), 3);
}

TEST(ParameterMap, PatternButtonsSelectOnlyOnExactlyOne) {
  GateProgram program;
  program.currentPattern = 6;
  for (float v : {0.5f, 0.0f, 0.99999994f, 1.0000001f, std::nanf("")}) {
    gw::writeParameter(program, 25, v);
    EXPECT_EQ(program.patternIndex(), 6) << v;
  }
  gw::writeParameter(program, 25, 1.0f);
  EXPECT_EQ(program.patternIndex(), 3);
  EXPECT_EQ(program.livePattern.get(0), 1.0f);  // selection alone leaves the live copy
}

TEST(ParameterMap, EditViewWritesStoredAndLivePatternDirectRangeOnlyStored) {
  GateProgram program;
  program.currentPattern = 2;
  // 53 - 32 is 21, which is 1 * 16 + 5.
  gw::writeParameter(program, 53, 0.25f);  // row 1, step 5
  EXPECT_EQ(program.storedPatterns[2].step(1, 5), 0.25f);
  EXPECT_EQ(program.livePattern.step(1, 5), 0.25f);
  EXPECT_EQ(gw::readParameter(program, 53), 0.25f);

  gw::writeParameter(program, 80, 0.125f);  // pattern 0, row 0, step 0
  gw::writeParameter(program, 558, 0.75f);  // pattern 9, row 2, step 14
  EXPECT_EQ(program.storedPatterns[0].step(0, 0), 0.125f);
  EXPECT_EQ(program.storedPatterns[9].step(2, 14), 0.75f);
  EXPECT_EQ(program.livePattern.step(0, 0), 1.0f);
  EXPECT_EQ(program.livePattern.step(2, 14), 0.0f);
  EXPECT_EQ(gw::readParameter(program, 558), 0.75f);
  // The direct range reads the stored pattern, the edit view the current one.
  gw::writeParameter(program, 80 + 2 * 48 + 16 + 5, 0.5f);
  EXPECT_EQ(gw::readParameter(program, 53), 0.5f);
  EXPECT_EQ(program.livePattern.step(1, 5), 0.25f);
}

TEST(ParameterMap, IndicesThatStoreNothingReadZero) {
  GateProgram program;
  for (int index : {9, 12, 21, 22, 25, 31, -1, 559, 560, 100000, -100000}) {
    gw::writeParameter(program, index, 0.5f);
    EXPECT_EQ(gw::readParameter(program, index), 0.0f) << index;
  }
  EXPECT_EQ(program.patternIndex(), 0);
  // Index 559 would fall on this last step if the direct range ran to its full 480 entries; it
  // ends at 558.
  EXPECT_EQ(program.storedPatterns[9].step(2, 15), 0.0f);
}

TEST(ParameterMap, NamesOfTheNineNamedParametersAndEmptyElsewhere) {
  const char* expected[] = {"Attack", "Release", "Smooth",  "Factor", "Shuffle",
                            "Cutoff", "Rez",     "Pattern", "Filter"};
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(gw::parameterName(i), expected[i]);
  for (int i : {-1, 9, 22, 79, 558, 559}) EXPECT_STREQ(gw::parameterName(i), "");
}

}  // namespace
