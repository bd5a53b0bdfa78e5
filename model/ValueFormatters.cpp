/*
 * Writes parameter values as short texts by two routes. The percent, ratio, millisecond and plain
 * factor texts scale the value in double and pass it through truncated, which yields an integer or
 * empties the text. The played factor, pattern and filter texts take their number or step from the
 * shared value mappings instead.
 */
#include "model/ValueFormatters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "model/ValueMappings.h"

namespace gw {
namespace {

constexpr std::size_t kTextSize = 32;

// trunc(product) as a 32-bit integer; false, with the text emptied, when there is none.
bool truncated(double product, int& n, char* text) {
  // The negated test also refuses NaN, which fails both comparisons. The lower bound lets
  // -2147483648.5 through, as it truncates to the smallest int.
  if (!(product > -2147483649.0 && product < 2147483648.0)) {
    text[0] = '\0';
    return false;
  }
  n = static_cast<std::int32_t>(product);
  return true;
}

// The exact double product of the value and a small constant, plus an addend.
double product(float value, double factor, double addend = 0.0) {
  return static_cast<double>(value) * factor + addend;
}

}  // namespace

void formatPercent(float value, char* text) {
  int n;
  if (truncated(product(value, 100.0), n, text)) std::snprintf(text, kTextSize, "%d%%", n);
}

void formatRatio(float value, char* text) {
  int n;
  // 100LL keeps the subtraction in 64 bits: n = -2147483648 leaves 2147483748, too large for int.
  if (truncated(product(value, 100.0), n, text))
    std::snprintf(text, kTextSize, "%d:%lld", n, 100LL - n);
}

void formatMilliseconds(float value, char* text) {
  int n;
  if (truncated(product(value, 1000.0), n, text)) std::snprintf(text, kTextSize, "%d ms", n);
}

void formatFactor(float value, char* text) {
  int n;
  if (truncated(product(value, 11.0, 1.0), n, text)) std::snprintf(text, kTextSize, "x %d", n);
}

void formatPlayedFactor(float value, char* text) {
  std::snprintf(text, kTextSize, "x %d", static_cast<int>(factorMultiplierFor(value)));
}

void formatPatternNumber(float value, char* text) {
  std::snprintf(text, kTextSize, "%d", static_cast<int>(patternIndexFromValue(value)));
}

void formatFilterType(float value, char* text) {
  static const char* const kNames[kFilterTypeSteps] = {"band", "HP2", "LP2", "HP1", "LP1"};
  if (!std::isnan(value)) std::snprintf(text, kTextSize, "%s", kNames[filterStepFor(value)]);
}

}  // namespace gw
