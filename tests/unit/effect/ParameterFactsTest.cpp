// The parameters' facts for every format: checked against what the program really does with
// each index, and their texts both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/ParameterMap.h"
#include "model/ParameterFacts.h"

namespace gw {
namespace {

// Which stored pattern a write of `index` changes, -1 for none.
int storedPatternWrittenBy(int index) {
  // The search uses ==, so it relies on the write storing 0.375 unchanged and on no step of a
  // fresh program already holding that value.
  GateProgram program;
  writeParameter(program, index, 0.375f);
  for (int p = 0; p < kPatternsPerProgram; ++p)
    for (int k = 0; k < kStepsPerPattern; ++k)
      if (program.storedPatterns[p].get(k) == 0.375f) return p;
  return -1;
}

// Walks the whole index range and compares each description with a real GateProgram, so a change
// to the index layout has to be made in the facts and in the parameter map together.
TEST(ParameterFactsTest, EveryIndexIsDescribedAsTheProgramTreatsIt) {
  const GateProgram fresh;
  for (int index = 0; index < kNumParameters; ++index) {
    ParameterFacts facts;
    ASSERT_TRUE(parameterFacts(index, facts)) << index;
    EXPECT_EQ(facts.id, index);
    // Action indices store nothing and read as 0, so 0 is also the default the facts have to give
    // for them.
    EXPECT_EQ(facts.defaultValue, readParameter(fresh, index)) << index;
    const bool action = index >= 9 && index <= 31;
    EXPECT_EQ(facts.isAction, action) << index;
    // The step count is one less than the number of positions: 9 for ten patterns, 4 for five
    // filters, 1 for the on/off pattern buttons 22 to 31. Zero means continuous, or an action
    // without positions, such as 9 to 21.
    const int stepCount = index == kParamPattern         ? 9
                          : index == kParamFilter        ? 4
                          : (index >= 22 && index <= 31) ? 1
                                                         : 0;
    EXPECT_EQ(facts.stepCount, stepCount) << index;
    if (index <= 8) {
      EXPECT_EQ(facts.group, ParameterGroup::sound) << index;
    } else if (index < 80) {
      EXPECT_EQ(facts.group, ParameterGroup::livePattern) << index;
    } else {
      EXPECT_EQ(facts.group, ParameterGroup::storedPattern) << index;
    }
    // The stored pattern named is the one a write changes (the live view's steps write the
    // current one, pattern 0 of a fresh program).
    if (index >= 32) {
      const int written = storedPatternWrittenBy(index);
      EXPECT_EQ(facts.storedPattern, index < 80 ? -1 : written) << index;
      if (index < 80) {
        EXPECT_EQ(written, 0) << index;
      }
    }
  }
  ParameterFacts outside;
  for (int index : {-1, kNumParameters, 100000}) EXPECT_FALSE(parameterFacts(index, outside));
  // The same record went through all the refused indices, so an id still at -1 shows that a
  // refusal does not fill it in.
  EXPECT_EQ(outside.id, -1);
}

// Step s of a stepped parameter is value s / stepCount, and the program plays that step.
TEST(ParameterFactsTest, EachStepValueSelectsItsStep) {
  ParameterFacts pattern, filter;
  ASSERT_TRUE(parameterFacts(kParamPattern, pattern));
  ASSERT_TRUE(parameterFacts(kParamFilter, filter));
  // The bound is inclusive because stepCount is the last step, not the number of steps.
  for (int s = 0; s <= pattern.stepCount; ++s) {
    GateProgram program;
    // Selection truncates value times nine, so s / 9 must not come out below s again after the
    // multiplication; step 3 is written as 0.3333 and has to play pattern 3, not 2.
    writeParameter(program, kParamPattern, static_cast<float>(s) / pattern.stepCount);
    EXPECT_EQ(program.patternIndex(), s);
    EXPECT_EQ(readParameter(program, kParamPattern), patternValue(s));
  }
  // Filters in order of rising value. The step values are quarters, but the ranges that select a
  // filter are not centred on them: 0.8 lies nearer to step 3 at 0.75, yet it already plays LP1,
  // the filter of step 4.
  const FilterType byStep[] = {FilterType::kBand, FilterType::kHighPass2, FilterType::kLowPass2,
                               FilterType::kHighPass1, FilterType::kLowPass1};
  for (int s = 0; s <= filter.stepCount; ++s) {
    EXPECT_EQ(filterTypeFor(static_cast<float>(s) / filter.stepCount), byStep[s]) << s;
    EXPECT_EQ(filterStepValue(s), static_cast<float>(s) / filter.stepCount);
  }
}

TEST(ParameterFactsTest, GroupsAreNamedForHosts) {
  // Both ends of the groups are covered. Index 12 is an action and still belongs to the live
  // pattern, and 80 + 3 * 48 + 7 is step 7 of stored pattern 3, since each stored pattern takes 48
  // indices from 80 on.
  const struct {
    int index;
    const char* name;
  } cases[] = {{0, "Sound"},
               {8, "Sound"},
               {12, "Live pattern"},
               {79, "Live pattern"},
               {80, "Stored pattern 0"},
               {80 + 3 * 48 + 7, "Stored pattern 3"},
               {558, "Stored pattern 9"}};
  for (const auto& c : cases) {
    ParameterFacts facts;
    ASSERT_TRUE(parameterFacts(c.index, facts));
    char text[kParameterTextSize];
    parameterGroupName(facts, text);
    EXPECT_STREQ(text, c.name) << c.index;
  }
}

std::string valueText(int index, float value, bool* written = nullptr) {
  char text[kParameterTextSize];
  // With the buffer full of X, a refused value compares equal to "" only if parameterValueText
  // ends the text even when it returns false.
  std::memset(text, 'X', sizeof text);
  const bool answer = parameterValueText(index, value, text);
  if (written) *written = answer;
  return text;
}

TEST(ParameterFactsTest, ValueTextsAreTheFormattersWithThePlayedFactor) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Factor runs linearly from 1 to 12, and the text follows the factor played: 0.05 gives 1.55 and
  // shows x 2, while 0.5 gives 6.5 and shows x 6, so neither truncation nor rounding halves up
  // reproduces it. Percentages are truncated: 0.29 is stored slightly below 0.29 and shows 28%.
  const struct {
    int index;
    float value;
    const char* text;  // "" where none is written
  } cases[] = {
      {kParamAttack, 0.25f, "25:75"},
      {kParamRelease, 0.5f, "500 ms"},
      {kParamSmooth, 0.29f, "289 ms"},  // truncated like every numeric text
      {kParamFactor, 0.5f, "x 6"},
      {kParamFactor, 0.05f, "x 2"},  // 1.55 plays 2; the mono panel's truncation shows x 1
      {kParamFactor, 0.0f, "x 1"},
      {kParamFactor, 1.0f, "x 12"},
      {kParamFactor, 7.0f, "x 12"},  // plays as 1
      {kParamFactor, nan, "x 1"},    // plays as 0
      {kParamShuffle, 0.29f, "28%"},
      {kParamCutoff, 1.0f, "100%"},
      {kParamRez, 0.0f, "0%"},
      {kParamPattern, patternValue(3), "3"},
      {kParamPattern, 1.0f, "9"},
      {kParamFilter, 0.1f, "band"},
      {kParamFilter, 0.2f, "HP2"},
      {kParamFilter, 0.5f, "LP2"},
      {kParamFilter, 0.7f, "HP1"},
      {kParamFilter, 0.8f, "LP1"},
      {kParamFilter, nan, ""},
      {32, 0.5f, "50%"},  // steps as percentages, live and stored
      {558, 0.125f, "12%"},
      {kParamCutoff, nan, ""},
      {9, 1.0f, ""},  // actions have no text
      {22, 1.0f, ""},
      {31, 0.0f, ""},
      {-1, 0.5f, ""},
      {kNumParameters, 0.5f, ""},
  };
  for (const auto& c : cases) {
    bool written = false;
    EXPECT_EQ(valueText(c.index, c.value, &written), c.text) << c.index << " " << c.value;
    EXPECT_EQ(written, c.text[0] != '\0') << c.index << " " << c.value;
  }
}

// Reading a text gives a value that shows that very text again, for every value a host can
// set on a fine grid and for every parameter with a text.
TEST(ParameterFactsTest, TextsReadBackToValuesThatShowThem) {
  // The nine sound parameters, then one live step and two stored steps. The actions 9 to 31 are
  // left out because they have no text to read back.
  for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 32, 300, 558}) {
    for (int i = 0; i <= 20000; ++i) {
      const float value = static_cast<float>(i) / 20000.0f;
      const std::string shown = valueText(index, value);
      // Starting at -1 makes a call that reports success without writing a value fail the range
      // check below.
      float read = -1.0f;
      ASSERT_TRUE(parameterValueFromText(index, shown.c_str(), read)) << index << " " << shown;
      ASSERT_GE(read, 0.0f);
      ASSERT_LE(read, 1.0f);
      // Texts are compared, not values, because many grid values share one text. Reading has to
      // allow for the truncation: taking "29%" as plain 0.29 would show 28%, so the value returned
      // must lie high enough to show 29% again.
      ASSERT_EQ(valueText(index, read), shown) << index << " " << value << " read " << read;
    }
  }
}

