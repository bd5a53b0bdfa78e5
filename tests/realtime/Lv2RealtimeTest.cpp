// The LV2 plug-ins' run allocates nothing and locks nothing: runs of every size, every filter
// type, port changes, time positions inside runs (also malformed ones), state restored
// between runs not counted.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/ExecutablePath.h"
#include "host/Lv2Instance.h"
#include "lv2/Ports.h"
#include "tests/realtime/AllocationCounter.h"

namespace {

// Sequences built before counting: a position inside the run, one with a NaN tempo and a
// negative speed, and an event that claims more than the sequence holds.
std::vector<std::uint64_t> sequence(host::Lv2Instance& lv2, int kind) {
  std::vector<std::uint64_t> buffer(256, 0);
  LV2_Atom_Forge forge;
  // Uses the instance's own map, so the URIDs in the sequence are the ones the plug-in knows.
  lv2_atom_forge_init(&forge, lv2.uridMap());
  lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(buffer.data()), 2048);
  LV2_Atom_Forge_Frame seq, object;
  lv2_atom_forge_sequence_head(&forge, &seq, 0);
  lv2_atom_forge_frame_time(&forge, kind == 0 ? 3 : 0);
  lv2_atom_forge_object(&forge, &object, 0, lv2.mapUri(LV2_TIME__Position));
  lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__frame));
  lv2_atom_forge_long(&forge, kind == 0 ? 96000 : -5);
  lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__speed));
  lv2_atom_forge_float(&forge, kind == 0 ? 1.0f : -1.0f);
  lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__beatsPerMinute));
  lv2_atom_forge_float(&forge, kind == 0 ? 133.0f : std::numeric_limits<float>::quiet_NaN());
  lv2_atom_forge_pop(&forge, &object);
  lv2_atom_forge_pop(&forge, &seq);
  // Set after both pops, because the forge adds to this size with each write to the open object.
  // The claimed 1 GiB stands against a buffer of 2048 bytes.
  if (kind == 2)
    reinterpret_cast<LV2_Atom_Event*>(reinterpret_cast<LV2_Atom_Sequence*>(buffer.data()) + 1)
        ->body.size = 1u << 30;
  return buffer;
}

TEST(Lv2AudioPath, AllocatesNothingAndLocksNothing) {
  for (int channels : {1, 2}) {
    std::string error;
    // Creating an instance has to allocate, so a count above zero proves that the plug-in's calls
    // reach the counter. Without this, the zeros expected below would prove nothing.
    realtime::startCounting();
    auto lv2 = host::Lv2Instance::create(host::executableFolder() + "/gatewright.lv2", "", channels,
                                         {}, error);
    ASSERT_GT(realtime::stopCounting().allocations, 0) << "the counter sees the plug-in";
    ASSERT_TRUE(lv2) << error;
    lv2->start(48000.0, 4096);
    // The sequences and the audio buffers below are vectors, which allocate, so they are made
    // before counting starts again.
    const std::vector<std::vector<std::uint64_t>> sequences = {sequence(*lv2, 0), sequence(*lv2, 1),
                                                               sequence(*lv2, 2)};
    std::vector<float> in(4096), out0(4096), out1(4096);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.01f * static_cast<float>(i));
    const float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    vst::VstTimeInfo time{};
    time.tempo = 133.0;
    const float filterTypes[] = {0.9f, 0.7f, 0.5f, 0.3f, 0.1f};
    const int runs[] = {0, 1, 7, 64, 512, 4096};
    realtime::startCounting();
    int round = 0;
    for (float filter : filterTypes) {
      for (int frames : runs) {
        lv2->controlPort(8) = filter;
        // Even rounds put NaN on the port, so handling an unusable control value is counted too.
        lv2->controlPort(4) = round % 2 ? 0.5f : std::numeric_limits<float>::quiet_NaN();
        // Runs through 0 to 1 in steps of 1/9: round 9 gives 1, round 10 starts again at 0.
        lv2->controlPort(7) = static_cast<float>(round % 10) / 9.0f;
        lv2->setParameter(200, 0.25f * (round % 4));  // through the access extension
        // Every fourth round sends a sequence instead of a time struct. With six run sizes, kind 0
        // falls on rounds 3, 15 and 27, all of 64 frames, so its offset 3 lies inside the run;
        // kind 1 gets 1 frame and kind 2 gets 4096. Changing either list shifts this pairing.
        if (round % 4 == 3) {
          lv2->run(inputs, outputs, frames,
                   sequences[static_cast<std::size_t>(round / 4) % 3].data());
        } else {
          time.flags = round % 2 ? vst::kVstTransportPlaying | vst::kVstTempoValid : 0;
          time.samplePos = 1000.0 * round;
          // Rounds divisible by 3 pass no time at all; the others alternate between a playing
          // transport with a tempo and flags of 0.
          lv2->process(inputs, outputs, frames, round % 3 ? &time : nullptr, nullptr, 0);
        }
        ++round;
      }
    }
    // Counting stops before the expectations, so that nothing googletest allocates is charged to
    // the plug-in.
    const realtime::Counts counts = realtime::stopCounting();
    EXPECT_EQ(counts.allocations, 0) << channels;
    EXPECT_EQ(counts.locks, 0) << channels;
  }
}

}  // namespace
