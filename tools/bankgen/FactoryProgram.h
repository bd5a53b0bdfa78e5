// One program of the factory bank as the sound designer writes it: a name, the eight sound
// parameters, which pattern is current and all ten patterns. Every value is a parameter value
// of the plug-in, 0..1.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/Parameters.h"

namespace bankgen {

constexpr int kPatterns = 10;
constexpr int kRows = 3;
constexpr int kSteps = 16;
constexpr int kMaxNameLength = 23;  // the plug-in keeps 23 characters and a terminating zero
constexpr int kMaxPrograms = 30;    // the plug-in has 30 program slots

// The eight sound parameters in the order of the text, with their plug-in parameter index.
enum class Sound { mix, vsmooth, fsmooth, factor, shuffle, cutoff, resonance, filter };
constexpr int kSoundCount = gw::kSoundParameterCount;
constexpr std::array<int, kSoundCount> kSoundIndex = gw::kSoundParameters;

// Row 0 gate levels, row 1 cutoff amounts, row 2 resonance amounts.
using Row = std::array<float, kSteps>;
using Pattern = std::array<Row, kRows>;

struct FactoryProgram {
  std::string name;
  std::array<float, kSoundCount> sound{};
  int currentPattern = 0;  // 0..9
  std::array<Pattern, kPatterns> patterns{};
  int line = 0;  // where the program starts in its text, for messages; 0 when not from text

  float& operator[](Sound s) { return sound[static_cast<int>(s)]; }
  float operator[](Sound s) const { return sound[static_cast<int>(s)]; }
};

using FactoryBank = std::vector<FactoryProgram>;

// Row 2, step 15 of pattern 9 has no parameter index of its own: the plug-in can only be
// given it through the edit view while pattern 9 is current. Otherwise it keeps the value
// a fresh pattern has there.
constexpr int kUnreachablePattern = 9;
constexpr float kUnreachableDefault = 0.0f;

inline bool lastResonanceStepStorable(const FactoryProgram& p) {
  return p.currentPattern == kUnreachablePattern ||
         p.patterns[kUnreachablePattern][2][kSteps - 1] == kUnreachableDefault;
}

// Why `name` cannot be a program name, or empty when it can: 1 to 23 printable ASCII
// characters, no '#' (it starts a comment in the text), no blank at either end (the text
// trims them).
inline std::string nameProblem(const std::string& name) {
  if (name.empty()) return "the program has no name";
  if (name.size() > static_cast<std::size_t>(kMaxNameLength))
    return "the name \"" + name + "\" has " + std::to_string(name.size()) +
           " characters, more than 23";
  for (char c : name)
    if (c < 32 || c > 126 || c == '#')
      return "the name holds a character other than printable ASCII without '#'";
  if (name.front() == ' ' || name.back() == ' ') return "the name begins or ends with a blank";
  return "";
}

}  // namespace bankgen
