// The 559 parameters as a host reaches them: names, labels, display texts, the Pattern
// mapping, the edit view against the direct range, and indices and values out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/integration/support/GuardedBuffer.h"
#include "tests/integration/support/PluginFixture.h"
#include "tests/integration/support/ProgramModel.h"

namespace gwit {
namespace {

using ParameterTest = PluginFixture;

// A parameter text request through a guarded buffer: the text, and a failure if more than
// the promised 9 bytes were written or the text is not terminated within them.
std::string parameterText(host::Plugin& plugin, vst::int32 opcode, vst::int32 index) {
  GuardedBuffer buffer;
  plugin.dispatch(opcode, index, 0, buffer.data());
  // These checks are EXPECTs because the ASSERT forms only compile in a function returning void; a
  // faulty text still goes back to the caller's comparison.
  EXPECT_LE(buffer.extentWritten(), std::size_t{vst::kVstMaxParamStrLen})
      << "opcode " << opcode << " index " << index;
  const std::string text = buffer.text();
  EXPECT_LE(text.size(), 8u) << "opcode " << opcode << " index " << index << ": " << text;
  return text;
}

TEST_F(ParameterTest, Names) {
  const char* names[] = {"Attack", "Release", "Smooth",  "Factor", "Shuffle",
                         "Cutoff", "Rez",     "Pattern", "Filter"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(parameterText(fx(), vst::effGetParamName, i), names[i]);
  // Edges of the index ranges: 9 to 21 store nothing, 22 to 31 are the pattern buttons, 32 to 79
  // the 48 edit-view steps, 80 to 558 the directly addressed stored steps, and 559 is the first
  // index past the end.
  for (int i : {-1, 9, 21, 22, 31, 32, 79, 80, 558, 559, 600, std::numeric_limits<int>::min(),
                std::numeric_limits<int>::max()})
    EXPECT_EQ(parameterText(fx(), vst::effGetParamName, i), "") << "index " << i;
}

TEST_F(ParameterTest, LabelsAreEmpty) {
  for (int i : {0, 3, 7, 8, 9, 32, 558, -1, 559})
    EXPECT_EQ(parameterText(fx(), vst::effGetParamLabel, i), "") << "index " << i;
}

// The text is cut, not rounded, at six decimals. 0.123456789f would round to 0.123457 but shows
// 0.123456, and 0.999999f is stored as about 0.99999899, so it shows 0.999998.
TEST_F(ParameterTest, DisplayCutsTheExactValueToEightCharacters) {
  const struct {
    float value;
    const char* text;
  } table[] = {
      {1.0f, "1.000000"},         {0.5f, "0.500000"},  {0.0f, "0.000000"},
      {0.7f, "0.699999"},  // stored as 0.69999998...
      {0.123456789f, "0.123456"}, {0.25f, "0.250000"}, {0.999999f, "0.999998"},
  };
  for (const auto& row : table) {
    fx().setParameter(1, row.value);
    EXPECT_EQ(parameterText(fx(), vst::effGetParamDisplay, 1), row.text) << row.value;
  }
}

TEST_F(ParameterTest, DisplayOfExtremeValuesStaysWithinTheBuffer) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float v :
       {-0.5f, -1.0f, -1e30f, 12345678.0f, 123456789.0f, 1e30f, std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), inf, -inf,
        std::numeric_limits<float>::quiet_NaN()}) {
    fx().setParameter(2, v);
    const std::string text = parameterText(fx(), vst::effGetParamDisplay, 2);
    EXPECT_FALSE(text.empty()) << v;
    // NaN compares false here, so it only has to give some text; negative infinity compares true
    // and must show its sign.
    if (v < 0) {
      EXPECT_EQ(text.substr(0, 1), "-") << v;
    }
  }
}

TEST_F(ParameterTest, DisplayReadsEveryKindOfIndex) {
  fx().setParameter(53, 0.25f);
  EXPECT_EQ(parameterText(fx(), vst::effGetParamDisplay, 53), "0.250000");
  fx().setParameter(7, 3.0f / 9.0f);
  EXPECT_EQ(parameterText(fx(), vst::effGetParamDisplay, 7), "0.333333");
  for (int i : {9, 25, -1, 559})
    EXPECT_EQ(parameterText(fx(), vst::effGetParamDisplay, i), "0.000000");
}

// The table fits taking the whole part of value * 9: 0.5 gives 4.5 and so 4, 0.12 gives 1.08 and
// so 1, 0.95 gives 8.55 and so 8. Pattern 9 therefore needs the full 1.0. The reading is the
// chosen pattern over 9, not the value written.
TEST_F(ParameterTest, PatternValueSelectsOneOfTenPatterns) {
  const struct {
    float value;
    int pattern;
  } table[] = {{0.0f, 0}, {0.5f, 4}, {0.999f, 8}, {1.0f, 9}, {0.1f, 0}, {0.12f, 1}, {0.95f, 8}};
  for (const auto& row : table) {
    fx().setParameter(7, row.value);
    EXPECT_EQ(fx().getParameter(7), row.pattern / 9.0f) << row.value;
  }
}

// A host may save what it reads and write it back later. Since the mapping cuts downwards, a
// quotient that came out slightly low would select pattern p - 1, so each of the ten is written,
// read and written again.
TEST_F(ParameterTest, PatternValueReadBackSelectsTheSamePattern) {
  for (int p = 0; p <= 9; ++p) {
    fx().setParameter(7, p / 9.0f);
    const float read = fx().getParameter(7);
    EXPECT_EQ(read, p / 9.0f) << "pattern " << p;
    fx().setParameter(7, read);
    EXPECT_EQ(fx().getParameter(7), read) << "pattern " << p << " did not survive a round trip";
  }
}

