/*
 * Checks the functions that turn a parameter value into display text. Each case goes through one
 * helper that prepares the buffer as the display does, then compares the whole string. The cases
 * cluster where truncation, the 32-bit range or a type threshold changes the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/ValueFormatters.h"

namespace {

using Formatter = void (*)(float, char*);

std::string format(Formatter f, float v) {
  char text[256];
  // The filler makes a missing terminator visible as stray X characters, while a formatter that
  // writes nothing still yields an empty string.
  std::memset(text, 'X', sizeof text);
  text[0] = '\0';  // the display clears the first character before the call
  f(v, text);
  return text;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kBelowEightTenths = std::nextafter(0.8f, 0.0f);

// Results are cut towards zero: 0.005f is slightly below 0.005, so it gives 4 ms, not 5. The
// ratio's second part is 100 minus the first, hence -50:150. The factor is 11 times the value plus
// 1, cut after the addition: -0.004 gives 0.956 and so x 0.
TEST(ValueFormatters, NumericTextsTruncateTheExactProduct) {
  const struct {
    float value;
    const char* percent;
    const char* ratio;
    const char* milliseconds;
    const char* factor;
  } cases[] = {
      {0.29f, "28%", "28:72", "289 ms", "x 4"},  // 0.28999999...: a float product would say 29
      {0.005f, "0%", "0:100", "4 ms", "x 1"},        {1.0f, "100%", "100:0", "1000 ms", "x 12"},
      {0.0f, "0%", "0:100", "0 ms", "x 1"},          {0.5f, "50%", "50:50", "500 ms", "x 6"},
      {0.25f, "25%", "25:75", "250 ms", "x 3"},      {0.6f, "60%", "60:40", "600 ms", "x 7"},
      {1.0f / 11.0f, "9%", "9:91", "90 ms", "x 2"},  {0.0909f, "9%", "9:91", "90 ms", "x 1"},
      {0.95f, "94%", "94:6", "949 ms", "x 11"},  // 0.94999998...
      {0.999f, "99%", "99:1", "999 ms", "x 11"},     {-0.004f, "0%", "0:100", "-4 ms", "x 0"},
      {-0.5f, "-50%", "-50:150", "-500 ms", "x -4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format(gw::formatPercent, c.value), c.percent) << c.value;
    EXPECT_EQ(format(gw::formatRatio, c.value), c.ratio) << c.value;
    EXPECT_EQ(format(gw::formatMilliseconds, c.value), c.milliseconds) << c.value;
    EXPECT_EQ(format(gw::formatFactor, c.value), c.factor) << c.value;
  }
}

// 3.0e8 is too large even for the smallest multiplier, 11: 3.3e9 exceeds 2147483647.
TEST(ValueFormatters, NumericTextsAreEmptyWithoutA32BitInteger) {
  for (float v : {kInf, -kInf, kNan, 3.0e8f, -3.0e8f}) {
    for (Formatter f :
         {gw::formatPercent, gw::formatRatio, gw::formatMilliseconds, gw::formatFactor}) {
      EXPECT_EQ(format(f, v), "") << v;
    }
  }
  // The largest products that still fit.
  EXPECT_EQ(format(gw::formatPercent, 2.0e7f), "2000000000%");
  EXPECT_EQ(format(gw::formatRatio, -2.0e7f), "-2000000000:2000000100");
}

// A threshold value belongs to the type above it: 0.2f is already HP2, and the next float below is
// still band. Infinities fall into the end types, but NaN gets no text.
TEST(ValueFormatters, FilterTypeSplitsAtTheSinglePrecisionThresholds) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "band"},  {0.1f, "band"},  {std::nextafter(0.2f, 0.0f), "band"},
      {0.2f, "HP2"},   {0.3f, "HP2"},   {0.4f, "LP2"},
      {0.5f, "LP2"},   {0.6f, "HP1"},   {kBelowEightTenths, "HP1"},
      {0.8f, "LP1"},   {1.0f, "LP1"},   {kInf, "LP1"},
      {-kInf, "band"}, {-0.5f, "band"}, {kNan, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(format(gw::formatFilterType, c.value), c.text) << c.value;
}

}  // namespace
