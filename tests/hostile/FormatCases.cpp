/*
 * Fills the shared audio buffers, checks what a process call left in them, reads saved state back
 * through a second instance and runs the real-time probe. A marker written before processing tells
 * written samples from untouched ones, so markFormatOutput must come before either output check.
 * The buffers are globals, so each fill replaces the audio of the one before.
 */
#include "tests/hostile/FormatCases.h"

#include "tests/hostile/RealtimeProbe.h"
#include "tests/hostile/Rig.h"

namespace hostile {

namespace {
constexpr float kMark = 12345.0f;
}

float formatInput[2][kFormatMaxFrames];
float formatOutput[2][kFormatMaxFrames];

int editionChannels() { return editionUnderTest() == gwit::PluginEdition::kStereo ? 2 : 1; }

void fillFormatInput(Random& random, std::size_t frames) {
  for (auto& channel : formatInput)
    for (std::size_t i = 0; i < frames && i < kFormatMaxFrames; ++i)
      channel[i] = random.unitFloat() * 2.0f - 1.0f;
}

void markFormatOutput() {
  for (auto& channel : formatOutput)
    for (float& s : channel) s = kMark;
}

// Unlike fillFormatInput, this doesn't clamp frames, which must not exceed kFormatMaxFrames. With
// 0 frames both output checks answer true.
bool formatOutputWritten(std::size_t frames) {
  for (int c = 0; c < editionChannels(); ++c)
    for (std::size_t i = 0; i < frames; ++i)
      if (!std::isfinite(formatOutput[c][i]) || formatOutput[c][i] == kMark) return false;
  return true;
}

bool formatOutputUntouched(std::size_t frames) {
  for (int c = 0; c < editionChannels(); ++c)
    for (std::size_t i = 0; i < frames; ++i)
      if (formatOutput[c][i] != kMark) return false;
  return true;
}

void expectSaneState(host::FormatInstance& instance, host::FormatInstance* fresh, StateCheck check,
                     CaseLog& log, const std::string& after) {
  if (!fresh) return;
  if (!fresh->loadState(instance.saveState()))
    return log.fail(after + ": the plug-in's own state is refused");
  for (int index = 0; index < kParameters; ++index) {
    if (index >= 9 && index < 32) continue;
    const double v = fresh->parameter(index);
    const double w = check == StateCheck::sameAsLive ? instance.parameter(index) : v;
    // Negated so that NaN, which fails both comparisons, is caught too. With inRange, w is v
    // itself, so only the range counts.
    if (!(v >= 0.0 && v <= 1.0) || v != w)
      return log.fail(after + ": parameter " + std::to_string(index) + " holds " +
                      std::to_string(w) + ", its state " + std::to_string(v));
  }
}

// The entries aren't sorted by offset: with 64 frames the offsets are 0, 0 to 64, 32 and 1.
std::array<TimedChange, 4> realtimeChanges(Random& random, std::int32_t frames) {
  std::array<TimedChange, 4> changes{};
  changes[0] = {0, 8, random.below(5) / 4.0};
  changes[1].offset =
      static_cast<std::int32_t>(random.below(static_cast<std::uint32_t>(frames + 1)));
  changes[1].id = static_cast<std::uint32_t>(random.between(0, 6));
  changes[1].value = random.unit();
  changes[2] = {frames / 2, 7, random.below(10) / 9.0};
  changes[3].offset = 1;
  changes[3].id = static_cast<std::uint32_t>(random.between(32, 558));
  changes[3].value = random.unit();
  return changes;
}

void probeFormatProcessing(const std::function<const void*()>& create,
                           const std::function<void()>& work, CaseLog& log) {
  const ProbeResult result = probeRealtime(create, work, [] {});
  // Counts the blocks without asking work, which therefore has to run kRealtimeRounds of them.
  log.tried(kRealtimeRounds);
  logProbeResult(result, log);
}

}  // namespace hostile
