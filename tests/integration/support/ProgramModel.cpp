/*
 * Works out what each parameter of a program should read as, from the defaults or a bank record,
 * and reads the real values through the plug-in for a bitwise comparison. Both sides are indexed
 * by parameter number. Reading a program selects it, and nothing here restores the earlier
 * selection.
 */
#include "tests/integration/support/ProgramModel.h"

#include <cstring>

namespace gwit {
namespace {
constexpr int kFirstEditViewStep = 32;
constexpr int kFirstDirectStep = 80;
constexpr int kStepsPerPattern = 48;
constexpr int kStepsPerRow = 16;

// A fresh pattern: rows 0 and 1 at 1.0, row 2 at 0.
float defaultStep(int k) { return k / kStepsPerRow < 2 ? 1.0f : 0.0f; }
}  // namespace

float defaultParameter(int index) {
  switch (index) {
    case 0: return 1.0f;  // Attack
    case 5: return 1.0f;  // Cutoff
    case 8: return 1.0f;  // Filter
    default: break;
  }
  if (index >= kFirstEditViewStep && index < kFirstDirectStep)
    return defaultStep(index - kFirstEditViewStep);
  // The index is folded into one pattern, as all stored patterns start alike: 127 is step 47, in
  // row 2, so 0.0; 128 is step 0 of the next pattern, so 1.0.
  if (index >= kFirstDirectStep && index < kNumParameters)
    return defaultStep((index - kFirstDirectStep) % kStepsPerPattern);
  return 0.0f;  // Release..Rez, Pattern 0, and 9..31 which store nothing
}

float loadedParameter(const std::vector<float>& values, int pattern, int index) {
  if ((index >= 0 && index <= 6) || index == 8) return values[index];
  // Follows the pattern that ended up current, not values[7], because a later value in the record
  // can select another one.
  if (index == 7) return static_cast<float>(pattern) / 9.0f;
  if (index >= kFirstEditViewStep && index < kFirstDirectStep) {
    // Pattern 3 with index 32 reads values[224]; pattern 9 with index 79 gives 559, one past the
    // end, hence the fallback.
    const int direct = kFirstDirectStep + pattern * kStepsPerPattern + (index - kFirstEditViewStep);
    return direct < kNumParameters ? values[direct] : values[index];
  }
  if (index >= kFirstDirectStep && index < kNumParameters) return values[index];
  return 0.0f;
}

std::vector<float> readProgram(host::Plugin& plugin, int program) {
  plugin.setProgram(program);
  std::vector<float> values(kNumParameters);
  for (int i = 0; i < kNumParameters; ++i) values[i] = plugin.getParameter(i);
  return values;
}

std::string programName(host::Plugin& plugin, int program) {
  plugin.setProgram(program);
  return plugin.programName();
}

std::string differences(const std::vector<float>& actual, const std::vector<float>& expected) {
  std::string out;
  int shown = 0;
  for (std::size_t i = 0; i < actual.size() || i < expected.size(); ++i) {
    const bool inBoth = i < actual.size() && i < expected.size();
    if (inBoth && std::memcmp(&actual[i], &expected[i], sizeof(float)) == 0) continue;
    if (shown++ < 8) {
      out += " [" + std::to_string(i) + "] ";
      out += inBoth ? std::to_string(actual[i]) + " instead of " + std::to_string(expected[i])
                    : std::string("missing");
    }
  }
  if (shown > 8) out += " ... (" + std::to_string(shown) + " in all)";
  return out;
}

}  // namespace gwit
