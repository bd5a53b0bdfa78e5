/*
 * Makes a host answer like a running sequencer, then streams a signal through a plug-in block by
 * block. answerAsPlayingSequencer() has to come first, because renderProgram() moves the song
 * position inside the time info stored there.
 */
#include "tests/bank/support/ProgramRender.h"

#include <algorithm>

namespace bank {

void answerAsPlayingSequencer(host::Host& host) {
  host.answers.sampleRate = kSampleRate;
  host.answers.canDo["sendVstTimeInfo"] = 1;
  vst::VstTimeInfo time{};
  time.sampleRate = kSampleRate;
  time.tempo = kTempo;
  time.flags = vst::kVstTempoValid | vst::kVstTransportPlaying;
  host.answers.timeInfo = time;
}

std::vector<float> renderProgram(host::Host& host, host::Plugin& plugin, int program,
                                 const std::vector<float>& input) {
  constexpr int kBlock = 512;
  plugin.setProgram(program);
  plugin.dispatch(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
  plugin.dispatch(vst::effMainsChanged, 0, 1);
  std::vector<float> out(input.size(), 0.0f);
  // The material goes to the first input only; the second stays silent.
  std::vector<float> in0(kBlock), in1(kBlock, 0.0f), out0(kBlock), out1(kBlock);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  for (std::size_t at = 0; at < input.size(); at += kBlock) {
    // The last block may be short: 1000 samples run as 512 and 488.
    const int frames = static_cast<int>(std::min<std::size_t>(kBlock, input.size() - at));
    std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(at), frames, in0.begin());
    // Set before processing, so that a plug-in asking for the time during the block gets the
    // position of its first sample.
    host.answers.timeInfo->samplePos = static_cast<double>(at);
    plugin.processReplacing(inputs, outputs, frames);
    std::copy_n(out0.begin(), frames, out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

}  // namespace bank