TEST_F(ParameterTest, PatternValuesOutsideTheRangeStillSelectAPattern) {
  for (float v :
       {-0.5f, -1e30f, 1.5f, 1e30f, std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    fx().setParameter(7, v);
    const float read = fx().getParameter(7);
    const float pattern = read * 9.0f;
    // NaN fails these comparisons, so a NaN reading is caught along with fractions and values
    // beyond 9.
    EXPECT_TRUE(pattern >= 0.0f && pattern <= 9.0f && std::round(pattern) == pattern)
        << v << " gave Pattern " << read;
    // The edit view reads the selected stored pattern, which must exist.
    EXPECT_EQ(fx().getParameter(32), 1.0f) << v;
    // No step has been written in this test, so 32 and 79, the first and last edit-view steps,
    // show the defaults 1 and 0 whichever pattern was chosen.
    EXPECT_EQ(fx().getParameter(79), 0.0f) << v;
  }
}

// Button 25 stands for pattern 25 - 22 = 3. The values to be ignored come first, while pattern 0
// is current, so a selection by one of them would show; 1.5 checks that a larger value is not
// clamped to a press.
TEST_F(ParameterTest, PatternButtonSelectsOnlyWithExactlyOne) {
  for (float v : {0.5f, 0.0f, 0.999999f, 1.5f}) {
    fx().setParameter(25, v);
    EXPECT_EQ(fx().getParameter(7), 0.0f) << v;
  }
  fx().setParameter(25, 1.0f);
  EXPECT_EQ(fx().getParameter(7), 3.0f / 9.0f);
  EXPECT_EQ(fx().getParameter(25), 0.0f) << "pattern buttons read 0";
  EXPECT_TRUE(host.callsOf(vst::audioMasterAutomate).empty());
}

TEST_F(ParameterTest, EditViewWritesTheCurrentStoredPatternOnly) {
  // Pattern 0 current: 53 is row 1 step 5, which is direct index 80 + 16 + 5.
  fx().setParameter(53, 0.25f);
  EXPECT_EQ(fx().getParameter(53), 0.25f);
  EXPECT_EQ(fx().getParameter(101), 0.25f);
  // Pattern 3, row 1 step 5, written directly, is not what the edit view shows now.
  fx().setParameter(80 + 3 * 48 + 21, 0.75f);
  EXPECT_EQ(fx().getParameter(53), 0.25f);
  // Selecting pattern 3 moves the view: 53 now reads direct index 80 + 144 + 21 = 245, while 101
  // still holds what was written under pattern 0.
  fx().setParameter(7, 3.0f / 9.0f);
  EXPECT_EQ(fx().getParameter(53), 0.75f);
  EXPECT_EQ(fx().getParameter(101), 0.25f);
}

// 558 is 80 + 9 * 48 + 46, and offset 46 appears in the edit view as 32 + 46 = 78. Offset 47 would
// need direct index 559, one past the end, so it is reached as 79 while pattern 9 is selected.
TEST_F(ParameterTest, LastStoredStepIsReachedOnlyThroughTheEditView) {
  fx().setParameter(558, 0.3f);  // pattern 9, row 2, step 14
  fx().setParameter(7, 1.0f);
  EXPECT_EQ(fx().getParameter(78), 0.3f);
  fx().setParameter(79, 0.4f);  // pattern 9, row 2, step 15: no direct index
  EXPECT_EQ(fx().getParameter(558), 0.3f);
  fx().setParameter(7, 8.0f / 9.0f);
  EXPECT_EQ(fx().getParameter(79), 0.0f);
  fx().setParameter(7, 1.0f);
  EXPECT_EQ(fx().getParameter(79), 0.4f);
}

TEST_F(ParameterTest, IndicesThatStoreNothingReadZeroAndChangeNothing) {
  fx().setParameter(3, 0.6f);
  fx().setParameter(7, 0.5f);
  std::vector<std::vector<float>> before;
  for (int p = 0; p < kNumPrograms; ++p) before.push_back(readProgram(fx(), p));
  // Program 0 is made current again and the log emptied, so the silence checked below concerns the
  // stray writes alone.
  fx().setProgram(0);
  host.clearCalls();

  // Buttons 22 and 31 belong in this list because 0.3 is not the exact 1.0 that presses them.
  const int indices[] = {
      -1, 559, 560, 100000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 9,
      15, 21,  22,  31};
  for (int i : indices) {
    fx().setParameter(i, 0.3f);
    EXPECT_EQ(fx().getParameter(i), 0.0f) << "index " << i;
  }
  EXPECT_TRUE(host.calls().empty());
  for (int p = 0; p < kNumPrograms; ++p)
    EXPECT_EQ(differences(readProgram(fx(), p), before[p]), "") << "program " << p;
}

TEST_F(ParameterTest, NonFiniteValuesAreStoredWithoutHarm) {
  const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  // Indices are written in ascending order and negative infinity comes last. In the final pass
  // Pattern is therefore set before the steps 32 to 79, and those land in the pattern that is
  // still current when they are read back.
  for (float v : values)
    for (int i = -2; i <= kNumParameters + 1; ++i) fx().setParameter(i, v);
  // Each index holds the last value written, unclamped; Pattern still names a pattern.
  for (int i : {0, 8, 32, 79, 80, 558})
    EXPECT_EQ(fx().getParameter(i), -std::numeric_limits<float>::infinity()) << "index " << i;
  const float pattern = fx().getParameter(7) * 9.0f;
  EXPECT_TRUE(pattern >= 0.0f && pattern <= 9.0f) << pattern;
  for (int i = 0; i < kNumParameters; ++i) parameterText(fx(), vst::effGetParamDisplay, i);
  EXPECT_EQ(fx().dispatch(vst::effGetVstVersion), 2200);
}

}  // namespace
}  // namespace gwit
