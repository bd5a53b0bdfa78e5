// The texts of the editor's value displays. Each formatter takes a display's value and writes
// a NUL-terminated text into the display's buffer (at least 32 characters; the display gives
// 256, cleared). They read nothing but their argument, so any thread may call them.
//
// The numeric ones widen the value to double, multiply there (exact for every float) and
// truncate toward zero: 0.29f, stored as 0.28999999..., reads 28%, never 29%. A NaN value, or
// one whose product lies outside the 32-bit integer range, writes the empty text.
#pragma once

namespace gw {

// Writes the text of `value` into `text`.
using ValueFormatter = void (*)(float value, char* text);

// "%d%%" of trunc(value x 100): 0.5 reads "50%".
void formatPercent(float value, char* text);
// "%d:%d" of n = trunc(value x 100) and 100 - n: 0.25 reads "25:75".
void formatRatio(float value, char* text);
// "%d ms" of trunc(value x 1000): 0.5 reads "500 ms".
void formatMilliseconds(float value, char* text);
// "x %d" of trunc(value x 11 + 1): 0.5 reads "x 6", 1 reads "x 12".
void formatFactor(float value, char* text);
// "x %d" of the multiplier that plays (factorMultiplierFor): 0.05 reads "x 2" where
// formatFactor reads "x 1"; every value reads "x 1" to "x 12", NaN "x 1".
void formatPlayedFactor(float value, char* text);
// "%d" of the pattern that the Pattern value makes current (patternIndexFromValue): "0" to
// "9", NaN "0".
void formatPatternNumber(float value, char* text);
// "band", "HP2", "LP2", "HP1" or "LP1", split at the floats 0.2, 0.4, 0.6 and 0.8 (a value
// equal to a split point takes the upper name). NaN writes nothing.
void formatFilterType(float value, char* text);

}  // namespace gw
