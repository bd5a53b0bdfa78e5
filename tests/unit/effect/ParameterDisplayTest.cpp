/*
 * Checks how a float becomes the short parameter text shown by a host: plain decimals cut, not
 * rounded, to eight characters, and an exponent form once the integer part no longer fits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "vst2/ParameterDisplay.h"

namespace {

std::string display(float v) {
  char text[gw::kDisplayTextSize];
  // The fill replaces stack leftovers, so bytes the formatter failed to write show up as X in the
  // compared text.
  std::memset(text, 'X', sizeof text);
  gw::formatParameterDisplay(v, text);
  EXPECT_LE(std::strlen(text), 8u);
  return text;
}

TEST(ParameterDisplay, CutsTheExactDecimalValueToEightCharacters) {
  const float smallestSubnormal = std::numeric_limits<float>::denorm_min();
  // A minus sign uses one of the eight places, so 0.7 gives 0.699999 but -0.7 gives -0.69999.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, "0.500000"},
      {1.0f, "1.000000"},
      {0.0f, "0.000000"},
      {-0.0f, "0.000000"},
      {0.123456789f, "0.123456"},
      {0.7f, "0.699999"},         // stored as 0.69999998...
      {0.1f, "0.100000"},         // stored as 0.10000000149...
      {0.99999994f, "0.999999"},  // largest float below 1
      {1.0f / 3.0f, "0.333333"},
      {-0.5f, "-0.50000"},
      {-0.7f, "-0.69999"},
      {12.75f, "12.75000"},
      {1234567.0f, "1234567."},
      {12345678.0f, "12345678"},
      {-1234567.0f, "-1234567"},
      {123456792.0f, "1.2345e8"},
      {-123456792.0f, "-1.234e8"},
      {std::numeric_limits<float>::max(), "3.402e38"},
      {-std::numeric_limits<float>::max(), "-3.40e38"},
      {smallestSubnormal, "0.000000"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::nanf(""), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(display(c.value), c.text) << c.value;
}

TEST(ParameterDisplay, NeverExceedsTheHostBufferForAnyExponent) {
  // These exponents reach from the smallest subnormal float to the largest finite binade.
  for (int e = -149; e <= 127; ++e) {
    for (float sign : {1.0f, -1.0f}) {
      const float v = sign * std::ldexp(1.2345678f, e);
      // Four bytes past the real buffer keep their # unless the formatter writes beyond its array.
      char text[gw::kDisplayTextSize + 4];
      std::memset(text, '#', sizeof text);
      gw::formatParameterDisplay(v, *reinterpret_cast<char(*)[gw::kDisplayTextSize]>(text));
      EXPECT_LE(std::strlen(text), 8u) << v;
      for (std::size_t i = gw::kDisplayTextSize; i < sizeof text; ++i) EXPECT_EQ(text[i], '#');
    }
  }
}

}  // namespace