TEST(ParameterFactsTest, ReadsTextsWithOrWithoutTheirUnitAndRefusesTheRest) {
  // One unit and spaces around the number are accepted, and filter names match in either case.
  // Numbers out of range are limited, not refused, so pattern 12 becomes 9 and factor 20 becomes
  // 12. Whatever remains after the number and its unit, as in "50%%" or "5 0", refuses the whole
  // text.
  const struct {
    int index;
    const char* text;
    bool taken;
    const char* shows;  // the text of the value read
  } cases[] = {
      {kParamShuffle, "29%", true, "29%"},
      {kParamShuffle, " 29 ", true, "29%"},
      {kParamShuffle, "29.9 %", true, "29%"},
      {kParamShuffle, "150%", true, "100%"},  // limited to the range
      {kParamShuffle, "-5", true, "0%"},
      {kParamAttack, "30:70", true, "30:70"},
      {kParamAttack, "30", true, "30:70"},
      {kParamRelease, "250 ms", true, "250 ms"},
      {kParamRelease, "250ms", true, "250 ms"},
      {kParamRelease, "1000", true, "1000 ms"},
      {kParamFactor, "x 6", true, "x 6"},
      {kParamFactor, "X7", true, "x 7"},
      {kParamFactor, "2", true, "x 2"},
      {kParamFactor, "x 20", true, "x 12"},
      {kParamFactor, "x 0", true, "x 1"},
      {kParamPattern, "3", true, "3"},
      {kParamPattern, "12", true, "9"},
      {kParamFilter, "hp1", true, "HP1"},
      {kParamFilter, " Band ", true, "band"},
      {kParamFilter, "LP1", true, "LP1"},
      {400, "75%", true, "75%"},
      {kParamShuffle, "", false, ""},
      {kParamShuffle, "abc", false, ""},
      {kParamShuffle, "50%%", false, ""},
      {kParamShuffle, "5 0", false, ""},
      {kParamRelease, "250 ms ms", false, ""},
      {kParamAttack, "30:", false, ""},
      {kParamFactor, "x", false, ""},
      {kParamFilter, "LP3", false, ""},
      {kParamFilter, "0.5", false, ""},
      {9, "1", false, ""},
      {25, "1", false, ""},
      {-1, "50%", false, ""},
      {kNumParameters, "50%", false, ""},
  };
  for (const auto& c : cases) {
    // No accepted text can give -7, so finding it afterwards proves that a refused text left the
    // caller's value untouched.
    float value = -7.0f;
    EXPECT_EQ(parameterValueFromText(c.index, c.text, value), c.taken) << c.index << " " << c.text;
    if (c.taken) {
      EXPECT_EQ(valueText(c.index, value), c.shows) << c.index << " " << c.text;
    } else {
      EXPECT_EQ(value, -7.0f) << c.index << " " << c.text;
    }
  }
  float value = 0.0f;
  // A null text counts as unreadable and is refused like the others, even for a parameter that
  // does take texts.
  EXPECT_FALSE(parameterValueFromText(kParamShuffle, nullptr, value));
}

}  // namespace
}  // namespace gw
