// The LV2 plug-ins give the bits of the VST 2 plug-in of their edition: the same song in
// runs of many sizes, with tempo changes, a stop, a loop jump and port changes between runs,
// and a position that arrives inside a run.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lv2/Ports.h"
#include "tests/lv2/support/Lv2Rig.h"

namespace {

using lv2test::firstDifference;

constexpr int kChoppyProgram = 3;  // "Trance Gate Broken"

struct Change {
  int block;  // before this run
  int index;
  float value;
};

struct Rendered {
  std::vector<std::vector<float>> lv2, vst2;
};

// The song through both plug-ins, block by block from the same transport.
Rendered renderBoth(int channels, const std::vector<Change>& changes,
                    const host::TransportScript& script, std::int32_t totalFrames) {
  host::Transport transport(script);
  lv2test::Vst2Reference vst2(channels, &transport, script.sampleRate);
  auto lv2 = lv2test::makeLv2(channels);
  lv2->start(script.sampleRate, 8192);
  // A program that chops (the first program's patterns barely do): the program list of
  // VST 2, a preset of LV2.
  vst2.plugin().setProgram(kChoppyProgram);
  EXPECT_TRUE(lv2->selectProgram(kChoppyProgram));
  const auto input = lv2test::songInput(channels, totalFrames);
  Rendered out;
  out.lv2.assign(static_cast<std::size_t>(channels),
                 std::vector<float>(static_cast<std::size_t>(totalFrames)));
  out.vst2 = out.lv2;
  const std::vector<std::int32_t> sizes = {512, 1, 333, 64, 1024, 7, 4096, 128};
  std::int32_t done = 0;
  for (int block = 0; done < totalFrames; ++block) {
    for (const Change& c : changes)
      if (c.block == block) {
        vst2.plugin().setParameter(c.index, c.value);
        // LV2: the host's port where there is one, else straight in (as the editor does).
        const int port = gw::lv2::portOfParameter(c.index);
        if (port >= 0)
          lv2->controlPort(port) = c.value;
        else
          lv2->setParameterInside(c.index, c.value);
      }
    std::int32_t n = sizes[static_cast<std::size_t>(block) % sizes.size()];
    n = std::min({n, totalFrames - done, transport.framesUntilEvent(n)});
    const float* in[2];
    float* outLv2[2];
    float* outVst2[2];
    for (int c = 0; c < channels; ++c) {
      const auto i = static_cast<std::size_t>(c);
      in[c] = input[i].data() + done;
      outLv2[c] = out.lv2[i].data() + done;
      outVst2[c] = out.vst2[i].data() + done;
    }
    const vst::VstTimeInfo time = transport.timeInfo();
    vst2.process(in, outVst2, n);
    lv2->process(in, outLv2, n, &time, nullptr, 0);
    transport.advance(n);
    done += n;
  }
  return out;
}

host::TransportScript song() {
  host::TransportScript script;
  script.bpm = 128.0;
  script.tempoChanges = {{6.0, 140.0}, {14.0, 97.5}};
  script.startBeat = -1.0;
  script.stops = {{10.0, 0.25}};
  script.loop = true;
  script.loopStartBeat = 4.0;
  script.loopEndBeat = 18.0;
  return script;
}

TEST(Lv2Sound, BitForBitTheVst2PluginInEveryFilterTypeWithPortChangesBetweenRuns) {
  // The filter types at the middle of their bands, then changes of ported and unported
  // values (index 120 is a stored step: no port carries it). The first change comes after the
  // first run: the run after a preset takes the ports as they stand (the preset wins).
  const std::vector<float> filterTypes = {0.9f, 0.7f, 0.5f, 0.3f, 0.1f};
  for (int channels : {1, 2}) {
    for (float filter : filterTypes) {
      const std::vector<Change> changes = {{1, 8, filter},
                                           {20, 5, 0.4f},
                                           {20, 6, 0.7f},
                                           {40, 7, 0.5f},
                                           {60, 34, 0.25f},
                                           {60, 52, 0.1f},
                                           {80, 3, 0.2f},
                                           {80, 4, 0.3f},
                                           {100, 120, 0.6f},
                                           {100, 7, 0.95f},
                                           {130, 0, 0.7f},
                                           {130, 1, 0.5f},
                                           {150, 8, filter < 0.5f ? 0.9f : 0.1f}};
      const Rendered r = renderBoth(channels, changes, song(), 44100 * 9);
      for (int c = 0; c < channels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        EXPECT_EQ(firstDifference(r.lv2[i], r.vst2[i]), -1)
            << channels << " channel(s), filter " << filter << ", channel " << c;
      }
      // The comparison means something only if the plug-in did something.
      const std::vector<float> in = lv2test::songInput(1, 44100 * 9)[0];
      EXPECT_NE(firstDifference(r.lv2[0], in), -1);
    }
  }
}

TEST(Lv2Sound, WithoutAnyPositionAsTheVst2PluginOfAHostWithoutTime) {
  for (int channels : {1, 2}) {
    host::TransportScript script;
    lv2test::Vst2Reference vst2(channels, nullptr, script.sampleRate);
    auto lv2 = lv2test::makeLv2(channels);
    lv2->start(44100.0, 8192);
    vst2.plugin().setProgram(kChoppyProgram);
    ASSERT_TRUE(lv2->selectProgram(kChoppyProgram));
    const auto input = lv2test::songInput(channels, 44100);
    std::vector<std::vector<float>> a(static_cast<std::size_t>(channels),
                                      std::vector<float>(44100)),
        b = a;
    for (std::int32_t done = 0; done < 44100; done += 441) {
      const float* in[2] = {input[0].data() + done, input.back().data() + done};
      float* outA[2] = {a[0].data() + done, a.back().data() + done};
      float* outB[2] = {b[0].data() + done, b.back().data() + done};
      vst2.process(in, outB, 441);
      lv2->process(in, outA, 441, nullptr, nullptr, 0);
    }
    for (std::size_t c = 0; c < a.size(); ++c) EXPECT_EQ(firstDifference(a[c], b[c]), -1);
  }
}

// A sequence with one time:Position at `offset` on the time port.
class PositionSequence {
 public:
  PositionSequence(host::Lv2Instance& lv2, std::int64_t offset, std::int64_t frame, float speed,
                   float bpm)
      : buffer_(512, 0) {
    LV2_URID_Map map{&lv2, [](LV2_URID_Map_Handle h, const char* uri) {
                       return static_cast<host::Lv2Instance*>(h)->mapUri(uri);
                     }};
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &map);
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(buffer_.data()),
                              buffer_.size() * 8);
    LV2_Atom_Forge_Frame sequence, object;
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    lv2_atom_forge_frame_time(&forge, offset);
    lv2_atom_forge_object(&forge, &object, 0, lv2.mapUri(LV2_TIME__Position));
    lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__frame));
    lv2_atom_forge_long(&forge, frame);
    lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__speed));
    lv2_atom_forge_float(&forge, speed);
    lv2_atom_forge_key(&forge, lv2.mapUri(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, bpm);
    lv2_atom_forge_pop(&forge, &object);
    lv2_atom_forge_pop(&forge, &sequence);
  }
  const void* data() const { return buffer_.data(); }

 private:
  std::vector<std::uint64_t> buffer_;
};

