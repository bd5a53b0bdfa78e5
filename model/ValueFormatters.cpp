#include "model/ValueFormatters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace gw {
namespace {

constexpr std::size_t kTextSize = 32;

// trunc(product) as a 32-bit integer; false, with the text emptied, when there is none.
bool truncated(double product, int& n, char* text) {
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

void formatFilterType(float value, char* text) {
  const char* name = nullptr;
  if (value < 0.2f) {
    name = "band";
  } else if (value < 0.4f) {
    name = "HP2";
  } else if (value < 0.6f) {
    name = "LP2";
  } else if (value < 0.8f) {
    name = "HP1";
  } else if (value >= 0.8f) {
    name = "LP1";
  }
  if (name != nullptr) std::snprintf(text, kTextSize, "%s", name);
}

}  // namespace gw
