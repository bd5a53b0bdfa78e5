#include "vst2/ParameterDisplay.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/ParameterFacts.h"

namespace gw {
namespace {

// Decimal digits of an unsigned integer held as a digit string (most significant first),
// multiplied in place by a small factor.
void multiplyDigits(std::string& digits, int factor) {
  int carry = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const int d = (*it - '0') * factor + carry;
    *it = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

// The exact decimal expansion of a finite, non-negative float: integer digits (no leading
// zeros, "0" for none) and every fraction digit (possibly empty).
void exactDecimal(float value, std::string& integerDigits, std::string& fractionDigits) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  std::uint32_t mantissa = bits & 0x7fffff;
  int exponent;  // value = mantissa x 2^exponent
  if (biased == 0) {
    exponent = -149;
  } else {
    mantissa |= 0x800000;
    exponent = biased - 150;
  }
  std::uint64_t integerPart;
  std::uint64_t fraction = 0;  // fraction = numerator / 2^fractionBits
  int fractionBits = 0;
  if (exponent >= 0) {
    integerDigits = std::to_string(mantissa);
    for (int i = 0; i < exponent; ++i) multiplyDigits(integerDigits, 2);
    fractionDigits.clear();
    return;
  }
  fractionBits = -exponent;
  if (fractionBits >= 32) {
    integerPart = 0;
    fraction = mantissa;
  } else {
    integerPart = mantissa >> fractionBits;
    fraction = mantissa & ((std::uint64_t{1} << fractionBits) - 1);
  }
  integerDigits = std::to_string(integerPart);
  // fraction / 2^k = fraction x 5^k / 10^k: the digits of fraction x 5^k, padded to k.
  fractionDigits = std::to_string(fraction);
  for (int i = 0; i < fractionBits; ++i) multiplyDigits(fractionDigits, 5);
  fractionDigits.insert(0, static_cast<std::size_t>(fractionBits) - fractionDigits.size(), '0');
}

void copyOut(const std::string& s, char (&text)[kDisplayTextSize]) {
  const std::size_t n = s.size() < kDisplayTextSize - 1 ? s.size() : kDisplayTextSize - 1;
  std::memcpy(text, s.data(), n);
  text[n] = '\0';
}

}  // namespace

void formatParameterDisplay(float value, char (&text)[kDisplayTextSize]) {
  constexpr std::size_t width = kDisplayTextSize - 1;
  if (std::isnan(value)) return copyOut("nan", text);
  if (std::isinf(value)) return copyOut(value < 0 ? "-inf" : "inf", text);

  const std::string sign = value < 0.0f ? "-" : "";
  std::string integerDigits, fractionDigits;
  exactDecimal(std::fabs(value), integerDigits, fractionDigits);

  std::string out = sign + integerDigits;
  if (out.size() < width) {
    out += '.';
    fractionDigits.resize(width, '0');
    out += fractionDigits;
  } else if (out.size() > width) {
    // Too many integer digits: d.ddde<exponent>, digits cut, never rounded.
    const std::string exponent = "e" + std::to_string(integerDigits.size() - 1);
    const std::size_t mantissaDigits = width - sign.size() - 1 - exponent.size();
    std::string digits = integerDigits.substr(0, mantissaDigits);
    out = sign + digits.substr(0, 1) + "." + digits.substr(1) + exponent;
  }
  copyOut(out, text);
}

void formatValueTextDisplay(std::int32_t index, float value, char (&text)[kDisplayTextSize]) {
  char valueText[kParameterTextSize];
  if (parameterValueText(index, value, valueText) && std::strlen(valueText) < kDisplayTextSize) {
    std::memcpy(text, valueText, std::strlen(valueText) + 1);
    return;
  }
  formatParameterDisplay(value, text);
}

}  // namespace gw
