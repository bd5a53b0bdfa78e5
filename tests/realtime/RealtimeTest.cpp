// The audio path of the built plug-in allocates nothing and locks nothing: blocks of every
// size, every filter type, pattern changes carried out at the end of a block, and host
// answers with and without time information.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "host/PluginLibrary.h"
#include "tests/realtime/AllocationCounter.h"
#include "tests/support/QuietHost.h"

namespace {

// A host that answers from static storage: it must not allocate or lock either.
using testsupport::quietAnswers;
using testsupport::quietHost;

TEST(AudioPath, AllocatesNothingAndLocksNothing) {
  std::string error;
  auto library = host::PluginLibrary::open(host::defaultPluginPath(), error);
  ASSERT_TRUE(library) << error;
  // Creating an instance allocates inside the plug-in: proof that the counter sees the
  // plug-in's own calls.
  realtime::startCounting();
  vst::AEffect* effect = library->entry()(&quietHost);
  ASSERT_GT(realtime::stopCounting().allocations, 0);
  ASSERT_NE(effect, nullptr);
  effect->dispatcher(effect, vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);

  std::vector<float> in(4096), out0(4096), out1(4096);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.01f * static_cast<float>(i));
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  quietAnswers.time.sampleRate = 48000.0;
  quietAnswers.time.tempo = 133.0;

  const float filterTypes[] = {1.0f, 0.7f, 0.5f, 0.3f, 0.1f};
  const int blocks[] = {0, 1, 7, 64, 512, 4096};
  realtime::startCounting();
  int round = 0;
  for (float filter : filterTypes) {
    for (int frames : blocks) {
      effect->setParameter(effect, 8, filter);
      effect->setParameter(effect, 4, 0.5f);
      effect->setParameter(effect, 7, static_cast<float>(round % 10) / 9.0f);
      quietAnswers.answerTime = round % 3 != 0;
      quietAnswers.time.flags = vst::kVstTempoValid | ((round & 1) ? vst::kVstTransportPlaying : 0);
      quietAnswers.time.samplePos += frames;
      if (round & 2)
        effect->processReplacing(effect, inputs, outputs, frames);
      else
        effect->process(effect, inputs, outputs, frames);
      ++round;
    }
  }
  const realtime::Counts counts = realtime::stopCounting();
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.locks, 0);

  effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
