/*
 * Describes parameters by index and converts their values to and from text. Each index falls into
 * one of four adjoining ranges: named parameters, actions, the live pattern's steps and the stored
 * patterns' steps; the functions here choose by comparing against the range starts, so they depend
 * on that order. Text is read in two stages: textFormOf picks the form for an index, then
 * readValue parses by that form. Writing goes through a formatter from kParameters, or
 * formatPercent for steps. No state is kept between calls.
 */
#include "model/ParameterFacts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/StepPattern.h"
#include "model/ValueMappings.h"

namespace gw {
namespace {

// What a fresh program's pattern holds at step k (0..47): rows 0 and 1 open, row 2 at 0, as
// StepPattern::resetToDefault makes it.
float defaultStep(int k) { return k < 2 * kStepsPerRow ? 1.0f : 0.0f; }

// Covers live and stored steps in one test, because the stored ones follow the live ones directly
// and run to the end of the indices.
bool isStep(std::int32_t index) { return index >= kFirstEditViewStep && index < kNumParameters; }

// How a parameter's text is written and read.
enum class TextForm { none, ratio, milliseconds, percent, factor, pattern, filterType };

TextForm textFormOf(std::int32_t index) {
  switch (index) {
    case kParamAttack: return TextForm::ratio;
    case kParamRelease:
    case kParamSmooth: return TextForm::milliseconds;
    case kParamFactor: return TextForm::factor;
    case kParamShuffle:
    case kParamCutoff:
    case kParamRez: return TextForm::percent;
    case kParamPattern: return TextForm::pattern;
    case kParamFilter: return TextForm::filterType;
    // Action parameters end up as `none`, which readValue refuses, so no text can set them.
    default: return isStep(index) ? TextForm::percent : TextForm::none;
  }
}

// `text` must have room for kParameterTextSize bytes; a longer source is cut to fit and still
// terminated.
void copyText(char* text, const char* from) { std::snprintf(text, kParameterTextSize, "%s", from); }

// --- reading texts ------------------------------------------------------------------------

const char* skipSpaces(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// A decimal number ("-12", "33.5", ".5"), read without the locale's help (a host may have
// set a decimal comma); advances `p` past it. False when there is no digit.
bool readNumber(const char*& p, double& number) {
  // Works on a copy, so `p` stays where it was when no number is found.
  const char* q = p;
  const bool negative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  double whole = 0.0;
  int digits = 0;
  // Digits on both sides of the point go into one count, so "5." and ".5" are numbers while "-"
  // and "." are not.
  for (; *q >= '0' && *q <= '9'; ++q, ++digits) whole = whole * 10.0 + (*q - '0');
  if (*q == '.') {
    ++q;
    double scale = 0.1;
    for (; *q >= '0' && *q <= '9'; ++q, ++digits, scale /= 10.0) whole += (*q - '0') * scale;
  }
  if (digits == 0) return false;
  number = negative ? -whole : whole;
  p = q;
  return true;
}

// Whether `p` starts with `word`, in any case; advances past it.
bool readWord(const char*& p, const char* word) {
  // `word` must be in lower case, since only the text is lowered. The text's terminator matches no
  // letter of `word`, so the comparison stops there, and `p` moves only on a full match.
  std::size_t n = 0;
  for (; word[n] != '\0'; ++n) {
    const char c = p[n];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != word[n]) return false;
  }
  p += n;
  return true;
}

// The smallest value whose text shows trunc(value x scale) = trunc(number), number limited to
// 0..scale: the text read back shows the whole number it came from (0.29f shows 28%, so
// "29%" reads as the float just above it).
float truncatedValueFor(double number, double scale) {
  // Written as a negated test so that NaN also gives 0, along with zero and negative numbers.
  if (!(number > 0.0)) return 0.0f;
  if (number >= scale) return 1.0f;
  const double whole = std::floor(number);
  // Rounding to float can land just below the whole number wanted; the loop then steps up one
  // float at a time. A fraction is kept: 33.7 of 100 gives about 0.337, which already shows 33 and
  // needs no step.
  float value = static_cast<float>(number / scale);
  while (static_cast<double>(value) * scale < whole) value = std::nextafter(value, 2.0f);
  return value;
}

// The nearest whole number of `number`, limited to lowest..highest.
std::int32_t nearestWhole(double number, std::int32_t lowest, std::int32_t highest) {
  // Both limits are tested before the cast, so a huge number cannot overflow the integer. Halves
  // round up: 2.5 becomes 3.
  if (!(number > lowest)) return lowest;
  if (number >= highest) return highest;
  return static_cast<std::int32_t>(std::floor(number + 0.5));
}

// Each case moves `p` past what it understood and leaves its result in `found`. `value` is written
// only once the whole text has been accepted, so a refused text leaves the caller's value alone.
bool readValue(TextForm form, const char* p, float& value) {
  p = skipSpaces(p);
  double number = 0.0;
  float found = 0.0f;
  switch (form) {
    case TextForm::none: return false;
    case TextForm::filterType: {
      // The position of a name is the step number given to filterStepValue, so the order matters.
      // A failed readWord leaves `p` in place, and each name is tried from the same spot.
      static const char* const kNames[kFilterTypeSteps] = {"band", "hp2", "lp2", "hp1", "lp1"};
      std::int32_t step = 0;
      while (step < kFilterTypeSteps && !readWord(p, kNames[step])) ++step;
      if (step == kFilterTypeSteps) return false;
      found = filterStepValue(step);
      break;
    }
    case TextForm::factor: {
      if (readWord(p, "x")) p = skipSpaces(p);
      if (!readNumber(p, number)) return false;
      const std::int32_t multiplier =
          nearestWhole(number, kFactorMultiplierMin, kFactorMultiplierMax);
      // Spreads the multipliers evenly over 0..1: the lowest gives 0 and the highest gives 1. The
      // "x" before the number is optional.
      found = static_cast<float>(multiplier - kFactorMultiplierMin) /
              static_cast<float>(kFactorMultiplierMax - kFactorMultiplierMin);
      break;
    }
    case TextForm::pattern:
      if (!readNumber(p, number)) return false;
      // A number outside the patterns is limited, not refused: "-3" selects pattern 0.
      found = patternValue(nearestWhole(number, 0, kPatternCount - 1));
      break;
    case TextForm::ratio:
      if (!readNumber(p, number)) return false;
      p = skipSpaces(p);
      if (*p == ':') {  // the dry share after the colon follows from the wet one
        double dry;
        ++p;
        p = skipSpaces(p);
        // The dry number has to be readable but its size is not compared: "40:60" and "40:10" both
        // give the value for 40.
        if (!readNumber(p, dry)) return false;
      }
      found = truncatedValueFor(number, 100.0);
      break;
    case TextForm::milliseconds:
      if (!readNumber(p, number)) return false;
      p = skipSpaces(p);
      // The result is ignored because the unit is optional: "250" and "250 ms" both give 0.25.
      readWord(p, "ms");
      found = truncatedValueFor(number, 1000.0);
      break;
    case TextForm::percent:
      if (!readNumber(p, number)) return false;
      p = skipSpaces(p);
      if (*p == '%') ++p;
      found = truncatedValueFor(number, 100.0);
      break;
  }
  // Anything but spaces after the value refuses the text, so "50% x" fails.
  if (*skipSpaces(p) != '\0') return false;
  value = found;
  return true;
}

}  // namespace

bool parameterFacts(std::int32_t index, ParameterFacts& facts) {
  if (index < 0 || index >= kNumParameters) return false;
  // Filled in a local copy, so `facts` is unchanged when the index is out of range. Fields not set
  // below keep the defaults of ParameterFacts.
  ParameterFacts f;
  f.id = index;
  if (index < kNamedParameterCount) {
    f.group = ParameterGroup::sound;
    f.defaultValue = kParameters[index].defaultValue;
    // Counts the steps between choices, which is one less than the number of choices: patterns
    // 0..9 give 9.
    if (index == kParamPattern) f.stepCount = kPatternCount - 1;
    if (index == kParamFilter) f.stepCount = kFilterTypeSteps - 1;
  } else if (index < kFirstEditViewStep) {
    f.group = ParameterGroup::livePattern;
    f.isAction = true;
    // Pattern buttons close the action range and get a single step, so they have two positions;
    // the actions before them keep the default stepCount.
    if (index >= kFirstPatternButton) f.stepCount = 1;
  } else if (index < kFirstDirectStep) {
    f.group = ParameterGroup::livePattern;
    f.defaultValue = defaultStep(index - kFirstEditViewStep);
  } else {
    // With 48 steps to a pattern, k = 100 is stored pattern 2, step 4, which lies in row 0 and so
    // defaults to 1.
    const int k = index - kFirstDirectStep;
    f.group = ParameterGroup::storedPattern;
    f.storedPattern = k / kStepsPerPattern;
    f.defaultValue = defaultStep(k % kStepsPerPattern);
  }
  facts = f;
  return true;
}

void neutralParameterName(std::int32_t index, char* text) {
  static const char kRowLetters[kPatternRows] = {'V', 'C', 'R'};
  static const char* const kRowWords[kPatternRows] = {"Vol", "Cut", "Rez"};
  // Stays empty for an index outside the parameters and for the actions before the pattern
  // buttons.
  text[0] = '\0';
  if (index >= 0 && index < kNamedParameterCount) {
    copyText(text, kParameters[index].hostName);
  } else if (index >= kFirstPatternButton && index < kFirstEditViewStep) {
    std::snprintf(text, kParameterTextSize, "Pat %d", index - kFirstPatternButton);
  } else if (index >= kFirstEditViewStep && index < kFirstDirectStep) {
    const int k = index - kFirstEditViewStep;
    std::snprintf(text, kParameterTextSize, "%s %d", kRowWords[k / kStepsPerRow],
                  k % kStepsPerRow + 1);
  } else if (index >= kFirstDirectStep && index < kNumParameters) {
    // Patterns are numbered from 0 but steps from 1: k = 100 is pattern 2, row 0, step 4, written
    // "P2V5".
    const int k = index - kFirstDirectStep;
    const int step = k % kStepsPerPattern;
    std::snprintf(text, kParameterTextSize, "P%d%c%d", k / kStepsPerPattern,
                  kRowLetters[step / kStepsPerRow], step % kStepsPerRow + 1);
  }
}

void parameterGroupName(const ParameterFacts& facts, char* text) {
  switch (facts.group) {
    case ParameterGroup::sound: copyText(text, "Sound"); return;
    case ParameterGroup::livePattern: copyText(text, "Live pattern"); return;
    case ParameterGroup::storedPattern:
      std::snprintf(text, kParameterTextSize, "Stored pattern %d",
                    static_cast<int>(facts.storedPattern));
      return;
  }
  // Reached only when `group` holds none of the three values above.
  text[0] = '\0';
}

bool parameterValueText(std::int32_t index, float value, char* text) {
  char formatted[kParameterTextSize] = "";
  ValueFormatter formatter = nullptr;
  if (index >= 0 && index < kNamedParameterCount)
    formatter = kParameters[index].valueText;
  else if (isStep(index))
    formatter = &formatPercent;
  // Without a formatter the local text stays empty, so the caller gets an empty `text` and false.
  if (formatter != nullptr) formatter(value, formatted);
  copyText(text, formatted);
  return text[0] != '\0';
}

bool parameterValueFromText(std::int32_t index, const char* text, float& value) {
  // The index is checked here because textFormOf does not tell an index out of range from an
  // action.
  if (text == nullptr || index < 0 || index >= kNumParameters) return false;
  return readValue(textFormOf(index), text, value);
}

}  // namespace gw