TEST(Lv2Sound, APositionInsideARunTakesEffectAtItsFrame) {
  // Playing from 0 at 120 bpm; 700 frames into a run of 2048 the host jumps to 50000 at
  // 150 bpm. The VST 2 plug-in hears the same as two blocks split there.
  for (int channels : {1, 2}) {
    host::TransportScript script;
    host::Transport transport(script);
    lv2test::Vst2Reference vst2(channels, &transport, 44100.0);
    auto lv2 = lv2test::makeLv2(channels);
    lv2->start(44100.0, 4096);
    vst2.plugin().setProgram(kChoppyProgram);
    ASSERT_TRUE(lv2->selectProgram(kChoppyProgram));
    const auto input = lv2test::songInput(channels, 2048);
    std::vector<float> a0(2048), a1(2048), b0(2048), b1(2048);
    const float* in[2] = {input[0].data(), input.back().data()};
    float* outA[2] = {a0.data(), a1.data()};
    PositionSequence start(*lv2, 0, 0, 1.0f, 120.0f);
    // Run 1: a whole run at the start; run 2: the jump inside it.
    std::vector<float> warmA(2048), warmA1(2048), warmB(2048), warmB1(2048);
    float* warm[2] = {warmA.data(), warmA1.data()};
    lv2->run(in, warm, 2048, start.data());
    PositionSequence jump(*lv2, 700, 50000, 1.0f, 150.0f);
    lv2->run(in, outA, 2048, jump.data());

    vst::VstTimeInfo t{};
    t.flags = vst::kVstTransportPlaying | vst::kVstTempoValid;
    t.tempo = 120.0;
    t.samplePos = 0;
    vst2.host().answers.transport = nullptr;
    vst2.host().answers.timeInfo = t;
    float* warmOut[2] = {warmB.data(), warmB1.data()};
    vst2.process(in, warmOut, 2048);
    t.samplePos = 2048;
    vst2.host().answers.timeInfo = t;
    float* outB[2] = {b0.data(), b1.data()};
    vst2.process(in, outB, 700);
    t.samplePos = 50000;
    t.tempo = 150.0;
    vst2.host().answers.timeInfo = t;
    const float* inRest[2] = {in[0] + 700, in[1] + 700};
    float* outRest[2] = {b0.data() + 700, b1.data() + 700};
    vst2.process(inRest, outRest, 2048 - 700);
    EXPECT_EQ(firstDifference(warmA, warmB), -1) << channels;
    EXPECT_EQ(firstDifference(a0, b0), -1) << channels;
    if (channels == 2) {
      EXPECT_EQ(firstDifference(a1, b1), -1);
    }
  }
}

}  // namespace
